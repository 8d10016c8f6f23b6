// The production sub-menu of the output sub-menu: the current layout as cutting DXF, SVG,
// PDF at 1:1 and the CSV report, each written through the file menu's export path.
#pragma once

#include <string>

#include "ui/menu.h"
#include "layout/cut_layout.h"

// Runs the sub-menu; on return key holds the key that ended it (Esc, or a key for the caller).
void ProductionMenu(MenuKey& key);

// Why the current layout gives no production file: a bilingual text (code page 866), empty
// when it can be written. Warning gets the text to show before writing (overlapping parts),
// empty when there is none.
std::string ProductionRefusal(const LayoutInputs& in, const LayoutResults& r,
                              const CutLayout& layout, std::string& warning);
