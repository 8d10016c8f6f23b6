// The print dialog on the menu line and the print of the picture, sheet by sheet.
#include <algorithm>
#include <cmath>
#include <string>

#include "draw/console_text.h"
#include "base/scoped_swap.h"
#include "ui/edit.h"
#include "base/encoding.h"
#include "ui/menu.h"
#include "model/named_hooks.h"
#include "model/pen_path.h"
#include "ui/pen_settings.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "print/print.h"
#include "draw/raster.h"
#include "ui/redraw.h"

namespace {
// The printable area assumed when there is no printer, mm.
constexpr float FallbackWidth = 203.0f;
constexpr float FallbackLength = 278.0f;
// More sheets than this are printed only after the user has agreed to their number.
constexpr int ManySheets = 20;

// A scale or sheet size the print can work with: zero, negative or endless ones would divide
// by zero in the layout and the thick passes, or print nothing at all.
bool Usable(float v) { return v > 0 && std::isfinite(v); }

// The printable area of the printer, or the fallback after the not-found message.
void ReadPrinterArea(float& printableWidth, float& printableLength) {
  QueryPrinter();
  if (DpiX < 2) {
    ShowMessage(0, Cp866(" *** Принтер не найден;*** Printer not found"));
    WaitForKey();
    SetPrinterResolution(600, 600);
    PageDotsX = FallbackWidth / DotX;
    PageDotsY = FallbackLength / DotY;
  }
  printableWidth = DotX * PageDotsX;
  printableLength = DotY * PageDotsY;
}

void SetDialogItems(float width, float height, float scale, float shiftX, float shiftY) {
  SetMenuItemNumber(0, Cp866("Вывод на принтер. DPI=;Printer. DPI="), DpiX, 3, 0);
  SetMenuNumberItem(1, Cp866("Размер по X;X dimension"), width * scale, 4, 1);
  SetMenuNumberItem(2, Cp866("Размер по Y;Y dimension"), height * scale, 4, 1);
  SetMenuNumberItem(3, Cp866("Масштаб;Scale"), scale, 4, 3);
  SetMenuNumberItem(4, Cp866("Смещение по ширине принтера вправо ;X shift"), shiftX, 4, 0);
  SetMenuNumberItem(5, Cp866("Смещение по длине листа вниз       ;Y shift"), shiftY, 4, 0);
  SetMenuItem(6, AxisSwap == 0 ? Cp866("Ось X - по ширине принтера ;Axis X to printer width")
                               : Cp866("Ось X - по длине листа ;Axis X to sheet length"));
  SetMenuItemNumber(7, Cp866("Листов по X;Sheets in X"), static_cast<float>(SheetsX), 6, 0);
  SetMenuItemNumber(8, Cp866("Листов по Y;Sheets in Y"), static_cast<float>(SheetsY), 6, 0);
  SetMenuItem(9, Cp866("Выводить;Output"));
}

// Asks a sheet size up to the printable size; a size of zero or less keeps the old one.
void AskSheetSize(const char* russian, const char* english, float printable, float& size) {
  const std::string max = FormatNumber(printable, 6, 1);
  const std::string label = Cp866(russian) + max + ");" + english + max + ")";
  float v = size;
  int result = 0;
  EditNumber(label, v, result);
  if (result == 1 && Usable(v)) size = v;
  size = std::min(size, printable);
}

// Item 9: the pen settings, then every sheet as a job of its own. False when the user
// refused the pen settings and nothing was printed.
bool PrintSheets(float x1, float y1, float x2, float y2, float scale, float shiftX,
                 float shiftY) {
  ShadeMode = 0;
  PassOffset = 25.4f / DpiX;  // one printer dot
  int result = 0;
  PenSettings(result);
  if (result == -1) return false;
  LayoutSheets(x1, y1, x2, y2, scale, shiftX, shiftY);
  if (SheetTotal > ManySheets) {
    const std::string n = std::to_string(SheetTotal);
    ShowMessage(0, Cp866("Листов для печати: ") + n + Cp866(". Печатать? (Y/N);") +
                       "Sheets to print: " + n + ". Print them? (Y/N)");
    const MenuKey answer = ReadAnswerKey();
    if (answer != 'Y' && answer != 'y') return false;
  }
  ShowMessage(0, Cp866(" Вывод чертежа на принтер;Print"));
  StartOutput();
  {
    ScopedSwap device(PenPoint, PrintPenPoint);
    ScopedSwap mode(OutputMode, OutputToPenPath);
    LayoutSheets(x1, y1, x2, y2, scale, shiftX, shiftY);
    ShowMessage(1, Cp866(" Вывод чертежа на принтер;Print"));
    // Esc or the window's close ends the print; a sheet it stops halfway is not printed.
    for (int sheet = 1; sheet <= SheetTotal && !OutputStopRequested(); ++sheet) {
      BeginSheet();
      Redraw();  // every object on the screen, and its pen path onto this sheet
      if (OutputStopped) CancelSheet();
      else EndSheet();
    }
  }
  if (OutputStopped) {
    StartOutput();
    ShowMessage(0, Cp866("Печать прервана;Printing stopped"));
    WaitForKey();
  }
  return true;
}
}  // namespace

void PrintDrawing(MenuKey& key) {
  ShadeMode = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  WID_GRAN(x1, y1, x2, y2);
  Redraw();
  SetPrinterResolution(600, 600);
  PrintDialog(x1, y1, x2, y2, PassScale, ShiftX, ShiftY, key);
}

void PrintDialog(float& x1, float& y1, float& x2, float& y2, float& scale, float& shiftX,
                 float& shiftY, MenuKey& key) {
  SetPrinterResolution(600, 600);
  for (;;) {
    ShadeMode = 0;
    float printableWidth = 0, printableLength = 0;
    ReadPrinterArea(printableWidth, printableLength);
    SheetWidth = std::min(SheetWidth, printableWidth);
    SheetLength = std::min(SheetLength, printableLength);
    // The layout after the sheet is cut to the printer, so the counts shown are the ones
    // that will print.
    LayoutSheets(x1, y1, x2, y2, scale, shiftX, shiftY);
    SetDialogItems(x2 - x1, y2 - y1, scale, shiftX, shiftY);
    RunMenu(9, key);
    float v = 0;
    switch (key) {
      case '1':
        MenuItemValue(1, v);
        if (x2 != x1 && Usable(v / (x2 - x1))) scale = v / (x2 - x1);
        break;
      case '2':
        MenuItemValue(2, v);
        if (y2 != y1 && Usable(v / (y2 - y1))) scale = v / (y2 - y1);
        break;
      case '3':
        MenuItemValue(3, v);
        if (Usable(v)) scale = v;
        break;
      case '4':
        MenuItemValue(4, shiftX);
        break;
      case '5':
        MenuItemValue(5, shiftY);
        break;
      case '6':
        AxisSwap = 1 - AxisSwap;
        break;
      case '7':
        AskSheetSize("Ширина листа (max ", "Sheet width (max ", printableWidth, SheetWidth);
        break;
      case '8':
        AskSheetSize("Длина листа (max ", "Sheet length (max ", printableLength, SheetLength);
        break;
      case '9':
        if (PrintSheets(x1, y1, x2, y2, scale, shiftX, shiftY)) return;
        break;
      default:
        return;
    }
  }
}
