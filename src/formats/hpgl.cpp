// The HPGL plotter file written from the pen path.
#include "formats/hpgl.h"

#include <cmath>

#include "base/scoped_swap.h"
#include "draw/console_text.h"
#include "formats/file_browser.h"
#include "base/number_text.h"
#include "formats/ugf.h"
#include "model/pen_path.h"
#include "ui/pen_settings.h"
#include "model/traversal.h"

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
    if (pen > 0) {
      WriteText(*f, "SP");
      WriteInteger(*f, ExportColour);
      WriteLine(*f, ";");
    }
    WriteText(*f, pen > 0 ? "PU " : "PD ");
    WriteInteger(*f, PlotterX(x));
    WriteText(*f, ",");
    WriteInteger(*f, PlotterY(y));
    WriteLine(*f, ";");
  }
  TracePenMove(x, y, pen);
}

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
  ObjectExtents(x1, y1, x2, y2);
  HpglFile = &f;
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
