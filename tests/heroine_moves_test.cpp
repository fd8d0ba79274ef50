// The heroine's attack timeline, stamina, magic payment and choice, and the
// portrait cut-in, driven directly on the real tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "core/frame_dispatcher.h"
#include "devtools/devtools.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/player.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "tile_world.h"

namespace {

// Drives the heroine's moves one step at a time and checks what each step leaves in the global
// tables. ReadyHeroine resets the world, clears the effects and puts her in slot 0 with an attack
// code in atkF; UpdateHeroine acts on that code, and the effects it made are then found by type.
// The stamina, magic and cast tests set entity fields themselves and call the helpers directly,
// while the cut-in test reads the portrait from standTable. The tables and the save record are
// shared, so the reset comes before the values a test sets.
EntityRecord& ReadyHeroine(int code, int facing, int meleeExp) {
  ResetTileWorld();
  ClearAllEffects();
  EntityRecord& h = entityTable[0];
  h.typeCode = 1;
  h.x = 640;
  h.y = 300;
  h.scale = 1.0;
  h.facing = facing;
  h.atkF = code;
  h.air = 2;
  h.maxSp = h.sp = 100000;
  h.tempScale = 1.0;
  saveRecord.hexp[0] = meleeExp;
  sizeUnit = 3.0;
  return h;
}

struct BoxCase {
  const char* name;
  int code, facing, meleeExp;
  double strength, dx, dy;
  int life, subKind;
};

// Facing mirrors the horizontal offset: the third hit's first box is at -57 facing 1 and at 57
// facing 0, behind her both times. Melee experience lengthens the reach, from 57 to 83 for the
// first hit at 600, and at 7500 it adds 2 to the finisher's strength, 2.25 to 4.25.
TEST(HeroineTimeline, HammerBoxesByCodeFacingAndExperience) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  // S = 192 at scale 1; reach 0.75 below melee experience 600, else 1.1.
  const BoxCase cases[] = {
      {"third hit, behind her first", 2, 1, 0, 56, -57, 0, 5, 0},
      {"third hit facing left", 2, 0, 0, 56, 57, 0, 5, 0},
      {"third hit, later box", 9, 1, 0, 32, 57, 0, 5, 0},
      {"first hit", 703, 1, 0, 20, 57, 0, 5, 2},
      {"first hit, longer reach", 703, 1, 600, 20, 83, 0, 5, 2},
      {"second hit", 803, 1, 0, 24, 72, 0, 5, 3},
      {"second hit, middle", 812, 1, 0, 24, 0, 0, 5, 3},
      {"second hit, behind", 815, 1, 0, 42, -72, 0, 5, 3},
      {"fourth hit", 904, 1, 0, 13, 57, 0, 5, 8},
      {"dash attack", 11004, 1, 0, 23, 60, 0, 5, 15},
      {"finisher", 1010, 1, 0, 2.25, 64, 0, 12, 7},
      {"finisher, seasoned", 1010, 1, 7500, 4.25, 94, 0, 12, 7},
      {"air dash", 1302, 1, 0, 6, 64, 0, 12, 11},
      {"air dash, seasoned", 1305, 0, 7500, 8, -94, 0, 12, 11},
      {"down thrust", 1402, 1, 0, 4, 0, 58, 4, 10},
      {"rising attack", 10001, 1, 0, 5.5, 51, 20 - 2.0 / 7 * 117, 3, 13},
      {"slide attack", 12001, 1, 0, 65, 1.125 * 51, 0, 3, 16},
      {"ground spin", 401, 1, 0, 14, 0, 0, 2, 6},
      {"air spin", 201, 1, 0, 21, 0, 0, 2, 1},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& h = ReadyHeroine(c.code, c.facing, c.meleeExp);
    UpdateHeroine(0);
    const EffectRecord& box = EffectView(FindEffectOfType(10));
    // Asserted first, so a step that made no box ends the test before unrelated fields are
    // compared.
    ASSERT_EQ(box.type, 10);
    EXPECT_DOUBLE_EQ(box.strength, c.strength);
    EXPECT_NEAR(box.x - h.x, c.dx, 1e-9);
    EXPECT_NEAR(box.y - h.y, c.dy, 1e-9);
    EXPECT_EQ(box.paramA, c.life);
    EXPECT_EQ(box.pattern, c.subKind);
    EXPECT_EQ(box.side, 1);
    EXPECT_EQ(CountEffectsOfType(10), 1);
  }
}

// A code at its move's end goes to 0, to a recovery code such as -6, or back into a loop, as 1491
// to 1403. A code short of the end comes back unchanged, like 22 in a move that runs to 25.
TEST(HeroineTimeline, SpinsThrustAndTheEndsOfMoves) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  struct EndCase {
    const char* name;
    int code;
    int air;
    int after;       // the code after the step
    int boxes;
    int actionDelay;
  };
  const EndCase cases[] = {
      {"the ground spin ends at 435 without a box", 435, 0, 0, 0, 0},
      {"the air spin is held at 250", 251, 2, 250, 1, 0},
      {"the down thrust loops", 1491, 2, 1403, 0, 0},
      {"the down thrust ends on landing", 1450, 0, 0, 0, 0},
      {"the first hit ends at 732", 732, 0, 0, 0, 0},
      {"the second hit ends at 832 and waits", 832, 0, 0, 0, 18},
      {"the third hit runs to 25", 22, 0, 22, 0, 0},
      {"the dash attack recovers from -6", 11023, 0, -6, 0, 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& h = ReadyHeroine(c.code, 1, 0);
    h.air = c.air;
    UpdateHeroine(0);
    EXPECT_EQ(h.atkF, c.after);
    EXPECT_EQ(CountEffectsOfType(10), c.boxes);
    EXPECT_EQ(h.actionDelay, c.actionDelay);
  }
  // With items 1 and 15 the third hit is three steps shorter.
  EntityRecord& h = ReadyHeroine(22, 1, 0);
  // Code 22 ran on in the table above; now 25 - 3 = 22 is the end, so the code goes to 0 and a
  // wait of 18 starts.
  saveRecord.items[1] = saveRecord.items[15] = 1;
  UpdateHeroine(0);
  EXPECT_EQ(h.atkF, 0);
  EXPECT_EQ(h.actionDelay, 18);
}

TEST(HeroineTimeline, BombThrowAndChargedBlast) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  EntityRecord& h = ReadyHeroine(116, 1, 0);
  UpdateHeroine(0);
  const EffectRecord& bomb = EffectView(FindEffectOfType(3));
  EXPECT_EQ(CountEffectsOfType(3), 1);
  EXPECT_DOUBLE_EQ(bomb.strength, 3);
  EXPECT_NEAR(bomb.x - h.x, 192.0 / 22, 1e-9);
  EXPECT_EQ(bomb.paramE, 500);
  EXPECT_EQ(h.sp, 100000);

  // This reuses slot 0 and clears the effects, so the checks on h and bomb have to come before it.
  EntityRecord& charged = ReadyHeroine(116, 0, 0);
  charged.hammerCharge = 9999;
  charged.hammerChargeExtra = 100;
  UpdateHeroine(0);
  EXPECT_EQ(CountEffectsOfType(3), 0) << "the blast replaces the bomb";
  const EffectRecord& blast = EffectView(FindEffectOfType(103));
  // 23.31 + 11.26 is about 34.57. The 100 is the extra charge held before the step, which the same
  // step raises to 260.
  EXPECT_DOUBLE_EQ(blast.strength, 7.77 * 3 + 100 / 8.88);
  EXPECT_EQ(blast.paramD, 100);
  EXPECT_EQ(blast.paramE, -500);
  EXPECT_EQ(charged.sp, 0) << "a full charge costs the whole stamina share 1.0";
  EXPECT_EQ(charged.hammerChargeExtra, 260);
  EXPECT_EQ(charged.hammerCharge, 0);
}

// ---- stamina ----

TEST(Stamina, SharesTruncateBeforeStatus24) {
  ResetTileWorld();
  gameMode = GAME_MODE_PLAY;
  EntityRecord& h = entityTable[0];
  h.maxSp = h.sp = 100000;
  // 0.25725 * 100000 lands just under 25725 in floating point and is cut to 25724, not rounded;
  // 0.18 / 5 likewise costs 3599 and not 3600.
  SpendStamina(0, 0.25725);
  EXPECT_EQ(h.sp, 100000 - 25724);
  h.sp = 100000;
  SpendStaminaShare(0, 0.18 / 5);
  EXPECT_EQ(h.sp, 100000 - 3599);
  h.sp = 100000;
  // Status 24 multiplies the cost by 4.25: 0.1 is 10000, which becomes 42500.
  h.statusTimers[24] = 100;
  SpendStamina(0, 0.1);
  EXPECT_EQ(h.sp, 100000 - 42500);
  h.statusTimers[24] = 0;
  saveRecord.items[19] = 1;
  // Only 57500 of 100000 is left here, less than a cost of 1.0, yet the answer is true. Spending
  // that cost then stops at 0 instead of going negative.
  EXPECT_TRUE(HasStamina(0, 1.0));
  SpendStamina(0, 1.0);
  EXPECT_EQ(h.sp, 0);
  EXPECT_EQ(h.spExhausted, 1);
  EXPECT_EQ(h.orbitTimer, 80);
  EXPECT_FALSE(HasStamina(0, 0.0)) << "the cost is not looked at";
}

// ---- magic ----

TEST(MagicChoice, StepsOverTypesNotOwned) {
  ResetTileWorld();
  saveRecord.items[14] = saveRecord.items[35] = 1;  // types 2 and 5; type 0 with magic points
  EntityRecord& h = entityTable[0];
  h.magicType = 0;
  magicSelector = 0;
  const int right[] = {2, 5, 0};
  for (int expected : right) {
    // The choice wraps past the last owned type: 0 goes to 2, then 5, then back to 0.
    CycleMagicType(0, 1);
    EXPECT_EQ(h.magicType, expected);
  }
  EXPECT_EQ(magicSelector, 60);
  CycleMagicType(0, -1);
  EXPECT_EQ(h.magicType, 5);
  h.magicType = 77;  // from a damaged save
  CycleMagicType(0, 1);
  EXPECT_EQ(h.magicType, 0);
}

// PayMp takes the points, while CanPayMp is more than a question: it uses up free casts and, on a
// refusal, can spawn a spark and set a lock.
TEST(MagicPoints, FreeCastsBoostAndTheStrongChargedShot) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ResetTileWorld();
  EntityRecord& h = entityTable[0];
  saveRecord.items[8] = 1;
  h.mp = 10000;
  h.castTimer = 5;
  h.castBoosted = 1;
  h.shotPower = 500;
  PayMp(0, 1250);
  EXPECT_EQ(h.mp, 10000 - 1500) << "a cast runs: only the boost";
  h.mp = 10000;
  h.castTimer = 0;
  h.castBoosted = 0;
  // With no cast running, shotPower 500 and item 8 set, the price is 1250 * 1.75 = 2187.5, cut to
  // 2187.
  PayMp(0, 1250);
  EXPECT_EQ(h.mp, 10000 - 2187);
  PayMp(0, 100000);
  EXPECT_EQ(h.mp, 0);

  h.castTimer = 1;
  h.freeCasts = 2;
  // Each call spends one of the two free casts, which is why it succeeds with mp at 0.
  EXPECT_TRUE(CanPayMp(0, 1250));
  EXPECT_TRUE(CanPayMp(0, 1250));
  EXPECT_EQ(h.freeCasts, 0);
  EXPECT_EQ(h.mp, 0);
  SpawnEffect(1.0, 0, 0, 500.7, 200.2, 1.0, 0, 0, 255, EFFECT_COMPANION, 11, 4, 5, 0, 0, 0, 0);
  h.noMpLock = 30;
  EXPECT_FALSE(CanPayMp(0, 1250));
  EXPECT_EQ(CountEffectsOfType(41), 0) << "no spark while the lock runs";
  // With the lock at 0 a refusal makes one spark at the companion, its position cut to whole
  // pixels, and sets the lock to 120 so that further refusals stay quiet for a while.
  h.noMpLock = 0;
  EXPECT_FALSE(CanPayMp(0, 1250));
  const EffectRecord& spark = EffectView(FindEffectOfType(41));
  EXPECT_EQ(spark.x, 500);
  EXPECT_EQ(spark.y, 200);
  EXPECT_EQ(spark.pattern, FindEffectOfType(EFFECT_COMPANION));
  EXPECT_EQ(h.noMpLock, 120);
}

// The drain is half the gauge's maximum, 3500 of 7000, unless the cast is boosted, which takes the
// full 7000. In the cases a boost needs a full gauge, item 26 and the heroine's slot. Free casts
// depend on the type: 2, 1, 3 and 4 for types 0 to 3, while type 5 leaves the count alone.
TEST(CompanionCast, FreeCastsDrainAndTheBoostedCast) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  struct CastCase {
    const char* name;
    int slot, magicType, gauge, boostItem;
    int freeCasts, drain, boosted;
  };
  const CastCase cases[] = {
      {"type 0, gauge half full", 0, 0, 3500, 1, 2, 3500, 0},
      {"type 3, full gauge without item 26", 0, 3, 7000, 0, 4, 3500, 0},
      {"type 2, full gauge with item 26", 0, 2, 7000, 1, 3, 7000, 1},
      {"type 5 keeps its free casts", 0, 5, 7000, 1, 9, 7000, 1},
      {"an enemy never casts boosted", 6, 1, 7000, 1, 1, 3500, 0},
  };
  for (const CastCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetTileWorld();
    saveRecord.items[26] = c.boostItem;
    EntityRecord& e = entityTable[c.slot];
    e.x = 123.5;
    e.magicType = c.magicType;
    // Starts at 9, a count none of the other types sets, so that type 5 leaving it alone can be
    // seen.
    e.freeCasts = 9;
    e.castGaugeMax = 7000;
    e.castGauge = c.gauge;
    e.maxSp = 100000;
    e.sp = 10;
    e.noMpLock = 40;
    StartCast(c.slot);
    EXPECT_EQ(e.castTimer, 1);
    EXPECT_EQ(e.noMpLock, 0);
    EXPECT_EQ(e.freeCasts, c.freeCasts);
    EXPECT_EQ(e.castGaugeDrain, c.drain);
    EXPECT_EQ(e.castBoosted, c.boosted);
    EXPECT_EQ(e.sp, 10 + 44444);
    EXPECT_EQ(e.castX, 123.5);
  }
  ResetTileWorld();
  eventId = 300;
  StartCast(0);
  EXPECT_EQ(entityTable[0].castTimer, 0) << "no cast while an event runs";
  eventId = 0;
}

// ---- cut-ins ----

TEST(PortraitCutIn, RowsCharactersAndTheFreeze) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  struct CutInCase {
    const char* name;
    int type, variant, cutIns, facing;
    int character;
    double targetX, targetY, startX;
    int brows, eyes, mouth, pose, item;
  };
  const CutInCase cases[] = {
      {"1036 variant 3 takes the default row", 1036, 3, 0, 0, 0, 960, 744, 1380, 1, 3, 1, 0, 1},
      {"1036 variant 1", 1036, 1, 0, 0, 0, 960, 744 + 85, 1380, 4, 1, 2, 1, 0},
      {"1037 at its first cut-in", 1037, 0, 0, 1, 0, 320, 744, -100, 6, 5, 12, 0, 0},
      {"1037 from its second", 1037, 0, 1, 1, 0, 320, 744, -100, 4, 1, 5, 0, 0},
      {"the heroine", 1, 0, 0, 1, 24, 320, 808, -100, 1, 1, 1, 0, 0},
      {"1016 sits lower", 1016, 0, 0, 0, 0, 960, 744 - 85, 1380, 3, 3, 2, 0, 0},
      {"1012 listed twice: the later place", 1012, 0, 0, 0, 20, 960, 808, 1380, 1, 3, 1, 0, 1},
  };
  for (const CutInCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetTileWorld();
    // The cast emptied but for the places set here: the other types are
    // found nowhere and take character 0.
    for (int& type : bossTypes) type = 0;
    // The later of places 3 and 20 wins, so the character is 20.
    bossTypes[3] = bossTypes[20] = 1012;
    bossTypes[30] = 1012;  // past the first 27: not looked at
    EntityRecord& e = entityTable[6];
    e.typeCode = c.type;
    e.id = c.variant;
    e.cutInCount = c.cutIns;
    e.facing = c.facing;
    StartPortraitCutIn(6);
    // The row is chosen by the count before it is raised: type 1037 takes one row at 0 and another
    // at 1.
    EXPECT_EQ(e.cutInCount, c.cutIns + 1);
    EXPECT_EQ(cutInTimer, 1);
    const StandRecord& stand = standTable[0];
    EXPECT_EQ(stand.character, c.character);
    // Placed as these arguments place a portrait (with the character's own
    // corrections), here into slot 1.
    ASSERT_EQ(PlacePortrait(1, c.targetX, c.targetY, c.startX, c.targetY - 576, c.character, stand.facing), 1);
    EXPECT_EQ(stand.targetX, standTable[1].targetX);
    EXPECT_EQ(stand.targetY, standTable[1].targetY);
    EXPECT_EQ(stand.x, standTable[1].x);
    EXPECT_EQ(stand.y, standTable[1].y);
    EXPECT_EQ(stand.scale, standTable[1].scale);
    EXPECT_EQ(stand.facing, c.facing == 1 ? -1 : 1);
    EXPECT_EQ(stand.brows, c.brows);
    EXPECT_EQ(stand.eyes, c.eyes);
    EXPECT_EQ(stand.mouth, c.mouth);
    EXPECT_EQ(stand.pose, c.pose);
    EXPECT_EQ(stand.item, c.item);
  }
  bossTypes[3] = bossTypes[20] = bossTypes[30] = 0;

  // The last case left cutInTimer at 1, so without a reset the check for 0 below would fail.
  ResetTileWorld();
  entityTable[6].typeCode = 1117;
  StartPortraitCutIn(6);
  EXPECT_EQ(cutInTimer, 0) << "type 1117 has no cut-in";
  EXPECT_EQ(entityTable[6].cutInCount, 0);

  entityTable[6].typeCode = 1009;
  StartPortraitCutIn(6);
  EXPECT_EQ(standTable[0].character, 10);
  EXPECT_TRUE(IsWorldFrozen());
  // The timer starts at 1 and DrawTalkScene moves it on, so the cut-in survives 79 calls and the
  // 80th ends it.
  for (int f = 0; f < 79; ++f) DrawTalkScene();
  EXPECT_TRUE(IsWorldFrozen());
  DrawTalkScene();
  EXPECT_EQ(cutInTimer, 0);
  EXPECT_FALSE(IsWorldFrozen()) << "the world runs on after the cut-in";
}

// Both checks pin byte 39204, as the start of counter 8 and as the end of the array, so a field or
// padding between them, or a shift of what lies before, fails here.
TEST(SaveRecordLayout, TalkCounterEightLiesJustPastTheCounters) {
  EXPECT_EQ(offsetof(SaveRecord, achievementCounter8), 39204u);
  EXPECT_EQ(offsetof(SaveRecord, achievementCounters) + sizeof(SaveRecord{}.achievementCounters), 39204u);
}

}  // namespace
