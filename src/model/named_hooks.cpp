// The named hooks and the stubs that answer for procedures this program does not define.
#include "model/named_hooks.h"

#include "draw/console_text.h"
#include "base/encoding.h"

// Keeps four replaceable procedure pointers, null until InitNamedHooks points them at the default
// stubs, so it must run before the first call through them.
void (*WID_RIS)();
void (*WID_GRAN)(float& x1, float& y1, float& x2, float& y2);
void (*WID_DELLAST)();
void (*CtrlZHook)();

void NotDefinedStub(const std::string& name) {
  ShowMessage(0, Cp866("Не определена процедура ") + name);
  WaitForKey();
}

void NotInThisVersion() {
  ShowMessage(0, Cp866("Реализовано в другой версии программы"));
  Pause(500);
}

void WidRisNotDefined() { NotDefinedStub("WID_RIS"); }

// Reads all four arguments for the message and changes none: 0, 0, 10, 5 reports the sum 15.
void WidGranNotDefined(float& x1, float& y1, float& x2, float& y2) {
  NotDefinedStub("WID_GRAN" + FormatNumber(x1 + y1 + x2 + y2, 6, 3));
}

void WidDelLastNotDefined() { NotDefinedStub("WID_DELLAST"); }

void CtrlZNothing() {}

// Replaces hooks installed earlier, so install your own afterwards.
void InitNamedHooks() {
  WID_RIS = WidRisNotDefined;
  WID_GRAN = WidGranNotDefined;
  WID_DELLAST = WidDelLastNotDefined;
  CtrlZHook = CtrlZNothing;
}
