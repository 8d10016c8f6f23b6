// Sheet layout: how many identical parts fit on a given sheet, laid out how, and how many
// sheets a number of parts takes. A pure function of its arguments: no screen, no globals.
//
// A candidate fits the sheet when the blank that CalculateRectangular or CalculateRound
// computes for it is no larger than the sheet in either direction (to SheetFitTolerance).
// Counts are solved on those monotone formulas, never by building parts, so a sheet of 10^8
// parts answers at once; every candidate's CutLayout keeps the parts as blocks of rows.
#pragma once

#include <cstdint>
#include <vector>

#include "layout/cut_layout.h"
#include "layout/layout.h"

constexpr double SheetFitTolerance = 0.001;  // mm

struct SheetInputs {
  double Length = 2500;  // mm, along x of the sheet's CutLayout
  double Width = 1250;   // mm, along y
  int64_t Wanted = 100;  // parts wanted
};

enum class SheetArrangement {
  Grid,             // rectangles with the part's length along the blank's length
  TurnedGrid,       // rectangles with length and width swapped
  BlocksBeside,     // a grid, and turned parts in the strip beside it along the blank's length
  BlocksAbove,      // a grid, and turned parts in the strip beside it across the blank
  SquareGrid,       // discs, rows not shifted
  StaggeredRows,    // discs, every second row shifted by the best shift
  AlternatingRows,  // discs at the hexagonal pitch, rows of n and n - 1
};

// The arrangement's name, "Русский;English" (UTF-8).
const char* SheetArrangementName(SheetArrangement k);

enum class SheetError {
  None,
  SheetSize,     // a sheet size not finite or not positive
  Wanted,        // parts wanted <= 0
  PartKind,      // neither rectangular nor round parts
  PartSize,      // a part size not finite and positive, or a gap or margin negative or not finite
  NoRoom,        // the margins leave no room on the sheet
  PartTooLarge,  // not one part fits
};

struct SheetCandidate {
  SheetArrangement Arrangement = SheetArrangement::Grid;
  bool Across = false;    // the blank's length runs along the sheet's width
  // Counts in the blank's frame: CountX along the blank's length (parts per row of discs),
  // CountY across it (rows). For two blocks: the first grid, then the turned one in the strip.
  int32_t CountX = 0, CountY = 0;
  int32_t SecondCountX = 0, SecondCountY = 0;
  float RowShift = 0;     // discs: shift of every second row
  int64_t Parts = 0;
  double UsedArea = 0;    // mm2: bounding rectangle of the parts and the margins around them
  double MaterialUse = 0; // per cent of the sheet's area covered by the parts
  CutLayout Layout;       // the whole sheet: outline = the sheet, x along its length
};

struct SheetAnswer {
  SheetError Error = SheetError::None;
  std::vector<SheetCandidate> Candidates;  // empty for bad input
  int Best = -1;                           // index into Candidates, -1 when nothing fits
  int64_t Sheets = 0;                      // sheets for the wanted parts
  int64_t FullSheets = 0;                  // of them filled with the best candidate's parts
  int64_t LastSheetParts = 0;              // parts on the one more sheet (0: none needed)
};

// Every candidate for the part of `in` (kind, sizes, gap, margin) on the sheet, the best one
// (most parts; on a tie the smaller used area, then the earlier arrangement in the
// enumeration order above, the blank along the sheet first) and the sheets for the wanted parts.
SheetAnswer CalculateSheet(const LayoutInputs& in, const SheetInputs& sheet);

// Whether a beats b: more parts, or as many in a smaller used area. Of two equal candidates the
// one earlier in the enumeration order stays best.
bool BetterCandidate(const SheetCandidate& a, const SheetCandidate& b);

// The layout turned into the other frame: x and y of every part swapped, the outline too.
// Blocks with shifted or shorter odd rows become two blocks (even and odd rows).
CutLayout TransposeCutLayout(const CutLayout& layout);
