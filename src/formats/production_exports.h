// The production files of the current layout as exports of the file menu's production
// sub-menu: the checks before writing, and one export per file kind.
#pragma once

#include <string>

#include "formats/output_file.h"
#include "layout/cut_layout.h"

// Why a layout gives no production file: a bilingual text (code page 866), empty when it can
// be written. Warning gets the text to show before writing (overlapping parts), empty when
// there is none.
std::string ProductionRefusal(const LayoutInputs& in, const LayoutResults& r,
                              const CutLayout& layout, std::string& warning);
// The checks of the current layout on the message line: false, after the reason and a key,
// when no file is to be written; a warning is shown and waits for a key, then true.
bool CurrentLayoutWritable();

// Each writes the current layout to the export's file (see formats/production.h). A key
// stops the writer: the file is dropped after "Вывод прерван".
bool ExportCuttingDxf(OutputFile& f, std::string& extra);
bool ExportProductionSvg(OutputFile& f, std::string& extra);
bool ExportProductionPdf(OutputFile& f, std::string& extra);
bool ExportProductionCsv(OutputFile& f, std::string& extra);
