// The colour chooser with per-colour values, drawn in the text area below the graphics.
#include "ui/colour_chooser.h"

#include <algorithm>
#include <cstdint>

#include "base/bilingual.h"
#include "draw/console_text.h"
#include "ui/edit.h"
#include "base/encoding.h"
#include "platform/driver.h"
#include "platform/keys.h"

namespace {
constexpr int ChooserCharHeight = 7;

// Layout of one run, from the client width: swatch i starts at SwatchX(i).
struct ChooserLayout {
  int cell, charWidth;
  int SwatchX(int i) const { return i * cell + 84; }
};

ChooserLayout Layout() {
  ChooserLayout l;
  l.cell = GraphicsDriver.ClientWidth() / 20;
  l.charWidth = l.cell / 5;
  return l;
}

void Text(const ChooserLayout& l, const std::string& s, int x, int y) {
  DrawText(s, x, y, ChooserCharHeight, l.charWidth);
}

void DrawValue(const ChooserLayout& l, int i, int value, int colour) {
  SetColourAndShade(colour);
  Text(l, FormatNumber(float(value), 2, 0), l.SwatchX(i) + 8, 39);
}

void DrawMarker(const ChooserLayout& l, int sel, int colour) {
  SetColourAndShade(colour);
  Text(l, "=====", sel * l.cell + 86, 32);
}

// One swatch: dashed colours show every other line in the dashed style, solid colours all lines.
void DrawSwatch(const ChooserLayout& l, int i) {
  const int x = l.SwatchX(i);
  SetColourAndShade(i);
  if (i < 8) GraphicsDriver.SetLineStyle(4, 0x7777, 1);
  else GraphicsDriver.SetLineStyle(0, 0, 1);
  for (int y = 2; y <= 16; ++y)
    if (i >= 8 || y % 2 == 1) GraphicsDriver.Line(x + 2, y, x + l.cell - 2, y);
  GraphicsDriver.SetLineStyle(0, 0, 1);
  SetColourAndShade(TextColour);
  GraphicsDriver.MoveTo(x + 2, 2);
  GraphicsDriver.LineTo(x + 2, 16);
  GraphicsDriver.LineTo(x + l.cell - 2, 16);
  GraphicsDriver.LineTo(x + l.cell - 2, 2);
  GraphicsDriver.LineTo(x + 2, 2);
  Text(l, FormatNumber(float(i), 2, 0), x + 8, 25);
}

void DrawChooser(const ChooserLayout& l, const std::string& label, int withValues,
                 const int values[16], int sel) {
  ClearTextArea();
  for (int i = 0; i < 16; ++i) DrawSwatch(l, i);
  SetColourAndShade(TextColour);
  Text(l, Cp866(" Цвет"), 1, 25);
  Text(l, label, 1, 39);
  if (withValues != 0)
    for (int i = 0; i < 16; ++i) DrawValue(l, i, values[i], TextColour);
  SetColourAndShade(TextColour);
  Text(l, Cp866("                      Штриховые линии                   Сплошные линии"), 84,
       53);
  DrawMarker(l, sel, TextColour);
}

// Changes values[sel] by delta and shows the new value in place of the old one. A typed value
// may already stand at the end of the integer range: there it stays instead of wrapping round.
void StepValue(const ChooserLayout& l, int values[16], int sel, int delta) {
  DrawValue(l, sel, values[sel], BackColour);
  values[sel] = int(std::clamp<long long>(0LL + values[sel] + delta, INT32_MIN, INT32_MAX));
  DrawValue(l, sel, values[sel], TextColour);
}
}  // namespace

void ChooseColour(const std::string& label, int withValues, int& colour, int values[16]) {
  const std::string lab = LanguagePart(label, 120);
  const ChooserLayout l = Layout();
  int sel = colour < 0 ? 0 : colour > 15 ? 15 : colour;
  colour = -1;
  DrawChooser(l, lab, withValues, values, sel);
  for (;;) {
    unsigned char key = GraphicsDriver.ReadKeyByte();
    DrawMarker(l, sel, BackColour);
    SetColourAndShade(TextColour);
    if (key == KeyExtended) {
      unsigned char ext = GraphicsDriver.ReadRawKeyByte();
      if (ext == ExtLeft && sel > 0) --sel;
      else if (ext == ExtRight && sel < 15) ++sel;
      else if (ext == ExtUp && withValues != 0) StepValue(l, values, sel, +1);
      else if (ext == ExtDown && withValues != 0) StepValue(l, values, sel, -1);
    } else if (key == KeySpace && withValues != 0) {
      float v = float(values[sel]);
      int result = 0;
      EditNumber(lab + " = ", v, result);
      if (result == 1) values[sel] = RoundToInt(v);
      DrawChooser(l, lab, withValues, values, sel);
      continue;
    } else if (key == KeyEnter || key == ']' || key == KeySpace) {
      colour = sel;
      break;
    } else if (key == KeyEsc || key == '[') {
      break;
    }
    DrawMarker(l, sel, TextColour);
  }
  SetColourAndShade(TextColour);
  ClipToGraphics();
}
