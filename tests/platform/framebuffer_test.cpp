// Tests of the framebuffer's line stepping, clipped device lines and large fills.
#include "platform/framebuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

using Pixels = std::vector<std::pair<int, int>>;

// The definition of a line's pixels: along the major axis from the lower end, the minor
// coordinate the double quotient rounded to nearest (ties to even).
Pixels RoundedQuotientPixels(int x1, int y1, int x2, int y2) {
  Pixels out;
  long long dx = (long long)x2 - x1, dy = (long long)y2 - y1;
  if (std::llabs(dy) <= std::llabs(dx) && dx != 0) {
    if (dx < 0) std::swap(x1, x2), std::swap(y1, y2), dx = -dx, dy = -dy;
    for (long long k = 0; k <= dx; ++k)
      out.push_back({int(x1 + k), y1 + int(std::nearbyint(double(k) * double(dy) / double(dx)))});
  } else if (dy != 0) {
    if (dy < 0) std::swap(x1, x2), std::swap(y1, y2), dx = -dx, dy = -dy;
    for (long long k = 0; k <= dy; ++k)
      out.push_back({x1 + int(std::nearbyint(double(k) * double(dx) / double(dy))), int(y1 + k)});
  }
  return out;
}

Pixels SteppedPixels(int x1, int y1, int x2, int y2) {
  Pixels out;
  ForEachLinePixel(x1, y1, x2, y2, [&](int x, int y) { out.push_back({x, y}); });
  return out;
}

TEST(FramebufferLines, StepsRoundTheQuotientLikeTheDoubleDivision) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Exact halves (ties go to the even pixel), both directions of each axis, single points,
  // and quotients closer to a half than to a pixel.
  const Case cases[] = {{0, 0, 4, 1},     {4, 1, 0, 0},       {0, 0, 4, -1},   {0, 0, -4, 3},
                        {0, 0, 1, 4},     {0, 0, -1, -4},     {3, 3, 3, 3},    {0, 0, 6, 3},
                        {0, 0, 2, 1},     {-7, 5, 9, -3},     {0, 0, 2000, 999}, {5, 0, 5, 9},
                        {0, 0, 1999, 1000}, {100, 100, -2900, 1601}};
  for (const Case& c : cases)
    EXPECT_EQ(SteppedPixels(c.x1, c.y1, c.x2, c.y2), RoundedQuotientPixels(c.x1, c.y1, c.x2, c.y2))
        << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  std::mt19937 rng(3);
  for (int i = 0; i < 1500; ++i) {
    int span = i % 3 == 0 ? 20 : i % 3 == 1 ? 3000 : i % 30 == 2 ? 200000 : 20000;
    auto coord = [&] { return int(rng() % unsigned(2 * span + 1)) - span; };
    int x1 = coord(), y1 = coord(), x2 = coord(), y2 = coord();
    if (i % 5 == 0) y2 = y1 + (x2 - x1) / 2;  // slope one half: many exact ties
    ASSERT_EQ(SteppedPixels(x1, y1, x2, y2), RoundedQuotientPixels(x1, y1, x2, y2))
        << x1 << "," << y1 << " - " << x2 << "," << y2;
  }
}

class FramebufferTest : public ::testing::Test {
 protected:
  void SetUp() override { InitFramebuffer(); }
};

// Device lines paint exactly the line's pixels inside the device clip, whatever the ends.
TEST_F(FramebufferTest, DeviceLinePaintsTheLinePixelsInsideTheClip) {
  std::mt19937 rng(5);
  for (int i = 0; i < 300; ++i) {
    int cx1 = int(rng() % 200), cy1 = int(rng() % 200);
    int cx2 = cx1 + int(rng() % 300), cy2 = cy1 + int(rng() % 300);  // right, bottom excluded
    FbClipDevice(cx1, cy1, cx2, cy2);
    int span = i % 2 ? 600 : 100000;
    auto coord = [&] { return int(rng() % unsigned(2 * span + 1)) - span / 2; };
    int x1 = coord(), y1 = coord(), x2 = coord(), y2 = coord();
    if (i % 10 == 0) y1 = y2 = (cy1 + cy2) / 2, x2 = (cx1 + cx2) / 2;  // horizontal, ending inside
    if (i % 50 == 0) x2 = x1;  // a single point draws nothing
    // The clip lies within the first 500 x 500 pixels; the test looks a little beyond.
    constexpr int Seen = 560;
    for (int y = 0; y < Seen; ++y) std::fill_n(&ShadowMap[size_t(y) * ShadowWidth], Seen, 0u);
    FbDeviceLine(x1, y1, x2, y2, 12);
    std::vector<uint32_t> expected(size_t(Seen) * Seen, 0u), seen;
    for (auto [x, y] : RoundedQuotientPixels(x1, y1, x2, y2))
      if (x >= cx1 && x < cx2 && y >= cy1 && y < cy2) expected[size_t(y) * Seen + x] = Palette[12];
    for (int y = 0; y < Seen; ++y)
      for (int x = 0; x < Seen; ++x) seen.push_back(ShadowAt(x, y));
    ASSERT_TRUE(seen == expected) << "line " << x1 << "," << y1 << " - " << x2 << "," << y2
                                  << " clip " << cx1 << "," << cy1 << " " << cx2 << "," << cy2;
  }
}

// Large fills (written past the cache) and small ones cover exactly their rectangle.
TEST_F(FramebufferTest, ClearBarFillsExactlyItsRectangle) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {{1, 1, 1920, 1080}, {3, 7, 2999, 1999}, {5, 5, 9, 6}, {0, 0, 0, 0}};
  FbSetScheme(3);
  for (const Case& c : cases) {
    std::fill(ShadowMap.begin(), ShadowMap.end(), 7u);
    MarkPainted(0, 0, ShadowWidth - 1, ShadowHeight - 1);  // written past the device entries
    FbClipDevice(0, 0, ShadowWidth, ShadowHeight);
    FbClearBar(c.x1, c.y1, c.x2, c.y2);
    size_t wrong = 0;
    for (int y = 0; y < ShadowHeight; ++y)
      for (int x = 0; x < ShadowWidth; ++x) {
        bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
        wrong += ShadowAt(x, y) != (inside ? SchemeBrushColour(3) : 7u);
      }
    EXPECT_EQ(wrong, 0u) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

}  // namespace
