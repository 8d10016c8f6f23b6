// Entry point: picks the window or the headless backend and runs the program.
#include <cstdio>

#include "main/command_line.h"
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
  if (cl.action == CommandLine::Error) {
    std::fprintf(stderr, "raskroy: %s\n", cl.error.c_str());
    return 2;
  }
  InitFramework();
  InstallPrinterBackend();
  InstallProductionPdf();
  if (cl.action == CommandLine::Headless) {
    UseHeadlessBackend(cl.headless);
  } else if (!UseWindow(argc, argv)) {
    std::fprintf(stderr,
                 "raskroy: no display to open the window on; run headless instead, e.g. "
                 "raskroy --headless --keys '{Esc}' --screenshot screen.png\n");
    return 2;
  }
  RunProgram();
  return 0;
}
