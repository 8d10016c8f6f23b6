// Console text: metrics, number formatting, code-page conversion, language parts, text boxes,
// the message lines and the text-area clear.
#include "draw/console_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "base/bilingual.h"
#include "base/encoding.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "support/test_support.h"
#include "draw/projection.h"
#include "draw/raster.h"
#include "draw/stroke_font.h"

namespace {

// ---- Metrics ----------------------------------------------------------------------------

struct MetricsCase {
  // The client size is the input; the fields after it are the expected results.
  int width, height;
  // The heights hang together: 768 rows give characters of 13, a line of 2 * 13 - 1 = 25, four
  // menu rows of 25 + 1 = 104, and 768 - 104 = 664 left for the graphics area.
  int charHeight, lineHeight, menuRows, columnWidth, charWidth, areaHeight;
};

class TextMetricsTest : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(TextMetricsTest, FollowTheClientSize) {
  const MetricsCase& c = GetParam();
  // The client size has to be in place first, since InitGraphicsArea derives the metrics from it.
  StartHeadlessFramework(c.width, c.height);
  InitGraphicsArea();
  EXPECT_EQ(CharHeight, c.charHeight);
  EXPECT_EQ(LineHeight, c.lineHeight);
  EXPECT_EQ(MenuRowsHeight, c.menuRows);
  EXPECT_EQ(ColumnWidth, c.columnWidth);
  EXPECT_EQ(CharWidth, c.charWidth);
  EXPECT_EQ(GraphicsArea.AreaHeight, c.areaHeight);
}

// The pairs 800/801 and 1000/1001 sit on either side of a step: with the height unchanged, only
// the character width changes, 7 to 10 and 10 to 12. A change to the steps must keep both sides.
INSTANTIATE_TEST_SUITE_P(
    ConsoleText, TextMetricsTest,
    ::testing::Values(MetricsCase{1024, 768, 13, 25, 104, 306, 12, 664},
                      MetricsCase{640, 640, 10, 19, 80, 186, 7, 560},
                      // A tiny window keeps the characters 7 pixels high.
                      MetricsCase{200, 120, 7, 13, 56, 48, 7, 64},
                      MetricsCase{800, 600, 10, 19, 80, 240, 7, 520},
                      MetricsCase{801, 600, 10, 19, 80, 240, 10, 520},
                      MetricsCase{1000, 700, 12, 23, 96, 301, 10, 604},
                      MetricsCase{1001, 700, 12, 23, 96, 301, 12, 604},
                      MetricsCase{1201, 900, 16, 31, 128, 357, 14, 772},
                      MetricsCase{1500, 900, 16, 31, 128, 457, 14, 772},
                      MetricsCase{1920, 1080, 19, 37, 152, 589, 16, 928}));

// ---- Numbers and code pages -------------------------------------------------------------

TEST(ConsoleText, FormatNumber) {
  // The ties 2.5, 3.5 and -1.25 are exact in binary, so they test the rounding rule and not the
  // float's own error. A width of zero or less gives an empty text.
  struct {
    float value;
    int width, decimals;
    const char* expected;
  } cases[] = {
      {2.5f, 6, 0, "     2"},  // ties to even
      {3.5f, 6, 0, "     4"},
      {-2.5f, 4, 0, "  -2"},
      {-0.4f, 3, 0, "  0"},    // a rounded integer has no sign
      {2.5f, 6, 3, " 2.500"},
      {2.1f, 3, 1, "2.1"},
      {-1.25f, 7, 1, "   -1.2"},
      {123456.0f, 3, 1, "123456.0"},  // longer when it does not fit
      {7.0f, 1, -2, "7"},             // decimals below zero: the integer
      {1.0f, 0, 3, ""},
      {1.0f, -5, 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.width, c.decimals), c.expected)
        << c.value << " " << c.width << " " << c.decimals;
}

TEST(ConsoleText, ToConsoleCodePageConvertsCyrillicOnly) {
  const std::string utf8 =
      "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя Plan_1.SRZ";
  std::string cp1251;
  // Two routes must meet: UTF-8 through 1251 to the console page, and UTF-8 straight to 866.
  ASSERT_TRUE(Cp1251FromUtf8(utf8, cp1251));
  EXPECT_EQ(ToConsoleCodePage(cp1251), Cp866(utf8));
  // Other bytes pass unchanged, also the rest of the upper half (№ is 0xB9 in 1251).
  std::string other;
  // Leaves out exactly the 1251 codes of the Russian letters: 192-255, and 168 and 184 for Ё and
  // ё. Byte 0 is included, so the text must be handled by its length.
  for (int b = 0; b < 256; ++b)
    if (b < 192 && b != 168 && b != 184) other += char(b);
  EXPECT_EQ(ToConsoleCodePage(other), other);
}

// ---- Language parts ---------------------------------------------------------------------

TEST(ConsoleText, LanguagePartFallsBackToPartZero) {
  InitBilingual();
  const std::string print = Cp866("Вывод на принтер;Print");
  struct {
    int language;
    std::string text, expected;
  } cases[] = {
      {0, print, Cp866("Вывод на принтер")},
      {1, print, "Print"},
      {2, print, Cp866("Вывод на принтер")},  // no third part
      {3, print, Cp866("Вывод на принтер")},
      {1, "Ja;;Tak", "Ja"},                    // an empty part falls back too
      {2, "Ja;;Tak", "Tak"},
      {1, "", ""},
      {0, ";Only English", ""},
  };
  for (const auto& c : cases) {
    // The language is a global that LanguagePart reads, so it is set anew before each call.
    TextLanguage = c.language;
    EXPECT_EQ(LanguagePart(c.text), c.expected) << c.language << " " << c.text;
  }
  TextLanguage = 1;
  // The limit counts from the start of the chosen part, not of the whole text: part 1 is "defghij"
  // and its first four characters remain.
  EXPECT_EQ(LanguagePart("abc;defghij", 4), "defg");
}

TEST(ConsoleText, LanguageCycleSkipsPartZeroAfterTheFirstTurn) {
  InitBilingual();
  int seen[6];
  // The comma runs the turn before the reading, so the first value seen is the language after one
  // turn. From 3 the cycle goes back to 1, not to 0.
  for (int& s : seen) NextTextLanguage(), s = TextLanguage;
  EXPECT_EQ(std::vector<int>(seen, seen + 6), (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

// ---- Drawing ----------------------------------------------------------------------------

class ConsoleDrawTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The helpers below use the area and line sizes, which are computed here from the client size
    // the base class has set up.
    InitGraphicsArea();
  }
  // Lit means different from palette entry 0, so the helpers built on this suit a black background
  // only; on a white scheme the empty screen would count as lit.
  static bool Lit(int x, int y) { return ShadowAt(x, y) != Palette[0]; }
  // Lit pixels in rows y1..y2-1 of the whole width.
  static int LitIn(int y1, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = 0; x < GraphicsArea.ClientWidth; ++x) n += Lit(x, y);
    return n;
  }
  static int LineTop(int line) { return GraphicsArea.AreaHeight + (LineHeight + 1) * line; }
  static int LitOnLine(int line) { return LitIn(LineTop(line), LineTop(line + 1)); }
  // Gives -1 when the line has no lit pixel.
  static int RightmostLitOnLine(int line) {
    int right = -1;
    for (int y = LineTop(line); y < LineTop(line + 1); ++y)
      for (int x = 0; x < GraphicsArea.ClientWidth; ++x)
        if (Lit(x, y)) right = std::max(right, x);
    return right;
  }
  struct Box {
    // The box starts inside out, so the first point sets all four sides. With no points it stays
    // that way and its sides must not be used in sums.
    int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
  };
  // Bounding box of the lit pixels of the whole screen.
  static Box LitBox() {
    Box b;
    for (int y = 0; y < GraphicsArea.ClientHeight; ++y)
      for (int x = 0; x < GraphicsArea.ClientWidth; ++x)
        if (Lit(x, y))
          b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y), b.x2 = std::max(b.x2, x),
          b.y2 = std::max(b.y2, y);
    return b;
  }
  // Font-unit bounding box of one glyph of set 0.
  static Box GlyphBox(unsigned char c) {
    // Takes the stroke points of the glyph from its start index on, GlyphCount of them. Font y
    // grows upwards, the opposite of screen rows.
    Box b;
    for (int i = GlyphStart[c]; i < GlyphStart[c] + GlyphCount[c]; ++i)
      b.x1 = std::min<int>(b.x1, StrokeX[i]), b.x2 = std::max<int>(b.x2, StrokeX[i]),
      b.y1 = std::min<int>(b.y1, StrokeY[i]), b.y2 = std::max<int>(b.y2, StrokeY[i]);
    return b;
  }
  static void ClearScreen() {
    // ClearViewport works on the current viewport, so it is widened to the whole client first. It
    // stays that wide, and the drawing that follows uses screen coordinates.
    GraphicsDriver.SetViewport(0, 0, GraphicsArea.ClientWidth, GraphicsArea.ClientHeight);
    GraphicsDriver.ClearViewport();
  }
};

// With 70-pixel cells one font unit is one pixel: the glyph lands exactly on its box, the
// baseline at y and the cell top charHeight above it.
TEST_F(ConsoleDrawTest, DrawTextScalesGlyphsIntoTheCellBox) {
  ClearScreen();
  SetColourAndShade(15);
  DrawText("0", 100, 200, 70, 70);
  Box g = GlyphBox('0'), lit = LitBox();
  // A glyph without points would leave the box at its extreme start values, and the sums below
  // would overflow.
  ASSERT_GT(GlyphCount['0'], 0);
  EXPECT_EQ(lit.x1, 100 + g.x1);
  EXPECT_EQ(lit.x2, 100 + g.x2);
  // The y axis flips: the glyph's highest point, y2, becomes the smallest row, and its lowest, y1,
  // the largest.
  EXPECT_EQ(lit.y1, 200 - g.y2);
  EXPECT_EQ(lit.y2, 200 - g.y1);

  // Half-height, half-width cells: the second character starts 35 pixels on.
  ClearScreen();
  DrawText("00", 100, 200, 35, 35);
  lit = LitBox();
  // Halved coordinates need not be whole, so one pixel of rounding is allowed; at 70 the match has
  // to be exact.
  EXPECT_NEAR(lit.x1, 100 + g.x1 / 2.0, 1);
  EXPECT_NEAR(lit.x2, 135 + g.x2 / 2.0, 1);
  EXPECT_NEAR(lit.y1, 200 - g.y2 / 2.0, 1);
}

TEST_F(ConsoleDrawTest, DrawTextFittedSqueezesOnlyLongTexts) {
  Box g = GlyphBox('0');
  ClearScreen();
  DrawTextFitted("00", 100, 200, 70, 70, 70);  // 140 wide: squeezed into 70
  Box lit = LitBox();
  EXPECT_NEAR(lit.x1, 100 + g.x1 / 2.0, 1);
  EXPECT_NEAR(lit.x2, 135 + g.x2 / 2.0, 1);
  EXPECT_EQ(lit.y1, 200 - g.y2) << "the height stays";

  ClearScreen();
  DrawTextFitted("00", 100, 200, 70, 70, 1000);  // fits: as DrawText
  lit = LitBox();
  EXPECT_EQ(lit.x1, 100 + g.x1);
  // The second cell starts a full 70 pixels on, at 170, which shows that nothing was squeezed.
  EXPECT_EQ(lit.x2, 170 + g.x2);
}

// The hook is a plain function pointer and cannot carry state, so the recorder keeps its points in
// a global.
std::vector<float> StrokesSeen;
void RecordStroke(float x, float, float, int) { StrokesSeen.push_back(x); }

TEST_F(ConsoleDrawTest, DrawTextKeepsTheInstalledStrokeHook) {
  StrokesSeen.clear();
  StrokeTo = RecordStroke;
  ClearScreen();
  DrawText("A", 10, 50, 14, 10);
  EXPECT_EQ(StrokeTo, RecordStroke);
  EXPECT_TRUE(StrokesSeen.empty()) << "screen text goes to pixels, not to another hook";
  // Shows that the text was drawn at all; without this, an empty record could also mean that
  // DrawText did nothing.
  EXPECT_GT(LitBox().x2, 10);
  DrawText("", 10, 50, 14, 10);  // nothing, and no fault
}

TEST_F(ConsoleDrawTest, SetColourSetsTheShadeBand) {
  // Colours 1-7 are their own band and 9-15 give the colour less 8, so 12 gives 4. Colour 8 would
  // come to 0 that way but takes 7, and numbers above 15 fall to 0.
  struct {
    int colour, band;
  } cases[] = {{0, 0}, {1, 1}, {7, 7}, {8, 7}, {9, 1}, {12, 4}, {15, 7}, {16, 0}, {300, 0}};
  for (const auto& c : cases) {
    SetColourAndShade(c.colour);
    EXPECT_EQ(ShadeBand, c.band) << c.colour;
    EXPECT_EQ(CurrentColor, SchemeColour(GraphicsDriver.GetScheme(), c.colour));
  }
}

TEST_F(ConsoleDrawTest, MessageLineZeroClearsTheOthersLinesOneToThreeDoNot) {
  ShowMessage(0, "AAAA");
  const int line0 = LitOnLine(0);
  EXPECT_GT(line0, 0);
  EXPECT_EQ(LitOnLine(1), 0);

  ShowMessage(1, "BBBB");
  ShowMessage(3, "DD");
  EXPECT_EQ(LitOnLine(0), line0) << "line 0 stays visible";
  EXPECT_GT(LitOnLine(1), 0);
  EXPECT_GT(LitOnLine(3), 0);
  EXPECT_EQ(MessageText[1], "BBBB");
  EXPECT_EQ(MessageText[3], "DD");

  ShowMessage(0, "C");
  EXPECT_EQ(LitOnLine(1), 0) << "line 0 clears all four lines first";
  EXPECT_EQ(LitOnLine(3), 0);
  // One character must end within the first cell; remains of "AAAA" would reach about four cells
  // across.
  EXPECT_LE(RightmostLitOnLine(0), 1 + CharWidth);
  EXPECT_EQ(MessageText[0], "C");
  EXPECT_EQ(MessageText[1], "BBBB") << "the remembered texts stay";
}

TEST_F(ConsoleDrawTest, MessageShowsTheLanguagePartAndRemembersTheWholeText) {
  TextLanguage = 1;
  const std::string text = Cp866("Да;Yes, printed");
  ShowMessage(2, text);
  // The Russian part has 2 characters and the English 12, so only the English one can reach past
  // ten cells.
  EXPECT_GT(RightmostLitOnLine(2), 10 * CharWidth) << "the English part is drawn";
  EXPECT_EQ(MessageText[2], text);
  ShowMessage(7, "beyond the four lines");  // drawn (clipped), not remembered; no fault
  for (const std::string& m : {MessageText[0], MessageText[1], MessageText[3]})
    EXPECT_EQ(m, "");
}

TEST_F(ConsoleDrawTest, MessageLeavesTheClipOnTheDrawingWindow) {
  SetWindowViewport();
  const int l = ClipLeft, t = ClipTop, r = ClipRight, b = ClipBottom;
  // A clip of 5 by 5 makes the test strict: ShowMessage has to set the drawing window's clip, and
  // merely putting back the one it found would fail.
  GraphicsDriver.SetViewport(0, 0, 5, 5);
  ShowMessage(1, "x");
  EXPECT_EQ(ClipLeft, l);
  EXPECT_EQ(ClipTop, t);
  EXPECT_EQ(ClipRight, r);
  EXPECT_EQ(ClipBottom, b);
}

// The text background is painted in the palette colour itself, so that on the white scheme 4
// (console colours 15 on 15) the rows are white and the text, mapped to 0, is black on them.
TEST_F(ConsoleDrawTest, ClearTextAreaPaintsBackColourUnmapped) {
  // The clear starts two rows above the text area. The marks on either side of that edge show it:
  // the one at top - 1 must survive and the one at top must be painted over.
  const int top = GraphicsArea.AreaHeight - 2, h = GraphicsArea.ClientHeight;
  ShadowSet(5, top - 1, Palette[12]);
  ShadowSet(5, top, Palette[12]);
  GraphicsDriver.SetScheme(4);
  BackColour = 15;
  TextColour = 15;
  ClearTextArea();
  EXPECT_EQ(ShadowAt(5, top - 1), Palette[12]) << "the graphics area is not touched";
  EXPECT_EQ(ShadowAt(5, top), Palette[15]);
  EXPECT_EQ(ShadowAt(GraphicsArea.ClientWidth - 1, h - 1), Palette[15]);
  EXPECT_EQ(CurrentColor, 0) << "TextColour is selected through the scheme";
  EXPECT_EQ(OriginTop, GraphicsArea.AreaHeight) << "left on the menu rows";
  EXPECT_EQ(OriginLeft, 0);
}

}  // namespace
