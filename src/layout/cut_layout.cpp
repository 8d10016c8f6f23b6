// Production geometry of a layout, and the walk over its parts.
#include "layout/cut_layout.h"

int64_t PartsInBlock(const CutBlock& b) {
  if (b.Rows <= 0 || b.PerRow <= 0) return 0;
  // Rows count from 0, so 5 rows have 2 odd ones (1 and 3); with PerRow 4 and OddRowDelta -1 that
  // makes 3 * 4 + 2 * 3 = 18 parts.
  const int64_t oddRows = b.Rows / 2;
  // One part per row with a delta of -1 leaves odd rows empty, matching ForEachPart, whose inner
  // loop then runs zero times.
  const int64_t oddPerRow = b.PerRow + b.OddRowDelta > 0 ? b.PerRow + b.OddRowDelta : 0;
  return (b.Rows - oddRows) * b.PerRow + oddRows * oddPerRow;
}

int64_t PartCount(const CutLayout& layout) {
  int64_t n = 0;
  for (const CutBlock& b : layout.Blocks) n += PartsInBlock(b);
  return n;
}

bool ForEachPart(const CutLayout& layout,
                 const std::function<bool(double x, double y, double sizeX, double sizeY)>& visit) {
  for (const CutBlock& b : layout.Blocks) {
    for (int64_t i = 0; i < b.Rows; ++i) {
      const bool odd = i % 2 == 1;
      const int64_t n = odd ? b.PerRow + b.OddRowDelta : b.PerRow;
      const double x0 = b.X0 + (odd ? b.OddRowShift : 0);
      // Positions are multiplied from the index, not summed step by step, so rounding errors do
      // not build up over long layouts.
      const double y = b.Y0 + double(i) * b.StepY;
      for (int64_t j = 0; j < n; ++j)
        if (!visit(x0 + double(j) * b.StepX, y, b.SizeX, b.SizeY)) return false;
    }
  }
  return true;
}

CutLayout CutLayoutOf(const LayoutInputs& in, const LayoutResults& r) {
  CutLayout c;
  c.OutlineLength = r.BlankLength;
  c.OutlineWidth = r.BlankWidth;
  CutBlock b;
  b.X0 = in.Margin;
  b.Y0 = in.Margin;
  b.PerRow = in.CountX > 0 ? in.CountX : 0;
  b.Rows = in.CountY > 0 ? in.CountY : 0;
  if (in.PartKind == 2) {
    c.Kind = CutPartKind::Disc;
    c.Diameter = in.PartDiameter;
    c.HoleDiameter = in.HoleDiameter > 0 ? in.HoleDiameter : 0;
    b.StepX = r.StepX;
    b.StepY = r.StepY;
    b.OddRowShift = in.RowShift;
    b.SizeX = b.SizeY = in.PartDiameter;
  } else {
    c.Kind = CutPartKind::Rectangle;
    // The pitch comes from the inputs, because r.StepX and r.StepY belong to the round
    // calculation: length 400 and gap 10 give 410.
    b.StepX = double(in.PartLength) + in.Gap;
    b.StepY = double(in.PartWidth) + in.Gap;
    b.SizeX = in.PartLength;
    b.SizeY = in.PartWidth;
  }
  // Another part kind leaves Blocks empty, so PartCount is 0 and CutLayoutRefusal turns the layout
  // down.
  if (in.PartKind == 1 || in.PartKind == 2) c.Blocks.push_back(b);
  return c;
}
