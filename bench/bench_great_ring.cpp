// The effect update in which boss 1009's big bomber sends out a doubled
// great ring at difficulty 5 (720 bullets) into a table two-thirds full, as
// a ratio to the same update without the ring.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench_run.h"
#include "bench_world.h"
#include "core/frame_dispatcher.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kBoss = 5;
constexpr int kFilled = 2 * EFFECT_SLOTS / 3;

// Two-thirds of the table plain effects, then the bomber at the given age
// (its next step fires the ring at age 815; one step an odd frame).
std::vector<EffectRecord> TableWithBomber(int bomberAge) {
  ClearEffects();
  frame = 10;
  for (int k = 0; k < kFilled; ++k) {
    EffectArgs a;
    a.type = 102;
    a.x = 100 + (k * 7) % 1100;
    a.y = 100 + (k * 13) % 400;
    Spawn(a);
  }
  EffectArgs b;
  b.strength = 19;
  b.owner = kBoss;
  b.side = 2;
  b.x = 640;
  b.y = 200;
  b.type = 104;
  b.visual = 194;
  const int slot = Spawn(b);
  effectTable[slot].age = bomberAge;
  effectTable[slot].fvals[2] = 200;
  frame = 11;
  return SnapshotEffects();
}

void StartWorld() {
  StartBenchWorld();
  saveRecord.difficulty = 5;
  EntityRecord& boss = entityTable[kBoss];
  boss.typeCode = 1009;
  boss.facing = 1;
  RegisterEffectBehaviours();
}

void Restore(const std::vector<EffectRecord>& table) {
  RestoreEffects(table);
  frame = 11;
}

// The measured call alone in a function of its own, so an instruction count
// (callgrind) can name it.
[[gnu::noinline]] void MeasuredRingUpdate() {
  UpdateEffects();
  benchmark::ClobberMemory();  // not a tail call: the count ends here
}
[[gnu::noinline]] void MeasuredPlainUpdate() {
  UpdateEffects();
  benchmark::ClobberMemory();  // not a tail call: the count ends here
}

void BM_UpdateEffectsWithDoubledGreatRing(benchmark::State& state) {
  StartWorld();
  const std::vector<EffectRecord> withRing = TableWithBomber(814);
  const std::vector<EffectRecord> withoutRing = TableWithBomber(813);
  double ringSeconds = 0;
  double plainSeconds = 0;
  int ringBullets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Restore(withRing);
    state.ResumeTiming();
    const auto a = std::chrono::steady_clock::now();
    MeasuredRingUpdate();
    const auto b = std::chrono::steady_clock::now();
    state.PauseTiming();
    ringSeconds += std::chrono::duration<double>(b - a).count();
    ringBullets = CountEffectsOfType(EFFECT_PATTERN);
    Restore(withoutRing);
    const auto c = std::chrono::steady_clock::now();
    MeasuredPlainUpdate();
    plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - c).count();
    state.ResumeTiming();
  }
  state.counters["ringBullets"] = ringBullets;
  state.counters["ratioToNoRing"] = plainSeconds > 0 ? ringSeconds / plainSeconds : 0;
}
BENCHMARK(BM_UpdateEffectsWithDoubledGreatRing)->Unit(benchmark::kMicrosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
