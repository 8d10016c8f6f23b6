// The named hooks' defaults: the not-defined message with the key it waits for, and the
// message of operations carried by another version.
#include "model/named_hooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "draw/console_text.h"
#include "base/encoding.h"
#include "ui/menu.h"
#include "platform/driver.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace {

std::vector<int> Delays;
void RecordDelay(int ms) { Delays.push_back(ms); }

class NamedHooksTest : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    StartHeadlessFramework(1024, 768, script);
    InitGraphicsArea();
    Delays.clear();
    GraphicsDriver.Delay = RecordDelay;
  }
};

TEST_F(NamedHooksTest, DefaultsReportTheUndefinedProcedureAndDropOneKey) {
  struct {
    void (*call)();
    const char* name;
  } cases[] = {
      {[] { WID_RIS(); }, "WID_RIS"},
      {[] { WID_DELLAST(); }, "WID_DELLAST"},
      // The drawing model installs its extents as WID_GRAN at start-up; this is the default.
      {[] {
         float x1 = 1, y1 = 2, x2 = 3, y2 = 4.5f;
         WidGranNotDefined(x1, y1, x2, y2);
       },
       "WID_GRAN10.500"},
  };
  for (const auto& c : cases) {
    Start("xy");
    c.call();
    EXPECT_EQ(MessageText[0], Cp866("Не определена процедура ") + c.name);
    EXPECT_EQ(GraphicsDriver.ReadRawKeyByte(), 'y') << c.name << ": one key is dropped";
  }
}

// An arrow after the message is dropped whole; its second byte does not reach the next
// reader as the letter 'K'.
TEST_F(NamedHooksTest, AnExtendedKeyIsDroppedWhole) {
  Start("{Left}z");
  WID_DELLAST();
  EXPECT_EQ(GraphicsDriver.ReadRawKeyByte(), 'z');
}

TEST_F(NamedHooksTest, NotInThisVersionShowsItsMessageForHalfASecondWithoutAKey) {
  Start("q");
  NotInThisVersion();
  EXPECT_EQ(MessageText[0], Cp866("Реализовано в другой версии программы"));
  EXPECT_EQ(Delays, std::vector<int>{500});
  EXPECT_EQ(GraphicsDriver.ReadRawKeyByte(), 'q') << "no key is taken";
}

// Ctrl-D in a menu: the stub's message on line 0 and a key awaited (the 'x' is taken by it,
// not by the menu); then the menu is shown again and reads the next key.
TEST_F(NamedHooksTest, CtrlDInAMenuShowsTheStubAndTheMenuAgain) {
  Start("{Ctrl-D}x{Esc}");
  SetMenuItem(0, "Title");
  SetMenuItem(1, "One");
  MenuKey key = 0;
  RunMenu(1, key);
  EXPECT_EQ(key, 27);
  EXPECT_EQ(MessageText[0], Cp866("Не определена процедура WID_DELLAST"));
}

void Mine() {}
void MineGran(float&, float&, float&, float&) {}

TEST_F(NamedHooksTest, InitRestoresEveryDefault) {
  Start("");
  CtrlZHook();  // the default does nothing (and waits for no key)
  WID_RIS = Mine;
  WID_DELLAST = Mine;
  WID_GRAN = MineGran;
  CtrlZHook = Mine;
  InitNamedHooks();
  EXPECT_EQ(WID_RIS, WidRisNotDefined);
  EXPECT_EQ(WID_DELLAST, WidDelLastNotDefined);
  EXPECT_EQ(WID_GRAN, WidGranNotDefined);
  EXPECT_EQ(CtrlZHook, CtrlZNothing);
}

}  // namespace
