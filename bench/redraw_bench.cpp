// Redraw speed at 1920 x 1080: the default picture, 100 x 100 (also zoomed in) and 300 x 300
// round layouts fitted to the view, a redraw stopped by a waiting key, and the extents (fit to
// drawing) of a 100000 x 100000 layout.
#include <benchmark/benchmark.h>

#include "model/traversal.h"
#include "picture.h"
#include "platform/window.h"
#include "ui/redraw.h"

namespace {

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

// The same layout with the view zoomed in to about 4 x 3 parts: the cost should follow what
// is visible, not the size of the layout.
void BM_RedrawRound100x100Zoomed(benchmark::State& state) {
  StartPicture(2, 100, 100);
  ZoomOnParts(4);
  for (auto _ : state) Redraw();
}
BENCHMARK(BM_RedrawRound100x100Zoomed)->Unit(benchmark::kMillisecond);

void BM_RedrawRound300x300(benchmark::State& state) {
  StartPicture(2, 300, 300);
  for (auto _ : state) Redraw();
}
BENCHMARK(BM_RedrawRound300x300)->Unit(benchmark::kMillisecond);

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
