// View control: one-byte view keys, the extended keys of the menus and fitting the view.
#include "view/view_control.h"

#include <cmath>

#include "console/bilingual.h"
#include "console/named_hooks.h"
#include "view/projection.h"
#include "view/redraw.h"

int ArrowsRotate = 1;
double RotStepSin = 0, RotStepCos = 1;

namespace {
constexpr double Pi = 3.14159265358979323846;

void SetRotationStep(double degrees) {
  RotStepSin = std::sin(degrees * Pi / 180);
  RotStepCos = std::cos(degrees * Pi / 180);
}

void PanX(int direction) { ViewState.CentreX += direction * ViewState.PanStepX * ViewState.ScaleX; }
void PanY(int direction) { ViewState.CentreY += direction * ViewState.PanStepY * ViewState.ScaleY; }
void Rotate(int axis, int direction) { RotateView(axis, direction * RotStepSin, RotStepCos); }

void Zoom(bool in) {
  const float f = 1.5f;
  if (in) ViewState.ScaleX /= f, ViewState.ScaleY /= f, ViewState.ScaleZ /= f;
  else ViewState.ScaleX *= f, ViewState.ScaleY *= f, ViewState.ScaleZ *= f;
}

bool IsKey(unsigned char key, unsigned char latin, unsigned char upper866, unsigned char lower866) {
  return key == latin || key == latin + 32 || key == upper866 || key == lower866;
}
}  // namespace

void InitViewControl() {
  ArrowsRotate = 1;
  SetRotationStep(15);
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
    case 75: pan ? PanX(+1) : Rotate(2, +1); break;   // Left
    case 77: pan ? PanX(-1) : Rotate(2, -1); break;   // Right
    case 72: pan ? PanY(-1) : Rotate(1, -1); break;   // Up
    case 80: pan ? PanY(+1) : Rotate(1, +1); break;   // Down
    case 115: pan ? Rotate(2, +1) : PanX(+1); break;  // Ctrl-Left
    case 116: pan ? Rotate(2, -1) : PanX(-1); break;  // Ctrl-Right
    case 141: pan ? Rotate(1, -1) : PanY(-1); break;  // Ctrl-Up
    case 145: pan ? Rotate(1, +1) : PanY(+1); break;  // Ctrl-Down
    case 152: case 155: Rotate(3, +1); break;         // Shift-Up, Shift-Left
    case 157: case 160: Rotate(3, -1); break;         // Shift-Right, Shift-Down
    case 73:                                          // PgUp: zoom in down to a limit
      if (ViewState.ScaleX > 0.00001f) Zoom(true);
      break;
    case 81: Zoom(false); break;                      // PgDn: zoom out
    default: break;
  }
  StoreView(2, DrawWindow.WindowNo);
  Redraw();
}

void ViewKey(unsigned char key) {
  switch (key) {
    case 11:  // Ctrl-K: the next interface language
      NextTextLanguage();
      Redraw();
      return;
    case 26:  // Ctrl-Z: the framework's hook; the menu handles the key itself
      CtrlZHook();
      return;
    case 4:  // Ctrl-D
      WID_DELLAST();
      return;
    case 2:  // Ctrl-B: in the one-window layout the same as B
      Maximise();
      return;
    case ',':
      ArrowsRotate = 1;
      SetRotationStep(15);
      Redraw();
      return;
    case '<':
      ArrowsRotate = 1;
      SetRotationStep(5);
      Redraw();
      return;
    case '.':
    case '>': {
      const int divisor = key == '.' ? 4 : 8;
      ArrowsRotate = 0;
      ViewState.PanStepX = DrawWindow.Width / divisor;
      ViewState.PanStepY = DrawWindow.Height / divisor;
      Redraw();
      return;
    }
    case '"': case 129: case 158: case 161: case 166: case 238:  // keys without a command
      return;
    default:
      break;
  }
  if (IsKey(key, 'B', 136, 168)) Maximise();
  else Redraw();  // R and, for now, every command that is not here yet
}

void GridStepCommand() {}
