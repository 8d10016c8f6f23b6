// Sheet tiling of a print: printer query, sheet layout, one job per sheet, dot coordinates.
#include "print/print.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "print/printer.h"

float DpiX, DpiY, DotX, DotY, PageDotsX, PageDotsY;
float SheetWidth, SheetLength;
int AxisSwap;
float ShiftX, ShiftY;
int SheetsX, SheetsY, SheetTotal;
float OrgX, OrgY;
int SheetColumn, SheetRow;
float SheetOffsetX, SheetOffsetY;

namespace {
// The largest count of sheets in one direction; keeps the product and the loops in int range
// whatever a wild scale asks for.
constexpr int MaxSheetsPerSide = 30000;
// Dot coordinates stay well inside int range; anything beyond is far outside every sheet.
constexpr double MaxDot = 1.0e9;

// Round to the nearest integer, halves to the even neighbour, in single precision.
float RoundEven(float v) { return std::nearbyint(v); }

int DotOf(float v) {
  double d = std::nearbyint(static_cast<double>(v));
  if (!(d > -MaxDot)) d = -MaxDot;  // also NaN
  if (d > MaxDot) d = MaxDot;
  return static_cast<int>(d);
}

}  // namespace

void SetPrinterResolution(float dpiX, float dpiY) {
  DpiX = std::max(dpiX, 1.0f);
  DpiY = std::max(dpiY, 1.0f);
  DotX = 25.4f / DpiX;
  DotY = 25.4f / DpiY;
}

void TurnForPrint(float& x, float& y) {
  if (AxisSwap != 1) return;
  const float t = x;
  x = -y;
  y = t;
}

int SheetCount(float extent, float sheet) {
  if (!(sheet > 0)) return 1;
  const float n = RoundEven(0.49f + extent / sheet);
  if (!(n >= 1)) return 1;
  return n > MaxSheetsPerSide ? MaxSheetsPerSide : static_cast<int>(n);
}

void QueryPrinter() {
  PrinterCaps caps;
  if (!PrinterBackend.Query(caps)) caps = PrinterCaps{};
  PageDotsX = caps.PageDotsX;
  PageDotsY = caps.PageDotsY;
  SetPrinterResolution(caps.DpiX, caps.DpiY);
}

void LayoutSheets(float x1, float y1, float x2, float y2, float scale, float shiftX,
                  float shiftY) {
  TurnForPrint(x1, y1);
  TurnForPrint(x2, y2);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  SheetsX = SheetCount((x2 - x1) * scale, SheetWidth);
  SheetsY = SheetCount((y2 - y1) * scale, SheetLength);
  SheetTotal = SheetsX * SheetsY;
  OrgX = x1;
  OrgY = y2;
  SheetColumn = SheetRow = 1;
  SheetOffsetX = SheetOffsetY = 0;
  SetPrinterResolution(DpiX, DpiY);
}

void BeginSheet() {
  PrinterCaps caps;
  // A printer that does not answer keeps the resolution the layout was made with; its lines
  // then go nowhere.
  if (PrinterBackend.BeginPage("PrnDoc", caps)) SetPrinterResolution(caps.DpiX, caps.DpiY);
  PrinterBackend.ClipRect(0, 0, DotOf(SheetWidth / DotX), DotOf(SheetLength / DotY));
}

void EndSheet() {
  PrinterBackend.EndPage();
  if (++SheetColumn > SheetsX) {
    SheetColumn = 1;
    ++SheetRow;
  }
  SheetOffsetX = (SheetColumn - 1) * SheetWidth;
  SheetOffsetY = (SheetRow - 1) * SheetLength;
}

void CancelSheet() { PrinterBackend.CancelPage(); }

void PrintPenPoint(float x, float y, int pen) {
  TurnForPrint(x, y);
  const int dx = DotOf(((x - OrgX) * PassScale + ShiftX - SheetOffsetX) / DotX);
  const int dy = DotOf(((OrgY - y) * PassScale + ShiftY - SheetOffsetY) / DotY);
  if (pen > 0)
    PrinterBackend.MoveTo(dx, dy);
  else
    PrinterBackend.LineTo(dx, dy);
}

void InitPrint() {
  InitPrinterBackend();
  SetPrinterResolution(600, 600);
  PageDotsX = PageDotsY = 0;
  SheetWidth = 203.2f;
  SheetLength = 278.1f;
  AxisSwap = 0;
  PassScale = 1.0f;
  ShiftX = ShiftY = 0;
  SheetsX = SheetsY = SheetTotal = 1;
  OrgX = OrgY = 0;
  SheetColumn = SheetRow = 1;
  SheetOffsetX = SheetOffsetY = 0;
}
