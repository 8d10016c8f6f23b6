// The production files of the current layout as exports: checks, then one writer each.
#include "formats/production_exports.h"

#include <cmath>

#include "base/encoding.h"
#include "formats/production.h"
#include "layout/quote_figures.h"
#include "layout/results_table.h"
#include "platform/driver.h"
#include "draw/console_text.h"

namespace {
// Set when a key stopped the writer: the key is taken, so that it ends the export only.
bool Interrupted = false;

bool KeyInterrupts() {
  if (!GraphicsDriver.KeyPressed()) return false;
  Interrupted = true;
  return true;
}

// Runs one writer on the export's file. A stopped writer drops the file after saying so; a
// failed write is left to the export path, which tells it.
bool RunWriter(OutputFile& f, bool (*write)(std::FILE*, const CutLayout&, InterruptCheck)) {
  Interrupted = false;
  if (!OutputStream(f)) return true;  // the export path tells why the file was not made
  if (write(f.Stream, ProductionFrom->Layout(), KeyInterrupts)) return true;
  if (Interrupted) {
    WaitForKey();
    ShowMessage(0, Cp866("Вывод прерван;Output interrupted"));
    Pause(500);
    return false;
  }
  f.Failed = std::ferror(f.Stream) != 0;
  return f.Failed;  // nothing written and no write error: the writer has said why
}

bool AllFinite(const CutLayout& c) {
  bool ok = std::isfinite(c.OutlineLength) && std::isfinite(c.OutlineWidth) &&
            std::isfinite(c.Diameter) && std::isfinite(c.HoleDiameter);
  for (const CutBlock& b : c.Blocks)
    ok = ok && std::isfinite(b.X0) && std::isfinite(b.Y0) && std::isfinite(b.StepX) &&
         std::isfinite(b.StepY) && std::isfinite(b.OddRowShift) && std::isfinite(b.SizeX) &&
         std::isfinite(b.SizeY);
  return ok;
}

std::string NotFinite() {
  return Cp866("Результаты расчета не числа, файл не записан;The results are not finite, "
               "no file written");
}

bool AllFinite(const std::vector<TableLineValue>& lines) {
  for (const TableLineValue& l : lines)
    if (!std::isfinite(l.Value)) return false;
  return true;
}
}  // namespace

std::string CutLayoutRefusal(const CutLayout& layout) {
  if (PartCount(layout) <= 0)
    return Cp866("Нет деталей: число деталей 0, файл не записан;No parts: the count is 0, "
                 "no file written");
  if (!AllFinite(layout)) return NotFinite();
  return std::string();
}

std::string ProductionRefusal(const LayoutInputs& in, const LayoutResults& r,
                              const CutLayout& layout, std::string& warning) {
  warning.clear();
  std::string refusal = CutLayoutRefusal(layout);
  if (!refusal.empty()) return refusal;
  if (!AllFinite(ResultsTableLines(in, r)) || !AllFinite(QuoteFigureLines(QuoteFiguresOf(in, r))))
    return NotFinite();
  const bool sized = layout.Kind == CutPartKind::Disc
                         ? layout.Diameter > 0
                         : in.PartLength > 0 && in.PartWidth > 0;
  if (!sized)
    return Cp866("Размер детали не больше 0, файл не записан;The part size is not above 0, "
                 "no file written");
  if (in.Gap < 0)
    warning = Cp866("Зазор меньше 0: детали перекрываются;The gap is below 0: the parts "
                    "overlap");
  return std::string();
}

namespace {
CutLayout CurrentLayout() { return CutLayoutOf(LayoutParameters, LayoutParameters); }
std::vector<ReportRow> CurrentLayoutRows() {
  return LayoutReportRows(LayoutParameters, LayoutParameters);
}
std::string CurrentLayoutRefusal(std::string& warning) {
  return ProductionRefusal(LayoutParameters, LayoutParameters, CurrentLayout(), warning);
}
}  // namespace

const ProductionSource CurrentLayoutProduction = {"Для производства;For production",
                                                  CurrentLayout, CurrentLayoutRows,
                                                  CurrentLayoutRefusal};
const ProductionSource* ProductionFrom = &CurrentLayoutProduction;

bool ProductionWritable(const ProductionSource& source) {
  std::string warning;
  const std::string refusal = source.Refusal(warning);
  if (refusal.empty() && warning.empty()) return true;
  ShowMessage(0, refusal.empty() ? warning : refusal);
  WaitForKey();
  return refusal.empty();
}

bool ExportCuttingDxf(OutputFile& f, std::string&) { return RunWriter(f, WriteCuttingDxf); }
bool ExportProductionSvg(OutputFile& f, std::string&) { return RunWriter(f, WriteProductionSvg); }
bool ExportProductionPdf(OutputFile& f, std::string&) { return RunWriter(f, WriteProductionPdf); }
bool ExportProductionCsv(OutputFile& f, std::string&) {
  if (!OutputStream(f)) return true;
  if (!WriteProductionCsv(f.Stream, ProductionFrom->Rows())) f.Failed = true;
  return true;
}
