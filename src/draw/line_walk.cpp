// Device output, clipping, stepping and the pixel loops of the drawing layer's lines and spans.
#include "draw/line_walk.h"

#include <algorithm>
#include <cstdlib>

#include "draw/raster_state.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"

namespace raster_internal {
Target Device;

void Begin(int colour) {
  Device.fast = GraphicsDriver.DeviceIsFramebuffer();
  Device.colour = colour;
  if (!Device.fast) return;
  Device.rgb = Palette[std::clamp(colour, 0, PaletteSize - 1)];
  Device.map = ShadowMap.data();
  Device.stride = ShadowWidth;
  Device.x1 = std::max(DeviceClip.x1, 0);
  Device.y1 = std::max(DeviceClip.y1, 0);
  Device.x2 = std::min(DeviceClip.x2, ShadowWidth);
  Device.y2 = std::min(DeviceClip.y2, ShadowHeight);
}

void End() {
  if (Device.fast) ++FramebufferVersion;
}


inline void DevPixel(i64 x, i64 y) {
  if (!Device.fast) return GraphicsDriver.DevicePixel(int(x), int(y), Device.colour);
  if (!FastInside(x, y)) return;
  MarkPainted(x, y, x, y);
  Device.map[size_t(y) * Device.stride + size_t(x)] = Device.rgb;
}

void DevXor(i64 x, i64 y) {
  if (!Device.fast) return GraphicsDriver.DeviceXorPixel(int(x), int(y), Device.colour);
  if (!FastInside(x, y)) return;
  MarkPainted(x, y, x, y);
  Device.map[size_t(y) * Device.stride + size_t(x)] ^= Device.rgb;
}

// A solid device line; on the framebuffer a horizontal one is a plain row fill.
void DevLine(i64 x1, i64 y1, i64 x2, i64 y2) {
  if (Device.fast && y1 == y2) {
    if (y1 < Device.y1 || y1 >= Device.y2) return;
    i64 a = std::max<i64>(std::min(x1, x2), Device.x1);
    i64 b = std::min<i64>(std::max(x1, x2), Device.x2 - 1);
    if (a <= b) {
      uint32_t* row = &Device.map[size_t(y1) * Device.stride];
      std::fill_n(row + a, size_t(b - a + 1), Device.rgb);
    }
    return;
  }
  GraphicsDriver.DeviceLine(int(x1), int(y1), int(x2), int(y2), Device.colour);
}

void DepthPixel(i64 x, i64 y, i64 z) {
  if (DepthMode > 0) {
    if (int32_t* d = DepthCell(x, y)) {
      MarkWritten(x, y, x, y);
      if (z < *d) return;
      *d = int32_t(z);
    }
    DevPixel(x, y);
  } else if (DepthMode == 0) {
    DevPixel(x, y);
  }
}
}  // namespace raster_internal

using namespace raster_internal;

namespace {
// ---- Clipping ----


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
  const i64 fx1 = Device.x1, fy1 = Device.y1, fx2 = Device.x2, fy2 = Device.y2;
  const i64 stride = Device.stride;
  const uint32_t rgb = Device.rgb;
  uint32_t* const map = Device.map;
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
  const bool inside = x0 >= std::max<i64>(0, Device.x1) && y0 >= std::max<i64>(0, Device.y1) &&
                      x9 < std::min<i64>(DepthWidth, Device.x2) &&
                      y9 < std::min<i64>(DepthHeight, Device.y2);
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
          if (FastInside(x, y)) Device.map[size_t(y) * Device.stride + size_t(x)] ^= Device.rgb;
        } else {
          GraphicsDriver.DeviceXorPixel(int(x), int(y), Device.colour);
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
            if (FastInside(x, y)) Device.map[size_t(y) * Device.stride + size_t(x)] = Device.rgb;
          } else {
            GraphicsDriver.DevicePixel(int(x), int(y), Device.colour);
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
  if (Device.fast)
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
  const bool paintWhileScanning = Device.fast && w.db == 0;
  i64 runStart = -1;
  auto endRun = [&](i64 end) {  // end: index one beyond the run's last visible pixel
    if (!paintWhileScanning) {
      i64 a0 = w.a1 + runStart, b0 = w.MinorAt(runStart);
      i64 a9 = w.a1 + end, b9 = w.MinorAt(end);
      i64 x0 = w.X(a0, b0), y0 = w.Y(a0, b0), x9 = w.X(a9, b9), y9 = w.Y(a9, b9);
      // The pixels of the device line to the pixel after the run, that one left out: on
      // another device a straight run of two pixels or more is its device line to the run's
      // last pixel, any other run its pixels.
      if (Device.fast)
        ForEachLinePixel(int(x0), int(y0), int(x9), int(y9), [&](int x, int y) {
          if ((x != x9 || y != y9) && FastInside(x, y))
            Device.map[size_t(y) * Device.stride + x] = Device.rgb;
        });
      else if (w.db == 0 && end - runStart >= 2)
        DevLine(x0, y0, w.X(a9 - 1, b9), w.Y(a9 - 1, b9));
      else
        ForEachLinePixel(int(x0), int(y0), int(x9), int(y9), [&](int x, int y) {
          if (x != x9 || y != y9) GraphicsDriver.DevicePixel(x, y, Device.colour);
        });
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
      if (paintWhileScanning && FastInside(x, y))
        Device.map[size_t(y) * Device.stride + size_t(x)] = Device.rgb;
    }
    minor.Next(), depth.Next();
  }
  if (runStart >= 0) endRun(last + 1);
}

// The pixel box whose framebuffer tiles the last segment marked, while the framebuffer has
// taken no marks away since.
struct MarkedBox {
  i64 x1, y1, x2, y2;
  uint64_t taken;
};
MarkedBox Marked{0, 0, -1, -1, 0};

// Marks the framebuffer's tiles under the box of the clipped segment, as far as it lies inside
// the device clip: every pixel its walk writes straight into the map lies in that box. Whole
// tiles of eight rows around it are marked, so that the next short segments of a curve mostly
// find their tiles marked and need not mark them again.
[[gnu::always_inline]] inline void MarkSegment(const Segment& s) {
  const i64 x1 = std::min(s.x1, s.x2), y1 = std::min(s.y1, s.y2);
  const i64 x2 = std::max(s.x1, s.x2), y2 = std::max(s.y1, s.y2);
  if (x1 >= Marked.x1 && x2 <= Marked.x2 && y1 >= Marked.y1 && y2 <= Marked.y2 &&
      Marked.taken == TileMarksTaken)
    return;
  const i64 rows = y2 - y1 < 8 ? 7 : 0;  // a long segment: only its own rows
  const i64 bx1 = std::max<i64>(x1 & ~i64(TileWidth - 1), Device.x1), by1 = std::max<i64>(y1 & ~rows, Device.y1);
  const i64 bx2 = std::min<i64>(x2 | (TileWidth - 1), Device.x2 - 1), by2 = std::min<i64>(y2 | rows, Device.y2 - 1);
  if (bx1 > bx2 || by1 > by2) return;
  MarkPainted(bx1, by1, bx2, by2);
  Marked = {bx1, by1, bx2, by2, TileMarksTaken};
}

// Clips a segment to the clip rectangle; one that is a single pixel is plotted here (the XOR
// pixel, or a depth pixel at the nearer depth). True when a walk remains to be done.
bool ClipOrPlotPoint(Segment& s) {
  if (!ClipSegment(s)) return false;
  if (s.x1 != s.x2 || s.y1 != s.y2) {
    if (Device.fast) MarkSegment(s);
    return true;
  }
  if (XorMode)
    DevXor(s.x1, s.y1);
  else
    DepthPixel(s.x1, s.y1, std::max(s.z1, s.z2));
  return false;
}

}  // namespace

namespace raster_internal {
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

void DrawInsideLine(i64 x1, i64 y1, i64 z1, i64 x2, i64 y2, i64 z2) {
  if (x1 == x2 && y1 == y2) return DepthPixel(x1, y1, std::max(z1, z2));
  MarkSegment({x1, y1, z1, x2, y2, z2});
  const Walk w = MakeWalk({x1, y1, z1, x2, y2, z2});
  WalkPixels(w, 0, w.n, Pattern::All, 0, false);
}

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
}  // namespace raster_internal
