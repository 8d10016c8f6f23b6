// The quote figures of both part kinds from the results of the calculation.
#include "layout/quote_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Each row changes a copy of the default inputs and gives the cutting length and pierce count
// expected for all parts together. Inputs are in mm but the length is in m: a 400 by 200 rectangle
// has a perimeter of 1.2.
struct FiguresCase {
  const char* name;
  std::function<void(LayoutInputs&)> change;  // applied to the defaults
  double cutLength;                           // m
  int64_t pierces;
};

const FiguresCase Cases[] = {
    {"rectangles: four sides each, one pierce", [](LayoutInputs&) {}, 12 * 1.2, 12},
    {"discs with holes: two circles, two pierces", [](LayoutInputs& in) { in.PartKind = 2; },
     12 * Pi * 0.6, 24},
    {"discs without a hole: the outer circle only",
     [](LayoutInputs& in) {
       in.PartKind = 2;
       // Without a hole both the inner circle and its pierce drop out: 12 pierces instead of 24,
       // and 0.4 * Pi per disc instead of 0.6 * Pi.
       in.HoleDiameter = 0;
     },
     12 * Pi * 0.4, 12},
    {"a single rectangle", [](LayoutInputs& in) { in.CountX = in.CountY = 1; }, 1.2, 1},
    {"no parts", [](LayoutInputs& in) { in.CountX = 0; }, 0, 0},
    {"a kind of no parts", [](LayoutInputs& in) { in.PartKind = 3; }, 0, 0},
};

class QuoteFiguresTest : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(QuoteFiguresTest, FollowTheTable) {
  LayoutInputs in = DefaultLayoutInputs;
  GetParam().change(in);
  // A kind other than 2 takes the rectangular results, so the kind 3 row hands over results that
  // may well count parts.
  const LayoutResults r = in.PartKind == 2 ? CalculateRound(in) : CalculateRectangular(in);
  const QuoteFigures q = QuoteFiguresOf(in, r);
  EXPECT_NEAR(q.CutLength, GetParam().cutLength, 1e-9);
  EXPECT_EQ(q.PierceCount, GetParam().pierces);
  // For an unknown kind the figures must ignore r.PartCount: the material use is 0 and the whole
  // blank counts as waste.
  const bool parts = in.PartKind == 1 || in.PartKind == 2;
  const double count = parts ? r.PartCount : 0;
  // A blank without area is expected to give 0 rather than a division by zero.
  EXPECT_NEAR(q.MaterialUse, r.BlankArea ? 100 * count * r.PartArea / r.BlankArea : 0, 1e-9);
  EXPECT_NEAR(q.WasteMass, r.BlankMass - count * r.PartMass, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuoteFiguresTest, ::testing::ValuesIn(Cases));

TEST(QuoteFigures, DefaultsAsAWorkshopQuotesThem) {
  LayoutInputs in = DefaultLayoutInputs;
  QuoteFigures q = QuoteFiguresOf(in, CalculateRectangular(in));
  // The tolerances are wider than in the table because the expected numbers are written out by
  // hand, while the results carry single rounding.
  EXPECT_NEAR(q.MaterialUse, 100.0 * 12 * 80000 / 1033200, 1e-4);  // 92.9 %
  EXPECT_NEAR(q.WasteMass, 2.7 * 2066.4 - 12 * 432, 1e-2);          // 395.3 g
  in.PartKind = 2;
  q = QuoteFiguresOf(in, CalculateRound(in));
  EXPECT_NEAR(q.MaterialUse, 53.81, 1e-2);
  EXPECT_NEAR(q.WasteMass, 5241.39, 1e-2);
}

}  // namespace
