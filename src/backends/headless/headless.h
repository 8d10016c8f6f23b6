// The headless backend: the framebuffer in memory, keys and mouse from a key script.
#pragma once

#include <string>
#include <vector>

#include "backends/headless/keyscript.h"

struct HeadlessOptions {
  int width = 1024;
  int height = 768;
  std::vector<ScriptItem> script;
  std::string screenshot;  // saved when the run ends, however it ends; empty for none
  // When the script is used up, every further key wait gets Enter instead of ending the run:
  // the command line's exports answer each question of a writer as Enter would.
  bool enterWhenDone = false;
};

// Installs the headless backend in the window layer's table.
void UseHeadlessBackend(const HeadlessOptions& options);

// Replaces how the headless run ends (tests catch it instead of ending the process).
extern void (*HeadlessExit)(int code);

// Saves the client area of the framebuffer as a PNG file; false on failure.
bool SaveScreenshot(const std::string& path, int width, int height);
