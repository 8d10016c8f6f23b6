// The line walkers of the drawing layer: device output (straight into the framebuffer, or
// through the graphics table), clipping to the clip rectangle, exact stepping along the major
// axis, and the pixel loops of lines and depth-tested spans.
#pragma once

#include <cstdint>

#include "draw/depth_buffer.h"

namespace raster_internal {
constexpr i64 CoordLimit = i64(1) << 30;  // far points are held here; the clip discards them
inline i64 Hold(i64 v) { return v < -CoordLimit ? -CoordLimit : v > CoordLimit ? CoordLimit : v; }
inline i64 NonZero(i64 d) { return d == 0 ? 1 : d; }

// When the graphics table says its device is the framebuffer, pixels are written straight
// into the ShadowMap with exactly the device entries' results; otherwise every pixel goes
// through the table (another device, or a test that records the calls).
struct Target {
  bool fast;
  int colour;
  uint32_t rgb;
  uint32_t* map;
  int stride, x1, y1, x2, y2;  // device clip within the map, right and bottom excluded
};
extern Target Device;  // where the pixels of the operation under way go
void Begin(int colour);  // every operation's output lies between Begin and End
void End();
inline bool FastInside(i64 x, i64 y) {
  return x >= Device.x1 && x < Device.x2 && y >= Device.y1 && y < Device.y2;
}
void DevXor(i64 x, i64 y);
// One pixel under the current DepthMode. Equal depth draws, so a line redrawn over itself
// stays visible. Pixels beyond the depth buffer are drawn untested.
void DepthPixel(i64 x, i64 y, i64 z);

struct Segment {
  i64 x1, y1, z1, x2, y2, z2;
};
// The line and the visible-run span of the drawing layer, ends already shifted by the origin.
void DrawLine(Segment s);
void DrawSpan(Segment s);
// DrawLine of a solid depth-tested line (LineStyle 0, no XOR, DepthMode > 0) on the
// framebuffer with both ends inside the clip rectangle: the same pixels without the clipping.
// The ends come as six arguments, which travel in registers.
void DrawInsideLine(i64 x1, i64 y1, i64 z1, i64 x2, i64 y2, i64 z2);
}  // namespace raster_internal
