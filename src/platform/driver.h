// The GraphicsDriver table: the 46 replaceable operations through which every pixel, key and
// mouse position of the framework passes, and whether its device is the framebuffer.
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

  // Device painting: device coordinates, origin and clipping already applied. A device line
  // covers both of its end pixels (a line from a point to itself draws nothing); along its
  // major axis (x when |dx| >= |dy|) pixel k of 0..n takes the minor coordinate of the exact
  // line rounded to nearest, ties to even.
  void (*DevicePixel)(int x, int y, int c);
  void (*DeviceXorPixel)(int x, int y, int c);
  void (*DeviceLine)(int x1, int y1, int x2, int y2, int c);
  // True when the three device entries above are the framebuffer's own: the drawing layer then
  // writes their pixels into the ShadowMap itself, with the same results. A table whose device
  // is anything else (a recorder, say) answers false, and every pixel goes through it.
  bool (*DeviceIsFramebuffer)();

  // Drawing operations of the primitive drawing layer. Their lines (Line, LineTo, DepthLine,
  // DepthLineTo) cover both end pixels too, stepped from the end with the smaller major
  // coordinate, the minor coordinate truncated toward zero; dotted and dashed lines show the
  // pixels of their pattern. LineTo and DepthLineTo end on the given point: the pen moves
  // there, and its pixel is plotted once more as a move plots it (in XOR mode that turns the
  // line's end pixel back; a solid line has drawn it already). A depth-tested DepthSpan shows
  // its visible runs, each the pixels of the device line from the run's first pixel to the
  // hidden pixel after it, that one left out.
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
