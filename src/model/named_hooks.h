// The framework's named hooks (WID_RIS, WID_GRAN, WID_DELLAST), the Ctrl-Z hook and their stubs.
#pragma once

#include <string>

// Draws the application's picture during every full redraw.
extern void (*WID_RIS)();
// Returns the extents of the drawing (view space) for fitting the view.
extern void (*WID_GRAN)(float& x1, float& y1, float& x2, float& y2);
// Deletes the last object (hot-key Ctrl-D).
extern void (*WID_DELLAST)();
// Called by the key reader when Ctrl-Z is pressed.
extern void (*CtrlZHook)();

// Defaults: each reports on message line 0 that its procedure is not defined.
void WidRisNotDefined();
void WidGranNotDefined(float& x1, float& y1, float& x2, float& y2);
void WidDelLastNotDefined();
void CtrlZNothing();

// "Не определена процедура " + name on message line 0, then one key is awaited and dropped.
void NotDefinedStub(const std::string& name);
// "Реализовано в другой версии программы" on message line 0 for half a second; no key.
void NotInThisVersion();

void InitNamedHooks();  // every hook to its default
