// The GTK 3 window backend (placeholder until the window lands).
#include "platform/gtk/gtk_backend.h"

bool UseGtkBackend(int, char**) { return false; }
