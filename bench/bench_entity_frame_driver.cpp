// One logic pass of the entity frame driver with a full table: the heroine
// and 93 active enemies standing on a floor across the area. Reported: the
// time of one pass, and of the 100 passes of a cutscene skip as a share of a
// displayed frame (16.67 ms).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_run.h"
#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "world/world.h"

namespace {

constexpr int kFloorRow = 30;
constexpr double kFrameNs = 1e9 / 60;

void SetUpWorld() {
  static bool done = false;
  if (!done) {
    ResetWorld(1);
    done = true;
  }
  ResetWorld(0);
  gameMode = GAME_MODE_PLAY;
  std::memset(&areaMap, 0, sizeof areaMap);
  std::memset(brokenBlocks, 0, sizeof brokenBlocks);
  for (auto& column : collisionMasks[1]) {
    for (auto& cell : column) cell = 1;
  }
  for (int column = 0; column < AREA_COLUMNS; ++column) areaMap.collisionPlane[column][kFloorRow] = 1;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x = 640;
  heroine.y = kFloorRow * 64 - 1 - heroine.bodyBottom;
  // 93 enemies, 48 pixels apart, all on the floor and awake.
  for (int k = 0; k < 93; ++k) {
    const int slot = SpawnEntity(1099, 100 + 48 * k, kFloorRow * 64 - 37, FIRST_SPAWN_SLOT);
    entityTable[slot].active = 1;
    entityTable[slot].aliveFrames = 100;
    entityTable[slot].time = 100;
  }
  camX = camY = 0;
}

void BM_UpdateEntitiesFullTable(benchmark::State& state) {
  SetUpWorld();
  for (auto _ : state) {
    frame += 1;
    UpdateEntities();
    benchmark::DoNotOptimize(entityTable[50].y);
  }
}
BENCHMARK(BM_UpdateEntitiesFullTable)->Unit(benchmark::kMicrosecond);

// A cutscene skip: 100 passes in one displayed frame; share_of_frame is
// their time over 16.67 ms (printed with the unit of a rate's inverse).
void BM_UpdateEntitiesCutsceneSkip(benchmark::State& state) {
  SetUpWorld();
  for (auto _ : state) {
    for (int pass = 0; pass < 100; ++pass) {
      frame += 1;
      UpdateEntities();
    }
    benchmark::DoNotOptimize(entityTable[50].y);
  }
  state.counters["share_of_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrameNs * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateEntitiesCutsceneSkip)->Unit(benchmark::kMillisecond);

}  // namespace

GAME_BENCHMARK_MAIN()
