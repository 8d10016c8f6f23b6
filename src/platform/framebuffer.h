// The screen as memory: the 529-colour Palette, the ShadowMap framebuffer and the device
// operations of the graphics table that paint into it. Both backends show this buffer.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

constexpr int PaletteSize = 529;
// Colours packed as the platform's colour values: red in the low byte, then green, then blue.
extern uint32_t Palette[PaletteSize];

constexpr uint32_t PackRGB(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
constexpr unsigned RedOf(uint32_t c) { return c & 0xFF; }
constexpr unsigned GreenOf(uint32_t c) { return (c >> 8) & 0xFF; }
constexpr unsigned BlueOf(uint32_t c) { return (c >> 16) & 0xFF; }

// The framebuffer and the depth buffer live in memory that the system is asked to back with
// large pages where it can: they are tens of megabytes read and written at random, and with
// small pages most of a steep line's time goes to page-table walks. Their allocator gives
// memory that reads as zero and does not write new elements: the system's fresh pages come
// zeroed and stay untouched, so the parts of a buffer nobody uses take no memory (calloc
// clears only memory it hands out again).
template <class T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <class U>
  void construct(U*) {}
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(static_cast<A&&>(a)...);
  }
  template <class U>
  bool operator==(const ZeroedAllocator<U>&) const { return true; }
};
using LargePixels = std::vector<uint32_t, ZeroedAllocator<uint32_t>>;
using LargeCells = std::vector<int32_t, ZeroedAllocator<int32_t>>;

// The framebuffer: at least 3000 x 2000 pixels, grown to the client size when that is larger.
extern LargePixels ShadowMap;  // zero where never written; a writer marks what it writes (below)
extern int ShadowWidth;
extern int ShadowHeight;

extern int ColourScheme;  // 0..4: background brush of FillBar/ClearBar

// Bumped on every change of the framebuffer, so that a window knows when to show it again.
extern uint64_t FramebufferVersion;

// A coarse record of what was drawn. Each row of the map is cut into 64 tiles of TileWidth
// pixels, the last one reaching to the map's right edge. Per row, bit c of `painted` is set
// when tile c may hold a pixel other than CleanColour: every other pixel of the map is
// CleanColour, so a clear in that colour fills only the painted tiles. Bit c of `damaged` is
// set when tile c changed since the window last took the damage. Every writer of the map
// marks the tiles it writes, before or while it writes them.
constexpr int TileColumnBits = 6, TileWidth = 1 << TileColumnBits, TileColumns = 64;
struct RowTiles {
  uint64_t painted, damaged;
};
extern std::vector<RowTiles> FramebufferTiles;  // one per row of the map
extern uint32_t CleanColour;
// Bumped whenever marks are taken away (by a clear, a hand-over of the damage, a new map): a
// writer that remembers which tiles it has marked must mark them again after a change.
extern uint64_t TileMarksTaken;

// The tile of column x (x >= 0), and its last pixel's column.
inline int TileOf(int64_t x) { return int(std::min<int64_t>(x >> TileColumnBits, TileColumns - 1)); }
inline int TileEnd(int c) {
  return c == TileColumns - 1 ? ShadowWidth - 1 : std::min(ShadowWidth, (c + 1) * TileWidth) - 1;
}

namespace framebuffer_detail {
// Tiles c and above, tiles c and below.
inline constexpr auto TilesFrom = [] {
  std::array<uint64_t, TileColumns> a{};
  for (int c = 0; c < TileColumns; ++c) a[size_t(c)] = ~uint64_t(0) << c;
  return a;
}();
inline constexpr auto TilesTo = [] {
  std::array<uint64_t, TileColumns> a{};
  for (int c = 0; c < TileColumns; ++c) a[size_t(c)] = ~uint64_t(0) >> (TileColumns - 1 - c);
  return a;
}();
}  // namespace framebuffer_detail

// Tiles c0..c1 of a row.
inline uint64_t TileSpan(int c0, int c1) {
  return framebuffer_detail::TilesFrom[size_t(c0)] & framebuffer_detail::TilesTo[size_t(c1)];
}

// Marks the tiles of pixels x1..x2, y1..y2 (inside the map, x1 <= x2, y1 <= y2) as painted and
// damaged.
inline void MarkPainted(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const uint64_t tiles = TileSpan(TileOf(x1), TileOf(x2));
  RowTiles* row = FramebufferTiles.data() + y1;
  RowTiles* const last = FramebufferTiles.data() + y2;
  do {  // most marks find their tiles marked already: those are not stored again
    if ((row->painted & row->damaged & tiles) != tiles) {
      row->painted |= tiles;
      row->damaged |= tiles;
    }
  } while (row++ != last);
}

// Hands over the damage: per row, the tiles changed since the last call (every tile after the
// map was made or grown); the record is emptied.
void TakeFramebufferDamage(std::vector<uint64_t>& damage);

void InitFramebuffer();                  // palette, map cleared to black, scheme 0, pen white
void EnsureFramebufferSize(int w, int h);  // grows the map, keeping its pixels

// Makes buffer n cells long without writing them: newly allocated memory reads as zero,
// memory kept from before keeps what it held.
void ReserveLargeBuffer(LargeCells& buffer, size_t n);
// Gives the memory its pages now, as writing it would, without changing what it holds: the
// first writes to fresh memory then find their pages (a hint; ignored where unsupported).
void MapPages(const void* p, size_t bytes);

uint32_t ShadowAt(int x, int y);          // 0 outside the map
void ShadowSet(int x, int y, uint32_t colour);
uint32_t SchemeBrushColour(int scheme);   // 00 / 40 / 80 / C0 / FF grey

// Device entries of the graphics table.
void FbClipDevice(int x1, int y1, int x2, int y2);
void FbSelectPen(int c);
void FbSetScheme(int s);
int FbGetScheme();
void FbFillBar(int x1, int y1, int x2, int y2);
void FbClearBar(int x1, int y1, int x2, int y2);
void FbDevicePixel(int x, int y, int c);
void FbDeviceXorPixel(int x, int y, int c);
void FbDeviceLine(int x1, int y1, int x2, int y2, int c);
void FbDeviceDotLine(int x1, int y1, int x2, int y2, int c);
void FbPutPixelRGB(int x, int y, int r, int g, int b);

// The pixels DeviceLine records for a line, end points included (empty for a single point).
template <class F>
void ForEachLinePixel(int x1, int y1, int x2, int y2, F&& record);

// The device clip rectangle set by ClipDevice (right and bottom edges excluded).
struct DeviceRect {
  int x1, y1, x2, y2;
};
extern DeviceRect DeviceClip;
extern uint32_t PenColour;  // colour of the selected pen

#include "platform/framebuffer_inl.h"
