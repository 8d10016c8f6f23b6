// The colour chooser's per-colour values at the ends of the integer range.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui/colour_chooser.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace {
int ValueAfter(const std::string& keys) {
  StartHeadlessFramework(1024, 768, keys);
  InitView();
  int values[16] = {};
  int colour = 0;
  ChooseColour("Value", 1, colour, values);
  // The keys must leave colour 0 selected, since values[0] is the one returned.
  EXPECT_EQ(colour, 0) << keys;
  return values[0];
}
}  // namespace

// 99999999999 does not fit an int and is expected to be held at 2147483647: Up then changes
// nothing, and Down giving 2147483646 shows the stored value was exactly the limit.
TEST(ColourChooserValues, UpAndDownStopAtTheEndsOfTheRange) {
  const struct {
    const char* keys;
    int value;
  } cases[] = {{" 99999999999{Enter}{Up}{Enter}", INT32_MAX},
               {" -99999999999{Enter}{Down}{Enter}", INT32_MIN},
               {" 99999999999{Enter}{Down}{Enter}", INT32_MAX - 1}};
  for (const auto& c : cases) EXPECT_EQ(ValueAfter(c.keys), c.value) << c.keys;
}
