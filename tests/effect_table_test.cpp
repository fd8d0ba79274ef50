// The effect table: spawning with its owner scaling and refusals, the hit
// rules, the finders, the emote icon and the checked accessors.
#include <gtest/gtest.h>

#include <cstring>

#include "core/frame_dispatcher.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/save_files.h"

namespace {

// One row of the spawn table. The setup runs on a fresh world just before the spawn; when made is
// false the three want fields are never read, so their zeros are filler.
struct SpawnCase {
  const char* name;
  void (*setup)();
  int owner;
  int side;
  int layer;
  bool made;
  int wantOwner;
  double wantStrength;
  int wantLayer;
};

// Each row spawns with strength 10, so the wanted strength is 10 times whatever factor the owner's
// type brings. The rows with owners 0, -1 and 2 put type 1011 into a slot and still expect 10,
// which pins down that the factor depends on the slot as well as on the type.
TEST(SpawnEffect, RefusalsOwnersScalingAndLayers) {
  const SpawnCase cases[] = {
      {"a full table refuses though slot 2999 is free", [] { FillEffectTable(); }, -1, 0, 2, false, 0, 0, 0},
      {"a frozen world refuses", [] { worldHeld = 1; }, -1, 0, 2, false, 0, 0, 0},
      {"owner 150 is owner 4 and scaled by slot 4's type", [] { entityTable[4].typeCode = 1011; }, 150, 2, 2, true,
       4, 10 * 0.8, 2},
      {"owner 0 is never scaled", [] { entityTable[0].typeCode = 1011; }, 0, 1, 2, true, 0, 10, 2},
      {"owner -1 is never scaled", [] { entityTable[0].typeCode = 1011; }, -1, 0, 2, true, -1, 10, 2},
      {"1011 in a player slot is not an enemy", [] { entityTable[2].typeCode = 1011; }, 2, 1, 2, true, 2, 10, 2},
      {"1037 in mode 150 at difficulty 3",
       [] {
         // At difficulty 3 the second factor is 0.88 - 0.03 = 0.85, so strength 10 comes out as 10
         // * 0.4675 * 0.85 = 3.97375.
         entityTable[5].typeCode = 1037;
         entityTable[5].mode = 150;
         saveRecord.difficulty = 3;
       },
       5, 2, 2, true, 5, 10 * 0.4675 * (0.88 - 0.01 * 3), 2},
      {"1037 in mode 500",
       [] {
         entityTable[5].typeCode = 1037;
         entityTable[5].mode = 500;
       },
       5, 2, 2, true, 5, 10 * 0.61, 2},
      {"1043 in area 7 draws on layer 4",
       [] {
         // With difficulty 0 the factor is 0.7 * 0.2 = 0.14 and the strength 1.4. The spawn asks
         // for layer 2 and gets 4; the next row shows that the area alone does not do this, as
         // owner -1 keeps layer 2.
         entityTable[6].typeCode = 1043;
         currentArea = 7;
       },
       6, 2, 2, true, 6, 10 * ((0.7 - 0.022 * 0) * 0.2), 4},
      {"owner -1 in area 7 keeps its layer", [] { currentArea = 7; }, -1, 2, 2, true, -1, 10, 2},
      {"1033 variant 1", [] {
         entityTable[9].typeCode = 1033;
         entityTable[9].id = 1;
       },
       9, 2, 5, true, 9, 10 * 0.45, 5},
  };
  for (const SpawnCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset has to come before the row's setup, or it would wipe the very values the row puts
    // in place.
    StartEffectWorld();
    c.setup();
    // Taken by value after the setup, so the later byte comparison shows that neither a refused
    // nor a successful spawn wrote into the blank slot.
    const EffectRecord blankBefore = EffectView(NO_EFFECT);
    const int slot = SpawnEffect(10, c.owner, c.side, 100, 200, 1.5, 3, 45, 200, 21, 27, c.layer, 1, 2, 3, 4, 5);
    EXPECT_EQ(slot >= 0, c.made);
    EXPECT_EQ(std::memcmp(&blankBefore, &EffectView(NO_EFFECT), sizeof(EffectRecord)), 0);
    if (slot < 0) continue;
    const EffectRecord& e = EffectView(slot);
    EXPECT_EQ(e.owner, c.wantOwner);
    EXPECT_DOUBLE_EQ(e.strength, c.wantStrength);
    EXPECT_EQ(e.layer, c.wantLayer);
  }
}

// Slot 0 is occupied and slot 1 holds leftover bytes, so the spawn must pick slot 1 and overwrite
// the whole record; a field it left alone would still show the 0x5A pattern.
TEST(SpawnEffect, FillsTheFirstFreeSlotWholeOverWhatWasThere) {
  StartEffectWorld();
  SpawnPlain(102, 0, 0);
  std::memset(&effectTable[1], 0x5A, sizeof(EffectRecord));
  effectTable[1].type = 0;
  // The type was cleared by hand, so the index of free slots has to be told before slot 1 can be
  // handed out again.
  NoteEffectFreed(1);
  frame = 40;
  const int slot = SpawnEffect(2, -1, -1, 10, 20, 1.5, 3, 45, 200, 21, 27, 5, 1, 2, 3, 4, 5);
  ASSERT_EQ(slot, 1);
  const EffectRecord& e = effectTable[1];
  EXPECT_EQ(e.spawnFrame, 39) << "side -1 counts as made a frame earlier";
  EXPECT_EQ(e.side, -1);
  EXPECT_EQ(e.sizeY, -10000);
  EXPECT_EQ(e.hitWidth, 1);
  EXPECT_EQ(e.hitHeight, 1);
  EXPECT_EQ(e.target, -1);
  EXPECT_EQ(e.age, 0);
  EXPECT_EQ(e.delay, 0);
  EXPECT_EQ(e.turnSide, 0);
  EXPECT_EQ(e.hitRule, 999);
  for (double v : e.fvals) EXPECT_EQ(v, 0);
  // The last five arguments are 1 to 5, and 1 + 2 + 3 + 4 + 5 = 15.
  EXPECT_EQ(e.paramA + e.pattern + e.paramC + e.paramD + e.paramE, 15);
  EXPECT_EQ(e.life, 200);
  EXPECT_EQ(e.visual, 27);
}

// A spawn whose type is 0 or less fills its slot but leaves it free: the next
// spawn takes that same slot, as a walk of the table from slot 0 finds it.
TEST(SpawnEffect, ASpawnOfNoLiveTypeLeavesItsSlotFree) {
  StartEffectWorld();
  ClearAllEffects();
  ASSERT_EQ(SpawnPlain(102, 0, 0), 0);
  for (int type : {0, -3}) {
    ASSERT_EQ(SpawnPlain(type, 0, 0), 1) << type;
    EXPECT_EQ(SpawnPlain(102, 0, 0), 1) << "after a spawn of type " << type;
    // The spawn of type 102 just above made slot 1 live, so it is freed again to give the next
    // type the same start.
    effectTable[1].type = 0;
    NoteEffectFreed(1);
  }
  CheckEffectSlotIndex();
}

// Inputs and wanted result of one hit rule. Type 10 is decided by its pattern, type 16 by stgTime,
// fvals[4] and paramA together.
struct HitRuleCase {
  int type;
  int pattern;
  double fval4;
  int paramA;
  int stgTime;
  int rule;
};

// For type 16 a stgTime other than 0 gives -1 whatever the rest holds. At stgTime 0 the pair
// fvals[4] 1.0 and paramA 4 gives -5, while lowering either one, to 0.5 or to 3, gives -1002. Type
// 3 stays at -10 even with stgTime 9.
TEST(SetEffectHitRule, EveryRow) {
  const HitRuleCase cases[] = {
      {3, 0, 0, 0, 0, -10},      {103, 0, 0, 0, 0, -10},    {10, 0, 0, 0, 0, 5},      {10, 1, 0, 0, 0, 6},
      {10, 2, 0, 0, 0, 3},       {10, 3, 0, 0, 0, 4},       {10, 6, 0, 0, 0, 10},     {10, 7, 0, 0, 0, -7},
      {10, 8, 0, 0, 0, 7},       {10, 10, 0, 0, 0, -2},     {10, 11, 0, 0, 0, -7},    {10, 13, 0, 0, 0, -2},
      {10, 15, 0, 0, 0, 3},      {10, 16, 0, 0, 0, -3},     {10, 4, 0, 0, 0, 999},    {10, -1, 0, 0, 0, 999},
      {13, 0, 0, 0, 0, -1000},   {16, 0, 1.0, 4, 0, -5},    {16, 0, 1.0, 3, 0, -1002}, {16, 0, 0.5, 4, 0, -1002},
      {16, 0, 1.0, 4, 1, -1},    {16, 0, 0, 0, 7, -1},      {27, 0, 0, 0, 0, 1},      {37, 0, 0, 0, 0, -1},
      {39, 0, 0, 0, 0, -1},      {42, 0, 0, 0, 0, -1},      {44, 0, 0, 0, 0, -1},     {45, 0, 0, 0, 0, -1},
      {46, 0, 0, 0, 0, -1},      {48, 0, 0, 0, 0, -1},      {43, 0, 0, 0, 0, 0},      {65, 0, 0, 0, 0, -1001},
      {21, 0, 0, 0, 0, 999},     {0, 0, 0, 0, 0, 999},      {3, 0, 0, 0, 9, -10},
  };
  for (const HitRuleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " pattern " << c.pattern << " stgTime " << c.stgTime);
    StartEffectWorld();
    stgTime = c.stgTime;
    EffectRecord& e = effectTable[7];
    e.type = c.type;
    e.pattern = c.pattern;
    e.fvals[4] = c.fval4;
    e.paramA = c.paramA;
    // No row expects 12345, so a call that writes nothing cannot pass by accident.
    e.hitRule = 12345;
    SetEffectHitRule(7);
    EXPECT_EQ(e.hitRule, c.rule);
  }
  SetEffectHitRule(-1);
  SetEffectHitRule(NO_EFFECT);
  EXPECT_EQ(EffectView(NO_EFFECT).hitRule, 0) << "nothing is written into the blank slot";
}

// Type 13 has rule -1000 by the table above. The update works the rule out again from the type, so
// a -1 written by hand is gone after the next pass.
TEST(SetEffectHitRule, ADirectWriteLastsOneStep) {
  StartEffectWorld();
  const int slot = SpawnPlain(13, 100, 100);
  effectTable[slot].hitRule = -1;
  frame += 1;
  UpdateEffects();
  EXPECT_EQ(effectTable[slot].hitRule, -1000);
}

TEST(EffectFinders, CountFindKillAndClear) {
  StartEffectWorld();
  // The spawns fill slots 0 to 4 in order: type 5 sits in 0, 2 and 4, type 11 in 1 and 3. The slot
  // numbers below rest on this.
  for (int type : {5, 11, 5, 11, 5}) SpawnPlain(type, 0, 0);
  effectTable[1].owner = 2;
  effectTable[3].owner = 0;
  effectTable[NO_EFFECT].type = 5;  // a stray write into the blank slot is never counted
  EXPECT_EQ(CountEffectsOfType(5), 3);
  effectTable[NO_EFFECT].type = 0;
  EXPECT_EQ(FindEffectOfType(11), 1);
  // A finder that misses returns NO_EFFECT rather than the -1 of a refused spawn, so its result
  // can go straight into EffectView and reads as a blank record.
  EXPECT_EQ(FindEffectOfType(77), NO_EFFECT);
  EXPECT_EQ(EffectView(FindEffectOfType(77)).x, 0);
  EXPECT_EQ(FindEffectOfTypeAndOwner(11, 0), 3);
  EXPECT_EQ(FindEffectOfTypeAndOwner(11, 1), NO_EFFECT);
  effectTable[4].life = 90;
  // Killing only sets life to 0. The type stays until the effect is retired, which is why the
  // count under event 405 is still 3 and not 2.
  EXPECT_TRUE(KillEffectOfType(5));
  EXPECT_EQ(effectTable[0].life, 0);
  EXPECT_EQ(effectTable[2].life, 255) << "only the lowest slot of the type";
  EXPECT_EQ(effectTable[4].life, 90);
  EXPECT_FALSE(KillEffectOfType(77));
  EXPECT_EQ(EffectView(NO_EFFECT).life, 0);

  eventId = 405;
  ClearAllEffects();
  EXPECT_EQ(CountEffectsOfType(5), 3) << "event 405 keeps every effect";
  eventId = 0;
  ClearAllEffects();
  EXPECT_EQ(CountEffectsOfType(5) + CountEffectsOfType(11), 0);
}

TEST(EffectAccessors, OutOfRangeSlotsReadBlankAndTakeNoWrites) {
  StartEffectWorld();
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
  // negating it would not give an int constant.
  for (int slot : {-1, NO_EFFECT, 3000, -2147483647 - 1, 2147483647}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(EffectPtr(slot), nullptr);
    EXPECT_EQ(EffectView(slot).type, 0);
  }
  EXPECT_NE(EffectPtr(0), nullptr);
  EXPECT_NE(EffectPtr(2998), nullptr);
  EffectRecord e{};
  e.owner = -1;
  EXPECT_EQ(OwnerView(e).typeCode, 0);
  e.owner = 4;
  entityTable[4].typeCode = 1016;
  EXPECT_EQ(OwnerView(e).typeCode, 1016);
  bool called = false;
  // AfterSpawn hands the slot number back, so it can wrap a spawn directly; on -1 there is no
  // record to pass and the callback is skipped.
  EXPECT_EQ(AfterSpawn(-1, [&](EffectRecord&) { called = true; }), -1);
  EXPECT_FALSE(called);
}

TEST(SpawnEmoteIcon, FollowsItsTargetOrMakesNothing) {
  StartEffectWorld();
  EXPECT_EQ(SpawnEmoteIcon(0, 0, 1, EFFECT_COMPANION, 0, -90, 1, 80), -1) << "no companion out: no balloon";
  EXPECT_EQ(CountEffectsOfType(20), 0);

  const int companion = SpawnPlain(EFFECT_COMPANION, 50, 50);
  int slot = SpawnEmoteIcon(0, 0, 1, EFFECT_COMPANION, 0, -90, 1, 80);
  ASSERT_GE(slot, 0);
  // The icon keeps the slot number of the effect it follows in its pattern field.
  EXPECT_EQ(effectTable[slot].pattern, companion);
  EXPECT_EQ(effectTable[slot].fvals[6], 80);
  EXPECT_EQ(effectTable[slot].type, 20);
  EXPECT_EQ(effectTable[slot].visual, 15);
  EXPECT_EQ(effectTable[slot].life, 1);
  EXPECT_EQ(effectTable[slot].size, 2.5);
  EXPECT_EQ(effectTable[slot].paramD, -90);
  // A second icon on the same companion does not replace the first, hence the count of 2 below.
  slot = SpawnEmoteIcon(0, 0, 1, EFFECT_COMPANION, 0, -70, 5, 0);
  EXPECT_EQ(effectTable[slot].pattern, companion);

  EXPECT_EQ(SpawnEmoteIcon(0, 0, 0, -1, 0, -90, 1, 0), -1);
  EXPECT_EQ(CountEffectsOfType(20), 2);

  // The game over's icon over the companion: the world is frozen, so nothing
  // is made and nothing is written anywhere.
  gameOverTimer = 2;
  const EffectRecord blankBefore = EffectView(NO_EFFECT);
  EXPECT_EQ(SpawnEmoteIcon(0, 0, 1, EFFECT_COMPANION, 0, -90, 1, 80), -1);
  EXPECT_EQ(CountEffectsOfType(20), 2);
  EXPECT_EQ(std::memcmp(&blankBefore, &EffectView(NO_EFFECT), sizeof(EffectRecord)), 0);
}

}  // namespace
