// The pen settings of the pen devices: the colour chooser with a thickness per colour, and the
// pass offset.
#include <gmock/gmock.h>

#include "ui/colour_chooser.h"
#include "base/encoding.h"
#include "model/pen_path.h"
#include "ui/pen_settings.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace {
// Scripted keys are queued in a headless framework, InitView prepares the view, and the dialog
// under test then takes its input from that queue. The parameterised cases drive ChooseColour
// alone, while the PenSettings tests go through the colour choice and then the offset prompt,
// checking the globals left behind. Each row here pairs a key script with the expected choice, -1
// meaning refused, and three of the sixteen values.
struct ChooserCase {
  const char* name;
  const char* keys;
  int withValues;
  int chosen;
  int value15, value14, value0;
};

class ColourChooserTest : public testing::TestWithParam<ChooserCase> {};

// The appended Q is a sentinel: reading it back at the end shows that the chooser consumed exactly
// its own keys.
TEST_P(ColourChooserTest, ChoosesAndChangesValues) {
  const ChooserCase& c = GetParam();
  StartHeadlessFramework(1024, 768, std::string(c.keys) + "Q");
  InitView();
  int values[16] = {};
  int colour = 15;
  ChooseColour(Cp866("Толщина"), c.withValues, colour, values);
  EXPECT_EQ(colour, c.chosen);
  EXPECT_EQ(values[15], c.value15);
  EXPECT_EQ(values[14], c.value14);
  EXPECT_EQ(values[0], c.value0);
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q') << "keys left over or missing";
}

// The marker starts at 15, so of the seventeen Lefts fifteen reach 0 and two have no effect; Up
// then makes values[0] 1. Typing 3.5 ends as 4.
INSTANTIATE_TEST_SUITE_P(
    Keys, ColourChooserTest,
    testing::Values(
        ChooserCase{"EnterTakesTheMarkedColour", "{Enter}", 1, 15, 0, 0, 0},
        ChooserCase{"EscRefusesButKeepsChangedValues", "{Left}{Up}{Up}{Esc}", 1, -1, 0, 2, 0},
        ChooserCase{"BracketsAsEnterAndEsc", "{Left}]", 1, 14, 0, 0, 0},
        ChooserCase{"RefuseWithBracket", "[", 1, -1, 0, 0, 0},
        ChooserCase{"MarkerStopsAtFifteen", "{Right}{Enter}", 1, 15, 0, 0, 0},
        ChooserCase{"MarkerStopsAtZero",
                    "{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}"
                    "{Left}{Left}{Left}{Left}{Left}{Up}{Enter}",
                    1, 0, 0, 0, 1},
        ChooserCase{"ValuesGoBelowZero", "{Down}{Down}{Down}{Enter}", 1, 15, -3, 0, 0},
        ChooserCase{"SpaceEditsTheValueRoundedToEven", " 2.5{Enter} 3.5{Enter}x{Enter}", 1, 15,
                    4, 0, 0},
        ChooserCase{"SpaceWithoutValuesChooses", "{Left} ", 0, 14, 0, 0, 0},
        ChooserCase{"OtherKeysDoNothing", "ab{Left}{Enter}", 1, 14, 0, 0, 0}),
    [](const testing::TestParamInfo<ChooserCase>& info) { return std::string(info.param.name); });

// Up and Enter act on colour 15 and Esc on the offset prompt, so the accepted colour and thickness
// survive a result of -1.
TEST(PenSettings, RefusedOffsetGivesMinusOneAndSetsTheMarker) {
  StartHeadlessFramework(1024, 768, "{Up}{Enter}{Esc}");
  InitView();
  int result = 0;
  PathPenColour = 3;
  PenSettings(result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(PenThickness[15], 1);
  EXPECT_FLOAT_EQ(PassOffset, 0.25f);
  EXPECT_FLOAT_EQ(MarkerSize, 1.0f);
  EXPECT_EQ(PathPenColour, 15);
}

// The first Enter accepts the colour; 0.5 goes to the offset prompt.
TEST(PenSettings, TypedOffsetIsKept) {
  StartHeadlessFramework(1024, 768, "{Enter}0.5{Enter}");
  InitView();
  int result = 0;
  PenSettings(result);
  EXPECT_EQ(result, 1);
  EXPECT_FLOAT_EQ(PassOffset, 0.5f);
}
}  // namespace
