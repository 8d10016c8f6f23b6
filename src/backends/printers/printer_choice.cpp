// The printer of the program: the PDF folder, or CUPS's default destination through the CUPS
// plugin, loaded when the first sheet asks for the printer.
#include "backends/printers/cups_printer.h"

#include <cstdio>
#include <cstdlib>

#include "backends/plugins/plugin.h"
#include "print/printer.h"

namespace {
PrinterBackendTable Cups;  // the plugin's entries, once loaded
void (*CupsEntries)(PrinterBackendTable*) = nullptr;

// Loads the plugin once and makes its entries the printer's; false (told on stderr) when it
// cannot be loaded: then there is no printer.
bool CupsLoaded() {
  if (!CupsEntries) {
    std::string error;
    CupsEntries = reinterpret_cast<void (*)(PrinterBackendTable*)>(
        PluginEntry("raskroy-cups.so", "RaskroyCupsPrinter", error));
    if (!CupsEntries) {
      std::fprintf(stderr, "raskroy: no CUPS printer: %s\n", error.c_str());
      return false;
    }
    CupsEntries(&Cups);
  }
  PrinterBackend = Cups;
  return true;
}

bool LoadingQuery(PrinterCaps& caps) { return CupsLoaded() && PrinterBackend.Query(caps); }
bool LoadingBeginPage(const std::string& title, PrinterCaps& caps) {
  return CupsLoaded() && PrinterBackend.BeginPage(title, caps);
}
void NoClip(int, int, int, int) {}
void NoPen(int, int) {}
void NoPage() {}
}  // namespace

void UseCupsPrinter() {
  if (CupsEntries) {
    CupsEntries(&Cups);
    PrinterBackend = Cups;
    return;
  }
  PrinterBackend = {
      .Name = "cups",
      .Query = LoadingQuery,
      .BeginPage = LoadingBeginPage,
      .ClipRect = NoClip,
      .MoveTo = NoPen,
      .LineTo = NoPen,
      .EndPage = NoPage,
  };
}

void InstallPrinterBackend() {
  const char* dir = std::getenv(PrintToDirVariable);
  if (dir && *dir)
    UsePdfFolderPrinter(dir);
  else
    UseCupsPrinter();
}
