// The window's key table: every extended row, the combinations that give nothing, control
// keys, Ctrl letters on both layouts and typed characters as their Windows-1251 byte.
#include "platform/keymap.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// An extended key is two bytes, zero and then the code: Ext(75) prints as "00 4b". The zero needs
// the count constructor, because a string made from the literal "\0" would be empty.
std::string Ext(int code) { return std::string(1, '\0') + char(code); }

KeyStroke Key(unsigned keysym, bool ctrl = false, bool shift = false) {
  KeyStroke k;
  k.keysym = keysym;
  k.ctrl = ctrl;
  k.shift = shift;
  return k;
}

KeyStroke Char(char32_t u, bool shift = false) {
  KeyStroke k;
  // 'a' keeps its code 0x61 as keysym, while U'я' (U+044F) becomes 0x100044F.
  k.keysym = u < 0x100 ? unsigned(u) : 0x1000000 + unsigned(u);  // as X names such keys
  k.unicode = u;
  k.shift = shift;
  return k;
}

// Makes zero and control bytes readable in a failure message; an empty string stays empty, so "no
// bytes" and "one zero byte" compare as different.
std::string Hex(const std::string& s) {
  std::string out;
  char buf[4];
  // The unsigned char keeps 0xC0 from being widened to a negative int, which would print as
  // ffffffc0 and be cut off. Two digits, the blank and the terminator fill buf exactly.
  for (unsigned char c : s) std::snprintf(buf, sizeof buf, "%02x ", c), out += buf;
  return out;
}

// One case of a table. A literal assigned to bytes ends at its first zero, so expected values with
// a leading zero byte are built with Ext; name only labels a failure.
struct Row {
  const char* name;
  KeyStroke key;
  std::string bytes;
};

TEST(KeyTable, ExtendedRows) {
  using namespace Keysym;
  // After the keysym come ctrl and then shift, so Key(Left, false, true) is Shift+Left. Key leaves
  // unicode at its default.
  const Row rows[] = {
      {"Left", Key(Left), Ext(75)},
      {"Right", Key(Right), Ext(77)},
      {"Up", Key(Up), Ext(72)},
      {"Down", Key(Down), Ext(80)},
      {"Ctrl+Left", Key(Left, true), Ext(115)},
      {"Ctrl+Right", Key(Right, true), Ext(116)},
      {"Ctrl+Up", Key(Up, true), Ext(141)},
      {"Ctrl+Down", Key(Down, true), Ext(145)},
      {"Shift+Left", Key(Left, false, true), Ext(155)},
      {"Shift+Right", Key(Right, false, true), Ext(157)},
      {"Shift+Up", Key(Up, false, true), Ext(152)},
      {"Shift+Down", Key(Down, false, true), Ext(160)},
      {"PgUp", Key(PageUp), Ext(73)},
      {"PgDn", Key(PageDown), Ext(81)},
      {"Home", Key(Home), Ext(71)},
      {"End", Key(End), Ext(79)},
      {"Ctrl+Home", Key(Home, true), Ext(119)},
      {"Ctrl+End", Key(End, true), Ext(117)},
      {"Delete", Key(Delete), Ext(83)},
      // The keypad's navigation keys are the same keys.
      {"KP Left", Key(KpLeft), Ext(75)},
      {"Ctrl+KP Up", Key(KpUp, true), Ext(141)},
      {"KP PgDn", Key(KpPageDown), Ext(81)},
      {"KP Delete", Key(KpDelete), Ext(83)},
      {"Shift+KP Left", Key(KpLeft, false, true), Ext(155)},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name
  // tells which one failed.
  for (const Row& r : rows) EXPECT_EQ(Hex(KeyBytes(r.key)), Hex(r.bytes)) << r.name;
}

TEST(KeyTable, CombinationsWithoutARowGiveNothing) {
  using namespace Keysym;
  // The empty string demands no bytes at all; even a lone zero prefix would fail as "00". Ctrl+1
  // needs its own lambda because Char has no ctrl parameter.
  const Row rows[] = {
      {"Ctrl+Shift+Left", Key(Left, true, true), ""},
      {"Ctrl+Shift+Up", Key(Up, true, true), ""},
      {"Ctrl+Shift+Right", Key(Right, true, true), ""},
      {"Ctrl+Shift+Down", Key(Down, true, true), ""},
      {"Shift+PgUp", Key(PageUp, false, true), ""},
      {"Shift+PgDn", Key(PageDown, false, true), ""},
      {"Ctrl+PgUp", Key(PageUp, true), ""},
      {"Shift+Home", Key(Home, false, true), ""},
      {"Ctrl+Shift+End", Key(End, true, true), ""},
      {"Ctrl+Delete", Key(Delete, true), ""},
      {"Insert", Key(Insert), ""},
      {"F1", Key(F1), ""},
      {"Ctrl+1", [] { auto k = Char('1'); k.ctrl = true; return k; }(), ""},
  };
  for (const Row& r : rows) EXPECT_EQ(Hex(KeyBytes(r.key)), Hex(r.bytes)) << r.name;
}

TEST(KeyTable, ControlKeysAndCtrlLetters) {
  using namespace Keysym;
  // Works on a copy of the stroke. With latin left at 0 the stroke names no Latin key, so the
  // result has to come from the Russian character itself.
  auto ctrl = [](KeyStroke k, unsigned latin = 0) {
    k.ctrl = true;
    k.latinKeysym = latin;
    return k;
  };
  // A Ctrl letter gives its place in the Latin alphabet, whatever its case: V is the 22nd, 0x16.
  // The Russian В shares its key with D, the 4th letter, hence 0x04; Ё shares its key with no
  // Latin letter and gives nothing.
  const Row rows[] = {
      {"Enter", Key(Return), "\r"},
      {"KP Enter", Key(KpEnter), "\r"},
      {"Esc", Key(Escape), "\x1b"},
      {"Backspace", Key(BackSpace), "\b"},
      {"Tab", Key(Tab), "\t"},
      {"Shift+Tab", Key(IsoLeftTab, false, true), "\t"},
      {"Ctrl+Enter", Key(Return, true), "\r"},
      {"Ctrl+A", ctrl(Char('a')), "\x01"},
      {"Ctrl+Z", ctrl(Char('z')), "\x1a"},
      {"Ctrl+Shift+V", ctrl(Char('V', true)), "\x16"},
      // On a Russian layout the physical key decides: Ctrl+Я is Ctrl+Z, with or without a
      // Latin group beside the Russian one.
      {"Ctrl+Я, Latin group", ctrl(Char(U'я'), 'z'), "\x1a"},
      {"Ctrl+Ф, no Latin group", ctrl(Char(U'ф')), "\x01"},
      {"Ctrl+В, capital", ctrl(Char(U'В')), "\x04"},
      {"Ctrl+Ё", ctrl(Char(U'ё')), ""},
  };
  for (const Row& r : rows) EXPECT_EQ(Hex(KeyBytes(r.key)), Hex(r.bytes)) << r.name;
}

TEST(KeyTable, CharactersAsTheirWindows1251Byte) {
  // The expected bytes are hex escapes, so they don't depend on this source's encoding. А to я run
  // without a gap from C0 to FF in 1251, with п and р adjacent at EF and F0; Ё, ё and № lie
  // outside that run and need rows of their own.
  const Row rows[] = {
      {"a", Char('a'), "a"},
      {"Z", Char('Z', true), "Z"},
      {"digit", Char('7'), "7"},
      {"blank", Char(' '), " "},
      {"tilde", Char('~'), "~"},
      {"А", Char(U'А'), "\xC0"},
      {"п", Char(U'п'), "\xEF"},
      {"р", Char(U'р'), "\xF0"},
      {"я", Char(U'я'), "\xFF"},
      {"Ё", Char(U'Ё'), "\xA8"},
      {"ё", Char(U'ё'), "\xB8"},
      {"№", Char(U'№'), "\xB9"},
      {"no 1251 code", Char(U'中'), ""},
      // 1251 has them, code page 866 does not: they would become other letters.
      {"і", Char(U'і'), ""},
      {"ґ", Char(U'ґ'), ""},
      {"en dash", Char(U'–'), ""},
      {"control character", Char(U'\x7f'), ""},
  };
  for (const Row& r : rows) EXPECT_EQ(Hex(KeyBytes(r.key)), Hex(r.bytes)) << r.name;
}
}  // namespace
