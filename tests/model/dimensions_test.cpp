// Dimension lines and table text lines: the geometry and the texts they add to the object.
#include "model/dimensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/store.h"
#include "model/table_lines.h"
#include "support/test_support.h"

namespace {

struct Seg {
  float x1, y1, x2, y2;
};
struct Box {
  std::string s;
  float x1, y1, x2, y2, x3, y3;
};

class DimensionTest : public FrameworkTest {
 protected:
  // Every element of the object must be a two-point polyline; returns them in order.
  std::vector<Seg> Segments() {
    std::vector<Seg> out;
    for (int i = 1; i <= ElementCount; ++i) {
      int s, e, t, c;
      GetElement(i, s, e, t, c);
      EXPECT_EQ(t, Polyline);
      EXPECT_EQ(e - s, 1) << "element " << i;
      float x1, y1, z1, x2, y2, z2;
      GetPoint(s, x1, y1, z1);
      GetPoint(e, x2, y2, z2);
      EXPECT_EQ(z1, 0);
      EXPECT_EQ(z2, 0);
      out.push_back({x1, y1, x2, y2});
    }
    return out;
  }
  Box Text(int j) {
    const TextRecord& t = TextTable[j];
    return {t.String, t.X1, t.Y1, t.X2, t.Y2, t.X3, t.Y3};
  }
  // A dimension in a fresh object; most arguments at the values of the blank's X dimension.
  void Dim(float x1, float y1, float x2, float y2, float scale = 0.05f, int kind = 0,
           const std::string& text1 = "", int place = 0, const std::string& text2 = "",
           float offset = -10, float sa = 0, float ca = 1, float shift = 0) {
    BeginObject();
    AddDimension(text1, text2, x1, y1, x2, y2, sa, ca, offset, shift, scale, 7, 7, kind, place);
  }
};

void ExpectSeg(const Seg& s, float x1, float y1, float x2, float y2) {
  EXPECT_NEAR(s.x1, x1, 1e-4);
  EXPECT_NEAR(s.y1, y1, 1e-4);
  EXPECT_NEAR(s.x2, x2, 1e-4);
  EXPECT_NEAR(s.y2, y2, 1e-4);
}
void ExpectBox(const Box& b, float x1, float y1, float x2, float y2, float x3, float y3) {
  EXPECT_NEAR(b.x1, x1, 1e-4);
  EXPECT_NEAR(b.y1, y1, 1e-4);
  EXPECT_NEAR(b.x2, x2, 1e-4);
  EXPECT_NEAR(b.y2, y2, 1e-4);
  EXPECT_NEAR(b.x3, x3, 1e-4);
  EXPECT_NEAR(b.y3, y3, 1e-4);
}

TEST_F(DimensionTest, BlankLengthAt005) {
  Dim(0, 0, 82, 0);
  std::vector<Seg> s = Segments();
  ASSERT_EQ(s.size(), 7u);
  ExpectSeg(s[0], 0, -10, 82, -10);  // dimension line
  ExpectSeg(s[1], 0, 0, 0, -12);     // extension lines, 2 beyond the line
  ExpectSeg(s[2], 82, 0, 82, -12);
  ExpectSeg(s[3], 5, -9, 0, -10);  // arrow at the first end
  ExpectSeg(s[4], 0, -10, 5, -11);
  ExpectSeg(s[5], 77, -9, 82, -10);  // arrow at the second end
  ExpectSeg(s[6], 82, -10, 77, -11);
  ASSERT_EQ(TextCount, 1);
  Box t = Text(1);
  EXPECT_EQ(t.s, "1640");
  ExpectBox(t, 31, -8, 51, -8, 31, -3);
  int start, type, colour;
  GetElementEntry(8, start, type, colour);  // ended: the terminator follows the 7 lines
  EXPECT_EQ(start, PointCount + 1);
}

TEST_F(DimensionTest, ExchangedEndsGiveTheSameDimension) {
  Dim(0, 0, 82, 0);
  std::vector<Seg> forward = Segments();
  Box text = Text(1);
  Dim(82, 0, 0, 0);
  std::vector<Seg> backward = Segments();
  ASSERT_EQ(backward.size(), forward.size());
  for (size_t i = 0; i < forward.size(); ++i)
    ExpectSeg(backward[i], forward[i].x1, forward[i].y1, forward[i].x2, forward[i].y2);
  EXPECT_EQ(Text(1).s, text.s);
  ExpectBox(Text(1), text.x1, text.y1, text.x2, text.y2, text.x3, text.y3);
}

TEST_F(DimensionTest, OffsetIsMeasuredFromTheFirstGivenPoint) {
  // The second point lies 5 higher: its extension line is 5 longer, the line stays put.
  Dim(0, 0, 82, 5, 1);
  std::vector<Seg> s = Segments();
  ExpectSeg(s[0], 0, -10, 82, -10);
  ExpectSeg(s[2], 82, 5, 82, -12);
  // Given the other way round, the line is 10 below (82, 5).
  Dim(82, 5, 0, 0, 1);
  s = Segments();
  ExpectSeg(s[0], 0, -5, 82, -5);
  ExpectSeg(s[1], 0, 0, 0, -7);
  ExpectSeg(s[2], 82, 5, 82, -7);
}

TEST_F(DimensionTest, ValueTexts) {
  struct {
    float length, scale;
    int kind;
    std::string text1;
    int place;
    const char* shown;
  } cases[] = {
      {12.34f, 1, 0, "", 0, "12.3"}, {12.004f, 1, 0, "", 0, "12"},
      {11.996f, 1, 0, "", 0, "12"},  {12.5f, 0, 0, "", 0, "12.5"},  // scale 0 is 1
      {0.5f, 1, 0, "", 0, "0.5"},    {30, 0.05f, 1, "", 0, "@600"},
      {30, 1, 2, "", 0, "M30"},      {30, 1, 0, "mm", 1, "30mm"},
      {30, 1, 0, "x", 2, "x30"},     {30, 1, 0, "mm", 0, "30"},  // place 0 ignores text1
      {30, 1, 4, "", 0, "R30"},
  };
  for (const auto& c : cases) {
    Dim(0, 0, c.length, 0, c.scale, c.kind, c.text1, c.place);
    EXPECT_EQ(TextTable[1].String, c.shown) << c.length;
  }
}

TEST_F(DimensionTest, ShortDimensionHasInwardArrowsAndLongerLine) {
  Dim(0, 0, 10, 0, 1);
  std::vector<Seg> s = Segments();
  ASSERT_EQ(s.size(), 7u);
  ExpectSeg(s[0], -8, -10, 15, -10);  // t1 = -8; t2 = L/2 + W = 15 replaces L + 8
  ExpectSeg(s[3], -5, -9, 0, -10);    // the barbs lie outside the ends
  ExpectSeg(s[5], 15, -9, 10, -10);
  EXPECT_EQ(Text(1).s, "10");
  ExpectBox(Text(1), 0, -8, 10, -8, 0, -3);  // exactly as long as the line: not squeezed
}

TEST_F(DimensionTest, TextLongerThanTheDimensionIsSqueezedAndShifted) {
  Dim(0, 0, 10, 0, 1, 1);  // "@10": 15 wide on a line of 10
  Box t = Text(1);
  EXPECT_EQ(t.s, "@10");
  ExpectBox(t, 0.1f, -8, 10.1f, -8, 0.1f, -8 + 10.0f / 3);
  // With a shift of its own the text keeps its size.
  Dim(0, 0, 10, 0, 1, 1, "", 0, "", -10, 0, 1, 3);
  ExpectBox(Text(1), 0.5f, -8, 15.5f, -8, 0.5f, -3);
}

TEST_F(DimensionTest, RadiusWithTheCentreFirst) {
  Dim(0, 0, 30, 40, 1, 3, "", 0, "", 5, 0.8f, 0.6f);
  std::vector<Seg> s = Segments();
  ASSERT_EQ(s.size(), 3u);  // the line and one arrow at the circle; no extension lines
  ExpectSeg(s[0], 0, 0, 30, 40);
  ExpectSeg(s[1], 27 - 0.8f, 36 + 0.6f, 30, 40);
  ExpectSeg(s[2], 30, 40, 27 + 0.8f, 36 - 0.6f);
  EXPECT_EQ(Text(1).s, "R50");
}

TEST_F(DimensionTest, RadiusMeasuredBackwardsKeepsTheArrowOnTheCircle) {
  Dim(30, 40, 0, 0, 1, 3, "", 0, "", 0, 0.8f, 0.6f);
  std::vector<Seg> s = Segments();
  ASSERT_EQ(s.size(), 3u);
  ExpectSeg(s[0], 0, 0, 30, 40);
  // The centre comes first; the arrow stays at the point on the circle, here (0, 0).
  ExpectSeg(s[1], 3 - 0.8f, 4 + 0.6f, 0, 0);
}

TEST_F(DimensionTest, SecondTextHangsBelowTheLine) {
  Dim(0, 0, 82, 0, 0.05f, 0, "", 0, " ");
  ASSERT_EQ(TextCount, 2);
  EXPECT_EQ(Text(2).s, " ");
  ExpectBox(Text(2), 41, -17, 46, -17, 41, -12);
  ExpectBox(Text(1), 31, -8, 51, -8, 31, -3);
}

TEST_F(DimensionTest, ZeroOffsetGivesZeroLengthExtensionLines) {
  Dim(0, 0, 82, 0, 1, 0, "", 0, "", 0);
  std::vector<Seg> s = Segments();
  ExpectSeg(s[0], 0, 0, 82, 0);
  ExpectSeg(s[1], 0, 0, 0, 0);
  ExpectSeg(s[2], 82, 0, 82, 0);
}

TEST_F(DimensionTest, VerticalDimensionOfTheBlankWidth) {
  Dim(0, 0, 0, 31.5f, 0.05f, 0, " ", 0, " ", 10, 1, 0);
  std::vector<Seg> s = Segments();
  ExpectSeg(s[0], -10, 0, -10, 31.5f);  // left of the blank
  ExpectSeg(s[1], 0, 0, -12, 0);
  EXPECT_EQ(Text(1).s, "630");
  // Reads upwards, its top towards the left: 15 long, 5 high, 2 away from the line.
  ExpectBox(Text(1), -12, 15.75f - 7.5f, -12, 15.75f + 7.5f, -17, 15.75f - 7.5f);
}

// ---- Table lines ----------------------------------------------------------------------

class TableLineTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    TableTextHeight = 4;
    TextLineX = 0;
    TextLineY = 0;
    BeginObject();
  }
};

TEST_F(TableLineTest, OneLineAt25) {
  AddTableLine(1, "L", 2.5f, 9, 1);
  ASSERT_EQ(TextCount, 1);
  const TextRecord& t = TextTable[1];
  EXPECT_EQ(t.String, "L       2.5");
  EXPECT_FLOAT_EQ(t.X1, 0);
  EXPECT_FLOAT_EQ(t.Y1, -2);
  EXPECT_NEAR(t.X2, 35.2f, 1e-4);
  EXPECT_FLOAT_EQ(t.Y2, -2);
  EXPECT_FLOAT_EQ(t.X3, 0);
  EXPECT_FLOAT_EQ(t.Y3, 2);
  EXPECT_FLOAT_EQ(TextLineY, -7.2f);
}

TEST_F(TableLineTest, SpacingBelowAThousandthIsOne) {
  for (float k : {0.0f, -3.0f, 0.0009f}) {
    TextLineY = 0;
    BeginObject();
    AddTableLine(k, "L", 2.5f, 9, 1);
    EXPECT_FLOAT_EQ(TextTable[1].Y3, 2) << k;
    EXPECT_FLOAT_EQ(TextLineY, -7.2f) << k;
  }
}

TEST_F(TableLineTest, TitleAtSpacingTwoWithoutNumber) {
  TextLineX = 20;
  AddTableLine(2, "Title", 123, 0, 0);
  const TextRecord& t = TextTable[1];
  EXPECT_EQ(t.String, "Title ");
  EXPECT_FLOAT_EQ(t.Y1, -4);
  EXPECT_FLOAT_EQ(t.Y3, 4);
  EXPECT_NEAR(t.X2, 20 + 6 * 6.4f, 1e-4);
  EXPECT_FLOAT_EQ(TextLineY, -14.4f);
}

TEST_F(TableLineTest, IntegersAndLongLines) {
  AddTableLine(1, "n", 2.5f, 4, 0);  // ties to even
  EXPECT_EQ(TextTable[1].String, "n    2");
  AddTableLine(1, std::string(85, 'a'), 1, 9, 1);  // 95 characters, an 80-character box
  EXPECT_EQ(TextTable[2].String.size(), 95u);
  EXPECT_NEAR(TextTable[2].X2, 80 * 3.2f, 1e-3);
}

}  // namespace
