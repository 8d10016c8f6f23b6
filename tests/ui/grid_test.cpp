// The grid: where its knots lie, the spacing and density tests, XOR removal, a waiting key,
// the grid step and the grid-step command.
#include "ui/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw/console_text.h"
#include "model/named_hooks.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "platform/window.h"
#include "support/test_support.h"
#include "draw/projection.h"
#include "draw/raster.h"
#include "ui/redraw.h"

namespace {

void TestPicture() {
  NewPicture();
  GraphicsDriver.SetColor(12);
  Move3(-100, -50, 0), Line3(100, 50, 0);
}

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(800, 600, ""); }
  void Start(int w, int h, const std::string& script) {
    StartHeadlessFramework(w, h, script);
    InitView();
    WID_RIS = TestPicture;
    GridHook = NoGrid;  // each test draws the grid itself
    Redraw();
  }
  static size_t Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }
  // Pixel of the drawing viewport (the window inside its border).
  static uint32_t At(int px, int py) { return ShadowAt(px + Border, py + Border); }
  static void SetScale(float s) { ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = s; }
};

TEST_F(GridTest, KnotsLieAtMultiplesOfTheStepInTheWorkingPlane) {
  SetScale(0.5f);
  DrawGrid(15);
  auto knotAt = [](float x, float y) {
    int px, py;
    WorldToPixel(x, y, 0, px, py);
    return At(px, py) == Palette[15];
  };
  EXPECT_TRUE(knotAt(30, -20));
  EXPECT_TRUE(knotAt(-30, 40));
  EXPECT_TRUE(knotAt(-150, -120));
  EXPECT_FALSE(knotAt(35, -20));
  EXPECT_FALSE(knotAt(30, -25));

  // On a plane moved along its normal the knots follow the plane.
  DrawGrid(15);
  RecallView(0, 4);
  WorkingPlane.PlaneDepth = 25;
  WorkingPlane.PlaneOrigin = {0, 0, 25};
  Redraw();
  DrawGrid(15);
  int px, py;
  PlaneToPixel(20, -10, 0, px, py);
  EXPECT_EQ(At(px, py), Palette[15]);
}

// The spacing test (knots more than two pixels apart) and the density test on nx alone.
TEST_F(GridTest, SpacingAndDensityDecideWhetherTheGridIsDrawn) {
  struct Case {
    float scale;
    int minPx;
    bool drawn;
  };
  // Window 800 pixels wide: at 1 mm per pixel nx = 96 <= 100; at 0.1, nx = 10; at 1.1,
  // nx = 106 > 100; at 5 the knots are two pixels apart; at 4.9 nx = 470 <= 800 with
  // GridMinPx 1.
  const Case cases[] = {{1.0f, 8, true},  {0.1f, 8, true}, {1.1f, 8, false},
                        {5.0f, 1, false}, {4.9f, 1, true}, {4.9f, 8, false}};
  ASSERT_EQ(DrawWindow.Width, 800);
  for (const Case& c : cases) {
    Start(800, 600, "");
    SetScale(c.scale);
    GridMinPx = c.minPx;
    Redraw();
    const std::vector<uint32_t> before = GraphicsAreaPixels();
    DrawGrid(15);
    EXPECT_EQ(Changed(before, GraphicsAreaPixels()) > 0, c.drawn) << c.scale << " " << c.minPx;
    EXPECT_EQ(XorMode, 0);
  }
}

TEST_F(GridTest, DrawnTwiceTheGridLeavesTheScreenUnchanged) {
  for (int scheme : {0, 4}) {
    GraphicsDriver.SetScheme(scheme);
    SetScale(0.37f);
    RecallView(0, 5);
    Redraw();
    const std::vector<uint32_t> before = GraphicsAreaPixels();
    DrawGrid(15);
    EXPECT_GT(Changed(before, GraphicsAreaPixels()), 500u) << scheme;
    DrawGrid(15);
    EXPECT_TRUE(GraphicsAreaPixels() == before) << scheme;
  }
}

TEST_F(GridTest, StepZeroHidesTheGridAndKeepsTheCursorSteps) {
  SetScale(0.5f);
  SetGridStep(0);
  const std::vector<uint32_t> before = GraphicsAreaPixels();
  DrawGrid(15);
  EXPECT_TRUE(GraphicsAreaPixels() == before);
  EXPECT_FLOAT_EQ(CursorStepX, 10);
  EXPECT_FLOAT_EQ(CursorStep, 10);
  SetGridStep(-4);
  DrawGrid(15);
  EXPECT_TRUE(GraphicsAreaPixels() == before);
  SetGridStep(4);
  EXPECT_FLOAT_EQ(GridStepX, 4);
  EXPECT_FLOAT_EQ(GridStepY, 4);
  EXPECT_FLOAT_EQ(CursorStepX, 4);
  EXPECT_FLOAT_EQ(CursorStepZ, 4);
}

// A key waiting when the grid starts: one column of ny knots is drawn, and the key stays for
// its reader.
TEST_F(GridTest, AWaitingKeyStopsTheGridAfterAColumn) {
  static int knots = 0;
  static void (*putPixel)(int, int, int) = nullptr;
  putPixel = GraphicsDriver.PutPixel;
  GraphicsDriver.PutPixel = [](int x, int y, int c) { ++knots, putPixel(x, y, c); };
  SetScale(0.5f);
  const int ny = int(std::nearbyint(1.2f * DrawWindow.Height * 0.5f / 10));
  knots = 0;
  DrawGrid(15);
  const int all = knots;
  DrawGrid(15);
  PushKeyByte('a');
  knots = 0;
  DrawGrid(15);
  EXPECT_EQ(knots, ny);
  EXPECT_GT(all, 20 * ny);
  EXPECT_EQ(KeyQueue.count, 1);
  GraphicsDriver.PutPixel = putPixel;
}

// The command removes the grid of the old step and draws the new one: the screen is the one
// a redraw with the new step paints.
TEST_F(GridTest, GridStepCommandRedrawsTheGridWithTheNewStep) {
  struct Case {
    const char* keys;
    float step;
  };
  const Case cases[] = {{"5", 5}, {"3", 0.1f}, {"912{Enter}", 12}, {"q", 10}, {"9{Esc}", 10}};
  for (const Case& c : cases) {
    Start(800, 600, c.keys);
    GridHook = DrawGrid;
    SetScale(0.4f);
    Redraw();
    GridStepCommand();
    EXPECT_FLOAT_EQ(GridStep, c.step) << c.keys;
    EXPECT_FLOAT_EQ(CursorStepX, c.step) << c.keys;
    EXPECT_EQ(MessageText[2], "SETKA 0");
    const std::vector<uint32_t> after = GraphicsAreaPixels();
    Redraw();
    EXPECT_TRUE(GraphicsAreaPixels() == after) << c.keys;
  }
}

TEST_F(GridTest, RedrawDrawsTheGridThroughItsHook) {
  InitGrid();
  EXPECT_EQ(GridHook, DrawGrid);
  EXPECT_EQ(GridMinPx, 8);
  SetScale(0.5f);
  GridHook = NoGrid;
  Redraw();
  const std::vector<uint32_t> without = GraphicsAreaPixels();
  GridHook = DrawGrid;
  Redraw();
  EXPECT_GT(Changed(without, GraphicsAreaPixels()), 500u);
}

}  // namespace
