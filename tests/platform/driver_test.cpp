// The device operations of the graphics table over the framebuffer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "support/test_support.h"

namespace {
using Pixels = std::vector<std::pair<int, int>>;

// Checks the graphics table's device operations by reading back what they leave in the shadow
// pixels, the pen colour and the palette. The line stepper is tested apart from painting: its
// callback collects coordinates in visiting order, so a comparison covers order as well as
// position. The fixture-based tests call through GraphicsDriver, where the scheme and device clip
// set by one call govern the painting calls after it.
Pixels Recorded(int x1, int y1, int x2, int y2) {
  Pixels p;
  ForEachLinePixel(x1, y1, x2, y2, [&](int x, int y) { p.emplace_back(x, y); });
  return p;
}

TEST(DeviceLineRecording, RoundsHalvesToEven) {
  EXPECT_EQ(Recorded(0, 0, 10, 3), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2},
                                           {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}}));
  // Both ties occur here: y is x / 2, so x = 1 gives 0.5 and goes down to 0, while x = 3 gives 1.5
  // and goes up to 2.
  EXPECT_EQ(Recorded(0, 0, 4, 2), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}}));
  EXPECT_TRUE(Recorded(5, 5, 5, 5).empty());
  EXPECT_EQ(Recorded(3, 2, 0, 0), (Pixels{{0, 0}, {1, 1}, {2, 1}, {3, 2}}));  // swapped ends
  EXPECT_EQ(Recorded(0, 0, 0, 3), (Pixels{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
}

class DeviceTest : public FrameworkTest {};

TEST_F(DeviceTest, LineToItselfPaintsNothing) {
  GraphicsDriver.DeviceLine(7, 7, 7, 7, 15);
  EXPECT_EQ(ShadowAt(7, 7), 0u);
}

TEST_F(DeviceTest, XorTwiceRestoresEveryScheme) {
  for (int scheme = 0; scheme <= 4; ++scheme) {
    GraphicsDriver.SetScheme(scheme);
    // The bar gives the pixel a known brush colour, so the XOR is tried against every scheme's
    // background.
    GraphicsDriver.ClearBar(0, 0, 20, 20);
    const uint32_t before = ShadowAt(10, 10);
    EXPECT_EQ(before, SchemeBrushColour(scheme));
    for (int c : {7, 12, 15, 300, 528}) {
      GraphicsDriver.DeviceXorPixel(10, 10, c);
      EXPECT_NE(ShadowAt(10, 10), before) << "scheme " << scheme << " colour " << c;
      GraphicsDriver.DeviceXorPixel(10, 10, c);
      EXPECT_EQ(ShadowAt(10, 10), before) << "scheme " << scheme << " colour " << c;
    }
  }
}

TEST_F(DeviceTest, ClearBarRecordsTheBrushInclusive) {
  GraphicsDriver.SetScheme(4);
  GraphicsDriver.ClearBar(2, 2, 5, 5);
  EXPECT_EQ(ShadowAt(5, 5), PackRGB(0xFF, 0xFF, 0xFF));
  // Column 5 is painted and column 6 is not, so the right edge belongs to the bar.
  EXPECT_EQ(ShadowAt(6, 5), 0u);
  GraphicsDriver.SetScheme(1);
  GraphicsDriver.ClearBar(2, 2, 5, 5);
  EXPECT_EQ(ShadowAt(2, 2), PackRGB(0x40, 0x40, 0x40));
}

TEST_F(DeviceTest, SelectPenClampsTo528) {
  GraphicsDriver.SelectPen(600);
  EXPECT_EQ(PenColour, PackRGB(0x60, 0x60, 0x00));
}

TEST(PaletteTest, RampsAndNamedColours) {
  InitFramebuffer();
  EXPECT_EQ(Palette[7], PackRGB(0x80, 0x80, 0x80));
  EXPECT_EQ(Palette[8], PackRGB(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(Palette[16], PackRGB(63, 63, 63));
  EXPECT_EQ(Palette[79], PackRGB(252, 252, 252));
  // The ramp entries checked fit 63 + 3 * offset: offset 10 gives 93, offset 63 gives 252.
  EXPECT_EQ(Palette[80 + 10], PackRGB(0x3F, 0x3F, 93));
  EXPECT_EQ(Palette[272 + 63], PackRGB(252, 0x3F, 0x3F));
  EXPECT_EQ(Palette[528], PackRGB(0x60, 0x60, 0x00));
}

TEST_F(DeviceTest, PaintingStaysInsideTheDeviceClip) {
  GraphicsDriver.ClipDevice(10, 10, 20, 20);
  GraphicsDriver.DeviceLine(0, 15, 30, 15, 15);
  EXPECT_EQ(ShadowAt(9, 15), 0u);
  EXPECT_EQ(ShadowAt(10, 15), Palette[15]);
  // The clip's right edge is exclusive: with 10 to 20, column 19 is the last painted.
  EXPECT_EQ(ShadowAt(19, 15), Palette[15]);
  EXPECT_EQ(ShadowAt(20, 15), 0u);
}
}  // namespace
