// The depth buffer of the drawing layer: cells in tiles of 8 x 8, the tiles written since the
// last clear (a clear fills only those), and the tiles whose memory holds depths at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/framebuffer.h"

// Depth buffer over client pixels; larger is nearer. At least 3000 x 2000, grown with the
// framebuffer; stored in 8 x 8 tiles, so read it with DepthAt. Pixels outside it are drawn
// without a depth test. Only the drawing layer writes it: it keeps track of the tiles written
// since the last clear, and a clear fills only those.
constexpr int32_t ClearedDepth = -32760;
constexpr int32_t NoDepth = 32760;  // depth of the depth-less entry points
extern LargeCells DepthBuffer;  // read with DepthAt: unfilled tiles hold no depth
extern int DepthWidth, DepthHeight;
int32_t DepthAt(int x, int y);  // ClearedDepth outside the buffer
void EnsureDepthSize(int w, int h);
// Gives the buffer's memory for rows 0..rows-1 its pages in a thread of its own, which the
// caller joins: the first picture's depth tests then do not wait for fresh pages. What the
// memory holds does not change, so drawing may go on meanwhile.
std::thread MapDepthRowsAside(int rows);

// What the line walkers of the drawing layer use.
namespace raster_internal {
using i64 = long long;

// The buffer is stored in tiles of 8 x 8 cells, so that a steep line finds the depths of
// successive pixels close together instead of a whole row apart.
constexpr int TileBits = 3, TileSide = 1 << TileBits, TileCells = TileSide * TileSide;

inline size_t DepthIndex(i64 x, i64 y) {
  size_t tile = size_t(y >> TileBits) * size_t(DepthWidth >> TileBits) + size_t(x >> TileBits);
  return tile * TileCells + size_t(y & (TileSide - 1)) * TileSide + size_t(x & (TileSide - 1));
}

inline int32_t* DepthCell(i64 x, i64 y) {
  if (x < 0 || y < 0 || x >= DepthWidth || y >= DepthHeight) return nullptr;
  return &DepthBuffer[DepthIndex(x, y)];
}

// For each row of tiles, tile columns lo .. hi-1.
struct TileRange {
  int lo, hi;
};
// The tiles that may hold anything but the cleared depth. Every depth store and read lies
// inside a rectangle marked before it.
extern std::vector<TileRange> Written;
extern uint64_t DepthVersion;  // bumped by every clear and growth of the depth buffer

// Marks the depth cells of the pixel rectangle x1..x2, y1..y2 (in any order) as written.
void MarkRectangle(i64 x1, i64 y1, i64 x2, i64 y2);

// The same, returning at once when the rectangle lies in one row of tiles already marked
// (the usual case of a short segment or a point).
inline void MarkWritten(i64 x1, i64 y1, i64 x2, i64 y2) {
  if ((y1 >> TileBits) == (y2 >> TileBits) && y1 >= 0 && y1 < DepthHeight) {
    const TileRange& r = Written[size_t(y1 >> TileBits)];
    if ((x1 < x2 ? x1 : x2) >= i64(r.lo) << TileBits && (x1 < x2 ? x2 : x1) < i64(r.hi) << TileBits)
      return;
  }
  MarkRectangle(x1, y1, x2, y2);
}

// Sets every cell of rows top..bottom to the cleared depth.
void ClearDepthRows(int top, int bottom);

// The buffer at its least size, every cell cleared (its memory is filled when first used).
void ResetDepthBuffer();
}  // namespace raster_internal
