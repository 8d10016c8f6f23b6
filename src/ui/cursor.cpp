// The cursor loop with its crosshair, coordinate box, exact steps and mouse following, and the
// step menu.
#include "ui/cursor.h"

#include <algorithm>
#include <cmath>

#include "base/bilingual.h"
#include "draw/console_text.h"
#include "ui/edit.h"
#include "base/encoding.h"
#include "platform/driver.h"
#include "platform/window.h"
#include "draw/projection.h"
#include "ui/redraw.h"
#include "ui/key_commands.h"
#include "platform/keys.h"

float CursorViewX = 0, CursorViewY = 0;
float CursorAngle = 0, CursorSin = 0, CursorCos = 1;
void (*CursorShape)(float u, float v, float w);

namespace {
constexpr float Turn15 = 0.2617993901f;  // 15 degrees in radians
constexpr float Turn1 = 0.01745329268f;  // 1 degree

// The cursor of the running loop: whether it is drawn now, and where. A repaint that comes
// in between (a paint request of the window, a help screen from the window menu) wipes it;
// the redraw draws it again, so that the next drawing still removes it. The loop removes
// the cursor before every redraw of its own.
struct ShownCursor {
  bool drawn = false;
  float u = 0, v = 0, w = 0;
};
ShownCursor Shown;

// Draws the cursor at (u, v, w), or removes it when it is drawn there.
void ToggleCursor(float u, float v, float w) {
  CursorShape(u, v, w);
  Shown = {!Shown.drawn, u, v, w};
}

void DrawShownCursor() {
  if (Shown.drawn) CursorShape(Shown.u, Shown.v, Shown.w);
}

// Where the current viewport (the window inside its border) starts in the client area: the
// mouse and the cursor then meet in every window of the two- and four-window layouts.
void ViewportOffset(int& dx, int& dy) {
  dx = GraphicsArea.PanelWidth + DrawWindow.Left + Border;
  dy = DrawWindow.Top + Border;
}

bool InsideWindow(int px, int py) {
  return px >= 0 && px <= DrawWindow.Width && py >= 0 && py <= DrawWindow.Height;
}

bool InsideWindowAt(float u, float v, float w) {
  int px, py;
  PlaneToPixel(u, v, w, px, py);
  return InsideWindow(px, py);
}

// A moved coordinate snapped to the nearest multiple of the step (ties to even), so that a
// step from 3 with step 10 lands on 10 or -10.
float Snapped(float moved, float step) { return std::nearbyint(moved / step) * step; }

void SetAngle(float angle) {
  CursorAngle = angle;
  CursorSin = std::sin(CursorAngle);
  CursorCos = std::cos(CursorAngle);
}

// Multiplies the four cursor steps; refused when an arrow step would stop being a usable
// number (0 after many divisions, infinity after many multiplications).
void ScaleCursorSteps(float f) {
  const float x = CursorStepX * f, y = CursorStepY * f, z = CursorStepZ * f;
  if (!std::isnormal(x) || !std::isnormal(y) || !std::isnormal(z) || !std::isfinite(CursorStep * f))
    return;
  CursorStep *= f;
  CursorStepX = x, CursorStepY = y, CursorStepZ = z;
}

// The arrows, Shift-Up/Down and End: the candidate point is taken only inside the window.
bool MoveKey(unsigned char ext, float& u, float& v, float& w) {
  float nu = u, nv = v, nw = w;
  switch (ext) {
    case ExtRight: nu = Snapped(u + CursorStepX, CursorStepX); break;
    case ExtLeft: nu = Snapped(u - CursorStepX, CursorStepX); break;
    case ExtUp: nv = Snapped(v + CursorStepY, CursorStepY); break;
    case ExtDown: nv = Snapped(v - CursorStepY, CursorStepY); break;
    case ExtShiftUp: nw = Snapped(w + CursorStepZ, CursorStepZ); break;
    case ExtShiftDown: nw = Snapped(w - CursorStepZ, CursorStepZ); break;
    case ExtEnd: nw = 0; break;
    default: return false;
  }
  ToggleCursor(u, v, w);
  if (std::isfinite(nu) && std::isfinite(nv) && std::isfinite(nw) && InsideWindowAt(nu, nv, nw))
    u = nu, v = nv, w = nw;
  ToggleCursor(u, v, w);
  return true;
}

// Mouse bookkeeping of one loop: the client origin on the screen and the last position the
// loop set or followed.
struct MouseTrack {
  int ox = 0, oy = 0;
  int lastX = 0, lastY = 0;
};

// Places the system pointer on the cursor pixel when that lies in the window.
void PlacePointer(MouseTrack& m, float u, float v, float w) {
  int px, py, dx, dy;
  PlaneToPixel(u, v, w, px, py);
  if (!InsideWindow(px, py)) return;
  ViewportOffset(dx, dy);
  m.lastX = px + dx + m.ox, m.lastY = py + dy + m.oy;
  GraphicsDriver.SetMouse(m.lastX, m.lastY);
}

// Moves the cursor to the pixel under the mouse, keeping its height above the plane.
void FollowMouse(MouseTrack& m, float& u, float& v, float& w) {
  ToggleCursor(u, v, w);
  int mx, my, buttons, dx, dy;
  GraphicsDriver.GetMouse(mx, my, buttons);
  ViewportOffset(dx, dy);
  const int px = std::clamp(mx - m.ox - dx, 1, std::max(1, DrawWindow.Width));
  const int py = std::clamp(my - m.oy - dy, 1, std::max(1, DrawWindow.Height));
  m.lastX = mx, m.lastY = my;
  PixelToPlane(px, py, u, v, w);
  ToggleCursor(u, v, w);
}

// Waits for a key while following the mouse; true when a key is waiting, false after the
// cursor followed the mouse or a command of the window ran. A click arrives as its key (Space or Enter) together with the
// pointer's new place, so the movement is taken first and the click then picks there. The
// button code of the last mouse message is not read: it keeps reporting an old click until
// the mouse moves, and would end the next loop at once.
bool WaitForKey(MouseTrack& m, float& u, float& v, float& w) {
  while (true) {
    int mx, my, buttons;
    GraphicsDriver.GetMouse(mx, my, buttons);
    if (mx != m.lastX || my != m.lastY) {
      FollowMouse(m, u, v, w);
      return false;
    }
    if (GraphicsDriver.KeyPressed()) return true;
    // A wait for a key, as the key reader's: the window's menu-bar commands and close
    // question run here rather than only after the next key. They may have repainted, so
    // the loop shows its pointer and coordinates again.
    if (RunPostedCommands()) return false;
    WindowBackend.Idle();  // the window's own short wait (the headless run feeds its script here)
  }
}

// One extended key in the loop. The zoomed or panned view is stored as the window's view
// before the redraw, whose window set-up recalls it in the two- and four-window layouts.
void ExtendedKey(unsigned char ext, float& u, float& v, float& w) {
  if (MoveKey(ext, u, v, w)) return;
  ToggleCursor(u, v, w);
  KeyCommands.ZoomPanKey(ext);
  StoreView(2, DrawWindow.WindowNo);
  Redraw();
  ToggleCursor(u, v, w);
}

// One plain key in the loop; false when the key ends the loop.
bool PlainKey(unsigned char key, float& u, float& v, float& w) {
  if (key == ',' || key == '.' || key == '<' || key == '>') {
    const float turn = key == ',' ? Turn15 : key == '.' ? -Turn15 : key == '<' ? Turn1 : -Turn1;
    ToggleCursor(u, v, w);
    SetAngle(CursorAngle + turn);
    ToggleCursor(u, v, w);
  } else if (IsCursorLoopHotKey(key)) {
    ToggleCursor(u, v, w);
    KeyCommands.ViewKey(key);
    ToggleCursor(u, v, w);
  } else if (IsStepKey(key)) {
    unsigned char menuKey = 0;
    StepMenu(Cp866("Шаг курсора"), CursorStep, menuKey);
    SetCursorSteps(CursorStep);
  } else if (key == '-' || key == '_') {
    ScaleCursorSteps(0.25f);
  } else if (key == '+' || key == '=') {
    ScaleCursorSteps(4);
  } else {
    return false;
  }
  return true;
}
}  // namespace

void CrosshairShape(float u, float v, float w) {
  SetWindowViewport();
  GraphicsDriver.SetColor(8);
  GraphicsDriver.SetXorMode(1);
  GraphicsDriver.SetLineStyle(4, 0, 1);
  int x1, y1, x2, y2;
  PlaneToPixel(u, v, 0, x1, y1);
  PlaneToPixel(u, v, w, x2, y2);
  if (x1 != x2 || y1 != y2) GraphicsDriver.Line(x1, y1, x2, y2);  // link to the foot in the plane
  const float l = DrawWindow.Width * ViewState.ScaleX;  // long enough to cross the window
  const float a = l * CursorCos, b = l * CursorSin;
  PlaneToPixel(u - a, v - b, w, x1, y1);
  PlaneToPixel(u + a, v + b, w, x2, y2);
  GraphicsDriver.Line(x1, y1, x2, y2);
  PlaneToPixel(u + b, v - a, w, x1, y1);
  PlaneToPixel(u - b, v + a, w, x2, y2);
  GraphicsDriver.Line(x1, y1, x2, y2);
  GraphicsDriver.SetLineStyle(0, 0, 1);
  GraphicsDriver.SetXorMode(0);
  GraphicsDriver.SetColor(15);
}

void CoordinateDisplay(float u, float v, float w) {
  const int c = std::max(5, int(std::nearbyint(0.6f * CharHeight)));
  const int boxWidth = (c + 1) * 20;
  float x, y, z;
  PlaneToWorld(u, v, w, x, y, z);
  const int right = GraphicsArea.ClientWidth;
  GraphicsDriver.SetViewport(right - boxWidth, GraphicsArea.AreaHeight, right,
                             GraphicsArea.ClientHeight);
  GraphicsDriver.ClearViewport();
  GraphicsDriver.SetColor(15);
  const std::string lines[3] = {
      "Xr" + FormatNumber(u, 8, 3) + " X" + FormatNumber(x, 8, 3),
      "Yr" + FormatNumber(v, 8, 3) + " Y" + FormatNumber(y, 8, 3),
      "Zr" + FormatNumber(w, 8, 3) + " Z" + FormatNumber(z, 8, 3)};
  // Squeezed rather than cut when a long number makes a line wider than the box.
  for (int k = 1; k <= 3; ++k)
    DrawTextFitted(lines[k - 1], 1, (LineHeight + 1) * k - 1, CharHeight, c, boxWidth - 2);
  SetWindowViewport();
}

void SetCursorSteps(float v) {
  if (v > 0) CursorStep = CursorStepX = CursorStepY = CursorStepZ = v;
}

void CursorLoop(float& x, float& y, float& z, unsigned char& key) {
  SetAngle(CursorAngle);
  if (CursorStep == 0) SetCursorSteps(10);
  float u, v, w;
  WorldToPlane(CursorX, CursorY, CursorZ, u, v, w);
  if (!InsideWindowAt(u, v, w)) PixelToPlane(DrawWindow.Width / 2, DrawWindow.Height / 2, u, v, w);

  // A loop started from a view key of another loop keeps that loop's state for its return.
  const ShownCursor outerCursor = Shown;
  Shown = {};

  MouseTrack mouse;
  GraphicsDriver.ConfineMouse(DrawWindow.Width, DrawWindow.Height, mouse.ox, mouse.oy);
  int buttons;
  GraphicsDriver.GetMouse(mouse.lastX, mouse.lastY, buttons);
  GraphicsDriver.HidePointer();
  ToggleCursor(u, v, w);
  while (true) {
    PlacePointer(mouse, u, v, w);
    CoordinateDisplay(u, v, w);
    if (!WaitForKey(mouse, u, v, w)) continue;
    key = GraphicsDriver.ReadKeyByte();
    if (key == KeyExtended) {
      ExtendedKey(GraphicsDriver.ReadRawKeyByte(), u, v, w);
      continue;
    }
    if (!PlainKey(key, u, v, w)) break;
  }
  ToggleCursor(u, v, w);
  PlaneToWorld(u, v, w, CursorX, CursorY, CursorZ);
  WorldToView(CursorX, CursorY, CursorZ, CursorViewX, CursorViewY);
  x = CursorX, y = CursorY, z = CursorZ;
  GraphicsDriver.SetXorMode(0);
  GraphicsDriver.SetLineStyle(0, 0, 1);
  GraphicsDriver.ReleaseMouse();
  GraphicsDriver.ShowPointer();
  Shown = outerCursor;
}

void StepMenu(const std::string& title, float& value, unsigned char& key) {
  std::string saved[4];
  for (int i = 0; i < 4; ++i) saved[i] = MessageText[i];
  const std::string name = LanguagePart(title);
  ShowMessage(0, std::string(12, ' ') + name + "  " + FormatNumber(value, 6, 3) +
                     Cp866("     X - Ввести число"));
  ShowMessage(1, Cp866(" 1     1 мм            4     4 мм            7    10 мм"));
  ShowMessage(2, Cp866(" 2     2 мм            5     5 мм            8   100 мм"));
  ShowMessage(3, Cp866(" 3   0,1 мм            6   0,5 мм            9 Ввести число"));
  key = ReadAnswerKey();  // an extended key (0) chooses nothing
  switch (key) {
    case '1': value = 1; break;
    case '2': value = 2; break;
    case '3': value = 0.1f; break;
    case '4': value = 4; break;
    case '5': value = 5; break;
    case '6': value = 0.5f; break;
    case '7': value = 10; break;
    case '8': value = 100; break;
    default:
      if (key == '9' || IsStepKey(key)) {
        int result = 0;
        EditNumber(name, value, result);
      }
      break;
  }
  for (int i = 0; i < 4; ++i) ShowMessage(i, saved[i]);
}

void InitCursor() {
  Shown = {};
  ShownCursorHook = DrawShownCursor;
  CursorViewX = CursorViewY = 0;
  SetAngle(0);
  CursorShape = CrosshairShape;
}
