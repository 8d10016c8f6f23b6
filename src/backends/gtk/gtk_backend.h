// The GTK 3 window backend, a plugin of its own (raskroy-gtk.so) loaded by the entry point.
#pragma once

// The plugin's entry: opens the display and installs the GTK backend in the window layer's
// table; false when there is no display to open.
extern "C" bool RaskroyUseGtkBackend(int argc, char** argv);
