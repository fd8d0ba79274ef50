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

// The effect table as it stands, to be laid back before each timed pass.
inline std::vector<EffectRecord> SnapshotEffects() {
  return std::vector<EffectRecord>(effectTable, effectTable + EFFECT_SLOTS);
}

inline void RestoreEffects(const std::vector<EffectRecord>& table) {
  std::memcpy(effectTable, table.data(), sizeof(EffectRecord) * EFFECT_SLOTS);
}
