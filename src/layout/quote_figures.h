// The figures a workshop quotes a layout from: material use, waste, cut length, pierces.
#pragma once

#include <cstdint>

#include "layout/layout.h"

struct QuoteFigures {
  double MaterialUse;  // % of the blank's area covered by parts
  double WasteMass;    // g: the blank's mass less the parts' mass
  double CutLength;    // m: every contour the cutter follows, holes included
  int64_t PierceCount; // one pierce per contour
};

// The figures of a layout from its inputs and the results of its calculation (the values of the
// results table): pure. Rectangles are cut along their four sides with one pierce each; discs
// along the outer circle and, when the hole's diameter is above 0, the hole, each with its own
// pierce. A part kind other than 1 or 2 has no parts, and a blank of no area no material use.
QuoteFigures QuoteFiguresOf(const LayoutInputs& in, const LayoutResults& r);
// The same figures for `count` parts of the inputs' kind and sizes on a blank of blankArea mm2
// and blankMass g (a whole sheet, whose count may exceed the layout's 32 bits).
QuoteFigures QuoteFiguresOfParts(const LayoutInputs& in, int64_t count, double partArea,
                                 double partMass, double blankArea, double blankMass);
