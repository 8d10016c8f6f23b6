// Tests of the framebuffer's record of drawn tiles: whatever was drawn, by the drawing layer's
// direct writes or by the device entries, a clear leaves the map exactly as filling its whole
// rectangle would, and the damage handed to the window covers every changed pixel.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "draw/raster.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "support/test_support.h"

namespace {

bool IsFramebuffer() { return true; }
bool IsNotFramebuffer() { return false; }

// Every pixel outside the painted tiles is the clean colour; the number of those that are not.
size_t UnmarkedPixelsNotClean() {
  size_t wrong = 0;
  for (int y = 0; y < ShadowHeight; ++y) {
    const uint64_t painted = FramebufferTiles[size_t(y)].painted;
    for (int x = 0; x < ShadowWidth; ++x)
      wrong += !((painted >> TileOf(x)) & 1) && ShadowAt(x, y) != CleanColour;
  }
  return wrong;
}

class FramebufferMarksTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    DepthEnabled = 1;
    GraphicsDriver.SetViewport(0, 0, 1024, 768);
    GraphicsDriver.ClearViewport();
    TakeFramebufferDamage(damage_);
  }

  // Random drawing of every kind over the viewport x1, y1 - x2, y2 and beyond it: lines of
  // every style, XOR, depth-tested lines and spans, moves, pixels, bars and device lines,
  // written straight into the map (fast) or through the device entries. Sparse drawing is a
  // few short segments and pixels, far apart, so that each lies in tiles of its own.
  void Scribble(unsigned seed, int x1, int y1, int x2, int y2, bool fast, bool sparse = false) {
    std::mt19937 rng(seed);
    GraphicsDriver.DeviceIsFramebuffer = fast ? IsFramebuffer : IsNotFramebuffer;
    GraphicsDriver.SetViewport(x1, y1, x2, y2);
    const int w = x2 - x1, h = y2 - y1;
    auto coord = [&](int size) {
      const unsigned r = rng();
      return r % 4 == 0 ? int(r % unsigned(3 * size)) - size : int(r % unsigned(size + 1));
    };
    auto depth = [&] { return int(rng() % 200) - 100; };
    GraphicsDriver.MoveTo(-1, -1);
    for (int k = 0; k < (sparse ? 60 : 600); ++k) {
      GraphicsDriver.SetColor(1 + int(rng() % 15));
      GraphicsDriver.SetLineStyle(int(rng() % 5), 0, 1);
      GraphicsDriver.SetXorMode(rng() % 4 == 0);
      const int ax = coord(w), ay = coord(h);
      // Short segments as curves have them, and long ones.
      const bool shortOne = sparse || rng() % 2 == 0;
      const int bx = shortOne ? ax + int(rng() % 7) - 3 : coord(w);
      const int by = shortOne ? ay + int(rng() % 7) - 3 : coord(h);
      if (k % 50 == 0) {  // a curve, projected and drawn as a whole
        float wx[24], wy[24], wz[24];
        const float cx = float(coord(400)) - 200, cy = float(coord(300)) - 150, r = float(rng() % 30);
        for (int i = 0; i < 24; ++i)
          wx[i] = cx + r * std::cos(float(i) / 4), wy[i] = cy + r * std::sin(float(i) / 4), wz[i] = 0;
        GraphicsDriver.SetXorMode(0);
        GraphicsDriver.SetLineStyle(0, 0, 1);
        DepthPolyline3(wx, wy, wz, 24);
        continue;
      }
      switch (rng() % (sparse ? 7 : 9)) {
        case 0: GraphicsDriver.Line(ax, ay, bx, by); break;
        case 1: GraphicsDriver.DepthLine(ax, ay, depth(), bx, by, depth()); break;
        case 2:
          GraphicsDriver.DepthMoveTo(ax, ay, depth());
          GraphicsDriver.DepthLineTo(bx, by, depth());
          break;
        case 3: GraphicsDriver.DepthSpan(ax, ay, depth(), bx, ay, depth()); break;
        case 4: GraphicsDriver.DepthSpan(ax, ay, depth(), bx, by, depth()); break;
        case 5: GraphicsDriver.PutPixel(ax, ay, int(rng() % 16)); break;
        case 6: GraphicsDriver.MoveTo(ax, ay), GraphicsDriver.LineTo(bx, by); break;
        case 7: GraphicsDriver.FillBar(x1 + ax, y1 + ay, x1 + ax + int(rng() % 40), y1 + ay + int(rng() % 40)); break;
        default: GraphicsDriver.DeviceLine(x1 + ax, y1 + ay, x1 + bx, y1 + by, int(rng() % 16)); break;
      }
    }
    GraphicsDriver.SetXorMode(0);
    GraphicsDriver.SetLineStyle(0, 0, 1);
    GraphicsDriver.DeviceIsFramebuffer = IsFramebuffer;
  }

  // Clears x1, y1 - x2, y2 in the scheme's colour and checks the whole map against a fill of
  // the rectangle, the record's promise and the damage.
  void CheckedClear(int x1, int y1, int x2, int y2, const std::string& what) {
    const std::vector<uint32_t> before(ShadowMap.begin(), ShadowMap.end());
    GraphicsDriver.ClipDevice(0, 0, ShadowWidth, ShadowHeight);
    GraphicsDriver.ClearBar(x1, y1, x2, y2);
    const uint32_t brush = SchemeBrushColour(GraphicsDriver.GetScheme());
    size_t wrong = 0;
    for (int y = 0; y < ShadowHeight; ++y)
      for (int x = 0; x < ShadowWidth; ++x) {
        const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        wrong += ShadowAt(x, y) != (inside ? brush : before[size_t(y) * ShadowWidth + x]);
      }
    EXPECT_EQ(wrong, 0u) << what << ": pixels unlike a full clear";
    EXPECT_EQ(UnmarkedPixelsNotClean(), 0u) << what << ": clean tiles that are not";
  }

  // Every pixel changed since the last damage lies in a damaged tile.
  void ExpectDamageCovers(const std::vector<uint32_t>& before, int oldWidth, const std::string& what) {
    TakeFramebufferDamage(damage_);
    size_t missed = 0;
    for (int y = 0; y < ShadowHeight; ++y)
      for (int x = 0; x < ShadowWidth; ++x) {
        const bool old = x < oldWidth && size_t(y) * oldWidth + x < before.size();
        const uint32_t was = old ? before[size_t(y) * oldWidth + x] : 0;
        missed += ShadowAt(x, y) != was && !((damage_[size_t(y)] >> TileOf(x)) & 1);
      }
    EXPECT_EQ(missed, 0u) << what << ": changed pixels outside the damage";
  }

  std::vector<uint64_t> damage_;
};

// Drawing then clearing, in every combination that changes what the record holds.
TEST_F(FramebufferMarksTest, EveryClearLeavesTheMapAsAFullFillWould) {
  struct Case {
    const char* name;
    int scheme;      // of the clear (and of the drawing's colours)
    bool fast;       // written straight into the map, or through the device entries
    bool sparse;
    int vx1, vy1, vx2, vy2;  // the drawing's viewport
    int cx1, cy1, cx2, cy2;  // the clear
  };
  const Case cases[] = {
      {"whole viewport", 0, true, false, 0, 0, 1919, 1079, 0, 0, 1919, 1079},
      {"sparse", 0, true, true, 0, 0, 1919, 1079, 0, 0, 1919, 1079},
      {"device entries", 0, false, false, 0, 0, 1919, 1079, 0, 0, 1919, 1079},
      {"sparse, device entries", 0, false, true, 0, 0, 1919, 1079, 0, 0, 1919, 1079},
      {"part of the tiles", 0, true, false, 13, 7, 900, 700, 70, 3, 333, 517},
      {"a new scheme", 4, true, false, 0, 0, 1919, 1079, 1, 1, 1918, 1078},
      {"the new scheme again", 4, true, true, 100, 50, 1100, 950, 1, 1, 1918, 1078},
      {"partly in the new scheme", 4, false, false, 100, 50, 1100, 950, 131, 67, 1000, 1001},
      {"back to black", 0, true, false, 0, 0, 1919, 1079, 0, 0, 2999, 1999},
      {"map edges", 2, true, false, 2500, 1500, 3000, 2000, 2400, 1400, 2999, 1999},
      {"map edges again", 2, true, true, 2500, 1500, 3000, 2000, 2500, 1500, 2999, 1999},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    GraphicsDriver.SetScheme(c.scheme);
    Scribble(seed++, c.vx1, c.vy1, c.vx2, c.vy2, c.fast, c.sparse);
    CheckedClear(c.cx1, c.cy1, c.cx2, c.cy2, c.name);
  }
}

// A short segment drawn again where it was drawn before is marked again after the clear or
// the hand-over of the damage that took its marks away.
TEST_F(FramebufferMarksTest, ASegmentDrawnAgainIsMarkedAgain) {
  auto segment = [](int colour) {
    GraphicsDriver.SetViewport(0, 0, 1024, 768);
    GraphicsDriver.SetColor(colour);
    GraphicsDriver.Line(100, 100, 103, 101);
  };
  for (int round = 0; round < 2; ++round) {
    segment(12);
    CheckedClear(0, 0, 1023, 767, "after a clear, round " + std::to_string(round));
  }
  segment(12);
  TakeFramebufferDamage(damage_);
  const std::vector<uint32_t> before(ShadowMap.begin(), ShadowMap.end());
  segment(10);
  ExpectDamageCovers(before, ShadowWidth, "after the damage was taken");
  segment(12);
  InitFramebuffer();
  segment(12);
  CheckedClear(0, 0, 1023, 767, "after a new start");
}

// The record follows the map through growth (new pixels black, a wider tiling) and a new
// start, in a scheme whose background is not black.
TEST_F(FramebufferMarksTest, GrowthAndANewStartKeepTheRecordTrue) {
  GraphicsDriver.SetScheme(3);
  Scribble(11, 0, 0, 1919, 1079, true);
  CheckedClear(0, 0, 1919, 1079, "grey background");
  Scribble(12, 200, 100, 2999, 1999, true);
  EnsureFramebufferSize(3100, 2050);
  EXPECT_EQ(UnmarkedPixelsNotClean(), 0u) << "grown";
  Scribble(13, 2800, 1900, 3100, 2050, false);
  CheckedClear(0, 0, 3099, 2049, "grown");
  EnsureFramebufferSize(4500, 2050);  // the last tile of a row grows to the new edge
  Scribble(14, 3000, 0, 4500, 2050, true);
  CheckedClear(10, 10, 4400, 2000, "wider tiles");
  CheckedClear(0, 0, 4499, 2049, "wider tiles, whole map");
  InitFramebuffer();
  EXPECT_EQ(UnmarkedPixelsNotClean(), 0u) << "a new start";
  GraphicsDriver.SetScheme(0);
  Scribble(15, 0, 0, 1919, 1079, true);
  CheckedClear(0, 0, 1919, 1079, "after a new start");
}

// The damage handed to the window covers every pixel changed since it was last taken:
// drawing, clears in and out of the clean colour, XOR drawing that restores pixels, growth.
TEST_F(FramebufferMarksTest, DamageCoversEveryChangedPixel) {
  struct Step {
    const char* name;
    int scheme;
    unsigned seed;  // 0: no drawing
    bool fast;
    int cx1, cy1, cx2, cy2;  // the clear after it; cx1 < 0: none
    int growWidth;           // grown to this width after it (height 2000)
  };
  const Step steps[] = {
      {"drawing", 0, 21, true, -1, 0, 0, 0, 0},
      {"drawing over it", 0, 26, true, -1, 0, 0, 0, 0},
      {"clear", 0, 0, true, 5, 5, 1500, 900, 0},
      {"a clear in a new scheme", 2, 0, true, 0, 0, 1919, 1079, 0},
      {"drawing and a clear", 0, 22, false, 0, 0, 1919, 1079, 0},
      {"a new scheme", 1, 23, true, 3, 3, 1903, 1003, 0},
      {"growth", 1, 24, true, -1, 0, 0, 0, 3500},
      {"after growth", 1, 25, false, 0, 0, 3499, 1999, 0},
  };
  std::vector<uint32_t> before(ShadowMap.begin(), ShadowMap.end());
  int oldWidth = ShadowWidth;
  for (const Step& s : steps) {
    GraphicsDriver.SetScheme(s.scheme);
    if (s.seed) Scribble(s.seed, 0, 0, 1919, 1079, s.fast);
    if (s.cx1 >= 0) {
      GraphicsDriver.ClipDevice(0, 0, ShadowWidth, ShadowHeight);
      GraphicsDriver.ClearBar(s.cx1, s.cy1, s.cx2, s.cy2);
    }
    if (s.growWidth) EnsureFramebufferSize(s.growWidth, 2000);
    ExpectDamageCovers(before, oldWidth, s.name);
    before.assign(ShadowMap.begin(), ShadowMap.end());
    oldWidth = ShadowWidth;
  }
  // Nothing changed: no damage.
  TakeFramebufferDamage(damage_);
  uint64_t any = 0;
  for (uint64_t d : damage_) any |= d;
  EXPECT_EQ(any, 0u);
}

}  // namespace
