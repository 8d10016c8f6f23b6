// The grid of the working plane and the grid-step command.
#include "ui/grid.h"

#include <cmath>

#include "draw/console_text.h"
#include "base/encoding.h"
#include "platform/driver.h"
#include "ui/cursor.h"
#include "ui/key_commands.h"
#include "draw/projection.h"
#include "ui/redraw.h"

int GridMinPx = 8;

namespace {
// Round to nearest, ties to even, for knot counts and indices.
int RoundInt(float v) {
  const double r = std::nearbyint(double(v));
  if (!(r > -1e9)) return -1000000000;  // also NaN
  if (r > 1e9) return 1000000000;
  return int(r);
}

// nx columns of ny knots after knot (uS, vS); a waiting key stops it after a column.
void DrawKnots(int colour, int nx, int ny, float uS, float vS) {
  for (int i = 1; i <= nx; ++i) {
    for (int j = 1; j <= ny; ++j) {
      int px, py;
      PlaneToPixel(uS + i * GridStepX, vS + j * GridStepY, 0, px, py);
      GraphicsDriver.PutPixel(px, py, colour);
    }
    if (GraphicsDriver.KeyPressed()) return;  // the key is left for the menu or cursor
  }
}
}  // namespace

void DrawGrid(int colour) {
  GraphicsDriver.SetXorMode(1);
  const float s = ViewState.ScaleX;
  // Knots two pixels apart or closer would only grey the picture (ScaleX serves both axes).
  if (2 * s < GridStepX && 2 * s < GridStepY) {
    const int width = DrawWindow.Width, height = DrawWindow.Height;
    float u0, v0, w0 = 0;
    PixelToPlane(width / 2, height / 2, u0, v0, w0);
    const int nx = RoundInt(1.2f * width * s / GridStepX);
    const int ny = RoundInt(1.2f * height * ViewState.ScaleY / GridStepY);
    if (nx <= width / float(GridMinPx)) {
      const float uS = (RoundInt(u0 / GridStep) - nx / 2) * GridStepX;
      const float vS = (RoundInt(v0 / GridStep) - ny / 2) * GridStepY;
      DrawKnots(colour, nx, ny, uS, vS);
    }
  }
  GraphicsDriver.SetXorMode(0);
}

void SetGridStep(float v) {
  GridStep = GridStepX = GridStepY = v;
  SetCursorSteps(v);
}

void GridStepCommand() {
  float value = GridStep;
  unsigned char key = 0;
  StepMenu(Cp866("Шаг сетки"), value, key);
  ShowMessage(0, "SETKA");
  DrawGrid(15);  // removes the grid of the old step
  ShowMessage(1, "SETKA 0");
  SetGridStep(value);
  ShowMessage(2, "SETKA 0");
  DrawGrid(15);
}

void InitGrid() {
  GridMinPx = 8;
  GridHook = DrawGrid;
  KeyCommands.GridStep = GridStepCommand;
}
