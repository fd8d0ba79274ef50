// The player's attacks against a full room: HitEntityWithAttacks for 93 live
// entities over a full effect table (a few effects of the player side, two of
// them touching), per logic pass and per entity-effect pair. A cutscene skip
// runs up to 100 passes in one displayed frame.
#include <benchmark/benchmark.h>

#include "bench_run.h"
#include "core/frame_dispatcher.h"
#include "devtools/devtools.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "world/world.h"

namespace {

constexpr int kFirst = 4;
constexpr int kLast = 96;

void SetUpRoom() {
  static bool done = false;
  if (!done) {
    ResetWorld(1);
    done = true;
  }
  ResetWorld(0);
  gameMode = GAME_MODE_PLAY;
  editMode = -2;
  camX = camY = 0;
  entityTable[HEROINE_SLOT].hp = 100;
  for (int slot = kFirst; slot <= kLast; ++slot) {
    EntityRecord& e = entityTable[slot];
    e = EntityRecord{};
    e.typeCode = 1099;
    e.active = 1;
    e.hp = e.maxHp = 1000000000;
    e.x = 64.0 * (slot - kFirst);
    e.y = 300;
    e.hitWidth = e.hitHeight = 20;
    e.scale = e.damageScale = e.hitDamageScale = 1.0;
    e.spriteSize = 128;
  }
  for (int i = 0; i < NO_EFFECT; ++i) {
    EffectRecord& f = effectTable[i];
    f = EffectRecord{};
    f.type = 102;
    f.life = 255;
    f.owner = -1;
    f.x = 20.0 * (i % 300);
    f.y = 900 + i / 300;
  }
  // Eight player-side attacks, two of them over an entity, cooling down
  // after their first hit.
  for (int k = 0; k < 8; ++k) {
    EffectRecord& f = effectTable[100 * k];
    f.type = 3;
    f.side = 1;
    f.owner = HEROINE_SLOT;
    f.strength = 1;
    f.hitRule = -1000;
    f.hitWidth = f.hitHeight = 10;
    f.x = k < 2 ? 64.0 * (10 + k) : 64.0 * k;
    f.y = k < 2 ? 300 : 1500;
  }
  InvalidateEffectSlotIndex();  // laid in place, not spawned
  (void)FindFreeEffectSlot();    // and rebuilt before the timing
}

// The measured call alone in a function of its own, so an instruction count
// (callgrind) can name it.
[[gnu::noinline]] void MeasuredPass() {
  for (int slot = kFirst; slot <= kLast; ++slot) HitEntityWithAttacks(slot);
}

void BM_HitEntityWithAttacksPerPass(benchmark::State& state) {
  SetUpRoom();
  int live = 0;
  for (int i = 0; i < EFFECT_SLOTS; ++i) live += effectTable[i].type > 0 ? 1 : 0;
  if (live != NO_EFFECT) {
    state.SkipWithError("the effect table is not full");
    return;
  }
  for (auto _ : state) {
    MeasuredPass();
    benchmark::DoNotOptimize(entityTable[14].hp);
  }
  // Seconds per entity-effect pair.
  state.counters["per_pair"] = benchmark::Counter(
      static_cast<double>(kLast - kFirst + 1) * EFFECT_SLOTS,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HitEntityWithAttacksPerPass)->Unit(benchmark::kMicrosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
