// Tests of the view: projections, fitting, rotation, window layout, view slots, the mouse-to-
// plane rule and the vector routines.
#include "draw/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include <cmath>

#include "draw/console_text.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "support/test_support.h"
#include "draw/raster.h"
#include "base/vector.h"

namespace {

const double Pi = 3.14159265358979323846;

class ProjectionTest : public ::testing::Test {
 protected:
  void Start(int w, int h) {
    StartHeadlessFramework(w, h);
    InitView();
  }
  void SetUp() override { Start(1024, 768); }
};

void ExpectMatrixNear(const double a[3][3], const double b[3][3], double tol) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], tol) << "entry " << i << j;
}

TEST_F(ProjectionTest, FreshStartIsTopViewAtOneMillimetrePerPixel) {
  // 1024 x 768: menu rows 104 high, so the drawing window is 1024 x 664.
  EXPECT_EQ(DrawWindow.Width, 1024);
  EXPECT_EQ(DrawWindow.Height, 664);
  EXPECT_EQ(DrawWindow.WindowNo, 1);
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 1.0f);
  EXPECT_FLOAT_EQ(ViewState.ScaleY, 1.0f);
  EXPECT_FLOAT_EQ(ViewState.ScaleZ, 1.0f);
  // The origin pixel is the window centre less the border, relative to the inner viewport.
  int px, py;
  WorldToPixel(0, 0, 0, px, py);
  EXPECT_EQ(px, 511);
  EXPECT_EQ(py, 331);
  WorldToPixel(10, 20, 0, px, py);  // x to the right, y up
  EXPECT_EQ(px, 521);
  EXPECT_EQ(py, 311);
  EXPECT_EQ(ClipLeft, 1);
  EXPECT_EQ(ClipTop, 1);
  EXPECT_EQ(ClipRight, 1023);
  EXPECT_EQ(ClipBottom, 663);
  EXPECT_EQ(ViewState.PanStepX, 256);
  EXPECT_EQ(ViewState.PanStepY, 166);
  EXPECT_FLOAT_EQ(GridStep, 10);
  EXPECT_FLOAT_EQ(CursorStepZ, 10);
  // Window 7 of the four-window layout starts in the axonometric view 4.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(WindowViews[7].Matrix[i][j], StandardViews[4][i][j]);
  EXPECT_EQ(WindowViews[6].Matrix[2][2], 1.0f);
}

TEST_F(ProjectionTest, EmptyFrameIsDrawnInFrameColour) {
  const uint32_t frame = Palette[FrameColour];
  EXPECT_EQ(ShadowAt(0, 0), frame);
  EXPECT_EQ(ShadowAt(1022, 0), frame);
  EXPECT_EQ(ShadowAt(1022, 661), frame);
  EXPECT_EQ(ShadowAt(0, 661), frame);
  EXPECT_EQ(ShadowAt(500, 661), frame);
  EXPECT_NE(ShadowAt(500, 300), frame);
}

TEST_F(ProjectionTest, SecondInitViewChangesNothing) {
  ViewState.ScaleX = 3;
  DrawWindow.WindowNo = 5;
  InitView();
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 3);
  EXPECT_EQ(DrawWindow.WindowNo, 5);
}

TEST_F(ProjectionTest, RotationTurnsThePictureAboutScreenAxes) {
  double s = std::sin(15 * Pi / 180), c = std::cos(15 * Pi / 180);
  RotateView(3, s, c);
  float vx, vy, vd;
  WorldToView(10, 0, 0, vx, vy, vd);  // the world X axis turns 15 degrees counter-clockwise
  EXPECT_NEAR(std::atan2(vy, vx) * 180 / Pi, 15, 1e-4);
  EXPECT_NEAR(vd, 0, 1e-6);

  // After turning about screen X by 90 degrees, world Y points at the viewer.
  double start[3][3];
  std::copy(&ViewState.ViewMatrix[0][0], &ViewState.ViewMatrix[0][0] + 9, &start[0][0]);
  RotateView(1, 1, 0);
  WorldToView(0, 0, 10, vx, vy, vd);
  EXPECT_NEAR(vy, -10, 1e-5);
  RotateView(1, -1, 0);
  ExpectMatrixNear(ViewState.ViewMatrix, start, 1e-12);
}

TEST_F(ProjectionTest, TwentyFourStepsOfFifteenDegreesReturnTheMatrix) {
  double s = std::sin(15 * Pi / 180), c = std::cos(15 * Pi / 180);
  RecallView(0, 5);  // start from an axonometric view, not the identity
  double start[3][3];
  std::copy(&ViewState.ViewMatrix[0][0], &ViewState.ViewMatrix[0][0] + 9, &start[0][0]);
  for (int axis = 1; axis <= 3; ++axis) {
    for (int k = 0; k < 24; ++k) RotateView(axis, s, c);
    ExpectMatrixNear(ViewState.ViewMatrix, start, 1e-9);
    ExpectMatrixNear(ViewState.Projection, start, 1e-9);
  }
}

TEST_F(ProjectionTest, ProjectionsReadTheCopyRefreshedByApplyView) {
  ViewState.ViewMatrix[0][0] = 2;  // not yet applied
  int px, py;
  WorldToPixel(10, 0, 0, px, py);
  EXPECT_EQ(px, 521);
  ApplyView();
  WorldToPixel(10, 0, 0, px, py);
  EXPECT_EQ(px, 531);
}

TEST_F(ProjectionTest, PixelRoundingIsToNearestWithTiesToEven) {
  int px, py;
  WorldToPixel(0.5f, 1.5f, 0, px, py);
  EXPECT_EQ(px, 511);      // 0.5 -> 0
  EXPECT_EQ(py, 331 - 2);  // 1.5 -> 2
  WorldToPixel(2.5f, -2.5f, 0, px, py);
  EXPECT_EQ(px, 511 + 2);
  EXPECT_EQ(py, 331 + 2);
}

// Pixels are the rounded quotient of the view offset by the scale, for every scale, also next
// to half-integers where a product with the scale's inverse could round the other way.
TEST_F(ProjectionTest, PixelsAreTheRoundedQuotientEvenNextToHalfIntegers) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> scale(0.001f, 50.0f), offset(-3e4f, 3e4f);
  int checked = 0;
  for (int i = 0; i < 20000; ++i) {
    ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = scale(rng);
    ViewState.CentreX = offset(rng) / 100;
    const double s = ViewState.ScaleX;
    // A point whose quotient lies within a few units in the last place of k + 1/2, or anywhere.
    const double k = std::floor(offset(rng) / s);
    float x = i % 2 ? float((k + 0.5) * s + ViewState.CentreX) : offset(rng);
    for (int step = -2; step <= 2; ++step, x = std::nextafter(x, 1e30f)) {
      int px, py, pz;
      WorldToPixelDepth(x, x, x, px, py, pz);
      EXPECT_EQ(px, RoundPixel((double(x) - ViewState.CentreX) / s) + ViewState.OriginX)
          << "x " << x << " scale " << s;
      EXPECT_EQ(py, ViewState.OriginY - RoundPixel((double(x) - ViewState.CentreY) / s));
      EXPECT_EQ(pz, RoundPixel((double(x) - ViewState.CentreZ) / s) + ViewState.OriginZ);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 100000);
}

// The projection of many points at once gives each point's WorldToPixelDepth, in every view and
// for the points its fast path leaves to the exact one: quotients on half-integers (scales of
// few bits, where a product with the scale's inverse lands just beside the tie), far, infinite
// and undefined coordinates, a zero scale, and an odd point at the end; in steps of two points
// and of as many as this processor takes.
TEST_F(ProjectionTest, ManyPointsAtOnceProjectAsEachAlone) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> scale(0.001f, 50.0f), offset(-3e4f, 3e4f);
  const float inf = INFINITY, nan = NAN;
  const float awkward[] = {0, -0.0f, 0.5f, 1.5f, -2.5f, 1e30f, -1e30f, inf, -inf, nan, 3e38f};
  int ties = 0;
  const int lanes[] = {2, ProjectionLanes};
  for (int view : {1, 3, 4, 8}) {
    for (int round = 0; round < 200; ++round) {
      ProjectionLanes = lanes[round / 2 % 2];
      RecallView(0, view);
      const bool coarse = round % 2 == 0;
      const float s = round == 0 ? 0.0f : coarse ? float(1 + rng() % 50000) / 1024 : scale(rng);
      ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = s;
      ViewState.CentreX = coarse ? 0 : offset(rng) / 100;
      ViewState.CentreY = coarse ? 0 : offset(rng) / 100;
      // (k + 1/2) * s, exact in single precision: the quotient is the half-integer itself.
      auto tie = [&] { return float((int(rng() % 201) - 100 + 0.5) * s); };
      auto coordinate = [&](int i) { return coarse && i % 2 == 0 ? tie() : offset(rng); };
      std::vector<float> x, y, z;
      for (int i = 0; i < 41; ++i) {
        float vx = coordinate(i), vy = coordinate(i), vd = coordinate(i);
        if (i % 7 == 0) vx = awkward[(i / 7 + round) % std::size(awkward)];
        ties += coarse && i % 2 == 0;
        // Through the view's matrix back to the world, so that the point lands where wanted.
        float wx = vx, wy = vy, wz = vd;
        if (view != 1) ViewToWorld(vx, vy, vd, wx, wy, wz);
        x.push_back(wx), y.push_back(wy), z.push_back(wz);
      }
      const int n = int(x.size());
      std::vector<int> px(n), py(n), pz(n);
      WorldToPixelDepthMany(x.data(), y.data(), z.data(), n, px.data(), py.data(), pz.data());
      for (int i = 0; i < n; ++i) {
        int ex, ey, ez;
        WorldToPixelDepth(x[i], y[i], z[i], ex, ey, ez);
        ASSERT_EQ(std::tie(px[i], py[i], pz[i]), std::tie(ex, ey, ez))
            << "view " << view << " round " << round << " point " << i << " at " << x[i] << ","
            << y[i] << "," << z[i] << " scale " << s;
      }
    }
  }
  EXPECT_GT(ties, 8000);
}

TEST_F(ProjectionTest, FarPointsGiveLargeButValidPixels) {
  int px, py, pz;
  WorldToPixelDepth(1e30f, -1e30f, 1e30f, px, py, pz);
  EXPECT_GT(px, 100000000);
  EXPECT_GT(py, 100000000);
  EXPECT_GT(pz, 100000000);
  ViewState.ScaleX = 0;  // a zero scale must not produce an undefined integer either
  WorldToPixel(0, 0, 0, px, py);
  EXPECT_EQ(px, ViewState.OriginX);
}

TEST_F(ProjectionTest, ViewAndPlaneConversionsInvertEachOther) {
  RecallView(0, 8);
  float vx, vy, vd, x, y, z;
  WorldToView(12, -7, 30, vx, vy, vd);
  ViewToWorld(vx, vy, vd, x, y, z);
  EXPECT_NEAR(x, 12, 1e-4);
  EXPECT_NEAR(y, -7, 1e-4);
  EXPECT_NEAR(z, 30, 1e-4);

  // A working plane x = 5 with local axes world Y, world Z and normal world X.
  double axes[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  std::copy(&axes[0][0], &axes[0][0] + 9, &WorkingPlane.PlaneAxes[0][0]);
  WorkingPlane.PlaneDepth = 5;
  WorkingPlane.PlaneOrigin = {5, 0, 0};
  PlaneToWorld(2, 3, 4, x, y, z);
  EXPECT_FLOAT_EQ(x, 9);
  EXPECT_FLOAT_EQ(y, 2);
  EXPECT_FLOAT_EQ(z, 3);
  float u, v, w;
  WorldToPlane(x, y, z, u, v, w);
  EXPECT_FLOAT_EQ(u, 2);
  EXPECT_FLOAT_EQ(v, 3);
  EXPECT_FLOAT_EQ(w, 4);
  ProjectOnPlane(9, 2, 3, x, y, z);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 2);
  EXPECT_FLOAT_EQ(z, 3);
}

TEST_F(ProjectionTest, PixelToViewIsTheInverseOfViewToPixel) {
  ViewState.ScaleX = ViewState.ScaleY = 0.25f;
  ViewState.CentreX = 100;
  ViewState.CentreY = -40;
  float vx, vy;
  PixelToView(600, 200, vx, vy);
  int px, py;
  ViewToPixel(vx, vy, px, py);
  EXPECT_EQ(px, 600);
  EXPECT_EQ(py, 200);
  EXPECT_FLOAT_EQ(vx, (600 - 511) * 0.25f + 100);
  EXPECT_FLOAT_EQ(vy, -40 - (200 - 331) * 0.25f);
  EXPECT_FLOAT_EQ(WindowWidthMm(), 1024 * 0.25f);
}

TEST_F(ProjectionTest, PixelToPlaneKeepsTheHeightAboveThePlane) {
  float u, v, w = 5;
  PixelToPlane(511 + 10, 331 - 20, u, v, w);
  EXPECT_FLOAT_EQ(u, 10);
  EXPECT_FLOAT_EQ(v, 20);
  EXPECT_FLOAT_EQ(w, 5);

  // Tilted view: the point found lies under the mouse and in the plane.
  RotateView(1, std::sin(0.5), std::cos(0.5));
  RotateView(2, std::sin(0.3), std::cos(0.3));
  w = 0;
  PixelToPlane(700, 150, u, v, w);
  EXPECT_NEAR(w, 0, 1e-3);
  int px, py;
  PlaneToPixel(u, v, w, px, py);
  EXPECT_EQ(px, 700);
  EXPECT_EQ(py, 150);
}

TEST_F(ProjectionTest, PixelToPlaneSeenEdgeOnLeavesThePlane) {
  // The plane x = 0 (normal world X) seen from the top: edge-on.
  double axes[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  std::copy(&axes[0][0], &axes[0][0] + 9, &WorkingPlane.PlaneAxes[0][0]);
  float u, v, w = 0;
  PixelToPlane(511 + 30, 331 - 8, u, v, w);
  EXPECT_TRUE(std::isfinite(u) && std::isfinite(v));
  EXPECT_FLOAT_EQ(w, 30);  // the cursor is taken off the plane
  EXPECT_FLOAT_EQ(u, 8);
}

TEST_F(ProjectionTest, FitViewKeepsAMarginAndTheAspect) {
  DrawWindow.Width = 207;
  DrawWindow.Height = 107;
  struct Case {
    float x1, y1, x2, y2, scale, cx, cy;
  } cases[] = {
      {0, 0, 100, 50, 0.5f, 50, 25},    // both directions fit exactly
      {0, 0, 100, 200, 2.0f, 50, 100},  // the taller side decides
      {-10, -5, 390, 5, 2.0f, 190, 0},  // the wider side decides
      {3, 4, 3, 4, 1.0f, 3, 4},         // a degenerate rectangle: 1 mm per pixel
  };
  for (const Case& c : cases) {
    ViewState.ScaleZ = 7;
    FitView(c.x1, c.y1, c.x2, c.y2);
    EXPECT_FLOAT_EQ(ViewState.ScaleX, c.scale);
    EXPECT_FLOAT_EQ(ViewState.ScaleY, c.scale);
    EXPECT_FLOAT_EQ(ViewState.ScaleZ, c.scale);
    EXPECT_FLOAT_EQ(ViewState.CentreX, c.cx);
    EXPECT_FLOAT_EQ(ViewState.CentreY, c.cy);
  }
}

TEST_F(ProjectionTest, FitViewInATinyWindowStaysFinite) {
  DrawWindow.Width = 7;
  DrawWindow.Height = 3;
  FitView(0, 0, 10, 10);
  EXPECT_TRUE(std::isfinite(ViewState.ScaleX));
  EXPECT_GT(ViewState.ScaleX, 0);
}

TEST(ProjectionLayoutTest, WindowRectanglesFollowTheLayoutTable) {
  StartHeadlessFramework(800, 600);  // menu rows 80 high: graphics area 800 x 520
  InitView();
  ASSERT_EQ(GraphicsArea.AreaHeight, 520);
  struct Case {
    int n, left, top, width, height;
  } cases[] = {
      {2, 0, 0, 498, 519},   {3, 500, 0, 300, 519}, {4, 0, 0, 398, 258},
      {5, 400, 0, 400, 258}, {6, 0, 260, 398, 260}, {7, 400, 260, 400, 260},
      {1, 0, 0, 800, 519},   {9, 0, 0, 800, 519},  // other numbers keep the rectangle
  };
  for (const Case& c : cases) {
    SetWindow(c.n);
    EXPECT_EQ(DrawWindow.Left, c.left) << c.n;
    EXPECT_EQ(DrawWindow.Top, c.top) << c.n;
    EXPECT_EQ(DrawWindow.Width, c.width) << c.n;
    EXPECT_EQ(DrawWindow.Height, c.height) << c.n;
    EXPECT_EQ(ViewState.OriginX, c.width / 2 - 1) << c.n;
    EXPECT_EQ(ViewState.OriginY, c.height / 2 - 1) << c.n;
    EXPECT_EQ(ViewState.PanStepX, c.width / 4) << c.n;
    // The viewport is the window inside its 1-pixel border.
    EXPECT_EQ(ClipLeft, c.left + 1) << c.n;
    EXPECT_EQ(ClipTop, c.top + 1) << c.n;
    EXPECT_EQ(ClipRight, c.left + c.width - 1) << c.n;
    EXPECT_EQ(ClipBottom, c.top + c.height - 1) << c.n;
  }
}

TEST_F(ProjectionTest, SetWindowRecallsTheWindowViewExceptForWindowOne) {
  ViewState.ScaleX = ViewState.ScaleY = 4;
  ViewState.CentreX = 33;
  StoreView(2, 3);
  ViewState.ScaleX = ViewState.ScaleY = 1;
  ViewState.ScaleZ = 9;
  ViewState.CentreX = 0;
  SetWindow(3);
  EXPECT_EQ(DrawWindow.WindowNo, 3);
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 4);
  EXPECT_FLOAT_EQ(ViewState.ScaleY, 4);
  EXPECT_FLOAT_EQ(ViewState.ScaleZ, 9);  // a recall never touches the depth scale
  EXPECT_FLOAT_EQ(ViewState.CentreX, 33);
  ViewState.ScaleX = 2;
  SetWindow(1);
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 2);  // window 1 keeps the current view
  SetWindow(7);
  EXPECT_FLOAT_EQ(ViewState.Projection[0][0], StandardViews[4][0][0]);
}

TEST_F(ProjectionTest, SetWindowErasesTheOldLabel) {
  SetWholeWindowViewport();
  GraphicsDriver.SetColor(12);
  for (int y = 1; y <= 11; ++y) GraphicsDriver.Line(1, y, 30, y);  // a label in window 1
  SetWindow(2);
  EXPECT_EQ(ShadowAt(2, 2), Palette[0]);
  EXPECT_EQ(ShadowAt(25, 10), Palette[0]);
  EXPECT_EQ(ShadowAt(26, 10), Palette[12]);  // beyond the label box
  EXPECT_EQ(ShadowAt(1, 1), Palette[12]);
  EXPECT_EQ(ShadowAt(10, 11), Palette[12]);
  EXPECT_EQ(GraphicsDriver.GetColor(), 15);  // label colour selected afterwards
}

TEST_F(ProjectionTest, ViewSlotsStoreAndRecallOnlyValidNumbers) {
  RecallView(0, 3);
  ViewState.ScaleX = ViewState.ScaleY = 0.2f;
  ViewState.CentreY = 12;
  StoreView(1, 9);
  StoreView(1, 10);  // out of range: nothing
  StoreView(2, 8);
  RecallView(0, 1);
  ViewState.ScaleX = ViewState.ScaleY = 1;
  RecallView(1, 10);
  RecallView(1, 0);
  RecallView(2, 8);
  RecallView(0, 0);
  RecallView(0, 10);
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 1);
  EXPECT_EQ(ViewState.ViewMatrix[1][1], 1);
  RecallView(1, 9);
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 0.2f);
  EXPECT_FLOAT_EQ(ViewState.CentreY, 12);
  EXPECT_EQ(ViewState.Projection[1][2], 1);  // the front view: screen Y is world Z
  // A standard recall keeps the scale and centre.
  RecallView(0, 2);
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 0.2f);
  EXPECT_EQ(ViewState.Projection[0][2], 1);
}

TEST_F(ProjectionTest, ExtentsWidenInViewCoordinates) {
  RecallView(0, 3);  // front view: screen Y is world Z
  float x0, y0, x1, y1;
  ExtentStart(5, 100, 2, x0, y0, x1, y1);
  EXPECT_FLOAT_EQ(x0, 5);
  EXPECT_FLOAT_EQ(y0, 2);
  EXPECT_FLOAT_EQ(x1, 5);
  ExtentAdd(-3, 0, 9, x0, y0, x1, y1);
  ExtentAdd(1, 0, -4, x0, y0, x1, y1);
  EXPECT_FLOAT_EQ(x0, -3);
  EXPECT_FLOAT_EQ(y0, -4);
  EXPECT_FLOAT_EQ(x1, 5);
  EXPECT_FLOAT_EQ(y1, 9);
}

TEST(VectorTest, NormalizeLeavesTheZeroVectorAlone) {
  float x = 3, y = 0, z = 4, len;
  Normalize(x, y, z, len);
  EXPECT_FLOAT_EQ(len, 5);
  EXPECT_FLOAT_EQ(x, 0.6f);
  x = y = z = 0;
  Normalize(x, y, z, len);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(x, 0);
  double a = 0, b = -2, c = 0, dl, oa, ob, oc;
  NormalizedCopy(a, b, c, oa, ob, oc, dl);
  EXPECT_DOUBLE_EQ(ob, -1);
  EXPECT_DOUBLE_EQ(dl, 2);
  EXPECT_DOUBLE_EQ(b, -2);
}

TEST(VectorTest, CrossDotAndUnitNormal) {
  float cx, cy, cz, d, len;
  Cross(1, 0, 0, 0, 1, 0, cx, cy, cz);
  EXPECT_FLOAT_EQ(cz, 1);
  Dot(1, 2, 3, 4, -5, 6, d);
  EXPECT_FLOAT_EQ(d, 12);
  UnitNormal(2, 0, 0, 0, 0, 3, cx, cy, cz, len);
  EXPECT_FLOAT_EQ(cy, -1);
  EXPECT_FLOAT_EQ(len, 6);
  UnitNormal(1, 1, 0, 2, 2, 0, cx, cy, cz, len);  // parallel: left unnormalised
  EXPECT_EQ(len, 0);
  EXPECT_EQ(cx, 0);
  float s = 1, t = 2;
  Swap(s, t);
  EXPECT_EQ(s, 2);
  int i = 1, j = 2;
  Swap(i, j);
  EXPECT_EQ(i, 2);
}

TEST(VectorTest, SegmentDistanceUsesTheNearerEndBeyondTheSegment) {
  struct Case {
    float px, py, ax, ay, bx, by, d2;
  } cases[] = {
      {5, 3, 0, 0, 10, 0, 9},    // beside the segment: the perpendicular
      {-3, 4, 0, 0, 10, 0, 25},  // before a: distance to a
      {13, 4, 0, 0, 10, 0, 25},  // beyond b: distance to b
      {1, 1, 2, 2, 2, 2, 2},     // a point segment
  };
  for (const Case& c : cases) {
    float d2;
    SegmentDistance2(c.px, c.py, c.ax, c.ay, c.bx, c.by, d2);
    EXPECT_FLOAT_EQ(d2, c.d2) << c.px << "," << c.py;
  }
}

TEST(VectorTest, RotationAboutAnAxisAndMirror) {
  float x = 2, y = 0, z = 5;
  RotateAboutAxis(0, 0, 0, 0, 0, 1, float(Pi / 2), x, y, z);
  // w = r x u: (1,0,0) x (0,0,1) = (0,-1,0), so a quarter turn goes to -Y.
  EXPECT_NEAR(x, 0, 1e-5);
  EXPECT_NEAR(y, -2, 1e-5);
  EXPECT_NEAR(z, 5, 1e-5);
  x = 1, y = 2, z = 3;
  RotateAboutAxis(0, 0, 0, 0, 0, 1, 0.7f, x, y, z);
  EXPECT_NEAR(std::hypot(x, y), std::hypot(1.0, 2.0), 1e-5);
  x = 1, y = 2, z = 7;
  MirrorInPlane(0, 0, 1, 5, x, y, z);
  EXPECT_FLOAT_EQ(z, 3);
  EXPECT_FLOAT_EQ(x, 1);
}

}  // namespace
