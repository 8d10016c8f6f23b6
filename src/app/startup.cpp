// Start-up sequence, main loop and shutdown.
#include "app/startup.h"

#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "platform/window.h"

void InitFramework() {
  InitWindowLayer();
  InitFramebuffer();
  InitGraphicsDriver();
}

void RunProgram() {
  FillGraphicsDriver();
  CreateConsoleWindow();
  GraphicsDriver.OpenGraphics();
  while (GraphicsDriver.ReadKeyByte() != 27) {
  }
  GraphicsDriver.CloseGraphics();
}
