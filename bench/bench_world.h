// Shared set-up of the effect benchmarks: a fresh world in play, nothing
// frozen, the camera at the origin and an empty map.
#pragma once

#include <cstring>
#include <vector>

#include "core/frame_dispatcher.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "resources/area_map.h"
#include "world/world.h"

inline void StartBenchWorld() {
  ResetWorld(1);
  gameMode = GAME_MODE_PLAY;
  worldHeld = 0;
  speedFrozen = 0;
  gameOverTimer = 0;
  camX = 0;
  camY = 0;
  std::memset(&areaMap, 0, sizeof areaMap);
}

// Every effect slot free, the slot index told.
inline void ClearEffects() {
  std::memset(effectTable, 0, sizeof(EffectRecord) * EFFECT_SLOTS);
  InvalidateEffectSlotIndex();
}

// The number of live effects (type above 0).
inline int CountLiveEffects() {
  int live = 0;
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) live += effectTable[slot].type > 0 ? 1 : 0;
  return live;
}

// The effect table as it stands, to be laid back before each timed pass.
inline std::vector<EffectRecord> SnapshotEffects() {
  return std::vector<EffectRecord>(effectTable, effectTable + EFFECT_SLOTS);
}

inline void RestoreEffects(const std::vector<EffectRecord>& table) {
  std::memcpy(effectTable, table.data(), sizeof(EffectRecord) * EFFECT_SLOTS);
  // Rebuilt here, outside the timed part: in play the index is always kept.
  InvalidateEffectSlotIndex();
  (void)FindFreeEffectSlot();
}
