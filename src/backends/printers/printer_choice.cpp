// The printer of the program: the PDF folder, or CUPS's default destination through the CUPS
// plugin, loaded when the first sheet asks for the printer; the printer or PDF file of the
// window's print dialog for the print that follows it.
#include "backends/printers/cups_printer.h"

#include <cstdio>
#include <cstdlib>

#include "backends/plugins/plugin.h"
#include "platform/window.h"
#include "platform/window_menu.h"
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

void UseChosenCupsPrinter(const std::string& name, double widthMm, double lengthMm,
                          int copies) {
  static void (*choose)(const char*, double, double, int) = nullptr;
  std::string error;
  if (!choose)
    choose = reinterpret_cast<void (*)(const char*, double, double, int)>(
        PluginEntry("raskroy-cups.so", "RaskroyCupsChoose", error));
  if (choose) choose(name.c_str(), widthMm, lengthMm, copies);
  else std::fprintf(stderr, "raskroy: no CUPS printer: %s\n", error.c_str());
  UseCupsPrinter();
}

namespace {
bool Chosen = false;  // a printer of the window's print dialog is in use

void InstallDefaultPrinter() {
  if (Chosen) UseChosenCupsPrinter("", 0, 0, 1);
  Chosen = false;
  const char* dir = std::getenv(PrintToDirVariable);
  if (dir && *dir)
    UsePdfFolderPrinter(dir);
  else
    UseCupsPrinter();
}

void BeginChoice(const PrintChoice& choice) {
  if (!choice.file.empty()) {
    UsePdfFilePrinter(choice.file, choice.widthMm, choice.lengthMm);
  } else if (!choice.printer.empty()) {
    UseChosenCupsPrinter(choice.printer, choice.widthMm, choice.lengthMm, choice.copies);
    Chosen = true;
  }
}

void EndChoice(const PrintChoice& choice) {
  if (!choice.file.empty()) {
    const bool written = EndPdfFilePrinter();
    if (choice.preview && written) WindowBackend.OpenUri(FileUri(choice.file));
  }
  InstallDefaultPrinter();
}
}  // namespace

void InstallPrinterBackend() {
  InstallDefaultPrinter();
  BeginPrintChoiceHook = BeginChoice;
  EndPrintChoiceHook = EndChoice;
}
