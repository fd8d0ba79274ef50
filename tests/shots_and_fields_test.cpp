// Shots, fields, rings and blasts: the shot's fade and probes, its aim, the
// side projectile's marker in the kit trace, the slow field's duration, the
// ring's harmless opening and the beam hit boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "hit_test_support.h"
#include "test_support.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// The spawn call takes no visual, so it is written into the new record through the callback. The
// value returned is the index into effectTable that the tests step and read.
int SpawnOf(int type, int owner, int side, double x, double y, int visual) {
  return AfterSpawn(SpawnOwned(type, owner, side, x, y), [&](EffectRecord& e) { e.visual = visual; });
}

// Speed 0 keeps the first shot in place, so only its own fade can end it. Shrinking by 0.3 from
// size 2.0 takes seven steps, 24 to 30, because six leave 0.2 and the seventh goes below zero.
TEST(Shot, Visual71FadesWithoutDebrisAWallGivesDebris) {
  StartEffectWorld();
  const int fading = SpawnOf(13, 0, 1, 400, 300, 71);
  effectTable[fading].size = 2.0;
  effectTable[fading].speed = 0;
  int age = 0;
  // The cap of 100 turns a shot that never ends into a failed expectation instead of an endless
  // loop.
  while (effectTable[fading].type == 13 && age < 100) {
    StepEffectOnce(fading);
    ++age;
  }
  EXPECT_EQ(age, 30) << "from step 24 it shrinks by 0.3 a step";
  EXPECT_EQ(CountLive(14), 0);

  StartEffectWorld();
  FillShape(8, 8, 1, 10, 1);  // a wall at x 512..575
  // The shot starts 7 short of the wall's edge at 512, so ending on its first step shows that it
  // reacts to the wall ahead of its own position.
  const int blocked = SpawnOf(13, 0, 1, 505, 300, 70);
  StepEffectOnce(blocked);
  EXPECT_EQ(effectTable[blocked].type, 0);
  EXPECT_EQ(CountLive(14), 3) << "the debris of visual 70";
}

// One flag serves both expectations: the shot ends exactly when the block breaks. For kinds 5 and
// 1 it has to survive the step and leave the block whole.
TEST(Shot, BreaksBlocksOfKinds4And6AndEnds) {
  struct Case {
    int kind;
    bool ends;
  };
  for (const Case& c : {Case{4, true}, Case{6, true}, Case{5, false}, Case{1, false}}) {
    SCOPED_TRACE(c.kind);
    StartEffectWorld();
    SetEventCell(6, 5, c.kind);
    SetTileCell(1, 6, 5, 9);
    const int shot = SpawnOf(13, 0, 1, 395, 330, 12);  // its probes reach into tile (6, 5)
    StepEffectOnce(shot);
    EXPECT_EQ(effectTable[shot].type == 0, c.ends);
    EXPECT_EQ(GetBrokenBlockCell(6, 5) > 0, c.ends);
  }
}

// Angles are in degrees with y growing downwards. From (300, 300) the enemy at (500, 500) lies 200
// right and 200 down, which gives 45, and the heroine at (100, 300) lies straight left, which
// gives 180.
TEST(Shot, Visual82AimsOnlyInABossBattle) {
  struct Case {
    const char* name;
    int bossBattle;
    bool enemy;
    double angle;
  };
  const Case cases[] = {
      {"no boss battle", 0, true, 33},
      {"at the enemy", 1, true, 45},
      {"no enemy: at the heroine", 1, false, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartEffectWorld();
    bossBattle = c.bossBattle;
    entityTable[0].x = 100;
    entityTable[0].y = 300;
    if (c.enemy) {
      EntityRecord& e = entityTable[6];
      e.typeCode = 1099;
      e.active = 1;
      e.hp = 10;
      e.time = 5;
      e.x = 500;
      e.y = 500;
    }
    const int shot = SpawnOf(13, 46, 1, 300, 300, 82);
    // The starting angle matches neither target, so the row without a boss battle, where an enemy
    // is present, shows that no aiming took place.
    effectTable[shot].angle = 33;
    StepEffectOnce(shot);
    EXPECT_NEAR(effectTable[shot].angle, c.angle, 1e-9);
  }
}

class SideProjectile : public EffectSheetTest {};

TEST_F(SideProjectile, MarkerDrawnFromTheUpdateForItsFirst79StepsOnOrOffScreen) {
  StartEffectWorld();
  SetKitTrace(true);
  // Drops whatever was drawn before the first step, so each later take holds the lines of one step
  // only.
  TakeKitDrawLines();
  const int slot = SpawnOf(28, -1, 2, 3000, 300, 19);  // far right, off screen
  effectTable[slot].angle = 180;
  int stepsWithMarker = 0;
  for (int k = 0; k < 90 && effectTable[slot].type == 28; ++k) {
    frame += 1;
    StepEffectOnce(slot);
    const std::vector<std::string> lines = TakeKitDrawLines();
    // The loop runs past the marker's last step, and steps that draw nothing are left out of the
    // count.
    if (lines.empty()) continue;
    ++stepsWithMarker;
    EXPECT_EQ(lines.size(), 2u) << "alpha, then additive";
    EXPECT_NE(lines[0].find(" 1248 "), std::string::npos) << lines[0];
  }
  EXPECT_EQ(stepsWithMarker, 79);
  EXPECT_EQ(CountLive(21, 7), 0) << "no trail while off screen";
  // After 90 steps it has moved 270 to the left, as much as 30 steps of 9, to x 2730. That is
  // still off screen, so the absence of a trail holds for the whole run.
  EXPECT_DOUBLE_EQ(effectTable[slot].x, 3000 - 9 * (90 - 60));
}

TEST(SideProjectileTrail, OnePuffPerStepOnScreenEachFadingInFourSteps) {
  StartEffectWorld();
  const int slot = SpawnOf(28, -1, 2, 600, 300, 19);
  StepEffectOnce(slot);
  ASSERT_EQ(CountLive(21, 7), 1);
  int puff = -1;
  // The assertion above guarantees one live puff, so the search finds an index before it is used.
  // NO_EFFECT serves as the bound of the table.
  for (int i = 0; i < NO_EFFECT; ++i) {
    if (effectTable[i].pattern == 7) puff = i;
  }
  // Only the puff is stepped, so the projectile leaves no further puffs and its hit height below
  // is that of its first step.
  for (int k = 0; k < 4; ++k) StepEffectOnce(puff);
  EXPECT_EQ(effectTable[puff].type, 0);
  EXPECT_EQ(effectTable[slot].hitHeight, 16);
}

TEST(SlowField, DurationByKindItemAndOwnerSteps) {
  struct Case {
    const char* name;
    int paramA;
    int items5;
    double stepFactor;
    int duration;
  };
  // Two owner steps leave the plain 210 unchanged, while three double it to 420.
  const Case cases[] = {
      {"plain", 0, 0, 1, 210},        {"item 5", 0, 1, 0, 292}, {"owner at two steps", 0, 0, 2, 210},
      {"owner at three steps", 0, 0, 3, 420}, {"small", 1, 0, 0, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartEffectWorld();
    saveRecord.items[5] = c.items5;
    entityTable[0].stepFactor = c.stepFactor;
    const int field = SpawnOf(34, 0, 0, 500, 500, 38);
    effectTable[field].paramA = c.paramA;
    effectTable[field].size = 0;
    // Steps exactly up to the duration. The field must still be open then, having grown from size
    // 0, and the very next step must make it smaller.
    for (int age = 1; age <= c.duration; ++age) StepEffectOnce(field);
    const double open = effectTable[field].size;
    EXPECT_GT(open, 0.4);
    StepEffectOnce(field);
    EXPECT_LT(effectTable[field].size, open) << "closing after its duration";
  }
}

TEST(ExpandingRing, HarmlessForItsFirstFourSteps) {
  StartEffectWorld();
  const int ring = SpawnOf(65, 0, 1, 500, 500, 96);
  effectTable[ring].size = 0.25;
  for (int age = 1; age <= 4; ++age) {
    StepEffectOnce(ring);
    EXPECT_EQ(effectTable[ring].hitWidth, -33) << age;
  }
  StepEffectOnce(ring);
  // The fifth step's box reflects four growths of 0.275: 0.25 + 1.1 = 1.35, times 35.5 is 47.925,
  // cut to 47.
  EXPECT_EQ(effectTable[ring].hitWidth, TruncToInt((0.25 + 4 * 0.275) * 35.5));
}

// Each box gets its width on the first step and is gone after the second, so it exists for a
// single step. The enemy's box is a type 21 effect told apart by its pattern, which has to be set
// before that first step.
TEST(BeamHitBoxes, EndAtTheirSecondStep) {
  StartEffectWorld();
  const int player = SpawnOf(48, 0, 1, 500, 500, -1);
  const int enemy = SpawnOf(21, 5, 2, 500, 500, 0);
  effectTable[enemy].pattern = -97;
  StepEffectOnce(player);
  StepEffectOnce(enemy);
  EXPECT_EQ(effectTable[player].hitWidth, 16);
  EXPECT_EQ(effectTable[enemy].hitWidth, 1);
  StepEffectOnce(player);
  StepEffectOnce(enemy);
  EXPECT_EQ(effectTable[player].type, 0);
  EXPECT_EQ(effectTable[enemy].type, 0);
}

// The screen blast of the quick item strikes, at its fourth step, every
// living enemy once through the hit resolution, wherever it stands; the
// defeated, the inactive, the spent and the player side are spared.
TEST(ScreenBlast, StrikesEveryLivingEnemyOnceAtItsFourthStepOffScreenToo) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartHitWorld();
  struct Victim {
    const char* name;
    int slot;
    double x, y;
    int defeat, active, hp;
    bool struck;
  };
  // The last two rows match the first in everything but the slot, so they show that the blast
  // picks its victims by slot as well as by their state.
  const Victim victims[] = {
      {"on screen", kHitEnemy, 700, 300, 0, 1, 10000, true},
      {"far off screen", 6, 20000, -5000, 0, 1, 10000, true},
      {"the last slot", LAST_SPAWN_SLOT, -9000, 9000, 0, 1, 10000, true},
      {"defeated", 7, 700, 300, 1, 1, 10000, false},
      {"inactive", 8, 700, 300, 0, 0, 10000, false},
      {"no hp left", 9, 700, 300, 0, 1, 0, false},
      {"a player slot", 2, 700, 300, 0, 1, 10000, false},
      {"never spawned into", 97, 700, 300, 0, 1, 10000, false},
  };
  // A copy by value, so every victim starts from the same record and differs only in the fields
  // set below.
  const EntityRecord enemy = entityTable[kHitEnemy];
  for (const Victim& v : victims) {
    EntityRecord& e = entityTable[v.slot];
    e = enemy;
    e.x = v.x;
    e.y = v.y;
    e.defeat = v.defeat;
    e.active = v.active;
    e.hp = v.hp;
    e.maxHp = 10000;
  }
  const int blast = SpawnEffect(425.0, HEROINE_SLOT, 0, 600, 300, 200.0, 0, 0, 1, 97, 176, 6, 0, 0, 0, 0, -1);
  ASSERT_GE(blast, 0);
  for (int age = 1; age <= 12; ++age) {
    StepEffectOnce(blast);
    for (const Victim& v : victims) {
      const EntityRecord& e = entityTable[v.slot];
      // Checked at every age up to 12, so a strike before the fourth step fails the test, and so
      // does a second one after it.
      const bool hit = v.struck && age >= 4;
      EXPECT_EQ(e.hitCountAll, hit ? 1 : 0) << v.name << " at age " << age;
      EXPECT_EQ(e.hp < v.hp, hit) << v.name << " at age " << age;
    }
  }
  EXPECT_EQ(effectTable[blast].type, 97) << "it fades for a while yet";
}

}  // namespace
