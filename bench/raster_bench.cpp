// Speed of the drawing layer at 1920 x 1080: a full clear of the window, 10^5 depth-tested
// lines, and filled depth-tested facets.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "app/startup.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "backends/headless/headless.h"
#include "draw/projection.h"
#include "draw/raster.h"

namespace {

constexpr int W = 1920, H = 1080;

void StartScreen() {
  InitFramework();
  HeadlessOptions options;
  options.width = W;
  options.height = H;
  UseHeadlessBackend(options);
  FillGraphicsDriver();
  GraphicsDriver.OpenGraphics();
  GraphicsDriver.SetViewport(0, 0, W, H);
  DepthEnabled = 1;
}

// What every picture starts with: the window cleared and its depth reset.
void BM_ClearWindow(benchmark::State& state) {
  StartScreen();
  for (auto _ : state) {
    GraphicsDriver.ClearViewport();
    GraphicsDriver.ClearDepth();
    benchmark::DoNotOptimize(ShadowMap.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(W) * H);
}
BENCHMARK(BM_ClearWindow)->Unit(benchmark::kMicrosecond);

struct Segment {
  int x1, y1, z1, x2, y2, z2;
};

// 10^5 segments of random direction up to maxLength pixels long, a third of them starting
// hidden behind the ones drawn before.
std::vector<Segment> RandomSegments(int maxLength) {
  std::mt19937 rng(7);
  std::vector<Segment> out;
  for (int i = 0; i < 100000; ++i) {
    int x = int(rng() % W), y = int(rng() % H);
    int dx = int(rng() % (2 * maxLength + 1)) - maxLength;
    int dy = int(rng() % (2 * maxLength + 1)) - maxLength;
    out.push_back({x, y, int(rng() % 2000) - 1000, x + dx, y + dy, int(rng() % 2000) - 1000});
  }
  return out;
}

void BM_DepthTestedLines(benchmark::State& state) {
  StartScreen();
  const auto segments = RandomSegments(int(state.range(0)));
  int64_t pixels = 0;
  for (const Segment& s : segments)
    pixels += std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1)) + 1;
  for (auto _ : state) {
    GraphicsDriver.ClearDepth();
    GraphicsDriver.SetColor(10);
    for (const Segment& s : segments) GraphicsDriver.DepthLine(s.x1, s.y1, s.z1, s.x2, s.y2, s.z2);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(segments.size()));
  state.counters["pixels/s"] =
      benchmark::Counter(double(pixels) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DepthTestedLines)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// 10^4 shaded quadrilaterals of about 30 x 30 pixels, filled with depth-tested spans.
void BM_ShadedQuads(benchmark::State& state) {
  StartScreen();
  InitView();
  ShadeBase = 26, ShadeLevels = 50, BandSize = 64, ShadeBand = 2, ShadeMode = 1;
  std::mt19937 rng(11);
  std::vector<Vec3> corners;
  for (int i = 0; i < 10000; ++i) {
    float x = float(int(rng() % 1800) - 900), y = float(int(rng() % 900) - 450);
    float z = float(int(rng() % 200));
    corners.insert(corners.end(),
                   {{x, y, z}, {x + 30, y, z}, {x + 30, y + 30, z + 5}, {x, y + 30, z + 5}});
  }
  for (auto _ : state) {
    GraphicsDriver.ClearDepth();
    for (size_t i = 0; i < corners.size(); i += 4)
      ShadedQuad(corners[i], corners[i + 1], corners[i + 2], corners[i + 3]);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ShadedQuads)->Unit(benchmark::kMillisecond);

}  // namespace
