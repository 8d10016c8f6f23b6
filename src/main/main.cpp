// Entry point: picks the window or the headless backend and runs the program.
#include <cstdio>

#include "main/command_line.h"
#include "app/startup.h"
#include "backends/gtk/gtk_backend.h"
#include "backends/headless/headless.h"
#include "platform/window.h"
#include "backends/printers/cups_printer.h"
#include "backends/printers/production_pdf.h"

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
  } else if (!UseGtkBackend(argc, argv)) {
    std::fprintf(stderr,
                 "raskroy: no display to open the window on; run headless instead, e.g. "
                 "raskroy --headless --keys '{Esc}' --screenshot screen.png\n");
    return 2;
  }
  RunProgram();
  return 0;
}
