#include "effect_test_support.h"

#include <cstring>

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "resources/save_files.h"
#include "world/world.h"

void StartEffectWorld() {
  ResetWorld(1);
  gameMode = GAME_MODE_PLAY;
  worldHeld = 0;
  speedFrozen = 0;
  gameOverTimer = 0;
  frame = 10;
  camX = 0;
  camY = 0;
  stgTime = 0;
  eventId = 0;
  saveRecord.difficulty = 0;
  saveRecord.hexp[2] = 0;
  std::memset(effectTable, 0, sizeof(EffectRecord) * EFFECT_SLOTS);
  std::memset(&areaMap, 0, sizeof areaMap);
  ClearBrokenBlocks();
  for (auto& column : collisionMasks[1]) {
    for (auto& cell : column) cell = 1;
  }
}

void PlaceSolidTile(int column, int row) { areaMap.collisionPlane[column][row] = 1; }

void FillEffectTable() {
  for (int i = 0; i < NO_EFFECT; ++i) effectTable[i].type = 102;
}

int CountLive(int type) { return CountEffectsOfType(type); }

int CountLive(int type, int pattern) {
  int n = 0;
  for (int i = 0; i < NO_EFFECT; ++i) n += effectTable[i].type == type && effectTable[i].pattern == pattern;
  return n;
}

int SpawnPlain(int type, double x, double y) {
  EffectArgs a;
  a.x = x;
  a.y = y;
  a.type = type;
  return Spawn(a);
}
