// Speed of the stroke font: 10^4 texts laid out, and 10^4 texts drawn into the framebuffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "platform/framebuffer.h"
#include "draw/stroke_font.h"

namespace {

// Times StrokeText by plugging different receivers into the global StrokeTo hook: one merely sums
// the points, the other joins them into framebuffer lines. Each benchmark initialises the font,
// installs its hook, cycles through the sample texts and finally puts StrokeToNothing back, so the
// next one starts without a leftover receiver.
constexpr int TextsPerRun = 10000;

std::vector<std::string> SampleTexts() {
  return {Cp866("Раскрой заготовок: 3 x 4 детали 400 x 200 мм"),
          Cp866("Масса заготовки     123.456 кг"), Cp866("X=  -12.500 Y=   30.000 Z=    0.000"),
          Cp866("m\\2\\ = 1.5e|3|; ~Lód~z"), Cp866("Прямоугольные детали")};
}

// Handed to DoNotOptimize after each run, which gives the layout work a visible result.
double StrokeSum = 0;
void SumStroke(float x, float y, float z, int move) { StrokeSum += x + y + z + move; }

int PenX, PenY;
void PixelStroke(float x, float y, float, int move) {
  int px = static_cast<int>(std::nearbyint(x)), py = static_cast<int>(std::nearbyint(y));
  // A nonzero move only repositions the pen; zero draws from the previous point, so PenX and PenY
  // must be updated in both cases.
  if (!move) FbDeviceLine(PenX, PenY, px, py, 15);
  PenX = px, PenY = py;
}

// Lays out 10^4 texts at console size; the hook only consumes the points.
void BM_StrokeTextLayout(benchmark::State& state) {
  InitStrokeFont();
  StrokeTo = SumStroke;
  auto texts = SampleTexts();
  for (auto _ : state) {
    for (int i = 0; i < TextsPerRun; ++i) {
      const std::string& t = texts[i % texts.size()];
      float y = static_cast<float>(20 + i % 700);
      // One byte stands for one character in CP866, so the baseline gets 12 units per character,
      // markup included: 20 characters span 240.
      StrokeText(t, {10, y, 0}, {10 + 12.f * t.size(), y, 0}, {10, y - 13, 0}, 0);
    }
    benchmark::DoNotOptimize(StrokeSum);
  }
  state.SetItemsProcessed(state.iterations() * TextsPerRun);
  StrokeTo = StrokeToNothing;
}
BENCHMARK(BM_StrokeTextLayout)->Unit(benchmark::kMillisecond);

// Draws 10^4 texts as pixels, at 13 and at 40 pixels high.
void BM_StrokeTextPixels(benchmark::State& state) {
  InitFramebuffer();
  FbClipDevice(0, 0, 1024, 768);
  InitStrokeFont();
  StrokeTo = PixelStroke;
  auto texts = SampleTexts();
  // With h = 40, y runs from 40 to 739, so y - h never drops below 0.
  int h = static_cast<int>(state.range(0)), w = h < 20 ? 12 : 30;
  for (auto _ : state) {
    for (int i = 0; i < TextsPerRun; ++i) {
      const std::string& t = texts[i % texts.size()];
      float y = static_cast<float>(h + i % 700);
      StrokeText(t, {5, y, 0}, {5 + float(w) * t.size(), y, 0}, {5, y - h, 0}, 0);
    }
  }
  state.SetItemsProcessed(state.iterations() * TextsPerRun);
  StrokeTo = StrokeToNothing;
}
BENCHMARK(BM_StrokeTextPixels)->Arg(13)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
