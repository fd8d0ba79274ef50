#include "effect_test_support.h"

#include <cstring>

#include "core/frame_dispatcher.h"
#include "effect_behaviours/effect_behaviours.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

void StartEffectWorld() {
  ResetTileWorld();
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
}

void FillEffectTable() {
  for (int i = 0; i < NO_EFFECT; ++i) effectTable[i].type = 102;
}

int CountLive(int type) { return CountEffectsOfType(type); }

int CountLive(int type, int pattern) {
  int n = 0;
  for (int i = 0; i < NO_EFFECT; ++i) n += effectTable[i].type == type && effectTable[i].pattern == pattern;
  return n;
}

std::vector<int> SlotsOf(int type, int pattern) {
  std::vector<int> slots;
  for (int i = 0; i < NO_EFFECT; ++i) {
    if (effectTable[i].type == type && effectTable[i].pattern == pattern) slots.push_back(i);
  }
  return slots;
}

int SpawnPlain(int type, double x, double y) {
  EffectArgs a;
  a.x = x;
  a.y = y;
  a.type = type;
  return Spawn(a);
}

void StepEffectOnce(int slot) {
  RegisterEffectBehaviours();
  EffectRecord& e = effectTable[slot];
  e.age += 1;
  EffectStep step;
  if (EffectTypeStep typeStep = FindEffectTypeStep(e.type)) typeStep(slot, step);
  MoveEffect(slot, step);
  RetireEffectIfDead(slot, step);
}

int SpawnOwned(int type, int owner, int side, double x, double y) {
  EffectArgs a;
  a.type = type;
  a.owner = owner;
  a.side = side;
  a.x = x;
  a.y = y;
  return Spawn(a);
}

EntityRecord& PlaceActor(int slot, int type, int id, int time) {
  EntityRecord& e = entityTable[slot];
  std::memset(&e, 0, sizeof e);
  e.typeCode = type;
  e.id = id;
  e.hp = e.maxHp = 100;
  e.active = 1;
  e.scale = e.timeScale = e.speedScale = 1.0;
  e.gravity = 0.75;
  e.x = 600;
  e.y = 300;
  e.facing = 1;
  e.time = time;
  e.aliveFrames = 500;
  return e;
}
