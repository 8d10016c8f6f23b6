// The GraphicsDriver table: harmless defaults, and the one fill at start-up.
#include "platform/driver.h"

#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/window.h"

// Routes drawing, input, timing and directory calls through one global table of function pointers.
// InitGraphicsDriver has to run first: until then the entries are null, and it makes each one
// callable and resets the FillDrawingEntries hook. The drawing layer's hook must therefore be
// installed after it. FillGraphicsDriver then points entries at the framebuffer, window and file
// functions and calls the hook last, so the hook can override what was set before it. Entries
// neither step touches keep their do-nothing default.
GraphicsDriverTable GraphicsDriver;
void (*FillDrawingEntries)(GraphicsDriverTable& table);

void NoDrawingEntries(GraphicsDriverTable&) {}

namespace {
int PointerCount = 0;  // shows minus hides; visible while not negative

void NoOp() {}
int One() { return 1; }
int Zero() { return 0; }
void NoInt(int) {}
void NoRect(int, int, int, int) {}
void NoPixel(int, int, int) {}
void NoLine(int, int, int, int, int) {}
void NoStyle(int, int, int) {}
void NoDepth3(int, int, int) {}
void NoDepth6(int, int, int, int, int, int) {}
bool False() { return false; }
bool True() { return true; }
// With the default table a key read returns Esc at once instead of waiting for a key that cannot
// come.
uint8_t Esc() { return 27; }
void NoMouse(int& x, int& y, int& b) { x = y = b = 0; }
void NoSetMouse(int, int) {}
void NoConfine(int, int, int& ox, int& oy) { ox = oy = 0; }
// An attr of -1 is also how the real listing reports its end, so callers see an empty directory.
void NoFindFirst(int, const std::string&, std::string& f, std::string& n, std::string& e, int& a,
                 int& t) {
  f.clear(), n.clear(), e.clear(), a = -1, t = 0;
}
void NoFindNext(std::string& f, std::string& n, std::string& e, int& a, int& t) {
  f.clear(), n.clear(), e.clear(), a = -1, t = 0;
}
void NoPolygon(int, int, int, int, int, int, const DriverPoint*) {}
void NoRGB(int, int, int, int, int) {}

// Entries over the window layer.
void OpenGraphicsImpl() {
  EnsureFramebufferSize(WindowBackend.Width(), WindowBackend.Height());
  GraphicsDriver.ClipDevice(0, 0, GraphicsDriver.ClientWidth(), GraphicsDriver.ClientHeight());
  GraphicsDriver.SelectPen(15);
}
void CloseGraphicsImpl() { DestroyConsoleWindow(); }
// A window reporting width 0 still counts as 1 pixel wide, so callers can divide by the size.
int ClientWidthImpl() {
  int w = WindowBackend.Width();
  return w < 1 ? 1 : w;
}
int ClientHeightImpl() {
  int h = WindowBackend.Height();
  return h < 1 ? 1 : h;
}
// Only this entry translates; ReadRawKeyByte is WaitKeyByte itself, which gives the second byte of
// an extended key unchanged.
uint8_t ReadKeyByteImpl() { return TranslateKeyByte(WaitKeyByte()); }
void GetMouseImpl(int& x, int& y, int& buttons) {
  WindowBackend.GetScreenMouse(x, y);
  buttons = MouseState.buttons;
}
void GetClientMouseImpl(int& x, int& y, int& buttons) {
  x = MouseState.x;
  y = MouseState.y;
  buttons = MouseState.buttons;
}
void ConfineMouseImpl(int, int, int& ox, int& oy) { WindowBackend.ClientOrigin(ox, oy); }
// Shows and hides nest: from 0, two hides give -2, and the pointer reappears only at the second
// show, when the count is back at 0.
void ShowPointerImpl() { WindowBackend.PointerVisible(++PointerCount >= 0); }
void HidePointerImpl() { WindowBackend.PointerVisible(--PointerCount >= 0); }
}  // namespace

void InitGraphicsDriver() {
  PointerCount = 0;
  FillDrawingEntries = NoDrawingEntries;
  // Designated initializers must follow the member order of the struct, and a member left out
  // would be a null pointer, so a new entry needs its default here too.
  GraphicsDriver = GraphicsDriverTable{
      .OpenGraphics = NoOp,
      .CloseGraphics = NoOp,
      .PrepareScreen = NoOp,
      .ClientWidth = One,
      .ClientHeight = One,
      .ClipDevice = NoRect,
      .SetViewport = NoRect,
      .ClearViewport = NoOp,
      .SelectPen = NoInt,
      .SetColor = NoInt,
      .GetColor = Zero,
      .SetScheme = NoInt,
      .GetScheme = Zero,
      .FillBar = NoRect,
      .ClearBar = NoRect,
      .DevicePixel = NoPixel,
      .DeviceXorPixel = NoPixel,
      .DeviceLine = NoLine,
      .DeviceIsFramebuffer = False,
      .SetXorMode = NoInt,
      .SetLineStyle = NoStyle,
      .Line = NoRect,
      .MoveTo = NoSetMouse,
      .LineTo = NoSetMouse,
      .PutPixel = NoPixel,
      .ClearDepth = NoOp,
      .DepthSpan = NoDepth6,
      .DepthMoveTo = NoDepth3,
      .DepthLineTo = NoDepth3,
      .KeyPressed = False,
      .ReadKeyByte = Esc,
      .ReadRawKeyByte = Esc,
      .MousePresent = True,
      .GetMouse = NoMouse,
      .GetClientMouse = NoMouse,
      .SetMouse = NoSetMouse,
      .ConfineMouse = NoConfine,
      .ReleaseMouse = NoOp,
      .ShowPointer = NoOp,
      .HidePointer = NoOp,
      .Delay = NoInt,
      .FindFirstEntry = NoFindFirst,
      .FindNextEntry = NoFindNext,
      .DeviceDotLine = NoLine,
      .DepthLine = NoDepth6,
      .FillPolygon = NoPolygon,
      .PutPixelRGB = NoRGB,
  };
}

void FillGraphicsDriver() {
  GraphicsDriverTable& g = GraphicsDriver;
  g.OpenGraphics = OpenGraphicsImpl;
  g.CloseGraphics = CloseGraphicsImpl;
  g.PrepareScreen = NoOp;
  g.ClientWidth = ClientWidthImpl;
  g.ClientHeight = ClientHeightImpl;
  g.ClipDevice = FbClipDevice;
  g.SelectPen = FbSelectPen;
  g.SetScheme = FbSetScheme;
  g.GetScheme = FbGetScheme;
  g.FillBar = FbFillBar;
  g.ClearBar = FbClearBar;
  g.DevicePixel = FbDevicePixel;
  g.DeviceXorPixel = FbDeviceXorPixel;
  g.DeviceLine = FbDeviceLine;
  // Holds only while the three device entries above are the Fb ones; replacing any of them calls
  // for False here.
  g.DeviceIsFramebuffer = True;
  g.KeyPressed = PumpMessages;
  g.ReadKeyByte = ReadKeyByteImpl;
  g.ReadRawKeyByte = WaitKeyByte;
  g.MousePresent = True;
  g.GetMouse = GetMouseImpl;
  g.GetClientMouse = GetClientMouseImpl;
  // Copied from WindowBackend now, as Pause is below, while the wrappers go through the backend on
  // each call; the backend must be in place before this runs.
  g.SetMouse = WindowBackend.SetScreenMouse;
  g.ConfineMouse = ConfineMouseImpl;
  g.ReleaseMouse = NoOp;
  g.ShowPointer = ShowPointerImpl;
  g.HidePointer = HidePointerImpl;
  g.Delay = WindowBackend.Pause;
  g.FindFirstEntry = FindFirstEntry;
  g.FindNextEntry = FindNextEntry;
  g.DeviceDotLine = FbDeviceDotLine;
  g.PutPixelRGB = FbPutPixelRGB;
  // SetViewport, ClearViewport, SetColor, GetColor, the line and depth operations.
  FillDrawingEntries(g);
}
