// The screen as memory: the 529-colour Palette, the ShadowMap framebuffer and the device
// operations of the graphics table that paint into it. Both backends show this buffer.
#pragma once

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
extern LargePixels ShadowMap;  // zero where never written
extern int ShadowWidth;
extern int ShadowHeight;

extern int ColourScheme;  // 0..4: background brush of FillBar/ClearBar

// Bumped on every change of the framebuffer, so that a window knows when to show it again.
extern uint64_t FramebufferVersion;

void InitFramebuffer();                  // palette, map cleared to black, scheme 0, pen white
void EnsureFramebufferSize(int w, int h);  // grows the map, keeping its pixels

// Makes buffer n cells long without writing them: newly allocated memory reads as zero,
// memory kept from before keeps what it held.
void ReserveLargeBuffer(LargeCells& buffer, size_t n);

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
