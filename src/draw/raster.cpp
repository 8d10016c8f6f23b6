// The entries of the primitive drawing layer (viewport, colour schemes, XOR, line styles,
// moves and lines, spans, depth clears) over its line walkers, and the world-space drawing
// built on them: projected moves and lines, markers, facets.
#include "draw/raster.h"

#include <algorithm>
#include <cstdlib>

#include "draw/line_walk.h"
#include "draw/projection.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"

// The colour as the last SetColor gave it, before the colour scheme maps it to CurrentColor.
int UnmappedColour;
int ShadeBase, ShadeLevels, BandSize, ShadeBand, ShadeMode;
void (*Move3)(float x, float y, float z);
void (*Line3)(float x, float y, float z);

namespace {
using namespace raster_internal;

// A depth held between the cleared depth and that of the depth-less entries: however deep
// the zoom, what lies in front of the viewer is drawn.
int HeldDepth(int pz) { return std::clamp(pz, int(ClearedDepth), int(NoDepth)); }

void PixelAndDepth(float x, float y, float z, int& px, int& py, int& pz) {
  WorldToPixelDepth(x, y, z, px, py, pz);
  pz = HeldDepth(pz);
}

Segment Shifted(int x1, int y1, int z1, int x2, int y2, int z2) {
  return {Hold(i64(x1) + OriginLeft), Hold(i64(y1) + OriginTop), z1,
          Hold(i64(x2) + OriginLeft), Hold(i64(y2) + OriginTop), z2};
}

void LineBetween(int x1, int y1, int z1, int x2, int y2, int z2) {
  Begin(CurrentColor);
  DrawLine(Shifted(x1, y1, z1, x2, y2, z2));
  End();
}

// The last pixel a solid line or a move plotted on the framebuffer, with everything that
// decided what it became: a line to the same point at the same depth right after it (the
// chords of a small curve that round to one pixel) would plot it again and change nothing,
// so it is left out. The versions tell that nothing else has drawn or cleared since.
struct PlottedPixel {
  bool valid;
  i64 x, y;
  int z, depthMode;
  uint32_t rgb;
  uint64_t frame, depth;
};
PlottedPixel LastPlotted;

// After a plot of viewport point (x, y) at depth z outside XOR mode.
void NotePlotted(int x, int y, int z) {
  const i64 ax = i64(x) + OriginLeft, ay = i64(y) + OriginTop;
  LastPlotted.valid = Device.fast && ax >= ClipLeft && ax <= ClipRight && ay >= ClipTop &&
                      ay <= ClipBottom && FastInside(ax, ay);
  if (LastPlotted.valid)
    LastPlotted = {true, ax, ay, z, DepthMode, Device.rgb, FramebufferVersion, DepthVersion};
}

bool AlreadyPlotted(int x, int y, int z) {
  const PlottedPixel& p = LastPlotted;
  return p.valid && p.frame == FramebufferVersion && p.depth == DepthVersion && p.z == z &&
         p.x == i64(x) + OriginLeft && p.y == i64(y) + OriginTop && p.depthMode == DepthMode &&
         p.rgb == Palette[std::clamp(CurrentColor, 0, PaletteSize - 1)] && GraphicsDriver.DeviceIsFramebuffer();
}

// The move: plots the point (XOR pixel in XOR mode, else a depth pixel) and sets the pen.
void MovePen(int x, int y, int z) {
  i64 ax = i64(x) + OriginLeft, ay = i64(y) + OriginTop;
  if (ax >= ClipLeft && ax <= ClipRight && ay >= ClipTop && ay <= ClipBottom) {
    Begin(CurrentColor);
    if (XorMode)
      DevXor(ax, ay);
    else
      DepthPixel(ax, ay, z);
    End();
    if (!XorMode) NotePlotted(x, y, z);
  }
  PenX = x, PenY = y, PenZ = z;
}

// ---- Entries of the graphics table ----

void RasterSetViewport(int x1, int y1, int x2, int y2) {
  GraphicsDriver.ClipDevice(x1, y1, x2, y2);
  ClipLeft = x1, ClipTop = y1, ClipRight = x2, ClipBottom = y2;
  OriginLeft = x1, OriginTop = y1;
  EnsureDepthSize(ShadowWidth, ShadowHeight);
}

void RasterClearViewport() { GraphicsDriver.ClearBar(ClipLeft, ClipTop, ClipRight, ClipBottom); }

void RasterSetColor(int c) {
  UnmappedColour = c;
  CurrentColor = SchemeColour(GraphicsDriver.GetScheme(), c);
  GraphicsDriver.SelectPen(CurrentColor);
}

int RasterGetColor() { return CurrentColor; }
void RasterSetXorMode(int flag) { XorMode = flag; }
void RasterSetLineStyle(int style, int, int) { LineStyle = style; }

void RasterPutPixel(int x, int y, int colour) {
  i64 ax = i64(x) + OriginLeft, ay = i64(y) + OriginTop;
  if (ax < ClipLeft || ax > ClipRight || ay < ClipTop || ay > ClipBottom) return;
  Begin(colour);
  if (XorMode)
    DevXor(ax, ay);
  else
    DepthPixel(ax, ay, 0);
  End();
}

void RasterMoveTo(int x, int y) {
  DepthMode = 0;
  MovePen(x, y, NoDepth);
}

// The line to a point, then the move's plot of that point. A solid line outside XOR mode has
// drawn that pixel already, at the same depth, so the plot would change nothing and is left
// out; in XOR mode it turns the line's end pixel back, and dotted and dashed lines may have
// left it out.
void LineToPen(int x, int y, int z) {
  if (XorMode || LineStyle != 0) {
    LineBetween(PenX, PenY, PenZ, x, y, z);
    return MovePen(x, y, z);
  }
  if (x == PenX && y == PenY && z == PenZ && AlreadyPlotted(x, y, z)) return;
  LineBetween(PenX, PenY, PenZ, x, y, z);
  NotePlotted(x, y, z);
  PenX = x, PenY = y, PenZ = z;
}

void RasterLineTo(int x, int y) {
  DepthMode = 0;
  LineToPen(x, y, NoDepth);
}

void RasterLine(int x1, int y1, int x2, int y2) {
  DepthMode = 0;
  LineBetween(x1, y1, NoDepth, x2, y2, NoDepth);
}

void RasterDepthMoveTo(int x, int y, int z) {
  DepthMode = DepthEnabled;
  MovePen(x, y, z);
}

void RasterDepthLineTo(int x, int y, int z) {
  DepthMode = DepthEnabled;
  LineToPen(x, y, z);
}

// RasterDepthLineTo to points 0..n-1 in turn. Solid depth-tested lines on the framebuffer whose
// ends lie inside the clip rectangle and the device clip (nearly all the lines of a picture)
// are drawn within one Begin and End, without clipping; the pixel they leave plotted, which
// NotePlotted would note after each, is noted once at the end.
void DepthLinesTo(const int* px, const int* py, const int* pz, int n) {
  DepthMode = DepthEnabled;
  if (XorMode || LineStyle != 0 || DepthMode <= 0 || !GraphicsDriver.DeviceIsFramebuffer()) {
    for (int i = 0; i < n; ++i) LineToPen(px[i], py[i], pz[i]);
    return;
  }
  Begin(CurrentColor);
  const i64 left = std::max(ClipLeft, Device.x1) - i64(OriginLeft);
  const i64 right = std::min(ClipRight, Device.x2 - 1) - i64(OriginLeft);
  const i64 top = std::max(ClipTop, Device.y1) - i64(OriginTop);
  const i64 bottom = std::min(ClipBottom, Device.y2 - 1) - i64(OriginTop);
  auto inside = [&](int x, int y) { return x >= left && x <= right && y >= top && y <= bottom; };
  bool drawn = false;     // lines drawn since Begin
  bool penShown = false;  // so far the pen's pixel is the last one plotted
  for (int i = 0; i < n; ++i) {
    const int x = px[i], y = py[i], z = pz[i];
    if (inside(PenX, PenY) && inside(x, y)) {
      if (x == PenX && y == PenY && z == PenZ && (penShown || AlreadyPlotted(x, y, z))) continue;
      DrawInsideLine(i64(PenX) + OriginLeft, i64(PenY) + OriginTop, PenZ, i64(x) + OriginLeft,
                     i64(y) + OriginTop, z);
      drawn = penShown = true;
      PenX = x, PenY = y, PenZ = z;
      continue;
    }
    if (drawn) End(), NotePlotted(PenX, PenY, PenZ), drawn = false;
    penShown = false;
    LineToPen(x, y, z);
    Begin(CurrentColor);
  }
  if (drawn) End(), NotePlotted(PenX, PenY, PenZ);
}

void RasterDepthLine(int x1, int y1, int z1, int x2, int y2, int z2) {
  DepthMode = DepthEnabled;
  LineBetween(x1, y1, z1, x2, y2, z2);
}

void RasterDepthSpan(int x1, int y1, int z1, int x2, int y2, int z2) {
  DepthMode = DepthEnabled;
  Begin(CurrentColor);
  DrawSpan(Shifted(x1, y1, z1, x2, y2, z2));
  End();
}

void RasterClearDepth() {
  if (DepthEnabled <= 0) return;
  EnsureDepthSize(ShadowWidth, ShadowHeight);
  int top = std::max(ClipTop, 0), bottom = std::min(ClipBottom, DepthHeight - 1);
  if (top > bottom) return;
  ClearDepthRows(top, bottom);
}

// ---- Facets ----

void Outline(const Vec3* p, int n) {
  float mx = 0, my = 0, mz = 0;
  for (int i = 0; i < n; ++i) mx += p[i].x, my += p[i].y, mz += p[i].z;
  mx /= n, my /= n, mz /= n;
  // Each corner pulled 10% toward the centre, so adjacent facets show as separate cells.
  Vec3 q[4];
  for (int i = 0; i < n; ++i)
    q[i] = {0.9f * p[i].x + 0.1f * mx, 0.9f * p[i].y + 0.1f * my, 0.9f * p[i].z + 0.1f * mz};
  Move3(q[0].x, q[0].y, q[0].z);
  for (int i = 1; i < n; ++i) Line3(q[i].x, q[i].y, q[i].z);
  Line3(q[0].x, q[0].y, q[0].z);
}

struct PixelPoint {
  i64 x, y, z;
};

i64 Along(i64 from, i64 to, i64 t, i64 span) { return from + t * (to - from) / NonZero(span); }

void FillTriangle(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  if (ShadeBand > 0) {
    float nx, ny, nz, len;
    UnitNormal(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z, p3.x - p1.x, p3.y - p1.y, p3.z - p1.z, nx, ny,
               nz, len);
    int colour;
    ShadeColour(nx, ny, nz, colour);
    if (colour == 0) return;
    GraphicsDriver.SetColor(colour);
  }
  PixelPoint v[3];
  const Vec3* p[3] = {&p1, &p2, &p3};
  for (int i = 0; i < 3; ++i) {
    int x, y, z;
    PixelAndDepth(p[i]->x, p[i]->y, p[i]->z, x, y, z);
    v[i] = {x, y, z};
  }
  if (v[0].y > v[1].y) std::swap(v[0], v[1]);
  if (v[0].y > v[2].y) std::swap(v[0], v[2]);
  if (v[1].y > v[2].y) std::swap(v[1], v[2]);
  // Rows outside the clip rectangle are rejected by every span, so they are not walked.
  i64 top = i64(ClipTop) - OriginTop, bottom = i64(ClipBottom) - OriginTop;
  const PixelPoint &a = v[0], &b = v[1], &c = v[2];
  for (i64 y = std::max(a.y, top); y <= std::min(b.y, bottom); ++y) {
    i64 t = y - a.y;
    GraphicsDriver.DepthSpan(int(Along(a.x, b.x, t, b.y - a.y)), int(y),
                             int(Along(a.z, b.z, t, b.y - a.y)), int(Along(a.x, c.x, t, c.y - a.y)),
                             int(y), int(Along(a.z, c.z, t, c.y - a.y)));
  }
  for (i64 y = std::max(b.y + 1, top); y <= std::min(c.y, bottom); ++y) {
    i64 t = y - a.y, u = y - c.y;
    GraphicsDriver.DepthSpan(int(Along(c.x, b.x, u, b.y - c.y)), int(y),
                             int(Along(c.z, b.z, u, b.y - c.y)), int(Along(a.x, c.x, t, c.y - a.y)),
                             int(y), int(Along(a.z, c.z, t, c.y - a.y)));
  }
  GraphicsDriver.SetLineStyle(0, 0, 1);
}

float Distance2(const Vec3& a, const Vec3& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}
}  // namespace

int DrawingColour() { return UnmappedColour; }

int SchemeColour(int scheme, int c) {
  if (c != 0 && c != 7 && c != 8 && c != 15) return c;
  int k = c == 0 ? 0 : c == 7 ? 1 : c == 8 ? 2 : 3;
  static const int map[3][4] = {{7, 0, 8, 15}, {8, 7, 0, 0}, {15, 7, 8, 0}};
  if (scheme < 2 || scheme > 4) return c;
  return map[scheme - 2][k];
}

void DepthMove3(float x, float y, float z) {
  int px, py, pz;
  PixelAndDepth(x, y, z, px, py, pz);
  GraphicsDriver.DepthMoveTo(px, py, pz);
}

void DepthLine3(float x, float y, float z) {
  int px, py, pz;
  PixelAndDepth(x, y, z, px, py, pz);
  GraphicsDriver.DepthLineTo(px, py, pz);
}

void DepthPolyline3(const float* x, const float* y, const float* z, int n) {
  constexpr int Chunk = 256;
  int px[Chunk], py[Chunk], pz[Chunk];
  for (int start = 0; start < n; start += Chunk) {
    const int m = std::min(Chunk, n - start);
    WorldToPixelDepthMany(x + start, y + start, z + start, m, px, py, pz);
    int i = 0;
    if (start == 0) GraphicsDriver.DepthMoveTo(px[0], py[0], HeldDepth(pz[0])), i = 1;
    for (int k = i; k < m; ++k) pz[k] = HeldDepth(pz[k]);
    if (GraphicsDriver.DepthLineTo == RasterDepthLineTo)
      DepthLinesTo(px + i, py + i, pz + i, m - i);
    else
      for (; i < m; ++i) GraphicsDriver.DepthLineTo(px[i], py[i], pz[i]);
  }
}

static void ViewPixel(float vx, float vy, float vd, int& px, int& py, int& pz) {
  const ViewStateData& v = ViewState;
  px = RoundPixel((double(vx) - v.CentreX) / v.ScaleX) + v.OriginX;
  py = v.OriginY - RoundPixel((double(vy) - v.CentreY) / v.ScaleY);
  pz = HeldDepth(RoundPixel((double(vd) - v.CentreZ) / v.ScaleZ) + v.OriginZ);
}

void MoveView3(float vx, float vy, float vd) {
  int px, py, pz;
  ViewPixel(vx, vy, vd, px, py, pz);
  GraphicsDriver.DepthMoveTo(px, py, pz);
}

void LineView3(float vx, float vy, float vd) {
  int px, py, pz;
  ViewPixel(vx, vy, vd, px, py, pz);
  GraphicsDriver.DepthLineTo(px, py, pz);
}

bool WorldLinesArePlainLines() {
  const GraphicsDriverTable& g = GraphicsDriver;
  return Move3 == DepthMove3 && Line3 == DepthLine3 && XorMode == 0 && LineStyle == 0 &&
         g.DepthMoveTo == RasterDepthMoveTo && g.DepthLineTo == RasterDepthLineTo &&
         g.MoveTo == RasterMoveTo && g.LineTo == RasterLineTo;
}

bool DepthClearedInClip() {
  // Only the tiles marked as written may hold anything else.
  const int top = std::max(ClipTop, 0), bottom = std::min(ClipBottom, DepthHeight - 1);
  for (int y = top; y <= bottom; ++y) {
    const TileRange r = Written[size_t(y >> TileBits)];
    const int left = std::max(ClipLeft, r.lo << TileBits);
    const int right = std::min({ClipRight, (r.hi << TileBits) - 1, DepthWidth - 1});
    for (int x = left; x <= right; ++x)
      if (DepthAt(x, y) != ClearedDepth) return false;
  }
  return true;
}

bool WorldBoxOutsideClip(float x1, float y1, float z1, float x2, float y2, float z2, int reach) {
  // The corners, projected together; a flat box (the parts of a layout) has four.
  const int corners = z1 == z2 ? 4 : 8;
  float x[8], y[8], z[8];
  int px[8], py[8], pz[8];
  for (int c = 0; c < corners; ++c)
    x[c] = c & 1 ? x2 : x1, y[c] = c & 2 ? y2 : y1, z[c] = c & 4 ? z2 : z1;
  WorldToPixelDepthMany(x, y, z, corners, px, py, pz);
  const int left = *std::min_element(px, px + corners);
  const int right = *std::max_element(px, px + corners);
  const int top = *std::min_element(py, py + corners);
  const int bottom = *std::max_element(py, py + corners);
  return (long long)right + reach < (long long)ClipLeft - OriginLeft ||
         (long long)left - reach > (long long)ClipRight - OriginLeft ||
         (long long)bottom + reach < (long long)ClipTop - OriginTop ||
         (long long)top - reach > (long long)ClipBottom - OriginTop;
}

void PointMarker(int kind, float x, float y, float z) {
  int cx, cy;
  WorldToPixel(x, y, z, cx, cy);
  GraphicsDriverTable& g = GraphicsDriver;
  if (kind == 1) {
    g.MoveTo(cx - 4, cy - 4), g.LineTo(cx + 4, cy + 4);
    g.MoveTo(cx - 4, cy + 4), g.LineTo(cx + 4, cy - 4);
  } else if (kind == 2) {
    g.MoveTo(cx - 4, cy - 4), g.LineTo(cx + 4, cy - 4), g.LineTo(cx + 4, cy + 4);
    g.LineTo(cx - 4, cy + 4), g.LineTo(cx - 4, cy - 4);
  } else {
    g.MoveTo(cx - 4, cy), g.LineTo(cx, cy - 4), g.LineTo(cx + 4, cy);
    g.LineTo(cx, cy + 4), g.LineTo(cx - 4, cy);
  }
  g.MoveTo(cx, cy);
}

void ShadeColour(float nx, float ny, float nz, int& colour) {
  float vx, vy, vd;
  WorldToView(nx, ny, nz, vx, vy, vd);
  int band = ShadeBand;
  if (vd <= 0) {  // facing away: the next band
    ++band;
    if (band > 7) band = 1;
  }
  float i = 0.9f * vd + 0.3f * vx + 0.3f * vy;  // light from the viewer, a little upper right
  int k = RoundPixel(double(std::abs(i)) * ShadeLevels);
  colour = ShadeBand == 0 ? 0 : BandSize * band + k + 1 + ShadeBase;
}

void ShadedTriangle(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  if (ShadeMode == 0) {
    const Vec3 p[3] = {p1, p2, p3};
    Outline(p, 3);
    return;
  }
  FillTriangle(p1, p2, p3);
}

void ShadedQuad(const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& p4) {
  if (ShadeMode == 0) {
    const Vec3 p[4] = {p1, p2, p3, p4};
    Outline(p, 4);
    return;
  }
  // Split along the shorter diagonal.
  if (Distance2(p4, p2) <= Distance2(p3, p1)) {
    FillTriangle(p1, p2, p4);
    FillTriangle(p2, p3, p4);
  } else {
    FillTriangle(p1, p2, p3);
    FillTriangle(p1, p3, p4);
  }
}

void FillRasterEntries(GraphicsDriverTable& g) {
  g.SetViewport = RasterSetViewport;
  g.ClearViewport = RasterClearViewport;
  g.SetColor = RasterSetColor;
  g.GetColor = RasterGetColor;
  g.SetXorMode = RasterSetXorMode;
  g.SetLineStyle = RasterSetLineStyle;
  g.Line = RasterLine;
  g.MoveTo = RasterMoveTo;
  g.LineTo = RasterLineTo;
  g.PutPixel = RasterPutPixel;
  g.ClearDepth = RasterClearDepth;
  g.DepthSpan = RasterDepthSpan;
  g.DepthMoveTo = RasterDepthMoveTo;
  g.DepthLineTo = RasterDepthLineTo;
  g.DepthLine = RasterDepthLine;
}

void InitRaster() {
  FillDrawingEntries = FillRasterEntries;
  DepthSizeHook = EnsureDepthSize;
  RestoreClipHook = [] { GraphicsDriver.ClipDevice(ClipLeft, ClipTop, ClipRight, ClipBottom); };
  ResetDepthBuffer();
  LastPlotted.valid = false;
  ClipLeft = ClipTop = 0;
  ClipRight = DepthWidth - 1, ClipBottom = DepthHeight - 1;
  OriginLeft = OriginTop = 0;
  CurrentColor = UnmappedColour = 15;
  XorMode = LineStyle = DepthMode = DepthEnabled = 0;
  PenX = PenY = 0, PenZ = NoDepth;
  ShadeBase = 0, ShadeLevels = 12, BandSize = 0;
  ShadeBand = 0, ShadeMode = 0;
  Move3 = DepthMove3;
  Line3 = DepthLine3;
}
