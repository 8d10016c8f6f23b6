// The printer behind the print dialog: a table of operations that a printer backend fills.
#pragma once

#include <string>

// What the default printer reports about itself.
struct PrinterCaps {
  float DpiX = 0, DpiY = 0;            // resolution in dots per inch, across and down
  float PageDotsX = 0, PageDotsY = 0;  // printable area in dots, across and down
};

// Every entry has a harmless default; a backend (CUPS, PDF folder, test recorder) replaces
// them all at start-up. Coordinates are printer dots from the top-left corner of the printable
// area, y downwards.
struct PrinterBackendTable {
  const char* Name;
  // The default printer's resolution and printable area; false when there is none.
  bool (*Query)(PrinterCaps& caps);
  // Opens the default printer and starts a job of one page with the given title; false when
  // no printer answered, and then the lines of this page go nowhere.
  bool (*BeginPage)(const std::string& title, PrinterCaps& caps);
  // Limits the drawing of the open page to the rectangle of dots (x1, y1)-(x2, y2).
  void (*ClipRect)(int x1, int y1, int x2, int y2);
  void (*MoveTo)(int x, int y);  // lifts the pen and moves it
  void (*LineTo)(int x, int y);  // draws a line from the pen position
  // Ends the page and the job: the job goes to the printer.
  void (*EndPage)();
  // Drops the open page and its job: nothing of it reaches the printer.
  void (*CancelPage)();
};
extern PrinterBackendTable PrinterBackend;

// The table a backend starts from: no printer at all.
PrinterBackendTable NoPrinterBackend();

// Puts the no-printer table in place (start-up and tests' re-initialisation).
void InitPrinterBackend();
