// The cursor loop: snapping steps, refused steps at the window edge, height above the plane,
// step factors and the step menu, mouse following and clicks, and that the cursor leaves the
// picture as it found it.
#include "ui/cursor.h"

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
#include "ui/view_control.h"

namespace {

void TestPicture() {
  NewPicture();
  GraphicsDriver.SetColor(14);
  Move3(-100, -50, 0), Line3(100, -50, 0), Line3(100, 50, 0), Line3(-100, 50, 0), Line3(-100, -50, 0);
}

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(""); }
  void Start(const std::string& script) {
    StartHeadlessFramework(1024, 768, script);
    InitView();
    WID_RIS = TestPicture;
    Redraw();
  }
  // Runs one cursor loop from world point (x, y, z) and returns the key that ended it.
  unsigned char Loop(float x = 0, float y = 0, float z = 0) {
    CursorX = x, CursorY = y, CursorZ = z;
    unsigned char key = 0;
    CursorLoop(rx, ry, rz, key);
    return key;
  }
  // The screen is what a redraw of the current view paints: nothing of the cursor is left.
  static void ExpectCleanRedraw() {
    const std::vector<uint32_t> now = GraphicsAreaPixels();
    Redraw();
    EXPECT_TRUE(GraphicsAreaPixels() == now);
  }
  float rx = 0, ry = 0, rz = 0;
};

// Each step moves by the step and snaps to a multiple of it (ties to even).
TEST_F(CursorTest, ArrowStepsSnapToMultiplesOfTheStep) {
  struct Case {
    float x, y;
    const char* keys;
    float ex, ey;
  };
  const Case cases[] = {{3, 0, "{Right}{Left}q", 0, 0},  {3, 0, "{Right}q", 10, 0},
                        {3, 0, "{Left}q", -10, 0},       {5, 0, "{Right}q", 20, 0},
                        {0, 7, "{Up}q", 0, 20},          {0, -7, "{Down}q", 0, -20},
                        {0, 15, "{Down}q", 0, 0},        {-25, 0, "{Right}q", -20, 0}};
  for (const Case& c : cases) {
    Start(c.keys);
    EXPECT_EQ(Loop(c.x, c.y), 'q') << c.keys;
    EXPECT_FLOAT_EQ(rx, c.ex) << c.x << " " << c.keys;
    EXPECT_FLOAT_EQ(ry, c.ey) << c.y << " " << c.keys;
    EXPECT_FLOAT_EQ(CursorX, rx);
  }
}

// At 1 mm per pixel the window centre pixel shows world 0; the right edge is about 512 mm away.
TEST_F(CursorTest, StepsThatLeaveTheWindowAreRefused) {
  Start("{Right}{Right}{Up}q");
  const float nearEdge = float(DrawWindow.Width - ViewState.OriginX - 5);  // 5 pixels inside
  Loop(nearEdge, 0);
  EXPECT_FLOAT_EQ(rx, nearEdge);  // neither moved nor snapped
  EXPECT_FLOAT_EQ(ry, 10);
}

TEST_F(CursorTest, ACursorOffTheWindowStartsAtTheWindowCentre) {
  Start("q");
  Loop(5000, -5000, 7);
  float vx, vy;
  PixelToView(DrawWindow.Width / 2, DrawWindow.Height / 2, vx, vy);
  EXPECT_FLOAT_EQ(rx, vx);
  EXPECT_FLOAT_EQ(ry, vy);
  EXPECT_FLOAT_EQ(rz, 7);  // its height above the plane is kept
}

// In a turned view the cursor above the plane is linked to its foot; End brings it back and
// the picture is left exactly as it was.
TEST_F(CursorTest, EndAfterShiftUpReturnsIntoThePlane) {
  Start("{Shift-Up}{Shift-Up}q" "{Shift-Up}{Shift-Down}{Shift-Down}q" "{Shift-Up}{End}q");
  RecallView(0, 4);
  Redraw();
  const std::vector<uint32_t> before = GraphicsAreaPixels();
  Loop(20, 10, 0);
  EXPECT_FLOAT_EQ(rz, 20);
  Loop(20, 10, 0);
  EXPECT_FLOAT_EQ(rz, -10);
  Loop(20, 10, 0);
  EXPECT_FLOAT_EQ(rz, 0);
  EXPECT_FLOAT_EQ(rx, 20);
  EXPECT_TRUE(GraphicsAreaPixels() == before);
}

TEST_F(CursorTest, PlusAndMinusScaleTheFourSteps) {
  Start("++{Right}q" "-{Right}q");
  Loop();
  EXPECT_FLOAT_EQ(CursorStep, 160);
  EXPECT_FLOAT_EQ(CursorStepX, 160);
  EXPECT_FLOAT_EQ(CursorStepY, 160);
  EXPECT_FLOAT_EQ(CursorStepZ, 160);
  EXPECT_FLOAT_EQ(rx, 160);
  Loop();
  EXPECT_FLOAT_EQ(CursorStepX, 40);
  EXPECT_FLOAT_EQ(rx, 40);
}

// Many divisions would end at a step of 0 (and a cursor at NaN); the steps stop short of it.
TEST_F(CursorTest, StepsNeverBecomeZero) {
  Start(std::string(100, '-') + "{Right}q" + std::string(200, '+') + "{Left}q");
  Loop();
  EXPECT_GT(CursorStepX, 0);
  EXPECT_TRUE(std::isfinite(rx));
  Loop();
  EXPECT_TRUE(std::isfinite(CursorStepX));
  EXPECT_TRUE(std::isfinite(rx));
}

TEST_F(CursorTest, StepMenuSetsTheStepsAndKeepsTheMessageLines) {
  struct Case {
    const char* keys;
    float step, arrowStep;
  };
  const Case cases[] = {{"x3q", 0.1f, 0.1f},      {"X8q", 100, 100},
                        {"\xd1\x87" "6q", 0.5f, 0.5f},  // ч
                        {"X92,5{Enter}q", 2.5f, 2.5f}, {"XXabc{Enter}q", 0, 10},
                        {"X{Esc}q", 10, 10},       {"X{Left}q", 10, 10}};
  for (const Case& c : cases) {
    Start(c.keys);
    ShowMessage(0, "zero");
    ShowMessage(2, "two");
    EXPECT_EQ(Loop(), 'q') << c.keys;
    EXPECT_FLOAT_EQ(CursorStep, c.step) << c.keys;
    EXPECT_FLOAT_EQ(CursorStepX, c.arrowStep) << c.keys;
    EXPECT_EQ(MessageText[0], "zero") << c.keys;
    EXPECT_EQ(MessageText[1], "") << c.keys;
    EXPECT_EQ(MessageText[2], "two") << c.keys;
  }
}

TEST_F(CursorTest, AStepOfZeroIsReplacedByTenAtTheNextLoop) {
  Start("q");
  CursorStep = 0;
  CursorStepX = CursorStepY = CursorStepZ = 3;
  Loop();
  EXPECT_FLOAT_EQ(CursorStep, 10);
  EXPECT_FLOAT_EQ(CursorStepX, 10);
}

// A click ends the loop with Space (left) or Enter (right) at the point under the mouse.
TEST_F(CursorTest, ClicksPickThePointUnderTheMouse) {
  struct Case {
    const char* keys;
    unsigned char key;
    int px, py;
  };
  const Case cases[] = {{"{Click 301 201}", ' ', 300, 200}, {"{RClick 701 101}", 13, 700, 100}};
  for (const Case& c : cases) {
    Start(c.keys);
    EXPECT_EQ(Loop(), c.key) << c.keys;
    float vx, vy;
    PixelToView(c.px, c.py, vx, vy);
    EXPECT_FLOAT_EQ(rx, vx) << c.keys;
    EXPECT_FLOAT_EQ(ry, vy) << c.keys;
    EXPECT_FLOAT_EQ(CursorViewX, vx) << c.keys;
  }
}

// The button of a click stays reported until the mouse moves; the next loop must not take it
// for another click.
TEST_F(CursorTest, TheNextLoopAfterAClickWaitsForItsOwnKey) {
  Start("{Click 301 201}{Right}q");
  EXPECT_EQ(Loop(), ' ');
  const float picked = rx;
  EXPECT_EQ(Loop(rx, ry, rz), 'q');
  EXPECT_FLOAT_EQ(rx, std::nearbyint((picked + 10) / 10) * 10);
}

// The mouse keeps the cursor's height above the plane, except on a plane seen edge-on, where
// the cursor leaves the plane.
TEST_F(CursorTest, MouseFollowingKeepsTheHeightUnlessThePlaneIsEdgeOn) {
  Start("{Move 601 101}q" "{Move 601 101}q");
  Loop(0, 0, 30);
  float vx, vy;
  PixelToView(600, 100, vx, vy);
  EXPECT_FLOAT_EQ(rx, vx);
  EXPECT_FLOAT_EQ(ry, vy);
  EXPECT_FLOAT_EQ(rz, 30);

  // The XOZ plane under the top view: local X = world X, local Y = world Z, normal -Y.
  const double xoz[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) WorkingPlane.PlaneAxes[i][j] = xoz[i][j];
  Loop(0, 0, 0);
  float u, v, w;
  WorldToPlane(rx, ry, rz, u, v, w);
  EXPECT_FLOAT_EQ(w, -vy);  // 230 mm off the plane
  EXPECT_NE(w, 0);
}

TEST_F(CursorTest, CrosshairTurnsByFifteenAndOneDegrees) {
  Start(",,>q" ".<q");
  const std::vector<uint32_t> before = GraphicsAreaPixels();
  Loop();
  EXPECT_NEAR(CursorAngle, 29 * M_PI / 180, 1e-6);
  EXPECT_NEAR(CursorSin, std::sin(CursorAngle), 1e-7);
  Loop();
  EXPECT_NEAR(CursorAngle, 15 * M_PI / 180, 1e-6);
  EXPECT_TRUE(GraphicsAreaPixels() == before);
}

// Zoom and pan keys in the loop act on the view whatever the arrow mode, and the cursor is
// shown again on the new picture; at the end no trace of it is left.
TEST_F(CursorTest, ZoomAndPanKeysInTheLoopLeaveNoCursorBehind) {
  Start("{PgUp}{Ctrl-Left}rq");
  ArrowsRotate = 1;
  ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 1.5f;
  Loop();
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 1.0f);
  EXPECT_FLOAT_EQ(ViewState.CentreX, DrawWindow.Width / 4);
  ExpectCleanRedraw();
}

// Window layouts changed from inside the loop: the cursor is removed from each window it was
// drawn in.
TEST_F(CursorTest, WindowKeysInTheLoopLeaveNoCursorBehind) {
  Start("${Tab}{Right}@{Tab}!q");
  Loop(20, 10, 0);
  EXPECT_EQ(DrawWindow.WindowNo, 1);
  ExpectCleanRedraw();
}

// A repaint while the cursor is out (here after a help screen of the window menu, whose
// question takes the 'n') wipes the cursor; it is drawn again, so the end removes it. The
// same for the rubber band of a zoom window started inside the loop.
TEST_F(CursorTest, ARepaintDuringTheLoopLeavesNoCursorBehind) {
  void (*const repaint)() = [] { Redraw(); };
  for (const char* keys : {"{Right}{Menu 302}n{Up}q",
                           "Z{Click 200 200}{Move 400 300}+{Menu 302}n{Esc}q"}) {
    Start(keys);
    RepaintHook = repaint;
    Loop();
    EXPECT_EQ(RepaintHook, repaint) << keys;
    ExpectCleanRedraw();
  }
  EXPECT_EQ(CursorShape, CrosshairShape);
}

// A command of the window's menu bar arrives as a posted command (the window never runs one
// inside its own event handler). While the cursor is out the loop waits for a key, so the
// command runs at once, not only when a key is pressed after it: here the quick guide shows
// before any key has arrived, takes the 'a', and the loop ends on the 'q'.
TEST_F(CursorTest, AMenuBarCommandRunsWhileTheCursorWaits) {
  static void (*scriptIdle)() = nullptr;
  static bool posted = false;
  static int guides = 0, keysWaiting = -1;
  Start("aq");
  keysWaiting = -1;
  scriptIdle = WindowBackend.Idle;
  posted = false, guides = 0;
  WindowBackend.Idle = [] {
    if (!posted) {
      posted = true;
      PostWindowCommand(305);
      return;
    }
    scriptIdle();
  };
  QuickGuideHook = [] {
    ++guides;
    keysWaiting = KeyQueue.count;
    GraphicsDriver.ReadKeyByte();
  };
  EXPECT_EQ(Loop(), 'q');
  EXPECT_EQ(guides, 1);
  EXPECT_EQ(keysWaiting, 0);
  ExpectCleanRedraw();
}

TEST_F(CursorTest, ShapeHookDrawsTheCursor) {
  static int drawn = 0;
  drawn = 0;
  Start("{Right}q");
  CursorShape = [](float, float, float) { ++drawn; };
  Loop();
  EXPECT_EQ(drawn % 2, 0);  // every drawing is matched by its removal
  EXPECT_GE(drawn, 4);
}

TEST_F(CursorTest, SetCursorStepsIgnoresValuesOfZeroAndLess) {
  SetCursorSteps(-2);
  EXPECT_FLOAT_EQ(CursorStepX, 10);
  SetCursorSteps(0);
  EXPECT_FLOAT_EQ(CursorStep, 10);
  SetCursorSteps(2.5f);
  EXPECT_FLOAT_EQ(CursorStep, 2.5f);
  EXPECT_FLOAT_EQ(CursorStepZ, 2.5f);
}

}  // namespace
