// One effect update of boss 1012's star sequence at difficulty 5: two
// rotating turrets at full width placing the hit boxes of their beams and 300
// star bullets alive. Reported per call and per hit box, and as a ratio to a
// pass over an empty table.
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
constexpr int kStars = 300;
constexpr int kBeamHitPattern = -97;

// A bullet of the boss with its script.
int BossBullet(int pattern, double x, double y, int visual) {
  EffectArgs a;
  a.strength = 16;
  a.owner = kBoss;
  a.side = 2;
  a.x = x;
  a.y = y;
  a.size = 0.75;
  a.life = 200;
  a.type = EFFECT_PATTERN;
  a.visual = visual;
  a.pattern = pattern;
  return Spawn(a);
}

std::vector<EffectRecord> SequenceTable() {
  ClearEffects();
  frame = 10;
  // The star, laid down along its five points, each bullet numbered.
  for (int k = 1; k <= kStars; ++k) {
    const int slot = BossBullet(-15550, 300 + (k * 37) % 700, 150 + (k * 11) % 300, 163);
    if (slot < 0) continue;
    effectTable[slot].paramE = k;
    effectTable[slot].age = 20;
  }
  // Two turrets at their station, beams past full width, not yet shrinking.
  for (int n = 1; n <= 2; ++n) {
    const int slot = BossBullet(18903, 640, 178.88, 197);
    if (slot < 0) continue;
    EffectRecord& t = effectTable[slot];
    t.paramA = n;
    t.age = 250;
    t.fvals[1] = 90;
    t.fvals[3] = 640;
    t.fvals[4] = 178.88;
    t.fvals[8] = 80;
    t.fvals[7] = 36 * n;
  }
  frame = 11;
  return SnapshotEffects();
}

void StartWorld() {
  StartBenchWorld();
  saveRecord.difficulty = 5;
  EntityRecord& boss = entityTable[kBoss];
  boss.typeCode = 1012;
  boss.facing = 1;
  boss.hp = 100;
  RegisterEffectBehaviours();
}

int CountBeamHitBoxes() {
  int n = 0;
  for (int i = 0; i < EFFECT_SLOTS; ++i) {
    const EffectRecord& e = effectTable[i];
    if (e.type == EFFECT_PATTERN && e.pattern == kBeamHitPattern) ++n;
  }
  return n;
}

void BM_UpdateEffectsInTheStarSequence(benchmark::State& state) {
  StartWorld();
  const std::vector<EffectRecord> sequence = SequenceTable();
  double sequenceSeconds = 0;
  double emptySeconds = 0;
  int hitBoxes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RestoreEffects(sequence);
    frame = 11;
    state.ResumeTiming();
    const auto a = std::chrono::steady_clock::now();
    UpdateEffects();
    const auto b = std::chrono::steady_clock::now();
    state.PauseTiming();
    sequenceSeconds += std::chrono::duration<double>(b - a).count();
    hitBoxes = CountBeamHitBoxes();
    ClearEffects();
    const auto c = std::chrono::steady_clock::now();
    UpdateEffects();
    emptySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - c).count();
    state.ResumeTiming();
  }
  const double calls = static_cast<double>(state.iterations());
  state.counters["hitBoxes"] = hitBoxes;
  state.counters["usPerCall"] = calls > 0 ? sequenceSeconds / calls * 1e6 : 0;
  state.counters["usPerHitBox"] = calls > 0 && hitBoxes > 0 ? sequenceSeconds / calls * 1e6 / hitBoxes : 0;
  state.counters["ratioToEmptyPass"] = emptySeconds > 0 ? sequenceSeconds / emptySeconds : 0;
}
BENCHMARK(BM_UpdateEffectsInTheStarSequence)->Unit(benchmark::kMicrosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
