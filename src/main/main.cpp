// Entry point: picks the window or the headless backend and runs the program, or writes the
// exports of the command line without a display.
#include <cstdio>

#include "main/command_line.h"
#include "main/version.h"
#include "app/startup.h"
#include "backends/gtk/gtk_backend.h"
#include "backends/plugins/plugin.h"
#include "backends/headless/headless.h"
#include "platform/window.h"
#include "backends/printers/cups_printer.h"
#include "backends/printers/production_pdf.h"

namespace {
// The window backend from its plugin; false, after saying why, when there is none or no
// display.
bool UseWindow(int argc, char** argv) {
  std::string error;
  auto use = reinterpret_cast<decltype(&RaskroyUseGtkBackend)>(
      PluginEntry("raskroy-gtk.so", "RaskroyUseGtkBackend", error));
  if (!use) {
    std::fprintf(stderr, "raskroy: the window cannot be loaded: %s\n", error.c_str());
    return false;
  }
  return use(argc, argv);
}
}  // namespace

int main(int argc, char** argv) {
  CommandLine cl = ParseCommandLine(argc, argv);
  if (cl.action == CommandLine::Help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (cl.action == CommandLine::Version) {
    std::puts("raskroy " RASKROY_VERSION);
    return 0;
  }
  std::string error;
  if (cl.action == CommandLine::Error ||
      (cl.action == CommandLine::Export && !ExportsAvailable(cl, cl.error))) {
    std::fprintf(stderr, "raskroy: %s\n", cl.error.c_str());
    return 2;
  }
  if (!cl.file.empty() && !DrawingFileReadable(cl.file, error)) {
    std::fprintf(stderr, "raskroy: %s\n", error.c_str());
    return 1;
  }
  InitFramework();
  InstallPrinterBackend();
  InstallProductionPdf();
  if (cl.action != CommandLine::Window) {
    UseHeadlessBackend(cl.headless);
  } else if (!UseWindow(argc, argv)) {
    std::fprintf(stderr,
                 "raskroy: no display to open the window on; run headless instead, e.g. "
                 "raskroy --headless --keys '{Esc}' --screenshot screen.png\n");
    return 2;
  }
  StartProgram();
  const bool loaded = cl.file.empty() || LoadDrawingFile(cl.file);
  if (cl.action == CommandLine::Export) return loaded ? RunExports(cl) : 1;
  RunMainMenu();
  StopProgram();
  return 0;
}
