// The line stepping shared by DeviceLine and DeviceDotLine.
#pragma once

#include <cmath>
#include <cstdlib>
#include <utility>

template <class F>
void ForEachLinePixel(int x1, int y1, int x2, int y2, F&& record) {
  int dx = x2 - x1, dy = y2 - y1;
  if (std::abs(dy) <= std::abs(dx) && dx != 0) {
    if (dx < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      dx = -dx;
      dy = -dy;
    }
    for (int x = x1; x <= x2; ++x)
      record(x, y1 + static_cast<int>(std::nearbyint(double(x - x1) * dy / dx)));
  } else {
    if (dy == 0) return;
    if (dy < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      dx = -dx;
      dy = -dy;
    }
    for (int y = y1; y <= y2; ++y)
      record(x1 + static_cast<int>(std::nearbyint(double(y - y1) * dx / dy)), y);
  }
}
