// The quote figures of a layout.
#include "layout/quote_figures.h"

namespace {
constexpr double Pi = 3.14159265358979323846;
}

QuoteFigures QuoteFiguresOf(const LayoutInputs& in, const LayoutResults& r) {
  return QuoteFiguresOfParts(in, r.PartCount, r.PartArea, r.PartMass, r.BlankArea, r.BlankMass);
}

QuoteFigures QuoteFiguresOfParts(const LayoutInputs& in, int64_t parts, double partArea,
                                 double partMass, double blankArea, double blankMass) {
  QuoteFigures q{};
  const bool rectangular = in.PartKind == 1, round = in.PartKind == 2;
  const double count = rectangular || round ? double(parts) : 0.0;
  // The test avoids a division by zero for a blank of no area. Ten parts of 5000 mm2 on a blank of
  // 62500 mm2 give 100 * 10 * 5000 / 62500 = 80 %.
  q.MaterialUse = blankArea != 0 ? 100.0 * count * partArea / blankArea : 0.0;
  q.WasteMass = blankMass - count * partMass;
  const bool hole = in.HoleDiameter > 0;
  double perPartMm = 0;
  int64_t piercesPerPart = 0;
  if (rectangular) {
    perPartMm = 2.0 * (double(in.PartLength) + in.PartWidth);
    piercesPerPart = 1;
  } else if (round) {
    // Both circles share the factor Pi, so the diameters are added first: 100 mm and a 20 mm hole
    // give Pi * 120, about 377 mm per part. A hole diameter of zero or less adds nothing.
    perPartMm = Pi * (double(in.PartDiameter) + (hole ? double(in.HoleDiameter) : 0.0));
    piercesPerPart = hole ? 2 : 1;
  }
  q.CutLength = count * perPartMm / 1000.0;
  q.PierceCount = (rectangular || round ? parts : 0) * piercesPerPart;
  return q;
}
