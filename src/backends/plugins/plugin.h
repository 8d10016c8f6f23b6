// Backends kept in shared libraries of their own and loaded only when used, so that a headless
// run loads neither GTK nor CUPS: the window (raskroy-gtk.so) and the CUPS printer
// (raskroy-cups.so).
#pragma once

#include <string>

// The entry function `symbol` of plugin `file`, looked for beside the program, in
// ../lib/raskroy from it, and in the build tree; nullptr with the reason in error when the
// plugin cannot be loaded.
void* PluginEntry(const char* file, const char* symbol, std::string& error);
