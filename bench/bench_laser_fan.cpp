// One fire step of boss 1014's laser fan: twelve rays of 63 segments each in
// open air (every point probed for a wall), the previous step's segments
// still alive in the table. Reported per step and per segment.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench_run.h"
#include "bench_world.h"
#include "boss_fire_phases.h"
#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kBoss = 10;
constexpr int kFireStep = 450;

EntityRecord BossInTheFirePhase() {
  EntityRecord e{};
  e.typeCode = 1014;
  e.hp = e.maxHp = 1000;
  e.scale = e.timeScale = e.speedScale = 1.0;
  e.x = 1600;
  e.y = 1000;
  e.facing = 0;
  EnterLaserFanFireStep(e);
  return e;
}

int CountSegments() {
  int n = 0;
  for (int i = 0; i < EFFECT_SLOTS; ++i) {
    const EffectRecord& e = effectTable[i];
    if (e.type == EFFECT_PATTERN && e.pattern == 543345) ++n;
  }
  return n;
}

// The measured call alone in a function of its own, so an instruction count
// (callgrind) can name it.
[[gnu::noinline]] void MeasuredFireStep() {
  RunBehaviourStep(kBoss);
  benchmark::ClobberMemory();  // not a tail call: the count ends here
}

void BM_LaserFanFireStep(benchmark::State& state) {
  StartBenchWorld();
  // The view far above: no ray leaves it through the top, every ray runs its
  // 63 points.
  camX = -1000;
  camY = 2000;
  saveRecord.difficulty = 5;
  RegisterBehaviours();
  RegisterEffectBehaviours();
  frame = 7;  // no sparkles, no extra clock draws
  ClearEffects();
  // The step before: its segments stay alive through the measured one.
  entityTable[kBoss] = BossInTheFirePhase();
  entityTable[kBoss].time = kFireStep - 1;
  RunBehaviourStep(kBoss);
  const std::vector<EffectRecord> before = SnapshotEffects();
  const int previous = CountSegments();
  double seconds = 0;
  int made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RestoreEffects(before);
    entityTable[kBoss] = BossInTheFirePhase();
    state.ResumeTiming();
    const auto a = std::chrono::steady_clock::now();
    MeasuredFireStep();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    state.PauseTiming();
    made = CountSegments() - previous;
    state.ResumeTiming();
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["segmentsBefore"] = previous;
  state.counters["segmentsMade"] = made;
  state.counters["usPerStep"] = steps > 0 ? seconds / steps * 1e6 : 0;
  state.counters["nsPerSegment"] = steps > 0 && made > 0 ? seconds / steps * 1e9 / made : 0;
}
BENCHMARK(BM_LaserFanFireStep)->Unit(benchmark::kMicrosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
