// One behaviour step of boss 1016's ray grid at full ray length: eight rays
// of 100 pieces each laid anew while the 800 pieces of the previous step are
// still alive. Reported per step and per piece laid.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "behaviours/behaviours.h"
#include "bench_run.h"
#include "bench_world.h"
#include "core/frame_dispatcher.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kBoss = 5;
constexpr int kRayPattern = 543347;

void StartWorld() {
  StartBenchWorld();
  RegisterBehaviours();
  saveRecord.difficulty = 0;
  camY = 3000;  // the top of the screen far above: no ray is cut short
  frame = 1;    // not a multiple of 4: no ray sounds
  EntityRecord& boss = entityTable[kBoss];
  boss.typeCode = 1016;
  boss.active = 1;
  boss.hp = boss.maxHp = 1000;
  boss.scale = boss.timeScale = boss.damageScale = boss.hitDamageScale = 1.0;
  boss.x = 600;
  boss.y = 300;
  boss.facing = 1;
  boss.air = 2;
  boss.aliveFrames = 500;
  boss.mode = 111;
  boss.aiValues[0] = 1.0;  // its table and chair are out
  boss.aiValues[6] = 100;  // the grid fully spread
  boss.time = 329;
}

int CountRayPieces() {
  int n = 0;
  for (int i = 0; i < EFFECT_SLOTS; ++i) {
    if (effectTable[i].type == EFFECT_PATTERN && effectTable[i].pattern == kRayPattern) ++n;
  }
  return n;
}

// The measured call alone in a function of its own, so an instruction count
// (callgrind) can name it.
[[gnu::noinline]] void MeasuredRayStep() {
  RunBehaviourStep(kBoss);
  benchmark::ClobberMemory();  // not a tail call: the count ends here
}

void BM_RayGridStepAtFullLength(benchmark::State& state) {
  StartWorld();
  RunBehaviourStep(kBoss);  // the previous step's pieces
  const int before = CountRayPieces();
  const std::vector<EffectRecord> table = SnapshotEffects();
  const EntityRecord boss = entityTable[kBoss];
  double seconds = 0;
  int laid = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RestoreEffects(table);
    entityTable[kBoss] = boss;
    frame = 1;
    state.ResumeTiming();
    const auto a = std::chrono::steady_clock::now();
    MeasuredRayStep();
    const auto b = std::chrono::steady_clock::now();
    state.PauseTiming();
    seconds += std::chrono::duration<double>(b - a).count();
    laid = CountRayPieces() - before;
    state.ResumeTiming();
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["piecesLaid"] = laid;
  state.counters["usPerStep"] = steps > 0 ? seconds / steps * 1e6 : 0;
  state.counters["usPerPiece"] = steps > 0 && laid > 0 ? seconds / steps * 1e6 / laid : 0;
}
BENCHMARK(BM_RayGridStepAtFullLength)->Unit(benchmark::kMicrosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
