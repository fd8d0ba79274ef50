// The cost of one frame of the heaviest line-by-line and grid painters on
// the demo pictures: the barrel's 1280 columns, the 720 wave rows of the sky,
// the glitch rows, the sky tunnel's 720 strips, the rush town's rows and the
// star field. Each runs drawn (on screen, waiting for the renderer) and with
// the kit's drawing skipped (off screen, as during a cutscene skip).
// Reports microseconds per frame, per row or tile, and the share of 16.7 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "bench_support.h"
#include "kit/kit.h"
#include "resources/save_files.h"
#include "world/background_painters.h"
#include "world/world.h"

namespace {

bool started = false;

bool StartKit() { return StartBenchKit(started); }

struct Painter {
  const char* name;
  void (*paint)();
  int units;  // rows, columns, strips or tiles per frame
};

const Painter kPainters[] = {
    {"barrel columns", DrawSkyBarrelColumns, 1280},
    {"sky wave rows", DrawSkyWaveRows, 720},
    {"void glitch rows", DrawVoidGlitchRows, 720},
    {"sky tunnel", [] { DrawSkyTunnel(0); }, 720},
    {"rush town waves", DrawRushTownWaves, 720},
    {"star grid", DrawStarGrid, 27 * 17},
};

void RunPainter(benchmark::State& state, bool skipping) {
  if (!StartKit()) {
    state.SkipWithError("the kit or the demo data is missing");
    return;
  }
  const Painter& p = kPainters[state.range(0)];
  state.SetLabel(p.name);
  gameMode = GAME_MODE_PLAY;
  saveRecord.backgroundId = 101;
  saveRecord.eventFlags[346 - 256] = 1;
  waveBackdropAlpha = 1.0;
  tileDarkness = 1.0;
  bossBattle = 1;
  rushWaveAlpha = 300;
  camX = -30000;
  camY = -2000;
  roomTime = 2000;
  glitchTimer = 300;
  skipRamp = skipping ? 300 : 0;
  eventId = skipping ? 1 : 0;
  frame = sFrame = 100000;
  p.paint();  // the pictures load on their first use
  const double us = TimeFrames(state, !skipping, [&] {
    frame = sFrame = 100000;
    glitchTimer = 300;
    p.paint();
  });
  state.counters["us_per_unit"] = us / p.units;
  skipRamp = 0;
  eventId = 0;
  bossBattle = 0;
}

void BM_PainterOnScreen(benchmark::State& state) { RunPainter(state, false); }
void BM_PainterOffScreen(benchmark::State& state) { RunPainter(state, true); }

BENCHMARK(BM_PainterOnScreen)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PainterOffScreen)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenShutDown(argc, argv, started); }
