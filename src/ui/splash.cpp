// The splash screen shown at start-up.
#include "ui/splash.h"

#include <cmath>
#include <thread>

#include "draw/console_text.h"
#include "draw/depth_buffer.h"
#include "base/encoding.h"
#include "platform/driver.h"
#include "draw/projection.h"

// ЗАРНИЦА in letters seven cells high with strokes two cells wide; the last two rows hold the
// descender of Ц.
const char* const SplashBanner[9] = {
    "  OOOOOOO      OOO     OOOOOOOO   OO     OO  OO     OO  OO     OO       OOO    ",
    " OO     OO    OO OO    OO     OO  OO     OO  OO    OOO  OO     OO      OO OO   ",
    "        OO   OO   OO   OO     OO  OO     OO  OO   OOOO  OO     OO     OO   OO  ",
    "    OOOOO   OO     OO  OOOOOOOO   OOOOOOOOO  OO  OO OO  OO     OO    OO     OO ",
    "        OO  OOOOOOOOO  OO         OO     OO  OO OO  OO  OO     OO    OOOOOOOOO ",
    " OO     OO  OO     OO  OO         OO     OO  OOOO   OO  OO     OO    OO     OO ",
    "  OOOOOOO   OO     OO  OO         OO     OO  OOO    OO  OOOOOOOOOOO  OO     OO ",
    "                                                                 OO            ",
    "                                                                 OO            ",
};

namespace {
int CellWidth = 0;  // w: (Width - 20) / 80 rounded
int RowHeight = 0;  // h: AreaHeight / 50 rounded
int LineNo = 0;     // k: rows written so far; row k has its baseline at 2 h k
bool Waiting = false;  // the splash waits for a key or the end of its time

int NextBaseline() { return 2 * RowHeight * ++LineNo; }

std::string Spaces(int n) { return std::string(n > 0 ? size_t(n) : 0, ' '); }
}  // namespace

std::string SplashTitleLine(const std::string& title) {
  return Spaces(13) + Spaces((55 - int(title.size())) / 2) + title;
}

std::string SplashVersionLine(float version) {
  return Spaces(34) + Cp866("Версия ") + FormatNumber(version, 3, 1) + Spaces(33);
}

std::string SplashYearLine(int year) {
  return Spaces(33) + Cp866("Томск ") + FormatNumber(float(year), 4, 0) + Cp866("г.") +
         Spaces(31);
}

void InitSplash() {
  CellWidth = RowHeight = LineNo = 0;
  Waiting = false;
}

void SplashLine(const std::string& text) {
  DrawText(text, 1, NextBaseline(), RowHeight, CellWidth);
}

void SplashBlockLine(const std::string& pattern) {
  const int y = NextBaseline();
  // Runs of filled cells are drawn as one line per pixel row: the same pixels as cell by cell.
  for (size_t c = 0; c < pattern.size();) {
    if (pattern[c] == ' ') {
      ++c;
      continue;
    }
    size_t end = c;
    while (end < pattern.size() && pattern[end] != ' ') ++end;
    const int x1 = int(c) * CellWidth, x2 = int(end) * CellWidth;
    for (int row = y + 1; row <= y + 2 * RowHeight; ++row) GraphicsDriver.Line(x1, row, x2, row);
    c = end;
  }
}

void Splash(const std::string& title, float version, int year) {
  // Measure first, so that the clear covers the window as it is now; then the frame again.
  ResizeGraphicsArea();
  SetWholeWindowViewport();
  GraphicsDriver.ClearViewport();
  ResizeGraphicsArea();
  SetColourAndShade(15);
  CellWidth = int(std::nearbyint((DrawWindow.Width - 20) / 80.0));
  RowHeight = int(std::nearbyint(GraphicsArea.AreaHeight / 50.0));
  LineNo = 0;

  for (int i = 0; i < 5; ++i) SplashLine(" ");
  for (const char* row : SplashBanner) SplashBlockLine(row);
  SplashLine(" ");
  SplashLine(" ");
  SplashLine(Spaces(20) + Cp866("СИСТЕМА АВТОМАТИЗИРОВАННОГО ПРОЕКТИРОВАНИЯ"));
  SplashLine(SplashTitleLine(title));
  SplashLine(SplashVersionLine(version));
  SplashLine(" ");
  SplashLine(SplashYearLine(year));
  SplashLine(" ");
  SplashLine(" ");

  // A key pressed during the wait ends it and stays in the queue for the next reader. A
  // repaint during the wait (the window resized) draws the splash again but waits no longer.
  if (Waiting) return;
  Waiting = true;
  // Once the splash is on the screen, the depth buffer's memory for the window is mapped while
  // the splash waits, not by the first picture after it.
  std::thread depthPages;
  for (int i = 0; i < 9; ++i) {
    if (GraphicsDriver.KeyPressed()) break;
    Pause(10);
    if (i == 0) depthPages = MapDepthRowsAside(DrawWindow.Height);
  }
  if (depthPages.joinable()) depthPages.join();
  Waiting = false;
}
