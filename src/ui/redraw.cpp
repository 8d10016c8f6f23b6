// Redraw: window preparation for a new picture, the picture hook and the overlays.
#include "ui/redraw.h"

#include "draw/console_text.h"
#include "ui/edit.h"
#include "ui/menu.h"
#include "model/named_hooks.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "platform/window.h"
#include "draw/projection.h"

int MenuType = 0;
void NoGrid(int) {}
void (*OverlayHook)();
void (*GridHook)(int);
void (*MenuRedisplayHook)();
void NoShownCursor() {}
void (*ShownCursorHook)();

namespace {
bool ReplayRunning = false;  // a Redraw is under way (its key polls pump window events)

constexpr int ColourAxisX = 11;
constexpr int ColourAxisY = 10;
constexpr int ColourAxisZ = 14;
constexpr int AxisLabelSize = 7;

void PixelLine(int x1, int y1, int x2, int y2) {
  GraphicsDriver.MoveTo(x1, y1);
  GraphicsDriver.LineTo(x2, y2);
}

// Panel width and text-size divisor by menu style.
void ApplyMenuType() {
  if (MenuType == 0) {
    GraphicsArea.PanelWidth = 0;
    TextDivisor = 50;
  } else if (MenuType == 1) {
    GraphicsArea.PanelWidth = 55;
    TextDivisor = 70;
  } else {
    int panelBase = (GraphicsDriver.ClientWidth() - MenuRowsHeight) / 3;
    GraphicsArea.PanelWidth = 3 * panelBase / 4;
    TextDivisor = 100;
  }
}

// One arrow of an axes icon: vector (vx, vy, vz) from the centre, its label beyond the tip.
void AxisArrow(int cx, int cy, int colour, float vx, float vy, float vz, const char* label) {
  int ox, oy, tx, ty, lx, ly;
  WorldToPixel(0, 0, 0, ox, oy);
  WorldToPixel(vx, vy, vz, tx, ty);
  WorldToPixel(1.25f * vx, 1.25f * vy, 1.25f * vz, lx, ly);
  GraphicsDriver.SetColor(colour);
  PixelLine(cx, cy, tx - ox + cx, ty - oy + cy);
  DrawText(label, lx - ox + cx - 2, ly - oy + cy + 3, AxisLabelSize, AxisLabelSize);
}
}  // namespace

void DrawWindowLabel() {
  GraphicsDriver.SetColor(0);
  for (int y = Border + 1; y <= Border + 9; ++y) GraphicsDriver.Line(Border + 1, y, Border + 24, y);
  GraphicsDriver.SetColor(WindowLabelColour);
  for (int y = Border + 1; y <= Border + 8; ++y) GraphicsDriver.Line(Border + 1, y, Border + 7, y);
  GraphicsDriver.SetColor(15);
  const int c = CharHeight;
  DrawText("0", Border + c + 1, Border + c + 1, c, c);
}

void NewPicture() {
  ApplyMenuType();
  MeasureGraphicsArea();
  SetWindow(DrawWindow.WindowNo);

  SetWholeWindowViewport();
  GraphicsDriver.ClearViewport();
  GraphicsDriver.ClearDepth();
  const int w = DrawWindow.Width, h = DrawWindow.Height;
  GraphicsDriver.SetColor(FrameColour);
  GraphicsDriver.MoveTo(1, 1);
  GraphicsDriver.LineTo(w - 1, 1);
  GraphicsDriver.LineTo(w - 1, h - 2);
  GraphicsDriver.LineTo(1, h - 2);
  GraphicsDriver.LineTo(1, 1);
  SetColourAndShade(10);  // the double rule between the picture and the menu rows
  PixelLine(w - 1, h - 1, 1, h - 1);
  PixelLine(w - 1, h, 1, h);

  GraphicsDriver.SetLineStyle(0, 0, 1);
  SetWindowViewport();
  DrawWindowLabel();
}

void AxesIcon(int cx, int cy, int lengthPx) {
  const float l = lengthPx * ViewState.ScaleX;
  AxisArrow(cx, cy, ColourAxisX, l, 0, 0, "X");
  AxisArrow(cx, cy, ColourAxisY, 0, l, 0, "Y");
  AxisArrow(cx, cy, ColourAxisZ, 0, 0, l, "Z");
  GraphicsDriver.SetColor(15);
}

void PlaneAxesIcon(int cx, int cy, int lengthPx) {
  const float l = lengthPx * ViewState.ScaleX;
  const double(&a)[3][3] = WorkingPlane.PlaneAxes;
  AxisArrow(cx, cy, ColourAxisX, float(l * a[0][0]), float(l * a[0][1]), float(l * a[0][2]), "Xr");
  AxisArrow(cx, cy, ColourAxisY, float(l * a[1][0]), float(l * a[1][1]), float(l * a[1][2]), "Yr");
  AxisArrow(cx, cy, ColourAxisZ, float(l * a[2][0]), float(l * a[2][1]), float(l * a[2][2]), "Zr");
  GraphicsDriver.SetColor(15);
}

void DrawOverlays() {
  GraphicsDriver.SetColor(15);
  AxesIcon(50, DrawWindow.Height - 50, 40);
  GraphicsDriver.SetXorMode(0);
  GridHook(15);
  GraphicsDriver.SetXorMode(1);
  int cx, cy;
  PlaneToPixel(0, 0, 0, cx, cy);
  PlaneAxesIcon(cx, cy, 20);
  GraphicsDriver.SetXorMode(0);
}

void Redraw() {
  const bool outer = ReplayRunning;
  ReplayRunning = true;
  GraphicsDriver.HidePointer();
  WID_RIS();
  DrawOverlays();
  ShownCursorHook();
  GraphicsDriver.ShowPointer();
  ReplayRunning = outer;
}

void RepaintAll() {
  // A paint request can arrive while a replay polls the keyboard. Replaying the picture there
  // would rebuild the store under the object being drawn (and, during an export, write the
  // picture twice), so the repaint waits for the next poll after the replay.
  if (ReplayRunning || OutputMode != OutputToScreen) {
    RequestRepaint();
    return;
  }
  Redraw();
  if (!ShowWaitingEditor()) MenuRedisplayHook();
}

void InitRedraw() {
  ReplayRunning = false;
  MenuType = 0;
  OverlayHook = DrawOverlays;
  GridHook = NoGrid;
  MenuRedisplayHook = ShowMenu;
  ShownCursorHook = NoShownCursor;
}
