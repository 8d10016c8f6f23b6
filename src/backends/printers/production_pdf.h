// The production PDF writer: the layout at 1:1 on one page, drawn with cairo.
#pragma once

#include <cstdio>

#include "formats/production.h"

// Writes the page (the outline plus ProductionPdfMarginMm on every side) to f; false when
// interrupted or a write failed.
bool WriteProductionPdfWithCairo(std::FILE* f, const CutLayout& layout,
                                 InterruptCheck interrupted);

// Installs it as WriteProductionPdf. Called at start-up, after InitFramework.
void InstallProductionPdf();
