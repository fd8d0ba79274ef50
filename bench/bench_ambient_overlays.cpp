// The cost of one frame of the heaviest ambient overlays at full alpha with
// their common tail (overlay 6 and overlay 1: 720 rippled rows, their
// highlights, the every-third rows and the ground light under the heroine),
// and of the iris of an area exit half closed and wide open (radius 1785,
// where its walk draws nothing inside the back buffer). Reports microseconds
// and kit draws per frame and the share of a 16.7 ms frame; not asserted.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/frame_dispatcher.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

bool started = false;

void BM_AmbientOverlay(benchmark::State& state) {
  if (!StartBenchKit(started)) {
    state.SkipWithError("the kit or the demo data is missing");
    return;
  }
  const int index = static_cast<int>(state.range(0));
  gameMode = GAME_MODE_PLAY;
  saveRecord.backgroundId = 5;
  atArea = 0;
  camX = camY = 0;
  entityTable[0].x = 640;
  entityTable[0].y = 576;
  for (int& a : ambientOverlayAlpha) a = 0;
  ambientOverlayAlpha[index] = 255;
  frame = sFrame = 1000;
  DrawAmbientOverlay(index);  // the strips load on their first use
  std::int64_t draws = 0, frames = 0;
  TimeFrames(state, true, [&] {
    frame = sFrame = 1001;
    const int before = drawCount;
    DrawAmbientOverlay(index);
    draws += drawCount - before;
    ++frames;
  });
  ambientOverlayAlpha[index] = 0;
  const double perFrame = frames == 0 ? 0.0 : static_cast<double>(draws) / static_cast<double>(frames);
  state.counters["draws_per_frame"] = perFrame;
  // The rows, their highlights and the ground light: well over a thousand draws.
  if (perFrame < 1000) state.SkipWithError("the overlay drew less than its rows and ground light");
}

void BM_IrisWipe(benchmark::State& state) {
  if (!StartBenchKit(started)) {
    state.SkipWithError("the kit or the demo data is missing");
    return;
  }
  const int radius = static_cast<int>(state.range(0));
  int width = 0, height = 0;
  GetScreenMode(&width, &height);
  screenWidth = width;
  screenHeight = height;
  std::int64_t draws = 0, frames = 0;
  TimeFrames(state, true, [&] {
    const int before = drawCount;
    DrawIrisWipe(screenWidth / 2, screenHeight / 2, radius, 0);
    draws += drawCount - before;
    ++frames;
  });
  const double perFrame = frames == 0 ? 0.0 : static_cast<double>(draws) / static_cast<double>(frames);
  state.counters["draws_per_frame"] = perFrame;
  // Half closed, the band's rows are filled; wide open, nothing lies outside.
  if ((radius < 1000) != (perFrame > 0)) state.SkipWithError("the iris drew other than its radius asks");
}

BENCHMARK(BM_AmbientOverlay)->Arg(6)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IrisWipe)->Arg(1785)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenShutDown(argc, argv, started); }
