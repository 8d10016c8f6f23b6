// Console text output: stroke-font text in character cells, the message lines, number formatting and the 1251 -> 866 conversion of platform names.
#include "draw/console_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/bilingual.h"
#include "base/scoped_swap.h"
#include "platform/driver.h"
#include "platform/keys.h"
#include "draw/projection.h"
#include "draw/raster.h"
#include "draw/stroke_font.h"

std::string MessageText[4];

void InitConsoleText() {
  for (std::string& m : MessageText) m.clear();
}

void SetColourAndShade(int c) {
  GraphicsDriver.SetColor(c);
  // Colour 8 (light grey) shades in the grey band 7; colours above the 16 shade in band 0.
  if (c == 8)
    ShadeBand = 7;
  else if (c >= 0 && c < 16)
    ShadeBand = c % 8;
  else
    ShadeBand = 0;
}

void PixelStrokeTo(float x, float y, float, int move) {
  const int px = RoundPixel(x), py = RoundPixel(y);
  if (move)
    GraphicsDriver.MoveTo(px, py);
  else
    GraphicsDriver.LineTo(px, py);
}

namespace {
// The string stretched over a box boxWidth wide, charHeight high, lower-left at (x, y).
void DrawTextInWidth(const std::string& s, int x, int y, int charHeight, int boxWidth) {
  if (s.empty()) return;
  // Pen output installs its own StrokeTo while it writes a text; keep it for when we return.
  ScopedSwap stroke(StrokeTo, PixelStrokeTo);
  StrokeText(s, Vec3{float(x), float(y), 0}, Vec3{float(x) + float(boxWidth), float(y), 0},
             Vec3{float(x), float(y - charHeight), 0}, 0);
}
}  // namespace

void DrawText(const std::string& s, int x, int y, int charHeight, int charWidth) {
  DrawTextInWidth(s, x, y, charHeight, int(s.size()) * charWidth);
}

void DrawTextFitted(const std::string& s, int x, int y, int charHeight, int charWidth,
                    int maxWidth) {
  int width = int(s.size()) * charWidth;
  DrawTextInWidth(s, x, y, charHeight, width > maxWidth ? maxWidth : width);
}

void ShowMessage(int line, const std::string& text) {
  const std::string lab = LanguagePart(text, 120);
  if (line == 0) ClearTextArea();
  ClipToTextArea();
  SetColourAndShade(TextColour);
  DrawText(lab, 1, (LineHeight + 1) * line + LineHeight, CharHeight, CharWidth);
  ClipToGraphics();
  if (line >= 0 && line < 4) MessageText[line] = text;
}

void ClearTextArea() {
  const int top = GraphicsArea.AreaHeight - 2;
  const int width = GraphicsArea.ClientWidth, height = GraphicsArea.ClientHeight;
  // The background is painted in the palette colour itself: the colour-scheme mapping of
  // SetColor would turn the white background of scheme 4 into black under black text.
  GraphicsDriver.SetViewport(0, top, width, height);
  for (int y = top; y < height; ++y) GraphicsDriver.DeviceLine(0, y, width, y, BackColour);
  ClipToTextArea();
  SetColourAndShade(TextColour);
}

int TextAreaTop() { return GraphicsArea.AreaHeight; }

void ClipToTextArea() {
  GraphicsDriver.SetViewport(0, GraphicsArea.AreaHeight, GraphicsArea.ClientWidth,
                             GraphicsArea.ClientHeight);
}

void ClipToGraphics() { SetWindowViewport(); }

void Pause(int ms) { GraphicsDriver.Delay(ms); }

void WaitForKey() {
  if (GraphicsDriver.ReadRawKeyByte() == KeyExtended) GraphicsDriver.ReadRawKeyByte();
}

uint8_t ReadAnswerKey() {
  const uint8_t key = GraphicsDriver.ReadKeyByte();
  if (key == KeyExtended) GraphicsDriver.ReadRawKeyByte();
  return key;
}

std::string FormatNumber(float value, int width, int decimals) {
  if (width <= 0) return std::string();
  double v = value;
  if (decimals <= 0) {
    decimals = 0;
    v = std::nearbyint(v);  // ties to even in the default rounding mode
    if (v == 0) v = 0;      // a rounded integer has no sign: -0.4 shows as 0
  }
  int n = std::snprintf(nullptr, 0, "%*.*f", width, decimals, v);
  if (n < 0) return std::string();
  std::string out(size_t(n), '\0');
  // The terminating NUL goes into the string's own terminator slot.
  std::snprintf(out.data(), size_t(n) + 1, "%*.*f", width, decimals, v);
  return out;
}

int RoundToInt(float v) {
  const double r = std::nearbyint(double(v));  // the default rounding mode: ties to even
  if (!(r >= double(INT32_MIN))) return INT32_MIN;  // also NaN
  if (r > double(INT32_MAX)) return INT32_MAX;
  return int(r);
}

std::string ToConsoleCodePage(const std::string& s) {
  std::string out = s;
  for (char& ch : out) {
    unsigned c = static_cast<unsigned char>(ch);
    if (c >= 192 && c <= 239)
      c -= 64;
    else if (c >= 240)
      c -= 16;
    else if (c == 168)
      c = 240;
    else if (c == 184)
      c = 241;
    ch = static_cast<char>(c);
  }
  return out;
}
