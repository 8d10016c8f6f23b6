// Sheet layout against a brute force: counts found by counting up one part at a time on the
// blank formulas, every split and a fine sweep of row shifts tried, and every part of the
// answer's production geometry checked to lie inside the sheet without touching another.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "layout/sheet.h"

namespace {

LayoutInputs Rect(float length, float width, float gap, float margin) {
  LayoutInputs in = DefaultLayoutInputs;
  in.PartKind = 1;
  in.PartLength = length, in.PartWidth = width, in.Gap = gap, in.Margin = margin;
  return in;
}

LayoutInputs Disc(float diameter, float gap, float margin) {
  LayoutInputs in = DefaultLayoutInputs;
  in.PartKind = 2;
  in.PartDiameter = diameter, in.HoleDiameter = diameter / 4, in.Gap = gap, in.Margin = margin;
  return in;
}

bool Fits(double blank, double room) { return blank <= room + 0.001; }

// Counting up: the most parts in a line whose blank (by the rectangular formula) fits.
int64_t CountUpRect(const LayoutInputs& base, float along, double room) {
  int64_t n = 0;
  for (;; ++n) {
    LayoutInputs p = base;
    p.PartLength = along;
    p.CountX = int32_t(n + 1);
    if (!Fits(CalculateRectangular(p).BlankLength, room)) return n;
  }
}

struct Counts { int64_t x, y; };
Counts CountUpRound(const LayoutInputs& base, float shift, double roomX, double roomY) {
  Counts c{0, 0};
  LayoutInputs p = base;
  p.RowShift = shift;
  p.CountY = 1;
  for (p.CountX = 1; Fits(CalculateRound(p).BlankLength, roomX); ++p.CountX) c.x = p.CountX;
  p.CountX = 1;
  for (p.CountY = 1; Fits(CalculateRound(p).BlankWidth, roomY); ++p.CountY) c.y = p.CountY;
  return c;
}

// The best of every arrangement in the blank's frame (room x, room y), by brute force.
int64_t BruteRect(const LayoutInputs& in, double rx, double ry) {
  const float l = in.PartLength, w = in.PartWidth;
  int64_t best = std::max(CountUpRect(in, l, rx) * CountUpRect(in, w, ry),
                          CountUpRect(in, w, rx) * CountUpRect(in, l, ry));
  // Two blocks: k lines of plain parts, then the strip after a gap, on either side.
  for (int above = 0; above < 2; ++above) {
    const double ru = above ? ry : rx, rv = above ? rx : ry;
    const float mu = above ? w : l, mv = above ? l : w;
    const int64_t lines = CountUpRect(in, mv, rv), turnedLines = CountUpRect(in, mu, rv);
    for (int64_t k = 1; k <= CountUpRect(in, mu, ru); ++k) {
      const double used = k * (double(mu) + in.Gap);  // margin + k parts and gaps
      const int64_t j = CountUpRect(in, mv, ru - used + in.Margin);
      best = std::max(best, k * lines + j * turnedLines);
    }
  }
  return best;
}

// Discs: square grid, a sweep of shifts over [0, P), and alternating rows.
struct RoundBrute { int64_t square, staggered, alternating; };
RoundBrute BruteRound(const LayoutInputs& in, double rx, double ry) {
  RoundBrute b{};
  const Counts sq = CountUpRound(in, 0, rx, ry);
  b.square = sq.x * sq.y;
  const double pitch = double(in.PartDiameter) + in.Gap;
  for (int i = 0; i < 4000; ++i) {
    const Counts c = CountUpRound(in, float(pitch * i / 4000), rx, ry);
    b.staggered = std::max(b.staggered, c.x * c.y);
  }
  const Counts hex = CountUpRound(in, float(pitch / 2), rx, ry);
  if (sq.x >= 2 && hex.y >= 2) b.alternating = (hex.y + 1) / 2 * sq.x + hex.y / 2 * (sq.x - 1);
  return b;
}

// Every part inside the sheet's margins, no two closer than the gap, as many as reported.
void ExpectSound(const SheetCandidate& c, const LayoutInputs& in, const SheetInputs& s) {
  struct Box { double x, y, sx, sy; };
  std::vector<Box> parts;
  ForEachPart(c.Layout, [&](double x, double y, double sx, double sy) {
    parts.push_back({x, y, sx, sy});
    return true;
  });
  ASSERT_EQ(int64_t(parts.size()), c.Parts);
  EXPECT_EQ(PartCount(c.Layout), c.Parts);
  EXPECT_EQ(c.Layout.OutlineLength, s.Length);
  EXPECT_EQ(c.Layout.OutlineWidth, s.Width);
  const double e = 0.002, m = in.Margin;
  for (const Box& p : parts) {
    EXPECT_GE(p.x, m - e);
    EXPECT_GE(p.y, m - e);
    EXPECT_LE(p.x + p.sx, s.Length - m + e);
    EXPECT_LE(p.y + p.sy, s.Width - m + e);
  }
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j) {
      const Box& a = parts[i];
      const Box& b = parts[j];
      if (c.Layout.Kind == CutPartKind::Disc) {
        const double dx = (a.x - b.x), dy = (a.y - b.y);
        ASSERT_GE(std::hypot(dx, dy), in.PartDiameter + in.Gap - e) << i << " " << j;
      } else {
        const bool apart = a.x + a.sx + in.Gap <= b.x + e || b.x + b.sx + in.Gap <= a.x + e ||
                           a.y + a.sy + in.Gap <= b.y + e || b.y + b.sy + in.Gap <= a.y + e;
        ASSERT_TRUE(apart) << i << " " << j;
      }
    }
}

const SheetCandidate* Find(const SheetAnswer& a, SheetArrangement k, bool across) {
  for (const SheetCandidate& c : a.Candidates)
    if (c.Arrangement == k && c.Across == across) return &c;
  return nullptr;
}

struct RectCase {
  const char* name;
  LayoutInputs in;
  SheetInputs sheet;
  int64_t bestParts;  // worked out by hand
  SheetArrangement winner;
};

const RectCase RectCases[] = {
    // 4 x 2 parts need exactly 4*100 + 3*10 + 2*5 by 2*50 + 10 + 2*5.
    {"exact fit", Rect(100, 50, 10, 5), {440, 120, 8}, 8, SheetArrangement::Grid},
    {"exact fit within the tolerance", Rect(100, 50, 10, 5), {439.9995, 119.9995, 8}, 8,
     SheetArrangement::Grid},
    // One column short: seven turned parts in a row, the same as seven plain ones across.
    {"just short of the fit", Rect(100, 50, 10, 5), {439.998, 120, 8}, 7,
     SheetArrangement::Grid},
    {"gap 0", Rect(30, 20, 0, 0), {90, 60, 1}, 9, SheetArrangement::Grid},
    // 300 long does not fit along a 100 long sheet: only the turned and across ones have parts
    // (the plain grid across wins the tie with the same parts in the same place).
    {"fits only turned", Rect(300, 50, 0, 0), {100, 1000, 1}, 6, SheetArrangement::Grid},
    // 30 x 20 on 110 x 70: grids 9 and 10; three columns of 3 and one turned column of 2.
    {"two blocks beat both grids", Rect(30, 20, 0, 0), {110, 70, 1}, 11,
     SheetArrangement::BlocksBeside},
    {"square parts, gap and margin", Rect(7, 7, 1.5f, 3), {203, 101, 1}, 23 * 11,
     SheetArrangement::Grid},
};

TEST(SheetCalculation, RectanglesMatchTheBruteForceAndAreSound) {
  for (const RectCase& t : RectCases) {
    SCOPED_TRACE(t.name);
    const SheetAnswer a = CalculateSheet(t.in, t.sheet);
    ASSERT_EQ(a.Error, SheetError::None);
    ASSERT_GE(a.Best, 0);
    const SheetCandidate& best = a.Candidates[size_t(a.Best)];
    EXPECT_EQ(best.Parts, t.bestParts);
    EXPECT_EQ(best.Arrangement, t.winner);
    const int64_t brute = std::max(BruteRect(t.in, t.sheet.Length, t.sheet.Width),
                                   BruteRect(t.in, t.sheet.Width, t.sheet.Length));
    EXPECT_EQ(best.Parts, brute);
    ASSERT_EQ(a.Candidates.size(), 8u);
    for (const SheetCandidate& c : a.Candidates) {
      ExpectSound(c, t.in, t.sheet);
      const double rx = c.Across ? t.sheet.Width : t.sheet.Length;
      const double ry = c.Across ? t.sheet.Length : t.sheet.Width;
      const float l = t.in.PartLength, w = t.in.PartWidth;
      if (c.Arrangement == SheetArrangement::Grid) {
        EXPECT_EQ(c.Parts, CountUpRect(t.in, l, rx) * CountUpRect(t.in, w, ry));
      }
      if (c.Arrangement == SheetArrangement::TurnedGrid) {
        EXPECT_EQ(c.Parts, CountUpRect(t.in, w, rx) * CountUpRect(t.in, l, ry));
      }
    }
  }
}

struct DiscCase {
  const char* name;
  LayoutInputs in;
  SheetInputs sheet;
  int64_t bestParts;
  SheetArrangement winner;
};

const DiscCase DiscCases[] = {
    // Three rows fit unshifted; shifting adds no row and costs a part per row.
    {"square grid wins", Disc(100, 0, 0), {1000, 300, 1}, 30, SheetArrangement::SquareGrid},
    // Two rows need a pitch of 90 or less (shift 43.6 or more); 1050 leaves room for the shift.
    {"staggering wins", Disc(100, 0, 0), {1050, 190, 1}, 20, SheetArrangement::StaggeredRows},
    // 1000 holds 10 unshifted, 9 shifted; 11 rows at the hexagonal pitch: 6 * 10 + 5 * 9 beat
    // the square 10 * 10 and the staggered 11 * 9.
    {"alternating rows win", Disc(100, 0, 0), {1000, 1000, 1}, 105,
     SheetArrangement::AlternatingRows},
    // 2 rows of 3 unshifted, 3 rows of 2 shifted: the same 6, and the smaller shift (0) stays.
    {"a tie keeps the smallest shift", Disc(100, 0, 0), {300, 250, 1}, 6,
     SheetArrangement::SquareGrid},
    {"gap and margin", Disc(40, 3, 4), {500, 260, 1}, 0, SheetArrangement::AlternatingRows},
};

TEST(SheetCalculation, DiscsMatchTheBruteForceAndAreSound) {
  for (const DiscCase& t : DiscCases) {
    SCOPED_TRACE(t.name);
    const SheetAnswer a = CalculateSheet(t.in, t.sheet);
    ASSERT_EQ(a.Error, SheetError::None);
    ASSERT_GE(a.Best, 0);
    ASSERT_EQ(a.Candidates.size(), 6u);
    const SheetCandidate& best = a.Candidates[size_t(a.Best)];
    if (t.bestParts > 0) {
      EXPECT_EQ(best.Parts, t.bestParts);
      EXPECT_EQ(best.Arrangement, t.winner);
    }
    for (bool across : {false, true}) {
      const double rx = across ? t.sheet.Width : t.sheet.Length;
      const double ry = across ? t.sheet.Length : t.sheet.Width;
      const RoundBrute b = BruteRound(t.in, rx, ry);
      const SheetCandidate* sq = Find(a, SheetArrangement::SquareGrid, across);
      const SheetCandidate* st = Find(a, SheetArrangement::StaggeredRows, across);
      const SheetCandidate* al = Find(a, SheetArrangement::AlternatingRows, across);
      ASSERT_TRUE(sq && st && al);
      EXPECT_EQ(sq->Parts, b.square);
      EXPECT_EQ(al->Parts, b.alternating);
      // The exact search finds at least what the sweep finds, at a shift where counting up
      // gives the same, and no swept shift below it gives as many.
      EXPECT_GE(st->Parts, b.staggered);
      const Counts at = CountUpRound(t.in, st->RowShift, rx, ry);
      EXPECT_EQ(at.x * at.y, st->Parts);
      const double pitch = double(t.in.PartDiameter) + t.in.Gap;
      for (int i = 0; i < 4000 && pitch * i / 4000 < st->RowShift; ++i) {
        const Counts c = CountUpRound(t.in, float(pitch * i / 4000), rx, ry);
        ASSERT_LT(c.x * c.y, st->Parts) << "shift " << pitch * i / 4000;
      }
      for (const SheetCandidate* c : {sq, st, al}) ExpectSound(*c, t.in, t.sheet);
    }
  }
}

TEST(SheetCalculation, SheetsForTheWantedParts) {
  SheetAnswer a = CalculateSheet(Rect(30, 20, 0, 0), {110, 70, 340});
  EXPECT_EQ(a.Candidates[size_t(a.Best)].Parts, 11);
  EXPECT_EQ(a.Sheets, 31);
  EXPECT_EQ(a.FullSheets, 30);
  EXPECT_EQ(a.LastSheetParts, 10);
  a = CalculateSheet(Rect(30, 20, 0, 0), {110, 70, 33});
  EXPECT_EQ(a.Sheets, 3);
  EXPECT_EQ(a.FullSheets, 3);
  EXPECT_EQ(a.LastSheetParts, 0);
}

TEST(SheetCalculation, BadInputGivesAnErrorAndNoParts) {
  const double inf = INFINITY, nan = NAN;
  struct Bad { const char* name; LayoutInputs in; SheetInputs sheet; SheetError error; };
  LayoutInputs kind3 = Rect(10, 10, 0, 0);
  kind3.PartKind = 3;
  const Bad cases[] = {
      {"zero sheet", Rect(10, 10, 0, 0), {0, 100, 1}, SheetError::SheetSize},
      {"negative sheet", Rect(10, 10, 0, 0), {100, -1, 1}, SheetError::SheetSize},
      {"infinite sheet", Rect(10, 10, 0, 0), {inf, 100, 1}, SheetError::SheetSize},
      {"NaN sheet", Rect(10, 10, 0, 0), {100, nan, 1}, SheetError::SheetSize},
      {"none wanted", Rect(10, 10, 0, 0), {100, 100, 0}, SheetError::Wanted},
      {"negative wanted", Rect(10, 10, 0, 0), {100, 100, -3}, SheetError::Wanted},
      {"part kind 3", kind3, {100, 100, 1}, SheetError::PartKind},
      {"zero part", Rect(0, 10, 0, 0), {100, 100, 1}, SheetError::PartSize},
      {"NaN part", Rect(float(nan), 10, 0, 0), {100, 100, 1}, SheetError::PartSize},
      {"negative gap", Rect(10, 10, -1, 0), {100, 100, 1}, SheetError::PartSize},
      {"zero disc", Disc(0, 0, 0), {100, 100, 1}, SheetError::PartSize},
      {"margin leaves no room", Rect(10, 10, 0, 50), {1000, 100, 1}, SheetError::NoRoom},
      {"part larger than the sheet", Rect(200, 150, 0, 0), {1000, 100, 1},
       SheetError::PartTooLarge},
      {"disc larger than the sheet", Disc(200, 0, 0), {1000, 100, 1}, SheetError::PartTooLarge},
      {"part larger than the room inside the margins", Rect(50, 50, 0, 26), {1000, 100, 1},
       SheetError::PartTooLarge},
  };
  for (const Bad& t : cases) {
    SCOPED_TRACE(t.name);
    const SheetAnswer a = CalculateSheet(t.in, t.sheet);
    EXPECT_EQ(a.Error, t.error);
    EXPECT_EQ(a.Best, -1);
    EXPECT_EQ(a.Sheets, 0);
    for (const SheetCandidate& c : a.Candidates) {
      EXPECT_EQ(c.Parts, 0);
      EXPECT_TRUE(c.Layout.Blocks.empty());
    }
  }
}

// 10^8 parts are counted, not built: the answer holds blocks, and the counts are the formulas'.
TEST(SheetCalculation, HugeCountsAreSolvedNotEnumerated) {
  const SheetAnswer a = CalculateSheet(Rect(1, 1, 0, 0), {10000, 10000, 1});
  ASSERT_GE(a.Best, 0);
  EXPECT_EQ(a.Candidates[size_t(a.Best)].Parts, 100000000);
  const SheetAnswer d = CalculateSheet(Disc(1, 0, 0), {10000, 10000, 1});
  ASSERT_GE(d.Best, 0);
  EXPECT_GT(d.Candidates[size_t(d.Best)].Parts, 100000000);  // hexagonal beats square
  for (const SheetCandidate& c : d.Candidates) EXPECT_LE(c.Layout.Blocks.size(), 2u);
  // A long strip of 10^8 parts in one row, and a sheet whose counts pass the 32-bit range.
  // (float blanks near 10^8 are 8 mm apart, and the formulas decide the fit)
  const SheetAnswer s = CalculateSheet(Rect(1, 1, 0, 0), {1e8, 1.5, 1});
  EXPECT_NEAR(double(s.Candidates[size_t(s.Best)].Parts), 1e8, 8);
  const SheetAnswer h = CalculateSheet(Rect(1, 1, 0, 0), {1e12, 1e12, 1});
  ASSERT_GE(h.Best, 0);
  EXPECT_GT(h.Candidates[size_t(h.Best)].Parts, 0);
}

TEST(SheetCalculation, TransposedLayoutKeepsEveryPart) {
  CutLayout c;
  c.Kind = CutPartKind::Disc;
  c.OutlineLength = 100, c.OutlineWidth = 50;
  CutBlock b;
  b.X0 = 1, b.Y0 = 2, b.StepX = 10, b.StepY = 9, b.PerRow = 4, b.Rows = 5;
  b.OddRowShift = 5, b.OddRowDelta = -1, b.SizeX = b.SizeY = 8;
  c.Blocks.push_back(b);
  std::vector<std::pair<double, double>> before, after;
  ForEachPart(c, [&](double x, double y, double, double) {
    before.push_back({y, x});
    return true;
  });
  const CutLayout t = TransposeCutLayout(c);
  EXPECT_EQ(t.OutlineLength, 50);
  EXPECT_EQ(t.OutlineWidth, 100);
  ForEachPart(t, [&](double x, double y, double, double) {
    after.push_back({x, y});
    return true;
  });
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
}

}  // namespace
