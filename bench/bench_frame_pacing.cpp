// The pacer on the real kit, headless: 600 presented frames, the mean frame
// interval and its jitter as ratios to 1/60 s. Reported, not asserted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench_run.h"
#include "kit/kit.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

void BM_PacedPresent(benchmark::State& state) {
  SetWindowTitle("Velmora pacing benchmark");
  SetFramePacing(true);
  if (InitialiseKit() != 0) {
    state.SkipWithError("the kit did not start");
    return;
  }
  std::vector<double> intervals;
  for (auto _ : state) {
    intervals.clear();
    std::int64_t last = GetMonotonicNanoseconds();
    for (int i = 0; i < 600; ++i) {
      ProcessWindowMessages();
      ClearRenderTarget();
      PresentBackBuffer();
      std::int64_t now = GetMonotonicNanoseconds();
      intervals.push_back((now - last) / 1e6);
      last = now;
    }
  }
  ShutDownKit();
  double mean = 0;
  for (double v : intervals) mean += v;
  mean /= intervals.size();
  double variance = 0;
  for (double v : intervals) variance += (v - mean) * (v - mean);
  double jitter = std::sqrt(variance / intervals.size());
  state.counters["mean_interval_ratio"] = mean / kFrameMs;
  state.counters["jitter_ratio"] = jitter / kFrameMs;
}
BENCHMARK(BM_PacedPresent)->Iterations(1)->Unit(benchmark::kMillisecond);

// The deadline arithmetic alone: computed from a base, never accumulated.
void BM_NextFrameDeadline(benchmark::State& state) {
  FramePacer pacer;
  std::int64_t now = 1000000000;
  for (auto _ : state) {
    now += 16666667;
    benchmark::DoNotOptimize(NextFrameDeadline(pacer, now));
  }
}
BENCHMARK(BM_NextFrameDeadline);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "opengles2", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return RunBenchmarks(argc, argv);
}
