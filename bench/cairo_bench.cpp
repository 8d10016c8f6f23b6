// Baselines: cairo drawing the very segments of a full redraw (recorded from the program's
// drawing layer) into a 1920 x 1080 image, antialias off, width 1, beside BM_Redraw*.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <vector>

#include "picture.h"

namespace {

// Strokes at each change of colour, and at least every StrokeBatch segments so that cairo's
// path stays of a working size.
constexpr size_t StrokeBatch = 4096;

void DrawWithCairo(benchmark::State& state, const std::vector<RecordedSegment>& segments) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, BenchWidth, BenchHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    uint32_t colour = ~0u;
    size_t inPath = 0;
    for (const RecordedSegment& s : segments) {
      if (s.rgb != colour || inPath == StrokeBatch) {
        if (inPath) cairo_stroke(cr);
        inPath = 0;
        colour = s.rgb;
        cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                             ((colour >> 16) & 0xFF) / 255.0);
      }
      cairo_move_to(cr, s.x1 + 0.5, s.y1 + 0.5);
      cairo_line_to(cr, s.x2 + 0.5, s.y2 + 0.5);
      ++inPath;
    }
    if (inPath) cairo_stroke(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  state.counters["segments"] = double(segments.size());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void BM_CairoDefault(benchmark::State& state) {
  StartPicture(1, 4, 3);
  DrawWithCairo(state, RecordRedrawSegments());
}
BENCHMARK(BM_CairoDefault)->Unit(benchmark::kMillisecond);

void BM_CairoRound100x100(benchmark::State& state) {
  StartPicture(2, 100, 100);
  DrawWithCairo(state, RecordRedrawSegments());
}
BENCHMARK(BM_CairoRound100x100)->Unit(benchmark::kMillisecond);

void BM_CairoRound300x300(benchmark::State& state) {
  StartPicture(2, 300, 300);
  DrawWithCairo(state, RecordRedrawSegments());
}
BENCHMARK(BM_CairoRound300x300)->Unit(benchmark::kMillisecond);

}  // namespace
