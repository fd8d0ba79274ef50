// A counting driver for the full-table effect update, for an instruction
// count under callgrind where the benchmark binaries cannot run (a library
// they load starts with an instruction the simulator lacks). It lays the
// table exactly as BM_UpdateEffectsFullTable does, restores it every 100
// updates as that benchmark does, and runs the update through one
// function of its own, so the count can be limited to it. Built by
// count_effect_update.sh against any build tree, also one from before the
// slot index (SLOT_INDEX undefined there). Not part of the game.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../full_effect_table.h"
#include "bench_world.h"
#include "core/frame_dispatcher.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "world/world.h"

namespace {

void TellIndexOfWholesaleWrite() {
#ifdef SLOT_INDEX
  InvalidateEffectSlotIndex();
  (void)FindFreeEffectSlot();
#endif
}

std::vector<EffectRecord> FullTable() {
  StartBenchWorld();
  LayFloorForFullEffectTable();
  std::memset(effectTable, 0, sizeof(EffectRecord) * EFFECT_SLOTS);
  TellIndexOfWholesaleWrite();
  SpawnFullEffectTable();
  return std::vector<EffectRecord>(effectTable, effectTable + EFFECT_SLOTS);
}

int CountLive() {
  int live = 0;
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) live += effectTable[slot].type > 0 ? 1 : 0;
  return live;
}

// The counted call: callgrind --toggle-collect names this function.
[[gnu::noinline]] void CountedFullUpdate() {
  UpdateEffects();
  asm volatile("" ::: "memory");
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const std::vector<EffectRecord> full = FullTable();
  if (CountLive() != NO_EFFECT - 1) {
    std::fprintf(stderr, "the effect table is not full (%d live)\n", CountLive());
    return 1;
  }
  // A digest of the table after the runs: both trees must do the same work.
  unsigned long long digest = 1469598103934665603ull;
  long long live = 0;
  for (int round = 0; round < rounds; ++round) {
    std::memcpy(effectTable, full.data(), sizeof(EffectRecord) * EFFECT_SLOTS);
    TellIndexOfWholesaleWrite();
    frame = 11;
    for (int step = 0; step < 100; ++step) {
      CountedFullUpdate();
      frame += 1;
      live += CountLive();
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(effectTable);
    for (std::size_t i = 0; i < sizeof(EffectRecord) * EFFECT_SLOTS; ++i) digest = (digest ^ bytes[i]) * 1099511628211ull;
  }
  std::printf("updates=%d liveAfterEach(sum)=%lld digest=%016llx\n", rounds * 100, live, digest);
  return 0;
}
