// The framework start-up: splash first, then the repaint hook redraws picture and menu line.
#include <gtest/gtest.h>

#include <string>

#include "app/menus.h"
#include "app/startup.h"
#include "model/named_hooks.h"
#include "platform/framebuffer.h"
#include "platform/window.h"
#include "support/test_support.h"
#include "draw/projection.h"
#include "ui/redraw.h"

namespace {
int LitPixels(int y1, int y2) {
  int lit = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = 0; x < 1024; ++x) lit += ShadowAt(x, y) != 0;
  return lit;
}
}  // namespace

TEST(Startup, TheSplashIsShownFirstAndAKeyWaitingStays) {
  StartHeadlessFramework(1024, 768, "");
  PushKeyByte('2');  // typed before the window is up
  RepaintHook = ShowSplash;
  FrameworkStart();
  SaveScreenshot(TestOutputDir() + "/splash.png", 1024, 768);
  // The banner fills blocks in the upper half of the graphics area.
  EXPECT_GT(LitPixels(100, 400), 5000);
  EXPECT_EQ(RepaintHook, RepaintAll);
  EXPECT_EQ(WindowTitle, "САПР ");
  ASSERT_EQ(KeyQueue.count, 1);
  EXPECT_EQ(KeyQueue.bytes[0], '2');
}

TEST(Startup, ProgramNames) {
  StartHeadlessFramework(1024, 768, "");
  SetProgramNames();
  EXPECT_EQ(ManualFileName, "TT.HTM");
  EXPECT_EQ(DialogExtension, "SRZ");
}
