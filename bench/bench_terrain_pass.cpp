// One terrain pass, in nanoseconds per call: (a) an enemy standing on open
// floor; (b) one embedded in a wide solid band, where the left push-out runs
// to the band's far edge every call (the right one stops after 64 pixels).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_run.h"
#include "entities/entities.h"
#include "entities/terrain_pass.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"

namespace {

constexpr int kFloorRow = 30;

void SetUpWorld() {
  static bool done = false;
  if (!done) {
    ResetWorld(1);
    done = true;
  }
  ResetWorld(0);
  std::memset(&areaMap, 0, sizeof areaMap);
  std::memset(brokenBlocks, 0, sizeof brokenBlocks);
  for (auto& column : collisionMasks[1]) {
    for (auto& cell : column) cell = 1;
  }
  for (int column = 0; column < AREA_COLUMNS; ++column) areaMap.collisionPlane[column][kFloorRow] = 1;
}

EntityRecord& PlaceEnemy(double x, double y) {
  EntityRecord& e = entityTable[5];
  std::memset(&e, 0, sizeof e);
  e.typeCode = 1099;
  e.active = 1;
  e.hp = 100;
  e.scale = 1.0;
  e.spriteSize = 128;
  e.bodyTop = e.bodyBottom = 36;
  e.bodyLeft = e.bodyRight = 16;
  e.x = x;
  e.y = y;
  return e;
}

void BM_TerrainPassOnOpenFloor(benchmark::State& state) {
  SetUpWorld();
  EntityRecord& e = PlaceEnemy(1000, kFloorRow * 64 - 37);
  for (auto _ : state) {
    e.grounded = e.wallLeft = e.wallRight = e.ceilingHit = 0;
    RunTerrainPass(5);
    benchmark::DoNotOptimize(e.y);
  }
}
BENCHMARK(BM_TerrainPassOnOpenFloor);

void BM_TerrainPassInsideWideSolidBand(benchmark::State& state) {
  SetUpWorld();
  // A band of 40 solid tiles (2560 pixels) across rows 10..20.
  for (int column = 100; column < 140; ++column) {
    for (int row = 10; row <= 20; ++row) areaMap.collisionPlane[column][row] = 1;
  }
  EntityRecord& e = PlaceEnemy(0, 0);
  e.noTerrain = 0;
  for (auto _ : state) {
    e.x = 100 * 64 + 40;  // at the band's left end: the left push-out walks 2560 pixels
    e.y = 15 * 64;
    RunTerrainPass(5);
    benchmark::DoNotOptimize(e.x);
  }
}
BENCHMARK(BM_TerrainPassInsideWideSolidBand);

}  // namespace

GAME_BENCHMARK_MAIN()
