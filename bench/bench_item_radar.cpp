// The item radar on a full item plane (every one of the 100,000 cells holds
// an item), as a share of a 16.7 ms frame: one logic step, and the 100
// steps of a frame while a cutscene skip races. Items still to be found are
// the radar's usual case; a plane whose items are all owned makes it read
// every cell and is its worst. For scale, a plane as the areas hold them
// (a few hundred items, all owned): every column read, mostly empty.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_run.h"
#include "bench_support.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/save_files.h"

namespace {

bool SetUpPlane(bool full, bool owned) {
  static bool reset = false;
  if (!reset) {
    ResetWorld(1);
    reset = true;
  }
  ResetWorld(0);
  for (int c = 0; c < AREA_COLUMNS; ++c) {
    for (int r = 0; r < AREA_ROWS; ++r) {
      const bool placed = full || (c * 7 + r * 13) % 331 == 0;
      areaMap.itemPlane[c][r] = static_cast<std::int16_t>(placed ? 40 + (c + r) % 400 : 0);
    }
  }
  for (int id = 40; id < 440; ++id) saveRecord.items[id] = owned ? 1 : 0;
  saveRecord.items[30] = 1;
  entityTable[HEROINE_SLOT].x = 250 * 64 + 10;
  entityTable[HEROINE_SLOT].y = 100 * 64 + 50;
  radarLevel = -1;
  UpdateItemRadar();
  return radarLevel == (owned ? 0 : 5);
}

void RadarSteps(benchmark::State& state, bool full, bool owned, int steps) {
  if (!SetUpPlane(full, owned)) {
    state.SkipWithError("the plane does not hold the items the radar is to look for");
    return;
  }
  TimeFrames(state, false, [steps] {
    for (int k = 0; k < steps; ++k) UpdateItemRadar();
    benchmark::DoNotOptimize(radarLevel);
  });
}

void BM_ItemRadarStepFullPlaneToFind(benchmark::State& state) { RadarSteps(state, true, false, 1); }
void BM_ItemRadarSkipFrameFullPlaneToFind(benchmark::State& state) { RadarSteps(state, true, false, 100); }
void BM_ItemRadarStepFullPlaneAllOwned(benchmark::State& state) { RadarSteps(state, true, true, 1); }
void BM_ItemRadarSkipFrameFullPlaneAllOwned(benchmark::State& state) { RadarSteps(state, true, true, 100); }
void BM_ItemRadarStepSparsePlaneAllOwned(benchmark::State& state) { RadarSteps(state, false, true, 1); }
void BM_ItemRadarSkipFrameSparsePlaneAllOwned(benchmark::State& state) { RadarSteps(state, false, true, 100); }
BENCHMARK(BM_ItemRadarStepFullPlaneToFind);
BENCHMARK(BM_ItemRadarSkipFrameFullPlaneToFind);
BENCHMARK(BM_ItemRadarStepFullPlaneAllOwned);
BENCHMARK(BM_ItemRadarSkipFrameFullPlaneAllOwned);
BENCHMARK(BM_ItemRadarStepSparsePlaneAllOwned);
BENCHMARK(BM_ItemRadarSkipFrameSparsePlaneAllOwned);

}  // namespace

GAME_BENCHMARK_MAIN()
