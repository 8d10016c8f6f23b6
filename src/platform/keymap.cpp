// The window's key table: extended keys, control keys, Ctrl letters and typed characters.
#include "platform/keymap.h"

#include "base/encoding.h"
#include "platform/keys.h"

namespace {
struct ExtendedRow {
  unsigned keysym;
  bool ctrl, shift;
  int code;
};

// The PC keyboard's extended codes; Shift with an arrow gives the codes of Alt with it.
// Delete is here so that the text editor's Delete key can be reached.
constexpr ExtendedRow ExtendedKeys[] = {
    {Keysym::Left, false, false, ExtLeft}, {Keysym::Right, false, false, ExtRight},
    {Keysym::Up, false, false, ExtUp}, {Keysym::Down, false, false, ExtDown},
    {Keysym::Left, true, false, ExtCtrlLeft}, {Keysym::Right, true, false, ExtCtrlRight},
    {Keysym::Up, true, false, ExtCtrlUp}, {Keysym::Down, true, false, ExtCtrlDown},
    {Keysym::Left, false, true, ExtShiftLeft}, {Keysym::Right, false, true, ExtShiftRight},
    {Keysym::Up, false, true, ExtShiftUp}, {Keysym::Down, false, true, ExtShiftDown},
    {Keysym::PageUp, false, false, ExtPgUp}, {Keysym::PageDown, false, false, ExtPgDn},
    {Keysym::Home, false, false, ExtHome}, {Keysym::End, false, false, ExtEnd},
    {Keysym::Home, true, false, ExtCtrlHome}, {Keysym::End, true, false, ExtCtrlEnd},
    {Keysym::Delete, false, false, ExtDelete},
};

// The keypad's navigation keys (Num Lock off) are the same keys as the grey ones.
unsigned MainKey(unsigned keysym) {
  switch (keysym) {
    case Keysym::KpHome: return Keysym::Home;
    case Keysym::KpLeft: return Keysym::Left;
    case Keysym::KpUp: return Keysym::Up;
    case Keysym::KpRight: return Keysym::Right;
    case Keysym::KpDown: return Keysym::Down;
    case Keysym::KpPageUp: return Keysym::PageUp;
    case Keysym::KpPageDown: return Keysym::PageDown;
    case Keysym::KpEnd: return Keysym::End;
    case Keysym::KpDelete: return Keysym::Delete;
    case Keysym::KpEnter: return Keysym::Return;
    case Keysym::IsoLeftTab: return Keysym::Tab;  // Shift+Tab
    default: return keysym;
  }
}

bool IsExtendedKey(unsigned keysym) {
  for (const ExtendedRow& row : ExtendedKeys)
    if (row.keysym == keysym) return true;
  return false;
}

// The letter a..z of a keysym, 0 for any other key.
char LatinLetter(unsigned keysym) {
  if (keysym >= 'a' && keysym <= 'z') return char(keysym);
  if (keysym >= 'A' && keysym <= 'Z') return char(keysym - 'A' + 'a');
  return 0;
}

// The Latin letter on the key of a Russian letter (the standard Russian layout), 0 for none:
// with Ctrl the key means its Latin letter even on a layout that has no Latin group.
char LetterUnderCyrillic(char32_t u) {
  static const char32_t lower[] = U"фисвуапршолдьтщзйкыегмцчня";  // a..z
  if (u >= U'А' && u <= U'Я') u += U'а' - U'А';
  for (int i = 0; i < 26; ++i)
    if (lower[i] == u) return char('a' + i);
  return 0;
}

std::string Byte(int b) { return std::string(1, char(b)); }
}  // namespace

std::string KeyBytes(const KeyStroke& key) {
  const unsigned keysym = MainKey(key.keysym);
  if (IsExtendedKey(keysym)) {
    for (const ExtendedRow& row : ExtendedKeys)
      if (row.keysym == keysym && row.ctrl == key.ctrl && row.shift == key.shift)
        return Byte(0) + Byte(row.code);
    return {};  // Ctrl+Shift with an arrow, Shift with Page Up and the like give nothing
  }
  switch (keysym) {
    case Keysym::Return: return Byte(13);
    case Keysym::Escape: return Byte(27);
    case Keysym::BackSpace: return Byte(8);
    case Keysym::Tab: return Byte(9);
  }
  if (key.ctrl) {
    // Ctrl with a letter is its control code on any layout: the physical key decides.
    char letter = LatinLetter(keysym);
    if (letter == 0) letter = LatinLetter(key.latinKeysym);
    if (letter == 0) letter = LetterUnderCyrillic(key.unicode);
    return letter ? Byte(letter - 'a' + 1) : std::string();
  }
  if (key.unicode < 32 || key.unicode == 127) return {};
  // A letter code page 866 lacks (і, ґ, ą...) types nothing rather than another letter.
  const int b = TypedKeyByte(key.unicode);
  return b > 0 ? Byte(b) : std::string();
}
