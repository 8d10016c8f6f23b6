// The production files as exports of the file menu's production sub-menu, of the current
// layout or of another source (the sheet layout's): the checks before writing, and one export
// per file kind.
#pragma once

#include <string>
#include <vector>

#include "formats/output_file.h"
#include "formats/production.h"
#include "layout/cut_layout.h"

// Why a layout gives no production file: a bilingual text (code page 866), empty when it can
// be written. Warning gets the text to show before writing (overlapping parts), empty when
// there is none.
std::string ProductionRefusal(const LayoutInputs& in, const LayoutResults& r,
                              const CutLayout& layout, std::string& warning);
// The refusal of a layout whatever its inputs: no parts, or positions that are not numbers.
std::string CutLayoutRefusal(const CutLayout& layout);

// What the production files are written of: the sub-menu's title, the parts, the report's
// rows and the checks (the reason no file is written, empty when it is; a warning to show).
struct ProductionSource {
  const char* Title;  // "Русский;English"
  CutLayout (*Layout)();
  std::vector<ReportRow> (*Rows)();
  std::string (*Refusal)(std::string& warning);
};
// The current layout as its own blank.
extern const ProductionSource CurrentLayoutProduction;
// The source the exports below write; the production sub-menu sets it while it runs.
extern const ProductionSource* ProductionFrom;

// The checks of a source on the message line: false, after the reason and a key, when no
// file is to be written; a warning is shown and waits for a key, then true.
bool ProductionWritable(const ProductionSource& source);

// Each writes ProductionFrom to the export's file (see formats/production.h). A key stops
// the writer: the file is dropped after "Вывод прерван".
bool ExportCuttingDxf(OutputFile& f, std::string& extra);
bool ExportProductionSvg(OutputFile& f, std::string& extra);
bool ExportProductionPdf(OutputFile& f, std::string& extra);
bool ExportProductionCsv(OutputFile& f, std::string& extra);
