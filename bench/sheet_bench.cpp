// The sheet layout's calculation: a 6000 x 2000 sheet of 5 x 5 mm parts (480000 of them), and
// the same sheet of 5 mm discs, whose shift search walks every count of rows.
#include <benchmark/benchmark.h>

#include "layout/sheet.h"

namespace {
void SheetOfSmallParts(benchmark::State& state, int kind) {
  LayoutInputs in = DefaultLayoutInputs;
  in.PartKind = kind;
  in.PartLength = in.PartWidth = in.PartDiameter = 5;
  in.HoleDiameter = 1;
  in.Gap = 0;
  in.Margin = 0;
  const SheetInputs sheet{6000, 2000, 1000000};
  for (auto _ : state) {
    SheetAnswer a = CalculateSheet(in, sheet);
    benchmark::DoNotOptimize(a.Best);
  }
}
void BM_SheetRectangles5x5(benchmark::State& s) { SheetOfSmallParts(s, 1); }
void BM_SheetDiscs5(benchmark::State& s) { SheetOfSmallParts(s, 2); }
BENCHMARK(BM_SheetRectangles5x5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetDiscs5)->Unit(benchmark::kMillisecond);
}  // namespace
