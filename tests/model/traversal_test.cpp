// Traversal: how DrawObject draws each element type and the texts, interruption by a waiting
// key, the extents (with the texts' fourth corners) and the dispatch by OutputMode.
#include "model/traversal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/console_text.h"
#include "model/named_hooks.h"
#include "model/store.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "platform/window.h"
#include "support/test_support.h"
#include "draw/projection.h"
#include "draw/raster.h"

namespace {

// What the screen output did, in order: world moves and lines, and pixel moves and lines.
struct Step {
  char op;  // 'M' Move3, 'L' Line3, 'm' pixel MoveTo, 'l' pixel LineTo
  float x, y, z;
  bool operator==(const Step& o) const { return op == o.op && x == o.x && y == o.y && z == o.z; }
};
std::vector<Step> Steps;
std::vector<std::string> Writers;

void RecMove3(float x, float y, float z) { Steps.push_back({'M', x, y, z}); }
void RecLine3(float x, float y, float z) { Steps.push_back({'L', x, y, z}); }
void RecMoveTo(int x, int y) { Steps.push_back({'m', float(x), float(y), 0}); }
void RecLineTo(int x, int y) { Steps.push_back({'l', float(x), float(y), 0}); }

std::ostream& operator<<(std::ostream& os, const Step& s) {
  return os << s.op << "(" << s.x << "," << s.y << "," << s.z << ")";
}

class TraversalTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    InitView();
    Steps.clear();
    Writers.clear();
    Move3 = RecMove3;
    Line3 = RecLine3;
    GraphicsDriver.MoveTo = RecMoveTo;
    GraphicsDriver.LineTo = RecLineTo;
    ShadeMode = 0;  // facets as outlines through Move3 and Line3
  }
  // An object of one element of the given type over the points (i, 10 i, 0), i = 1..n.
  void OneElement(int type, int n) {
    BeginObject();
    if (type == SegmentList)
      StartSegments();
    else
      PutElementEntry(++ElementCount, PointCount + 1, type, 15), ElementStart[0] = ElementCount;
    for (int i = 1; i <= n; ++i) AddPoint(float(i), 10.0f * i, 0);
    EndObject();
  }
  static Step M(int i) { return {'M', float(i), 10.0f * i, 0}; }
  static Step L(int i) { return {'L', float(i), 10.0f * i, 0}; }
  // The outline of a facet through points a, b, c (, d) as the drawing layer draws it.
  static std::vector<Step> Outline(std::vector<int> idx) {
    float mx = 0, my = 0;
    for (int i : idx) mx += float(i), my += 10.0f * i;
    mx /= idx.size(), my /= idx.size();
    std::vector<Step> out;
    for (size_t k = 0; k <= idx.size(); ++k) {
      int i = idx[k % idx.size()];
      out.push_back(
          {k == 0 ? 'M' : 'L', 0.9f * float(i) + 0.1f * mx, 0.9f * (10.0f * i) + 0.1f * my, 0});
    }
    return out;
  }
};

TEST_F(TraversalTest, OnePointIsAMarkerWhateverTheType) {
  for (int type :
       {int(Polyline), int(SegmentList), int(Triangle), int(Quad), int(QuadStrip), 0, 9}) {
    Steps.clear();
    OneElement(type, 1);
    DrawObject();
    int cx, cy;
    WorldToPixel(1, 10, 0, cx, cy);
    std::vector<Step> diamond = {
        {'m', float(cx - 4), float(cy), 0}, {'l', float(cx), float(cy - 4), 0},
        {'l', float(cx + 4), float(cy), 0}, {'l', float(cx), float(cy + 4), 0},
        {'l', float(cx - 4), float(cy), 0}, {'m', float(cx), float(cy), 0}};
    EXPECT_EQ(Steps, diamond) << "type " << type;
  }
}

TEST_F(TraversalTest, EachTypeByItsRule) {
  struct {
    const char* name;
    int type, points;
    std::vector<Step> expected;
  } cases[] = {
      {"polyline", Polyline, 4, {M(1), L(2), L(3), L(4)}},
      {"type 0 as polyline", 0, 2, {M(1), L(2)}},
      {"segments, odd point left", SegmentList, 5, {M(1), L(2), M(3), L(4)}},
      {"unknown type", 9, 3, {}},
  };
  for (const auto& c : cases) {
    Steps.clear();
    OneElement(c.type, c.points);
    DrawObject();
    EXPECT_EQ(Steps, c.expected) << c.name;
  }
}

TEST_F(TraversalTest, NegativeStartIsASegmentListEvenAsPolyline) {
  OneElement(Polyline, 4);
  PutElementEntry(1, -1, Polyline, 15);
  DrawObject();
  EXPECT_EQ(Steps, (std::vector<Step>{M(1), L(2), M(3), L(4)}));
}

TEST_F(TraversalTest, Facets) {
  struct {
    const char* name;
    int type, points;
    std::vector<std::vector<int>> facets;
  } cases[] = {
      {"triangle, fourth point ignored", Triangle, 4, {{1, 2, 3}}},
      {"quad", Quad, 4, {{1, 2, 3, 4}}},
      {"quad strip of 6", QuadStrip, 6, {{1, 2, 4, 3}, {3, 4, 6, 5}}},
      {"quad strip of 7", QuadStrip, 7, {{1, 2, 4, 3}, {3, 4, 6, 5}}},
      // Too few corners: nothing, rather than corners taken from beyond the element.
      {"triangle of 2", Triangle, 2, {}},
      {"quad of 3", Quad, 3, {}},
  };
  for (const auto& c : cases) {
    Steps.clear();
    OneElement(c.type, c.points);
    DrawObject();
    std::vector<Step> expected;
    for (const auto& f : c.facets) {
      std::vector<Step> o = Outline(f);
      expected.insert(expected.end(), o.begin(), o.end());
    }
    EXPECT_EQ(Steps, expected) << c.name;
  }
}

TEST_F(TraversalTest, ElementWithoutPointsDrawsNothing) {
  BeginObject();
  StartPolyline();
  StartPolyline();
  AddPoint(1, 10, 0);
  AddPoint(2, 20, 0);
  EndObject();
  DrawObject();
  EXPECT_EQ(Steps, (std::vector<Step>{M(1), L(2)}));
}

TEST_F(TraversalTest, TextsFillTheirBoxOnScreen) {
  FitView(0, 0, 100, 50);
  BeginObject();
  AddText("-0", 10, 10, 0, 30, 10, 0, 10, 20, 0, 0);
  EndObject();
  DrawObject();
  ASSERT_FALSE(Steps.empty());
  int x1, y1, x2, y2, x3, y3;
  WorldToPixel(10, 10, 0, x1, y1);
  WorldToPixel(30, 10, 0, x2, y2);
  WorldToPixel(10, 20, 0, x3, y3);
  for (const Step& s : Steps) {
    EXPECT_TRUE(s.op == 'm' || s.op == 'l');
    EXPECT_GE(s.x, x1 - 1);
    EXPECT_LE(s.x, x2 + 1);
    EXPECT_LE(s.y, y1 + 1);
    EXPECT_GE(s.y, y3 - 1);
  }
}

TEST_F(TraversalTest, AWaitingKeyStopsBeforeTheFirstElementAndTheTexts) {
  OneElement(Polyline, 3);
  AddText("X", 0, 0, 0, 10, 0, 0, 0, 5, 0, 0);
  PushKeyByte('q');
  DrawObject();
  EXPECT_TRUE(Steps.empty());
  EXPECT_EQ(KeyQueue.count, 1);  // not consumed
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'q');
  DrawObject();
  EXPECT_FALSE(Steps.empty());
}

// ---- Extents ----------------------------------------------------------------------------

struct TextPicture {
  float x1, y1, x2, y2, x3, y3;
};
TextPicture Picture;
int PictureObjects = 0;
void DrawTextPicture() {
  for (int k = 0; k < PictureObjects; ++k) {
    BeginObject();
    AddText("T", Picture.x1, Picture.y1, 0, Picture.x2, Picture.y2, 0, Picture.x3, Picture.y3, 0,
            0);
    EndObject();
    OutputObject();
  }
}

TEST_F(TraversalTest, ExtentsOfTextsIncludeTheFourthCorner) {
  WID_RIS = DrawTextPicture;
  PictureObjects = 1;
  struct {
    TextPicture text;
    float x1, y1, x2, y2;
  } cases[] = {
      {{0, 0, 10, 0, 0, 4}, 0, 0, 10, 4},
      {{5, 5, 15, 5, 5, 9}, 5, 5, 15, 9},      // seeded from P1, not from 0
      {{0, 0, 10, 0, 3, 4}, 0, 0, 13, 4},      // sheared: only P2 + P3 - P1 reaches x = 13
      {{0, 0, 10, 10, -4, 4}, -4, 0, 10, 14},  // turned: the fourth corner is the top
  };
  for (const auto& c : cases) {
    Picture = c.text;
    float x1, y1, x2, y2;
    ObjectExtents(x1, y1, x2, y2);
    EXPECT_FLOAT_EQ(x1, c.x1);
    EXPECT_FLOAT_EQ(y1, c.y1);
    EXPECT_FLOAT_EQ(x2, c.x2);
    EXPECT_FLOAT_EQ(y2, c.y2);
    EXPECT_EQ(OutputMode, 0);
  }
  EXPECT_TRUE(Steps.empty());  // nothing was drawn

  // A picture that outputs nothing keeps the previous rectangle.
  PictureObjects = 0;
  float x1, y1, x2, y2;
  ObjectExtents(x1, y1, x2, y2);
  EXPECT_FLOAT_EQ(x1, -4);
  EXPECT_FLOAT_EQ(y2, 14);
}

void DrawPointsPicture() {
  BeginObject();
  StartPolyline();
  AddPoint(1, 2, 3);
  AddPoint(-4, 5, 6);
  EndObject();
  OutputObject();
}

TEST_F(TraversalTest, ExtentsAreInViewCoordinatesAndIgnoreKeys) {
  WID_RIS = DrawPointsPicture;
  RecallView(0, 3);  // the front view: screen x = world x, screen y = world z
  PushKeyByte('k');
  float x1, y1, x2, y2;
  ObjectExtents(x1, y1, x2, y2);
  EXPECT_FLOAT_EQ(x1, -4);
  EXPECT_FLOAT_EQ(x2, 1);
  EXPECT_FLOAT_EQ(y1, 3);
  EXPECT_FLOAT_EQ(y2, 6);
  EXPECT_EQ(KeyQueue.count, 1);
  // Installed as WID_GRAN at start-up.
  float a, b, c, d;
  WID_GRAN(a, b, c, d);
  EXPECT_FLOAT_EQ(a, -4);
  EXPECT_FLOAT_EQ(d, 6);
}

// ---- Dispatch ---------------------------------------------------------------------------

void WritePen() { Writers.push_back("pen " + std::to_string(PathPenColour)); }
void WriteGeo() { Writers.push_back("geo " + std::to_string(ExportColour)); }
void WriteDxf() { Writers.push_back("dxf " + std::to_string(ExportColour)); }
void WriteTre() { Writers.push_back("tre " + std::to_string(ExportColour)); }
void WriteHpgl() { Writers.push_back("hpgl " + std::to_string(ExportColour)); }

TEST_F(TraversalTest, DispatchByOutputMode) {
  PenPathOutput = WritePen;
  GeoOutput = WriteGeo;
  DxfOutput = WriteDxf;
  TreOutput = WriteTre;
  HpglOutput = WriteHpgl;
  struct {
    int mode;
    bool drawn;
    std::vector<std::string> writers;
  } cases[] = {
      {0, true, {}},         {1, false, {}},         {2, true, {"pen 12"}},
      {3, true, {"geo 12"}}, {4, true, {"dxf 12"}},  {5, true, {"tre 12"}},
      {6, false, {}},        {7, true, {"hpgl 12"}}, {-1, false, {}},
  };
  OneElement(Polyline, 2);
  for (const auto& c : cases) {
    Steps.clear();
    Writers.clear();
    PathPenColour = ExportColour = 15;
    SetColourAndShade(12);
    OutputMode = c.mode;
    OutputObject();
    OutputMode = 0;
    EXPECT_EQ(!Steps.empty(), c.drawn) << "mode " << c.mode;
    EXPECT_EQ(Writers, c.writers) << "mode " << c.mode;
  }
}

// Files and prints take the drawing's own colours, whatever background the screen shows.
TEST_F(TraversalTest, ExportsKeepColoursUnderEveryScheme) {
  DxfOutput = WriteDxf;
  PenPathOutput = WritePen;
  OneElement(Polyline, 2);
  for (int scheme = 0; scheme <= 4; ++scheme) {
    GraphicsDriver.SetScheme(scheme);
    for (int colour : {0, 7, 8, 15}) {
      Writers.clear();
      SetColourAndShade(colour);
      BeginObject();
      EXPECT_EQ(ObjectColour, colour) << "scheme " << scheme;
      OneElement(Polyline, 2);
      for (int mode : {4, 2}) {
        OutputMode = mode;
        OutputObject();
      }
      OutputMode = 0;
      const std::string c = std::to_string(colour);
      EXPECT_EQ(Writers, (std::vector<std::string>{"dxf " + c, "pen " + c}))
          << "scheme " << scheme;
    }
  }
}

TEST_F(TraversalTest, AKeyShortensTheScreenButNotTheFile) {
  DxfOutput = WriteDxf;
  OneElement(Polyline, 2);
  PushKeyByte(27);
  SetColourAndShade(11);
  OutputMode = 4;
  OutputObject();
  OutputMode = 0;
  EXPECT_TRUE(Steps.empty());
  EXPECT_EQ(Writers, std::vector<std::string>{"dxf 11"});
}

}  // namespace

namespace {

// With the drawing layer's own world hooks an object wholly outside the window is not drawn;
// what it leaves behind (pixels, pen, depth mode) must be what drawing it would have left.
// Wrapping the hooks turns the shortcut off, giving the reference.
void WrappedMove3(float x, float y, float z) { DepthMove3(x, y, z); }
void WrappedLine3(float x, float y, float z) { DepthLine3(x, y, z); }

struct PenState {
  int x, y, z, depthMode;
  bool operator==(const PenState& o) const {
    return x == o.x && y == o.y && z == o.z && depthMode == o.depthMode;
  }
};

class CullTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    InitView();
    SetWindowViewport();
    DepthEnabled = 1;
  }
  // Draws the current object with the shortcut on or off; the pen state afterwards.
  PenState Draw(bool shortcut) {
    Move3 = shortcut ? DepthMove3 : WrappedMove3;
    Line3 = shortcut ? DepthLine3 : WrappedLine3;
    GraphicsDriver.ClearViewport();
    GraphicsDriver.ClearDepth();
    PenX = PenY = PenZ = 7;
    DrawObject();
    return {PenX, PenY, PenZ, DepthMode};
  }
};

TEST_F(CullTest, AnObjectOutsideTheWindowLeavesWhatDrawingItWould) {
  struct Case {
    const char* name;
    float dx, dy;   // where the object is moved, mm (the window is about 1 mm per pixel)
    int lastType;   // type of the last element
    int lastCount;  // its points
  };
  const Case cases[] = {
      {"FarRightPolyline", 5000, 0, Polyline, 4},
      {"FarBelowSegmentsOddCount", 0, -5000, SegmentList, 5},
      {"JustBeyondTheLeftEdgeMarker", -560, 0, Polyline, 1},
      {"InsideIsDrawn", 0, 0, SegmentList, 4},
      {"AcrossTheEdge", 480, 0, Polyline, 3},
  };
  for (const Case& c : cases) {
    BeginObject();
    StartPolyline();
    for (int i = 0; i < 6; ++i) AddPoint(c.dx + 10.0f * i, c.dy + 3.0f * i * i, 2.0f * i);
    if (c.lastType == SegmentList) StartSegments(); else StartPolyline();
    for (int i = 0; i < c.lastCount; ++i) AddPoint(c.dx - 20.0f * i, c.dy + 7.0f * i, -1.0f * i);
    EndObject();
    const PenState reference = Draw(false);
    const LargePixels pixels = ShadowMap;
    const PenState culled = Draw(true);
    EXPECT_TRUE(culled == reference) << c.name << ": pen " << culled.x << "," << culled.y << ","
                                     << culled.z << " instead of " << reference.x << ","
                                     << reference.y << "," << reference.z;
    EXPECT_TRUE(ShadowMap == pixels) << c.name;
  }
}

}  // namespace
