// The layout scheme: the objects it outputs (blank, parts, dimensions, table) and where, for
// both part kinds; key interruption of the part loops; extents of huge layouts.
#include "app/scheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "layout/layout.h"
#include "base/bilingual.h"
#include "base/encoding.h"
#include "model/named_hooks.h"
#include "model/store.h"
#include "model/table_lines.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace {

struct P3 {
  float x, y, z;
};
// One output object as it was when OutputObject was called.
struct Shot {
  int colour;
  std::vector<std::vector<P3>> elements;
  std::vector<TextRecord> texts;
};
std::vector<Shot> Shots;

void TakeShot() {
  Shot s;
  s.colour = GraphicsDriver.GetColor();
  for (int i = 1; i <= ElementCount; ++i) {
    int a, e, t, c;
    GetElement(i, a, e, t, c);
    std::vector<P3> pts;
    for (int k = std::abs(a); k <= e; ++k) {
      P3 p{};
      GetPoint(k, p.x, p.y, p.z);
      pts.push_back(p);
    }
    s.elements.push_back(pts);
  }
  for (int j = 1; j <= TextCount; ++j) s.texts.push_back(TextTable[j]);
  Shots.push_back(s);
}

class SchemeTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    InitView();
    TableTextHeight = 4;
    SetDefaultLayoutInputs();
    Recalculate();
    WID_RIS = DrawLayoutScheme;
    Shots.clear();
  }
  void Record() {
    Shots.clear();
    OutputObject = TakeShot;
    DrawLayoutScheme();
    OutputObject = DispatchObject;
  }
  LayoutParametersRecord& P = LayoutParameters;
};

std::string Label(const char* utf8) { return Cp866(utf8); }

TEST_F(SchemeTest, RectangularDefaults) {
  Record();
  ASSERT_EQ(Shots.size(), 17u);  // segment, blank, 12 parts, dimensions, table, figures

  const Shot& unit = Shots[0];
  EXPECT_EQ(unit.colour, 10);
  ASSERT_EQ(unit.elements.size(), 1u);
  EXPECT_EQ(unit.elements[0].size(), 2u);
  EXPECT_EQ(unit.elements[0][1].x, 1);

  const Shot& blank = Shots[1];
  EXPECT_EQ(blank.colour, 12);
  ASSERT_EQ(blank.elements.size(), 1u);
  const std::vector<P3>& b = blank.elements[0];
  ASSERT_EQ(b.size(), 5u);
  EXPECT_FLOAT_EQ(b[0].x, 40);
  EXPECT_FLOAT_EQ(b[0].y, -260);
  EXPECT_FLOAT_EQ(b[2].x, 40 + 82);
  EXPECT_FLOAT_EQ(b[2].y, -260 + 31.5f);
  EXPECT_FLOAT_EQ(b[4].x, 40);

  // Columns along X, each of three parts along Y; 20 x 10 units, 0.25 in from the edge.
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 3; ++i) {
      const Shot& part = Shots[2 + 3 * j + i];
      EXPECT_EQ(part.colour, 10);
      const std::vector<P3>& r = part.elements.at(0);
      ASSERT_EQ(r.size(), 5u);
      EXPECT_NEAR(r[0].x, 40 + 0.05 * (5 + 410 * j), 1e-4) << j << "," << i;
      EXPECT_NEAR(r[0].y, -260 + 0.05 * (5 + 210 * i), 1e-4) << j << "," << i;
      EXPECT_NEAR(r[2].x - r[0].x, 20, 1e-4);
      EXPECT_NEAR(r[2].y - r[0].y, 10, 1e-4);
    }
  }

  const Shot& dims = Shots[14];
  EXPECT_EQ(dims.colour, 11);
  ASSERT_EQ(dims.texts.size(), 3u);
  EXPECT_EQ(dims.texts[0].String, "1640");
  EXPECT_FLOAT_EQ(dims.texts[0].X1, 40 + 31);  // centred under the blank, moved with it
  EXPECT_FLOAT_EQ(dims.texts[0].Y1, -260 - 8);
  EXPECT_EQ(dims.texts[1].String, "630");
  EXPECT_EQ(dims.texts[2].String, " ");

  const Shot& table = Shots[15];
  EXPECT_EQ(table.colour, 15);
  ASSERT_EQ(table.texts.size(), 19u);
  EXPECT_EQ(table.texts[0].String, Label("    Раскрой заготовок "));
  EXPECT_FLOAT_EQ(table.texts[0].X1, 20);
  EXPECT_FLOAT_EQ(table.texts[0].Y1, -14);  // spacing 2: 8 high around the line at -10
  EXPECT_FLOAT_EQ(table.texts[0].Y3, -6);
  EXPECT_FLOAT_EQ(table.texts[1].Y1, -10 - 14.4f - 2);
  EXPECT_EQ(table.texts[1].String, Label("Длина детали, мм          ") + "    400.0");
  EXPECT_EQ(table.texts[3].String, Label("Толщина, мм               ") + "    2.000");
  EXPECT_EQ(table.texts[5].String, Label("Площадь одной детали, кв.см  ") + "    800.0");
  EXPECT_EQ(table.texts[10].String, Label("Число деталей в ряду     ") + "        3");
  EXPECT_EQ(table.texts[11].String, Label("Число рядов              ") + "        4");
  EXPECT_EQ(table.texts[12].String, Label("Число деталей                ") + "       12");
  EXPECT_EQ(table.texts[13].String, Label("Масса всех деталей, г              ") + "   5184.0");
  EXPECT_EQ(table.texts[14].String, Label("Длина заготовки, мм          ") + "   1640.0");
  EXPECT_EQ(table.texts[18].String, Label("Масса заготовки, г                 ") + "   5579.3");
  // Three group gaps of 0.8 heights between the 19 lines.
  EXPECT_NEAR(table.texts[18].Y1 + 2, -10 - 14.4f - 17 * 7.2f - 3 * 3.2f, 1e-3);
}

TEST_F(SchemeTest, RoundDefaultsShiftEverySecondRow) {
  P.PartKind = 2;
  Recalculate();
  Record();
  ASSERT_EQ(Shots.size(), 17u);
  // Three rows of four discs; the centre is 10 units left of the outer circle's first point.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      const Shot& part = Shots[2 + 4 * i + j];
      ASSERT_EQ(part.elements.size(), 2u);
      ASSERT_EQ(part.elements[0].size(), 37u);
      ASSERT_EQ(part.elements[1].size(), 37u);
      const float cx = part.elements[0][0].x - 10, cy = part.elements[0][0].y;
      const double shift = i == 1 ? 120 : 0;
      EXPECT_NEAR(cx, 40 + 0.05 * (205 + shift + 410 * j), 1e-3) << i << "," << j;
      EXPECT_NEAR(cy, -260 + 0.05 * (205 + i * P.StepY), 1e-3) << i << "," << j;
      EXPECT_NEAR(part.elements[1][0].x - cx, 5, 1e-4);  // the hole, radius 100 mm
    }
  }
  const Shot& table = Shots[15];
  ASSERT_EQ(table.texts.size(), 22u);
  EXPECT_EQ(table.texts[1].String, Label("Диаметр детали, мм          ") + "    400.0");
  EXPECT_EQ(table.texts[2].String, Label("Диаметр отверстия, мм       ") + "    200.0");
  EXPECT_EQ(table.texts[14].String, Label("Шаг по X, мм              ") + "    410.0");
  EXPECT_EQ(table.texts[16].String, Label("Сдвиг рядов, мм           ") + "    120.0");
  EXPECT_EQ(table.texts[17].String, Label("Длина заготовки, мм          ") + "   1760.0");
  EXPECT_EQ(Shots[14].texts[0].String, "1760");
  EXPECT_EQ(Shots[14].texts[1].String, "1194.1");
}

// The box of an object's texts and points in the drawing.
struct Box {
  float x1 = 1e30f, y1 = 1e30f, x2 = -1e30f, y2 = -1e30f;
  void Add(float x, float y) {
    x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
  }
  bool Meets(const Box& o) const { return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2; }
};
Box BoxOf(const Shot& s) {
  Box b;
  for (const auto& e : s.elements)
    for (const P3& p : e) b.Add(p.x, p.y);
  for (const TextRecord& t : s.texts) b.Add(t.X1, t.Y1), b.Add(t.X2, t.Y2), b.Add(t.X3, t.Y3);
  return b;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The figures of a quote come last, in yellow, as a group of their own in the current language,
// clear of the table and of the default scheme, their values in one column.
TEST_F(SchemeTest, QuoteFiguresAreAGroupOfTheirOwn) {
  struct {
    int kind, language;
    const char* title;
    const char* values[4];
  } cases[] = {
      {1, 0, "Для расчета цены", {"92.9", "395.3", "14.400", "12"}},
      {2, 0, "Для расчета цены", {"53.8", "5241.4", "22.619", "24"}},
      {1, 1, "For a quote", {"92.9", "395.3", "14.400", "12"}},
      {2, 2, "Do wyceny", {"53.8", "5241.4", "22.619", "24"}},
  };
  for (const auto& c : cases) {
    SetDefaultLayoutInputs();
    P.PartKind = c.kind;
    Recalculate();
    TextLanguage = c.language;
    Record();
    TextLanguage = 0;
    ASSERT_EQ(Shots.size(), 17u);
    const Shot& figures = Shots[16];
    EXPECT_EQ(figures.colour, 14);
    ASSERT_EQ(figures.texts.size(), 5u);
    EXPECT_EQ(figures.texts[0].String, Label(c.title) + " ");
    for (int k = 0; k < 4; ++k) {
      const std::string& line = figures.texts[k + 1].String;
      EXPECT_TRUE(EndsWith(line, " " + std::string(c.values[k]))) << line;
      EXPECT_EQ(line.size() - std::count(line.begin(), line.end(), '~'),
                figures.texts[1].String.size() -
                    std::count(figures.texts[1].String.begin(), figures.texts[1].String.end(), '~'))
          << "the values stand in one column: " << line;
    }
    const Box box = BoxOf(figures);
    for (int k = 1; k < 16; ++k) EXPECT_FALSE(box.Meets(BoxOf(Shots[k]))) << "object " << k;
  }
}

TEST_F(SchemeTest, ZeroHoleStillAddsTheInnerCircle) {
  P.PartKind = 2;
  P.HoleDiameter = 0;
  Recalculate();
  Record();
  const Shot& part = Shots[2];
  ASSERT_EQ(part.elements.size(), 2u);
  ASSERT_EQ(part.elements[1].size(), 37u);
  for (const P3& p : part.elements[1]) {
    EXPECT_EQ(p.x, part.elements[1][0].x);
    EXPECT_EQ(p.y, part.elements[1][0].y);
  }
}

TEST_F(SchemeTest, CountsOfZeroOrBelowDrawNoParts) {
  struct {
    int kind, countX, countY;
  } cases[] = {{1, 0, 3}, {1, 4, 0}, {1, -2, 5}, {1, -1, -1}, {2, 0, 3}, {2, 4, -3}};
  for (const auto& c : cases) {
    SetDefaultLayoutInputs();
    P.PartKind = c.kind;
    P.CountX = c.countX;
    P.CountY = c.countY;
    Recalculate();
    Record();
    EXPECT_EQ(Shots.size(), 5u) << c.kind << " " << c.countX << "x" << c.countY;
  }
}

TEST_F(SchemeTest, OtherPartKindsDrawNothing) {
  P.PartKind = 3;
  Record();
  EXPECT_TRUE(Shots.empty());
}

TEST_F(SchemeTest, ScaleChangesTheSchemeButNotTheTable) {
  Record();
  const std::vector<Shot> before = Shots;
  P.Scale = 0.1f;
  Record();
  EXPECT_FLOAT_EQ(Shots[1].elements[0][2].x, 40 + 164);
  EXPECT_EQ(Shots[14].texts[0].String, "1640");  // still the real size
  ASSERT_EQ(Shots[15].texts.size(), before[15].texts.size());
  for (size_t k = 0; k < Shots[15].texts.size(); ++k) {
    EXPECT_EQ(Shots[15].texts[k].X1, before[15].texts[k].X1);
    EXPECT_EQ(Shots[15].texts[k].Y1, before[15].texts[k].Y1);
  }
}

// ---- Interruption and extents -----------------------------------------------------------

TEST_F(SchemeTest, AWaitingKeyStopsThePartLoopsOnScreenAndEscStopsAnExport) {
  P.CountX = P.CountY = 100000;  // far too many to draw
  Recalculate();
  PushKeyByte(27);
  Record();
  EXPECT_EQ(Shots.size(), 5u);  // the parts were skipped, the key is still there
  EXPECT_EQ(KeyQueue.count, 1);

  // An export goes on over other keys, which it drops, and stops at Esc, which it takes.
  P.CountX = 4;
  P.CountY = 3;
  Recalculate();
  KeyQueue.count = 0;
  PushKeyByte('x');
  StartOutput();
  OutputMode = OutputToDxf;
  Record();
  EXPECT_EQ(Shots.size(), 16u);  // and the figures, shown on the screen only, are not
  P.CountX = P.CountY = 100000;
  Recalculate();
  PushKeyByte(KeyEsc);
  Record();
  OutputMode = OutputToScreen;
  EXPECT_EQ(Shots.size(), 4u);
  EXPECT_TRUE(OutputStopped);
  EXPECT_EQ(KeyQueue.count, 0);
  StartOutput();
}

// The extents as a full replay would give them: every object of the screen picture.
// The quote figures are shown on the screen only and are no part of the extents.
float FullX1, FullY1, FullX2, FullY2;
void AddToFullExtents() {
  if (GraphicsDriver.GetColor() != 14) AddObjectExtents(FullX1, FullY1, FullX2, FullY2);
}

struct ExtentCase {
  const char* name;
  int kind, countX, countY;
  float gap, shift, margin;
  int view;
};

class SchemeExtentsTest : public SchemeTest, public ::testing::WithParamInterface<ExtentCase> {};

TEST_P(SchemeExtentsTest, ExtremePartsGiveTheFullExtents) {
  const ExtentCase& c = GetParam();
  P.PartKind = c.kind;
  P.CountX = c.countX;
  P.CountY = c.countY;
  P.Gap = c.gap;
  P.RowShift = c.shift;
  P.Margin = c.margin;  // below zero the parts stand out of the blank outline
  P.Scale = 0.5f;       // the scheme, not the table, reaches the edges
  Recalculate();
  RecallView(0, c.view);

  FirstExtent = 1;
  OutputObject = AddToFullExtents;
  DrawLayoutScheme();  // screen mode: all parts
  OutputObject = DispatchObject;

  Shots.clear();
  float x1, y1, x2, y2;
  ObjectExtents(x1, y1, x2, y2);
  EXPECT_EQ(x1, FullX1);
  EXPECT_EQ(y1, FullY1);
  EXPECT_EQ(x2, FullX2);
  EXPECT_EQ(y2, FullY2);
}

INSTANTIATE_TEST_SUITE_P(
    Scheme, SchemeExtentsTest,
    ::testing::Values(ExtentCase{"RectDefaultsTop", 1, 4, 3, 10, 120, 5, 1},
                      ExtentCase{"RectAxonometric", 1, 7, 5, 10, 120, -150, 5},
                      ExtentCase{"RectOverlapping", 1, 6, 4, -500, 120, -150, 8},  // steps < 0
                      ExtentCase{"RectOneColumn", 1, 1, 9, 3, 0, -150, 4},
                      ExtentCase{"RoundDefaults", 2, 4, 3, 10, 120, 5, 1},
                      ExtentCase{"RoundEvenRows", 2, 5, 6, 10, 300, -150, 6},
                      ExtentCase{"RoundOddRows", 2, 3, 7, 0, 50, -150, 9},
                      ExtentCase{"RoundOddRowsTop", 2, 3, 5, 10, 300, -150, 1},
                      ExtentCase{"RoundOneRow", 2, 6, 1, 10, 120, -150, 7},
                      ExtentCase{"RoundBigShift", 2, 4, 4, 10, 2000, -150, 4},
                      ExtentCase{"RoundBackwards", 2, 5, 5, -900, -300, -150, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Where single precision cannot add a step to a position any more, the extents go straight on
// to the last parts: the same rectangle as every part gives.
TEST_F(SchemeTest, ExtentsSkipPartsThatStandStill) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    P.PartKind = kind;
    P.CountX = P.CountY = 300;
    P.PartLength = P.PartWidth = P.PartDiameter = 0.001f;
    P.Gap = 0;
    P.Margin = 3e7f;  // positions near 3e7 move in steps of 2
    Recalculate();
    FirstExtent = 1;
    OutputObject = AddToFullExtents;
    DrawLayoutScheme();
    OutputObject = DispatchObject;
    float x1, y1, x2, y2;
    ObjectExtents(x1, y1, x2, y2);
    EXPECT_EQ(x1, FullX1);
    EXPECT_EQ(y1, FullY1);
    EXPECT_EQ(x2, FullX2);
    EXPECT_EQ(y2, FullY2);
  }
}

// Every loop ends for the largest count, whose "j <= count; ++j" would never fail: no parts at
// all when the other count is zero, and the extents of 2147483647 x 2147483647 parts.
TEST_F(SchemeTest, TheLargestCountsEnd) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    P.PartKind = kind;
    for (auto [x, y] : {std::pair{INT32_MAX, 0}, std::pair{0, INT32_MAX}}) {
      P.CountX = x, P.CountY = y;
      Recalculate();
      StartOutput();
      OutputMode = OutputToDxf;
      Record();
      OutputMode = OutputToScreen;
      EXPECT_EQ(Shots.size(), 4u);
    }
    P.CountX = P.CountY = INT32_MAX;
    Recalculate();
    float x1, y1, x2, y2;
    ObjectExtents(x1, y1, x2, y2);
    EXPECT_TRUE(std::isfinite(x2) && std::isfinite(y1));
    EXPECT_GT(x2, 40 + 0.05f * 1e9f);
  }
}

TEST_F(SchemeTest, ExtentsOfAHugeLayoutNeedOnlyItsExtremeParts) {
  P.PartKind = 2;
  P.CountX = P.CountY = 100000;
  Recalculate();
  int parts = 0;
  OutputObject = [] { Shots.push_back({}); };
  OutputMode = 1;
  DrawLayoutScheme();
  OutputMode = 0;
  OutputObject = DispatchObject;
  parts = int(Shots.size()) - 4;
  EXPECT_EQ(parts, 8);  // rows 1, 2 and the last of each parity, at both ends

  float x1, y1, x2, y2;
  ObjectExtents(x1, y1, x2, y2);
  // The blank reaches beyond every part: its outline gives the right and lower edges.
  EXPECT_NEAR(x2, 40 + 0.05 * P.BlankLength, 1e-2 * 0.05 * P.BlankLength);
  EXPECT_LT(y1, -260);
}

}  // namespace
