// The redraw pipeline: the prepared window, the window label, the overlays (axes icon and the
// XOR working-plane axes), the picture hook, and the golden screens of the whole program.
#include "ui/redraw.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "layout/layout.h"
#include "app/scheme.h"
#include "draw/console_text.h"
#include "base/encoding.h"
#include "model/named_hooks.h"
#include "model/table_lines.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "platform/window.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace {

class RedrawTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(""); }
  void Start(const std::string& script) {
    StartHeadlessFramework(1024, 768, script);
    InitView();
    MenuRedisplayHook = [] {};
  }
  // Pixel of the current drawing window's viewport (inside its border).
  static uint32_t At(int x, int y) {
    return ShadowAt(GraphicsArea.PanelWidth + DrawWindow.Left + Border + x,
                    DrawWindow.Top + Border + y);
  }
  static bool AnyInBox(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (At(x, y) == Palette[colour]) return true;
    return false;
  }
  static std::vector<uint32_t> Snapshot() { return {ShadowMap.begin(), ShadowMap.end()}; }
};

TEST_F(RedrawTest, NewPictureClearsAndFramesTheWindow) {
  for (int x = 100; x < 200; ++x) ShadowSet(x, 100, Palette[14]);
  NewPicture();
  EXPECT_EQ(GraphicsArea.PanelWidth, 0);
  EXPECT_EQ(TextDivisor, 50);
  EXPECT_EQ(DrawWindow.Width, 1024);
  EXPECT_EQ(DrawWindow.Height, 768 - 104 - 1);
  EXPECT_EQ(ShadowAt(150, 100), Palette[0]);  // cleared
  // The frame, one pixel inside the whole window.
  EXPECT_EQ(ShadowAt(1, 1), Palette[FrameColour]);
  EXPECT_EQ(ShadowAt(500, 1), Palette[FrameColour]);
  EXPECT_EQ(ShadowAt(1023, 300), Palette[FrameColour]);
  EXPECT_EQ(ShadowAt(500, DrawWindow.Height - 2), Palette[FrameColour]);
  EXPECT_EQ(ShadowAt(500, 2), Palette[0]);
}

TEST_F(RedrawTest, WindowLabelIsASquareAndAZero) {
  NewPicture();
  for (int y = Border + 1; y <= Border + 8; ++y)
    for (int x = Border + 1; x <= Border + 7; ++x)
      EXPECT_EQ(At(x, y), Palette[15]) << x << "," << y;
  EXPECT_EQ(At(Border + 1, Border + 9), Palette[0]);
  EXPECT_EQ(At(Border + 8, Border + 1), Palette[0]);
  const int c = CharHeight, x0 = Border + c + 1;
  EXPECT_TRUE(AnyInBox(x0, x0 - c, x0 + c, x0, 15));  // the "0", one cell c x c
}

TEST_F(RedrawTest, OtherMenuTypesMakeRoomForAPanel) {
  MenuType = 1;
  NewPicture();
  EXPECT_EQ(GraphicsArea.PanelWidth, 55);
  EXPECT_EQ(TextDivisor, 70);
  EXPECT_EQ(DrawWindow.Width, 1024 - 55);
  MenuType = 2;
  const int rows = MenuRowsHeight;  // the panel is sized before the metrics are measured again
  NewPicture();
  EXPECT_EQ(TextDivisor, 100);
  EXPECT_EQ(GraphicsArea.PanelWidth, 3 * ((1024 - rows) / 3) / 4);
  MenuType = 0;
  NewPicture();
  EXPECT_EQ(GraphicsArea.PanelWidth, 0);
}

// Pixel moves and lines in order, with the colour they were drawn in.
struct Stroke {
  char op;
  int x, y, colour;
};
std::vector<Stroke> Strokes;
int StrokeColour = 0;
void (*RealSetColor)(int) = nullptr;
void RecSetColor(int c) {
  StrokeColour = c;
  RealSetColor(c);
}
void RecMoveTo(int x, int y) { Strokes.push_back({'m', x, y, StrokeColour}); }
void RecLineTo(int x, int y) { Strokes.push_back({'l', x, y, StrokeColour}); }

TEST_F(RedrawTest, AxesIconInTheTopView) {
  NewPicture();
  RealSetColor = GraphicsDriver.SetColor;
  GraphicsDriver.SetColor = RecSetColor;
  GraphicsDriver.MoveTo = RecMoveTo;
  GraphicsDriver.LineTo = RecLineTo;
  Strokes.clear();
  const int cy = DrawWindow.Height - 50;
  AxesIcon(50, cy, 40);
  ASSERT_GE(Strokes.size(), 6u);
  // X to the right in colour 11, first the arrow.
  EXPECT_EQ(Strokes[0].op, 'm');
  EXPECT_EQ(Strokes[0].x, 50);
  EXPECT_EQ(Strokes[1].x, 90);
  EXPECT_EQ(Strokes[1].y, cy);
  EXPECT_EQ(Strokes[1].colour, 11);
  // The Z axis points at the viewer: a zero-length arrow, its label at the centre + (-2, 3).
  size_t z = 0;
  while (z < Strokes.size() && Strokes[z].colour != 14) ++z;
  ASSERT_LT(z + 1, Strokes.size());
  EXPECT_EQ(Strokes[z].x, 50);
  EXPECT_EQ(Strokes[z].y, cy);
  EXPECT_EQ(Strokes[z + 1].x, 50);
  EXPECT_EQ(Strokes[z + 1].y, cy);
  for (size_t k = z + 2; k < Strokes.size(); ++k) {
    EXPECT_GE(Strokes[k].x, 48);
    EXPECT_LE(Strokes[k].x, 48 + 7);
    EXPECT_LE(Strokes[k].y, cy + 3);
    EXPECT_GE(Strokes[k].y, cy + 3 - 7);
  }
  EXPECT_EQ(StrokeColour, 15);
}

TEST_F(RedrawTest, OverlaysTwiceRemoveThePlaneAxesButNotTheIcon) {
  NewPicture();
  const std::vector<uint32_t> before = Snapshot();
  DrawOverlays();
  const std::vector<uint32_t> once = Snapshot();
  DrawOverlays();
  const std::vector<uint32_t> twice = Snapshot();
  int cx, cy;
  PlaneToPixel(0, 0, 0, cx, cy);  // the plane axes sit at the window centre
  int changed = 0;
  for (int y = cy - 30; y <= cy + 30; ++y) {
    for (int x = cx - 30; x <= cx + 30; ++x) {
      size_t i = size_t(y + Border) * ShadowWidth + size_t(x + Border);
      changed += once[i] != before[i];
      EXPECT_EQ(twice[i], before[i]) << x << "," << y;
    }
  }
  EXPECT_GT(changed, 20);
  EXPECT_TRUE(AnyInBox(60, DrawWindow.Height - 51, 80, DrawWindow.Height - 49, 11));
  EXPECT_EQ(GraphicsDriver.GetColor(), 15);
}

std::string Order;
void CountingPicture() { Order += "p"; }
void CountingMenu() { Order += "m"; }
void CountingHide() { Order += "h"; }
void CountingShow() { Order += "s"; }

TEST_F(RedrawTest, RepaintAllDrawsThePictureThenShowsTheMenu) {
  Order.clear();
  WID_RIS = CountingPicture;
  MenuRedisplayHook = CountingMenu;
  GraphicsDriver.HidePointer = CountingHide;
  GraphicsDriver.ShowPointer = CountingShow;
  RepaintAll();
  EXPECT_EQ(Order, "hpsm");
  EXPECT_EQ(OverlayHook, DrawOverlays);
}

TEST_F(RedrawTest, WithoutAPictureTheMessageAndTheOverlaysAppear) {
  Start("k");  // the key the not-defined message waits for
  NewPicture();
  Redraw();
  EXPECT_EQ(MessageText[0], Cp866("Не определена процедура WID_RIS"));
  EXPECT_TRUE(AnyInBox(60, DrawWindow.Height - 51, 80, DrawWindow.Height - 49, 11));
}

TEST_F(RedrawTest, AKeyDuringAHugeRedrawStopsItAndStaysForTheMenu) {
  TableTextHeight = 4;
  SetDefaultLayoutInputs();
  LayoutParameters.CountX = LayoutParameters.CountY = 100000;
  Recalculate();
  WID_RIS = DrawLayoutScheme;
  PushKeyByte(27);
  Redraw();
  EXPECT_EQ(KeyQueue.count, 1);
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 27);
  // The overlays are drawn after the stopped replay.
  EXPECT_TRUE(AnyInBox(60, DrawWindow.Height - 51, 80, DrawWindow.Height - 49, 11));
}

int Pictures = 0;
// A picture during which the window asks to be painted, as an expose event would.
void PictureWithPaintRequest() {
  ++Pictures;
  RequestRepaint();
  GraphicsDriver.KeyPressed();  // the replay's poll pumps the window events
}

TEST_F(RedrawTest, APaintRequestDuringAReplayWaitsForItsEnd) {
  RepaintHook = RepaintAll;
  WID_RIS = PictureWithPaintRequest;
  Pictures = 0;
  Redraw();
  EXPECT_EQ(Pictures, 1);  // not replayed inside itself
  PumpMessages();          // the next poll after the replay paints
  EXPECT_EQ(Pictures, 2);
  Pictures = 0;
  OutputMode = 4;  // an export replaying the picture
  WID_RIS();
  OutputMode = 0;
  EXPECT_EQ(Pictures, 1);
}

// ---- Golden screens of the whole program ------------------------------------------------

struct GoldenCase {
  std::string name, size, keys;
};

std::vector<GoldenCase> GoldenCases() {
  std::vector<GoldenCase> out;
  std::ifstream in(std::string(RASKROY_SOURCE_DIR) + "/tests/golden/cases.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t a = line.find('|'), b = line.find('|', a + 1);
    out.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return out;
}

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Compares two PNG files pixel by pixel; writes a diff image (differences red over a dimmed
// copy of the expected screen) and returns the number of differing pixels, -1 if unreadable.
long ComparePng(const std::string& expected, const std::string& actual, const std::string& diff) {
  cairo_surface_t* e = cairo_image_surface_create_from_png(expected.c_str());
  cairo_surface_t* a = cairo_image_surface_create_from_png(actual.c_str());
  long count = -1;
  if (cairo_surface_status(e) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_status(a) == CAIRO_STATUS_SUCCESS) {
    const int w = cairo_image_surface_get_width(e), h = cairo_image_surface_get_height(e);
    if (w == cairo_image_surface_get_width(a) && h == cairo_image_surface_get_height(a)) {
      count = 0;
      cairo_surface_t* d = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
      cairo_surface_flush(e), cairo_surface_flush(a), cairo_surface_flush(d);
      for (int y = 0; y < h; ++y) {
        auto* pe = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(e) +
                                               y * cairo_image_surface_get_stride(e));
        auto* pa = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(a) +
                                               y * cairo_image_surface_get_stride(a));
        auto* pd = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(d) +
                                               y * cairo_image_surface_get_stride(d));
        for (int x = 0; x < w; ++x) {
          bool same = (pe[x] & 0xFFFFFF) == (pa[x] & 0xFFFFFF);
          count += !same;
          pd[x] = same ? (pe[x] >> 2) & 0x3F3F3F : 0xFF0000;
        }
      }
      cairo_surface_mark_dirty(d);
      if (count > 0) cairo_surface_write_to_png(d, diff.c_str());
      cairo_surface_destroy(d);
    }
  }
  cairo_surface_destroy(e);
  cairo_surface_destroy(a);
  return count;
}

TEST(RedrawGolden, ScreensMatchTheReferences) {
  const std::vector<GoldenCase> cases = GoldenCases();
  ASSERT_FALSE(cases.empty());
  const std::string dir = TestOutputDir();
  for (const GoldenCase& c : cases) {
    const std::string shot = dir + "/" + c.name + ".png";
    const std::string command = "cd " + Quoted(dir) + " && " + Quoted(RASKROY_BINARY) +
                                " --headless --size " + c.size + " --keys " + Quoted(c.keys) +
                                " --screenshot " + Quoted(shot);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string golden = std::string(RASKROY_SOURCE_DIR) + "/tests/golden/" + c.name + ".png";
    const std::string diff = dir + "/" + c.name + "_diff.png";
    long differing = ComparePng(golden, shot, diff);
    EXPECT_EQ(differing, 0) << c.name << ": " << differing << " pixels differ (-1: missing or of "
                            << "another size); see " << shot << " and " << diff
                            << "; after an intended change run tests/golden/regenerate.sh";
  }
}

}  // namespace
