// The HPGL plotter file written from the pen path.
#include "formats/hpgl.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "base/scoped_swap.h"
#include "draw/console_text.h"
#include "formats/file_browser.h"
#include "base/number_text.h"
#include "formats/ugf.h"
#include "model/pen_path.h"
#include "ui/pen_settings.h"
#include "model/store.h"
#include "model/traversal.h"
#include "draw/projection.h"
#include "draw/raster.h"
#include "draw/raster_state.h"
#include "platform/driver.h"

float PlotScale = 1.0f;
OutputFile* HpglFile = nullptr;

namespace {
long long Truncated(double v) {
  if (!(std::fabs(v) < 9e18)) return v > 0 ? 9000000000000000000LL : v < 0 ? -9000000000000000000LL : 0;
  return (long long)v;  // toward zero
}

template <size_t N>
char* PutChars(char* p, const char (&s)[N]) {
  std::memcpy(p, s, N - 1);
  return p + N - 1;
}

long long PlotterUnits(float v, float origin, float scale) {
  return Truncated((double(v) - double(origin)) / PlotterUnit * double(scale));
}

// One pen move's lines: the pen select before a pen-up move, then the move.
char* PutPenMove(char* p, float x, float y, int pen, int colour, float x0, float y0, float scale) {
  if (pen > 0) p = PutChars(IntegerChars(PutChars(p, "SP"), colour), ";\r\n");
  p = IntegerChars(pen > 0 ? PutChars(p, "PU ") : PutChars(p, "PD "), PlotterUnits(x, x0, scale));
  return PutChars(IntegerChars(PutChars(p, ","), PlotterUnits(y, y0, scale)), ";\r\n");
}
constexpr size_t PenMoveRoom = 96;

// The pen moves not yet in the file, which the file's writer thread turns into lines: runs of
// points in x, y, z. A view move is one point in view coordinates with its own pen; a polyline
// run holds world points, a pen-up move to the first and lines to the others; a pairs run holds
// pairs of world points, each a pen-up move to its first and a line to its second. The writer
// thread projects the world points to view coordinates through the projection of the batch.
enum class RunKind { ViewMove, Polyline, Pairs };
struct PenRun {
  size_t first, count;
  int pen, colour;
  RunKind kind;
};
struct PenBatch {
  std::vector<PenRun> runs;
  std::vector<float> x, y, z;
  double projection[3][3];
};
PenBatch PenMoves;
constexpr size_t PenMoveBatch = 32768;  // points

// Batches the writer thread has turned into lines, for the next ones: a fresh batch's memory
// would be new pages to fault in.
std::mutex SpareLock;
std::vector<PenBatch> SpareBatches;
constexpr size_t MostSpareBatches = 4;

void ClearBatch(PenBatch& b) {
  b.runs.clear();
  b.x.clear();
  b.y.clear();
  b.z.clear();
}

char* PutRun(char* p, const PenBatch& b, const PenRun& r, float x0, float y0, float scale) {
  if (r.kind == RunKind::ViewMove)
    return PutPenMove(p, b.x[r.first], b.y[r.first], r.pen, r.colour, x0, y0, scale);
  for (size_t j = 0; j < r.count; ++j) {
    const size_t k = r.first + j;
    float x, y;
    WorldToView(b.projection, b.x[k], b.y[k], b.z[k], x, y);
    const bool up = j == 0 || (r.kind == RunKind::Pairs && j % 2 == 0);
    p = PutPenMove(p, x, y, up ? r.pen : 0, r.colour, x0, y0, scale);
  }
  return p;
}

void WritePenMoves() {
  if (PenMoves.runs.empty() || !HpglFile) return;
  WriteMade(*HpglFile, [moves = std::move(PenMoves), x0 = ExtMinX, y0 = ExtMinY,
                        scale = PlotScale](std::vector<char>& text) mutable {
    const size_t room = moves.x.size() * PenMoveRoom;
    if (text.size() < room) text.resize(room);
    char* p = text.data();
    for (const PenRun& r : moves.runs) p = PutRun(p, moves, r, x0, y0, scale);
    ClearBatch(moves);
    const std::lock_guard<std::mutex> lock(SpareLock);
    if (SpareBatches.size() < MostSpareBatches) SpareBatches.push_back(std::move(moves));
    return size_t(p - text.data());
  });
  ClearBatch(PenMoves);
}

// Room for the next points: a spare batch, or a fresh one.
void StartBatch() {
  if (!PenMoves.runs.empty()) return;
  {
    const std::lock_guard<std::mutex> lock(SpareLock);
    if (PenMoves.x.capacity() == 0 && !SpareBatches.empty()) {
      PenBatch& spare = SpareBatches.back();
      std::swap(PenMoves.runs, spare.runs);
      std::swap(PenMoves.x, spare.x);
      std::swap(PenMoves.y, spare.y);
      std::swap(PenMoves.z, spare.z);
      SpareBatches.pop_back();
    }
  }
  PenMoves.x.reserve(PenMoveBatch);
  PenMoves.y.reserve(PenMoveBatch);
  PenMoves.z.reserve(PenMoveBatch);
}

void EndRun() {
  if (PenMoves.x.size() >= PenMoveBatch) WritePenMoves();
}

void PushViewMove(float x, float y, int pen, int colour) {
  StartBatch();
  PenMoves.runs.push_back({PenMoves.x.size(), 1, pen, colour, RunKind::ViewMove});
  PenMoves.x.push_back(x);
  PenMoves.y.push_back(y);
  PenMoves.z.push_back(0);
  EndRun();
}

// Points a..e of the object as a run of world points.
void PushWorldRun(RunKind kind, int a, int e, int pen, int colour) {
  StartBatch();
  PenBatch& b = PenMoves;
  b.runs.push_back({b.x.size(), size_t(e - a + 1), pen, colour, kind});
  if (e <= MemoryPoints) {
    b.x.insert(b.x.end(), PointX + a, PointX + e + 1);
    b.y.insert(b.y.end(), PointY + a, PointY + e + 1);
    b.z.insert(b.z.end(), PointZ + a, PointZ + e + 1);
  } else {
    for (int k = a; k <= e; ++k) {
      float x, y, z;
      GetPoint(k, x, y, z);
      b.x.push_back(x);
      b.y.push_back(y);
      b.z.push_back(z);
    }
  }
  EndRun();
}

// A line of its own, after the pen moves before it.
void HpglLine(const std::string& s) {
  WritePenMoves();
  if (HpglFile) WriteLine(*HpglFile, s);
}
}  // namespace

long long PlotterX(float x) { return PlotterUnits(x, ExtMinX, PlotScale); }

long long PlotterY(float y) { return PlotterUnits(y, ExtMinY, PlotScale); }

std::string HpglFirstLine(float x1, float y1, float x2, float y2) {
  const std::string w = IntegerText(Truncated((double(x2) - double(x1)) / PlotterUnit));
  const std::string h = IntegerText(Truncated((double(y2) - double(y1)) / PlotterUnit));
  return "IN;IW0,0," + w + "," + h + ";IP0,0," + w + "," + h + ";SP1;";
}

void HpglPenPoint(float x, float y, int pen) {
  if (pen < 0) return;
  if (OutputFile* f = HpglFile) {
    if (!f->Counting) {
      // Gathered for the writer thread; a count needs the lines at once.
      PushViewMove(x, y, pen, ExportColour);
    } else if (char* const line = TextRoom(*f, PenMoveRoom)) {
      WrittenTo(*f, PutPenMove(line, x, y, pen, ExportColour, ExtMinX, ExtMinY, PlotScale));
    }
  }
  if (!ObjectRetraced) TracePenMove(x, y, pen);
}

namespace {
// Whether no depth test of the picture can hide anything in this export: every point of the
// extents replay lies at the depth PictureDepth, and the depth buffer holds nothing in the clip
// rectangle after it (the picture clears it when it starts). Lines between such points are
// drawn at that depth, and a depth test passes at equal depth. The extents leave out parts
// that lie between those they take; the projection being linear, so do their depths, and the
// trace check stops leaving elements to the trace at the first point away from that depth.
bool OneDepth = false;
bool DepthSeen = false;
int PictureDepth = 0;

void (*ExtentsOutput)();  // the output of the extents replay, which ExtentsAndDepth calls

// Notes whether point k lies at the picture's depth. Where the depth axis of the view is the
// world's z axis, a point of finite x and y at the z of the first point lies at its depth.
float DepthZ = 0;
void CheckDepth(int k) {
  float x, y, z;
  GetPoint(k, x, y, z);
  const double(&m)[3][3] = ViewState.Projection;
  if (DepthSeen && z == DepthZ && m[2][0] == 0 && m[2][1] == 0 && std::isfinite(x) &&
      std::isfinite(y))
    return;
  int px, py, pz;
  WorldToPixelDepth(x, y, z, px, py, pz);
  if (!DepthSeen) PictureDepth = pz, DepthZ = z, DepthSeen = true;
  OneDepth = OneDepth && pz == PictureDepth;
}

void ExtentsAndDepth() {
  ExtentsOutput();
  for (int k = 1; OneDepth && k <= PointCount; ++k) CheckDepth(k);
}

// The extents of the picture, and whether it lies at one depth.
void ExtentsAndOneDepth(float& x1, float& y1, float& x2, float& y2) {
  OneDepth = true;
  DepthSeen = false;
  {
    ScopedSwap checked(ExtentsOutput, OutputObject);
    ScopedSwap output(OutputObject, ExtentsAndDepth);
    ObjectExtents(x1, y1, x2, y2);
  }
  // A waiting key may have stopped the extents before the end of the picture.
  OneDepth = OneDepth && DepthSeen && DepthClearedInClip() && !GraphicsDriver.KeyPressed();
}

// Whether view coordinate r (as the projection computes it in doubles) gives the same pixel
// coordinate as r rounded to a single, as the pen path rounds it: its quotient by the scale
// (inverse: 1 / scale) lies farther from a rounding boundary than rounding to a single can
// move it, with room for the error of multiplying by the inverse. False tells nothing.
bool ClearOfRounding(double r, float centre, double inverse) {
  if (std::fabs(r) < 1e38 && double(float(r)) == r) return true;  // a single already
  const double q = (r - centre) * inverse;
  if (!(std::fabs(q) < 1e8)) return false;
  constexpr double Shifter = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to an integer
  const double reach = std::fabs(r * inverse) * 0x1p-23 + 1e-7;
  return 0.5 - std::fabs(q - ((q + Shifter) - Shifter)) > reach;
}

// What the trace check needs of the view: the inverted scales, whether the screen axes are
// the world's x and y (then a view coordinate is x or y itself, a single already), and whether
// the depth axis is the world's z.
struct CheckedView {
  double inverseX, inverseY;
  bool axes, depthAlongZ;
};

CheckedView CurrentCheckedView() {
  const ViewStateData& v = ViewState;
  const double(&m)[3][3] = v.Projection;
  return {1 / double(v.ScaleX), 1 / double(v.ScaleY),
          m[0][0] == 1 && m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 && m[1][1] == 1 &&
              m[1][2] == 0,
          m[2][0] == 0 && m[2][1] == 0};
}

// Whether point k lands on the same pixel in the picture and in the trace; false as well when
// it leaves the picture's one depth.
bool SamePixelBothWays(int k, const CheckedView& c) {
  float x, y, z;
  if (k <= MemoryPoints) x = PointX[k], y = PointY[k], z = PointZ[k];
  else GetPoint(k, x, y, z);
  const bool finite = std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
  if (DepthEnabled > 0 && !(finite && c.depthAlongZ && z == DepthZ)) {
    int px, py, pz;
    WorldToPixelDepth(x, y, z, px, py, pz);
    // Away from the depth of the extents: this replay does not draw what they saw.
    if (pz != PictureDepth) return OneDepth = false;
  }
  if (finite && c.axes) return true;
  // The rows as the projection computes them.
  const ViewStateData& v = ViewState;
  const double(&m)[3][3] = v.Projection;
  const double r0 = m[0][0] * x + m[0][1] * y + m[0][2] * z;
  const double r1 = m[1][0] * x + m[1][1] * y + m[1][2] * z;
  if (ClearOfRounding(r0, v.CentreX, c.inverseX) && ClearOfRounding(r1, v.CentreY, c.inverseY))
    return true;
  int px, py, tx, ty;
  float vx, vy;
  WorldToPixel(x, y, z, px, py);
  WorldToView(x, y, z, vx, vy);
  ViewToPixel(vx, vy, tx, ty);
  return px == tx && py == ty;
}

// SamePixelBothWays of points a..e at once where it is true for each of them in the plain case:
// the screen axes are the world's x and y, and every point is finite and, where depths are
// tested, at DepthZ along the world's z. False tells nothing.
bool ClearOnAxes(int a, int e, const CheckedView& c) {
  if (!c.axes || e > MemoryPoints || (DepthEnabled > 0 && !c.depthAlongZ)) return false;
  const bool depth = DepthEnabled > 0;
  bool clear = true;
  for (int k = a; k <= e; ++k) {
    const float x = PointX[k], y = PointY[k], z = PointZ[k];
    // x - x is 0 for a finite x and undefined for an infinite or undefined one.
    clear &= (x - x == 0) & (y - y == 0) & (z - z == 0) & (!depth | (z == DepthZ));
  }
  return clear;
}

// The trace HpglObject draws after the object's picture: the pen path in a pen above 7 draws
// each polyline as one solid stroke and a segment list pair by pair, each from a pen-up move,
// as the picture draws them, and nothing for an element without points. Through plain lines
// the two put the same pixels when every point lands on the same pixel both ways (the pen path
// rounds its view coordinates to singles first, which may move a point by a pixel) and no
// depth test hides any of them; the picture's depths then decide nothing either. So when that
// holds for every element and the object has no texts (strokes of another font), the trace
// leaves the picture's pixels in the pen's colour: the picture is drawn in it at once.
bool HpglRetrace(int& colour) {
  if (OutputMode != OutputToHpgl || PathPenColour <= 7 || TextCount > 0 || DepthEnabled < 0 ||
      (DepthEnabled > 0 && !OneDepth) || !WorldLinesArePlainLines())
    return false;
  const CheckedView view = CurrentCheckedView();
  const int count = StoredElementCount();
  for (int i = 1; i <= count; ++i) {
    int s = 0, e = 0, t = 0, c = 0;
    GetElement(i, s, e, t, c);
    const int a = std::abs(s);
    if (e < a) continue;
    if (e == a || (s > 0 && t > Polyline)) return false;
    if (ClearOnAxes(a, e, view)) continue;
    for (int k = a; k <= e; ++k)
      if (!SamePixelBothWays(k, view)) return false;
  }
  colour = PathPenColour;
  return true;
}

// The pen path of an object whose trace the picture already drew (so the pen moves only go
// into the file) in a solid pen without passes, and without texts: PenPath would put a pen-up
// move to the first point of each polyline and of each pair of a segment list and lines to the
// others, with the points projected to view coordinates. The world points go to the writer
// thread, which projects them. False, with nothing done, for any other object.
bool HpglPlainPath() {
  const int pen = PathPenColour;
  if (!ObjectRetraced || !HpglFile || HpglFile->Counting || pen <= 7 || pen >= 16 ||
      PenThickness[pen] != 0 || TextCount > 0)
    return false;
  if (!PenMoves.runs.empty() &&
      std::memcmp(PenMoves.projection, ViewState.Projection, sizeof PenMoves.projection) != 0)
    WritePenMoves();
  std::memcpy(PenMoves.projection, ViewState.Projection, sizeof PenMoves.projection);
  const int colour = ExportColour;
  const int count = StoredElementCount();
  for (int i = 1; i <= count; ++i) {
    int s = 0, e = 0, type = 0, c = 0;
    GetElement(i, s, e, type, c);
    const int a = std::abs(s);
    if (s > 0 && e > a) {
      PushWorldRun(RunKind::Polyline, a, e, pen, colour);
    } else if (s > 0 && e == a) {
      // A single point: its diamond, in view coordinates.
      float x, y, z, vx, vy;
      GetPoint(a, x, y, z);
      WorldToView(x, y, z, vx, vy);
      MarkerMoves(vx, vy, pen,
                  [colour](float mx, float my, int p) { PushViewMove(mx, my, p, colour); });
    } else if (s < 0 && e > a) {
      PushWorldRun(RunKind::Pairs, a, a + (e - a + 1) / 2 * 2 - 1, pen, colour);
    }
  }
  return true;
}
}  // namespace

void HpglObject() {
  if (!HpglPlainPath()) {
    ScopedSwap device(PenPoint, HpglPenPoint);
    PenPath();
  }
  ObjectRetraced = false;
  // The pen path drew in pen 15; the next object of the picture keeps the picture's colour.
  SetColourAndShade(ExportColour);
}

bool WritePlt(OutputFile& f, std::string&) {
  ScopedSwap device(PenPoint, HpglPenPoint);
  int result = 0;
  PenSettings(result);  // a refused offset does not stop the file
  PlotScale = 1.0f;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ExtentsAndOneDepth(x1, y1, x2, y2);
  HpglFile = &f;
  ClearBatch(PenMoves);
  ScopedSwap retraced(RetraceObject, HpglRetrace);
  HpglLine(HpglFirstLine(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY));
  if (!ConfirmOutputSize(f, OutputToHpgl)) {
    HpglFile = nullptr;
    return false;
  }
  ReplayPicture(OutputToHpgl);
  SetColourAndShade(15);
  ExportColour = 15;
  HpglLine("PU0,0;SP0;");
  SetColourAndShade(15);
  HpglFile = nullptr;
  return true;
}

void InitHpgl() {
  HpglOutput = HpglObject;
  HpglFile = nullptr;
  PlotScale = 1.0f;
}
