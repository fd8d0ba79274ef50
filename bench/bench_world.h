// Shared set-up of the effect benchmarks: a fresh world in play, nothing
// frozen, the camera at the origin and an empty map.
#pragma once

#include <cstring>

#include "core/frame_dispatcher.h"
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
