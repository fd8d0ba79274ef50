// The tile collision test on a full map: every tile shaped, one-way cells,
// blocks and broken blocks, probed at random points of the map, in each mode
// that movement asks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench_run.h"
#include "entities/entities.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "world/world.h"

namespace {

struct Point {
  int x, y;
};

void FillMap() {
  // The fixed seed lays the same map on each call, so the three modes, and the library's repeated
  // calls while it settles the iteration count, probe equal worlds.
  std::mt19937 random(7);
  for (int shape = 0; shape < COLLISION_SHAPES; ++shape)
    for (int i = 0; i < MASK_CELLS; ++i)
      for (int j = 0; j < MASK_CELLS; ++j) collisionMasks[shape][i][j] = static_cast<std::int16_t>((shape + i * j) % 3);
  for (int column = 0; column < AREA_COLUMNS; ++column) {
    for (int row = 0; row < AREA_ROWS; ++row) {
      // Each cell takes four draws from the one generator, in this order; adding, dropping or
      // swapping a draw changes the rest of the map and with it the timings.
      areaMap.collisionPlane[column][row] = static_cast<std::int16_t>(random() % 22);
      areaMap.eventPlane[column][row] = static_cast<std::int16_t>(random() % 4 == 0 ? 197 : 0);
      areaMap.tilePlanes[1][column][row] = static_cast<std::int16_t>(random() % 8);
      brokenBlocks[column][row] = static_cast<std::int16_t>(random() % 16 == 0);
    }
  }
}

std::vector<Point> RandomPoints() {
  std::mt19937 random(11);
  // The ranges start at -100, so a few probes have negative coordinates, before the map's first
  // column or row.
  std::uniform_int_distribution<int> x(-100, 32100), y(-100, 12900);
  std::vector<Point> points(4096);
  for (Point& p : points) p = {x(random), y(random)};
  return points;
}

void BM_TestTileCollision(benchmark::State& state) {
  FillMap();
  entityTable[3].ySpeed = 1.0;
  // Drawn before the loop, so the generator's cost stays out of the timing.
  const std::vector<Point> points = RandomPoints();
  const int mode = static_cast<int>(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index, 4096 & 4095 being 0, and needs the point count to stay a power of
    // two.
    const Point& p = points[i++ & 4095];
    benchmark::DoNotOptimize(TestTileCollision(p.x, p.y, 0, 3, mode));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TestTileCollision)->Arg(TILE_SOLID)->Arg(TILE_ENTITY_PROBE)->Arg(TILE_HAZARD)->Unit(benchmark::kNanosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
