// The depth buffer: its tiles, the record of written and filled tiles, clears and growth.
#include "draw/depth_buffer.h"

#include <algorithm>

LargeCells DepthBuffer;
int DepthWidth = 0, DepthHeight = 0;

namespace raster_internal {
std::vector<TileRange> Written;
uint64_t DepthVersion = 0;
}  // namespace raster_internal

using namespace raster_internal;

namespace {
constexpr int MinDepthWidth = 3000, MinDepthHeight = 2000;

// The buffer's memory is filled only where it is used: Filled[row] are the tiles of each row
// that hold depths (always around the written ones); every other tile is cleared though its
// memory is not, and is filled with the cleared depth when a rectangle first reaches it. So a
// start touches only the pages of the window's part of the buffer.
std::vector<TileRange> Filled;

// Fills tiles lo..hi-1 of tile row `row` with the cleared depth.
void FillTiles(i64 row, int lo, int hi) {
  if (lo < hi)
    std::fill_n(&DepthBuffer[DepthIndex(i64(lo) << TileBits, row << TileBits)],
                size_t(hi - lo) * TileCells, ClearedDepth);
}

// Makes tiles lo..hi-1 of the row hold depths, filling those not filled yet.
void FillRow(i64 row, int lo, int hi) {
  TileRange& f = Filled[size_t(row)];
  if (f.lo >= f.hi) {
    FillTiles(row, lo, hi);
    f = {lo, hi};
    return;
  }
  if (lo < f.lo) FillTiles(row, lo, f.lo), f.lo = lo;
  if (hi > f.hi) FillTiles(row, f.hi, hi), f.hi = hi;
}

bool TileFilled(i64 x, i64 y) {
  const TileRange& f = Filled[size_t(y >> TileBits)];
  return (x >> TileBits) >= f.lo && (x >> TileBits) < f.hi;
}

void MarkNothingWritten() {
  Written.assign(size_t(DepthHeight >> TileBits), {0, 0});
  Filled = Written;
}

void MarkAllWritten() {
  Written.assign(size_t(DepthHeight >> TileBits), {0, DepthWidth >> TileBits});
  Filled = Written;
}
}  // namespace

namespace raster_internal {
void MarkRectangle(i64 x1, i64 y1, i64 x2, i64 y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max<i64>(x1, 0), y1 = std::max<i64>(y1, 0);
  x2 = std::min<i64>(x2, DepthWidth - 1), y2 = std::min<i64>(y2, DepthHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  const int lo = int(x1 >> TileBits), hi = int(x2 >> TileBits) + 1;
  for (i64 row = y1 >> TileBits; row <= y2 >> TileBits; ++row) {
    FillRow(row, lo, hi);
    TileRange& r = Written[size_t(row)];
    if (r.lo >= r.hi)
      r = {lo, hi};
    else
      r.lo = std::min(r.lo, lo), r.hi = std::max(r.hi, hi);
  }
}

void ClearDepthRows(int top, int bottom) {
  ++DepthVersion;
  for (int y = top; y <= bottom;) {
    TileRange& r = Written[size_t(y >> TileBits)];
    if (r.lo >= r.hi) {
      y = (y | (TileSide - 1)) + 1;
      continue;
    }
    if ((y & (TileSide - 1)) == 0 && y + TileSide - 1 <= bottom) {
      std::fill_n(&DepthBuffer[DepthIndex(i64(r.lo) << TileBits, y)], size_t(r.hi - r.lo) * TileCells,
                  ClearedDepth);
      r = {0, 0};
      y += TileSide;
      continue;
    }
    for (int t = r.lo; t < r.hi; ++t)
      std::fill_n(&DepthBuffer[DepthIndex(i64(t) << TileBits, y)], TileSide, ClearedDepth);
    ++y;
  }
}

void ResetDepthBuffer() {
  ReserveLargeBuffer(DepthBuffer, size_t(MinDepthWidth) * MinDepthHeight);
  DepthWidth = MinDepthWidth, DepthHeight = MinDepthHeight;
  MarkNothingWritten();
}
}  // namespace raster_internal

int32_t DepthAt(int x, int y) {
  const int32_t* d = DepthCell(x, y);
  return d && TileFilled(x, y) ? *d : ClearedDepth;
}

std::thread MapDepthRowsAside(int rows) {
  using namespace raster_internal;
  rows = std::clamp(rows, 0, DepthHeight);
  const size_t tileRows = size_t(rows + TileSide - 1) >> TileBits;
  const size_t bytes = tileRows * size_t(DepthWidth >> TileBits) * TileCells * sizeof(int32_t);
  if (bytes == 0) return {};
  return std::thread(MapPages, static_cast<const void*>(DepthBuffer.data()), bytes);
}

void EnsureDepthSize(int w, int h) {
  auto tiled = [](int v) { return (v + TileSide - 1) / TileSide * TileSide; };
  w = tiled(std::max({w, DepthWidth, MinDepthWidth}));
  h = tiled(std::max({h, DepthHeight, MinDepthHeight}));
  if (w == DepthWidth && h == DepthHeight) return;
  // A rare growth: the new buffer is filled whole, with the depths of the old one's filled tiles.
  LargeCells old;
  ReserveLargeBuffer(old, size_t(w) * h);
  std::fill(old.begin(), old.end(), ClearedDepth);
  old.swap(DepthBuffer);
  const std::vector<TileRange> oldFilled = Filled;
  const int oldWidth = DepthWidth, oldHeight = DepthHeight;
  DepthWidth = w, DepthHeight = h;
  ++DepthVersion;
  MarkAllWritten();
  for (int y = 0; y < oldHeight; ++y)
    for (int x = 0; x < oldWidth; ++x) {
      const TileRange& f = oldFilled[size_t(y >> TileBits)];
      if ((x >> TileBits) < f.lo || (x >> TileBits) >= f.hi) continue;
      size_t tile = size_t(y >> TileBits) * size_t(oldWidth >> TileBits) + size_t(x >> TileBits);
      DepthBuffer[DepthIndex(x, y)] = old[tile * TileCells + size_t(y & (TileSide - 1)) * TileSide +
                                          size_t(x & (TileSide - 1))];
    }
}
