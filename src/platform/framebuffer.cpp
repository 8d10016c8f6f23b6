// Palette, ShadowMap framebuffer and the device operations that paint into it.
#include "platform/framebuffer.h"

#include <algorithm>

#include "platform/driver.h"

uint32_t Palette[PaletteSize];
std::vector<uint32_t> ShadowMap;
int ShadowWidth = 0;
int ShadowHeight = 0;
int ColourScheme = 0;
uint64_t FramebufferVersion = 0;
DeviceRect DeviceClip{0, 0, 0, 0};
uint32_t PenColour = 0;

static void FillPalette() {
  static const uint32_t base[16] = {
      PackRGB(0x00, 0x00, 0x00), PackRGB(0x00, 0x00, 0x80), PackRGB(0x00, 0x80, 0x00),
      PackRGB(0x00, 0x80, 0x80), PackRGB(0x80, 0x00, 0x00), PackRGB(0x80, 0x00, 0x80),
      PackRGB(0x80, 0x80, 0x00), PackRGB(0x80, 0x80, 0x80), PackRGB(0xC0, 0xC0, 0xC0),
      PackRGB(0x00, 0x00, 0xFF), PackRGB(0x00, 0xFF, 0x00), PackRGB(0x00, 0xFF, 0xFF),
      PackRGB(0xFF, 0x00, 0x00), PackRGB(0xFF, 0x00, 0xFF), PackRGB(0xFF, 0xFF, 0x00),
      PackRGB(0xFF, 0xFF, 0xFF)};
  std::copy(base, base + 16, Palette);
  const unsigned lo = 0x3F;
  for (unsigned k = 0; k < 64; ++k) {
    unsigned v = 63 + 3 * k;
    Palette[16 + k] = PackRGB(v, v, v);
    Palette[80 + k] = PackRGB(lo, lo, v);
    Palette[144 + k] = PackRGB(lo, v, lo);
    Palette[208 + k] = PackRGB(lo, v, v);
    Palette[272 + k] = PackRGB(v, lo, lo);
    Palette[336 + k] = PackRGB(v, lo, v);
    Palette[400 + k] = PackRGB(v, v, lo);
    Palette[464 + k] = PackRGB(v, v, v);
  }
  Palette[528] = PackRGB(0x60, 0x60, 0x00);
}

void InitFramebuffer() {
  FillPalette();
  ShadowWidth = 3000;
  ShadowHeight = 2000;
  ShadowMap.assign(size_t(ShadowWidth) * ShadowHeight, 0);
  ColourScheme = 0;
  DeviceClip = {0, 0, ShadowWidth, ShadowHeight};
  PenColour = Palette[15];
  ++FramebufferVersion;
}

void EnsureFramebufferSize(int w, int h) {
  if (w <= ShadowWidth && h <= ShadowHeight) return;
  int nw = std::max(w, ShadowWidth), nh = std::max(h, ShadowHeight);
  std::vector<uint32_t> grown(size_t(nw) * nh, 0);
  for (int y = 0; y < ShadowHeight; ++y)
    std::copy_n(&ShadowMap[size_t(y) * ShadowWidth], ShadowWidth, &grown[size_t(y) * nw]);
  ShadowMap.swap(grown);
  ShadowWidth = nw;
  ShadowHeight = nh;
  ++FramebufferVersion;
}

uint32_t ShadowAt(int x, int y) {
  if (x < 0 || y < 0 || x >= ShadowWidth || y >= ShadowHeight) return 0;
  return ShadowMap[size_t(y) * ShadowWidth + x];
}

void ShadowSet(int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= ShadowWidth || y >= ShadowHeight) return;
  ShadowMap[size_t(y) * ShadowWidth + x] = colour;
}

static bool InClip(int x, int y) {
  return x >= DeviceClip.x1 && x < DeviceClip.x2 && y >= DeviceClip.y1 && y < DeviceClip.y2;
}

// Painting on the screen is limited by the device clip, as a window's clip region would.
static void Paint(int x, int y, uint32_t colour) {
  if (InClip(x, y)) ShadowSet(x, y, colour);
}

uint32_t SchemeBrushColour(int scheme) {
  switch (scheme) {
    case 0: return PackRGB(0x00, 0x00, 0x00);
    case 1: return PackRGB(0x40, 0x40, 0x40);
    case 2: return PackRGB(0x80, 0x80, 0x80);
    case 3: return PackRGB(0xC0, 0xC0, 0xC0);
    default: return PackRGB(0xFF, 0xFF, 0xFF);
  }
}

static uint32_t PaletteColour(int c) { return Palette[std::clamp(c, 0, PaletteSize - 1)]; }

void FbClipDevice(int x1, int y1, int x2, int y2) {
  DeviceClip = {std::max(x1, 0), std::max(y1, 0), x2, y2};
  PenColour = Palette[0];  // a fresh context starts with the default black pen
}

void FbSelectPen(int c) { PenColour = PaletteColour(c); }
void FbSetScheme(int s) { ColourScheme = s; }
int FbGetScheme() { return ColourScheme; }

static void FillRect(int x1, int y1, int x2, int y2, uint32_t colour) {
  int cx1 = std::max(x1, DeviceClip.x1), cy1 = std::max(y1, DeviceClip.y1);
  int cx2 = std::min({x2, DeviceClip.x2 - 1, ShadowWidth - 1});
  int cy2 = std::min({y2, DeviceClip.y2 - 1, ShadowHeight - 1});
  for (int y = cy1; y <= cy2; ++y)
    std::fill_n(&ShadowMap[size_t(y) * ShadowWidth + cx1], std::max(0, cx2 - cx1 + 1), colour);
  ++FramebufferVersion;
}

void FbFillBar(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  FillRect(x1, y1, x2 - 1, y2 - 1, PenColour);
  FillRect(x1 + 1, y1 + 1, x2 - 2, y2 - 2, SchemeBrushColour(ColourScheme));
}

void FbClearBar(int x1, int y1, int x2, int y2) {
  FillRect(x1, y1, x2, y2, SchemeBrushColour(ColourScheme));
}

void FbDevicePixel(int x, int y, int c) {
  Paint(x, y, PaletteColour(c));
  ++FramebufferVersion;
}

void FbDeviceXorPixel(int x, int y, int c) {
  if (!InClip(x, y)) return;
  ShadowSet(x, y, ShadowAt(x, y) ^ PaletteColour(c));
  ++FramebufferVersion;
}

void FbDeviceLine(int x1, int y1, int x2, int y2, int c) {
  uint32_t colour = PaletteColour(c);
  ForEachLinePixel(x1, y1, x2, y2, [&](int x, int y) { Paint(x, y, colour); });
  ++FramebufferVersion;
}

void FbDeviceDotLine(int x1, int y1, int x2, int y2, int c) { FbDeviceLine(x1, y1, x2, y2, c); }

void FbFillPolygon(int n, int c, int dx, int dy, int xmax, int ymax, const DriverPoint* pts) {
  if (n < 3 || pts == nullptr) return;
  uint32_t colour = PaletteColour(c);
  int ylo = pts[0].y, yhi = pts[0].y;
  for (int i = 1; i < n; ++i) ylo = std::min(ylo, pts[i].y), yhi = std::max(yhi, pts[i].y);
  ylo = std::max(ylo, 0);
  yhi = std::min(yhi, ymax);
  std::vector<int> xs;
  for (int y = ylo; y <= yhi; ++y) {
    xs.clear();
    for (int i = 0; i < n; ++i) {
      const DriverPoint& a = pts[i];
      const DriverPoint& b = pts[(i + 1) % n];
      if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y))
        xs.push_back(a.x + int(double(y - a.y) * (b.x - a.x) / (b.y - a.y)));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = std::max(xs[i], 0); x <= std::min(xs[i + 1], xmax); ++x)
        Paint(x + dx, y + dy, colour);
  }
  ++FramebufferVersion;
}

void FbPutPixelRGB(int x, int y, int r, int g, int b) {
  Paint(x, y, PackRGB(r & 0xFF, g & 0xFF, b & 0xFF));
  ++FramebufferVersion;
}
