// One frame of the start menu on the demo data: the background layers, the
// entries with their pictures and the wavy banner of 613 one-pixel columns.
// Reported per frame and per banner column.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_run.h"
#include "bench_support.h"
#include "core/frame_dispatcher.h"
#include "frontend/frontend.h"
#include "kit/kit.h"
#include "replay_session.h"

namespace {

constexpr int kBannerColumns = 613;

// The banner's columns among the draws of one menu frame: stretched draws
// one back-buffer pixel wide and 124 high.
int CountBannerColumns() {
  SetKitTrace(true);
  RunStartMenu();
  int columns = 0;
  for (const std::string& line : TakeKitTrace()) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (std::sscanf(line.c_str(), "DrawImageStretched %d %d %d %d", &x1, &y1, &x2, &y2) == 4 && x2 - x1 == 1 &&
        y2 - y1 >= 123 && y2 - y1 <= 125) {
      ++columns;
    }
  }
  SetKitTrace(false);
  return columns;
}

void BM_StartMenuFrame(benchmark::State& state) {
  ReplaySession session;
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  setup.startAtTitle = true;
  std::string error;
  if (!session.Start(setup, error)) {
    state.SkipWithError(("the game did not start: " + error).c_str());
    return;
  }
  SetGameMode(GAME_MODE_START_MENU);
  session.Step(150);  // past the slide-in: every entry and the banner in view
  if (gameMode != GAME_MODE_START_MENU || frontEndClock != 150) {
    state.SkipWithError("the start menu is not running");
    return;
  }
  if (CountBannerColumns() != kBannerColumns) {
    state.SkipWithError("a menu frame does not draw the banner's 613 columns");
    return;
  }
  // The drawing is waited for after each frame (TimeFrames), not presented.
  const double us = TimeFrames(state, true, [] { RunStartMenu(); });
  if (gameMode != GAME_MODE_START_MENU) {
    state.SkipWithError("the start menu left its mode while measured");
    return;
  }
  state.counters["us_per_banner_column"] = us / kBannerColumns;
}
BENCHMARK(BM_StartMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
