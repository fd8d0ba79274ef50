// The bullets of the arena enemies and of the boss effects, the thrown bomb
// and the strike column, each stepped on the real table as the effect update
// runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/math_random.h"
#include "effect_behaviours/bomb_and_strike_column.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// The pattern number selects how the bullet moves. Parameters beyond these arguments are written
// into the table record by the tests, which has to happen before the first step.
int SpawnBullet(int pattern, double x, double y, double size, double speed, double angle) {
  EffectArgs a;
  a.owner = 10;
  a.side = 2;
  a.x = x;
  a.y = y;
  a.size = size;
  a.speed = speed;
  a.angle = angle;
  a.type = EFFECT_PATTERN;
  a.visual = 96;
  a.pattern = pattern;
  return Spawn(a);
}

// Variant 3 runs six steps ahead of variant 0: growth from 44 instead of 50, fading from 41
// instead of 47. In both, the fade begins three steps before the growth.
TEST(ArenaEnemyBullets, ShockRingSwellsThenGrowsAndFadesByVariant) {
  struct Case {
    int variant;
    int growsFrom;
    int fadesFrom;
  };
  for (const Case& c : {Case{0, 50, 47}, Case{3, 44, 41}}) {
    SCOPED_TRACE(c.variant);
    StartEffectWorld();
    const int slot = SpawnBullet(37373, 600, 300, 0.25, 0, 0);
    EffectRecord& b = effectTable[slot];
    b.paramA = c.variant;
    int firstGrowth = -1;
    int firstFade = -1;
    int lastBox = 0;
    int endAge = -1;
    for (int age = 1; age <= 120 && b.type != 0; ++age) {
      const double size = b.size;
      const int life = b.life;
      StepEffectOnce(slot);
      // Growth of more than a tenth in one step marks the fast phase; the swelling before it stays
      // under that.
      if (firstGrowth < 0 && b.size > size * 1.1) firstGrowth = age;
      if (firstFade < 0 && b.life < life) firstFade = age;
      if (age < c.growsFrom) {
        ASSERT_EQ(b.hitWidth, -33) << "no hit while it swells";
      }
      lastBox = b.hitWidth;
      if (b.type == 0) endAge = age;
    }
    EXPECT_EQ(firstGrowth, c.growsFrom);
    EXPECT_EQ(firstFade, c.fadesFrom);
    if (c.variant == 0) {
      EXPECT_EQ(endAge, 66);
      EXPECT_NEAR(lastBox, 251, 2);
    }
  }
}

// paramC picks the strand, and the two mirror each other about y 300. At difficulty 5 the
// amplitude is 80 + 2 * 5 = 90, so step 14 finds them at 390 and 210, while x has advanced 14 * 5
// = 70.
TEST(ArenaEnemyBullets, SpreadShotWeavesItsTwoStrandsAboutTheLineOfFlight) {
  for (int d : {0, 5}) {
    SCOPED_TRACE(d);
    StartEffectWorld();
    saveRecord.difficulty = d;
    int strands[2];
    for (int k = 0; k < 2; ++k) {
      strands[k] = SpawnBullet(17525, 100, 300, 3.0, 5, 0);
      effectTable[strands[k]].paramA = 2;
      effectTable[strands[k]].paramC = k;
    }
    for (int age = 1; age <= 14; ++age) {
      for (int s : strands) StepEffectOnce(s);
      if (age < 5) {
        EXPECT_DOUBLE_EQ(effectTable[strands[0]].y, 300) << "straight along the baseline first";
      }
    }
    const double amplitude = 80 + 2 * d;
    EXPECT_NEAR(effectTable[strands[0]].y, 300 + amplitude, 1e-9);
    EXPECT_NEAR(effectTable[strands[1]].y, 300 - amplitude, 1e-9);
    EXPECT_DOUBLE_EQ(effectTable[strands[0]].x, 100 + 14 * 5);
    EXPECT_EQ(effectTable[strands[0]].hitWidth, 3);
  }
}

TEST(ArenaEnemyBullets, ScreenMarginsOfThePlainAndSpreadShots) {
  struct Case {
    int pattern;
    double x;
    bool survives;
  };
  // With speed 0 the single step tests the margin alone. The same x separates the patterns: -500
  // ends 17525 but not -1, and -1400 ends -1 but not 6969.
  const Case cases[] = {
      {-1, -500, true}, {-1, -1400, false}, {17525, -500, false}, {17525, 600, true}, {6969, -1400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " at " << c.x);
    StartEffectWorld();
    const int slot = SpawnBullet(c.pattern, c.x, 300, 1.0, 0, 0);
    StepEffectOnce(slot);
    EXPECT_EQ(effectTable[slot].type != 0, c.survives);
  }
}

TEST(BossEffectBullets, SpiralsBomblets) {
  StartEffectWorld();
  const int a = SpawnBullet(99, 600, 300, 2.0, 0.1, 90);
  const int b = SpawnBullet(99, 600, 300, 2.0, 0.1, 90);
  // paramD 1 reverses the turn, so 90 becomes 88 instead of 92. The speed rises by 0.265 either
  // way.
  effectTable[b].paramD = 1;
  StepEffectOnce(a);
  StepEffectOnce(b);
  EXPECT_DOUBLE_EQ(effectTable[a].angle, 92);
  EXPECT_DOUBLE_EQ(effectTable[b].angle, 88);
  EXPECT_DOUBLE_EQ(effectTable[a].speed, 0.365);

  const int dropper = SpawnPlain(102, 700, 100);
  const int bomblet = SpawnBullet(694443, 650, 120, 0.25, 0, 90);
  // For this pattern paramD holds the slot of the dropper, whose x the bomblet takes over. y
  // changes on steps 3 and 6 only: 120, 162.24, 204.48.
  effectTable[bomblet].paramD = dropper;
  std::vector<double> ys;
  for (int age = 1; age <= 6; ++age) {
    if (age == 4) effectTable[dropper].x = 760;
    StepEffectOnce(bomblet);
    ys.push_back(effectTable[bomblet].y);
  }
  const double fall[6] = {120, 120, 162.24, 162.24, 162.24, 204.48};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(ys[k], fall[k], 1e-9) << "jumps of 42.24 px on every third step";
  EXPECT_DOUBLE_EQ(effectTable[bomblet].x, 760) << "under the dropper wherever it moves";
  EXPECT_DOUBLE_EQ(effectTable[bomblet].size, 1.5);
}

TEST(BossEffectBullets, BrakingBulletFliesBackAndCurvesOnlyForward) {
  StartEffectWorld();
  const int slot = SpawnBullet(6294443, 200, 300, 1.0, 6.355, 0);
  effectTable[slot].paramE = 1;
  for (int age = 1; age <= 60; ++age) {
    StepEffectOnce(slot);
    const EffectRecord& b = effectTable[slot];
    // Between steps 40 and 41 the speed loses 0.625 and passes zero. With paramE 1 the angle has
    // moved 40 degrees in 40 steps, and it holds once the speed is negative.
    if (age == 40) {
      EXPECT_NEAR(b.speed, 0.105, 1e-9);
      EXPECT_DOUBLE_EQ(b.angle, -40);
    }
    if (age == 41) {
      EXPECT_NEAR(b.speed, -0.52, 1e-9);
      EXPECT_DOUBLE_EQ(b.angle, -40) << "no turn while flying back";
    }
  }
  // At 0.625 a step, the 19 steps after 41 would reach -0.52 - 11.875 = -12.395, so -12 is the
  // limit of the backward speed.
  EXPECT_DOUBLE_EQ(effectTable[slot].speed, -12);
  effectTable[slot].x = -1;
  StepEffectOnce(slot);
  EXPECT_EQ(effectTable[slot].type, 0) << "left of the view";
}

TEST(BossEffectBullets, GroundBlastGrowsToItsLimitAndThrowsDebrisOnce) {
  StartEffectWorld();
  SetShape(10, 10, SHAPE_SOLID);
  const int slot = SpawnBullet(-5, 672, 672, 1.5, 3, 0);
  EffectRecord& b = effectTable[slot];
  for (int step = 1; step <= 45; ++step) {
    StepEffectOnce(slot);
    // The box reaches 120 on step 40 and then holds, while life goes on falling to 255 - 135 = 120
    // on step 45.
    ASSERT_EQ(b.hitWidth, std::min(120, 3 * step)) << step;
    EXPECT_EQ(b.life, 255 - 3 * step);
    EXPECT_EQ(CountLive(2), 16) << "debris only the first time it finds the ground";
    EXPECT_EQ(CountLive(4), step) << "a flash every step";
  }
  EXPECT_DOUBLE_EQ(b.size, 0);
  EXPECT_DOUBLE_EQ(b.x, 672) << "it stands";
  b.y = -1;
  StepEffectOnce(slot);
  EXPECT_EQ(b.type, 0) << "above the view it ends";
}

// A bomb of the boss-class entity in slot 10 (or of the heroine) at (x, y).
int ThrowBomb(int owner, double x, double y, int paramE) {
  EffectArgs a;
  a.strength = 30;
  a.owner = owner;
  a.x = x;
  a.y = y;
  a.type = EFFECT_BOMB;
  a.visual = 3;
  a.paramE = paramE;
  return Spawn(a);
}

TEST(ThrownBomb, ThrownUpBouncesAndBurstsAtItsFirstRiseAfter75) {
  StartPlayOnFloor();
  PlaceActor(10, 1016, 0, 0).boss = 1;
  for (int paramE : {2000, -2000}) {
    const int slot = ThrowBomb(10, 640, 1200, paramE);
    StepEffectOnce(slot);
    const EffectRecord& b = effectTable[slot];
    // The sideways move is 1.4 * 2000 / 1000 = 2.8 px; the sign of paramE gives the direction.
    EXPECT_NEAR(b.x, 640 + 1.4 * paramE / 1000, 1e-9);
    EXPECT_NEAR(b.y, 1192, 1e-9) << "8 px up";
    EXPECT_DOUBLE_EQ(b.fvals[2], paramE > 0 ? 3 : -3);
    effectTable[slot].type = 0;
    NoteEffectFreed(slot);
  }
  const int slot = ThrowBomb(10, 640, 1200, 2000);
  int burstAge = -1;
  int firstRise = -1;  // the first step from 75 on that begins rising
  int bounces = 0;
  for (int age = 1; age <= 200 && burstAge < 0; ++age) {
    // fvals[1] is the vertical speed, positive when falling. It is read before the step because a
    // bounce is a change from falling to rising within one step, and the burst depends on the
    // speed the step begins with.
    const bool falling = effectTable[slot].fvals[1] > 0;
    if (age >= 75 && firstRise < 0 && effectTable[slot].fvals[1] < 0) firstRise = age;
    StepEffectOnce(slot);
    if (falling && effectTable[slot].fvals[1] < 0) bounces += 1;
    if (CountLive(EFFECT_PATTERN, 99) > 0) burstAge = age;
  }
  EXPECT_GE(bounces, 1) << "it bounced on the floor";
  EXPECT_GE(burstAge, 75);
  EXPECT_EQ(burstAge, firstRise);
  EXPECT_EQ(effectTable[slot].type, 0);
  EXPECT_EQ(CountLive(2), 16) << "sparks";
  EXPECT_EQ(CountLive(4), 1) << "one smoke puff";
}

TEST(ThrownBomb, RingCountByDifficultyAndSideByOwner) {
  const int counts[6] = {5, 5, 7, 8, 9, 10};
  for (int d = 0; d < 6; ++d) {
    for (int owner : {10, 0, 11}) {
      SCOPED_TRACE(testing::Message() << "difficulty " << d << " owner " << owner);
      StartEffectWorld();
      saveRecord.difficulty = d;
      PlaceActor(10, 1016, 0, 0).boss = 1;
      PlaceActor(11, 1110, 0, 0);
      const int slot = ThrowBomb(owner, 600, 300, 0);
      // Age 79 and an upward speed meet the burst condition at once, so one step replaces the
      // whole flight.
      effectTable[slot].age = 79;
      effectTable[slot].fvals[1] = -500;
      StepEffectOnce(slot);
      const std::vector<int> ring = SlotsOf(EFFECT_PATTERN, 99);
      ASSERT_EQ(static_cast<int>(ring.size()), counts[d]);
      // The ring is spread evenly: at difficulty 2 its 7 bullets stand 360 / 7 = 51.43 degrees
      // apart. Side 2 goes with slot 10, whose boss flag is set above; the heroine and slot 11
      // give 1. paramD follows the bomb's slot, so bombs in even and odd slots spiral in opposite
      // directions.
      for (int k = 0; k < counts[d]; ++k) {
        const EffectRecord& b = effectTable[ring[k]];
        EXPECT_DOUBLE_EQ(b.angle, k * 360.0 / counts[d]);
        EXPECT_EQ(b.side, owner == 10 ? 2 : 1);
        EXPECT_EQ(b.paramD, slot % 2);
        EXPECT_DOUBLE_EQ(b.strength, effectTable[slot].strength);
        EXPECT_DOUBLE_EQ(b.speed, 0.1);
      }
    }
  }
}

TEST(ThrownBomb, BelowTheWorldItEndsWithoutABurst) {
  StartEffectWorld();
  const int slot = ThrowBomb(0, 600, 12850, 0);
  // Old enough and rising, this bomb would burst elsewhere, so its height alone has to prevent the
  // ring and the sparks.
  effectTable[slot].age = 90;
  effectTable[slot].fvals[1] = -500;
  StepEffectOnce(slot);
  EXPECT_EQ(effectTable[slot].type, 0);
  EXPECT_EQ(CountLive(EFFECT_PATTERN, 99), 0);
  EXPECT_EQ(CountLive(2), 0);
}

TEST(StrikeColumn, StrikesFor45StepsThenThrowsBulletsUnless2809) {
  for (int paramD : {0, 2809}) {
    SCOPED_TRACE(paramD);
    StartEffectWorld();
    PlaceActor(10, 1012, 0, 0).y = 555;
    // The column starts at age 10030, so the first step brings it to 10031. Striking from 10041 to
    // 10085 makes 45 steps with both ends counted; outside them the width of -40 means no hit.
    const int slot = SpawnStrikeColumn(StrikeColumnArgs(10, 700, 200, 145, paramD, 0), 10030);
    ASSERT_GE(slot, 0);
    std::vector<int> striking;
    for (int age = 10031; age <= 10111; ++age) {
      StepEffectOnce(slot);
      const EffectRecord& c = effectTable[slot];
      if (c.hitWidth == 44 && c.hitHeight == 1840) striking.push_back(age);
      if (c.hitWidth != 44) {
        EXPECT_EQ(c.hitWidth, -40);
      }
    }
    ASSERT_EQ(striking.size(), 45u);
    EXPECT_EQ(striking.front(), 10041);
    EXPECT_EQ(striking.back(), 10085);
    EXPECT_EQ(effectTable[slot].type, 0);
    EXPECT_DOUBLE_EQ(effectTable[slot].x, 700) << "it never moved";
    const std::vector<int> bullets = SlotsOf(EFFECT_PATTERN, 737372);
    ASSERT_EQ(bullets.size(), paramD == 2809 ? 0u : 6u);
    // The bullets come in three pairs, each 4 faster than the one before and with a paramC larger
    // by 3, the signs opposite within a pair. Their slot order has to be the order of spawning for
    // these lists to match.
    const double speeds[6] = {32.5, 32.5, 36.5, 36.5, 40.5, 40.5};
    const int paramC[6] = {2, -2, 5, -5, 8, -8};
    for (size_t k = 0; k < bullets.size(); ++k) {
      const EffectRecord& b = effectTable[bullets[k]];
      EXPECT_DOUBLE_EQ(b.speed, speeds[k]);
      EXPECT_EQ(b.paramC, paramC[k]);
      EXPECT_DOUBLE_EQ(b.x, 700);
      EXPECT_DOUBLE_EQ(b.y, 555) << "from the owner's height";
      EXPECT_DOUBLE_EQ(b.angle, 270);
      EXPECT_EQ(b.side, 2);
    }
  }
}

}  // namespace
