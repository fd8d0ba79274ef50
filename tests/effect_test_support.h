// Shared set-up of the effect tests: a world in play on the real tables.
#pragma once

#include <gtest/gtest.h>
#include <vector>

#include "effects/effects.h"
#include "entities/entities.h"
#include "test_support.h"

// A fresh world in play: the tile world of tile_world.h (a blank map, shape
// 1 fully solid), nothing frozen, frame 10, the camera at the world's origin.
void StartEffectWorld();
// StartEffectWorld with an empty effect table, the behaviours registered and
// no random results waiting.
void StartEffectSteps();
// An effect written straight into a slot (the slot index varies many
// behaviours and visuals), made before this frame: owner none, harmless, at
// (x, y), size 1.0 (sizeY as size), life 255; the rest 0.
EffectRecord& PutEffect(int slot, int type, int visual, double x, double y);
// Fills every spawnable slot (0..2998) with a harmless type-102 effect.
void FillEffectTable();
// Number of live effects of a type and, when pattern is given, a pattern.
int CountLive(int type);
int CountLive(int type, int pattern);
// The slots of the live effects of a type and pattern, lowest first.
std::vector<int> SlotsOf(int type, int pattern);
// Spawns a plain effect at (x, y) with spawn defaults but the type.
int SpawnPlain(int type, double x, double y);
// One update step of one effect as the effect update runs it (its age, its
// type's step, the shared motion and death), whatever the frame.
void StepEffectOnce(int slot);
// An effect of the type with an owner and a side at (x, y), spawn defaults
// otherwise.
int SpawnOwned(int type, int owner, int side, double x, double y);
// An active entity of the type and variant written over the slot: 100 hp,
// scale and speed factors 1.0, gravity 0.75, at (600, 300) facing right, its
// clock at time and 500 steps old (old enough to jump).
EntityRecord& PlaceActor(int slot, int type, int id, int time);
// A plain white effect sheet (graphic slot 5, 512 x 512) written into the
// scratch folder, to be loaded afresh by the next draw from it.
void UsePlainEffectSheet(const ScratchFolder& folder);
// The headless kit in a scratch folder with the plain effect sheet, for
// tests of effects that draw from their update; the kit's trace is off again
// at the end.
class EffectSheetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ScratchFolder folder_;
  HeadlessKit kit_;
};
