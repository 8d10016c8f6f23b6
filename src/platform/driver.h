// The GraphicsDriver table: the 46 replaceable operations through which every pixel, key and
// mouse position of the framework passes.
#pragma once

#include <cstdint>
#include <string>

struct DriverPoint {
  int x, y;
};

struct GraphicsDriverTable {
  // Lifecycle and size.
  void (*OpenGraphics)();
  void (*CloseGraphics)();  // does not return
  void (*PrepareScreen)();
  int (*ClientWidth)();
  int (*ClientHeight)();

  // Clipping, colour and bars.
  void (*ClipDevice)(int x1, int y1, int x2, int y2);
  void (*SetViewport)(int x1, int y1, int x2, int y2);
  void (*ClearViewport)();
  void (*SelectPen)(int c);
  void (*SetColor)(int c);
  int (*GetColor)();
  void (*SetScheme)(int s);
  int (*GetScheme)();
  void (*FillBar)(int x1, int y1, int x2, int y2);
  void (*ClearBar)(int x1, int y1, int x2, int y2);

  // Device painting: device coordinates, origin and clipping already applied.
  void (*DevicePixel)(int x, int y, int c);
  void (*DeviceXorPixel)(int x, int y, int c);
  void (*DeviceLine)(int x1, int y1, int x2, int y2, int c);

  // Drawing operations of the primitive drawing layer.
  void (*SetXorMode)(int flag);
  void (*SetLineStyle)(int style, int pattern, int thickness);
  void (*Line)(int x1, int y1, int x2, int y2);
  void (*MoveTo)(int x, int y);
  void (*LineTo)(int x, int y);
  void (*PutPixel)(int x, int y, int c);
  void (*ClearDepth)();
  void (*DepthSpan)(int x1, int y1, int z1, int x2, int y2, int z2);
  void (*DepthMoveTo)(int x, int y, int z);
  void (*DepthLineTo)(int x, int y, int z);

  // Keyboard.
  bool (*KeyPressed)();
  uint8_t (*ReadKeyByte)();
  uint8_t (*ReadRawKeyByte)();

  // Mouse.
  bool (*MousePresent)();
  void (*GetMouse)(int& x, int& y, int& buttons);
  void (*GetClientMouse)(int& x, int& y, int& buttons);
  void (*SetMouse)(int x, int y);
  void (*ConfineMouse)(int w, int h, int& ox, int& oy);
  void (*ReleaseMouse)();
  void (*ShowPointer)();
  void (*HidePointer)();

  // Timing and directory listing.
  void (*Delay)(int ms);
  void (*FindFirstEntry)(int mode, const std::string& mask, std::string& fileName,
                         std::string& name, std::string& ext, int& attr, int& time);
  void (*FindNextEntry)(std::string& fileName, std::string& name, std::string& ext, int& attr,
                        int& time);

  // Filled but called by no part of the system.
  void (*DeviceDotLine)(int x1, int y1, int x2, int y2, int c);
  void (*DepthLine)(int x1, int y1, int z1, int x2, int y2, int z2);
  void (*FillPolygon)(int n, int c, int dx, int dy, int xmax, int ymax, const DriverPoint* points);
  void (*PutPixelRGB)(int x, int y, int r, int g, int b);
};

extern GraphicsDriverTable GraphicsDriver;

// Puts harmless do-nothing operations into every entry (drawing before start-up does nothing).
void InitGraphicsDriver();

// Fills the whole table: the framebuffer device operations, the entries over the window layer
// and, through FillDrawingEntries, the primitive drawing layer's. Called once at start-up.
void FillGraphicsDriver();
// Puts the drawing layer's operations (viewport, colour, lines, depth) into the table; the
// drawing layer installs its own in its init. NoDrawingEntries leaves those entries as they are.
extern void (*FillDrawingEntries)(GraphicsDriverTable& table);
void NoDrawingEntries(GraphicsDriverTable& table);
