// The GTK 3 window backend.
#pragma once

// Opens the display and installs the GTK backend in the window layer's table; false when
// there is no display to open.
bool UseGtkBackend(int argc, char** argv);
