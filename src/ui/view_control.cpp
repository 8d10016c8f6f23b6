// View control: one-byte view keys, the extended keys of the menus, fitting the view, the zoom
// window, the view and depth dialogs, the window layouts and the colour schemes.
#include "ui/view_control.h"

#include <cmath>
#include <cstring>

#include "base/bilingual.h"
#include "base/scoped_swap.h"
#include "draw/console_text.h"
#include "ui/edit.h"
#include "base/encoding.h"
#include "ui/menu.h"
#include "model/named_hooks.h"
#include "platform/driver.h"
#include "ui/cursor.h"
#include "ui/grid.h"
#include "ui/key_commands.h"
#include "draw/projection.h"
#include "draw/raster.h"
#include "ui/redraw.h"

int ArrowsRotate = 1;
double RotStepSin = 0, RotStepCos = 1;
int ZoomCornerX = 0, ZoomCornerY = 0;
int PanDivisor = 4;

namespace {
constexpr double Pi = 3.14159265358979323846;

void SetRotationStep(double degrees) {
  RotStepSin = std::sin(degrees * Pi / 180);
  RotStepCos = std::cos(degrees * Pi / 180);
}

void PanX(int direction) {
  ApplyPanStep();
  ViewState.CentreX += direction * ViewState.PanStepX * ViewState.ScaleX;
}
void PanY(int direction) {
  ApplyPanStep();
  ViewState.CentreY += direction * ViewState.PanStepY * ViewState.ScaleY;
}
void Rotate(int axis, int direction) { RotateView(axis, direction * RotStepSin, RotStepCos); }

// Zooming in stops at 0.00001 mm per pixel; zooming out has no limit.
void Zoom(bool in) {
  const float f = 1.5f;
  if (!in) {
    ViewState.ScaleX *= f, ViewState.ScaleY *= f, ViewState.ScaleZ *= f;
  } else if (ViewState.ScaleX > 0.00001f) {
    ViewState.ScaleX /= f, ViewState.ScaleY /= f, ViewState.ScaleZ /= f;
  }
}

// The graphics area above the menu rows, cleared before a new window layout is drawn.
void ClearGraphicsArea() {
  GraphicsDriver.SetViewport(0, 0, GraphicsArea.ClientWidth, GraphicsArea.AreaHeight - 1);
  GraphicsDriver.ClearViewport();
}

void OneWindow() {
  StoreView(2, DrawWindow.WindowNo);
  SetWindow(1);
  Redraw();
}

void TwoWindows() {
  ClearGraphicsArea();
  StoreView(2, DrawWindow.WindowNo);
  for (int n = 2; n <= 3; ++n) SetWindow(n), Redraw();
  SetWindow(2);
  DrawWindowLabel();
}

// Windows 4, 5 and 6 start as the top, side and front views at their own scales; window 7
// keeps its view.
void FourWindows() {
  ClearGraphicsArea();
  StoreView(2, DrawWindow.WindowNo);
  for (int i = 1; i <= 3; ++i) {
    LoadStandardView(i, ViewState.ViewMatrix);
    ApplyView();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) WindowViews[i + 3].Matrix[r][c] = float(ViewState.ViewMatrix[r][c]);
  }
  for (int n = 4; n <= 7; ++n) SetWindow(n), Redraw();
  SetWindow(4);
  DrawWindowLabel();
}

void NextWindow() {
  if (DrawWindow.WindowNo <= 1) return;
  StoreView(2, DrawWindow.WindowNo);
  int next = DrawWindow.WindowNo + 1;
  if (next == 4) next = 2;
  if (next == 8) next = 4;
  SetWindow(next);
  Redraw();
}

// The windows of the current layout: 2..3, 4..7, or none in the one-window layout.
void LayoutRange(int current, int& first, int& last) {
  first = 1, last = 0;
  if (current == 2 || current == 3) first = 2, last = 3;
  if (current >= 4) first = 4, last = 7;
}

// Ctrl-B: every window of the layout fitted, then the current one again.
void MaximiseAll() {
  const int current = DrawWindow.WindowNo;
  int first, last;
  LayoutRange(current, first, last);
  for (int n = first; n <= last; ++n) SetWindow(n), Maximise();
  if (last > 0) SetWindow(current);
  Maximise();
}

// Ctrl-R: every window of the layout repainted, the current one last.
void RedrawAll() {
  const int current = DrawWindow.WindowNo;
  int first, last;
  LayoutRange(current, first, last);
  for (int n = first; n <= last; ++n) SetWindow(n), Redraw();
  SetWindow(current);
  Redraw();
}

void NextColourScheme() {
  const int old = GraphicsDriver.GetScheme();
  const int scheme = old >= 0 && old < 4 ? old + 1 : 0;
  GraphicsDriver.SetScheme(scheme);
  // Text colour, text background, frame, the two panel colours.
  static const int colours[5][5] = {{15, 0, 9, 9, 9},
                                    {15, 0, 9, 9, 9},
                                    {15, 8, 8, 0, 15},
                                    {15, 7, 8, 0, 15},
                                    {15, 15, 15, 7, 8}};
  const int* c = colours[scheme];
  TextColour = c[0], BackColour = c[1], FrameColour = c[2], ButtonLight = c[3], ButtonDark = c[4];
  // Every window of the layout takes the new background, not only the current one.
  RedrawAll();
}

// E: the working plane becomes the plane of the screen through the world origin.
void ScreenPlane() {
  ApplyView();
  std::memcpy(WorkingPlane.PlaneAxes, ViewState.ViewMatrix, sizeof WorkingPlane.PlaneAxes);
  WorkingPlane.PlaneOrigin = {0, 0, 0};
  WorkingPlane.PlaneDepth = 0;
  ProjectOnPlane(CursorX, CursorY, CursorZ, CursorX, CursorY, CursorZ);
  Redraw();
}

void ZoomCommand() {
  float x1, y1, x2, y2;
  unsigned char key = 0;
  ZoomWindow(x1, y1, x2, y2, key);
  if (IsCompleteOrRefuse(key)) return;
  FitView(x1, y1, x2, y2);
  StoreView(2, DrawWindow.WindowNo);
  Redraw();
}

void ArrowsRotateBy(double degrees) {
  ArrowsRotate = 1;
  SetRotationStep(degrees);
  Redraw();
}

// The pan step is a quarter or an eighth of the window.
void ArrowsPanBy(int divisor) {
  ArrowsRotate = 0;
  PanDivisor = divisor;
  ApplyPanStep();
  Redraw();
}

// The zoom window's XOR lines: style 4, colour 15, in the window inside its border.
void BeginZoomShape() {
  SetWindowViewport();
  GraphicsDriver.SetColor(15);
  GraphicsDriver.SetXorMode(1);
  GraphicsDriver.SetLineStyle(4, 0, 1);
}

void EndZoomShape() {
  GraphicsDriver.SetXorMode(0);
  GraphicsDriver.SetLineStyle(0, 0, 1);
}

}  // namespace

void ApplyPanStep() {
  ViewState.PanStepX = DrawWindow.Width / PanDivisor;
  ViewState.PanStepY = DrawWindow.Height / PanDivisor;
}

void InitViewControl() {
  KeyCommands.ViewKey = ViewKey;
  KeyCommands.ViewExtendedKey = ViewExtendedKey;
  KeyCommands.ZoomPanKey = ZoomPanKey;
  ArrowsRotate = 1;
  PanDivisor = 4;
  SetRotationStep(15);
  ZoomCornerX = ZoomCornerY = 0;
  // The cursor and the grid start with view control; the grid hook replaces the redraw's
  // default, which InitRedraw has set before.
  InitCursor();
  InitGrid();
}

void Maximise() {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  WID_GRAN(x1, y1, x2, y2);
  FitView(x1, y1, x2, y2);
  StoreView(2, DrawWindow.WindowNo);
  Redraw();
}

void ViewExtendedKey(unsigned char code) {
  const bool pan = ArrowsRotate == 0;
  switch (code) {
    case ExtLeft: pan ? PanX(+1) : Rotate(2, +1); break;   // Left
    case ExtRight: pan ? PanX(-1) : Rotate(2, -1); break;   // Right
    case ExtUp: pan ? PanY(-1) : Rotate(1, -1); break;   // Up
    case ExtDown: pan ? PanY(+1) : Rotate(1, +1); break;   // Down
    case ExtCtrlLeft: pan ? Rotate(2, +1) : PanX(+1); break;  // Ctrl-Left
    case ExtCtrlRight: pan ? Rotate(2, -1) : PanX(-1); break;  // Ctrl-Right
    case ExtCtrlUp: pan ? Rotate(1, -1) : PanY(-1); break;  // Ctrl-Up
    case ExtCtrlDown: pan ? Rotate(1, +1) : PanY(+1); break;  // Ctrl-Down
    case ExtShiftUp: case ExtShiftLeft: Rotate(3, +1); break;         // Shift-Up, Shift-Left
    case ExtShiftRight: case ExtShiftDown: Rotate(3, -1); break;         // Shift-Right, Shift-Down
    case ExtPgUp: Zoom(true); break;                       // PgUp: zoom in
    case ExtPgDn: Zoom(false); break;                      // PgDn: zoom out
    default: break;
  }
  StoreView(2, DrawWindow.WindowNo);
  Redraw();
}

void ZoomPanKey(unsigned char code) {
  switch (code) {
    case ExtPgUp: Zoom(true); break;      // PgUp
    case ExtPgDn: Zoom(false); break;     // PgDn
    case ExtCtrlLeft: PanX(+1); break;       // Ctrl-Left
    case ExtCtrlRight: PanX(-1); break;       // Ctrl-Right
    case ExtCtrlUp: PanY(-1); break;       // Ctrl-Up
    case ExtCtrlDown: PanY(+1); break;       // Ctrl-Down
    default: break;
  }
}

void ViewKey(unsigned char key) {
  const HotKey* hot = FindHotKey(key);
  switch (hot ? hot->command : ViewCommand::None) {
    case ViewCommand::None: break;
    case ViewCommand::MaximiseAll: MaximiseAll(); break;
    case ViewCommand::DeleteLast: WID_DELLAST(); break;
    case ViewCommand::ScreenPlane: ScreenPlane(); break;
    case ViewCommand::NextWindow: NextWindow(); break;
    case ViewCommand::NextTextLanguage: NextTextLanguage(), Redraw(); break;
    case ViewCommand::Overlays: OverlayHook(), Redraw(); break;
    case ViewCommand::ToggleFilled:  // outlines or filled facets
      ShadeMode = 1 - ShadeMode;
      OverlayHook();
      Redraw();
      break;
    case ViewCommand::RedrawAll: RedrawAll(); break;
    case ViewCommand::StoreView: StoreViewDialog(); break;
    case ViewCommand::CtrlZ: CtrlZHook(); break;  // the menu handles the key itself
    case ViewCommand::ArrowsRotate15: ArrowsRotateBy(15); break;
    case ViewCommand::ArrowsRotate5: ArrowsRotateBy(5); break;
    case ViewCommand::ArrowsPan4: ArrowsPanBy(4); break;
    case ViewCommand::ArrowsPan8: ArrowsPanBy(8); break;
    case ViewCommand::OneWindow: OneWindow(); break;
    case ViewCommand::TwoWindows: TwoWindows(); break;
    case ViewCommand::FourWindows: FourWindows(); break;
    case ViewCommand::NextColourScheme: NextColourScheme(); break;
    case ViewCommand::NoSidePanel:  // the side panel is not offered: the bottom-line menu stays
      MenuType = 0;
      GraphicsArea.PanelWidth = 0;
      Redraw();
      break;
    case ViewCommand::Maximise: Maximise(); break;
    case ViewCommand::Redraw: Redraw(); break;
    case ViewCommand::RecallView:
      RecallViewDialog();
      NewPicture();
      Redraw();
      break;
    case ViewCommand::Zoom: ZoomCommand(); break;
    case ViewCommand::Depth: DepthDialog(); break;
  }
}

void ZoomFirstCornerShape(float u, float v, float w) {
  BeginZoomShape();
  PlaneToPixel(u, v, w, ZoomCornerX, ZoomCornerY);
  GraphicsDriver.Line(0, ZoomCornerY, DrawWindow.Width, ZoomCornerY);
  GraphicsDriver.Line(ZoomCornerX, 0, ZoomCornerX, DrawWindow.Height);
  EndZoomShape();
}

void ZoomSecondCornerShape(float u, float v, float w) {
  BeginZoomShape();
  int px, py;
  PlaneToPixel(u, v, w, px, py);
  const int zx = ZoomCornerX, zy = ZoomCornerY;
  GraphicsDriver.Line(zx, zy, px, zy);
  GraphicsDriver.Line(px, zy, px, py);
  GraphicsDriver.Line(px, py, zx, py);
  GraphicsDriver.Line(zx, py, zx, zy);
  EndZoomShape();
}

void ZoomWindow(float& x1, float& y1, float& x2, float& y2, unsigned char& key) {
  ScopedSwap shape(CursorShape, ZoomFirstCornerShape);
  ShowMessage(0, Cp866("Окно. Укажите угол"));
  float x, y, z;
  CursorLoop(x, y, z, key);
  if (IsCompleteOrRefuse(key)) return;
  WorldToView(x, y, z, x1, y1);
  CursorShape = ZoomSecondCornerShape;
  ShowMessage(0, Cp866("Окно. Укажите другой угол"));
  CursorLoop(x, y, z, key);
  WorldToView(x, y, z, x2, y2);
  if (x1 > x2) Swap(x1, x2);
  if (y1 > y2) Swap(y1, y2);
}

void ViewIcons(int kind) {
  for (int i = 1; i <= 9; ++i) {
    const int x = 70 * i - 50;
    SetColourAndShade(TextColour);
    DrawText(std::string(1, char('0' + i)), x, 18, 7, 14);
    const ViewStateData kept = ViewState;
    RecallView(kind, i);
    AxesIcon(x, 30, 12);
    ViewState = kept;
    ApplyView();
  }
}

void RecallViewDialog() {
  ClearTextArea();
  DrawText(Cp866("Вызвать вид (0-Стандартный, 1...9) :"), 1, 8, 7, 7);
  ViewIcons(1);
  const int n = ReadAnswerKey() - '0';
  if (n == 0) {
    ClearTextArea();
    DrawText(Cp866("Вызвать стандартный вид (1...9) :"), 1, 8, 7, 7);
    ViewIcons(0);
    const int d = ReadAnswerKey() - '0';
    if (d >= 1 && d <= 9) RecallView(0, d);
  } else if (n >= 1 && n <= 9) {
    RecallView(1, n);
  }
  StoreView(2, DrawWindow.WindowNo);
  SetWindowViewport();
}

void StoreViewDialog() {
  ClearTextArea();
  DrawText(Cp866("Запомнить вид (1...9) :"), 1, 8, 7, 7);
  ViewIcons(1);
  const int n = ReadAnswerKey() - '0';
  if (n >= 1 && n <= 9) {
    StoreView(1, n);
    StoreView(2, n);  // a digit 1..7 is also the view of that window
  }
  SetWindowViewport();
}

void DepthDialog() {
  float depth = WorkingPlane.PlaneDepth;
  int result = 0;
  EditNumber(Cp866("Глубина ="), depth, result);
  if (result < 0) return;
  DrawGrid(15);  // removes the grid of the old plane
  WorkingPlane.PlaneDepth = depth;
  const double(&n)[3] = WorkingPlane.PlaneAxes[2];
  WorkingPlane.PlaneOrigin = {float(depth * n[0]), float(depth * n[1]), float(depth * n[2])};
  ProjectOnPlane(CursorX, CursorY, CursorZ, CursorX, CursorY, CursorZ);
  DrawGrid(15);
}
