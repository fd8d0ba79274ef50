/*
 * Puts the shared game state into a known condition for the effect tests and wraps spawning,
 * counting and stepping in short calls. The helpers work on the real global tables, so what one
 * test leaves behind is there for the next until StartEffectWorld or StartEffectSteps runs.
 * Effects then come either through Spawn, which applies its own rules, or by writing a slot
 * directly, after which the free-slot index must be invalidated.
 */
#include "effect_test_support.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_behaviours/effect_behaviours.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "test_support.h"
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

void StartEffectSteps() {
  StartEffectWorld();
  for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
  InvalidateEffectSlotIndex();
  RegisterEffectBehaviours();
  ClearRandomIntQueue();
}

EffectRecord& PutEffect(int slot, int type, int visual, double x, double y) {
  EffectRecord& e = effectTable[slot];
  e = EffectRecord{};
  e.type = type;
  e.visual = visual;
  e.x = x;
  e.y = y;
  e.size = 1.0;
  e.sizeY = -10000;
  e.life = 255;
  e.owner = -1;
  // Dated one frame back so that the effect does not count as made in the current frame and wait
  // for the next one.
  e.spawnFrame = frame - 1;
  InvalidateEffectSlotIndex();  // written in place, not spawned
  return e;
}

void FillEffectTable() {
  // Stops short of NO_EFFECT, so the blank slot keeps its type 0.
  for (int i = 0; i < NO_EFFECT; ++i) effectTable[i].type = 102;
  InvalidateEffectSlotIndex();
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

// Age goes up first, so a new effect's type step sees age 1. The same EffectStep then passes from
// the type step to the motion and the death check; a type without a step leaves it at its
// defaults.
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

void UsePlainEffectSheet(const ScratchFolder& folder) {
  std::vector<std::uint8_t> rgba(512 * 512 * 4, 255);
  folder.Write("pack/gfx/obj/eff/effect_a.png", EncodePngBytes(512, 512, rgba));
  graphicSlotState[5] = 0;
  graphicHandles[5] = 0;
}

void EffectSheetTest::SetUp() {
  // A fatal failure here leaves SetUp early, and the test body is then not run.
  ASSERT_TRUE(kit_.ok());
  UsePlainEffectSheet(folder_);
}

void EffectSheetTest::TearDown() { SetKitTrace(false); }
