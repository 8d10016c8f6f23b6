// Tests of the primitive drawing layer: XOR, clipping, line styles, depth-tested runs, colour
// schemes, shading and facets, markers, and the direct framebuffer path against the table path.
#include "draw/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace {

// A device that records every call instead of painting (so the table path is taken).
struct Call {
  char kind;  // 'p' pixel, 'x' XOR pixel, 'l' line
  int x1, y1, x2, y2, c;
  bool operator==(const Call& o) const {
    return std::tie(kind, x1, y1, x2, y2, c) == std::tie(o.kind, o.x1, o.y1, o.x2, o.y2, o.c);
  }
};
std::vector<Call> Calls;

void RecordPixel(int x, int y, int c) { Calls.push_back({'p', x, y, 0, 0, c}); }
void RecordXor(int x, int y, int c) { Calls.push_back({'x', x, y, 0, 0, c}); }
void RecordLine(int x1, int y1, int x2, int y2, int c) {
  Calls.push_back({'l', x1, y1, x2, y2, c});
}

bool IsFramebuffer() { return true; }
bool IsNotFramebuffer() { return false; }

void UseRecorder() {
  Calls.clear();
  GraphicsDriver.DevicePixel = RecordPixel;
  GraphicsDriver.DeviceXorPixel = RecordXor;
  GraphicsDriver.DeviceLine = RecordLine;
  GraphicsDriver.DeviceIsFramebuffer = IsNotFramebuffer;
}

void UseFramebuffer() {
  GraphicsDriver.DevicePixel = FbDevicePixel;
  GraphicsDriver.DeviceXorPixel = FbDeviceXorPixel;
  GraphicsDriver.DeviceLine = FbDeviceLine;
  GraphicsDriver.DeviceIsFramebuffer = IsFramebuffer;
}

// The x (or y) coordinates of the recorded pixel calls of one kind.
std::vector<int> Coords(char kind, bool wantY = false) {
  std::vector<int> out;
  for (const Call& c : Calls)
    if (c.kind == kind) out.push_back(wantY ? c.y1 : c.x1);
  return out;
}

std::vector<int> Range(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> out;
  for (auto [a, b] : runs)
    for (int i = a; i <= b; ++i) out.push_back(i);
  return out;
}

std::vector<uint32_t> Snapshot(int x1, int y1, int x2, int y2) {
  std::vector<uint32_t> out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.push_back(ShadowAt(x, y));
  return out;
}

class RasterTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    GraphicsDriver.SetViewport(0, 0, 1024, 768);
    GraphicsDriver.ClearViewport();
  }
};

TEST_F(RasterTest, XorTwiceRestoresEveryPixelOnEveryScheme) {
  for (int scheme = 0; scheme <= 4; ++scheme) {
    GraphicsDriver.SetScheme(scheme);
    GraphicsDriver.SetViewport(10, 10, 300, 200);
    GraphicsDriver.ClearViewport();
    GraphicsDriver.SetColor(12);  // something under the XOR drawing besides the background
    GraphicsDriver.Line(0, 0, 290, 190);
    GraphicsDriver.SetColor(9);
    GraphicsDriver.Line(0, 100, 290, 100);
    const auto before = Snapshot(0, 0, 320, 220);
    GraphicsDriver.SetXorMode(1);
    for (int style : {0, 4}) {
      GraphicsDriver.SetLineStyle(style, 0, 1);
      for (int colour : {15, 8, 3}) {
        for (int pass = 0; pass < 2; ++pass) {
          GraphicsDriver.SetColor(colour);
          GraphicsDriver.Line(-20, 50, 320, 60);
          GraphicsDriver.Line(140, -30, 150, 250);
          GraphicsDriver.Line(5, 5, 5, 5);
          GraphicsDriver.MoveTo(20, 20);  // a polyline, as the cursor draws one
          GraphicsDriver.LineTo(200, 20);
          GraphicsDriver.LineTo(200, 150);
          GraphicsDriver.LineTo(20, 20);
          GraphicsDriver.PutPixel(77, 33, colour);
          if (pass == 0) {
            EXPECT_NE(Snapshot(0, 0, 320, 220), before) << scheme;
          }
        }
        EXPECT_EQ(Snapshot(0, 0, 320, 220), before) << "scheme " << scheme << " colour " << colour;
      }
    }
    GraphicsDriver.SetXorMode(0);
    GraphicsDriver.SetLineStyle(0, 0, 1);
  }
}

TEST_F(RasterTest, SegmentsBeyondOneClipEdgeMakeNoDeviceCall) {
  GraphicsDriver.SetViewport(100, 100, 200, 200);
  DepthEnabled = 1;
  UseRecorder();
  GraphicsDriver.Line(-90, 10, -10, 50);             // left
  GraphicsDriver.Line(110, 10, 150, 50);             // right
  GraphicsDriver.DepthLine(10, -5, 0, 50, -90, 0);   // above
  GraphicsDriver.DepthSpan(10, 120, 0, 50, 101, 0);  // below
  GraphicsDriver.SetXorMode(1);
  GraphicsDriver.Line(-90, 10, -10, 50);
  GraphicsDriver.PutPixel(-1, 10, 15);
  EXPECT_TRUE(Calls.empty());
}

TEST_F(RasterTest, ClippingMovesTheEndsOntoTheClipRectangle) {
  GraphicsDriver.SetViewport(100, 100, 200, 200);
  UseRecorder();
  // Absolute (90, 100)-(110, 110): end 1 moves to x = 100, y = 100 + 10 * 10 div 20 = 105.
  GraphicsDriver.Line(-10, 0, 10, 10);
  std::vector<Call> expected;
  for (int i = 0; i <= 10; ++i) expected.push_back({'p', 100 + i, 105 + i * 5 / 10, 0, 0, 15});
  EXPECT_EQ(Calls, expected);

  // A long horizontal line: pixels only from the left to the right clip edge.
  Calls.clear();
  GraphicsDriver.Line(-5000, 50, 5000, 50);
  EXPECT_EQ(Coords('p'), Range({{100, 200}}));

  // On the framebuffer the device clip leaves out the right and bottom edges.
  UseFramebuffer();
  GraphicsDriver.Line(-5000, 50, 5000, 50);
  EXPECT_EQ(ShadowAt(99, 150), Palette[0]);
  EXPECT_EQ(ShadowAt(100, 150), Palette[15]);
  EXPECT_EQ(ShadowAt(199, 150), Palette[15]);
  EXPECT_EQ(ShadowAt(200, 150), Palette[0]);
}

TEST_F(RasterTest, FarCoordinatesAreClippedWithoutOverflowOrDelay) {
  GraphicsDriver.SetViewport(10, 10, 500, 400);
  DepthEnabled = 1;
  auto start = std::chrono::steady_clock::now();
  GraphicsDriver.Line(-2000000000, 5, 2000000000, 6);
  GraphicsDriver.DepthLine(-1000000000, -1000000000, 0, 1000000000, 1000000000, 0);
  GraphicsDriver.DepthSpan(-2000000000, 100, 0, 2000000000, 100, 0);
  GraphicsDriver.SetLineStyle(4, 0, 1);
  GraphicsDriver.Line(3, -2000000000, 4, 2000000000);
  GraphicsDriver.SetLineStyle(0, 0, 1);
  ShadeMode = 1;
  ShadedTriangle({-1e8f, -1e8f, 0}, {1e8f, -1e8f, 0}, {0, 1e8f, 0});
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0);
  EXPECT_EQ(ShadowAt(300, 110), Palette[15]);  // the span crossed the whole viewport
  EXPECT_EQ(ShadowAt(9, 110), Palette[0]);
}

TEST_F(RasterTest, LinesStepWithTruncationFromTheLeftEnd) {
  GraphicsDriver.SetViewport(50, 50, 300, 300);
  UseRecorder();
  GraphicsDriver.Line(10, 3, 0, 0);  // swapped so that it runs from x = 0
  std::vector<int> ys = Coords('p', true);
  EXPECT_EQ(ys, (std::vector<int>{50, 50, 50, 50, 51, 51, 51, 52, 52, 52, 53}));
  Calls.clear();
  GraphicsDriver.Line(0, 10, 10, 7);  // toward zero: -1.2 gives -1
  ys = Coords('p', true);
  EXPECT_EQ(ys, (std::vector<int>{60, 60, 60, 60, 59, 59, 59, 58, 58, 58, 57}));
  Calls.clear();
  GraphicsDriver.Line(0, 0, 3, 10);  // y-major
  std::vector<int> xs = Coords('p');
  EXPECT_EQ(xs, (std::vector<int>{50, 50, 50, 50, 51, 51, 51, 52, 52, 52, 53}));
}

struct StyleCase {
  const char* name;
  int style, xorMode;
  bool span;
  int x1, y1, x2, y2;
  char kind;
  bool alongY;
  std::vector<int> drawn;
};

TEST_F(RasterTest, LineStylesDrawTheirPatterns) {
  const StyleCase cases[] = {
      {"dashed x-major 20 px", 4, 0, false, 0, 0, 19, 0, 'p', false, Range({{1, 8}, {10, 17}})},
      {"dashed reversed", 4, 0, false, 19, 0, 0, 0, 'p', false, Range({{1, 8}, {10, 17}})},
      {"dashed y-major keeps ends", 4, 0, false, 0, 0, 0, 19, 'p', true,
       Range({{0, 7}, {9, 16}, {18, 19}})},
      {"dotted even row", 2, 0, false, 0, 0, 9, 0, 'p', false, {0, 2, 4, 6, 8}},
      {"dotted odd row", 2, 0, false, 0, 1, 9, 1, 'p', false, {1, 3, 5, 7, 9}},
      {"xor solid", 0, 1, false, 0, 0, 4, 0, 'x', false, Range({{0, 4}})},
      {"xor dashed every second", 4, 1, false, 0, 0, 9, 0, 'x', false, {0, 2, 4, 6, 8}},
      {"xor dotted every second", 2, 1, false, 0, 0, 0, 6, 'x', true, {0, 2, 4, 6}},
      {"span dashed 8 on 2 off", 4, 0, true, 0, 0, 19, 0, 'p', false, Range({{1, 8}, {11, 18}})},
      {"span dotted", 2, 0, true, 0, 0, 5, 0, 'p', false, {0, 2, 4}},
      {"span xor solid", 0, 1, true, 0, 0, 5, 0, 'x', false, Range({{1, 4}})},
      {"span xor dashed", 4, 1, true, 0, 0, 6, 0, 'x', false, {1, 3, 5}},
  };
  for (const StyleCase& c : cases) {
    UseRecorder();
    GraphicsDriver.SetXorMode(c.xorMode);
    GraphicsDriver.SetLineStyle(c.style, 0, 1);
    if (c.span)
      GraphicsDriver.DepthSpan(c.x1, c.y1, 0, c.x2, c.y2, 0);
    else
      GraphicsDriver.Line(c.x1, c.y1, c.x2, c.y2);
    std::vector<int> got = Coords(c.kind, c.alongY);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.drawn) << c.name;
    EXPECT_EQ(Coords(c.kind == 'p' ? 'x' : 'p').size(), 0u) << c.name;
  }
}

TEST_F(RasterTest, DepthTestedSpanIsDrawnAsRunsAroundANearerLine) {
  DepthEnabled = 1;
  GraphicsDriver.ClearDepth();
  GraphicsDriver.SetColor(12);
  GraphicsDriver.DepthLine(150, 50, 100, 150, 150, 100);  // nearer, vertical
  UseRecorder();
  GraphicsDriver.SetColor(10);
  GraphicsDriver.DepthSpan(110, 100, 50, 190, 100, 50);
  // Each run is one device line to its last visible pixel; the hidden pixel is left out.
  std::vector<Call> expected = {{'l', 110, 100, 149, 100, 10}, {'l', 151, 100, 190, 100, 10}};
  EXPECT_EQ(Calls, expected);
  EXPECT_EQ(DepthAt(150, 100), 100);
  EXPECT_EQ(DepthAt(149, 100), 50);
  EXPECT_EQ(DepthAt(191, 100), ClearedDepth);

  Calls.clear();  // equal depth draws
  GraphicsDriver.DepthSpan(140, 80, 100, 160, 80, 100);
  GraphicsDriver.DepthSpan(140, 80, 100, 160, 80, 100);
  EXPECT_EQ(Calls.size(), 2u);
  Calls.clear();  // behind everything on a cleared buffer: nothing
  GraphicsDriver.DepthSpan(10, 20, -32761, 60, 20, -32761);
  EXPECT_TRUE(Calls.empty());

  // The same span on the framebuffer: the gap keeps the nearer line's colour.
  UseFramebuffer();
  GraphicsDriver.DepthSpan(110, 101, 50, 190, 101, 50);
  GraphicsDriver.SetColor(12);
  GraphicsDriver.DepthLine(150, 50, 100, 150, 150, 100);
  GraphicsDriver.SetColor(10);
  GraphicsDriver.DepthSpan(110, 102, 50, 190, 102, 50);
  EXPECT_EQ(ShadowAt(110, 102), Palette[10]);
  EXPECT_EQ(ShadowAt(149, 102), Palette[10]);
  EXPECT_EQ(ShadowAt(150, 102), Palette[12]);
  EXPECT_EQ(ShadowAt(151, 102), Palette[10]);
  EXPECT_EQ(ShadowAt(190, 102), Palette[10]);
  EXPECT_EQ(ShadowAt(191, 102), Palette[0]);
}

TEST_F(RasterTest, SpanWithoutDepthTestIsOneDeviceLine) {
  UseRecorder();
  GraphicsDriver.DepthSpan(10, 20, 5, 60, 20, 5);
  std::vector<Call> expected = {{'l', 10, 20, 60, 20, 15}};
  EXPECT_EQ(Calls, expected);
}

TEST_F(RasterTest, LinesHideBehindNearerOnes) {
  DepthEnabled = 1;
  GraphicsDriver.ClearDepth();
  GraphicsDriver.SetColor(12);
  GraphicsDriver.DepthLine(100, 50, 10, 100, 150, 10);
  GraphicsDriver.SetColor(10);
  GraphicsDriver.DepthMoveTo(50, 100, 0);
  GraphicsDriver.DepthLineTo(150, 100, 20);    // z rises 0 -> 20 and passes 10 at x = 100
  EXPECT_EQ(ShadowAt(100, 100), Palette[10]);  // z = 10 there: equal depth draws
  GraphicsDriver.SetColor(14);
  GraphicsDriver.DepthLine(50, 101, 0, 150, 101, 0);
  EXPECT_EQ(ShadowAt(100, 101), Palette[12]);
  EXPECT_EQ(ShadowAt(99, 101), Palette[14]);
  // The depth-less entries draw over everything.
  GraphicsDriver.SetColor(9);
  GraphicsDriver.Line(50, 102, 150, 102);
  EXPECT_EQ(ShadowAt(100, 102), Palette[9]);
  EXPECT_EQ(PenX, 150);
  EXPECT_EQ(PenZ, 20);
}

// Mapping the depth buffer's pages aside (while the splash waits) changes no depth, even with
// drawing going on meanwhile: lines drawn before and during it hide the later ones as before.
TEST_F(RasterTest, MappingTheDepthPagesKeepsEveryDepth) {
  DepthEnabled = 1;
  GraphicsDriver.ClearDepth();
  GraphicsDriver.SetColor(12);
  GraphicsDriver.DepthLine(0, 40, 300, 1023, 40, 300);
  std::thread pages = MapDepthRowsAside(768);
  for (int y = 100; y < 700; y += 50) GraphicsDriver.DepthLine(0, y, 200, 1023, y, 200);
  pages.join();
  MapDepthRowsAside(1 << 30).join();  // more rows than the buffer has
  EXPECT_EQ(DepthAt(500, 40), 300);
  EXPECT_EQ(DepthAt(500, 650), 200);
  EXPECT_EQ(DepthAt(500, 651), ClearedDepth);
  GraphicsDriver.SetColor(10);
  GraphicsDriver.DepthLine(500, 0, 250, 500, 767, 250);
  EXPECT_EQ(ShadowAt(500, 40), Palette[12]);   // behind the nearer line
  EXPECT_EQ(ShadowAt(500, 650), Palette[10]);  // in front of the farther one
  EXPECT_EQ(ShadowAt(500, 651), Palette[10]);
  DepthEnabled = 0;
}

TEST_F(RasterTest, ClearDepthResetsTheRowsOfTheClipRectangleOnly) {
  DepthEnabled = 1;
  GraphicsDriver.ClearDepth();
  for (int y : {50, 150, 250}) GraphicsDriver.DepthLine(0, y, 500, 1023, y, 500);
  GraphicsDriver.SetViewport(0, 100, 50, 200);
  GraphicsDriver.ClearDepth();
  EXPECT_EQ(DepthAt(1000, 150), ClearedDepth);  // every column of those rows
  EXPECT_EQ(DepthAt(10, 50), 500);
  EXPECT_EQ(DepthAt(10, 250), 500);
  DepthEnabled = 0;
  GraphicsDriver.SetViewport(0, 0, 1024, 768);
  GraphicsDriver.ClearDepth();
  EXPECT_EQ(DepthAt(10, 50), 500);  // depth testing off: nothing is reset
}

// A clear fills only the tiles drawn into since the last one; every cell of the cleared rows
// must still end up cleared, whether the rows cover whole tiles or parts of them, and after
// the buffer grew.
TEST_F(RasterTest, ClearDepthLeavesNoDrawnCellInTheClearedRows) {
  DepthEnabled = 1;
  std::mt19937 rng(9);
  auto drawEverywhere = [&] {
    GraphicsDriver.SetViewport(0, 0, DepthWidth - 1, DepthHeight - 1);
    for (int i = 0; i < 400; ++i) {
      int x = int(rng() % unsigned(DepthWidth)), y = int(rng() % unsigned(DepthHeight));
      GraphicsDriver.DepthLine(x, y, 7, x + int(rng() % 41) - 20, y + int(rng() % 41) - 20, 9);
      GraphicsDriver.DepthSpan(y, x, 5, y + int(rng() % 41) - 20, x, 5);
      GraphicsDriver.DepthMoveTo(int(rng() % unsigned(DepthWidth)), y, 11);
    }
  };
  auto cleared = [](int top, int bottom) {
    size_t wrong = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < DepthWidth; ++x) wrong += DepthAt(x, y) != ClearedDepth;
    return wrong;
  };
  for (auto [top, bottom] : {std::pair{13, 300}, std::pair{16, 23}, std::pair{5, 6}}) {
    drawEverywhere();
    std::vector<int32_t> before;
    for (int y = 0; y < DepthHeight; ++y)
      for (int x = 0; x < DepthWidth; ++x) before.push_back(DepthAt(x, y));
    GraphicsDriver.SetViewport(0, top, 100, bottom);
    GraphicsDriver.ClearDepth();
    EXPECT_EQ(cleared(top, bottom), 0u) << top << ".." << bottom;
    size_t changed = 0;
    for (int y = 0; y < DepthHeight; ++y)
      for (int x = 0; x < DepthWidth; ++x)
        if (y < top || y > bottom) changed += DepthAt(x, y) != before[size_t(y) * DepthWidth + x];
    EXPECT_EQ(changed, 0u) << "rows outside " << top << ".." << bottom;
  }
  drawEverywhere();
  EnsureFramebufferSize(3200, 2100);
  GraphicsDriver.ClipDevice(0, 0, 3200, 2100);
  drawEverywhere();
  GraphicsDriver.SetViewport(0, 0, DepthWidth - 1, DepthHeight - 1);
  GraphicsDriver.ClearDepth();
  EXPECT_EQ(cleared(0, DepthHeight - 1), 0u);
}

TEST_F(RasterTest, DepthBufferGrowsWithTheFramebuffer) {
  EnsureFramebufferSize(3840, 2160);
  GraphicsDriver.ClipDevice(0, 0, 3840, 2160);
  GraphicsDriver.SetViewport(0, 0, 3840, 2160);
  EXPECT_GE(DepthWidth, 3840);
  EXPECT_GE(DepthHeight, 2160);
  DepthEnabled = 1;
  GraphicsDriver.ClearDepth();
  GraphicsDriver.SetColor(12);
  GraphicsDriver.DepthLine(3700, 2100, 50, 3800, 2100, 50);
  GraphicsDriver.SetColor(10);
  GraphicsDriver.DepthLine(3750, 2050, 0, 3750, 2150, 0);
  EXPECT_EQ(ShadowAt(3750, 2100), Palette[12]);
  EXPECT_EQ(ShadowAt(3750, 2101), Palette[10]);
}

TEST_F(RasterTest, PutPixelUsesItsColourAndThePreviousDepthMode) {
  GraphicsDriver.SetViewport(100, 100, 200, 200);
  GraphicsDriver.SetColor(12);
  GraphicsDriver.PutPixel(5, 6, 10);
  EXPECT_EQ(ShadowAt(105, 106), Palette[10]);
  EXPECT_EQ(GraphicsDriver.GetColor(), 12);
  GraphicsDriver.PutPixel(101, 6, 10);  // beyond the clip rectangle
  EXPECT_EQ(ShadowAt(201, 106), Palette[0]);
  // After a depth-tested move, a pixel (depth 0) behind a nearer one is not drawn.
  DepthEnabled = 1;
  GraphicsDriver.ClearDepth();
  GraphicsDriver.DepthMoveTo(20, 20, 30);
  GraphicsDriver.PutPixel(20, 20, 10);
  EXPECT_EQ(ShadowAt(120, 120), Palette[12]);
  GraphicsDriver.SetXorMode(1);
  GraphicsDriver.PutPixel(20, 20, 10);
  EXPECT_EQ(ShadowAt(120, 120), Palette[12] ^ Palette[10]);
  GraphicsDriver.SetXorMode(0);
}

TEST_F(RasterTest, SetColorMapsColoursByScheme) {
  const int colours[] = {0, 7, 8, 15, 3, 300};
  const int expected[5][6] = {
      {0, 7, 8, 15, 3, 300}, {0, 7, 8, 15, 3, 300}, {7, 0, 8, 15, 3, 300},
      {8, 7, 0, 0, 3, 300},  {15, 7, 8, 0, 3, 300},
  };
  for (int scheme = 0; scheme <= 4; ++scheme) {
    GraphicsDriver.SetScheme(scheme);
    for (int i = 0; i < 6; ++i) {
      GraphicsDriver.SetColor(colours[i]);
      EXPECT_EQ(GraphicsDriver.GetColor(), expected[scheme][i])
          << "scheme " << scheme << " colour " << colours[i];
    }
  }
  // The pen follows the mapped colour: scheme 4 draws colour 15 in black.
  GraphicsDriver.SetScheme(4);
  GraphicsDriver.SetColor(15);
  EXPECT_EQ(PenColour, Palette[0]);
}

class RasterWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessFramework(1024, 768);
    InitView();  // top view, 1 mm per pixel, world origin at viewport pixel (511, 331)
    DepthEnabled = 1;
    ShadeBase = 26, ShadeLevels = 50, BandSize = 64;
    GraphicsDriver.ClearDepth();
  }
  // The screen pixel of a world point in the top view.
  static uint32_t At(float x, float y) { return ShadowAt(1 + 511 + int(x), 1 + 331 - int(y)); }
};

TEST_F(RasterWorldTest, ShadeColourPicksTheBandAndTheLevel) {
  struct Case {
    int band;
    float nx, ny, nz;
    int colour;
  } cases[] = {
      {3, 0, 0, 1, 64 * 3 + 45 + 1 + 26},   // facing the viewer: 0.9 * 50 = 45
      {3, 0, 0, -1, 64 * 4 + 45 + 1 + 26},  // seen from behind: the next band
      {7, 0, 0, -1, 64 * 1 + 45 + 1 + 26},  // band 7 wraps to 1
      {2, 1, 0, 0, 64 * 3 + 15 + 1 + 26},   // edge-on (vd = 0) counts as behind; 0.3 * 50
      {0, 0, 0, 1, 0},                      // no band: do not draw
  };
  for (const Case& c : cases) {
    ShadeBand = c.band;
    int colour;
    ShadeColour(c.nx, c.ny, c.nz, colour);
    EXPECT_EQ(colour, c.colour) << c.band << " " << c.nz;
  }
}

TEST_F(RasterWorldTest, FilledTrianglesAreShadedAndDepthTested) {
  ShadeMode = 1;
  ShadeBand = 3;
  ShadedTriangle({0, 0, 0}, {40, 0, 0}, {0, 40, 0});
  EXPECT_EQ(At(10, 10), Palette[264]);
  EXPECT_EQ(At(0, 0), Palette[264]);
  EXPECT_EQ(At(30, 30), Palette[0]);
  ShadedTriangle({100, 0, 0}, {100, 40, 0}, {140, 0, 0});  // turned away from the viewer
  EXPECT_EQ(At(110, 10), Palette[328]);

  // A farther triangle drawn later stays hidden; a nearer one covers.
  ShadeBand = 0;
  GraphicsDriver.SetColor(12);
  ShadedTriangle({-20, -20, -5}, {60, -20, -5}, {-20, 60, -5});
  EXPECT_EQ(At(10, 10), Palette[264]);
  EXPECT_EQ(At(-10, -10), Palette[12]);
  GraphicsDriver.SetColor(10);
  ShadedTriangle({-20, -20, 5}, {60, -20, 5}, {-20, 60, 5});
  EXPECT_EQ(At(10, 10), Palette[10]);
}

TEST_F(RasterWorldTest, FilledQuadCoversItsSquare) {
  ShadeMode = 1;
  GraphicsDriver.SetColor(14);
  ShadedQuad({0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0, 30, 0});
  // Every row but the top one; a flat top edge gets only its end pixels from the span rule.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x <= 30; ++x) ASSERT_EQ(At(x, y), Palette[14]) << x << "," << y;
  EXPECT_EQ(At(0, 30), Palette[14]);
  EXPECT_EQ(At(30, 30), Palette[14]);
  EXPECT_EQ(At(31, 15), Palette[0]);
  EXPECT_EQ(At(15, 31), Palette[0]);
  EXPECT_EQ(LineStyle, 0);
}

std::vector<Vec3> HookPoints;
void RecordMove3(float x, float y, float z) { HookPoints.push_back({x, y, z}); }

TEST_F(RasterWorldTest, OutlinedFacetsAreShrunkTowardTheirCentre) {
  ShadeMode = 0;
  Move3 = RecordMove3;
  Line3 = RecordMove3;
  ShadedQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  const float expected[5][2] = {
      {0.05f, 0.05f}, {0.95f, 0.05f}, {0.95f, 0.95f}, {0.05f, 0.95f}, {0.05f, 0.05f}};
  ASSERT_EQ(HookPoints.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(HookPoints[i].x, expected[i][0], 1e-6);
    EXPECT_NEAR(HookPoints[i].y, expected[i][1], 1e-6);
  }
  HookPoints.clear();
  ShadedTriangle({0, 0, 0}, {30, 0, 0}, {0, 30, 3});
  ASSERT_EQ(HookPoints.size(), 4u);
  EXPECT_NEAR(HookPoints[0].x, 1, 1e-5);
  EXPECT_NEAR(HookPoints[1].x, 28, 1e-5);
  EXPECT_NEAR(HookPoints[2].z, 2.8f, 1e-5);
}

TEST_F(RasterWorldTest, WorldAndViewLinesProjectThroughTheView) {
  GraphicsDriver.SetColor(11);
  Move3(0, 0, 0);
  Line3(20, 10, 0);
  EXPECT_EQ(At(20, 10), Palette[11]);
  EXPECT_EQ(At(10, 5), Palette[11]);
  EXPECT_EQ(PenX, 531);
  EXPECT_EQ(PenY, 321);
  ViewState.CentreX = 100;
  MoveView3(100, 0, 0);
  LineView3(130, 0, 7);
  EXPECT_EQ(At(15, 0), Palette[11]);
  EXPECT_EQ(PenX, 541);
  EXPECT_EQ(PenZ, 7);
}

TEST_F(RasterWorldTest, PointMarkersOfEachKind) {
  struct Case {
    int kind;
    std::vector<std::pair<int, int>> on, off;
  } cases[] = {
      {1, {{-4, -4}, {4, 4}, {-4, 4}, {4, -4}, {0, 0}}, {{4, 0}, {0, 4}}},
      {2, {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}, {0, -4}, {-4, 0}, {0, 0}}, {{2, 2}}},
      {0, {{-4, 0}, {0, -4}, {4, 0}, {0, 4}, {-2, -2}, {0, 0}}, {{-4, -4}, {1, 0}}},
  };
  for (const Case& c : cases) {
    GraphicsDriver.ClearViewport();
    GraphicsDriver.SetColor(13);
    PointMarker(c.kind, 100, 100, 0);  // centre pixel (611, 231) in the viewport
    for (auto [dx, dy] : c.on)
      EXPECT_EQ(ShadowAt(1 + 611 + dx, 1 + 231 + dy), Palette[13]) << c.kind << ":" << dx << dy;
    for (auto [dx, dy] : c.off)
      EXPECT_EQ(ShadowAt(1 + 611 + dx, 1 + 231 + dy), Palette[0]) << c.kind << ":" << dx << dy;
    EXPECT_EQ(PenX, 611);
    EXPECT_EQ(PenY, 231);
  }
}

// A box lies outside the clip exactly when the pixels of its eight corners, each projected
// alone, all lie beyond one edge widened by the reach: flat and deep boxes, in the top and
// in turned views, just inside and just outside each edge.
TEST_F(RasterWorldTest, BoxesOutsideTheClipAreThoseWhoseCornersAllAre) {
  GraphicsDriver.SetViewport(100, 50, 600, 400);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> at(-900, 900), size(0, 60);
  int outside = 0, inside = 0;
  for (int view : {1, 3, 4, 8}) {
    RecallView(0, view);
    for (int k = 0; k < 3000; ++k) {
      const float x1 = at(rng), y1 = at(rng), z1 = k % 2 ? at(rng) : 0;
      const float x2 = x1 + size(rng), y2 = y1 + size(rng), z2 = k % 2 ? z1 + size(rng) : z1;
      const int reach = int(rng() % 5);
      int left = 1 << 30, right = -left, top = left, bottom = -left;
      for (int c = 0; c < 8; ++c) {
        int px, py;
        WorldToPixel(c & 1 ? x2 : x1, c & 2 ? y2 : y1, c & 4 ? z2 : z1, px, py);
        left = std::min(left, px), right = std::max(right, px);
        top = std::min(top, py), bottom = std::max(bottom, py);
      }
      const bool expected = right + reach < 0 || left - reach > 500 || bottom + reach < 0 ||
                            top - reach > 350;
      ASSERT_EQ(WorldBoxOutsideClip(x1, y1, z1, x2, y2, z2, reach), expected)
          << "view " << view << " box " << x1 << "," << y1 << "," << z1 << " .. " << x2 << ","
          << y2 << "," << z2 << " reach " << reach;
      (expected ? outside : inside) += 1;
    }
  }
  EXPECT_GT(outside, 1000);
  EXPECT_GT(inside, 1000);
}

// A polyline drawn at once (projected together, its lines inside the clip drawn without
// clipping) leaves every pixel, depth and the pen as its moves and lines one by one leave them.
// The polylines are awkward: ends on and one beyond each clip edge, beyond the framebuffer and
// the depth buffer with the clip still around them, points projecting on half pixels, points
// repeated at the same and at another depth, points far away or undefined, lines long and
// short, flat, steep and diagonal, hidden behind nearer ones, more points than one batch
// holds, and a polyline starting where the last one ended.
TEST_F(RasterWorldTest, PolylinesDrawAsTheirLinesOneByOne) {
  struct Case {
    int left, top, right, bottom;  // viewport
    int originX, originY;          // viewport pixel of the view's centre
    float scale, centreX, centreY;
    int colour;
    std::vector<Vec3> points;
  };
  // The viewport 100, 50 .. 600, 400 with the origin at its pixel 250, 175 and 1 mm per pixel:
  // world x -250 .. 250 and y 175 .. -175 are its pixels 0 .. 500 and 0 .. 350.
  auto edges = [](float z) {
    std::vector<Vec3> p;
    for (float x : {-251.f, -250.f, 250.f, 251.f})
      for (float y : {-176.f, -175.f, 175.f, 176.f}) p.push_back({x, y, z}), p.push_back({0, 0, z});
    return p;
  };
  std::vector<Vec3> spiral;
  for (int k = 0; k < 700; ++k)
    spiral.push_back({std::cos(k * 0.05f) * (20 + k * 0.3f), std::sin(k * 0.05f) * (20 + k * 0.3f),
                      float(k % 50 - 25)});
  const float inf = INFINITY, nan = NAN;
  const Case cases[] = {
      {100, 50, 600, 400, 250, 175, 1, 0, 0, 10, edges(5)},
      {100, 50, 600, 400, 250, 175, 1, 0, 0, 12, edges(-5)},  // behind, from the pen's point
      {100, 50, 600, 400, 250, 175, 1, 0, 0, 11,
       {{0.5f, 0.5f, 0}, {1.5f, -1.5f, 0}, {1.5f, -1.5f, 0}, {1.5f, -1.5f, 9}, {1.5f, -1.5f, 2},
        {2.5f, 30.5f, 9}, {2.5f, 30.5f, 9}, {-200, 31, 9}, {-200, 100, -9}, {-199, -150, 20},
        {150, 150, 0}, {150, 150, 0}, {0, 0, 30}, {-250, 10, 0}, {-250, -175, 0}, {250, -175, 0},
        {250, 175, 0}, {-251, 175, 0}}},
      {100, 50, 600, 400, 250, 175, 1, 0, 0, 13,
       {{0, 0, 0}, {1e30f, 3, 0}, {1, 2, 0}, {nan, 5, 0}, {4, 4, 0}, {inf, -inf, 0}, {3, 3, 0},
        {-1e6f, 1e6f, 0}, {5, 5, 1e9f}, {6, 6, -1e9f}, {20, 5, -1e9f}, {40, 5, 1e9f}}},
      {100, 50, 600, 400, 250, 175, 0.37f, 3.3f, -1.7f, 14, spiral},
      // The clip reaches beyond the framebuffer and its depth buffer (1024 x 768): its pixels
      // 0 .. 123 and 0 .. 167 are in them, world x -200 .. -77 and y 200 .. 33.
      {900, 600, 1300, 1000, 200, 200, 1, 0, 0, 9,
       {{-150, 100, 0}, {-77, 33, 0}, {-150, 100, 0}, {-76, 33, 0}, {-150, 100, 0}, {-77, 32, 0},
        {-150, 100, 0}, {-76, 32, 0}, {-190, -190, 0}, {-20, -20, 0}, {-150, 90, 5}, {50, 90, 5},
        {-77, 33, 5}, {-77, 33, 5}}},
      {0, 0, 1023, 767, 511, 383, 2.5f, 0, 0, 15, {{-1300, -960, 0}, {1300, 960, 0}, {-1300, 960, 0}}},
  };
  struct Picture {
    std::vector<uint32_t> pixels;
    std::vector<int32_t> depths;
    int penX, penY, penZ;
  };
  // Each case in its viewport and view, its polyline at once or point by point.
  auto drawCases = [&](bool together) {
    for (const Case& c : cases) {
      GraphicsDriver.SetViewport(c.left, c.top, c.right, c.bottom);
      ViewState.OriginX = c.originX, ViewState.OriginY = c.originY;
      ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = c.scale;
      ViewState.CentreX = c.centreX, ViewState.CentreY = c.centreY;
      GraphicsDriver.SetColor(c.colour);
      std::vector<float> x, y, z;
      for (const Vec3& p : c.points) x.push_back(p.x), y.push_back(p.y), z.push_back(p.z);
      if (together) {
        DepthPolyline3(x.data(), y.data(), z.data(), int(x.size()));
      } else {
        Move3(x[0], y[0], z[0]);
        for (size_t i = 1; i < x.size(); ++i) Line3(x[i], y[i], z[i]);
      }
    }
  };
  auto draw = [&](bool together) {
    GraphicsDriver.SetViewport(0, 0, 1023, 767);
    GraphicsDriver.ClearViewport();
    GraphicsDriver.ClearDepth();
    drawCases(together);
    Picture p{Snapshot(0, 0, 1023, 767), {}, PenX, PenY, PenZ};
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) p.depths.push_back(DepthAt(x, y));
    return p;
  };
  const Picture one = draw(false), together = draw(true);
  EXPECT_EQ(std::tie(together.penX, together.penY, together.penZ),
            std::tie(one.penX, one.penY, one.penZ));
  for (size_t i = 0; i < one.pixels.size(); ++i) {
    ASSERT_EQ(together.pixels[i], one.pixels[i]) << "pixel " << i % 1024 << "," << i / 1024;
    ASSERT_EQ(together.depths[i], one.depths[i]) << "depth " << i % 1024 << "," << i / 1024;
  }
  int coloured = 0;
  for (uint32_t c : one.pixels) coloured += c != Palette[0];
  EXPECT_GT(coloured, 3000);  // the polylines did draw

  // Through another device's table entries, the same calls in the same order.
  std::vector<std::tuple<char, int, int, int>> calls[2];
  static std::vector<std::tuple<char, int, int, int>>* into;
  GraphicsDriver.DepthMoveTo = [](int x, int y, int z) { into->push_back({'m', x, y, z}); };
  GraphicsDriver.DepthLineTo = [](int x, int y, int z) { into->push_back({'l', x, y, z}); };
  for (bool together : {false, true}) {
    into = &calls[together];
    drawCases(together);
  }
  EXPECT_EQ(calls[1], calls[0]);
  EXPECT_GT(calls[0].size(), 700u);
}

// The direct framebuffer path must give the pixels the table path gives on a device whose
// line leaves out its last pixel (the device the visible runs are written for).
// The framebuffer's device entries, reached through the table as any other device's.
void ReferencePixel(int x, int y, int c) { FbDevicePixel(x, y, c); }
void ReferenceXor(int x, int y, int c) { FbDeviceXorPixel(x, y, c); }
void ReferenceLine(int x1, int y1, int x2, int y2, int c) { FbDeviceLine(x1, y1, x2, y2, c); }

void RandomDrawing(unsigned seed) {
  std::mt19937 rng(seed);
  auto coord = [&] { return int(rng() % 320) - 60; };
  auto depth = [&] { return int(rng() % 200) - 100; };
  GraphicsDriver.SetViewport(20, 30, 220, 180);
  GraphicsDriver.MoveTo(-1, -1);  // a known depth mode for a first PutPixel
  for (int k = 0; k < 400; ++k) {
    GraphicsDriver.SetColor(1 + int(rng() % 15));
    GraphicsDriver.SetLineStyle(int(rng() % 5), 0, 1);
    GraphicsDriver.SetXorMode(rng() % 4 == 0);
    int x1 = coord(), y1 = coord(), x2 = coord(), y2 = coord();
    switch (rng() % 6) {
      case 0:
        GraphicsDriver.Line(x1, y1, x2, y2);
        break;
      case 1:
        GraphicsDriver.DepthLine(x1, y1, depth(), x2, y2, depth());
        break;
      case 2:
        GraphicsDriver.DepthMoveTo(x1, y1, depth());
        GraphicsDriver.DepthLineTo(x2, y2, depth());
        break;
      case 3:
        GraphicsDriver.DepthSpan(x1, y1, depth(), x2, y1, depth());
        break;
      case 4:
        GraphicsDriver.DepthSpan(x1, y1, depth(), x2, y2, depth());
        break;
      default:
        GraphicsDriver.PutPixel(x1, y1, int(rng() % 16));
        break;
    }
  }
  GraphicsDriver.SetXorMode(0);
  GraphicsDriver.SetLineStyle(0, 0, 1);
}

// A line back to the point just plotted is left out only while it would change nothing: a new
// colour, a cleared depth buffer or a pixel drawn over in between make it draw again.
TEST_F(RasterTest, ALineToThePointJustPlottedDrawsWhenAnythingChanged) {
  DepthEnabled = 1;
  GraphicsDriver.ClearDepth();
  GraphicsDriver.SetColor(10);
  GraphicsDriver.DepthMoveTo(50, 50, 5);
  GraphicsDriver.DepthLineTo(50, 50, 5);
  EXPECT_EQ(ShadowAt(50, 50), Palette[10]);
  GraphicsDriver.SetColor(12);
  GraphicsDriver.DepthLineTo(50, 50, 5);
  EXPECT_EQ(ShadowAt(50, 50), Palette[12]) << "a new colour";
  GraphicsDriver.ClearDepth();
  EXPECT_EQ(DepthAt(50, 50), ClearedDepth);
  GraphicsDriver.DepthLineTo(50, 50, 5);
  EXPECT_EQ(DepthAt(50, 50), 5) << "a cleared depth buffer";
  GraphicsDriver.SetColor(14);
  GraphicsDriver.DepthLine(40, 50, 9, 60, 50, 9);  // nearer, over the point
  GraphicsDriver.SetColor(12);
  GraphicsDriver.DepthMoveTo(50, 50, 5);
  GraphicsDriver.DepthLineTo(50, 50, 5);
  EXPECT_EQ(ShadowAt(50, 50), Palette[14]) << "hidden behind the nearer line";
  GraphicsDriver.ClearDepth();
  GraphicsDriver.ClearBar(45, 45, 55, 55);
  GraphicsDriver.DepthLineTo(50, 50, 5);
  EXPECT_EQ(ShadowAt(50, 50), Palette[12]) << "a pixel cleared in between";
}

// The depth buffer's memory is filled only where drawing reaches: after a new start over the
// same memory, depths drawn before are gone, wherever the next lines fall.
TEST_F(RasterTest, DepthsOfAnEarlierStartAreGoneWithoutAClear) {
  DepthEnabled = 1;
  GraphicsDriver.SetColor(10);
  for (int y = 0; y < 700; y += 7) GraphicsDriver.DepthLine(0, y, 900, 1000, y + 3, 900);
  InitRaster();
  GraphicsDriver.SetViewport(0, 0, 1024, 768);
  DepthEnabled = 1;
  for (int y = 0; y < 700; y += 7) EXPECT_EQ(DepthAt(500, y + 1), ClearedDepth) << y;
  GraphicsDriver.SetColor(12);
  GraphicsDriver.DepthLine(0, 350, -500, 1000, 351, -500);
  GraphicsDriver.DepthMoveTo(2, 0, -600);  // a point alone, where a line stood before
  EXPECT_EQ(ShadowAt(500, 350), Palette[12]);
  EXPECT_EQ(DepthAt(500, 350), -500);
  EXPECT_EQ(ShadowAt(2, 0), Palette[12]);
}

TEST_F(RasterTest, DirectFramebufferPathMatchesTheTablePath) {
  DepthEnabled = 1;
  for (unsigned seed : {1u, 2u, 3u}) {
    GraphicsDriver.SetViewport(0, 0, 1024, 768);
    GraphicsDriver.ClearViewport();
    GraphicsDriver.ClearDepth();
    RandomDrawing(seed);
    const auto fast = Snapshot(0, 0, 260, 220);
    const std::vector<int32_t> fastDepth(DepthBuffer.begin(), DepthBuffer.end());

    GraphicsDriver.SetViewport(0, 0, 1024, 768);
    GraphicsDriver.ClearViewport();
    GraphicsDriver.ClearDepth();
    GraphicsDriver.DevicePixel = ReferencePixel;
    GraphicsDriver.DeviceXorPixel = ReferenceXor;
    GraphicsDriver.DeviceLine = ReferenceLine;
    GraphicsDriver.DeviceIsFramebuffer = IsNotFramebuffer;
    RandomDrawing(seed);
    UseFramebuffer();
    EXPECT_EQ(Snapshot(0, 0, 260, 220), fast) << "seed " << seed;
    size_t diff = 0;
    while (diff < fastDepth.size() && DepthBuffer[diff] == fastDepth[diff]) ++diff;
    EXPECT_EQ(diff, fastDepth.size())
        << "seed " << seed << " at " << diff % DepthWidth << "," << diff / DepthWidth;
  }
}

}  // namespace

namespace {

// A sheet a person can look at (raster_sheet.png in the test output): every line style, XOR
// over colours, markers, and a shaded and an outlined cube in the axonometric view 4, with
// a plane cutting through the shaded one.
TEST_F(RasterWorldTest, SheetOfStylesMarkersAndShadedCubes) {
  const Vec3 c[8] = {{0, 0, 0},  {80, 0, 0},  {80, 80, 0},  {0, 80, 0},
                     {0, 0, 80}, {80, 0, 80}, {80, 80, 80}, {0, 80, 80}};
  const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  auto cube = [&](float dx, int band) {
    for (const auto& f : faces) {
      Vec3 p[4];
      for (int i = 0; i < 4; ++i) p[i] = {c[f[i]].x + dx, c[f[i]].y, c[f[i]].z};
      ShadeBand = band;
      ShadedQuad(p[0], p[1], p[2], p[3]);
    }
  };
  // Line styles and XOR in pixels, top left.
  for (int style : {0, 2, 4}) {
    GraphicsDriver.SetLineStyle(style, 0, 1);
    GraphicsDriver.SetColor(15);
    for (int k = 0; k < 8; ++k)
      GraphicsDriver.Line(20 + style * 60, 20, 20 + style * 60 + 10 * k, 120);
  }
  GraphicsDriver.SetLineStyle(0, 0, 1);
  GraphicsDriver.SetColor(12);
  for (int y = 140; y < 200; y += 2) GraphicsDriver.Line(20, y, 280, y);
  GraphicsDriver.SetXorMode(1);
  GraphicsDriver.SetColor(15);
  for (int x = 20; x < 280; x += 3) GraphicsDriver.Line(x, 130, x + 20, 210);
  GraphicsDriver.SetXorMode(0);
  for (int kind = 0; kind < 3; ++kind) {
    GraphicsDriver.SetColor(11 + kind);
    PointMarker(kind, float(-480 + 20 * kind), 60, 0);
  }

  RecallView(0, 4);
  ShadeMode = 1;
  cube(-100, 3);
  // A square plane at half height, drawn after the cube: hidden inside it, visible outside.
  ShadeBand = 0;
  GraphicsDriver.SetColor(14);
  ShadedQuad({-140, -40, 40}, {20, -40, 40}, {20, 120, 40}, {-140, 120, 40});
  ShadeMode = 0;
  GraphicsDriver.SetColor(10);
  cube(150, 0);

  std::string path = TestOutputDir() + "/raster_sheet.png";
  ASSERT_TRUE(SaveScreenshot(path, 1024, 768));
  // The three visible faces of the shaded cube have three different shades.
  int px[3], py[3];
  const Vec3 centres[3] = {{-60, 40, 80}, {-60, 0, 40}, {-20, 40, 40}};  // top, front, right
  for (int i = 0; i < 3; ++i) WorldToPixel(centres[i].x, centres[i].y, centres[i].z, px[i], py[i]);
  uint32_t top = ShadowAt(px[0] + 1, py[0] + 1), front = ShadowAt(px[1] + 1, py[1] + 1),
           right = ShadowAt(px[2] + 1, py[2] + 1);
  EXPECT_NE(top, Palette[0]);
  EXPECT_NE(top, front);
  EXPECT_NE(front, right);
  EXPECT_NE(top, Palette[14]);  // the plane stays hidden inside the cube
}

}  // namespace
