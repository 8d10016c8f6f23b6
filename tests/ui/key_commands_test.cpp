// The hot-key table: the keys the menu's key reader and the cursor loop pass to view control,
// and the commands view control runs for them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/keys.h"
#include "ui/key_commands.h"

namespace {
std::set<int> Keys(bool (*takes)(uint8_t)) {
  std::set<int> keys;
  for (int k = 0; k < 256; ++k)
    if (takes(uint8_t(k))) keys.insert(k);
  return keys;
}
}  // namespace

// The sets the two readers have always passed on, written out as a user types them.
TEST(HotKeys, TheMenuAndTheCursorLoopPassTheirKeys) {
  const std::string letters866 = "\x88\x93\x8f\x8a\x8c\x9f\xa8\xe3\xaf\xaa\xac\xef";
  std::set<int> menu = {KeyCtrlB, KeyCtrlD, KeyTab, KeyCtrlK, KeyCtrlN, KeyCtrlQ, KeyCtrlR,
                        KeyCtrlV, KeyCtrlZ, 129, 161, 158, 238, 166};
  for (char c : std::string("!\"$%,./;<>@BEGRVZbegrvz") + letters866) menu.insert(uint8_t(c));
  EXPECT_EQ(Keys(IsMenuHotKey), menu);

  std::set<int> loop = {KeyCtrlB, KeyCtrlD, KeyCtrlE, KeyTab, KeyCtrlK, KeyCtrlN, KeyCtrlQ,
                        KeyCtrlR, KeyCtrlV, 136, 168, 138, 170, 140, 172, 159, 239};
  for (char c : std::string("!$%/@BbRrVvZz")) loop.insert(uint8_t(c));
  EXPECT_EQ(Keys(IsCursorLoopHotKey), loop);
}

TEST(HotKeys, EveryRowIsOneKeyThatAReaderPassesAndTheLoopOnlyPassesCommands) {
  std::set<int> seen;
  for (size_t i = 0; i < HotKeyCount; ++i) {
    const HotKey& h = HotKeys[i];
    SCOPED_TRACE(int(h.key));
    EXPECT_TRUE(seen.insert(h.key).second) << "a key in two rows";
    EXPECT_TRUE(h.inMenu || h.inCursorLoop) << "a row no reader passes on";
    if (h.inCursorLoop) {
      EXPECT_NE(h.command, ViewCommand::None);
    }
    EXPECT_EQ(FindHotKey(h.key), &h);
    // The step keys open the step menus and never reach view control.
    EXPECT_FALSE(IsStepKey(h.key));
  }
  EXPECT_EQ(FindHotKey('X'), nullptr);
  for (char c : std::string("Xx\x97\xe7")) EXPECT_TRUE(IsStepKey(uint8_t(c)));
}

// A letter's command is the same in both cases and on the Cyrillic letter of its key.
TEST(HotKeys, LettersAreCaseAndLayoutBlind) {
  struct Letter {
    char latin;
    uint8_t upper866, lower866;
  };
  for (const Letter& l : {Letter{'B', 136, 168}, Letter{'R', 138, 170}, Letter{'V', 140, 172},
                          Letter{'Z', 159, 239}, Letter{'E', 147, 227}, Letter{'G', 143, 175}}) {
    SCOPED_TRACE(l.latin);
    const HotKey* upper = FindHotKey(uint8_t(l.latin));
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(upper->command, ViewCommand::None);
    for (uint8_t k : {uint8_t(l.latin + 32), l.upper866, l.lower866}) {
      ASSERT_NE(FindHotKey(k), nullptr);
      EXPECT_EQ(FindHotKey(k)->command, upper->command);
      EXPECT_EQ(FindHotKey(k)->inCursorLoop, upper->inCursorLoop);
    }
  }
}
