// Production geometry: the parts of a layout at 1:1 in millimetres, for cutting files and
// figures. The origin is the lower-left corner of the outline (the blank, or a whole sheet),
// x runs along its length. Parts are kept as blocks of rows, not one by one, so that a layout
// of 10^8 parts costs no memory; ForEachPart walks them when a file is written.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "layout/layout.h"

enum class CutPartKind { Rectangle, Disc };

// One block of identical parts in rows. Row i (0 .. Rows-1) starts at
// (X0 + (i odd ? OddRowShift : 0), Y0 + i * StepY) and holds PerRow parts (PerRow +
// OddRowDelta in the odd rows), StepX apart. A part's position is the lower-left corner of its
// bounding box (SizeX × SizeY).
struct CutBlock {
  double X0 = 0, Y0 = 0;
  double StepX = 0, StepY = 0;
  int64_t PerRow = 0;
  int64_t Rows = 0;
  double OddRowShift = 0;
  int64_t OddRowDelta = 0;   // 0, or -1 for rows alternating n and n - 1 parts
  double SizeX = 0, SizeY = 0;  // a rectangle's sides along x and y (turned parts swap them)
};

struct CutLayout {
  CutPartKind Kind = CutPartKind::Rectangle;
  double OutlineLength = 0;  // along x
  double OutlineWidth = 0;   // along y
  double Diameter = 0;       // discs: outer diameter (SizeX = SizeY = Diameter)
  double HoleDiameter = 0;   // discs: 0 means no hole
  std::vector<CutBlock> Blocks;
};

// The number of parts in a block and in a whole layout.
int64_t PartsInBlock(const CutBlock& b);
int64_t PartCount(const CutLayout& layout);

// Calls visit(x, y, sizeX, sizeY) with the lower-left corner of every part's bounding box, row
// by row, block by block. visit returns false to stop the walk (an interrupted export); the
// result is false when the walk was stopped.
bool ForEachPart(const CutLayout& layout,
                 const std::function<bool(double x, double y, double sizeX, double sizeY)>& visit);

// The layout that the scheme shows for these inputs and their results, as production geometry.
CutLayout CutLayoutOf(const LayoutInputs& in, const LayoutResults& r);
