// Object construction: arc point counts and positions, moves and scalings, placed texts; and
// the plane-geometry routines the model and the exporters share.
#include "model/construction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/plane_geometry.h"
#include "model/store.h"
#include "support/test_support.h"

namespace {

constexpr float TwoPi = 6.28318530717958647692f;

class ConstructionTest : public FrameworkTest {
 protected:
  struct Vec {
    float x, y, z;
  };
  Vec Point(int i) {
    Vec p{};
    GetPoint(i, p.x, p.y, p.z);
    return p;
  }
  int ElementPoints(int i) {
    int s, e, t, c;
    GetElement(i, s, e, t, c);
    return e - std::abs(s) + 1;
  }
};

struct ArcCase {
  float r, a1, a2, tol;
  int n, points;
};

class ArcCountTest : public ConstructionTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcCountTest, PointCount) {
  const ArcCase& c = GetParam();
  BeginObject();
  AddArc(0, 0, 0, 1, 0, 0, 0, 1, 0, c.r, c.a1, c.a2, c.tol, c.n);
  EndObject();
  EXPECT_EQ(ElementCount, 1);
  EXPECT_EQ(ElementPoints(1), c.points);
  EXPECT_EQ(PointCount, c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Construction, ArcCountTest,
    ::testing::Values(ArcCase{100, 0, TwoPi, 0.2f, 37, 37},    // the circle of a round part
                      ArcCase{100, 0, 1, 0.2f, 2, 2},          // n = 2: the chord
                      ArcCase{10, 0, TwoPi, 0.2f, 0, 24},      // 19.6 chords + 4 = 23
                      ArcCase{10, TwoPi, 0, 0.2f, 1, 24},      // backwards: the same count
                      ArcCase{1000, 0, TwoPi, 0.2f, 0, 301},   // capped at 300 chords
                      ArcCase{0, 0, TwoPi, 0.2f, 0, 5},        // r = 0: 4 chords
                      ArcCase{10, 0, TwoPi, 0.0f, 0, 301},     // no tolerance: the finest arc
                      ArcCase{10, 0, TwoPi, -1.0f, 0, 301}));  // nor a negative one

TEST_F(ConstructionTest, CircleOf37PointsIsTenDegreesApart) {
  BeginObject();
  AddArc(0, 0, 0, 1, 0, 0, 0, 1, 0, 100, 0, TwoPi, 0.2f, 37);
  EndObject();
  Vec p10 = Point(10);
  EXPECT_NEAR(p10.x, 0, 1e-3);
  EXPECT_NEAR(p10.y, 100, 1e-3);
  EXPECT_EQ(p10.z, 0);
  Vec p4 = Point(4);  // 30 degrees, by repeated rotation
  EXPECT_NEAR(p4.x, 100 * std::cos(M_PI / 6), 1e-3);
  EXPECT_NEAR(p4.y, 50, 1e-3);
  // First and last are computed directly and coincide up to rounding.
  Vec p1 = Point(1), p37 = Point(37);
  EXPECT_EQ(p1.x, 100);
  EXPECT_EQ(p1.y, 0);
  EXPECT_NEAR(p37.x, 100, 1e-4);
  EXPECT_NEAR(p37.y, 0, 1e-4);
}

TEST_F(ConstructionTest, ArcSpansTheGivenPlaneUnnormalised) {
  // U twice as long as V gives an ellipse; C shifts it; V along Z stands it up.
  BeginObject();
  AddArc(1, 2, 3, 2, 0, 0, 0, 0, 1, 10, 0, TwoPi / 4, 0.2f, 3);
  EndObject();
  Vec a = Point(1), b = Point(2), c = Point(3);
  EXPECT_FLOAT_EQ(a.x, 21);
  EXPECT_FLOAT_EQ(a.z, 3);
  EXPECT_NEAR(b.x, 1 + 20 * std::cos(M_PI / 4), 1e-4);
  EXPECT_NEAR(b.z, 3 + 10 * std::sin(M_PI / 4), 1e-4);
  EXPECT_FLOAT_EQ(b.y, 2);
  EXPECT_NEAR(c.x, 1, 1e-5);
  EXPECT_NEAR(c.z, 13, 1e-5);
}

TEST_F(ConstructionTest, ScaleThenMovePutsAPartInPlace) {
  BeginObject();
  StartPolyline();
  AddPoint(400, 200, 0);
  AddPoint(0, 0, 0);
  AddText("T", 400, 200, 0, 800, 200, 0, 400, 300, 0, 0);
  EndObject();
  ScaleObject(0, 0, 0, 0.05f);
  MoveObject(40, -260, 0);
  Vec p = Point(1);
  EXPECT_FLOAT_EQ(p.x, 60);
  EXPECT_FLOAT_EQ(p.y, -250);
  Vec q = Point(2);
  EXPECT_FLOAT_EQ(q.x, 40);
  EXPECT_FLOAT_EQ(q.y, -260);
  EXPECT_FLOAT_EQ(TextTable[1].X1, 60);
  EXPECT_FLOAT_EQ(TextTable[1].Y1, -250);
  EXPECT_FLOAT_EQ(TextTable[1].X2, 80);
  EXPECT_FLOAT_EQ(TextTable[1].Y3, -245);
}

TEST_F(ConstructionTest, ScaleAboutACentreMirrorsWithNegativeFactor) {
  BeginObject();
  StartPolyline();
  AddPoint(3, 4, 5);
  EndObject();
  ScaleObject(1, 1, 1, -2);
  Vec p = Point(1);
  EXPECT_FLOAT_EQ(p.x, -3);
  EXPECT_FLOAT_EQ(p.y, -5);
  EXPECT_FLOAT_EQ(p.z, -7);
}

TEST_F(ConstructionTest, MoveWithoutElementsMovesOnlyTheTexts) {
  BeginObject();
  AddPoint(5, 5, 5);  // a point outside any element stays
  AddText("T", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
  EndObject();
  MoveObject(10, 20, 30);
  Vec p = Point(1);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(TextTable[1].X1, 10);
  EXPECT_EQ(TextTable[1].Y2, 20);
  EXPECT_EQ(TextTable[1].Z3, 30);
}

struct PlaceCase {
  const char* name;
  float sa, ca;
  float x1, y1, x2, y2, x3, y3;
};

class PlaceTextTest : public ConstructionTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTextTest, Corners) {
  const PlaceCase& c = GetParam();
  BeginObject();
  PlaceText("AB", 0, 0, 7, c.sa, c.ca, 4, 3.2f, 1);
  const TextRecord& t = TextTable[1];
  EXPECT_NEAR(t.X1, c.x1, 1e-5);
  EXPECT_NEAR(t.Y1, c.y1, 1e-5);
  EXPECT_NEAR(t.X2, c.x2, 1e-5);
  EXPECT_NEAR(t.Y2, c.y2, 1e-5);
  EXPECT_NEAR(t.X3, c.x3, 1e-5);
  EXPECT_NEAR(t.Y3, c.y3, 1e-5);
  EXPECT_EQ(t.Z1, 7);
  EXPECT_EQ(t.Z2, 7);
  EXPECT_EQ(t.Z3, 7);
  EXPECT_EQ(t.TextStyle, 1);
  EXPECT_EQ(t.String, "AB");
}

INSTANTIATE_TEST_SUITE_P(
    Construction, PlaceTextTest,
    ::testing::Values(PlaceCase{"AlongX", 0, 1, 0, -2, 6.4f, -2, 0, 2},
                      // Pointing along -X is turned round: the same corners.
                      PlaceCase{"AlongMinusX", 0, -1, 0, -2, 6.4f, -2, 0, 2},
                      PlaceCase{"AlongY", 1, 0, 2, 0, 2, 6.4f, -2, 0},
                      // Down and to the left (225 degrees) becomes up and to the right.
                      PlaceCase{"LeftDown", -0.6f, -0.8f, 1.2f, -1.6f, 1.2f + 5.12f, 3.84f - 1.6f,
                                -1.2f, 1.6f},
                      // Straight down (ca = 0) is not turned.
                      PlaceCase{"Down", -1, 0, -2, 0, -2, -6.4f, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConstructionTest, LongTextBoxCountsAtMost80Characters) {
  BeginObject();
  PlaceText(std::string(100, 'x'), 0, 0, 0, 0, 1, 4, 2, 0);
  EXPECT_EQ(TextTable[1].String.size(), 100u);
  EXPECT_FLOAT_EQ(TextTable[1].X2, 160);
  PlaceText("", 0, 0, 0, 0, 1, 4, 2, 0);  // an empty text still has a one-character box
  EXPECT_EQ(TextCount, 2);
  EXPECT_FLOAT_EQ(TextTable[2].X2, 2);
}

// ---- Plane geometry -------------------------------------------------------------------

TEST(PlaneGeometry, AngleOfByQuadrant) {
  struct {
    double dy, dx, angle;
  } cases[] = {
      {1, 1, M_PI / 4},   {1, -1, 3 * M_PI / 4}, {-1, -1, 5 * M_PI / 4}, {-1, 1, 7 * M_PI / 4},
      {0, 0, 1.5 * M_PI}, {2, 0, M_PI / 2},      {-2, 0, 1.5 * M_PI},    {0, 3, 0},
      {0, -3, M_PI}};
  for (const auto& c : cases) {
    double a = -1;
    AngleOf(c.dy, c.dx, a);
    EXPECT_NEAR(a, c.angle, 1e-6) << c.dy << "," << c.dx;
    float s = -1;
    AngleOfSingle(float(c.dy), float(c.dx), s);
    EXPECT_NEAR(s, c.angle, 1e-6);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 2 * M_PI);
  }
}

TEST(PlaneGeometry, LineThroughTwoPoints) {
  double a, b, c = 99, len;
  LineThrough(1, 2, 4, 6, a, b, c, len);
  EXPECT_DOUBLE_EQ(len, 5);
  EXPECT_DOUBLE_EQ(a, 0.8);
  EXPECT_DOUBLE_EQ(b, 0.6);
  EXPECT_NEAR(a * 1 - b * 2 + c, 0, 1e-12);  // a x - b y + c = 0 at both points
  EXPECT_NEAR(a * 4 - b * 6 + c, 0, 1e-12);

  c = 42;
  LineThrough(3, 3, 3, 3, a, b, c, len);  // equal points: c is left alone
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(c, 42);

  float fa, fb, fc = 7, fl;
  LineThroughSingle(0, 0, 0, 0, fa, fb, fc, fl);
  EXPECT_EQ(fc, 7);
  LineThroughSingle(0, 1, 10, 1, fa, fb, fc, fl);
  EXPECT_EQ(fa, 0);
  EXPECT_EQ(fb, 1);
  EXPECT_EQ(fc, 1);
  EXPECT_EQ(fl, 10);
}

}  // namespace
