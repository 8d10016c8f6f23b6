// The line stepping shared by DeviceLine and DeviceDotLine.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace framebuffer_detail {

// Pixels k = k0..k1 of a line along its major axis a (a = a1 + k, 0 <= k <= n, |d| <= n), the minor
// coordinate b1 + round(k * d / n) rounded to nearest, ties to even. Up to 2^24 pixels the
// rounding is done on exact integers: a quotient of such numbers never lies closer to a
// half-integer than its double rounding error, so the result equals rounding the double
// quotient, which longer lines still use.
constexpr int64_t ExactSteps = int64_t(1) << 24;

// The minor offset round(k * d / n) of pixel k, stepped one pixel at a time on exact integers:
// q + r / n = k * d / n with 0 <= r < n, advanced by qs + rs / n per pixel (|d| <= n).
struct ExactStep {
  int64_t n, qs, rs, q = 0, r = 0;
  ExactStep(int64_t n_, int64_t d, int64_t k0)
      : n(n_), qs(d == n_ ? 1 : d < 0 ? -1 : 0), rs(d - qs * n_) {
    if (k0 != 0) {
      q = (k0 * d) / n, r = (k0 * d) % n;
      if (r < 0) r += n, --q;
    }
  }
  // 1 when the quotient rounds up (ties to even).
  int64_t Up() const { return (2 * r > n) | ((2 * r == n) & (q & 1)); }
  int64_t Offset() const { return q + Up(); }
  // Moves to the next pixel; returns how far q moved.
  int64_t Next() {
    r += rs;
    const int64_t carry = r >= n;
    r -= carry * n;
    q += qs + carry;
    return qs + carry;
  }
};

template <class F>
void StepMajor(int64_t a1, int64_t b1, int64_t n, int64_t d, int64_t k0, int64_t k1, F&& put) {
  if (k0 > k1) return;
  if (n > ExactSteps) {
    for (int64_t k = k0; k <= k1; ++k)
      put(a1 + k, b1 + static_cast<int64_t>(std::nearbyint(double(k) * double(d) / double(n))));
    return;
  }
  ExactStep step(n, d, k0);
  for (int64_t k = k0; k <= k1; ++k, step.Next()) put(a1 + k, b1 + step.Offset());
}

// Walks the line's pixels whose major coordinate lies in lo..hi, calling put(x, y).
template <class F>
void LinePixelsWithin(int x1, int y1, int x2, int y2, int64_t lo, int64_t hi, F&& put) {
  int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  if (std::llabs(dy) <= std::llabs(dx) && dx != 0) {
    if (dx < 0) std::swap(x1, x2), std::swap(y1, y2), dx = -dx, dy = -dy;
    int64_t k0 = std::max<int64_t>(0, lo - x1), k1 = std::min<int64_t>(dx, hi - x1);
    StepMajor(x1, y1, dx, dy, k0, k1, [&](int64_t a, int64_t b) { put(int(a), int(b)); });
  } else {
    if (dy == 0) return;
    if (dy < 0) std::swap(x1, x2), std::swap(y1, y2), dx = -dx, dy = -dy;
    int64_t k0 = std::max<int64_t>(0, lo - y1), k1 = std::min<int64_t>(dy, hi - y1);
    StepMajor(y1, x1, dy, dx, k0, k1, [&](int64_t a, int64_t b) { put(int(b), int(a)); });
  }
}

// True when the line steps along x (what LinePixelsWithin limits by lo..hi).
inline bool LineIsXMajor(int x1, int y1, int x2, int y2) {
  int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  return std::llabs(dy) <= std::llabs(dx) && dx != 0;
}

}  // namespace framebuffer_detail

template <class F>
void ForEachLinePixel(int x1, int y1, int x2, int y2, F&& record) {
  framebuffer_detail::LinePixelsWithin(x1, y1, x2, y2, INT64_MIN / 4, INT64_MAX / 4, record);
}
