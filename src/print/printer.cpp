// The printer backend table and its no-printer defaults.
#include "print/printer.h"

namespace {
// Zeroes caps besides returning false, so figures from an earlier query don't linger in it.
bool NoQuery(PrinterCaps& caps) {
  caps = PrinterCaps{};
  return false;
}
bool NoBeginPage(const std::string&, PrinterCaps& caps) { return NoQuery(caps); }
void NoClip(int, int, int, int) {}
void NoMove(int, int) {}
void NoEnd() {}
}  // namespace

// Filled at start-up, so calls made before a backend is installed find no null pointers.
PrinterBackendTable PrinterBackend = NoPrinterBackend();

PrinterBackendTable NoPrinterBackend() {
  return PrinterBackendTable{
      .Name = "none",
      .Query = NoQuery,
      .BeginPage = NoBeginPage,
      .ClipRect = NoClip,
      .MoveTo = NoMove,
      .LineTo = NoMove,
      .EndPage = NoEnd,
      .CancelPage = NoEnd,
  };
}

// Overwrites every entry, so a backend must be installed after this call.
void InitPrinterBackend() { PrinterBackend = NoPrinterBackend(); }
