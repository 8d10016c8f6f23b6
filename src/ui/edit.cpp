// Number entry and text entry in the first text row; keys are read straight from the platform,
// so hot-keys, view keys and mouse zones do not act while an editor runs.
#include "ui/edit.h"

#include <cmath>
#include <functional>

#include "base/bilingual.h"
#include "base/scoped_swap.h"
#include "draw/console_text.h"
#include "base/encoding.h"
#include "platform/driver.h"
#include "platform/window.h"
#include "draw/stroke_font.h"
#include "platform/keys.h"

int KeyboardLayout = 0;
unsigned char RussianLayoutTable[95];

namespace {

// Baselines of the editor rows, relative to the top of the text area.
int Row1() { return LineHeight; }
int CursorRow() { return 2 * LineHeight + 1; }
int HintRow() { return 3 * LineHeight + 1; }

void Text(const std::string& s, int x, int y) { DrawText(s, x, y, CharHeight, CharWidth); }

// EditNumber's cells are one pixel wider than a character.
int NumberCell(int k) { return k * (CharWidth + 1); }
int TextCell(int k) { return k * CharWidth; }

void FillRussianLayout() {
  for (int c = 32; c <= 126; ++c) RussianLayoutTable[c - 32] = static_cast<unsigned char>(c);
  const std::string upper = Cp866("ФИСВУАПРШОЛДЬТЩЗЙКЫЕГМЦЧНЯ");
  const std::string lower = Cp866("фисвуапршолдьтщзйкыегмцчня");
  for (int i = 0; i < 26; ++i) {
    RussianLayoutTable['A' + i - 32] = static_cast<unsigned char>(upper[i]);
    RussianLayoutTable['a' + i - 32] = static_cast<unsigned char>(lower[i]);
  }
  const std::string from = "`~[{]};:'\",<.>/?|#$^&@";
  const std::string to = Cp866("ёЁхХъЪжЖэЭбБюЮ.,/N;:?\"");
  for (size_t i = 0; i < from.size(); ++i)
    RussianLayoutTable[static_cast<unsigned char>(from[i]) - 32] =
        static_cast<unsigned char>(to[i]);
}

// The prompt and line of the editor that waits for a key, drawn again after a repaint;
// empty while no editor runs. Each editor sets it for its run with a ScopedSwap.
std::function<void()> WaitingEditor;

// A raw key; the second byte of an extended key is returned through ext (0 otherwise).
unsigned char RawKey(unsigned char& ext) {
  unsigned char c = GraphicsDriver.ReadKeyByte();
  ext = c == KeyExtended ? GraphicsDriver.ReadRawKeyByte() : 0;
  return c;
}
}  // namespace

bool ShowWaitingEditor() {
  if (!WaitingEditor) return false;
  WaitingEditor();
  return true;
}

void InitEdit() {
  KeyboardLayout = 0;
  WaitingEditor = nullptr;
  FillRussianLayout();
}

bool ParseTypedNumber(const std::string& typed, float& value) {
  if (typed.empty()) return false;
  size_t i = 0;
  while (i < typed.size() && (typed[i] == ' ' || typed[i] == ',')) ++i;
  float sign = 1;
  if (i < typed.size() && typed[i] == '-') sign = -1, ++i;
  else if (i < typed.size() && typed[i] == '+') ++i;
  auto digit = [&](size_t k) { return k < typed.size() && typed[k] >= '0' && typed[k] <= '9'; };
  // Single precision throughout, each step stored, as the entry always worked.
  float v = 0;
  for (; digit(i); ++i) v = v * 10.0f + float(typed[i] - '0');
  if (i < typed.size() && (typed[i] == '.' || typed[i] == ',')) {
    float f = 1;
    for (++i; digit(i); ++i) {
      f = f / 10.0f;
      v = v + float(typed[i] - '0') * f;
    }
  }
  value = v * sign;
  return true;
}

void EditNumber(const std::string& label, float& value, int& result) {
  const std::string lab = LanguagePart(label, 120);
  const std::string prompt = lab + " " + FormatNumber(value, 12, 6) + " = ";
  const int col = int(lab.size()) + 19;
  std::string typed;
  int n = 0;
  auto show = [&] {
    ClearTextArea();  // leaves the viewport on the text rows
    Text(prompt, 5, Row1());
    for (int k = 0; k < n; ++k) Text(typed.substr(size_t(k), 1), NumberCell(col + k + 1), Row1());
  };
  show();
  const ScopedSwap onScreen(WaitingEditor, show);
  while (true) {
    unsigned char ext;
    const unsigned char c = RawKey(ext);
    if (c == KeyExtended) continue;
    if (c == KeyBackspace) {
      if (--n < 0) {
        n = 0;
        typed.clear();
      } else {
        SetColourAndShade(BackColour);
        Text(typed.substr(size_t(n), 1), NumberCell(col + n + 1), Row1());
        SetColourAndShade(TextColour);
        typed.erase(size_t(n));
      }
    } else if (c == KeyEnter || c == ']' || c == ' ') {
      Text(typed, NumberCell(col + n + 3), Row1());
      Pause(100);
      break;
    } else if (c == KeyEsc || c == '[') {
      result = -1;
      ClipToGraphics();
      return;
    } else {
      ++n;
      typed += char(c);
      Text(std::string(1, char(c)), NumberCell(col + n), Row1());
    }
  }
  float v = 0;
  if (!ParseTypedNumber(typed, v)) {
    result = 0;
  } else if (!std::isfinite(v)) {
    // Too many digits for single precision: an infinite size would spoil every result and
    // could not be written to the input-data file, so the entry is refused, visibly.
    result = -1;
    ShowMessage(0, Cp866("Слишком большое число, значение не принято;"
                         "The number is too large, the value is refused"));
    WaitForKey();
  } else {
    value = v;
    result = 1;
    Text(FormatNumber(value, 10, 3), NumberCell(col + n + 8), Row1());
    Pause(300);
  }
  ClipToGraphics();
}

namespace {
struct TextEditor {
  std::string lab, text;
  int col = 0, pos = 1;

  void DrawLine(int colour) {
    SetColourAndShade(colour);
    Text(text, TextCell(col + 1), Row1());
    Text("-", TextCell(col + pos), CursorRow());
    SetColourAndShade(TextColour);
  }
  void MoveCursor(int to) {
    SetColourAndShade(BackColour);
    Text("-", TextCell(col + pos), CursorRow());
    pos = to;
    SetColourAndShade(TextColour);
    Text("-", TextCell(col + pos), CursorRow());
  }
  // Erases the line, applies the change, and draws the line again.
  template <class F>
  void Edit(F change) {
    DrawLine(BackColour);
    change();
    DrawLine(TextColour);
  }
  void Hints(int colour) {
    SetColourAndShade(colour);
    const int x2 = 40 * CharWidth + 5;
    if (KeyboardLayout == 1) {
      Text(Cp866("Русский шрифт."), 5, HintRow());
      Text(Cp866("Знаки ! \" № ; % : ? * ( )"), x2, HintRow());
    } else {
      Text(Cp866("Латинский шрифт."), 5, HintRow());
      Text(Cp866("Знаки ! @ # $ % ^ & * ( )"), x2, HintRow());
    }
    Text(Cp866("Переключение - Ctrl-A."), 5, HintRow() + LineHeight);
    Text("Shift 1 2 3 4 5 6 7 8 9 0", x2, HintRow() + LineHeight);
    SetColourAndShade(TextColour);
  }
  void Finish(const std::string& shown) {
    Text(shown, TextCell(col + pos + 3), Row1());
    Pause(100);
  }
};
}  // namespace

void EditText(const std::string& label, std::string& text) {
  TextEditor e;
  e.lab = LanguagePart(label);
  e.text = text;
  const std::string original = text;
  TextMode = 1;
  e.col = int(e.lab.size()) + 5;
  e.pos = int(e.text.size()) + 1;
  auto show = [&] {
    ClearTextArea();  // leaves the viewport on the text rows
    Text(e.lab + "    :", 5, Row1());
    e.DrawLine(TextColour);
    e.Hints(TextColour);
  };
  show();
  const ScopedSwap onScreen(WaitingEditor, show);
  while (true) {
    unsigned char ext;
    const unsigned char c = RawKey(ext);
    const int length = int(e.text.size());
    if (c == KeyExtended) {
      if (ext == ExtLeft && e.pos > 1) e.MoveCursor(e.pos - 1);
      else if (ext == ExtRight && e.pos <= length) e.MoveCursor(e.pos + 1);
      else if (ext == ExtDelete && e.pos <= length)
        e.Edit([&] { e.text.erase(size_t(e.pos - 1), 1); });
    } else if (c == KeyBackspace) {
      if (e.pos > 1) e.Edit([&] { e.text.erase(size_t(--e.pos - 1), 1); });
    } else if (c == KeyEnter) {
      e.Finish(e.text);
      break;
    } else if (c == KeyEsc) {
      e.text = original;
      e.Finish(e.text);
      break;
    } else if (c == KeyCtrlA) {
      e.Hints(BackColour);
      KeyboardLayout = 1 - KeyboardLayout;
      e.Hints(TextColour);
    } else {
      // The Russian layout maps the Latin keys; a character the system's own national
      // layout typed is kept.
      unsigned char typed = c;
      if (KeyboardLayout == 1 && c >= 32 && c <= 126 && !LastKeyIsLayoutText())
        typed = RussianLayoutTable[c - 32];
      e.Edit([&] { e.text.insert(size_t(e.pos++ - 1), 1, char(typed)); });
    }
  }
  text = e.text;
  TextMode = 0;
  ClipToGraphics();
}
