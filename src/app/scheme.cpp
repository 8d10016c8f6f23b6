// The layout scheme and the results table, drawn as objects through OutputObject.
#include "app/scheme.h"

#include <algorithm>
#include <cmath>

#include "layout/layout.h"
#include "layout/quote_figures.h"
#include "layout/results_table.h"
#include "base/bilingual.h"
#include "draw/console_text.h"
#include "base/encoding.h"
#include "model/construction.h"
#include "model/dimensions.h"
#include "model/store.h"
#include "model/table_lines.h"
#include "model/traversal.h"
#include "draw/raster.h"
#include "platform/driver.h"
#include "ui/redraw.h"

namespace {
constexpr float SchemeX = 40, SchemeY = -260;  // place of the scaled blank, parts, dimensions
constexpr float TableX = 20, TableY = -10;     // place of the full-size results table
constexpr float FiguresX = 150, FiguresY = -205;  // the quote figures: below the table, right
                                                  // of the default scheme
constexpr float TwoPi = 6.28318530717958647692f;
constexpr float CircleTolerance = 0.2f;
constexpr int CirclePoints = 37;
constexpr int ValueWidth = 9;

constexpr int ColourParts = 10;       // light green
constexpr int ColourDimensions = 11;  // light cyan
constexpr int ColourBlank = 12;       // light red
constexpr int ColourTable = 15;       // white
constexpr int ColourFigures = 14;     // yellow: the quote figures, on the screen only

const LayoutParametersRecord& P() { return LayoutParameters; }

// The current object scaled about the origin by Scale, moved to the scheme's place, output.
void PlaceAndOutput() {
  ScaleAndMoveObject(0, 0, 0, P().Scale, SchemeX, SchemeY, 0);
  OutputObject();
}

// The part loops stop when OutputStopRequested says so: on the screen and in the extents for
// any waiting key, in an export or a print for Esc or the window's close. Loops that output
// a part ask at every part; the others (the extents skip most parts) every PollEvery steps,
// since asking pumps the window's events.
constexpr long long PollEvery = 4096;
bool StopAt(long long step, bool outputs) {
  return (outputs || step % PollEvery == 0) && OutputStopRequested();
}

// In extents mode only the parts at the ends of the rows and columns are output. Every
// coordinate of a part moves monotonically with its accumulated position (additions and a
// scaling), and the projection is monotonic in each coordinate, so these parts reach every
// extreme that the others could: the rectangle is the same, and huge counts stay fast.
bool OnlyExtremeParts() { return OutputMode == OutputToExtents; }

// One accumulation step of a position: v + a + b in double, stored in single precision. Once
// a step no longer changes it (single precision cannot add so little to so much), every later
// part stands at the same place; the extents then go straight on to the parts from `next` on.
float Advance(float v, float a, float b, long long& k, long long next, bool extremes) {
  const float moved = float(double(v) + a + b);
  if (extremes && moved == v && next - 1 > k) k = next - 1;
  return moved;
}

void Gap() { TextLineY = float(double(TextLineY) - 0.8 * TableTextHeight); }

// Characters that a label takes on the screen: "~" only puts a diacritic on the next letter.
size_t ShownLength(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += c != '~';
  return n;
}

// Value lines of the table or the figures, each group after a gap. The table's labels carry
// their aligning blanks; the figures' labels, in the current language, are padded to the
// longest of them so that their values form a column too.
void Lines(const std::vector<TableLineValue>& lines, bool translated) {
  std::vector<std::string> labels;
  size_t width = 0;
  for (const TableLineValue& line : lines) {
    labels.push_back(translated ? LanguagePart(Cp866(line.Label)) : Cp866(line.Label));
    width = std::max(width, ShownLength(labels.back()));
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].GapBefore) Gap();
    std::string label = labels[i];
    if (translated) label.append(width - ShownLength(label), ' ');
    AddTableLine(1, label, float(lines[i].Value), ValueWidth, lines[i].Decimals);
  }
}

// The figures of a quote as a group of their own: on the screen only, so that the extents,
// the printed sheets and every export stay the picture of the scheme and its table.
void QuoteFiguresGroup() {
  if (OutputMode != OutputToScreen) return;
  SetColourAndShade(ColourFigures);
  BeginObject();
  TextLineX = 0;
  TextLineY = 0;
  AddTableLine(1, LanguagePart(Cp866(QuoteFiguresTitle)), 0, 0, 0);
  Lines(QuoteFigureLines(QuoteFiguresOf(P(), P())), true);
  EndObject();
  MoveObject(FiguresX, FiguresY, 0);
  OutputObject();
  SetColourAndShade(ColourTable);
}

// On the screen only the parts that can show are built: a part whose box x1..x2, y1..y2,
// placed as PlaceAndOutput places it and widened well beyond any rounding, projects wholly
// outside the view would draw nothing. Exports, extents and other receivers of the objects
// take every part.
bool PartOutOfView(float x1, float y1, float x2, float y2) {
  if (OutputMode != 0 || OutputObject != DispatchObject) return false;
  const double k = P().Scale;
  double ax = x1 * k + SchemeX, bx = x2 * k + SchemeX, ay = y1 * k + SchemeY, by = y2 * k + SchemeY;
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  const double slack = 1e-4 * (std::fabs(ax) + std::fabs(bx) + std::fabs(ay) + std::fabs(by)) + 1e-3;
  if (!std::isfinite(slack)) return false;
  return WorldBoxOutsideClip(float(ax - slack), float(ay - slack), 0, float(bx + slack),
                             float(by + slack), 0, 2);
}

// Steps 1 to 3 of both schemes: new picture, the unit reference segment, the blank outline.
void BeginScheme() {
  NewPicture();
  SetColourAndShade(ColourParts);
  BeginObject();
  StartPolyline();
  AddPoint(0, 0, 0);
  AddPoint(1, 0, 0);
  EndObject();
  OutputObject();
  SetColourAndShade(ColourBlank);
  AddRectangle(0, 0, P().BlankLength, P().BlankWidth);
  PlaceAndOutput();
}

// Steps 5 and 6: the overall dimensions and the results table.
void EndScheme() {
  SetColourAndShade(ColourDimensions);
  AddBlankDimensions(P().Scale);
  MoveObject(SchemeX, SchemeY, 0);
  OutputObject();
  SetColourAndShade(ColourTable);
  DrawResultsTable(TableX, TableY);
  OutputObject();
  QuoteFiguresGroup();
}

void RectangularParts() {
  const long long columns = P().CountX, rows = P().CountY;
  if (columns <= 0 || rows <= 0) return;
  const bool extremes = OnlyExtremeParts();
  float x = P().Margin;
  for (long long j = 1; j <= columns; ++j) {
    if (!extremes || j == 1 || j == columns) {
      float y = P().Margin;
      for (long long i = 1; i <= rows; ++i) {
        const bool outputs = !extremes || i == 1 || i == rows;
        if (StopAt(i, outputs)) return;
        if (outputs && !PartOutOfView(x, y, x + P().PartLength, y + P().PartWidth)) {
          AddRectangle(x, y, P().PartLength, P().PartWidth);
          PlaceAndOutput();
        }
        y = Advance(y, P().PartWidth, P().Gap, i, rows, extremes);
      }
    } else if (StopAt(j, false)) {
      return;
    }
    x = Advance(x, P().PartLength, P().Gap, j, columns, extremes);
  }
}

// Rows of the same parity share their x positions, and along y each parity class moves
// monotonically: the first and last row of each parity bound the others.
bool ExtremeRow(long long i, long long rows) {
  const long long lastOdd = rows % 2 == 1 ? rows : rows - 1;
  const long long lastEven = rows % 2 == 0 ? rows : rows - 1;
  return i == 1 || i == 2 || i == lastOdd || i == lastEven;
}

void RoundParts() {
  const long long columns = P().CountX, rows = P().CountY;
  if (columns <= 0 || rows <= 0) return;
  const bool extremes = OnlyExtremeParts();
  const float d = P().PartDiameter;
  float y = float(double(d) / 2 + P().Margin);
  for (long long i = 1; i <= rows; ++i) {
    if (!extremes || ExtremeRow(i, rows)) {
      float x = float((1 - (i % 2)) * double(P().RowShift) + double(d) / 2 + P().Margin);
      for (long long j = 1; j <= columns; ++j) {
        const bool outputs = !extremes || j == 1 || j == columns;
        if (StopAt(j, outputs)) return;
        const float r = std::max(d, P().HoleDiameter) / 2;
        if (outputs && !PartOutOfView(x - r, y - r, x + r, y + r)) {
          AddRoundPart(x, y, d, P().HoleDiameter);
          PlaceAndOutput();
        }
        x = Advance(x, P().StepX, 0, j, columns, extremes);
      }
    } else if (StopAt(i, false)) {
      return;
    }
    // The last two rows, one of each parity, are the ones the extents still need.
    y = Advance(y, P().StepY, 0, i, rows - 1, extremes);
  }
}

}  // namespace

void AddRectangle(float dx, float dy, float length, float width) {
  BeginObject();
  StartPolyline();
  AddPoint(0, 0, 0);
  AddPoint(length, 0, 0);
  AddPoint(length, width, 0);
  AddPoint(0, width, 0);
  AddPoint(0, 0, 0);
  EndObject();
  MoveObject(dx, dy, 0);
}

void AddRoundPart(float dx, float dy, float outer, float hole) {
  BeginObject();
  AddArc(0, 0, 0, 1, 0, 0, 0, 1, 0, outer / 2, 0, TwoPi, CircleTolerance, CirclePoints);
  AddArc(0, 0, 0, 1, 0, 0, 0, 1, 0, hole / 2, 0, TwoPi, CircleTolerance, CirclePoints);
  EndObject();
  MoveObject(dx, dy, 0);
}

void AddBlankDimensions(float k) {
  BeginObject();
  AddDimension("", "", 0, 0, k * P().BlankLength, 0, 0, 1, -10, 0, k, 0, 0, 0, 0);
  AddDimension(" ", " ", 0, 0, 0, k * P().BlankWidth, 1, 0, 10, 0, k, 0, 0, 0, 0);
}

void DrawResultsTable(float dx, float dy) {
  BeginObject();
  TextLineX = 0;
  TextLineY = 0;
  AddTableLine(2, Cp866("    Раскрой заготовок"), 0, 0, 0);
  Lines(ResultsTableLines(P(), P()), false);
  EndObject();
  MoveObject(dx, dy, 0);
}

void DrawRectangularScheme() {
  BeginScheme();
  SetColourAndShade(ColourParts);
  RectangularParts();
  EndScheme();
}

void DrawRoundScheme() {
  BeginScheme();
  SetColourAndShade(ColourParts);
  RoundParts();
  EndScheme();
}

double SchemeObjectCount() {
  const double parts = P().CountX > 0 && P().CountY > 0 ? double(P().CountX) * P().CountY : 0;
  return parts + 4;  // the reference segment, the blank, the dimensions and the table
}

void DrawLayoutScheme() {
  if (P().PartKind == 1) DrawRectangularScheme();
  if (P().PartKind == 2) DrawRoundScheme();
}
