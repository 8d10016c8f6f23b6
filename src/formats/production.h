// Production files of a layout: the parts at 1:1 in millimetres for a cutter (DXF), a vector
// editor (SVG) or a plotter (PDF), and the figures of a quote as a report (CSV). Every writer
// takes production geometry (layout/cut_layout.h), so that a single blank and a whole sheet are
// written alike; the origin is the outline's lower-left corner, x along its length, whatever
// the view on the screen.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "layout/cut_layout.h"
#include "layout/sheet.h"

// Asked every so many parts whether to stop; true stops the writer (a key to end a huge export).
using InterruptCheck = bool (*)();
bool NeverInterrupt();

// ForEachPart that asks interrupted before the first part and then every InterruptPollParts
// parts: a key stops an export of millions of parts at once, while the check costs nothing.
constexpr int64_t InterruptPollParts = 4096;
bool ForEachPartUntil(const CutLayout& layout, InterruptCheck interrupted,
                      const std::function<bool(double x, double y, double sizeX, double sizeY)>& visit);

// Layers of the drawings, each with its colour number of the DXF colour index (ACI).
struct ProductionLayer {
  const char* Name;
  int Aci;
  const char* Rgb;  // the same colour for SVG and PDF, "#rrggbb"
};
extern const ProductionLayer BlankLayer, PartsLayer, HolesLayer;
// Whether the parts have holes to cut: discs with a hole diameter above 0.
bool HasHoles(const CutLayout& layout);

// Each writes the whole file to f, from its start, and returns false when it was stopped by
// interrupted or a write failed (ferror(f) then tells which). The file stays open.
//
// DXF R12 (AC1009), millimetres declared ($INSUNITS 4, $MEASUREMENT 1), true extents; the
// blank outline and rectangular parts as closed POLYLINEs, discs and holes as CIRCLEs, on the
// layers above; a hole of diameter 0 is no hole.
bool WriteCuttingDxf(std::FILE* f, const CutLayout& layout,
                     InterruptCheck interrupted = NeverInterrupt);
// SVG 1.1, width and height in mm equal to the outline, viewBox in mm, y upwards as in the
// DXF; one group per layer (id "blank", "parts", "holes"), strokes only.
bool WriteProductionSvg(std::FILE* f, const CutLayout& layout,
                        InterruptCheck interrupted = NeverInterrupt);

// PDF of one page: the outline plus ProductionPdfMarginMm on every side, drawn at 1:1. It needs
// a PDF library, which only a backend has: the backend installs its writer at start-up; the
// default writes nothing, tells on message line 0 that PDF is not available here, and returns
// false with f untouched.
constexpr double ProductionPdfMarginMm = 10;
extern bool (*WriteProductionPdf)(std::FILE* f, const CutLayout& layout,
                                  InterruptCheck interrupted);
bool ProductionPdfNotAvailable(std::FILE* f, const CutLayout& layout, InterruptCheck interrupted);

// One row of the report: a key, the Russian label, the value and its unit.
struct ReportRow {
  std::string Key, Label, Value, Unit;
};
// The rows of a layout: the part kind, every input and result of the results table in its
// order and units, the quote figures (layout/quote_figures.h).
std::vector<ReportRow> LayoutReportRows(const LayoutInputs& in, const LayoutResults& r);
// The rows of the best arrangement of a sheet answer: the part's inputs, the sheet, the
// arrangement with its counts, the parts per sheet and the quote figures of the whole sheet,
// the sheets for the parts wanted. Only the inputs and the sheet when nothing fits.
std::vector<ReportRow> SheetReportRows(const LayoutInputs& in, const SheetInputs& sheet,
                                       const SheetAnswer& a);
// CSV after RFC 4180: UTF-8 with a byte-order mark (so that spreadsheets take it as UTF-8), a
// header row "key,label,value,unit", CR LF line ends, '.' decimals, fields quoted when needed.
bool WriteProductionCsv(std::FILE* f, const std::vector<ReportRow>& rows);

// The number text of the files: fixed notation with at most 6 decimals, '.' whatever the locale,
// no trailing zeros ("205", "392.045898", "-0.5").
std::string MmText(double value);

// Resets the PDF hook to its default (start-up; a backend installs its writer afterwards).
void InitProduction();
