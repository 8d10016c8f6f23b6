// Palette, ShadowMap framebuffer and the device operations that paint into it.
#include "platform/framebuffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif


uint32_t Palette[PaletteSize];
LargePixels ShadowMap;
int ShadowWidth = 0;
int ShadowHeight = 0;
int ColourScheme = 0;
uint64_t FramebufferVersion = 0;
std::vector<RowTiles> FramebufferTiles;
uint64_t TileMarksTaken = 0;
uint32_t CleanColour = 0;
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

namespace {
// Asks for large pages over the whole 2 MB pages inside bytes from p (a hint; ignored where
// the system has none to give). The memory may be reused heap already backed by small pages,
// so those pages are given back first; the caller fills the memory afterwards.
void AdviseLargePages(void* p, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t large = uintptr_t(1) << 21;
  uintptr_t from = (reinterpret_cast<uintptr_t>(p) + large - 1) & ~(large - 1);
  uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(large - 1);
  if (to <= from) return;
  if (madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0)
    madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
  (void)p, (void)bytes;
#endif
}

// The advice must come before the pages are first touched, so fresh memory is reserved and
// advised; its cells are left unwritten. True when the memory is fresh, and so zero.
template <class V>
bool ReserveLarge(V& buffer, size_t n) {
  const bool fresh = buffer.capacity() < n;
  if (fresh) {
    V memory;
    memory.reserve(n);
    AdviseLargePages(memory.data(), n * sizeof(typename V::value_type));
    buffer.swap(memory);
    buffer.clear();
  }
  buffer.resize(n);
  return fresh;
}
}  // namespace

void ReserveLargeBuffer(LargeCells& buffer, size_t n) { ReserveLarge(buffer, n); }

void MapPages(const void* p, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  constexpr uintptr_t page = 4096;
  const uintptr_t from = reinterpret_cast<uintptr_t>(p) & ~(page - 1);
  const uintptr_t to = reinterpret_cast<uintptr_t>(p) + bytes;
  if (bytes > 0) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)p, (void)bytes;
#endif
}

// Every tile of a row of the map.
static uint64_t AllTiles() { return TileSpan(0, TileOf(ShadowWidth - 1)); }

void TakeFramebufferDamage(std::vector<uint64_t>& damage) {
  ++TileMarksTaken;
  damage.resize(FramebufferTiles.size());
  for (size_t y = 0; y < FramebufferTiles.size(); ++y) {
    damage[y] = FramebufferTiles[y].damaged;
    FramebufferTiles[y].damaged = 0;
  }
}

void InitFramebuffer() {
  FillPalette();
  ShadowWidth = 3000;
  ShadowHeight = 2000;
  const size_t n = size_t(ShadowWidth) * ShadowHeight;
  if (!ReserveLarge(ShadowMap, n)) std::fill_n(ShadowMap.data(), n, 0u);  // fresh memory: black
  FramebufferTiles.assign(size_t(ShadowHeight), {0, AllTiles()});
  ++TileMarksTaken;
  CleanColour = 0;
  ColourScheme = 0;
  DeviceClip = {0, 0, ShadowWidth, ShadowHeight};
  PenColour = Palette[15];
  ++FramebufferVersion;
}

void EnsureFramebufferSize(int w, int h) {
  if (w <= ShadowWidth && h <= ShadowHeight) return;
  int nw = std::max(w, ShadowWidth), nh = std::max(h, ShadowHeight);
  LargePixels grown;
  ReserveLarge(grown, size_t(nw) * nh);  // fresh memory: black
  for (int y = 0; y < ShadowHeight; ++y)
    std::copy_n(&ShadowMap[size_t(y) * ShadowWidth], ShadowWidth, &grown[size_t(y) * nw]);
  ShadowMap.swap(grown);
  // The tiles keep their marks (a tile grows only to the right); the new pixels are black,
  // painted unless black is the clean colour. Everything is damaged.
  const int oldWidth = ShadowWidth;
  ShadowWidth = nw;
  ShadowHeight = nh;
  const uint64_t all = AllTiles();
  FramebufferTiles.resize(size_t(nh), {CleanColour == 0 ? 0 : all, 0});
  for (RowTiles& row : FramebufferTiles) row.damaged = all;
  if (CleanColour != 0 && nw > oldWidth) MarkPainted(oldWidth, 0, nw - 1, nh - 1);
  ++FramebufferVersion;
}

uint32_t ShadowAt(int x, int y) {
  if (x < 0 || y < 0 || x >= ShadowWidth || y >= ShadowHeight) return 0;
  return ShadowMap[size_t(y) * ShadowWidth + x];
}

void ShadowSet(int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= ShadowWidth || y >= ShadowHeight) return;
  ShadowMap[size_t(y) * ShadowWidth + x] = colour;
  MarkPainted(x, y, x, y);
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

// Fills n pixels from p with stores that bypass the cache: an area this large does not stay
// in the cache anyway, and the stores then need not read the old contents first.
static void StreamFill(uint32_t* p, size_t n, uint32_t colour) {
#ifdef __SSE2__
  for (; n > 0 && (reinterpret_cast<uintptr_t>(p) & 15) != 0; --n) *p++ = colour;
  const __m128i four = _mm_set1_epi32(int(colour));
  for (; n >= 4; n -= 4, p += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(p), four);
#endif
  std::fill_n(p, n, colour);
}

// Areas above this many pixels are filled with streaming stores.
constexpr size_t StreamFillPixels = size_t(1) << 18;

// Fills the pixels x1..x2, y1..y2 of the map with colour.
static void FillPixels(int x1, int y1, int x2, int y2, uint32_t colour) {
  const size_t width = size_t(x2 - x1 + 1);
  const bool stream = width * size_t(y2 - y1 + 1) > StreamFillPixels;
  for (int y = y1; y <= y2; ++y) {
    uint32_t* row = &ShadowMap[size_t(y) * ShadowWidth + x1];
    if (stream)
      StreamFill(row, width, colour);
    else
      std::fill_n(row, width, colour);
  }
#ifdef __SSE2__
  if (stream) _mm_sfence();  // later ordinary stores and reads see the streamed pixels
#endif
}

// Fills the rectangle, limited by the device clip. In the clean colour only its painted tiles
// are filled, and those it covers whole are clean again. A rectangle in another colour is
// filled whole; with becomeClean its colour becomes the clean colour (a clear of the screen
// in a new colour scheme), so that the next clears in it are quick.
static void FillRect(int x1, int y1, int x2, int y2, uint32_t colour, bool becomeClean) {
  const int cx1 = std::max(x1, DeviceClip.x1), cy1 = std::max(y1, DeviceClip.y1);
  const int cx2 = std::min({x2, DeviceClip.x2 - 1, ShadowWidth - 1});
  const int cy2 = std::min({y2, DeviceClip.y2 - 1, ShadowHeight - 1});
  ++FramebufferVersion;
  if (cx1 > cx2 || cy1 > cy2) return;
  const uint64_t touched = TileSpan(TileOf(cx1), TileOf(cx2));
  // The tiles wholly inside the rectangle.
  const int c0 = TileOf(cx1) + (cx1 > TileOf(cx1) * TileWidth), c1 = TileOf(cx2) - (cx2 < TileEnd(TileOf(cx2)));
  const uint64_t covered = c0 <= c1 ? TileSpan(c0, c1) : 0;
  if (colour == CleanColour) {
    uint64_t cleaned = 0;
    // Ordinary stores: what is cleared is mostly drawn again at once, and stays in the cache.
    for (int y = cy1; y <= cy2; ++y) {
      RowTiles& row = FramebufferTiles[size_t(y)];
      const uint64_t todo = row.painted & touched;
      for (uint64_t m = todo; m != 0;) {  // each run of painted tiles
        const int c = std::countr_zero(m), e = c + std::countr_one(m >> c);
        const int xa = std::max(cx1, c * TileWidth), xb = std::min(cx2, TileEnd(e - 1));
        std::fill_n(&ShadowMap[size_t(y) * ShadowWidth + xa], xb - xa + 1, colour);
        m &= ~TileSpan(c, e - 1);
      }
      row.damaged |= todo;
      cleaned |= row.painted & covered;
      row.painted &= ~covered;
    }
    if (cleaned != 0) ++TileMarksTaken;
    return;
  }
  FillPixels(cx1, cy1, cx2, cy2, colour);
  for (int y = cy1; y <= cy2; ++y) FramebufferTiles[size_t(y)].damaged |= touched;
  if (becomeClean) {
    ++TileMarksTaken;
    const uint64_t all = AllTiles();
    for (int y = 0; y < ShadowHeight; ++y)
      FramebufferTiles[size_t(y)].painted = all & ~(y >= cy1 && y <= cy2 ? covered : 0);
    CleanColour = colour;
  } else {
    for (int y = cy1; y <= cy2; ++y) FramebufferTiles[size_t(y)].painted |= touched;
  }
}

void FbFillBar(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  FillRect(x1, y1, x2 - 1, y2 - 1, PenColour, false);
  FillRect(x1 + 1, y1 + 1, x2 - 2, y2 - 2, SchemeBrushColour(ColourScheme), false);
}

void FbClearBar(int x1, int y1, int x2, int y2) {
  FillRect(x1, y1, x2, y2, SchemeBrushColour(ColourScheme), true);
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

// Paints pixels k0..k1 of a line stepped along major axis a; pixel (a, b) is at a * sa + b * sb
// in the map, and only those with blo <= b < bhi are painted.
static void PaintAlong(int64_t a1, int64_t b1, int64_t n, int64_t d, int64_t k0, int64_t k1,
                       int64_t sa, int64_t sb, int64_t blo, int64_t bhi, uint32_t colour) {
  uint32_t* const map = ShadowMap.data();
  const uint64_t span = uint64_t(bhi - blo);
  if (k0 > k1) return;
  if (n > framebuffer_detail::ExactSteps) {
    framebuffer_detail::StepMajor(a1, b1, n, d, k0, k1, [=](int64_t a, int64_t b) {
      if (uint64_t(b - blo) < span) map[a * sa + b * sb] = colour;
    });
    return;
  }
  // The address moves along with the minor coordinate b1 + q of the exact stepper.
  framebuffer_detail::ExactStep step(n, d, k0);
  int64_t b = b1 + step.q;
  uint32_t* p = map + (a1 + k0) * sa + b * sb;
  for (int64_t k = k0; k <= k1; ++k) {
    const int64_t up = step.Up();
    if (uint64_t(b + up - blo) < span) p[up * sb] = colour;
    const int64_t dq = step.Next();
    b += dq;
    p += sa + dq * sb;
  }
}

// The pixels beyond the clip along the major axis are skipped without being stepped; the minor
// coordinate is tested per pixel. A horizontal line is a row filled as a bar is.
void FbDeviceLine(int x1, int y1, int x2, int y2, int c) {
  const uint32_t colour = PaletteColour(c);
  if (y1 == y2 && x1 != x2) return FillRect(std::min(x1, x2), y1, std::max(x1, x2), y1, colour, false);
  const int64_t cx1 = std::max(DeviceClip.x1, 0), cy1 = std::max(DeviceClip.y1, 0);
  const int64_t cx2 = std::min(DeviceClip.x2, ShadowWidth), cy2 = std::min(DeviceClip.y2, ShadowHeight);
  ++FramebufferVersion;
  if (cx1 >= cx2 || cy1 >= cy2) return;
  // The line's pixels lie in the part of its box inside the clip.
  const int64_t bx1 = std::max<int64_t>(std::min(x1, x2), cx1), bx2 = std::min<int64_t>(std::max(x1, x2), cx2 - 1);
  const int64_t by1 = std::max<int64_t>(std::min(y1, y2), cy1), by2 = std::min<int64_t>(std::max(y1, y2), cy2 - 1);
  if (bx1 > bx2 || by1 > by2) return;
  MarkPainted(bx1, by1, bx2, by2);
  int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  if (framebuffer_detail::LineIsXMajor(x1, y1, x2, y2)) {
    if (dx < 0) std::swap(x1, x2), std::swap(y1, y2), dx = -dx, dy = -dy;
    PaintAlong(x1, y1, dx, dy, std::max<int64_t>(0, cx1 - x1), std::min<int64_t>(dx, cx2 - 1 - x1),
               1, ShadowWidth, cy1, cy2, colour);
  } else if (dy != 0) {
    if (dy < 0) std::swap(x1, x2), std::swap(y1, y2), dx = -dx, dy = -dy;
    PaintAlong(y1, x1, dy, dx, std::max<int64_t>(0, cy1 - y1), std::min<int64_t>(dy, cy2 - 1 - y1),
               ShadowWidth, 1, cx1, cx2, colour);
  }
}

void FbDeviceDotLine(int x1, int y1, int x2, int y2, int c) { FbDeviceLine(x1, y1, x2, y2, c); }

void FbPutPixelRGB(int x, int y, int r, int g, int b) {
  Paint(x, y, PackRGB(r & 0xFF, g & 0xFF, b & 0xFF));
  ++FramebufferVersion;
}
