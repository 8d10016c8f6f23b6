// The HPGL plotter file written from the pen path.
#include "formats/hpgl.h"

#include <charconv>
#include <cmath>
#include <cstring>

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
  return (long long)std::trunc(v);
}

void HpglLine(const std::string& s) {
  if (HpglFile) WriteLine(*HpglFile, s);
}

char* PutChars(char* p, const char* s) {
  const size_t n = std::strlen(s);
  std::memcpy(p, s, n);
  return p + n;
}

char* PutNumber(char* p, long long v) { return std::to_chars(p, p + 24, v).ptr; }
}  // namespace

long long PlotterX(float x) {
  return Truncated((double(x) - double(ExtMinX)) / PlotterUnit * double(PlotScale));
}

long long PlotterY(float y) {
  return Truncated((double(y) - double(ExtMinY)) / PlotterUnit * double(PlotScale));
}

std::string HpglFirstLine(float x1, float y1, float x2, float y2) {
  const std::string w = IntegerText(Truncated((double(x2) - double(x1)) / PlotterUnit));
  const std::string h = IntegerText(Truncated((double(y2) - double(y1)) / PlotterUnit));
  return "IN;IW0,0," + w + "," + h + ";IP0,0," + w + "," + h + ";SP1;";
}

void HpglPenPoint(float x, float y, int pen) {
  if (pen < 0) return;
  if (OutputFile* f = HpglFile) {
    // The point's lines are gathered here and handed to the file at once.
    char line[128];
    char* p = line;
    if (pen > 0) p = PutChars(PutNumber(PutChars(p, "SP"), ExportColour), ";\r\n");
    p = PutNumber(PutChars(p, pen > 0 ? "PU " : "PD "), PlotterX(x));
    p = PutChars(PutNumber(PutChars(p, ","), PlotterY(y)), ";\r\n");
    WriteText(*f, {line, size_t(p - line)});
  }
  TracePenMove(x, y, pen);
}

namespace {
// Whether no depth test of the picture can hide anything in this export: every point of the
// picture, as its extents found them, lies at the depth PictureDepth, and the depth buffer
// holds nothing after them (the picture clears it when it starts). Lines between such points
// are drawn at that depth, and a depth test passes at equal depth.
bool OneDepth = false;
bool DepthSeen = false;
int PictureDepth = 0;

void (*ExtentsOutput)();  // the output of the extents replay, which ExtentsAndDepth calls

// Notes whether point k lies at the picture's depth.
void CheckDepth(int k) {
  float x, y, z;
  GetPoint(k, x, y, z);
  int px, py, pz;
  WorldToPixelDepth(x, y, z, px, py, pz);
  if (!DepthSeen) PictureDepth = pz, DepthSeen = true;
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
  OneDepth = OneDepth && DepthBufferCleared() && !GraphicsDriver.KeyPressed();
}

// The trace of an element drawn by HpglObject after the object's picture: the pen path in a
// pen above 7 draws a polyline as one solid stroke and a segment list pair by pair, each from a
// pen-up move, as the picture draws them. Through plain lines the two put the same pixels
// when every point lands on the same pixel both ways (the pen path rounds its view
// coordinates to singles first, which may move a point by a pixel), and where the picture's
// depth tests hide nothing; the picture's depths then decide nothing either.
bool HpglTraceCovers(int s, int e, int t) {
  const int a = std::abs(s);
  if (OutputMode != OutputToHpgl || PathPenColour <= 7 || e <= a || (s > 0 && t > Polyline) ||
      (DepthEnabled > 0 && !OneDepth) || !WorldLinesArePlainLines())
    return false;
  for (int k = a; k <= e; ++k) {
    float x, y, z, vx, vy;
    GetPoint(k, x, y, z);
    int px, py, pz, tx, ty;
    WorldToPixelDepth(x, y, z, px, py, pz);
    // A point away from the depth of the extents: this replay does not draw what they saw.
    if (pz != PictureDepth) return OneDepth = false;
    WorldToView(x, y, z, vx, vy);
    ViewToPixel(vx, vy, tx, ty);
    if (px != tx || py != ty) return false;
  }
  return true;
}
}  // namespace

void HpglObject() {
  {
    ScopedSwap device(PenPoint, HpglPenPoint);
    PenPath();
  }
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
  ScopedSwap retraced(ElementRetraced, HpglTraceCovers);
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
