// Production files written to /dev/null: the cutting DXF and the SVG of a 1000 x 1000 round
// layout, the PDF (cairo, far slower per part) of a 300 x 300 one, so that a sheet of small
// parts stays quick to export.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "backends/printers/production_pdf.h"
#include "formats/production.h"

namespace {

CutLayout Discs(int perSide) {
  LayoutInputs in = DefaultLayoutInputs;
  in.PartKind = 2;
  in.CountX = in.CountY = perSide;
  in.PartDiameter = 20;
  in.HoleDiameter = 5;
  in.RowShift = 6;
  in.Gap = 2;
  return CutLayoutOf(in, CalculateRound(in));
}

void Write(benchmark::State& state, bool (*write)(std::FILE*, const CutLayout&, InterruptCheck),
           int perSide) {
  const CutLayout layout = Discs(perSide);
  std::FILE* f = std::fopen("/dev/null", "wb");
  for (auto _ : state) {
    std::rewind(f);
    benchmark::DoNotOptimize(write(f, layout, NeverInterrupt));
  }
  std::fclose(f);
  state.SetItemsProcessed(state.iterations() * PartCount(layout));
}

void BM_CuttingDxfMillionDiscs(benchmark::State& state) { Write(state, WriteCuttingDxf, 1000); }
void BM_ProductionSvgMillionDiscs(benchmark::State& state) {
  Write(state, WriteProductionSvg, 1000);
}
void BM_ProductionPdf90000Discs(benchmark::State& state) {
  Write(state, WriteProductionPdfWithCairo, 300);
}

BENCHMARK(BM_CuttingDxfMillionDiscs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductionSvgMillionDiscs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductionPdf90000Discs)->Unit(benchmark::kMillisecond);

}  // namespace
