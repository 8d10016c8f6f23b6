// The primitive drawing layer: clipping, origin, colour schemes, XOR, line styles and the
// depth buffer over the device operations, and the world-space drawing built on them.
#include "draw/raster.h"

#include <algorithm>
#include <cstdlib>

#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "draw/projection.h"

int ClipLeft, ClipTop, ClipRight, ClipBottom;
int OriginLeft, OriginTop;
int CurrentColor, XorMode, LineStyle, DepthMode, DepthEnabled;
int DrawingColor = 15;
int PenX, PenY, PenZ;
std::vector<int32_t> DepthBuffer;
int DepthWidth = 0, DepthHeight = 0;
int ShadeBase, ShadeLevels, BandSize, ShadeBand, ShadeMode;
void (*Move3)(float x, float y, float z) = DepthMove3;
void (*Line3)(float x, float y, float z) = DepthLine3;

namespace {
using i64 = long long;

constexpr int MinDepthWidth = 3000, MinDepthHeight = 2000;
constexpr i64 CoordLimit = i64(1) << 30;  // far points are held here; the clip discards them

i64 Hold(i64 v) { return std::clamp(v, -CoordLimit, CoordLimit); }
i64 NonZero(i64 d) { return d == 0 ? 1 : d; }

// ---- Device output ----
// When the graphics table's device entries are the framebuffer's own, pixels are written
// straight into the ShadowMap with exactly their results; otherwise every pixel goes through
// the table (another device, or a test that records the calls).
struct Target {
  bool fast;
  int colour;
  uint32_t rgb;
  uint32_t* map;
  int stride, x1, y1, x2, y2;  // device clip within the map, right and bottom excluded
};
Target T;

bool DeviceIsFramebuffer() {
  return GraphicsDriver.DevicePixel == FbDevicePixel &&
         GraphicsDriver.DeviceXorPixel == FbDeviceXorPixel &&
         GraphicsDriver.DeviceLine == FbDeviceLine;
}

void Begin(int colour) {
  T.fast = DeviceIsFramebuffer();
  T.colour = colour;
  if (!T.fast) return;
  T.rgb = Palette[std::clamp(colour, 0, PaletteSize - 1)];
  T.map = ShadowMap.data();
  T.stride = ShadowWidth;
  T.x1 = std::max(DeviceClip.x1, 0);
  T.y1 = std::max(DeviceClip.y1, 0);
  T.x2 = std::min(DeviceClip.x2, ShadowWidth);
  T.y2 = std::min(DeviceClip.y2, ShadowHeight);
}

void End() {
  if (T.fast) ++FramebufferVersion;
}

inline bool FastInside(i64 x, i64 y) { return x >= T.x1 && x < T.x2 && y >= T.y1 && y < T.y2; }

inline void DevPixel(i64 x, i64 y) {
  if (!T.fast) return GraphicsDriver.DevicePixel(int(x), int(y), T.colour);
  if (FastInside(x, y)) T.map[size_t(y) * T.stride + size_t(x)] = T.rgb;
}

inline void DevXor(i64 x, i64 y) {
  if (!T.fast) return GraphicsDriver.DeviceXorPixel(int(x), int(y), T.colour);
  if (FastInside(x, y)) T.map[size_t(y) * T.stride + size_t(x)] ^= T.rgb;
}

// A solid device line; on the framebuffer a horizontal one is a plain row fill.
void DevLine(i64 x1, i64 y1, i64 x2, i64 y2) {
  if (T.fast && y1 == y2) {
    if (y1 < T.y1 || y1 >= T.y2) return;
    i64 a = std::max<i64>(std::min(x1, x2), T.x1), b = std::min<i64>(std::max(x1, x2), T.x2 - 1);
    if (a <= b) std::fill_n(&T.map[size_t(y1) * T.stride + size_t(a)], size_t(b - a + 1), T.rgb);
    return;
  }
  GraphicsDriver.DeviceLine(int(x1), int(y1), int(x2), int(y2), T.colour);
}

// ---- Depth ----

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

// Which tiles may hold anything but the cleared depth: for each row of tiles, the tile
// columns Written[row].lo .. hi-1. Every depth store lies inside a rectangle marked before it,
// so a clear need only fill the marked tiles, the rest being cleared already.
struct TileRange {
  int lo, hi;
};
std::vector<TileRange> Written;

void MarkNothingWritten() { Written.assign(size_t(DepthHeight >> TileBits), {0, 0}); }
void MarkAllWritten() { Written.assign(size_t(DepthHeight >> TileBits), {0, DepthWidth >> TileBits}); }

// Marks the depth cells of the pixel rectangle x1..x2, y1..y2 (in any order) as written.
void MarkRectangle(i64 x1, i64 y1, i64 x2, i64 y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max<i64>(x1, 0), y1 = std::max<i64>(y1, 0);
  x2 = std::min<i64>(x2, DepthWidth - 1), y2 = std::min<i64>(y2, DepthHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  const int lo = int(x1 >> TileBits), hi = int(x2 >> TileBits) + 1;
  for (i64 row = y1 >> TileBits; row <= y2 >> TileBits; ++row) {
    TileRange& r = Written[size_t(row)];
    if (r.lo >= r.hi)
      r = {lo, hi};
    else
      r.lo = std::min(r.lo, lo), r.hi = std::max(r.hi, hi);
  }
}

// The same, returning at once when the rectangle lies in one row of tiles already marked
// (the usual case of a short segment or a point).
inline void MarkWritten(i64 x1, i64 y1, i64 x2, i64 y2) {
  if ((y1 >> TileBits) == (y2 >> TileBits) && y1 >= 0 && y1 < DepthHeight) {
    const TileRange& r = Written[size_t(y1 >> TileBits)];
    if (std::min(x1, x2) >= i64(r.lo) << TileBits && std::max(x1, x2) < i64(r.hi) << TileBits) return;
  }
  MarkRectangle(x1, y1, x2, y2);
}

// Sets every cell of rows top..bottom to the cleared depth.
void ClearDepthRows(int top, int bottom) {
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

// One pixel under the current DepthMode. Equal depth draws, so a line redrawn over itself
// stays visible. Pixels beyond the depth buffer are drawn untested.
inline void DepthPixel(i64 x, i64 y, i64 z) {
  if (DepthMode > 0) {
    if (int32_t* d = DepthCell(x, y)) {
      if (z < *d) return;
      MarkWritten(x, y, x, y);
      *d = int32_t(z);
    }
    DevPixel(x, y);
  } else if (DepthMode == 0) {
    DevPixel(x, y);
  }
}

// ---- Clipping ----

struct Segment {
  i64 x1, y1, z1, x2, y2, z2;
};

// Moves the ends onto the clip rectangle in the fixed order of the drawing layer (end 1 left
// and right, end 2 left and right, end 1 top and bottom, end 2 top and bottom); false when the
// segment lies wholly beyond one edge. Depths are not changed.
bool ClipSegment(Segment& s) {
  const i64 l = ClipLeft, r = ClipRight, t = ClipTop, b = ClipBottom;
  if ((s.x1 < l && s.x2 < l) || (s.x1 > r && s.x2 > r) || (s.y1 < t && s.y2 < t) ||
      (s.y1 > b && s.y2 > b))
    return false;
  auto alongX = [](i64& x, i64& y, i64 ox, i64 oy, i64 edge) {
    y = Hold(y + (edge - x) * (oy - y) / NonZero(ox - x));
    x = edge;
  };
  auto alongY = [](i64& x, i64& y, i64 ox, i64 oy, i64 edge) {
    x = Hold(x + (edge - y) * (ox - x) / NonZero(oy - y));
    y = edge;
  };
  if (s.x1 < l) alongX(s.x1, s.y1, s.x2, s.y2, l);
  if (s.x1 > r) alongX(s.x1, s.y1, s.x2, s.y2, r);
  if (s.x2 < l) alongX(s.x2, s.y2, s.x1, s.y1, l);
  if (s.x2 > r) alongX(s.x2, s.y2, s.x1, s.y1, r);
  if (s.y1 < t) alongY(s.x1, s.y1, s.x2, s.y2, t);
  if (s.y1 > b) alongY(s.x1, s.y1, s.x2, s.y2, b);
  if (s.y2 < t) alongY(s.x2, s.y2, s.x1, s.y1, t);
  if (s.y2 > b) alongY(s.x2, s.y2, s.x1, s.y1, b);
  return true;
}

// ---- Stepping along the major axis ----

// value(i) = base + (i * d) div n, truncated toward zero, for i counting up from a start index;
// exact integer stepping without a division per pixel.
struct Stepper {
  i64 base, q, r, qs, rs, n;
  int sign;
  void Start(i64 b, i64 d, i64 count, i64 i0) {
    base = b, n = count, sign = d < 0 ? -1 : 1;
    i64 ad = d < 0 ? -d : d;
    // Most walks start at their first pixel and step their minor coordinate by at most one
    // per pixel; those need no division.
    if (ad < n)
      qs = 0, rs = ad;
    else if (ad == n)
      qs = 1, rs = 0;
    else
      qs = ad / n, rs = ad % n;
    if (i0 == 0) {
      q = r = 0;
    } else {
      q = i0 * qs + (i0 * rs) / n;
      r = (i0 * rs) % n;
    }
  }
  i64 Value() const { return base + sign * q; }
  void Next() {
    q += qs, r += rs;
    if (r >= n) r -= n, ++q;
  }
};

// A segment walked along its major axis: pixel i (0..n) is (major a1 + i, minor of Stepper).
struct Walk {
  bool xMajor;
  i64 a1, n;  // major start and length (n > 0)
  i64 b1, db, z1, dz;
  i64 X(i64 a, i64 b) const { return xMajor ? a : b; }
  i64 Y(i64 a, i64 b) const { return xMajor ? b : a; }
  i64 MinorAt(i64 i) const { return b1 + i * db / n; }
};

Walk MakeWalk(const Segment& s) {
  Walk w;
  i64 dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  w.xMajor = std::llabs(dy) <= std::llabs(dx);
  i64 a1 = w.xMajor ? s.x1 : s.y1, a2 = w.xMajor ? s.x2 : s.y2;
  i64 b1 = w.xMajor ? s.y1 : s.x1, b2 = w.xMajor ? s.y2 : s.x2;
  i64 z1 = s.z1, z2 = s.z2;
  if (a2 < a1) std::swap(a1, a2), std::swap(b1, b2), std::swap(z1, z2);
  w.a1 = a1, w.n = a2 - a1, w.b1 = b1, w.db = b2 - b1, w.z1 = z1, w.dz = z2 - z1;
  return w;
}

// Pixels whose major coordinate lies outside the clip rectangle are never shown, so the walk
// is limited to the clip range (a segment left partly outside by clipping stays cheap).
void LimitToClip(const Walk& w, i64& first, i64& last) {
  i64 lo = w.xMajor ? ClipLeft : ClipTop, hi = w.xMajor ? ClipRight : ClipBottom;
  first = std::max(first, lo - w.a1);
  last = std::min(last, hi - w.a1);
}

enum class Pattern { All, Dotted, Every2, Dash9, Dash10 };

constexpr int PeriodOf(Pattern p) {
  return p == Pattern::Every2 ? 2 : p == Pattern::Dash9 ? 9 : p == Pattern::Dash10 ? 10 : 1;
}

// How the pixels of a walk reach the device.
enum class Put { Xor, Untested, Tested };

// The pixel loop, one instance per combination so that the inner loop carries no mode tests.
// The dash counter starts at 1 on pixel counterStart; dotted pixels are those with
// x mod 2 = y mod 2.
// The solid depth-tested walk on the framebuffer, the commonest and longest. Hidden pixels
// neither branch nor skip a store: the depth cell gets back its own value and the colour goes
// to a scratch word, so the processor can run ahead over pixels whose memory is still loading
// instead of waiting on each depth comparison.
// Checked: some pixel of the walk may lie outside the depth buffer or the device clip.
template <bool XMajor, bool Checked>
void SolidTestedLoop(const Walk& w, i64 first, i64 last) {
  Stepper minor, depth;
  minor.Start(w.b1, w.db, w.n, first);
  depth.Start(w.z1, w.dz, w.n, first);
  // Everything the loop reads is held in locals: the stores below could otherwise alias the
  // globals and force a reload of each on every pixel.
  const i64 n = w.n, mqs = minor.qs, mrs = minor.rs, zqs = depth.qs, zrs = depth.rs;
  const i64 mbase = minor.base, zbase = depth.base, msign = minor.sign, zsign = depth.sign;
  i64 mq = minor.q, mr = minor.r, zq = depth.q, zr = depth.r;
  const i64 dw = DepthWidth, dh = DepthHeight, tilesPerRow = DepthWidth >> TileBits;
  const i64 fx1 = T.x1, fy1 = T.y1, fx2 = T.x2, fy2 = T.y2, stride = T.stride;
  const uint32_t rgb = T.rgb;
  uint32_t* const map = T.map;
  int32_t* const cells = DepthBuffer.data();
  uint32_t scratch = 0;
  // The pixel PrefetchAhead steps on, its minor coordinate approximated in 16.16 fixed point,
  // is requested from memory early: lines are scattered over buffers far larger than the
  // cache, and waiting for each pixel's memory in turn is most of their time.
  constexpr i64 PrefetchAhead = 24;
  const i64 end = w.a1 + last;
  const i64 slope = (w.db * 65536) / n;  // off by under one pixel over the clip's length
  i64 ahead = w.a1 + first;
  i64 aheadMinor = ((mbase + msign * mq) << 16) + 32768;
  auto prefetchNext = [&] {
    const i64 pb = aheadMinor >> 16;
    const i64 px = XMajor ? ahead : pb, py = XMajor ? pb : ahead;
    if (ahead <= end && (!Checked || (px >= 0 && py >= 0 && px < dw && py < dh))) {
      __builtin_prefetch(cells + ((((py >> TileBits) * tilesPerRow + (px >> TileBits)) << (2 * TileBits)) |
                                  ((py & (TileSide - 1)) << TileBits) | (px & (TileSide - 1))), 1);
      if (!Checked || (px >= fx1 && px < fx2 && py >= fy1 && py < fy2))
        __builtin_prefetch(map + py * stride + px, 1);
    }
    ++ahead, aheadMinor += slope;
  };
  for (i64 k = 0; k < PrefetchAhead && ahead <= end; ++k) prefetchNext();
  // Coordinates stepped with their signs: b = mbase + msign * mq, z = zbase + zsign * zq.
  i64 b = mbase + msign * mq, z = zbase + zsign * zq;
  const i64 bStep = msign * mqs, zStep = zsign * zqs;
  for (i64 a = w.a1 + first; a <= end; ++a) {
    // Along x, sixteen pixels share a line of the framebuffer and eight one of the depth
    // buffer, so every fourth pixel asks for the memory ahead.
    if (!XMajor || (a & 3) == 0) {
      prefetchNext();
      if constexpr (XMajor) {
        ahead += 3, aheadMinor += 3 * slope;
      }
    }
    const i64 x = XMajor ? a : b, y = XMajor ? b : a;
    // All ones when the pixel is shown. Masks rather than conditions: a compiler turns those
    // back into the branches this loop avoids.
    uintptr_t shown = ~uintptr_t(0);
    if (!Checked || (x >= 0 && y >= 0 && x < dw && y < dh)) {
      int32_t* d = cells + ((((y >> TileBits) * tilesPerRow + (x >> TileBits)) << (2 * TileBits)) |
                            ((y & (TileSide - 1)) << TileBits) | (x & (TileSide - 1)));
      const int32_t old = *d;
      shown = uintptr_t(0) - uintptr_t(z >= old);
      *d = int32_t(uint32_t(old) ^ ((uint32_t(old) ^ uint32_t(z)) & uint32_t(shown)));
    }
    uintptr_t target = reinterpret_cast<uintptr_t>(&scratch);
    if (!Checked || (x >= fx1 && x < fx2 && y >= fy1 && y < fy2))
      target = (reinterpret_cast<uintptr_t>(map + y * stride + x) & shown) | (target & ~shown);
    *reinterpret_cast<uint32_t*>(target) = rgb;
    mr += mrs;
    const i64 mc = mr >= n;
    mr -= n & -mc;
    b += bStep + (msign & -mc);
    zr += zrs;
    const i64 zc = zr >= n;
    zr -= n & -zc;
    z += zStep + (zsign & -zc);
  }
}

// The solid depth-tested walk on the framebuffer, unchecked when the rectangle of the walk's
// pixels, widened by the error of the prefetch's approximate minor coordinate, lies inside the
// depth buffer and the device clip.
template <bool XMajor>
void SolidWalk(const Walk& w, i64 first, i64 last) {
  const i64 margin = 2 + ((last - first) >> 15);
  const i64 a0 = w.a1 + first, a9 = w.a1 + last;
  const i64 b0 = std::min(w.b1, w.b1 + w.db) - margin, b9 = std::max(w.b1, w.b1 + w.db) + margin;
  const i64 x0 = XMajor ? a0 : b0, x9 = XMajor ? a9 : b9, y0 = XMajor ? b0 : a0,
            y9 = XMajor ? b9 : a9;
  const bool inside = x0 >= std::max<i64>(0, T.x1) && y0 >= std::max<i64>(0, T.y1) &&
                      x9 < std::min<i64>(DepthWidth, T.x2) && y9 < std::min<i64>(DepthHeight, T.y2);
  if (inside) return SolidTestedLoop<XMajor, false>(w, first, last);
  return SolidTestedLoop<XMajor, true>(w, first, last);
}

template <bool Fast, Put How, Pattern Pat, bool XMajor>
void WalkLoop(const Walk& w, i64 first, i64 last, i64 counterStart) {
  // Short walks (most segments of curves) are not worth the prefetching's set-up.
  if constexpr (Fast && How == Put::Tested && Pat == Pattern::All) {
    if (last - first >= 16) return SolidWalk<XMajor>(w, first, last);
  }
  constexpr int period = PeriodOf(Pat);
  Stepper minor, depth;
  minor.Start(w.b1, w.db, w.n, first);
  if constexpr (How == Put::Tested) depth.Start(w.z1, w.dz, w.n, first);
  int phase = int((((first - counterStart) % period) + period) % period);
  for (i64 i = first; i <= last; ++i) {
    i64 a = w.a1 + i, b = minor.Value();
    i64 x = XMajor ? a : b, y = XMajor ? b : a;
    bool drawn = Pat == Pattern::All      ? true
                 : Pat == Pattern::Dotted ? x % 2 == y % 2
                 : Pat == Pattern::Every2 ? phase == 0
                                          : phase < 8;
    if (drawn) {
      if constexpr (How == Put::Xor) {
        if constexpr (Fast) {
          if (FastInside(x, y)) T.map[size_t(y) * T.stride + size_t(x)] ^= T.rgb;
        } else {
          GraphicsDriver.DeviceXorPixel(int(x), int(y), T.colour);
        }
      } else {
        bool show = true;
        if constexpr (How == Put::Tested) {
          if (int32_t* d = DepthCell(x, y)) {
            i64 z = depth.Value();
            show = z >= *d;
            if (show) *d = int32_t(z);
          }
        }
        if (show) {
          if constexpr (Fast) {
            if (FastInside(x, y)) T.map[size_t(y) * T.stride + size_t(x)] = T.rgb;
          } else {
            GraphicsDriver.DevicePixel(int(x), int(y), T.colour);
          }
        }
      }
    }
    minor.Next();
    if constexpr (How == Put::Tested) depth.Next();
    if constexpr (period > 1) {
      if (++phase == period) phase = 0;
    }
  }
}

template <bool Fast, Put How, Pattern Pat>
void WalkMajor(const Walk& w, i64 first, i64 last, i64 counterStart) {
  if (w.xMajor)
    WalkLoop<Fast, How, Pat, true>(w, first, last, counterStart);
  else
    WalkLoop<Fast, How, Pat, false>(w, first, last, counterStart);
}

template <bool Fast, Put How>
void WalkPattern(Pattern pat, const Walk& w, i64 first, i64 last, i64 counterStart) {
  switch (pat) {
    case Pattern::All:
      return WalkMajor<Fast, How, Pattern::All>(w, first, last, counterStart);
    case Pattern::Dotted:
      return WalkMajor<Fast, How, Pattern::Dotted>(w, first, last, counterStart);
    case Pattern::Every2:
      return WalkMajor<Fast, How, Pattern::Every2>(w, first, last, counterStart);
    case Pattern::Dash9:
      return WalkMajor<Fast, How, Pattern::Dash9>(w, first, last, counterStart);
    case Pattern::Dash10:
      return WalkMajor<Fast, How, Pattern::Dash10>(w, first, last, counterStart);
  }
}

template <bool Fast>
void WalkPut(Put how, Pattern pat, const Walk& w, i64 first, i64 last, i64 counterStart) {
  switch (how) {
    case Put::Xor:
      return WalkPattern<Fast, Put::Xor>(pat, w, first, last, counterStart);
    case Put::Untested:
      return WalkPattern<Fast, Put::Untested>(pat, w, first, last, counterStart);
    case Put::Tested:
      return WalkPattern<Fast, Put::Tested>(pat, w, first, last, counterStart);
  }
}

// Marks the depth cells of pixels first..last of w: their minor coordinates lie between the
// ends' ones.
void MarkWalk(const Walk& w, i64 first, i64 last) {
  i64 a0 = w.a1 + first, a9 = w.a1 + last, b0 = w.b1, b9 = w.b1 + w.db;
  MarkWritten(w.X(a0, b0), w.Y(a0, b0), w.X(a9, b9), w.Y(a9, b9));
}

// Walks pixels first..last of w, drawing those of the pattern as XOR pixels or as depth
// pixels under the current DepthMode.
void WalkPixels(const Walk& w, i64 first, i64 last, Pattern pat, i64 counterStart, bool xorPixels) {
  LimitToClip(w, first, last);
  if (first > last) return;
  if (!xorPixels && DepthMode < 0) return;  // nothing drawn, nothing stored
  Put how = xorPixels ? Put::Xor : DepthMode > 0 ? Put::Tested : Put::Untested;
  if (how == Put::Tested) MarkWalk(w, first, last);
  if (T.fast)
    WalkPut<true>(how, pat, w, first, last, counterStart);
  else
    WalkPut<false>(how, pat, w, first, last, counterStart);
}

// Depth-tested solid span: each visible run is one device line from its first pixel to one
// pixel beyond its last; the hidden pixel that ends a run is neither drawn nor stored.
void WalkRuns(const Walk& w) {
  i64 first = 0, last = w.n;
  LimitToClip(w, first, last);
  if (first > last) return;
  MarkWalk(w, first, last);
  Stepper minor, depth;
  minor.Start(w.b1, w.db, w.n, first);
  depth.Start(w.z1, w.dz, w.n, first);
  // A straight run (constant minor coordinate) is painted while it is scanned: its device line
  // covers exactly the scanned pixels. A sloped run is stepped as the device steps its line.
  const bool paintWhileScanning = T.fast && w.db == 0;
  i64 runStart = -1;
  auto endRun = [&](i64 end) {  // end: index one beyond the run's last visible pixel
    if (!paintWhileScanning) {
      i64 a0 = w.a1 + runStart, b0 = w.MinorAt(runStart);
      i64 a9 = w.a1 + end, b9 = w.MinorAt(end);
      i64 x0 = w.X(a0, b0), y0 = w.Y(a0, b0), x9 = w.X(a9, b9), y9 = w.Y(a9, b9);
      if (T.fast)
        ForEachLinePixel(int(x0), int(y0), int(x9), int(y9), [&](int x, int y) {
          if ((x != x9 || y != y9) && FastInside(x, y)) T.map[size_t(y) * T.stride + x] = T.rgb;
        });
      else
        DevLine(x0, y0, x9, y9);
    }
    runStart = -1;
  };
  for (i64 i = first; i <= last; ++i) {
    i64 a = w.a1 + i, b = minor.Value();
    i64 x = w.X(a, b), y = w.Y(a, b), z = depth.Value();
    int32_t* d = DepthCell(x, y);
    if (d && z < *d) {
      if (runStart >= 0) endRun(i);
    } else {
      if (runStart < 0) runStart = i;
      if (d) *d = int32_t(z);
      if (paintWhileScanning && FastInside(x, y)) T.map[size_t(y) * T.stride + size_t(x)] = T.rgb;
    }
    minor.Next(), depth.Next();
  }
  if (runStart >= 0) endRun(last + 1);
}

// Clips a segment to the clip rectangle; one that is a single pixel is plotted here (the XOR
// pixel, or a depth pixel at the nearer depth). True when a walk remains to be done.
bool ClipOrPlotPoint(Segment& s) {
  if (!ClipSegment(s)) return false;
  if (s.x1 != s.x2 || s.y1 != s.y2) return true;
  if (XorMode)
    DevXor(s.x1, s.y1);
  else
    DepthPixel(s.x1, s.y1, std::max(s.z1, s.z2));
  return false;
}

// The line of the drawing layer, ends already shifted by the origin.
void DrawLine(Segment s) {
  if (!ClipOrPlotPoint(s)) return;
  Walk w = MakeWalk(s);
  if (XorMode) {
    WalkPixels(w, 0, w.n, LineStyle == 0 ? Pattern::All : Pattern::Every2, 0, true);
  } else if (LineStyle == 0) {
    WalkPixels(w, 0, w.n, Pattern::All, 0, false);
  } else if (LineStyle == 2) {
    WalkPixels(w, 0, w.n, Pattern::Dotted, 0, false);
  } else if (w.xMajor) {
    WalkPixels(w, 1, w.n - 1, Pattern::Dash9, 1, false);  // 8 on, 1 off, end pixels left out
  } else {
    WalkPixels(w, 0, w.n, Pattern::Dash9, 0, false);  // the y-major dash keeps both ends
  }
}

// The visible-run span of the drawing layer, ends already shifted by the origin.
void DrawSpan(Segment s) {
  if (!ClipOrPlotPoint(s)) return;
  Walk w = MakeWalk(s);
  if (XorMode) {
    WalkPixels(w, 1, w.n - 1, LineStyle == 0 ? Pattern::All : Pattern::Every2, 1, true);
  } else if (LineStyle == 0) {
    if (DepthMode > 0)
      WalkRuns(w);
    else
      DevLine(s.x1, s.y1, s.x2, s.y2);
  } else if (LineStyle == 2) {
    WalkPixels(w, 0, w.n, Pattern::Dotted, 0, false);
  } else {
    WalkPixels(w, 1, w.n - 1, Pattern::Dash10, 1, false);  // 8 on, 2 off, end pixels left out
  }
}

Segment Shifted(int x1, int y1, int z1, int x2, int y2, int z2) {
  return {Hold(i64(x1) + OriginLeft), Hold(i64(y1) + OriginTop), z1,
          Hold(i64(x2) + OriginLeft), Hold(i64(y2) + OriginTop), z2};
}

void LineBetween(int x1, int y1, int z1, int x2, int y2, int z2) {
  Begin(CurrentColor);
  DrawLine(Shifted(x1, y1, z1, x2, y2, z2));
  End();
}

// The move: plots the point (XOR pixel in XOR mode, else a depth pixel) and sets the pen.
void MovePen(int x, int y, int z) {
  i64 ax = i64(x) + OriginLeft, ay = i64(y) + OriginTop;
  if (ax >= ClipLeft && ax <= ClipRight && ay >= ClipTop && ay <= ClipBottom) {
    Begin(CurrentColor);
    if (XorMode)
      DevXor(ax, ay);
    else
      DepthPixel(ax, ay, z);
    End();
  }
  PenX = x, PenY = y, PenZ = z;
}

// ---- Entries of the graphics table ----

void RasterSetViewport(int x1, int y1, int x2, int y2) {
  GraphicsDriver.ClipDevice(x1, y1, x2, y2);
  ClipLeft = x1, ClipTop = y1, ClipRight = x2, ClipBottom = y2;
  OriginLeft = x1, OriginTop = y1;
  EnsureDepthSize(ShadowWidth, ShadowHeight);
}

void RasterClearViewport() { GraphicsDriver.ClearBar(ClipLeft, ClipTop, ClipRight, ClipBottom); }

void RasterSetColor(int c) {
  DrawingColor = c;
  CurrentColor = SchemeColour(GraphicsDriver.GetScheme(), c);
  GraphicsDriver.SelectPen(CurrentColor);
}

int RasterGetColor() { return CurrentColor; }
void RasterSetXorMode(int flag) { XorMode = flag; }
void RasterSetLineStyle(int style, int, int) { LineStyle = style; }

void RasterPutPixel(int x, int y, int colour) {
  i64 ax = i64(x) + OriginLeft, ay = i64(y) + OriginTop;
  if (ax < ClipLeft || ax > ClipRight || ay < ClipTop || ay > ClipBottom) return;
  Begin(colour);
  if (XorMode)
    DevXor(ax, ay);
  else
    DepthPixel(ax, ay, 0);
  End();
}

void RasterMoveTo(int x, int y) {
  DepthMode = 0;
  MovePen(x, y, NoDepth);
}

void RasterLineTo(int x, int y) {
  DepthMode = 0;
  LineBetween(PenX, PenY, PenZ, x, y, NoDepth);
  MovePen(x, y, NoDepth);
}

void RasterLine(int x1, int y1, int x2, int y2) {
  DepthMode = 0;
  LineBetween(x1, y1, NoDepth, x2, y2, NoDepth);
}

void RasterDepthMoveTo(int x, int y, int z) {
  DepthMode = DepthEnabled;
  MovePen(x, y, z);
}

void RasterDepthLineTo(int x, int y, int z) {
  DepthMode = DepthEnabled;
  LineBetween(PenX, PenY, PenZ, x, y, z);
  MovePen(x, y, z);
}

void RasterDepthLine(int x1, int y1, int z1, int x2, int y2, int z2) {
  DepthMode = DepthEnabled;
  LineBetween(x1, y1, z1, x2, y2, z2);
}

void RasterDepthSpan(int x1, int y1, int z1, int x2, int y2, int z2) {
  DepthMode = DepthEnabled;
  Begin(CurrentColor);
  DrawSpan(Shifted(x1, y1, z1, x2, y2, z2));
  End();
}

void RasterClearDepth() {
  if (DepthEnabled <= 0) return;
  EnsureDepthSize(ShadowWidth, ShadowHeight);
  int top = std::max(ClipTop, 0), bottom = std::min(ClipBottom, DepthHeight - 1);
  if (top > bottom) return;
  ClearDepthRows(top, bottom);
}

// ---- Facets ----

void Outline(const Vec3* p, int n) {
  float mx = 0, my = 0, mz = 0;
  for (int i = 0; i < n; ++i) mx += p[i].x, my += p[i].y, mz += p[i].z;
  mx /= n, my /= n, mz /= n;
  // Each corner pulled 10% toward the centre, so adjacent facets show as separate cells.
  Vec3 q[4];
  for (int i = 0; i < n; ++i)
    q[i] = {0.9f * p[i].x + 0.1f * mx, 0.9f * p[i].y + 0.1f * my, 0.9f * p[i].z + 0.1f * mz};
  Move3(q[0].x, q[0].y, q[0].z);
  for (int i = 1; i < n; ++i) Line3(q[i].x, q[i].y, q[i].z);
  Line3(q[0].x, q[0].y, q[0].z);
}

struct PixelPoint {
  i64 x, y, z;
};

i64 Along(i64 from, i64 to, i64 t, i64 span) { return from + t * (to - from) / NonZero(span); }

void FillTriangle(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  if (ShadeBand > 0) {
    float nx, ny, nz, len;
    UnitNormal(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z, p3.x - p1.x, p3.y - p1.y, p3.z - p1.z, nx, ny,
               nz, len);
    int colour;
    ShadeColour(nx, ny, nz, colour);
    if (colour == 0) return;
    GraphicsDriver.SetColor(colour);
  }
  PixelPoint v[3];
  const Vec3* p[3] = {&p1, &p2, &p3};
  for (int i = 0; i < 3; ++i) {
    int x, y, z;
    WorldToPixelDepth(p[i]->x, p[i]->y, p[i]->z, x, y, z);
    v[i] = {x, y, z};
  }
  if (v[0].y > v[1].y) std::swap(v[0], v[1]);
  if (v[0].y > v[2].y) std::swap(v[0], v[2]);
  if (v[1].y > v[2].y) std::swap(v[1], v[2]);
  // Rows outside the clip rectangle are rejected by every span, so they are not walked.
  i64 top = i64(ClipTop) - OriginTop, bottom = i64(ClipBottom) - OriginTop;
  const PixelPoint &a = v[0], &b = v[1], &c = v[2];
  for (i64 y = std::max(a.y, top); y <= std::min(b.y, bottom); ++y) {
    i64 t = y - a.y;
    GraphicsDriver.DepthSpan(int(Along(a.x, b.x, t, b.y - a.y)), int(y),
                             int(Along(a.z, b.z, t, b.y - a.y)), int(Along(a.x, c.x, t, c.y - a.y)),
                             int(y), int(Along(a.z, c.z, t, c.y - a.y)));
  }
  for (i64 y = std::max(b.y + 1, top); y <= std::min(c.y, bottom); ++y) {
    i64 t = y - a.y, u = y - c.y;
    GraphicsDriver.DepthSpan(int(Along(c.x, b.x, u, b.y - c.y)), int(y),
                             int(Along(c.z, b.z, u, b.y - c.y)), int(Along(a.x, c.x, t, c.y - a.y)),
                             int(y), int(Along(a.z, c.z, t, c.y - a.y)));
  }
  GraphicsDriver.SetLineStyle(0, 0, 1);
}

float Distance2(const Vec3& a, const Vec3& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}
}  // namespace

int32_t DepthAt(int x, int y) {
  const int32_t* d = DepthCell(x, y);
  return d ? *d : ClearedDepth;
}

void EnsureDepthSize(int w, int h) {
  auto tiled = [](int v) { return (v + TileSide - 1) / TileSide * TileSide; };
  w = tiled(std::max({w, DepthWidth, MinDepthWidth}));
  h = tiled(std::max({h, DepthHeight, MinDepthHeight}));
  if (w == DepthWidth && h == DepthHeight) return;
  std::vector<int32_t> old;
  AssignLargeBuffer(old, size_t(w) * h, ClearedDepth);
  old.swap(DepthBuffer);
  const int oldWidth = DepthWidth, oldHeight = DepthHeight;
  DepthWidth = w, DepthHeight = h;
  MarkAllWritten();
  for (int y = 0; y < oldHeight; ++y)
    for (int x = 0; x < oldWidth; ++x) {
      size_t tile = size_t(y >> TileBits) * size_t(oldWidth >> TileBits) + size_t(x >> TileBits);
      DepthBuffer[DepthIndex(x, y)] = old[tile * TileCells + size_t(y & (TileSide - 1)) * TileSide +
                                          size_t(x & (TileSide - 1))];
    }
}

int DrawingColour() { return DrawingColor; }

int SchemeColour(int scheme, int c) {
  if (c != 0 && c != 7 && c != 8 && c != 15) return c;
  int k = c == 0 ? 0 : c == 7 ? 1 : c == 8 ? 2 : 3;
  static const int map[3][4] = {{7, 0, 8, 15}, {8, 7, 0, 0}, {15, 7, 8, 0}};
  if (scheme < 2 || scheme > 4) return c;
  return map[scheme - 2][k];
}

void DepthMove3(float x, float y, float z) {
  int px, py, pz;
  WorldToPixelDepth(x, y, z, px, py, pz);
  GraphicsDriver.DepthMoveTo(px, py, pz);
}

void DepthLine3(float x, float y, float z) {
  int px, py, pz;
  WorldToPixelDepth(x, y, z, px, py, pz);
  GraphicsDriver.DepthLineTo(px, py, pz);
}

static void ViewPixel(float vx, float vy, float vd, int& px, int& py, int& pz) {
  const ViewStateData& v = ViewState;
  px = RoundPixel((double(vx) - v.CentreX) / v.ScaleX) + v.OriginX;
  py = v.OriginY - RoundPixel((double(vy) - v.CentreY) / v.ScaleY);
  pz = RoundPixel((double(vd) - v.CentreZ) / v.ScaleZ) + v.OriginZ;
}

void MoveView3(float vx, float vy, float vd) {
  int px, py, pz;
  ViewPixel(vx, vy, vd, px, py, pz);
  GraphicsDriver.DepthMoveTo(px, py, pz);
}

void LineView3(float vx, float vy, float vd) {
  int px, py, pz;
  ViewPixel(vx, vy, vd, px, py, pz);
  GraphicsDriver.DepthLineTo(px, py, pz);
}

void PointMarker(int kind, float x, float y, float z) {
  int cx, cy;
  WorldToPixel(x, y, z, cx, cy);
  GraphicsDriverTable& g = GraphicsDriver;
  if (kind == 1) {
    g.MoveTo(cx - 4, cy - 4), g.LineTo(cx + 4, cy + 4);
    g.MoveTo(cx - 4, cy + 4), g.LineTo(cx + 4, cy - 4);
  } else if (kind == 2) {
    g.MoveTo(cx - 4, cy - 4), g.LineTo(cx + 4, cy - 4), g.LineTo(cx + 4, cy + 4);
    g.LineTo(cx - 4, cy + 4), g.LineTo(cx - 4, cy - 4);
  } else {
    g.MoveTo(cx - 4, cy), g.LineTo(cx, cy - 4), g.LineTo(cx + 4, cy);
    g.LineTo(cx, cy + 4), g.LineTo(cx - 4, cy);
  }
  g.MoveTo(cx, cy);
}

void ShadeColour(float nx, float ny, float nz, int& colour) {
  float vx, vy, vd;
  WorldToView(nx, ny, nz, vx, vy, vd);
  int band = ShadeBand;
  if (vd <= 0) {  // facing away: the next band
    ++band;
    if (band > 7) band = 1;
  }
  float i = 0.9f * vd + 0.3f * vx + 0.3f * vy;  // light from the viewer, a little upper right
  int k = RoundPixel(double(std::abs(i)) * ShadeLevels);
  colour = ShadeBand == 0 ? 0 : BandSize * band + k + 1 + ShadeBase;
}

void ShadedTriangle(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  if (ShadeMode == 0) {
    const Vec3 p[3] = {p1, p2, p3};
    Outline(p, 3);
    return;
  }
  FillTriangle(p1, p2, p3);
}

void ShadedQuad(const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& p4) {
  if (ShadeMode == 0) {
    const Vec3 p[4] = {p1, p2, p3, p4};
    Outline(p, 4);
    return;
  }
  // Split along the shorter diagonal.
  if (Distance2(p4, p2) <= Distance2(p3, p1)) {
    FillTriangle(p1, p2, p4);
    FillTriangle(p2, p3, p4);
  } else {
    FillTriangle(p1, p2, p3);
    FillTriangle(p1, p3, p4);
  }
}

void FillRasterEntries(GraphicsDriverTable& g) {
  g.SetViewport = RasterSetViewport;
  g.ClearViewport = RasterClearViewport;
  g.SetColor = RasterSetColor;
  g.GetColor = RasterGetColor;
  g.SetXorMode = RasterSetXorMode;
  g.SetLineStyle = RasterSetLineStyle;
  g.Line = RasterLine;
  g.MoveTo = RasterMoveTo;
  g.LineTo = RasterLineTo;
  g.PutPixel = RasterPutPixel;
  g.ClearDepth = RasterClearDepth;
  g.DepthSpan = RasterDepthSpan;
  g.DepthMoveTo = RasterDepthMoveTo;
  g.DepthLineTo = RasterDepthLineTo;
  g.DepthLine = RasterDepthLine;
}

void InitRaster() {
  FillDrawingEntries = FillRasterEntries;
  DepthSizeHook = EnsureDepthSize;
  RestoreClipHook = [] { GraphicsDriver.ClipDevice(ClipLeft, ClipTop, ClipRight, ClipBottom); };
  AssignLargeBuffer(DepthBuffer, size_t(MinDepthWidth) * MinDepthHeight, ClearedDepth);
  DepthWidth = MinDepthWidth, DepthHeight = MinDepthHeight;
  MarkNothingWritten();
  ClipLeft = ClipTop = 0;
  ClipRight = DepthWidth - 1, ClipBottom = DepthHeight - 1;
  OriginLeft = OriginTop = 0;
  CurrentColor = DrawingColor = 15;
  XorMode = LineStyle = DepthMode = DepthEnabled = 0;
  PenX = PenY = 0, PenZ = NoDepth;
  ShadeBase = 0, ShadeLevels = 12, BandSize = 0;
  ShadeBand = 0, ShadeMode = 0;
  Move3 = DepthMove3;
  Line3 = DepthLine3;
}
