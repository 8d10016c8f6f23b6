// The benchmarks' picture and the recording of its segments.
#include "picture.h"

#include <algorithm>

#include "app/scheme.h"
#include "app/startup.h"
#include "backends/headless/headless.h"
#include "draw/projection.h"
#include "draw/raster.h"
#include "layout/layout.h"
#include "model/table_lines.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "model/named_hooks.h"
#include "ui/redraw.h"

// Builds the application's picture in its global state and captures what one redraw draws, by
// swapping the line entries of GraphicsDriver for wrappers. Each wrapper notes its segment and
// then forwards the call to the saved table, so the drawing itself goes on as usual. StartPicture
// has to run first: zooming and recording both rely on the layout, view and driver it leaves
// behind.
void StartPicture(int kind, int countX, int countY, bool fit) {
  InitFramework();
  HeadlessOptions options;
  options.width = BenchWidth;
  options.height = BenchHeight;
  UseHeadlessBackend(options);
  FillGraphicsDriver();
  GraphicsDriver.OpenGraphics();
  DepthEnabled = 1;
  InitView();
  TableTextHeight = 4;
  SetDefaultLayoutInputs();
  LayoutParameters.PartKind = kind;
  LayoutParameters.CountX = countX;
  LayoutParameters.CountY = countY;
  Recalculate();
  WID_RIS = DrawLayoutScheme;
  if (fit) {
    float x1, y1, x2, y2;
    ObjectExtents(x1, y1, x2, y2);
    FitView(x1, y1, x2, y2);
  }
}

void ZoomOnParts(int across) {
  const LayoutParametersRecord& p = LayoutParameters;
  // The scheme draws the blank scaled by Scale with its lower-left corner at (40, -260).
  ViewState.CentreX = 40 + p.Scale * p.BlankLength / 2;
  ViewState.CentreY = -260 + p.Scale * p.BlankWidth / 2;
  // Round parts advance by the StepX that Recalculate computed; other kinds by length plus gap.
  const float step = p.PartKind == 2 ? p.StepX : p.PartLength + p.Gap;
  // World units per pixel: 4 parts of step 22 at Scale 1 over a 1920 pixel window give 88 / 1920,
  // about 0.046.
  ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ =
      across * step * p.Scale / float(DrawWindow.Width);
}

namespace {
std::vector<RecordedSegment>* Recording = nullptr;
GraphicsDriverTable Drawing;  // the entries the recording ones pass their calls on to
// The pen before the origin is added, shared by the plain and the depth entries because a LineTo
// call brings only its end point.
int LastX, LastY;

void Record(int x1, int y1, int x2, int y2) {
  // An index outside the palette takes the nearest entry, so -1 reads entry 0.
  const uint32_t rgb = Palette[std::clamp(CurrentColor, 0, PaletteSize - 1)];
  Recording->push_back({x1 + OriginLeft, y1 + OriginTop, x2 + OriginLeft, y2 + OriginTop, rgb});
}

void RecMoveTo(int x, int y) { LastX = x, LastY = y, Drawing.MoveTo(x, y); }
void RecLineTo(int x, int y) {
  Record(LastX, LastY, x, y);
  LastX = x, LastY = y, Drawing.LineTo(x, y);
}
void RecLine(int x1, int y1, int x2, int y2) { Record(x1, y1, x2, y2), Drawing.Line(x1, y1, x2, y2); }
void RecDepthMoveTo(int x, int y, int z) { LastX = x, LastY = y, Drawing.DepthMoveTo(x, y, z); }
void RecDepthLineTo(int x, int y, int z) {
  Record(LastX, LastY, x, y);
  LastX = x, LastY = y, Drawing.DepthLineTo(x, y, z);
}
void RecDepthLine(int x1, int y1, int z1, int x2, int y2, int z2) {
  Record(x1, y1, x2, y2), Drawing.DepthLine(x1, y1, z1, x2, y2, z2);
}
void RecDepthSpan(int x1, int y1, int z1, int x2, int y2, int z2) {
  Record(x1, y1, x2, y2), Drawing.DepthSpan(x1, y1, z1, x2, y2, z2);
}
}  // namespace

std::vector<RecordedSegment> RecordRedrawSegments() {
  std::vector<RecordedSegment> segments;
  Recording = &segments;
  // Copied before the entries are replaced; taken afterwards, it would hold the wrappers and they
  // would call themselves without end.
  Drawing = GraphicsDriver;
  GraphicsDriverTable& g = GraphicsDriver;
  g.MoveTo = RecMoveTo, g.LineTo = RecLineTo, g.Line = RecLine;
  g.DepthMoveTo = RecDepthMoveTo, g.DepthLineTo = RecDepthLineTo, g.DepthLine = RecDepthLine;
  g.DepthSpan = RecDepthSpan;
  Redraw();
  // Restored before returning, since a wrapper called later would write through a null Recording.
  GraphicsDriver = Drawing;
  Recording = nullptr;
  return segments;
}
