// The cost of one frame of the room background and the foreground pass per
// background id, on the demo pictures, with the camera far to the right
// (camX -30000) and a long-lived room (frame 100,000) so that the wrap loops
// are at their longest. Reports microseconds and kit draws per frame and the
// share of a 16.7 ms frame; the largest figures name the heaviest ids.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "bench_support.h"
#include "kit/kit.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

bool started = false;

bool StartKit() { return StartBenchKit(started); }

void RunBackgroundFrames(benchmark::State& state, bool skipping) {
  if (!StartKit()) {
    state.SkipWithError("the kit or the demo data is missing");
    return;
  }
  const int id = static_cast<int>(state.range(0));
  gameMode = GAME_MODE_PLAY;
  saveRecord.backgroundId = id;
  saveRecord.chapter = 3;
  camX = -30000;
  camY = -2000;
  roomTime = 2000;
  skipRamp = skipping ? 300 : 0;
  eventId = skipping ? 1 : 0;
  // One frame first: the pictures load on their first use.
  frame = sFrame = 100000;
  DrawRoomBackground();
  DrawRoomForeground();
  std::int64_t draws = 0, frames = 0;
  TimeFrames(state, !skipping, [&] {
    frame = 100000;
    sFrame = 100000;
    // The spawning ids fill the effect table; each frame starts from an empty one.
    std::memset(effectTable, 0, sizeof(EffectRecord) * 3000);
    InvalidateEffectSlotIndex();
    const int before = drawCount;
    DrawRoomBackground();
    DrawRoomForeground();
    draws += drawCount - before;
    ++frames;
  });
  state.counters["draws_per_frame"] = frames == 0 ? 0.0 : static_cast<double>(draws) / static_cast<double>(frames);
  skipRamp = 0;
  eventId = 0;
}

void BM_BackgroundCpuSide(benchmark::State& state) { RunBackgroundFrames(state, true); }
void BM_BackgroundDrawn(benchmark::State& state) { RunBackgroundFrames(state, false); }

BENCHMARK(BM_BackgroundCpuSide)->DenseRange(0, 110)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackgroundDrawn)->DenseRange(0, 110)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenShutDown(argc, argv, started); }
