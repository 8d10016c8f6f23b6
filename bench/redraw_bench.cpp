// Redraw speed: the default picture and a 100 x 100 round layout at 1920 x 1080, a redraw
// stopped by a waiting key, and the extents (fit to drawing) of a 100000 x 100000 layout.
#include <benchmark/benchmark.h>

#include "layout/layout.h"
#include "app/scheme.h"
#include "app/startup.h"
#include "model/named_hooks.h"
#include "model/table_lines.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "backends/headless/headless.h"
#include "platform/window.h"
#include "draw/projection.h"
#include "draw/raster.h"
#include "ui/redraw.h"

namespace {

// The framework over the headless screen with the application's picture, fitted to the view.
void StartPicture(int kind, int countX, int countY, bool fit = true) {
  InitFramework();
  HeadlessOptions options;
  options.width = 1920;
  options.height = 1080;
  UseHeadlessBackend(options);
  FillGraphicsDriver();
  GraphicsDriver.OpenGraphics();
  DepthEnabled = 1;
  InitView();
  TableTextHeight = 4;
  SetDefaultLayoutInputs();
  LayoutParameters.PartKind = kind;
  LayoutParameters.CountX = countX;
  LayoutParameters.CountY = countY;
  Recalculate();
  WID_RIS = DrawLayoutScheme;
  if (fit) {
    float x1, y1, x2, y2;
    ObjectExtents(x1, y1, x2, y2);
    FitView(x1, y1, x2, y2);
  }
}

void BM_RedrawDefault(benchmark::State& state) {
  StartPicture(1, 4, 3);
  for (auto _ : state) Redraw();
}
BENCHMARK(BM_RedrawDefault)->Unit(benchmark::kMillisecond);

void BM_RedrawRoundDefault(benchmark::State& state) {
  StartPicture(2, 4, 3);
  for (auto _ : state) Redraw();
}
BENCHMARK(BM_RedrawRoundDefault)->Unit(benchmark::kMillisecond);

void BM_RedrawRound100x100(benchmark::State& state) {
  StartPicture(2, 100, 100);
  for (auto _ : state) Redraw();
}
BENCHMARK(BM_RedrawRound100x100)->Unit(benchmark::kMillisecond);

// A layout that would take hours to draw, with a key already waiting: the redraw stops within
// one object and the overlays follow.
void BM_RedrawOfAHugeLayoutStoppedByAKey(benchmark::State& state) {
  StartPicture(2, 100000, 100000, false);
  PushKeyByte(27);
  for (auto _ : state) Redraw();
}
BENCHMARK(BM_RedrawOfAHugeLayoutStoppedByAKey)->Unit(benchmark::kMillisecond);

// Fit to drawing of the same layout: the extents replay outputs only the extreme parts.
void BM_ExtentsOfAHugeLayout(benchmark::State& state) {
  StartPicture(int(state.range(0)), 100000, 100000, false);
  for (auto _ : state) {
    float x1, y1, x2, y2;
    ObjectExtents(x1, y1, x2, y2);
    benchmark::DoNotOptimize(x2);
  }
}
BENCHMARK(BM_ExtentsOfAHugeLayout)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
