// Sheet layout: candidates solved on the blank formulas, and the best of them.
#include "layout/sheet.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {
constexpr int64_t MaxCount = std::numeric_limits<int32_t>::max();
// Splits of a two-block candidate tried one by one; beyond this the tried splits are the ones
// near the end that the linear bound of the count points to.
constexpr int64_t MaxSplits = int64_t(1) << 20;

bool Fits(double blank, double room) { return blank <= room + SheetFitTolerance; }

// The largest n in [1, MaxCount] with fits(n), 0 when not even one fits. fits is monotone
// (true up to some n); `estimate` is where the search starts, from the closed formula.
template <class F>
int64_t LargestFitting(double estimate, const F& fits) {
  if (!fits(1)) return 0;
  int64_t e = std::isfinite(estimate) ? int64_t(std::clamp(estimate, 1.0, double(MaxCount))) : 1;
  int64_t lo, hi;  // fits(lo), !fits(hi); hi == MaxCount + 1 stands for "beyond the range"
  if (fits(e)) {
    lo = e;
    for (int64_t step = 1;; step *= 2) {
      hi = std::min(e + step, MaxCount + 1);
      if (hi > MaxCount || !fits(hi)) break;
      lo = hi;
    }
  } else {
    hi = e;
    for (int64_t step = 1;; step *= 2) {
      lo = std::max<int64_t>(e - step, 1);
      if (fits(lo)) break;
      hi = lo;
    }
  }
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

// Rectangles: the blank span of n parts of `size` in a line, by CalculateRectangular's
// length formula (its width formula is the same expression).
double RectSpan(const LayoutInputs& in, float size, int64_t n) {
  LayoutInputs p = in;
  p.PartLength = size;
  p.CountX = int32_t(n);
  return CalculateRectangular(p).BlankLength;
}

int64_t RectCount(const LayoutInputs& in, float size, double room) {
  const double pitch = double(size) + in.Gap;
  return LargestFitting((room - 2.0 * in.Margin + in.Gap) / pitch,
                        [&](int64_t n) { return Fits(RectSpan(in, size, n), room); });
}

// Discs: the round formulas for a shift and counts.
LayoutResults Round(const LayoutInputs& in, float shift, int64_t countX, int64_t countY) {
  LayoutInputs p = in;
  p.RowShift = shift;
  p.CountX = int32_t(countX);
  p.CountY = int32_t(countY);
  return CalculateRound(p);
}

struct RoundCounts {
  int64_t X = 0, Y = 0;
  int64_t Parts() const { return X * Y; }
};

RoundCounts RoundFit(const LayoutInputs& in, float shift, double roomX, double roomY) {
  const LayoutResults steps = Round(in, shift, 1, 1);
  const double base = double(in.PartDiameter) + 2.0 * in.Margin;
  RoundCounts c;
  c.X = LargestFitting((roomX - base - shift) / steps.StepX + 1, [&](int64_t n) {
    return Fits(Round(in, shift, n, 1).BlankLength, roomX);
  });
  c.Y = LargestFitting((roomY - base) / steps.StepY + 1, [&](int64_t n) {
    return Fits(Round(in, shift, 1, n).BlankWidth, roomY);
  });
  return c;
}

// Blocks in the blank's frame, their origin at the blank's lower-left corner.
CutBlock Grid(double x0, double y0, int64_t perRow, int64_t rows, double sizeX, double sizeY,
              double stepX, double stepY) {
  CutBlock b;
  b.X0 = x0, b.Y0 = y0;
  b.PerRow = perRow, b.Rows = rows;
  b.SizeX = sizeX, b.SizeY = sizeY;
  b.StepX = stepX, b.StepY = stepY;
  return b;
}

// The bounding rectangle of the parts, with the margin around it.
double UsedArea(const CutLayout& c, double margin) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool any = false;
  for (const CutBlock& b : c.Blocks) {
    if (PartsInBlock(b) == 0) continue;
    const int64_t oddRows = b.Rows / 2;
    const int64_t oddPerRow = b.PerRow + b.OddRowDelta;
    double right = b.X0 + double(b.PerRow - 1) * b.StepX + b.SizeX;
    double left = b.X0;
    if (oddRows > 0 && oddPerRow > 0) {
      right = std::max(right, b.X0 + b.OddRowShift + double(oddPerRow - 1) * b.StepX + b.SizeX);
      left = std::min(left, b.X0 + b.OddRowShift);
    }
    const double top = b.Y0 + double(b.Rows - 1) * b.StepY + b.SizeY;
    if (!any) x1 = left, y1 = b.Y0, x2 = right, y2 = top, any = true;
    x1 = std::min(x1, left), y1 = std::min(y1, b.Y0);
    x2 = std::max(x2, right), y2 = std::max(y2, top);
  }
  return any ? (x2 - x1 + 2.0 * margin) * (y2 - y1 + 2.0 * margin) : 0;
}

// Finds the candidates in the blank's frame (room along x, room along y); the caller turns
// the across ones into the sheet's frame.
class Finder {
 public:
  Finder(const LayoutInputs& in, double roomX, double roomY) : in_(in), rx_(roomX), ry_(roomY) {}

  SheetCandidate RectGrid(bool turned) const {
    const float sx = turned ? in_.PartWidth : in_.PartLength;
    const float sy = turned ? in_.PartLength : in_.PartWidth;
    SheetCandidate c;
    c.Arrangement = turned ? SheetArrangement::TurnedGrid : SheetArrangement::Grid;
    c.CountX = int32_t(RectCount(in_, sx, rx_));
    c.CountY = int32_t(RectCount(in_, sy, ry_));
    c.Parts = int64_t(c.CountX) * c.CountY;
    if (c.Parts > 0) c.Layout.Blocks.push_back(RectBlock(in_.Margin, in_.Margin, c.CountX, c.CountY, sx, sy));
    return c;
  }

  // A grid of plain parts and, in the strip beside it along x (beside) or along y (above), the
  // largest grid of turned parts, the gap between the blocks, over every split.
  SheetCandidate TwoBlocks(bool above) const {
    // Work along the split axis u (x beside, y above) and the other axis v.
    const double ru = above ? ry_ : rx_, rv = above ? rx_ : ry_;
    const float mainU = above ? in_.PartWidth : in_.PartLength;
    const float mainV = above ? in_.PartLength : in_.PartWidth;
    const float turnedU = mainV, turnedV = mainU;
    const int64_t mainLines = RectCount(in_, mainV, rv);     // parts across, main block
    const int64_t turnedLines = RectCount(in_, turnedV, rv); // parts across, strip
    const int64_t maxK = RectCount(in_, mainU, ru);
    // The strip's room: from the gap after the main block's last part to the far margin, with
    // a margin before it so that the strip's blank formula applies unchanged.
    auto stripCount = [&](int64_t k) {
      const double room = ru - RectSpan(in_, mainU, k) - in_.Gap + 2.0 * in_.Margin;
      return RectCount(in_, turnedU, room);
    };
    int64_t bestK = 0, bestJ = 0, bestParts = -1;
    auto tryK = [&](int64_t k) {
      const int64_t j = turnedLines > 0 ? stripCount(k) : 0;
      const int64_t parts = k * mainLines + j * turnedLines;
      if (parts > bestParts) bestParts = parts, bestK = k, bestJ = j;
    };
    if (maxK <= MaxSplits) {
      for (int64_t k = 1; k <= maxK; ++k) tryK(k);
    } else {
      // The count is k * a + b * floor((R - k p) / q): within b of a line of slope
      // a - b p / q, so the best split lies within b / |slope| of the better end.
      const double a = double(mainLines), b = double(turnedLines);
      const double slope = a - b * (double(mainU) + in_.Gap) / (double(turnedU) + in_.Gap);
      const double reach = slope != 0 ? (b + 2) / std::fabs(slope) + 2 : double(MaxSplits);
      const int64_t w = int64_t(std::min(reach, double(MaxSplits / 2)));
      if (slope >= 0)
        for (int64_t k = maxK; k >= 1 && k > maxK - w; --k) tryK(k);
      if (slope <= 0)
        for (int64_t k = 1; k <= maxK && k <= w; ++k) tryK(k);
    }
    SheetCandidate c;
    c.Arrangement = above ? SheetArrangement::BlocksAbove : SheetArrangement::BlocksBeside;
    if (bestParts <= 0 || mainLines == 0) return c;
    // Counts in the blank's frame: CountX along x.
    c.CountX = int32_t(above ? mainLines : bestK);
    c.CountY = int32_t(above ? bestK : mainLines);
    c.SecondCountX = int32_t(above ? turnedLines : bestJ);
    c.SecondCountY = int32_t(above ? bestJ : turnedLines);
    c.Parts = bestParts;
    const double m = in_.Margin;
    c.Layout.Blocks.push_back(RectBlock(m, m, c.CountX, c.CountY, above ? mainV : mainU,
                                        above ? mainU : mainV));
    if (bestJ > 0) {
      const double start = m + double(bestK) * (double(mainU) + in_.Gap);
      c.Layout.Blocks.push_back(RectBlock(above ? m : start, above ? start : m, c.SecondCountX,
                                          c.SecondCountY, above ? turnedV : turnedU,
                                          above ? turnedU : turnedV));
    }
    return c;
  }

  SheetCandidate Square() const { return Discs(SheetArrangement::SquareGrid, 0); }

  // Staggered rows with the shift that puts the most parts: the count changes only where one
  // of the two counts does, the rows' count grows and the count per row falls with the shift,
  // so the best shift is the smallest shift at which the rows reach some count. Those shifts
  // are found by bisection over the float shifts in [0, P).
  SheetCandidate Staggered() const {
    const double pitch = double(in_.PartDiameter) + in_.Gap;
    const float top = std::nextafter(float(pitch), 0.0f);
    auto counts = [&](float s) { return RoundFit(in_, s, rx_, ry_); };
    auto smallestWithRows = [&](int64_t rows) {
      uint32_t lo = std::bit_cast<uint32_t>(0.0f), hi = std::bit_cast<uint32_t>(top);
      if (counts(0).Y >= rows) return 0.0f;
      while (hi - lo > 1) {
        const uint32_t mid = lo + (hi - lo) / 2;
        (counts(std::bit_cast<float>(mid)).Y >= rows ? hi : lo) = mid;
      }
      return std::bit_cast<float>(hi);
    };
    auto largestWithPerRow = [&](int64_t perRow) {
      uint32_t lo = std::bit_cast<uint32_t>(0.0f), hi = std::bit_cast<uint32_t>(top);
      if (counts(top).X >= perRow) return top;
      while (hi - lo > 1) {
        const uint32_t mid = lo + (hi - lo) / 2;
        (counts(std::bit_cast<float>(mid)).X >= perRow ? lo : hi) = mid;
      }
      return std::bit_cast<float>(lo);
    };
    const RoundCounts low = counts(0), high = counts(top);
    float bestShift = 0;
    int64_t bestParts = low.Parts();
    auto consider = [&](float s) {
      const int64_t parts = counts(s).Parts();
      if (parts > bestParts || (parts == bestParts && s < bestShift)) bestParts = parts, bestShift = s;
    };
    if (low.X > 0 && low.Y > 0) {
      if (high.Y - low.Y <= low.X - high.X) {
        for (int64_t rows = low.Y + 1; rows <= high.Y; ++rows) consider(smallestWithRows(rows));
      } else {
        for (int64_t perRow = std::max<int64_t>(high.X, 1); perRow <= low.X; ++perRow)
          consider(smallestWithRows(counts(largestWithPerRow(perRow)).Y));
      }
    }
    return Discs(SheetArrangement::StaggeredRows, bestShift);
  }

  // Rows at the hexagonal pitch, n parts in the even rows and n - 1 shifted by half a pitch
  // in the odd ones: the length is the unshifted rows' blank, the width the half-pitch one's.
  SheetCandidate Alternating() const {
    const float half = float((double(in_.PartDiameter) + in_.Gap) / 2);
    const LayoutResults hex = Round(in_, half, 1, 1);
    const LayoutResults plain = Round(in_, 0, 1, 1);
    SheetCandidate c;
    c.Arrangement = SheetArrangement::AlternatingRows;
    c.RowShift = half;
    const RoundCounts perRow = RoundFit(in_, 0, rx_, ry_);
    const RoundCounts rows = RoundFit(in_, half, rx_, ry_);
    if (perRow.X < 2 || rows.Y < 2) return c;
    c.CountX = int32_t(perRow.X);
    c.CountY = int32_t(rows.Y);
    c.Layout.Kind = CutPartKind::Disc;
    CutBlock b = Grid(in_.Margin, in_.Margin, c.CountX, c.CountY, in_.PartDiameter,
                      in_.PartDiameter, plain.StepX, hex.StepY);
    b.OddRowShift = plain.StepX / 2.0;
    b.OddRowDelta = -1;
    c.Layout.Blocks.push_back(b);
    c.Parts = PartsInBlock(b);
    return c;
  }

 private:
  CutBlock RectBlock(double x0, double y0, int64_t nx, int64_t ny, float sx, float sy) const {
    return Grid(x0, y0, nx, ny, sx, sy, double(sx) + in_.Gap, double(sy) + in_.Gap);
  }

  SheetCandidate Discs(SheetArrangement kind, float shift) const {
    SheetCandidate c;
    c.Arrangement = kind;
    c.RowShift = shift;
    const RoundCounts n = RoundFit(in_, shift, rx_, ry_);
    c.CountX = int32_t(n.X);
    c.CountY = int32_t(n.Y);
    c.Parts = n.Parts();
    if (c.Parts > 0) {
      const LayoutResults steps = Round(in_, shift, 1, 1);
      CutBlock b = Grid(in_.Margin, in_.Margin, n.X, n.Y, in_.PartDiameter, in_.PartDiameter,
                        steps.StepX, steps.StepY);
      b.OddRowShift = shift;
      c.Layout.Blocks.push_back(b);
    }
    return c;
  }

  const LayoutInputs& in_;
  double rx_, ry_;
};

bool Positive(double v) { return std::isfinite(v) && v > 0; }
bool NonNegative(double v) { return std::isfinite(v) && v >= 0; }

SheetError CheckInputs(const LayoutInputs& in, const SheetInputs& sheet) {
  if (!Positive(sheet.Length) || !Positive(sheet.Width)) return SheetError::SheetSize;
  if (sheet.Wanted <= 0) return SheetError::Wanted;
  if (in.PartKind != 1 && in.PartKind != 2) return SheetError::PartKind;
  const bool sizes = in.PartKind == 1 ? Positive(in.PartLength) && Positive(in.PartWidth)
                                      : Positive(in.PartDiameter);
  if (!sizes || !NonNegative(in.Gap) || !NonNegative(in.Margin)) return SheetError::PartSize;
  if (2.0 * in.Margin >= std::min(sheet.Length, sheet.Width)) return SheetError::NoRoom;
  return SheetError::None;
}
}  // namespace

bool BetterCandidate(const SheetCandidate& a, const SheetCandidate& b) {
  return a.Parts > b.Parts || (a.Parts == b.Parts && a.UsedArea < b.UsedArea);
}

CutLayout TransposeCutLayout(const CutLayout& layout) {
  CutLayout t = layout;
  std::swap(t.OutlineLength, t.OutlineWidth);
  t.Blocks.clear();
  auto simple = [&](CutBlock b) {
    std::swap(b.X0, b.Y0);
    std::swap(b.StepX, b.StepY);
    std::swap(b.PerRow, b.Rows);
    std::swap(b.SizeX, b.SizeY);
    t.Blocks.push_back(b);
  };
  for (const CutBlock& b : layout.Blocks) {
    if ((b.OddRowShift == 0 && b.OddRowDelta == 0) || b.Rows < 2) {
      CutBlock u = b;  // a single row has no odd row
      u.OddRowShift = 0, u.OddRowDelta = 0;
      simple(u);
      continue;
    }
    CutBlock even = b, odd = b;
    even.Rows = (b.Rows + 1) / 2;
    even.StepY = 2 * b.StepY;
    even.OddRowShift = 0, even.OddRowDelta = 0;
    odd.Rows = b.Rows / 2;
    odd.Y0 = b.Y0 + b.StepY;
    odd.X0 = b.X0 + b.OddRowShift;
    odd.PerRow = std::max<int64_t>(b.PerRow + b.OddRowDelta, 0);
    odd.StepY = 2 * b.StepY;
    odd.OddRowShift = 0, odd.OddRowDelta = 0;
    simple(even);
    if (odd.PerRow > 0) simple(odd);
  }
  return t;
}

SheetAnswer CalculateSheet(const LayoutInputs& in, const SheetInputs& sheet) {
  SheetAnswer a;
  a.Error = CheckInputs(in, sheet);
  if (a.Error != SheetError::None) return a;
  const Finder along(in, sheet.Length, sheet.Width), across(in, sheet.Width, sheet.Length);
  const bool round = in.PartKind == 2;
  const float partArea = round ? CalculateRound(in).PartArea : CalculateRectangular(in).PartArea;
  auto add = [&](SheetCandidate c, bool isAcross) {
    c.Across = isAcross;
    c.Layout.Kind = round ? CutPartKind::Disc : CutPartKind::Rectangle;
    if (round) {
      c.Layout.Diameter = in.PartDiameter;
      c.Layout.HoleDiameter = in.HoleDiameter > 0 ? in.HoleDiameter : 0;
    }
    c.Layout.OutlineLength = isAcross ? sheet.Width : sheet.Length;
    c.Layout.OutlineWidth = isAcross ? sheet.Length : sheet.Width;
    if (isAcross) c.Layout = TransposeCutLayout(c.Layout);
    c.UsedArea = UsedArea(c.Layout, in.Margin);
    c.MaterialUse = double(c.Parts) * partArea / (sheet.Length * sheet.Width) * 100.0;
    a.Candidates.push_back(std::move(c));
  };
  // Arrangement by arrangement, each with the blank along the sheet and then across it.
  const int kinds = round ? 3 : 4;
  for (int kind = 0; kind < kinds; ++kind)
    for (const Finder* f : {&along, &across}) {
      if (round)
        add(kind == 0 ? f->Square() : kind == 1 ? f->Staggered() : f->Alternating(), f == &across);
      else
        add(kind < 2 ? f->RectGrid(kind == 1) : f->TwoBlocks(kind == 3), f == &across);
    }

  for (int i = 0; i < int(a.Candidates.size()); ++i)
    if (a.Candidates[size_t(i)].Parts > 0 &&
        (a.Best < 0 || BetterCandidate(a.Candidates[size_t(i)], a.Candidates[size_t(a.Best)])))
      a.Best = i;
  if (a.Best < 0) {
    a.Error = SheetError::PartTooLarge;
    return a;
  }
  const int64_t perSheet = a.Candidates[size_t(a.Best)].Parts;
  a.FullSheets = sheet.Wanted / perSheet;
  a.LastSheetParts = sheet.Wanted % perSheet;
  a.Sheets = a.FullSheets + (a.LastSheetParts > 0 ? 1 : 0);
  return a;
}

const char* SheetArrangementName(SheetArrangement k) {
  switch (k) {
    case SheetArrangement::Grid: return "Сетка;Grid";
    case SheetArrangement::TurnedGrid: return "Сетка повернутых;Turned grid";
    case SheetArrangement::BlocksBeside: return "Два блока по X;Two blocks along X";
    case SheetArrangement::BlocksAbove: return "Два блока по Y;Two blocks along Y";
    case SheetArrangement::SquareGrid: return "Квадратная сетка;Square grid";
    case SheetArrangement::StaggeredRows: return "Шахматные ряды;Staggered rows";
    case SheetArrangement::AlternatingRows: return "Ряды n и n-1;Rows of n and n-1";
  }
  return "";
}
