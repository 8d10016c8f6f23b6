// The program's command line: window (no options), headless with a key script, or help.
#pragma once

#include <string>

#include "backends/headless/headless.h"

struct CommandLine {
  enum Action { Window, Headless, Help, Error } action = Window;
  HeadlessOptions headless;
  std::string error;  // one line naming the problem, for Error
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help.
std::string UsageText();
