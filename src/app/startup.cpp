// Start-up sequence, main loop and shutdown.
#include "app/startup.h"

#include "app/layout.h"
#include "console/bilingual.h"
#include "console/console_text.h"
#include "console/named_hooks.h"
#include "console/splash.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "platform/window.h"
#include "view/stroke_font.h"
#include "print/print.h"

void InitFramework() {
  InitWindowLayer();
  InitFramebuffer();
  InitGraphicsDriver();
  InitBilingual(), InitConsoleText(), InitNamedHooks(), InitSplash(), InitLayout();
  InitStrokeFont();
  InitPrint();
}

void RunProgram() {
  FillGraphicsDriver();
  CreateConsoleWindow();
  GraphicsDriver.OpenGraphics();
  while (GraphicsDriver.ReadKeyByte() != 27) {
  }
  GraphicsDriver.CloseGraphics();
}
