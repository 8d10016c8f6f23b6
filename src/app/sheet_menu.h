// The sheet-layout menu: how many parts of the current kind fit on a given sheet, the picture
// of the sheet with the best arrangement, the number of sheets, and Apply to the main layout.
#pragma once

#include <string>

#include "formats/production_exports.h"
#include "layout/cut_layout.h"
#include "layout/sheet.h"
#include "ui/menu.h"

// The sheet and the parts wanted: program state, not part of the input-data file.
extern SheetInputs SheetParameters;

// A standard sheet, width x length in millimetres.
struct StandardSheet {
  double Width, Length;
};
extern const StandardSheet StandardSheets[7];

// The answer for LayoutParameters' part on SheetParameters' sheet.
SheetAnswer CurrentSheetAnswer();
// The best answer's production geometry on the whole sheet; no blocks when nothing fits.
CutLayout CurrentSheetCutLayout();

// The production files of the best answer on the whole sheet (the sheet's outline as the
// blank): its CutLayout, SheetReportRows and the refusal when nothing fits or the input is bad.
extern const ProductionSource SheetProduction;

// The text of an error in the current language (code page 866); empty for SheetError::None.
std::string SheetErrorText(SheetError e);
// The same error as "Русский;English" (UTF-8).
const char* SheetErrorTexts(SheetError e);

// Sets CountX, CountY, RowShift and the part's orientation so that the main layout shows the
// best arrangement of the answer that it can show (a uniform grid or staggered rows). True when
// that is the best answer itself; false when the best answer is two blocks or alternating rows,
// which the main layout cannot show, and when nothing fits (then nothing changes).
bool ApplySheetAnswer(const SheetAnswer& a);

// The WID_RIS of the sheet menu: the candidates' table, the sheets and the sheet with the best
// arrangement; a waiting key ends the part loop.
void DrawSheetPicture();

// Runs until a key that is not an item digit; returns that key.
void SheetMenu(MenuKey& key);

// The sheet to its default 1250 x 2500 mm, 100 parts wanted; can run again.
void InitSheetMenu();
