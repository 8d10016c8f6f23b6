// Traversal of the current object: the per-type screen output, the extents and the dispatch.
#include "model/traversal.h"

#include <algorithm>
#include <cstdlib>

#include "base/scoped_swap.h"
#include "draw/console_text.h"
#include "model/named_hooks.h"
#include "model/dimensions.h"
#include "model/store.h"
#include "model/table_lines.h"
#include "platform/driver.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "draw/projection.h"
#include "draw/raster.h"
#include "draw/stroke_font.h"

int OutputMode;
int PathPenColour = 15;
int ExportColour = 15;
int FirstExtent = 0;
float ExtMinX = 0, ExtMinY = 0, ExtMaxX = 0, ExtMaxY = 0;

bool OutputStopped = false;
long long ObjectsOutput = 0, OutputObjectLimit = 0;
double UnknownObjectCount() { return 0; }
double (*PictureObjectCount)() = UnknownObjectCount;

void NoObjectWriter() {}
bool NoRetrace(int&) { return false; }
bool (*RetraceObject)(int& colour) = NoRetrace;
bool ObjectRetraced = false;

void (*OutputObject)();
void (*PenPathOutput)();
void (*GeoOutput)();
void (*DxfOutput)();
void (*TreOutput)();
void (*HpglOutput)();

namespace {
Vec3 PointAt(int i) {
  Vec3 p{0, 0, 0};
  GetPoint(i, p.x, p.y, p.z);
  return p;
}

void MoveToPoint(int i) {
  Vec3 p = PointAt(i);
  Move3(p.x, p.y, p.z);
}
void LineToPoint(int i) {
  Vec3 p = PointAt(i);
  Line3(p.x, p.y, p.z);
}

// One element by the first rule that applies. Elements without points, and facets with fewer
// points than their corners, draw nothing (they would reach into the next element's points).
void DrawElement(int s, int e, int t) {
  const int a = std::abs(s);
  if (e < a) return;
  if (a == e) {
    Vec3 p = PointAt(a);
    PointMarker(0, p.x, p.y, p.z);
  } else if (s > 0 && t <= Polyline && e <= MemoryPoints && Move3 == DepthMove3 &&
             Line3 == DepthLine3) {
    // The moves and lines of the default hooks, with the points projected together.
    DepthPolyline3(&PointX[a], &PointY[a], &PointZ[a], e - a + 1);
  } else if (s > 0 && t <= Polyline) {
    MoveToPoint(a);
    for (int k = a + 1; k <= e; ++k) LineToPoint(k);
  } else if (s < 0 || t == SegmentList) {
    for (int k = a; k + 1 <= e; k += 2) {
      MoveToPoint(k);
      LineToPoint(k + 1);
    }
  } else if (t == Triangle) {
    if (e >= a + 2) ShadedTriangle(PointAt(a), PointAt(a + 1), PointAt(a + 2));
  } else if (t == QuadStrip) {
    for (int k = a; k + 3 <= e; k += 2)
      ShadedQuad(PointAt(k), PointAt(k + 1), PointAt(k + 3), PointAt(k + 2));
  } else if (t == Quad) {
    if (e >= a + 3) ShadedQuad(PointAt(a), PointAt(a + 1), PointAt(a + 2), PointAt(a + 3));
  }
}

// Half-size in pixels of what an element may draw around its points (the point marker).
constexpr int MarkerReach = 4;

// True when every element of the object is a polyline, a segment list or a point, all its
// points are in memory and their bounding box projects wholly outside the clip rectangle (a
// point marker's reach included): then nothing of its elements would show, lines lying within
// the hull of their ends.
bool ElementsOutsideView(int count) {
  if (Move3 != DepthMove3 || Line3 != DepthLine3 || PointCount < 1 || PointCount > MemoryPoints ||
      count >= MemoryElements)
    return false;
  for (int i = 1; i <= count; ++i) {
    const int t = ElementTypeOf[i];
    if (ElementStart[i] > 0 && t != Polyline && t != SegmentList && t != 0) return false;
  }
  float lo[3] = {PointX[1], PointY[1], PointZ[1]}, hi[3] = {lo[0], lo[1], lo[2]};
  for (int k = 2; k <= PointCount; ++k) {
    lo[0] = std::min(lo[0], PointX[k]), hi[0] = std::max(hi[0], PointX[k]);
    lo[1] = std::min(lo[1], PointY[k]), hi[1] = std::max(hi[1], PointY[k]);
    lo[2] = std::min(lo[2], PointZ[k]), hi[2] = std::max(hi[2], PointZ[k]);
  }
  if (!(lo[0] == lo[0] && lo[1] == lo[1] && lo[2] == lo[2] && hi[0] == hi[0] && hi[1] == hi[1] &&
        hi[2] == hi[2]))
    return false;  // an undefined coordinate: no bound
  return WorldBoxOutsideClip(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2], MarkerReach);
}

// Leaves the pen where drawing elements 1..count would have left it: at the last point the
// last element with points drew to, or at its marker's centre. The point lies outside the clip
// rectangle, so the move plots nothing.
void PenAfterElements(int count) {
  for (int i = count; i >= 1; --i) {
    int s = 0, e = -1, t = 0, colour = 0;
    GetElement(i, s, e, t, colour);
    const int a = std::abs(s);
    if (e < a) continue;
    if (a == e) {
      int px, py;
      WorldToPixel(PointX[a], PointY[a], PointZ[a], px, py);
      GraphicsDriver.MoveTo(px, py);
      return;
    }
    const int last = s > 0 && t <= Polyline ? e : a + 2 * ((e - a + 1) / 2) - 1;
    Move3(PointX[last], PointY[last], PointZ[last]);
    return;
  }
}

void WidenByText(int j, float& x1, float& y1, float& x2, float& y2) {
  std::string s;
  float ax, ay, az, bx, by, bz, cx, cy, cz;
  int style;
  GetText(j, s, ax, ay, az, bx, by, bz, cx, cy, cz, style);
  ExtentAdd(ax, ay, az, x1, y1, x2, y2);
  ExtentAdd(bx, by, bz, x1, y1, x2, y2);
  ExtentAdd(cx, cy, cz, x1, y1, x2, y2);
  ExtentAdd(bx + cx - ax, by + cy - ay, bz + cz - az, x1, y1, x2, y2);  // the fourth corner
}
}  // namespace

void DrawTextBox(const std::string& s, int x1, int y1, int x2, int y2, int x3, int y3, int style) {
  void (*previous)(float, float, float, int) = StrokeTo;
  StrokeTo = PixelStrokeTo;
  StrokeText(s, Vec3{float(x1), float(y1), 0}, Vec3{float(x2), float(y2), 0},
             Vec3{float(x3), float(y3), 0}, style);
  StrokeTo = previous;
}

void DrawObject() {
  const int count = StoredElementCount();
  const bool hidden = ElementsOutsideView(count);
  int traceColour = 0;
  const bool retrace = !hidden && RetraceObject(traceColour);
  const int pictureColour = DrawingColour();
  if (retrace) GraphicsDriver.SetColor(traceColour);
  bool stopped = false;
  int drawn = 0;
  for (int i = 1; i <= count; ++i) {
    if (GraphicsDriver.KeyPressed()) {
      stopped = true;
      break;
    }
    drawn = i;
    if (hidden) continue;
    int s = 0, e = -1, t = 0, colour = 0;
    GetElement(i, s, e, t, colour);
    DrawElement(s, e, t);
  }
  if (retrace) GraphicsDriver.SetColor(pictureColour);
  ObjectRetraced = retrace && !stopped;
  if (hidden) PenAfterElements(drawn);
  GraphicsDriver.SetLineStyle(0, 0, 1);
  for (int j = 1; !stopped && j <= TextCount; ++j) {
    if (GraphicsDriver.KeyPressed()) break;
    std::string s;
    float ax, ay, az, bx, by, bz, cx, cy, cz;
    int style = 0;
    GetText(j, s, ax, ay, az, bx, by, bz, cx, cy, cz, style);
    int p1x, p1y, p2x, p2y, p3x, p3y;
    WorldToPixel(ax, ay, az, p1x, p1y);
    WorldToPixel(bx, by, bz, p2x, p2y);
    WorldToPixel(cx, cy, cz, p3x, p3y);
    DrawTextBox(s, p1x, p1y, p2x, p2y, p3x, p3y, style);
  }
  GraphicsDriver.SetLineStyle(0, 0, 1);
}

void AddObjectExtents(float& x1, float& y1, float& x2, float& y2) {
  const bool hasElements = StoredElementCount() > 0;
  if (FirstExtent > 0) {
    if (hasElements) {
      Vec3 p = PointAt(1);
      ExtentStart(p.x, p.y, p.z, x1, y1, x2, y2);
      FirstExtent = 0;
    } else if (TextCount > 0) {
      const TextRecord& t = TextTable[1];
      ExtentStart(t.X1, t.Y1, t.Z1, x1, y1, x2, y2);
      FirstExtent = 0;
    }
  }
  if (hasElements) {
    for (int i = 1; i <= PointCount; ++i) {
      Vec3 p = PointAt(i);
      ExtentAdd(p.x, p.y, p.z, x1, y1, x2, y2);
    }
  }
  for (int j = 1; j <= TextCount; ++j) WidenByText(j, x1, y1, x2, y2);
}

void ReplayPicture(int mode) {
  ScopedSwap outputMode(OutputMode, mode);
  WID_RIS();
}

void ObjectExtents(float& x1, float& y1, float& x2, float& y2) {
  FirstExtent = 1;
  ReplayPicture(OutputToExtents);
  x1 = ExtMinX, y1 = ExtMinY, x2 = ExtMaxX, y2 = ExtMaxY;
}

void StartOutput() {
  OutputStopped = false;
  ObjectsOutput = OutputObjectLimit = 0;
}

bool OutputStopRequested() {
  if (OutputStopped) return true;
  if (OutputObjectLimit > 0 && ObjectsOutput >= OutputObjectLimit) return true;
  if (OutputMode == OutputToScreen || OutputMode == OutputToExtents)
    return GraphicsDriver.KeyPressed();
  if (CloseRequestPosted()) return OutputStopped = true;
  while (GraphicsDriver.KeyPressed()) {
    const uint8_t key = GraphicsDriver.ReadKeyByte();
    if (key == 0) GraphicsDriver.ReadRawKeyByte();  // the second byte of an extended key
    if (key == KeyEsc) return OutputStopped = true;
  }
  return false;
}

void DispatchObject() {
  ++ObjectsOutput;
  switch (OutputMode) {
    case OutputToScreen:
      DrawObject();
      break;
    case OutputToExtents:
      AddObjectExtents(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY);
      break;
    case OutputToPenPath:
      DrawObject();
      PathPenColour = DrawingColour();
      PenPathOutput();
      break;
    case OutputToGeo:
    case OutputToDxf:
    case OutputToTre:
    case OutputToHpgl:
      DrawObject();
      ExportColour = DrawingColour();
      if (OutputMode == OutputToGeo) GeoOutput();
      if (OutputMode == OutputToDxf) DxfOutput();
      if (OutputMode == OutputToTre) TreOutput();
      if (OutputMode == OutputToHpgl) HpglOutput();
      break;
    default:
      break;
  }
}

void InitTraversal() {
  OutputMode = OutputToScreen;
  PathPenColour = 15;
  ExportColour = 15;
  FirstExtent = 0;
  ExtMinX = ExtMinY = ExtMaxX = ExtMaxY = 0;
  OutputObject = DispatchObject;
  PenPathOutput = NoObjectWriter;
  GeoOutput = NoObjectWriter;
  DxfOutput = NoObjectWriter;
  TreOutput = NoObjectWriter;
  HpglOutput = NoObjectWriter;
  RetraceObject = NoRetrace;
  ObjectRetraced = false;
  StartOutput();
  PictureObjectCount = UnknownObjectCount;
  WID_GRAN = ObjectExtents;
}

void InitDrawingModel() {
  InitStore();
  InitDimensions();
  InitTableLines();
  InitTraversal();
}
