// View control: zoom, rotation and pan steps, window layouts and Tab, saved and standard views,
// the zoom window, the working plane and depth, colour schemes, and the state every command
// leaves behind.
#include "ui/view_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/bilingual.h"
#include "draw/console_text.h"
#include "model/named_hooks.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "support/test_support.h"
#include "ui/cursor.h"
#include "ui/grid.h"
#include "draw/projection.h"
#include "draw/raster.h"
#include "ui/redraw.h"

namespace {

// A small picture: a rectangle and a diagonal, 200 x 100 mm from the origin.
void TestPicture() {
  NewPicture();
  GraphicsDriver.SetColor(14);
  Move3(0, 0, 0), Line3(200, 0, 0), Line3(200, 100, 0), Line3(0, 100, 0), Line3(0, 0, 0);
  Line3(200, 100, 0);
}
// Its extents in view coordinates, as the drawing model measures them.
void TestExtents(float& x1, float& y1, float& x2, float& y2) {
  ExtentStart(0, 0, 0, x1, y1, x2, y2);
  ExtentAdd(200, 0, 0, x1, y1, x2, y2);
  ExtentAdd(200, 100, 0, x1, y1, x2, y2);
  ExtentAdd(0, 100, 0, x1, y1, x2, y2);
}

class ViewControlTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(""); }
  void Start(const std::string& script) {
    StartHeadlessFramework(1024, 768, script);
    InitView();
    WID_RIS = TestPicture;
    WID_GRAN = TestExtents;
    Redraw();
  }
  static double MatrixDistance(const double a[3][3], const float b[3][3]) {
    double d = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) d = std::fmax(d, std::fabs(a[i][j] - b[i][j]));
    return d;
  }
  static void ExpectIdentity(const double m[3][3], double tolerance) {
    const float id[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_LT(MatrixDistance(m, id), tolerance);
  }
};

TEST_F(ViewControlTest, ThreeZoomsInAndThreeOutRestoreTheScale) {
  ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 0.75f;
  for (int i = 0; i < 3; ++i) ViewExtendedKey(73);
  EXPECT_NEAR(ViewState.ScaleX, 0.75f / 3.375f, 1e-6);
  for (int i = 0; i < 3; ++i) ViewExtendedKey(81);
  EXPECT_NEAR(ViewState.ScaleX, 0.75f, 1e-6);
  EXPECT_NEAR(ViewState.ScaleY, 0.75f, 1e-6);
  EXPECT_NEAR(ViewState.ScaleZ, 0.75f, 1e-6);
  EXPECT_FLOAT_EQ(WindowViews[1].ScaleX, ViewState.ScaleX);  // stored for the window

  ViewState.ScaleX = ViewState.ScaleY = 0.00001f;  // the zoom-in limit
  ViewExtendedKey(73);
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 0.00001f);
}

// Every rotating key, 24 steps of 15 degrees: back to the start; one step is the given turn.
TEST_F(ViewControlTest, TwentyFourRotationStepsReturnTheMatrix) {
  struct Case {
    int arrowsRotate;
    unsigned char code;
  };
  const Case cases[] = {{1, 75}, {1, 77}, {1, 72}, {1, 80}, {0, 115}, {0, 116},
                        {0, 141}, {0, 145}, {0, 152}, {1, 155}, {0, 157}, {1, 160}};
  for (const Case& c : cases) {
    ArrowsRotate = c.arrowsRotate;
    ViewExtendedKey(c.code);
    const double s = std::sin(15 * M_PI / 180);
    double moved = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (i != j) moved = std::fmax(moved, std::fabs(ViewState.ViewMatrix[i][j]));
    EXPECT_NEAR(moved, s, 1e-12) << int(c.code);
    for (int i = 1; i < 24; ++i) ViewExtendedKey(c.code);
    ExpectIdentity(ViewState.ViewMatrix, 1e-12);
    EXPECT_FLOAT_EQ(ViewState.CentreX, 0) << int(c.code);
    EXPECT_FLOAT_EQ(ViewState.CentreY, 0) << int(c.code);
  }
}

TEST_F(ViewControlTest, ShiftUpTurnsCounterClockwiseAndLessThanSignSetsFiveDegrees) {
  ViewKey('<');
  EXPECT_EQ(ArrowsRotate, 1);
  ViewExtendedKey(152);
  // The world X axis now points 5 degrees above the screen's horizontal.
  float vx, vy;
  WorldToView(1, 0, 0, vx, vy);
  EXPECT_NEAR(std::atan2(vy, vx) * 180 / M_PI, 5, 1e-5);
  ViewKey(',');
  EXPECT_NEAR(RotStepSin, std::sin(15 * M_PI / 180), 1e-15);
}

// Arrows pan by a quarter of the window; after '>' by an eighth; Ctrl-arrows pan when the
// arrows rotate.
TEST_F(ViewControlTest, PanStepsAreAQuarterAndAnEighthOfTheWindow) {
  ViewState.ScaleX = ViewState.ScaleY = 0.5f;
  auto pixelOfOrigin = [](int& px, int& py) { WorldToPixel(0, 0, 0, px, py); };
  int x0, y0, x1, y1;
  ViewKey('.');
  EXPECT_EQ(ArrowsRotate, 0);
  pixelOfOrigin(x0, y0);
  ViewExtendedKey(75);  // Left: the picture moves left
  pixelOfOrigin(x1, y1);
  EXPECT_EQ(x0 - x1, DrawWindow.Width / 4);
  EXPECT_EQ(y1, y0);
  ViewExtendedKey(80);  // Down
  pixelOfOrigin(x0, y0);
  EXPECT_EQ(y0 - y1, DrawWindow.Height / 4);
  ViewKey('>');
  pixelOfOrigin(x0, y0);
  ViewExtendedKey(77);  // Right
  pixelOfOrigin(x1, y1);
  EXPECT_EQ(x1 - x0, DrawWindow.Width / 8);
  ViewKey(',');
  pixelOfOrigin(x0, y0);
  ViewExtendedKey(141);  // Ctrl-Up pans when the arrows rotate, still by an eighth
  pixelOfOrigin(x1, y1);
  EXPECT_EQ(y0 - y1, DrawWindow.Height / 8);
  ViewKey('.');
  ViewExtendedKey(75);
  pixelOfOrigin(x0, y0);
  EXPECT_EQ(x1 - x0, DrawWindow.Width / 4);
  ExpectIdentity(ViewState.ViewMatrix, 1e-12);
}

TEST_F(ViewControlTest, TabCyclesTheWindowsOfTheLayoutAndNothingInOneWindow) {
  const StoredView before = WindowViews[1];
  ViewKey(9);
  EXPECT_EQ(DrawWindow.WindowNo, 1);
  EXPECT_FLOAT_EQ(WindowViews[1].ScaleX, before.ScaleX);

  ViewKey('@');
  std::vector<int> seen = {DrawWindow.WindowNo};
  for (int i = 0; i < 2; ++i) ViewKey(9), seen.push_back(DrawWindow.WindowNo);
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(DrawWindow.Left, 0);

  ViewKey('$');
  seen = {DrawWindow.WindowNo};
  for (int i = 0; i < 4; ++i) ViewKey(9), seen.push_back(DrawWindow.WindowNo);
  EXPECT_EQ(seen, (std::vector<int>{4, 5, 6, 7, 4}));

  ViewKey('!');
  EXPECT_EQ(DrawWindow.WindowNo, 1);
  EXPECT_EQ(DrawWindow.Width, GraphicsArea.ClientWidth);
}

// Tab keeps each window's own view: a zoom in window 5 is there again when Tab comes back.
TEST_F(ViewControlTest, EachWindowKeepsItsViewAcrossTab) {
  ViewKey('$');
  ViewKey(9);  // window 5
  ViewExtendedKey(73);
  const float zoomed = ViewState.ScaleX;
  for (int i = 0; i < 4; ++i) ViewKey(9);
  EXPECT_EQ(DrawWindow.WindowNo, 5);
  EXPECT_FLOAT_EQ(ViewState.ScaleX, zoomed);
}

TEST_F(ViewControlTest, FourWindowsResetWindowsFourToSixButKeepTheirScales) {
  ViewKey('$');
  ViewExtendedKey(73);  // window 4 zoomed in ...
  ArrowsRotate = 1;
  ViewExtendedKey(72);  // ... and turned
  const float scale4 = WindowViews[4].ScaleX;
  ASSERT_GT(MatrixDistance(ViewState.ViewMatrix, StandardViews[1]), 0.1);
  float matrix7[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) matrix7[i][j] = WindowViews[7].Matrix[i][j];

  ViewKey('$');
  EXPECT_EQ(DrawWindow.WindowNo, 4);
  for (int n = 4; n <= 6; ++n) {
    double m[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] = WindowViews[n].Matrix[i][j];
    EXPECT_LT(MatrixDistance(m, StandardViews[n - 3]), 1e-7) << n;
  }
  EXPECT_FLOAT_EQ(WindowViews[4].ScaleX, scale4);
  EXPECT_FLOAT_EQ(ViewState.ScaleX, scale4);
  double m7[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m7[i][j] = WindowViews[7].Matrix[i][j];
  EXPECT_LT(MatrixDistance(m7, matrix7), 1e-7);  // window 7 keeps its own view
  EXPECT_LT(MatrixDistance(m7, StandardViews[4]), 1e-6);
}

TEST_F(ViewControlTest, StoringViewThreeAlsoSetsWindowThree) {
  Start("3x");
  ViewState.ScaleX = ViewState.ScaleY = 2.5f;
  ViewState.CentreX = 40;
  ViewKey(22);
  EXPECT_FLOAT_EQ(SavedViews[3].ScaleX, 2.5f);
  EXPECT_FLOAT_EQ(SavedViews[3].CentreX, 40);
  EXPECT_FLOAT_EQ(WindowViews[3].ScaleX, 2.5f);
  ViewState.ScaleX = 7;
  ViewKey(22);  // 'x' stores nothing
  EXPECT_FLOAT_EQ(SavedViews[3].ScaleX, 2.5f);
  for (int n = 1; n <= 9; ++n) {
    if (n != 3) {
      EXPECT_FLOAT_EQ(SavedViews[n].ScaleX, 1.0f) << n;
    }
  }
}

TEST_F(ViewControlTest, RecallDialogTakesSavedAndStandardViews) {
  Start("02" "5" "q" "0q");
  ViewState.ScaleX = ViewState.ScaleY = 0.25f;
  ViewState.CentreX = 12;
  ViewKey('V');  // 0, 2: the side view at the current scale and centre
  EXPECT_LT(MatrixDistance(ViewState.ViewMatrix, StandardViews[2]), 1e-12);
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 0.25f);
  EXPECT_FLOAT_EQ(ViewState.CentreX, 12);
  EXPECT_LT(MatrixDistance(ViewState.ViewMatrix, WindowViews[1].Matrix), 1e-7);

  SavedViews[5].ScaleX = SavedViews[5].ScaleY = 3;
  SavedViews[5].CentreX = -8;
  ViewKey(140);  // М, the Cyrillic letter on V: saved view 5
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 3);
  EXPECT_FLOAT_EQ(ViewState.CentreX, -8);
  ExpectIdentity(ViewState.ViewMatrix, 1e-12);

  const ViewStateData before = ViewState;
  ViewKey('v');  // q: nothing
  ViewKey('v');  // 0, q: nothing
  EXPECT_FLOAT_EQ(ViewState.ScaleX, before.ScaleX);
  EXPECT_FLOAT_EQ(ViewState.CentreX, before.CentreX);
  ExpectIdentity(ViewState.ViewMatrix, 1e-12);
}

TEST_F(ViewControlTest, ZoomWindowFitsTheRectangleOfTwoClicks) {
  Start("{Click 301 101}{Click 501 301}");
  ViewKey('Z');
  // Viewport pixels (300, 100) and (500, 300) at 1 mm per pixel: a square of 200 mm.
  const float expectedScale = 200.0f / (DrawWindow.Height - 7);
  EXPECT_FLOAT_EQ(ViewState.ScaleX, expectedScale);
  EXPECT_FLOAT_EQ(ViewState.CentreX, 400 - (DrawWindow.Width / 2 - Border));
  EXPECT_FLOAT_EQ(ViewState.CentreY, (DrawWindow.Height / 2 - Border) - 200);
  EXPECT_FLOAT_EQ(WindowViews[1].ScaleX, expectedScale);
}

// Either corner given in the other order, or the second corner left of the first: the
// rectangle is ordered before the fit.
TEST_F(ViewControlTest, ZoomWindowOrdersTheCorners) {
  Start("{Click 501 101}{Click 301 301}");
  ViewKey(159);  // Я, the Cyrillic letter on Z
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 200.0f / (DrawWindow.Height - 7));
  EXPECT_FLOAT_EQ(ViewState.CentreX, 400 - (DrawWindow.Width / 2 - Border));
}

TEST_F(ViewControlTest, ZoomWindowCancelledAtEitherCornerChangesNothing) {
  for (const char* script : {"{Esc}", "{Click 301 101}{Esc}", "{Click 301 101}[", "]",
                             "{Click 301 101}{RClick 400 400}"}) {
    Start(script);
    const std::vector<uint32_t> before = GraphicsAreaPixels();
    const ViewStateData view = ViewState;
    ViewKey('z');
    EXPECT_FLOAT_EQ(ViewState.ScaleX, view.ScaleX) << script;
    EXPECT_FLOAT_EQ(ViewState.CentreX, view.CentreX) << script;
    EXPECT_FLOAT_EQ(ViewState.CentreY, view.CentreY) << script;
    EXPECT_TRUE(GraphicsAreaPixels() == before) << script << ": the cursor shapes were not removed";
    EXPECT_EQ(CursorShape, CrosshairShape) << script;
  }
}

TEST_F(ViewControlTest, ZoomWindowReturnsTheEndingKeyAndRestoresTheShape) {
  Start("{Click 101 101}{Left}{Up} ");
  float x1, y1, x2, y2;
  unsigned char key = 0;
  ZoomWindow(x1, y1, x2, y2, key);
  EXPECT_EQ(key, ' ');
  EXPECT_LT(x1, x2);  // the second corner one 10 mm step to the left and up: ordered
  EXPECT_LT(y1, y2);
  EXPECT_EQ(CursorShape, CrosshairShape);
}

TEST_F(ViewControlTest, MaximiseFitsTheExtentsInEveryWindowOfTheLayout) {
  ViewKey('B');
  EXPECT_FLOAT_EQ(ViewState.ScaleX, 200.0f / (DrawWindow.Width - 7));
  EXPECT_FLOAT_EQ(ViewState.CentreX, 100);
  EXPECT_FLOAT_EQ(ViewState.CentreY, 50);
  EXPECT_FLOAT_EQ(WindowViews[1].ScaleX, ViewState.ScaleX);

  ViewKey('$');
  ViewKey(9);  // window 5
  ViewKey(2);  // Ctrl-B
  EXPECT_EQ(DrawWindow.WindowNo, 5);
  // The top and front views see the 200 mm width, the side view the 100 mm height; windows
  // 4 and 6 are W div 2 - 2 wide, window 5 is H div 2 - 2 high.
  const int w = GraphicsArea.ClientWidth, h = GraphicsArea.AreaHeight;
  EXPECT_FLOAT_EQ(WindowViews[4].ScaleX, 200.0f / (w / 2 - 2 - 7));
  EXPECT_FLOAT_EQ(WindowViews[5].ScaleX, 100.0f / (h / 2 - 2 - 7));
  EXPECT_FLOAT_EQ(WindowViews[6].ScaleX, 200.0f / (w / 2 - 2 - 7));
  EXPECT_FLOAT_EQ(ViewState.ScaleX, WindowViews[5].ScaleX);
}

TEST_F(ViewControlTest, ScreenPlaneTakesTheViewMatrixAndProjectsTheCursor) {
  ArrowsRotate = 1;
  ViewExtendedKey(72);
  WorkingPlane.PlaneDepth = 5;
  WorkingPlane.PlaneOrigin = {0, 0, 5};
  CursorX = 10, CursorY = 20, CursorZ = 30;
  ViewKey('E');
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_DOUBLE_EQ(WorkingPlane.PlaneAxes[i][j], ViewState.ViewMatrix[i][j]);
  EXPECT_FLOAT_EQ(WorkingPlane.PlaneDepth, 0);
  float u, v, w;
  WorldToPlane(CursorX, CursorY, CursorZ, u, v, w);
  EXPECT_NEAR(w, 0, 1e-4);  // the cursor lies in the new plane
  float vx, vy, ux, uy;
  WorldToView(10, 20, 30, vx, vy);
  WorldToView(CursorX, CursorY, CursorZ, ux, uy);
  EXPECT_NEAR(ux, vx, 1e-4);  // ... at the same place on the screen
  EXPECT_NEAR(uy, vy, 1e-4);
}

TEST_F(ViewControlTest, DepthMovesThePlaneAlongItsNormalAndEscKeepsIt) {
  Start("25{Enter}{Esc}");
  CursorX = 1, CursorY = 2, CursorZ = 3;
  ViewKey('G');
  EXPECT_FLOAT_EQ(WorkingPlane.PlaneDepth, 25);
  EXPECT_FLOAT_EQ(WorkingPlane.PlaneOrigin.z, 25);
  EXPECT_FLOAT_EQ(WorkingPlane.PlaneOrigin.x, 0);
  EXPECT_FLOAT_EQ(CursorZ, 25);
  EXPECT_FLOAT_EQ(CursorX, 1);
  ViewKey(175);  // п, the Cyrillic letter on G; Esc
  EXPECT_FLOAT_EQ(WorkingPlane.PlaneDepth, 25);
}

// The depth command removes the grid of the old plane: with the same depth typed again the
// picture is as it was; with a new depth it is the picture of a redraw with that depth
// except for the working-plane axes, which stay until the next redraw.
TEST_F(ViewControlTest, DepthRemovesTheOldGridAndDrawsTheNewOne) {
  Start("0{Enter}7{Enter}");
  ViewState.ScaleX = ViewState.ScaleY = 0.5f;
  Redraw();
  const std::vector<uint32_t> before = GraphicsAreaPixels();
  ViewKey('G');
  EXPECT_TRUE(GraphicsAreaPixels() == before);

  ArrowsRotate = 1;
  ViewExtendedKey(72);  // a turned view, so that the knots of depth 7 lie elsewhere
  ViewKey('G');
  const std::vector<uint32_t> afterDepth = GraphicsAreaPixels();
  GridHook = NoGrid;
  Redraw();
  const std::vector<uint32_t> withoutGrid = GraphicsAreaPixels();
  GridHook = DrawGrid;
  Redraw();
  const std::vector<uint32_t> redrawn = GraphicsAreaPixels();
  int oldX, oldY, newX, newY;
  PlaneToPixel(0, 0, 0, newX, newY);
  PlaneToPixel(0, 0, -7, oldX, oldY);
  size_t knots = 0, elsewhere = 0;
  const int width = GraphicsArea.ClientWidth;
  for (size_t i = 0; i < redrawn.size(); ++i) {
    knots += redrawn[i] != withoutGrid[i];
    if (afterDepth[i] == redrawn[i]) continue;
    const int x = int(i % width) - Border, y = int(i / width) - Border;
    const bool nearAxes = (std::abs(x - oldX) < 40 && std::abs(y - oldY) < 40) ||
                          (std::abs(x - newX) < 40 && std::abs(y - newY) < 40);
    elsewhere += !nearAxes;
  }
  EXPECT_GT(knots, 500u);
  EXPECT_EQ(elsewhere, 0u);  // only the working-plane axes differ
}

TEST_F(ViewControlTest, ColourSchemesCycleWithTheirConsoleColours) {
  struct Row {
    int scheme, text, back, frame, a, b;
  };
  const Row rows[] = {{1, 15, 0, 9, 9, 9},
                      {2, 15, 8, 8, 0, 15},
                      {3, 15, 7, 8, 0, 15},
                      {4, 15, 15, 15, 7, 8},
                      {0, 15, 0, 9, 9, 9}};
  for (const Row& r : rows) {
    ViewKey(';');
    EXPECT_EQ(GraphicsDriver.GetScheme(), r.scheme);
    EXPECT_EQ(TextColour, r.text) << r.scheme;
    EXPECT_EQ(BackColour, r.back) << r.scheme;
    EXPECT_EQ(FrameColour, r.frame) << r.scheme;
    EXPECT_EQ(ButtonLight, r.a) << r.scheme;
    EXPECT_EQ(ButtonDark, r.b) << r.scheme;
    EXPECT_EQ(ShadowAt(600, 300), SchemeBrushColour(r.scheme));  // the picture's background
  }
}

// In the two-window layout both windows take the new background; window 3 stays current.
TEST_F(ViewControlTest, ColourSchemeRepaintsEveryWindowOfTheLayout) {
  ViewKey('@');
  ViewKey(9);
  ViewKey(';');
  EXPECT_EQ(DrawWindow.WindowNo, 3);
  EXPECT_EQ(ShadowAt(300, 300), SchemeBrushColour(1));  // window 2
  EXPECT_EQ(ShadowAt(900, 300), SchemeBrushColour(1));  // window 3
}

TEST_F(ViewControlTest, FrameworkToggles) {
  ViewKey(17);
  EXPECT_EQ(ShadeMode, 1);
  ViewKey(17);
  EXPECT_EQ(ShadeMode, 0);
  ViewKey(11);
  EXPECT_EQ(TextLanguage, 1);
  MenuType = 1;
  ViewKey('/');
  EXPECT_EQ(MenuType, 0);
  EXPECT_EQ(GraphicsArea.PanelWidth, 0);
}

TEST_F(ViewControlTest, ControlDAndControlZCallTheirHooks) {
  static int deleted = 0, ctrlZ = 0;
  deleted = ctrlZ = 0;
  WID_DELLAST = [] { ++deleted; };
  CtrlZHook = [] { ++ctrlZ; };
  ViewKey(4);
  ViewKey(26);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(ctrlZ, 1);
}

// No view command leaves XOR drawing, a line style or another viewport behind.
TEST_F(ViewControlTest, EveryCommandLeavesTheDrawingStateClean) {
  Start("3" "02" "0{Enter}" "{Click 301 101}{Click 501 301}" "{Esc}");
  const unsigned char keys[] = {'B', 2,   'R', 18, 22,  'V', 'G', 'Z', 'Z', 'E', 5,   ',',
                                '<', '.', '>', '@', 9,  18,  2,   '$', 9,   18,  ';', '/',
                                '%', 11,  17,  14, '"', 129, 238, 166, '!', 17,  ';', ';'};
  for (unsigned char k : keys) {
    ViewKey(k);
    EXPECT_EQ(XorMode, 0) << int(k);
    EXPECT_EQ(LineStyle, 0) << int(k);
    const int x = GraphicsArea.PanelWidth + DrawWindow.Left + Border;
    EXPECT_EQ(ClipLeft, x) << int(k);
    EXPECT_EQ(ClipTop, DrawWindow.Top + Border) << int(k);
    EXPECT_EQ(ClipRight, x + DrawWindow.Width - 2 * Border) << int(k);
  }
}

}  // namespace
