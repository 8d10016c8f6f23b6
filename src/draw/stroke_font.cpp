// Stroke-font text: the font store, loading the built-in font, and StrokeText with its escapes.
#include "draw/stroke_font.h"

#include <cstring>

std::vector<int8_t> StrokeX, StrokeY;
std::vector<uint8_t> StrokeMove;
std::vector<int> GlyphStart;
std::vector<uint8_t> GlyphCount;
std::vector<uint8_t> GlyphWidth;
int NextStroke;
int TextMode;

void StrokeToNothing(float, float, float, int) {}
void (*StrokeTo)(float x, float y, float z, int move);

namespace {

constexpr uint8_t TableMark = 255;  // (c, 255) opens a character; (255, _) ends the table

bool FontAllocated() { return GlyphCount.size() == GlyphSlots && !StrokeX.empty(); }

void AllocateFontStore() {
  StrokeX.assign(StrokeStoreSize, 0);
  StrokeY.assign(StrokeStoreSize, 0);
  StrokeMove.assign(StrokeStoreSize, 0);
  GlyphStart.assign(GlyphSlots, 0);
  GlyphCount.assign(GlyphSlots, 0);
  // Every code advances one cell, defined or not, so a string always fills its box.
  GlyphWidth.assign(GlyphSlots, FontCell);
  NextStroke = 0;
}

// Appends one table pair to the glyph being loaded, while the store and the count have room.
void StorePoint(int slot, uint8_t first, uint8_t second, int& nextStroke) {
  if (nextStroke >= StrokeStoreSize || GlyphCount[slot] == 255) return;
  bool move = first >= 128;
  StrokeX[nextStroke] = static_cast<int8_t>(move ? 256 - first : first);
  StrokeY[nextStroke] = static_cast<int8_t>(second);
  StrokeMove[nextStroke] = move ? 1 : 0;
  ++nextStroke;
  ++GlyphCount[slot];
}

void CopySetZeroToSetOne() {
  for (int c = 0; c < 256; ++c) {
    GlyphWidth[c + 256] = GlyphWidth[c];
    GlyphCount[c + 256] = GlyphCount[c];
    GlyphStart[c + 256] = GlyphStart[c];
  }
}

// Where a font point lands: O + a U + b V, all in single precision as the callers expect.
struct TextFrame {
  Vec3 o, u, v;
};

void EmitPoint(const TextFrame& f, float a, float b, int move) {
  StrokeTo(f.o.x + a * f.u.x + b * f.v.x, f.o.y + a * f.u.y + b * f.v.y,
           f.o.z + a * f.u.z + b * f.v.z, move);
}

// A diacritic of the "~" escape: a move and one or two lines, in font units of a full cell.
struct Diacritic {
  int count;
  int x[3], y[3];
};

// A NUL byte in the text is no letter (strchr would match the terminator).
bool IsOneOf(const char* letters, int c) {
  return c > 0 && std::strchr(letters, c) != nullptr;
}

const Diacritic& DiacriticFor(int next) {
  static const Diacritic ogonek{3, {20, 20, 30}, {0, -20, -20}};
  static const Diacritic acute{2, {20, 30}, {55, 70}};
  static const Diacritic capitalAcute{2, {20, 30}, {75, 90}};
  static const Diacritic stroke{2, {20, 40}, {20, 40}};
  static const Diacritic dot{2, {20, 20}, {70, 71}};
  static const Diacritic capitalDot{2, {30, 30}, {75, 76}};
  static const Diacritic unknown{2, {0, 50}, {0, 70}};
  if (IsOneOf("AEae", next)) return ogonek;
  if (IsOneOf("cnos", next)) return acute;
  if (IsOneOf("CNOS", next)) return capitalAcute;
  if (next == 'L' || next == 'l') return stroke;
  if (next == 'z') return dot;
  if (next == 'Z') return capitalDot;
  return unknown;
}

void DrawDiacritic(const TextFrame& f, float penX, float penY, int next) {
  const Diacritic& d = DiacriticFor(next);
  for (int i = 0; i < d.count; ++i)
    EmitPoint(f, penX + static_cast<float>(d.x[i]), penY + static_cast<float>(d.y[i]), i == 0);
}

// The running pen of one text: position in font units, divisor and level of the size toggle.
struct Pen {
  float x = 0, y = 0;
  float divisor = FontCell;
  float level = 0;
};

void ToggleSize(Pen& pen, unsigned char c) {
  if (pen.divisor == FontCell) {
    pen.divisor = 100;
    pen.level = c == '\\' ? -17.5f : 52.5f;
  } else {
    pen.divisor = FontCell;
    pen.level = 0;
  }
  pen.y = pen.level;
}

void DrawGlyph(const TextFrame& f, Pen& pen, int slot) {
  int start = GlyphStart[slot];
  for (int i = 0; i < GlyphCount[slot] && start + i < StrokeStoreSize; ++i) {
    int k = start + i;
    EmitPoint(f, pen.x + FontCell * StrokeX[k] / pen.divisor,
              pen.y + FontCell * StrokeY[k] / pen.divisor, StrokeMove[k]);
  }
  pen.x += FontCell * GlyphWidth[slot] / pen.divisor;
  pen.y = pen.level;
}

}  // namespace

void LoadBuiltInFont(int set, int& nextStroke) {
  if (!FontAllocated()) return;
  int base = set == 1 ? 256 : 0;
  int slot = -1;  // the character being loaded; -1 while a second definition is skipped
  for (int i = 0; i + 1 < BuiltInFontTableSize; i += 2) {
    uint8_t first = BuiltInFontTable[i], second = BuiltInFontTable[i + 1];
    if (first == TableMark) break;
    if (second == TableMark) {
      slot = base + first;
      if (GlyphCount[slot] > 0) {
        slot = -1;
        continue;
      }
      GlyphStart[slot] = nextStroke;
      GlyphWidth[slot] = FontCell;
      continue;
    }
    if (slot >= 0) StorePoint(slot, first, second, nextStroke);
  }
}

void InitStrokeFont() {
  AllocateFontStore();
  TextMode = 0;
  StrokeTo = StrokeToNothing;
  LoadBuiltInFont(0, NextStroke);
  CopySetZeroToSetOne();
}

void ReleaseStrokeFont() {
  for (auto* v : {&StrokeMove, &GlyphCount, &GlyphWidth}) std::vector<uint8_t>().swap(*v);
  std::vector<int8_t>().swap(StrokeX);
  std::vector<int8_t>().swap(StrokeY);
  std::vector<int>().swap(GlyphStart);
  NextStroke = 0;
}

void StrokeText(const std::string& text, const Vec3& p0, const Vec3& p1, const Vec3& p2,
                int set) {
  if (!FontAllocated()) return;
  float total = FontCell * static_cast<float>(text.empty() ? 1 : text.size());
  TextFrame f{p0,
              {(p1.x - p0.x) / total, (p1.y - p0.y) / total, (p1.z - p0.z) / total},
              {(p2.x - p0.x) / FontCell, (p2.y - p0.y) / FontCell, (p2.z - p0.z) / FontCell}};
  int base = set == 1 ? 256 : 0;
  Pen pen;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '~') {
      int next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : -1;
      DrawDiacritic(f, pen.x, pen.y, next);
    } else if ((c == '\\' || c == '|') && TextMode != 2) {
      ToggleSize(pen, c);
    } else {
      DrawGlyph(f, pen, base + c);
    }
  }
}
