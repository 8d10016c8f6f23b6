// The whole program run over key scripts: main menu, parameter menus, sub-menus, leaving.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "layout/layout.h"
#include "app/startup.h"
#include "base/encoding.h"
#include "draw/console_text.h"
#include "ui/menu.h"
#include "platform/window.h"
#include "support/test_support.h"

namespace {
LayoutParametersRecord& P = LayoutParameters;

bool EndedByProgram = false;
void ProgramEnds() {
  EndedByProgram = true;
  throw std::runtime_error("the program ended");
}

// Runs the program over the script; true when the program ended by itself (its shutdown),
// false when it was still waiting for a key when the script was used up.
bool RunScript(const std::string& script, int width = 1024, int height = 768) {
  StartHeadlessFramework(width, height, script);
  WindowBackend.Destroy = ProgramEnds;
  EndedByProgram = false;
  try {
    RunProgram();
  } catch (const std::runtime_error&) {
  }
  return EndedByProgram;
}
}  // namespace

// Esc in the main menu ends the program at once while the inputs are as they were; after a
// change (the round menu switches the part kind) it asks first, and 'n' ends it.
TEST(Program, EscInTheMainMenuEndsAtOnceEscInASubMenuReturns) {
  EXPECT_TRUE(RunScript("{Esc}"));
  EXPECT_FALSE(RunScript("2{Esc}"));  // back in the main menu
  EXPECT_TRUE(RunScript("2{Esc}{Esc}"));
  EXPECT_TRUE(RunScript("3{Esc}{Esc}n"));
  EXPECT_TRUE(RunScript("2[{Esc}"));  // '[' leaves a sub-menu like Esc
  // Ctrl-Z and other keys only show the main menu again.
  EXPECT_FALSE(RunScript("{Ctrl-Z}"));
  EXPECT_TRUE(RunScript("{Ctrl-Z}Fq~{Enter}]{Esc}"));
}

TEST(Program, StartsWithTheDefaultLayout) {
  EXPECT_FALSE(RunScript(""));
  EXPECT_EQ(P.PartKind, 1);
  EXPECT_EQ(P.PartCount, 12);
  EXPECT_FLOAT_EQ(P.BlankLength, 1640.0f);
  EXPECT_FLOAT_EQ(P.BlankWidth, 630.0f);
}

TEST(Program, EditingAnItemChangesTheInputAndTheResults) {
  EXPECT_TRUE(RunScript("21500{Enter}2300{Enter}{Esc}{Esc}n"));
  EXPECT_EQ(P.PartLength, 500.0f);
  EXPECT_EQ(P.PartWidth, 300.0f);
  EXPECT_FLOAT_EQ(P.BlankLength, 4 * 500 + 3 * 10 + 10);
  EXPECT_FLOAT_EQ(P.BlankWidth, 3 * 300 + 2 * 10 + 10);
  // A refused edit keeps the value.
  EXPECT_TRUE(RunScript("21500{Esc}{Esc}{Esc}"));
  EXPECT_EQ(P.PartLength, 400.0f);
}

TEST(Program, IntegerItemsRoundToEven) {
  const struct {
    const char* typed;
    int count;
  } cases[] = {{"2.5", 2}, {"3.5", 4}, {"4,49", 4}, {"-3", -3}, {"0", 0}};
  for (const auto& c : cases) {
    EXPECT_TRUE(RunScript(std::string("24") + c.typed + "{Enter}{Esc}{Esc}n")) << c.typed;
    EXPECT_EQ(P.CountX, c.count) << c.typed;
    // Zero and negative counts give no parts and a blank smaller than one part.
    EXPECT_EQ(P.PartCount, c.count * 3) << c.typed;
  }
}

TEST(Program, SubMenuEscReturnsToItsParameterMenu) {
  // After the sub-menu's Esc, '1' is still the rectangular menu's part length.
  EXPECT_TRUE(RunScript("27{Esc}1300{Enter}{Esc}{Esc}n"));
  EXPECT_EQ(P.PartLength, 300.0f);
  EXPECT_TRUE(RunScript("2713{Enter}27.85{Enter}{Esc}{Esc}{Esc}n"));
  EXPECT_EQ(P.Thickness, 3.0f);
  EXPECT_FLOAT_EQ(P.Density, 7.85f);  // summed digit by digit in single precision
  EXPECT_FALSE(RunScript("2713{Enter}{Esc}{Esc}"));  // one Esc per level
}

TEST(Program, RoundMenuSwitchesThePartKind) {
  EXPECT_TRUE(RunScript("31500{Enter}2100{Enter}73150{Enter}{Esc}{Esc}{Esc}n"));
  EXPECT_EQ(P.PartKind, 2);
  EXPECT_EQ(P.PartDiameter, 500.0f);
  EXPECT_EQ(P.RowShift, 100.0f);
  EXPECT_EQ(P.HoleDiameter, 150.0f);
  // Values stay when the other menu is opened; the kind follows the last menu.
  EXPECT_TRUE(RunScript("36500{Enter}{Esc}2{Esc}{Esc}n"));
  EXPECT_EQ(P.PartKind, 1);
  EXPECT_EQ(P.Margin, 500.0f);
}

TEST(Program, FileMenuExitQuestion) {
  EXPECT_TRUE(RunScript("1{Ctrl-Z}0"));        // '0': leave through '~'
  EXPECT_FALSE(RunScript("1{Ctrl-Z}5"));       // another key: the file menu again
  EXPECT_TRUE(RunScript("1{Ctrl-Z}5{Esc}{Esc}"));
}

TEST(Program, NewRestoresEveryInput) {
  // In the round menu with edited values, "&New..." (answering No to saving) resets them.
  EXPECT_TRUE(RunScript("31500{Enter}4{Menu 101}n7{Enter}{Esc}{Esc}n"));
  EXPECT_EQ(P.PartKind, 1);
  EXPECT_EQ(P.PartDiameter, 400.0f);
  EXPECT_EQ(P.CountX, 7);  // the edit after New is kept
  EXPECT_FLOAT_EQ(P.BlankLength, 7 * 400 + 6 * 10 + 10);  // results follow at once
}

// A typed value whose results are not finite numbers (a length of 1e38 makes the areas
// infinite) is refused with a message read before going on; the old value and results stay.
TEST(Program, AValueWithEndlessResultsIsRefused) {
  EXPECT_TRUE(RunScript("21" + std::string("1") + std::string(38, '0') + "{Enter}x{Esc}{Esc}"));
  EXPECT_EQ(P.PartLength, 400.0f);
  EXPECT_FLOAT_EQ(P.BlankLength, 1640.0f);
  EXPECT_EQ(MessageText[0], Cp866("Результаты слишком велики, значение не принято;"
                                  "The results are too large, the value is refused"));
}
