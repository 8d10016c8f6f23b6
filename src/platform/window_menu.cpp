// The window's menu bar commands (placeholder until the window menu lands).
#include "platform/window.h"

void WindowCommand(int) {}
