// Tests of the stroke font: the built-in table, StrokeText's layout rules and escapes, and a
// sheet of every glyph at 7 and 40 pixels that a person can read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "platform/framebuffer.h"
#include "support/test_support.h"
#include "draw/stroke_font.h"

namespace {

struct Point {
  float x, y, z;
  int move;
};
std::vector<Point> Recorded;
void RecordStroke(float x, float y, float z, int move) { Recorded.push_back({x, y, z, move}); }

// Draws text and returns the points it produced, in the caller's coordinates.
std::vector<Point> Strokes(const std::string& text, Vec3 p0, Vec3 p1, Vec3 p2, int set = 0) {
  Recorded.clear();
  StrokeTo = RecordStroke;
  StrokeText(text, p0, p1, p2, set);
  return Recorded;
}
// The string laid out in font units: every character a cell of 70 x 70 units from the origin.
std::vector<Point> FontUnits(const std::string& text, int set = 0) {
  float n = text.empty() ? 1 : static_cast<float>(text.size());
  return Strokes(text, {0, 0, 0}, {70 * n, 0, 0}, {0, 70, 0}, set);
}

// A glyph's stored points as (x, y, move) in font units.
std::vector<Point> StoredGlyph(int slot) {
  std::vector<Point> out;
  for (int i = 0; i < GlyphCount[slot]; ++i) {
    int k = GlyphStart[slot] + i;
    out.push_back({float(StrokeX[k]), float(StrokeY[k]), 0, StrokeMove[k]});
  }
  return out;
}
std::vector<Point> Shifted(std::vector<Point> pts, float dx, float dy, float scale = 1) {
  for (auto& p : pts) p = {dx + p.x * scale, dy + p.y * scale, 0, p.move};
  return pts;
}

void ExpectSamePoints(const std::vector<Point>& got, const std::vector<Point>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << "point " << i;
    EXPECT_EQ(got[i].move, want[i].move) << "point " << i;
  }
}
std::vector<Point> Glyph(std::initializer_list<std::initializer_list<int>> rows) {
  std::vector<Point> out;
  for (auto r : rows) out.push_back({float(r.begin()[1]), float(r.begin()[2]), 0, r.begin()[0]});
  return out;
}
unsigned char Code(const char* utf8) { return static_cast<unsigned char>(Cp866(utf8)[0]); }

// The 158 characters of the built-in font, as UTF-8.
const char* const AllCharacters[] = {
    "-", ".", ",", ":", ";", "(", ")", "`", "+", " ", "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", "а", "б", "в", "г", "д", "е", "ё", "ж", "з", "и", "й", "к", "л", "м", "н", "о",
    "п", "р", "с", "т", "у", "ф", "х", "ц", "ч", "ш", "щ", "ъ", "ы", "ь", "э", "ю", "я", "А",
    "Б", "В", "Г", "Д", "Е", "Ё", "Ж", "З", "И", "Й", "К", "Л", "М", "Н", "О", "П", "Р", "С",
    "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Ъ", "Ы", "Ь", "Э", "Ю", "Я", "a", "b", "c", "d",
    "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
    "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "@", "#", "*", "=", "_", "/",
    "'", "\"", "?", "!", "%", "&", "^", "$", "[", "]", ">", "<", "\\", "|"};

// Cyrillic and Latin letters of one shape share their strokes.
const std::pair<const char*, const char*> SameShape[] = {
    {"А", "A"}, {"В", "B"}, {"Е", "E"}, {"К", "K"}, {"М", "M"}, {"Н", "H"}, {"О", "O"},
    {"Р", "P"}, {"С", "C"}, {"Т", "T"}, {"Х", "X"}, {"а", "a"}, {"е", "e"}, {"о", "o"},
    {"р", "p"}, {"с", "c"}, {"у", "y"}, {"х", "x"}};

class StrokeFontTest : public FrameworkTest {
 protected:
  void TearDown() override { StrokeTo = StrokeToNothing; }
};

// ---- The built-in table and the loaded store -------------------------------------------

TEST_F(StrokeFontTest, TableIsWellFormedAndDefinesEveryCharacterOnce) {
  EXPECT_LE(BuiltInFontTableSize, 2605);
  std::vector<int> order;
  bool inGlyph = false, first = true;
  int i = 0;
  for (; i + 1 < BuiltInFontTableSize; i += 2) {
    uint8_t a = BuiltInFontTable[i], b = BuiltInFontTable[i + 1];
    if (a == 255) break;
    if (b == 255) {
      order.push_back(a);
      inGlyph = true, first = true;
      continue;
    }
    ASSERT_TRUE(inGlyph) << "points before the first character";
    if (a >= 128) {
      EXPECT_LE(256 - a, 127) << "move beyond a signed byte in " << order.back();
    }
    if (first) {
      EXPECT_GE(a, 128) << "character " << order.back() << " starts with a line";
    }
    first = false;
  }
  EXPECT_EQ(i + 2, BuiltInFontTableSize) << "the end mark must close the table";

  std::vector<int> want;
  for (const char* c : AllCharacters) want.push_back(Code(c));
  EXPECT_EQ(order, want);
}

TEST_F(StrokeFontTest, StoreHoldsEveryGlyphWithWidth70AndSetOneIsACopy) {
  EXPECT_LT(NextStroke, StrokeStoreSize);
  for (const char* c : AllCharacters) {
    int code = Code(c);
    EXPECT_EQ(GlyphWidth[code], 70) << c;
    if (code != ' ') {
      EXPECT_GT(GlyphCount[code], 0) << c;
    }
  }
  EXPECT_EQ(GlyphCount[' '], 0);
  EXPECT_EQ(GlyphCount[1], 0);
  EXPECT_EQ(GlyphWidth[1], 70) << "an undefined code still advances one cell";
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(GlyphStart[c + 256], GlyphStart[c]);
    EXPECT_EQ(GlyphCount[c + 256], GlyphCount[c]);
    EXPECT_EQ(GlyphWidth[c + 256], GlyphWidth[c]);
  }
}

TEST_F(StrokeFontTest, TellingGlyphsAndSharedShapes) {
  ExpectSamePoints(StoredGlyph('A'), Glyph({{1, 10, 0}, {0, 40, 70}, {0, 50, 0}, {1, 20, 20},
                                            {0, 50, 20}}));
  ExpectSamePoints(StoredGlyph('0'), Glyph({{1, 10, 10}, {0, 10, 60}, {0, 20, 70}, {0, 40, 70},
                                            {0, 50, 60}, {0, 50, 10}, {0, 40, 0}, {0, 20, 0},
                                            {0, 10, 10}}));
  ExpectSamePoints(StoredGlyph(Code("у")),
                   Glyph({{1, 10, 50}, {0, 10, 10}, {0, 20, 0}, {0, 40, 0}, {1, 40, 50},
                          {0, 40, -10}, {0, 30, -20}, {0, 20, -20}}));
  for (auto [cyr, lat] : SameShape) {
    SCOPED_TRACE(std::string(cyr) + " / " + lat);
    ExpectSamePoints(StoredGlyph(Code(cyr)), StoredGlyph(Code(lat)));
  }
}

TEST_F(StrokeFontTest, LoadingASetAgainKeepsItsGlyphs) {
  int before = NextStroke;
  std::vector<Point> a = StoredGlyph('A');
  LoadBuiltInFont(0, NextStroke);
  EXPECT_EQ(NextStroke, before) << "every character already has points: nothing is stored";
  ExpectSamePoints(StoredGlyph('A'), a);
}

// ---- Layout along the baseline -----------------------------------------------------------

TEST_F(StrokeFontTest, FontUnitsMapThroughTheThreePoints) {
  // One cell of 70 x 70 units: the glyph comes out as stored.
  ExpectSamePoints(FontUnits("A"), StoredGlyph('A'));
  // A pixel text: 10 pixels per character, 7 pixels high, y downwards from the baseline.
  auto pts = Strokes("0A", {100, 50, 0}, {120, 50, 0}, {100, 43, 0});
  std::vector<Point> want = Shifted(StoredGlyph('0'), 0, 0);
  for (auto p : Shifted(StoredGlyph('A'), 70, 0)) want.push_back(p);
  ASSERT_EQ(pts.size(), want.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_NEAR(pts[i].x, 100 + want[i].x * 10 / 70, 1e-4);
    EXPECT_NEAR(pts[i].y, 50 - want[i].y * 7 / 70, 1e-4);
  }
  // The top of '0' is 7 pixels above the baseline, the second cell starts 10 pixels on.
  EXPECT_NEAR(pts[3].y, 43, 1e-4);
  EXPECT_NEAR(pts[9].x, 100 + 10 + 10 * 10 / 70.f, 1e-4);
}

TEST_F(StrokeFontTest, BaselineInSpaceKeepsDepth) {
  // A text lying in the plane x = 5, written along +y with its letters rising along +z.
  auto pts = Strokes("-", {5, 0, 1}, {5, 14, 1}, {5, 0, 15});
  ASSERT_EQ(pts.size(), 2u);
  for (auto& p : pts) EXPECT_FLOAT_EQ(p.x, 5);
  EXPECT_FLOAT_EQ(pts[0].y, 15 * 14 / 70.f);
  EXPECT_FLOAT_EQ(pts[0].z, 1 + 35 * 14 / 70.f);
}

TEST_F(StrokeFontTest, EmptyTextAndMissingGlyphs) {
  EXPECT_TRUE(FontUnits("").empty());
  EXPECT_TRUE(FontUnits(" ").empty());
  // An undefined code draws nothing and still takes its cell.
  ExpectSamePoints(FontUnits(std::string("\x01") + "A"), Shifted(StoredGlyph('A'), 70, 0));
}

TEST_F(StrokeFontTest, SetOneLooksUpCodesAbove256) {
  GlyphCount['A' + 256] = 0;
  EXPECT_TRUE(FontUnits("A", 1).empty());
  EXPECT_FALSE(FontUnits("A", 0).empty());
  // A style byte other than 0 or 1 must not index past the tables: it draws set 0.
  EXPECT_FALSE(FontUnits("A", 7).empty());
}

// ---- Escapes -----------------------------------------------------------------------------

struct DiacriticCase {
  std::string text;
  std::vector<Point> mark;  // font units, at the cell of the letter that follows
};

TEST_F(StrokeFontTest, TildePutsTheMarkOfTheNextLetterOnItsCell) {
  const DiacriticCase cases[] = {
      {"~a", Glyph({{1, 20, 0}, {0, 20, -20}, {0, 30, -20}})},
      {"~E", Glyph({{1, 20, 0}, {0, 20, -20}, {0, 30, -20}})},
      {"~o", Glyph({{1, 20, 55}, {0, 30, 70}})},
      {"~S", Glyph({{1, 20, 75}, {0, 30, 90}})},
      {"~l", Glyph({{1, 20, 20}, {0, 40, 40}})},
      {"~z", Glyph({{1, 20, 70}, {0, 20, 71}})},
      {"~Z", Glyph({{1, 30, 75}, {0, 30, 76}})},
      {"~b", Glyph({{1, 0, 0}, {0, 50, 70}})},
      {"~", Glyph({{1, 0, 0}, {0, 50, 70}})},
      {std::string("~\0", 2), Glyph({{1, 0, 0}, {0, 50, 70}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Point> want = c.mark;
    if (c.text.size() > 1)
      for (auto p : StoredGlyph(static_cast<unsigned char>(c.text[1]))) want.push_back(p);
    // The string's box is 70 units per byte, "~" included, and "~" takes no cell.
    float n = static_cast<float>(c.text.size());
    ExpectSamePoints(Strokes(c.text, {0, 0, 0}, {70 * n, 0, 0}, {0, 70, 0}), want);
  }
  // After a letter the mark sits on the next cell.
  auto pts = FontUnits("x~n");
  std::vector<Point> want = StoredGlyph('x');
  for (auto p : Shifted(Glyph({{1, 20, 55}, {0, 30, 70}}), 70, 0)) want.push_back(p);
  for (auto p : Shifted(StoredGlyph('n'), 70, 0)) want.push_back(p);
  ExpectSamePoints(pts, want);
}

TEST_F(StrokeFontTest, BackslashAndBarToggleSubscriptAndSuperscript) {
  // x, then a subscript 2 at 70 % lowered by 17.5 units, then y full size again.
  std::vector<Point> want = StoredGlyph('x');
  for (auto p : Shifted(StoredGlyph('2'), 70, -17.5f, 0.7f)) want.push_back(p);
  for (auto p : Shifted(StoredGlyph('y'), 70 + 49, 0)) want.push_back(p);
  ExpectSamePoints(FontUnits("x\\2\\y"), want);

  // A superscript is raised by 52.5 units; "\" also ends it, the toggle is shared.
  want = StoredGlyph('m');
  for (auto p : Shifted(StoredGlyph('2'), 70, 52.5f, 0.7f)) want.push_back(p);
  for (auto p : Shifted(StoredGlyph('3'), 70 + 49, 52.5f, 0.7f)) want.push_back(p);
  for (auto p : Shifted(StoredGlyph('.'), 70 + 98, 0)) want.push_back(p);
  ExpectSamePoints(FontUnits("m|23\\."), want);

  // A mark inside a subscript is full size, at the lowered pen.
  want = Shifted(Glyph({{1, 20, 55}, {0, 30, 70}}), 0, -17.5f);
  for (auto p : Shifted(StoredGlyph('o'), 0, -17.5f, 0.7f)) want.push_back(p);
  ExpectSamePoints(FontUnits("\\~o"), want);
}

TEST_F(StrokeFontTest, TextModeTwoDrawsBackslashAndBarAsCharacters) {
  TextMode = 2;
  std::vector<Point> want = StoredGlyph('a');
  for (auto p : Shifted(StoredGlyph('\\'), 70, 0)) want.push_back(p);
  for (auto p : Shifted(StoredGlyph('b'), 140, 0)) want.push_back(p);
  for (auto p : Shifted(StoredGlyph('|'), 210, 0)) want.push_back(p);
  ExpectSamePoints(FontUnits("a\\b|"), want);
  // TextMode 1, used while a line is edited, toggles sizes as 0 does.
  TextMode = 1;
  EXPECT_EQ(FontUnits("a\\b").size(), StoredGlyph('a').size() + StoredGlyph('b').size());
}

TEST_F(StrokeFontTest, ReleasedFontDrawsNothingAndInitLoadsItAgain) {
  ReleaseStrokeFont();
  EXPECT_TRUE(FontUnits("AB~a\\2").empty());
  int count = 0;
  LoadBuiltInFont(0, count);  // no store: nothing to load into
  EXPECT_EQ(count, 0);
  InitStrokeFont();
  ExpectSamePoints(FontUnits("A"), StoredGlyph('A'));
}

// ---- What a reader sees: pixels ------------------------------------------------------------

// The pixel form of StrokeTo: rounds to pixels and draws with the framebuffer's line.
int PenX, PenY;
void PixelStroke(float x, float y, float, int move) {
  int px = static_cast<int>(std::nearbyint(x)), py = static_cast<int>(std::nearbyint(y));
  if (!move) FbDeviceLine(PenX, PenY, px, py, 15);
  PenX = px, PenY = py;
}
void DrawPixelText(const std::string& cp866, int x, int y, int h, int w) {
  StrokeTo = PixelStroke;
  float n = static_cast<float>(cp866.size());
  StrokeText(cp866, {float(x), float(y), 0}, {x + n * w, float(y), 0},
             {float(x), float(y - h), 0}, 0);
}
void ClearScreen(int w, int h) {
  FbClipDevice(0, 0, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ShadowSet(x, y, 0);
}
// The lit pixels of the box as a string of '#' and '.', row by row.
std::string Bitmap(int x1, int y1, int x2, int y2) {
  std::string s;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) s += ShadowAt(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

// At the smallest console size (7 pixels high, 7 or 10 wide) every glyph leaves pixels in its
// own cell, and no two characters of different shapes look the same.
TEST_F(StrokeFontTest, SmallGlyphsAreVisibleAndTellApart) {
  TextMode = 2;  // "\\" and "|" as characters
  for (int w : {7, 10}) {
    SCOPED_TRACE("cell width " + std::to_string(w));
    std::map<std::string, std::string> seen;  // bitmap -> character
    std::set<std::pair<std::string, std::string>> same;
    for (auto [a, b] : SameShape) same.insert({a, b}), same.insert({b, a});
    for (const char* c : AllCharacters) {
      if (std::string(c) == " ") continue;
      ClearScreen(200, 100);
      DrawPixelText(Cp866(c), 50, 50, 7, w);
      std::string bits = Bitmap(50 - w, 50 - 12, 50 + 2 * w, 50 + 5);
      EXPECT_NE(bits.find('#'), std::string::npos) << c << " leaves no pixel";
      // Nothing of the glyph may spill into the neighbouring cells.
      std::string left = Bitmap(50 - w, 50 - 12, 49, 50 + 5);
      EXPECT_EQ(left.find('#'), std::string::npos) << c << " reaches into the cell before";
      auto it = seen.find(bits);
      if (it != seen.end() && !same.count({it->second, c}))
        ADD_FAILURE() << c << " looks like " << it->second << " at " << w << " x 7:\n" << bits;
      seen.emplace(bits, c);
    }
  }
}

// A sheet of every glyph at 7 and at 40 pixels with sample lines, for a person to read.
TEST_F(StrokeFontTest, GlyphSheetForReading) {
  const int W = 1024, H = 768;
  ClearScreen(W, H);
  std::string all;
  for (const char* c : AllCharacters) all += Cp866(c);
  TextMode = 2;
  // 7 pixels high on a 10-pixel pitch, as the console draws on a small window.
  for (size_t row = 0; row * 79 < all.size(); ++row)
    DrawPixelText(all.substr(row * 79, 79), 10, 20 + 14 * static_cast<int>(row), 7, 10);
  TextMode = 0;
  const char* samples7[] = {"Раскрой заготовок. Файл; Прямоугольные детали: 400 x 200 мм",
                            "The quick brown fox jumps over the lazy dog 1234567890",
                            "ЭХ, ЧУЖАК! ОБЩИЙ СЪЁМ ЦЕН ШЛЯП (ЮФТЬ) - ВДРЫЗГ!",
                            "Съешь же ещё этих мягких французских булок да выпей чаю",
                            "m\\2\\ + x|3| = 1.5e-3; a~e ~L~od~z; 7 x 7 px: @#*=_/'\"?!%&^$[]><"};
  for (int i = 0; i < 5; ++i) DrawPixelText(Cp866(samples7[i]), 10, 80 + 14 * i, 7, 10);
  // Smallest pitch: 7 x 7.
  DrawPixelText(Cp866(samples7[2]), 10, 160, 7, 7);
  DrawPixelText(Cp866(samples7[1]), 400, 160, 7, 7);
  // 40 pixels high on a 40-pixel pitch.
  TextMode = 2;
  for (size_t row = 0; row * 25 < all.size(); ++row)
    DrawPixelText(all.substr(row * 25, 25), 10, 230 + 64 * static_cast<int>(row), 40, 40);
  TextMode = 0;
  DrawPixelText(Cp866("Ёлка, й: 3/4 @ 5% ~L~od~z x\\2\\ m|3|"), 10, 230 + 64 * 7, 40, 30);
  std::string path = TestOutputDir() + "/glyphs.png";
  ASSERT_TRUE(SaveScreenshot(path, W, H)) << path;
  std::printf("glyph sheet: %s\n", path.c_str());
}

}  // namespace
