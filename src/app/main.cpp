// Entry point: picks the window or the headless backend and runs the program.
#include <cstdio>

#include "app/command_line.h"
#include "app/startup.h"
#include "platform/gtk/gtk_backend.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

// Turns the command line into one action: help and errors return at once with 0 and 2, while the
// two running modes initialise the framework, install their backend and go on to the shared
// RunProgram call. InitFramework precedes the backend in both.
int main(int argc, char** argv) {
  CommandLine cl = ParseCommandLine(argc, argv);
  switch (cl.action) {
    case CommandLine::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case CommandLine::Error:
      std::fprintf(stderr, "raskroy: %s\n", cl.error.c_str());
      return 2;
    case CommandLine::Headless:
      InitFramework();
      UseHeadlessBackend(cl.headless);
      break;
    case CommandLine::Window:
      InitFramework();
      // Failure ends with status 2, like a bad command line, before RunProgram could start without
      // a backend.
      if (!UseGtkBackend(argc, argv)) {
        std::fprintf(stderr,
                     "raskroy: no display to open the window on; run headless instead, e.g. "
                     "raskroy --headless --keys '{Esc}' --screenshot screen.png\n");
        return 2;
      }
      break;
  }
  RunProgram();
  return 0;
}
