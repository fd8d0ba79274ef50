// The effect update with a full table (2,998 live effects: scripted bullets
// in the air with their wall probes, and debris bouncing on a floor) per
// logic sub-step, as a share of one 16.7 ms frame; and 350 spawns into a
// nearly full table.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_run.h"
#include "bench_world.h"
#include "full_effect_table.h"
#include "core/frame_dispatcher.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "world/world.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

void StartWorldWithAFloor() {
  StartBenchWorld();
  LayFloorForFullEffectTable();
}

std::vector<EffectRecord> FullTable() {
  ClearEffects();
  SpawnFullEffectTable();
  return SnapshotEffects();
}

// The measured call alone in a function of its own, so an instruction count
// (callgrind) can name it.
[[gnu::noinline]] void MeasuredFullUpdate() {
  UpdateEffects();
  benchmark::ClobberMemory();  // not a tail call: the count ends here
}

void BM_UpdateEffectsFullTable(benchmark::State& state) {
  StartWorldWithAFloor();
  const std::vector<EffectRecord> full = FullTable();
  if (CountLiveEffects() != NO_EFFECT - 1) {
    state.SkipWithError("the effect table is not full");
    return;
  }
  int steps = 0;
  for (auto _ : state) {
    // Restored now and then, before the age limit or the floor thins the table.
    if (steps % 100 == 0) {
      state.PauseTiming();
      RestoreEffects(full);
      frame = 11;
      state.ResumeTiming();
    }
    MeasuredFullUpdate();
    frame += 1;
    ++steps;
  }
  state.counters["liveEffects"] = CountEffectsOfType(EFFECT_PATTERN) + CountEffectsOfType(kBouncingDebris);
  state.counters["shareOfFrame"] =
      benchmark::Counter(kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateEffectsFullTable)->Unit(benchmark::kMicrosecond);

[[gnu::noinline]] void MeasuredSpawns(const EffectArgs& a, int spawns) {
  for (int k = 0; k < spawns; ++k) benchmark::DoNotOptimize(Spawn(a));
}

void BM_SpawnIntoANearlyFullTable(benchmark::State& state) {
  StartWorldWithAFloor();
  constexpr int kSpawns = 350;
  constexpr int kFilled = NO_EFFECT - kSpawns;
  ClearEffects();
  for (int i = 0; i < kFilled; ++i) effectTable[i].type = 102;
  InvalidateEffectSlotIndex();
  EffectArgs a;
  a.type = EFFECT_PATTERN;
  a.x = 640;
  a.y = 360;
  bool filled = true;
  for (auto _ : state) {
    MeasuredSpawns(a, kSpawns);
    state.PauseTiming();
    // Each spawn must have found a slot: the last one fills the table.
    filled = filled && CountLiveEffects() == NO_EFFECT;
    for (int i = kFilled; i < NO_EFFECT; ++i) {
      effectTable[i].type = 0;
      NoteEffectFreed(i);
    }
    state.ResumeTiming();
  }
  if (!filled) state.SkipWithError("the spawns did not fill the table");
  state.counters["shareOfFrame"] =
      benchmark::Counter(kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpawnIntoANearlyFullTable)->Unit(benchmark::kMicrosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
