// What the benchmarks that draw share: the kit started once on the offscreen
// video and dummy audio drivers, in the demo data folder, with a reset world.
#pragma once

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_run.h"
#include "entities/entities.h"
#include "kit/kit.h"

// True once the kit runs; false when the kit or the demo data is missing.
inline bool StartBenchKit(bool& started) {
  if (started) return true;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "opengles2", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::error_code failed;
  if (!std::filesystem::is_directory(GAME_DEMO_DIR, failed)) return false;
  std::filesystem::current_path(GAME_DEMO_DIR, failed);
  if (failed) return false;
  SetWindowTitle(("Velmora Bench " + std::to_string(getpid())).c_str());
  SetFramePacing(false);
  if (InitialiseKit() != 0) return false;
  ResetWorld(1);
  started = true;
  return true;
}

// Runs body once per benchmark iteration, waiting for the renderer after each
// drawn frame: the microseconds per frame, which the counters also report as
// a share of a 16.7 ms frame.
template <typename Body>
double TimeFrames(benchmark::State& state, bool drawn, Body body) {
  std::int64_t frames = 0;
  const std::int64_t start = GetMonotonicNanoseconds();
  for (auto _ : state) {
    body();
    if (drawn) {
      std::vector<std::uint8_t> pixel;
      ReadBackBufferPixels(0, 0, 1, 1, pixel);  // waits for the renderer
    }
    ++frames;
  }
  const double us =
      frames == 0 ? 0.0 : static_cast<double>(GetMonotonicNanoseconds() - start) / 1000.0 / static_cast<double>(frames);
  state.counters["us_per_frame"] = us;
  state.counters["share_of_16.7ms"] = us / 16700.0;
  return us;
}

// The main of a benchmark that draws: runs the benchmarks, then shuts the kit
// down when one of them started it; fails as RunBenchmarks does.
inline int RunBenchmarksThenShutDown(int argc, char** argv, const bool& started) {
  const int status = RunBenchmarks(argc, argv);
  if (started) ShutDownKit();
  return status;
}
