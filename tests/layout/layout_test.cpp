// Layout calculations: defaults, the edge cases of both part kinds, and the precision rule.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "layout/layout.h"

namespace {

// Each row holds a change to the default inputs and the results worked out by hand for it.
// ComputesTheResults resets the shared LayoutParameters through InitLayout, applies the change,
// runs Recalculate and compares every result field. The tests after it cover what a table cannot:
// which calls reset inputs or results, unknown part kinds, and where values are rounded to single.
struct LayoutCase {
  const char* name;
  std::function<void(LayoutParametersRecord&)> change;  // applied to the defaults
  int partCount;
  double partArea, partVolume, partMass;
  double blankWidth, blankLength, blankArea, blankVolume, blankMass;
  double stepX, stepY;  // NAN: not checked (the rectangular calculation leaves them alone)
};

constexpr double Pi = 3.14159265358979323846;
const double RoundArea = Pi * (400.0 * 400 - 200.0 * 200) / 4;
// The default discs have a pitch of 400 + 10 = 410 and a row shift of 120, so rows lie sqrt(168100
// - 14400), about 392.05, apart.
const double DefaultStepY = std::sqrt(410.0 * 410 - 120.0 * 120);

// Relative tolerance of a single-precision result.
void ExpectClose(double expected, float actual, const char* what) {
  // The relative term covers single rounding on large values: 1033200 may be off by about 0.41.
  // The absolute 1e-4 is all that remains when the expected value is 0.
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 4e-7 + 1e-4) << what;
}

// A blank side is n parts, n - 1 gaps and two margins: 4 * 400 + 3 * 10 + 2 * 5 = 1640 by 3 * 200
// + 2 * 10 + 2 * 5 = 630 for the defaults. Volumes divide by 1000, turning mm^3 into cm^3.
const LayoutCase Cases[] = {
    {"rectangular defaults", [](LayoutParametersRecord&) {}, 12, 80000, 160, 432, 630, 1640,
     1033200, 2066.4, 2.7 * 2066.4, NAN, NAN},
    {"rectangular, one column", [](LayoutParametersRecord& p) { p.CountX = 1; }, 3, 80000, 160,
     432, 630, 410, 630 * 410.0, 630 * 410.0 * 2 / 1000, 2.7 * 516.6, NAN, NAN},
    {"rectangular, no parts",
     [](LayoutParametersRecord& p) {
       // The blank becomes 0 while the figures of a single part stay, since they do not depend on
       // the counts.
       p.CountX = 0;
       p.CountY = 0;
     },
     0, 80000, 160, 432, 0, 0, 0, 0, 0, NAN, NAN},
    {"round defaults", [](LayoutParametersRecord& p) { p.PartKind = 2; }, 12, RoundArea,
     RoundArea * 2 / 1000, 2.7 * RoundArea * 2 / 1000, 2 * DefaultStepY + 410, 1760,
     (2 * DefaultStepY + 410) * 1760, (2 * DefaultStepY + 410) * 1760 * 2 / 1000,
     2.7 * (2 * DefaultStepY + 410) * 1760 * 2 / 1000, 410, DefaultStepY},
    {"round, no row shift: square arrangement",
     [](LayoutParametersRecord& p) {
       p.PartKind = 2;
       // With no shift the row pitch is the full 410, and the pitch in a row, which would come out
       // as 0, is raised to 410 as well.
       p.RowShift = 0;
     },
     12, RoundArea, RoundArea * 2 / 1000, 2.7 * RoundArea * 2 / 1000, 2 * 410 + 410,
     3 * 410 + 410, 1230.0 * 1640, 1230.0 * 1640 * 2 / 1000, 2.7 * 1230.0 * 1640 * 2 / 1000, 410,
     410},
    {"round, shift equal to the pitch",
     [](LayoutParametersRecord& p) {
       p.PartKind = 2;
       // From a shift of one pitch upwards, P^2 - s^2 is no longer positive and cannot give a row
       // pitch. The rows are then expected a full 410 apart, with 2s = 820 between parts in a row.
       p.RowShift = 410;
     },
     12, RoundArea, RoundArea * 2 / 1000, 2.7 * RoundArea * 2 / 1000, 1230, 3 * 820 + 410 + 410,
     1230.0 * 3280, 1230.0 * 3280 * 2 / 1000, 2.7 * 1230.0 * 3280 * 2 / 1000, 820, 410},
    {"round, shift larger than the pitch",
     [](LayoutParametersRecord& p) {
       p.PartKind = 2;
       p.RowShift = 500;
     },
     12, RoundArea, RoundArea * 2 / 1000, 2.7 * RoundArea * 2 / 1000, 1230, 3 * 1000 + 410 + 500,
     1230.0 * 3910, 1230.0 * 3910 * 2 / 1000, 2.7 * 1230.0 * 3910 * 2 / 1000, 1000, 410},
    // s = 300: rows sqrt(410^2 - 300^2) apart, parts in a row 2s = 600 apart.
    {"round, wide shift sets the pitch in a row",
     [](LayoutParametersRecord& p) {
       p.PartKind = 2;
       // A shifted disc lies s from one neighbour in the next row and StepX - s from the other.
       // StepX = 2s makes both distances equal, so both keep the full pitch.
       p.RowShift = 300;
     },
     12, RoundArea, RoundArea * 2 / 1000, 2.7 * RoundArea * 2 / 1000,
     2 * std::sqrt(78100.0) + 410, 3 * 600 + 410 + 300, (2 * std::sqrt(78100.0) + 410) * 2510,
     (2 * std::sqrt(78100.0) + 410) * 2510 * 2 / 1000,
     2.7 * (2 * std::sqrt(78100.0) + 410) * 2510 * 2 / 1000, 600, std::sqrt(78100.0)},
    // s = 400: the row pitch sqrt(8100) = 90 is raised to P/2 = 205; then 2s = 800 wins.
    {"round, rows kept half a pitch apart",
     [](LayoutParametersRecord& p) {
       p.PartKind = 2;
       // The shift alternates, so every second row lines up again and two row steps must add up to
       // at least P = 410. With StepY at 205, the clearance alone would ask for 2 * sqrt(410^2 -
       // 205^2), about 710, in a row, which is less than 800.
       p.RowShift = 400;
     },
     12, RoundArea, RoundArea * 2 / 1000, 2.7 * RoundArea * 2 / 1000, 2 * 205 + 410,
     3 * 800 + 410 + 400, 820.0 * 3210, 820.0 * 3210 * 2 / 1000, 2.7 * 820.0 * 3210 * 2 / 1000,
     800, 205},
    {"round, one part per row",
     [](LayoutParametersRecord& p) {
       p.PartKind = 2;
       // The row shift still adds to the length with a single part per row: 400 + 2 * 5 + 120 =
       // 530.
       p.CountX = 1;
     },
     3, RoundArea, RoundArea * 2 / 1000, 2.7 * RoundArea * 2 / 1000, 2 * DefaultStepY + 410,
     400 + 10 + 120, (2 * DefaultStepY + 410) * 530, (2 * DefaultStepY + 410) * 530 * 2 / 1000,
     2.7 * (2 * DefaultStepY + 410) * 530 * 2 / 1000, 410, DefaultStepY},
    {"round, the hole changes only the part",
     [](LayoutParametersRecord& p) {
       p.PartKind = 2;
       p.HoleDiameter = 0;
     },
     12, Pi * 40000, Pi * 40000 * 2 / 1000, 2.7 * Pi * 40000 * 2 / 1000, 2 * DefaultStepY + 410,
     1760, (2 * DefaultStepY + 410) * 1760, (2 * DefaultStepY + 410) * 1760 * 2 / 1000,
     2.7 * (2 * DefaultStepY + 410) * 1760 * 2 / 1000, 410, DefaultStepY},
};

class LayoutCaseTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  // LayoutParameters is global and a case sets only the fields it changes, so without this reset
  // values from an earlier case would leak in.
  void SetUp() override { InitLayout(); }
};

TEST_P(LayoutCaseTest, ComputesTheResults) {
  const LayoutCase& c = GetParam();
  c.change(LayoutParameters);
  // Neither value can be a real pitch, so finding them afterwards proves that the calculation did
  // not write the fields. They must be set before Recalculate.
  LayoutParameters.StepX = -1;
  LayoutParameters.StepY = -2;
  Recalculate();
  const LayoutParametersRecord& p = LayoutParameters;
  EXPECT_EQ(p.PartCount, c.partCount);
  ExpectClose(c.partArea, p.PartArea, "PartArea");
  ExpectClose(c.partVolume, p.PartVolume, "PartVolume");
  ExpectClose(c.partMass, p.PartMass, "PartMass");
  ExpectClose(c.blankWidth, p.BlankWidth, "BlankWidth");
  ExpectClose(c.blankLength, p.BlankLength, "BlankLength");
  ExpectClose(c.blankArea, p.BlankArea, "BlankArea");
  ExpectClose(c.blankVolume, p.BlankVolume, "BlankVolume");
  ExpectClose(c.blankMass, p.BlankMass, "BlankMass");
  // NAN compares unequal even to itself, so isnan is the only way to recognise the marker.
  if (std::isnan(c.stepX)) {
    EXPECT_EQ(p.StepX, -1) << "the rectangular calculation leaves StepX alone";
    EXPECT_EQ(p.StepY, -2) << "the rectangular calculation leaves StepY alone";
  } else {
    ExpectClose(c.stepX, p.StepX, "StepX");
    ExpectClose(c.stepY, p.StepY, "StepY");
  }
}

INSTANTIATE_TEST_SUITE_P(Layout, LayoutCaseTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "rectangular, one column" becomes "rectangular__one_column". Case
                           // names must still differ after this replacement.
                           std::string n;
                           for (const char* s = info.param.name; *s; ++s)
                             n += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
                           return n;
                         });

TEST(Layout, DefaultsAfterInit) {
  // Values that differ from the defaults show that InitLayout really writes the inputs, whatever
  // the state was before.
  LayoutParameters.PartKind = 7;
  LayoutParameters.Density = 9;
  InitLayout();
  const LayoutParametersRecord& p = LayoutParameters;
  EXPECT_EQ(p.PartKind, 1);
  EXPECT_EQ(p.CountY, 3);
  EXPECT_EQ(p.CountX, 4);
  EXPECT_EQ(p.PartLength, 400.0f);
  EXPECT_EQ(p.PartWidth, 200.0f);
  EXPECT_EQ(p.PartDiameter, 400.0f);
  EXPECT_EQ(p.HoleDiameter, 200.0f);
  EXPECT_EQ(p.RowShift, 120.0f);
  EXPECT_EQ(p.Thickness, 2.0f);
  EXPECT_EQ(p.Gap, 10.0f);
  EXPECT_EQ(p.Margin, 5.0f);
  EXPECT_EQ(p.Density, 2.7f);
  EXPECT_EQ(p.Scale, 0.05f);
  EXPECT_EQ(p.PartCount, 0);
  EXPECT_EQ(p.BlankMass, 0.0f);
}

TEST(Layout, ResettingInputsKeepsTheResults) {
  InitLayout();
  Recalculate();
  // These edits come after Recalculate, so the stored blank length is still that of the default
  // inputs: 1640. SetDefaultLayoutInputs must restore the inputs without clearing or recalculating
  // it, unlike InitLayout, which zeroes the results.
  LayoutParameters.PartLength = 1;
  LayoutParameters.PartKind = 2;
  SetDefaultLayoutInputs();
  EXPECT_EQ(LayoutParameters.PartLength, 400.0f);
  EXPECT_EQ(LayoutParameters.PartKind, 1);
  EXPECT_EQ(LayoutParameters.BlankLength, 1640.0f);
}

TEST(Layout, UnknownPartKindChangesNothing) {
  // The values lie on both sides of the valid kinds 1 and 2.
  for (int kind : {0, 3, -1}) {
    InitLayout();
    Recalculate();
    // This is a copy, not a reference, so the second Recalculate cannot alter it.
    LayoutParametersRecord before = LayoutParameters;
    LayoutParameters.PartKind = kind;
    // The changed length makes a wrongly run calculation visible: the rectangular one would give a
    // part area of 200000 instead of 80000.
    LayoutParameters.PartLength = 1000;
    Recalculate();
    EXPECT_EQ(LayoutParameters.PartArea, before.PartArea) << kind;
    EXPECT_EQ(LayoutParameters.BlankLength, before.BlankLength) << kind;
    EXPECT_EQ(LayoutParameters.BlankMass, before.BlankMass) << kind;
    EXPECT_EQ(LayoutParameters.PartCount, before.PartCount) << kind;
  }
}

// Each result is stored as single once; volumes use the unrounded area products, masses the
// stored volumes. With these inputs rounding the area first gives a different volume.
TEST(Layout, VolumesUseTheUnroundedProducts) {
  InitLayout();
  LayoutParametersRecord& p = LayoutParameters;
  p.PartWidth = 123.456001f;
  p.PartLength = 988.46991f;
  p.Thickness = 3.3f;
  p.CountX = 1;
  p.CountY = 1;
  p.Margin = 0;
  Recalculate();
  // The product of two singles needs at most 48 bits of mantissa, so it is exact here even where
  // long double is no wider than double.
  long double area = (long double)p.PartWidth * p.PartLength;
  float unrounded = float(area * p.Thickness / 1000);
  float viaStoredArea = float((long double)float(area) * p.Thickness / 1000);
  // If both routes rounded to the same single, the checks below would pass for either rule and
  // prove nothing. New inputs must keep them apart.
  ASSERT_NE(unrounded, viaStoredArea) << "inputs no longer tell the two apart";
  EXPECT_EQ(p.PartArea, float(area));
  EXPECT_EQ(p.PartVolume, unrounded);
  EXPECT_EQ(p.PartMass, float((long double)p.Density * p.PartVolume));
  // One part, no margin: the blank is the part, so its volume follows the same rule.
  EXPECT_EQ(p.BlankVolume, unrounded);
}

// The round pitches go through the stored single values of q and r.
TEST(Layout, RoundPitchesUseStoredIntermediates) {
  InitLayout();
  LayoutParametersRecord& p = LayoutParameters;
  p.PartKind = 2;
  p.RowShift = 123.4f;
  p.Gap = 7.7f;
  Recalculate();
  long double P = (long double)p.PartDiameter + p.Gap, s = p.RowShift;
  // The comparisons are exact, so each conversion to float has to stand at the same step as in the
  // calculation; merging two steps could change the last bit.
  float q = float(P * P - s * s);
  float stepY = float(std::sqrt((long double)q));
  EXPECT_EQ(p.StepY, stepY);
  // r is taken from the rounded row pitch, not from s, so its root need not be exactly s.
  float r = float(P * P - (long double)stepY * stepY);
  float stepX = float(2 * std::sqrt((long double)r));
  // Discs in one row may not come closer than the pitch. With these inputs 2 * 123.4 = 246.8 is
  // below 407.7, so the pitch is what gets compared.
  if (stepX < P) stepX = float(P);
  EXPECT_EQ(p.StepX, stepX);
}

}  // namespace
