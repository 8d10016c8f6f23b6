// Printing the picture at a chosen scale on the default printer, tiled over sheets.
#pragma once

#include "ui/menu.h"
#include "model/pen_path.h"

// Printer resolution and dot size; page dots are the printable area in dots.
extern float DpiX, DpiY;
extern float DotX, DotY;
extern float PageDotsX, PageDotsY;

// Dialog values, kept for the whole run.
extern float SheetWidth;   // usable width across the printer, mm
extern float SheetLength;  // usable length down the sheet, mm
extern int AxisSwap;       // 0: picture X across the printer; 1: along the sheet length
// The print scale, paper mm per drawing unit, is the pen path's PassScale (model/pen_path.h).
extern float ShiftX, ShiftY;

// Sheet layout of the current print.
extern int SheetsX, SheetsY, SheetTotal;
extern float OrgX, OrgY;  // picture corner printed at the top-left of the first sheet
extern int SheetColumn, SheetRow;
extern float SheetOffsetX, SheetOffsetY;

// Reads the default printer: resolution (at least 1 dpi; 1 when there is no printer), dot
// size and printable area.
void QueryPrinter();

// Orientation, origin and sheet counts of a print of the extents at the scale and shifts.
void LayoutSheets(float x1, float y1, float x2, float y2, float scale, float shiftX,
                  float shiftY);

// One print job of one page per sheet, clipped to the sheet; EndSheet moves to the next sheet.
void BeginSheet();
void EndSheet();
// Drops the sheet under way (a stopped print): nothing of it is printed.
void CancelSheet();

// The pen device of the printer: pen > 0 moves with the pen up, otherwise draws.
void PrintPenPoint(float x, float y, int pen);

// With AxisSwap = 1 the picture is turned a quarter: (x, y) := (-y, x).
void TurnForPrint(float& x, float& y);

// The sheet count for a printed extent: round(0.49 + extent / sheet), at least 1.
int SheetCount(float extent, float sheet);

// The file menu's printer entry: takes the extents, redraws and runs the print dialog.
void PrintDrawing(MenuKey& key);
// The print dialog on the menu line and, on item 9, the print of every sheet. Returns with the
// key that ended it ('9' after printing).
void PrintDialog(float& x1, float& y1, float& x2, float& y2, float& scale, float& shiftX,
                 float& shiftY, MenuKey& key);

// Sets the resolution (each at least 1 dpi) and the dot sizes.
void SetPrinterResolution(float dpiX, float dpiY);

void InitPrint();
