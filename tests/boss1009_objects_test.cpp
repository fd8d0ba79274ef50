// The objects of boss 1009 stepped on the real tables as the effect update
// runs them: the fire bomb and its sparks, the mine-dropper, the falling mine
// and the big bomber.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

constexpr int kBoss = 5;

// The boss standing still at (600, 700) facing right, in its walk; the
// heroine at x 600.
EntityRecord& StartWithBoss(int difficulty) {
  StartEffectWorld();
  ClearRandomIntQueue();
  saveRecord.difficulty = difficulty;
  EntityRecord& boss = PlaceActor(kBoss, 1009, 0, 100);
  boss.y = 700;
  entityTable[0].x = 600;
  entityTable[0].y = 700;
  return boss;
}

int SpawnObject(int type, double x, double y, double strength, int paramA, int paramE) {
  EffectArgs a;
  a.strength = strength;
  a.owner = kBoss;
  a.side = type == 78 ? 0 : 2;
  a.x = x;
  a.y = y;
  a.type = type;
  a.visual = 1;
  a.layer = 5;
  a.paramA = paramA;
  a.paramE = paramE;
  return Spawn(a);
}

// ---- the fire bomb ----

struct BurnTrace {
  int litAt = -1;
  int firstHarm = -1;
  int lastHarm = -1;
  int goneAt = -1;
  int hitWidth = 0;
  int hitHeight = 0;
};

// Steps a bomb at rest on a floor (row 10, y 640) until it is gone; the
// hook runs before each step with the step's number.
template <typename Hook>
BurnTrace Burn(int bomb, Hook hook) {
  BurnTrace t;
  EffectRecord& b = effectTable[bomb];
  for (int n = 1; n <= 700 && b.type != 0; ++n) {
    hook(n, b);
    StepEffectOnce(bomb);
    if (b.type == 0) {
      t.goneAt = n;
      break;
    }
    if (t.litAt < 0 && b.fvals[4] > 0) t.litAt = n;
    if (b.side == 2) {
      if (t.firstHarm < 0) {
        t.firstHarm = n;
        t.hitWidth = b.hitWidth;
        t.hitHeight = b.hitHeight;
      }
      t.lastHarm = n;
    }
  }
  return t;
}

TEST(Boss1009Objects, FireBombLightsBurnsAsAColumnAndGoesOut) {
  StartWithBoss(0);
  FillShape(0, 30, 10, 10, SHAPE_SOLID);
  const int bomb = SpawnObject(78, 600, 600, 14, 0, 0);
  double restX = 0;
  double restY = 0;
  int sparksBefore = 0;
  const BurnTrace t = Burn(bomb, [&](int n, EffectRecord& b) {
    if (n == 2) {
      EXPECT_DOUBLE_EQ(b.fvals[2], -3) << "a throw value of 0 spins backward";
      EXPECT_DOUBLE_EQ(b.fvals[1], -10000 + 400);
    }
    if (n == 116) {
      restX = b.x;
      restY = b.y;
      sparksBefore = CountLive(EFFECT_PATTERN, -91);
      // The first burning step with a flame: two sparks, draws in the order
      // heading, speed, size, x.
      for (int v : {200, 1000, 100, -28, 360, 5000, 200, 28}) QueueRandomIntResult(v);
    }
    if (n == 117) {
      const std::vector<int> sparks = SlotsOf(EFFECT_PATTERN, -91);
      ASSERT_EQ(sparks.size(), 2u);
      ASSERT_EQ(sparksBefore, 0) << "no sparks before burn clock 11";
      const EffectRecord& s = effectTable[sparks[0]];
      EXPECT_DOUBLE_EQ(s.angle, 200);
      EXPECT_DOUBLE_EQ(s.speed, 14.0);
      EXPECT_NEAR(s.size, 4.74, 1e-9);
      EXPECT_DOUBLE_EQ(s.x, restX - 28);
      EXPECT_DOUBLE_EQ(s.y, restY + 6);
      EXPECT_EQ(s.owner, kBoss);
      EXPECT_EQ(s.side, 0);
      EXPECT_EQ(s.visual, 134);
      EXPECT_EQ(s.layer, 6);
      EXPECT_EQ(s.paramC, -1);
      EXPECT_EQ(s.paramD, 1);
      const EffectRecord& u = effectTable[sparks[1]];
      EXPECT_DOUBLE_EQ(u.angle, 360);
      EXPECT_DOUBLE_EQ(u.speed, 18.0);
      EXPECT_NEAR(u.size, 5.74, 1e-9);
      EXPECT_DOUBLE_EQ(u.x, restX + 28);
    }
    if (n == 250) {
      EXPECT_DOUBLE_EQ(b.x, restX) << "it stays put while it burns";
      EXPECT_DOUBLE_EQ(b.y, restY);
    }
  });
  EXPECT_EQ(t.litAt, 108);
  EXPECT_GT(restY, 560);
  EXPECT_LT(restY, 640) << "at rest on the floor";
  EXPECT_EQ(t.firstHarm, 132) << "burn clock 27";
  EXPECT_EQ(t.lastHarm, 305) << "burn clock 200";
  EXPECT_EQ(t.hitWidth, 51);
  EXPECT_EQ(t.hitHeight, 1840);
  // 16 less 2, then 1 or 2 a step by the age's parity (the age cycles from
  // 285 back to 185): 14, 12, 11, 9, 8, 6, 5, 3, 2, 0.
  EXPECT_EQ(t.goneAt, 315);
}

TEST(Boss1009Objects, FireBombOutWhenTheBossMovesAndLaterAfterAWall) {
  StartWithBoss(0);
  FillShape(0, 30, 10, 10, SHAPE_SOLID);
  int bomb = SpawnObject(78, 600, 600, 14, 0, 0);
  BurnTrace t = Burn(bomb, [&](int n, EffectRecord&) {
    if (n == 150) entityTable[kBoss].xSpeed = 1.5;
  });
  EXPECT_EQ(t.firstHarm, 132);
  EXPECT_EQ(t.lastHarm, 149) << "harmless from the step the boss walks";
  EXPECT_LT(t.goneAt, 165);

  // A wall contact after age 85 restarts the fuse count at 1: counts at 90
  // and 96, back to 1 at 100, then 102, 108, 114.
  StartWithBoss(0);
  entityTable[kBoss].xSpeed = 0;
  FillShape(0, 30, 10, 10, SHAPE_SOLID);
  bomb = SpawnObject(78, 600, 600, 14, 0, 0);
  t = Burn(bomb, [&](int n, EffectRecord& b) {
    if (n == 101) b.fvals[9] = 1.0;  // as the bouncing motion marks a wall
  });
  EXPECT_EQ(t.litAt, 114);

  // A spark fades by 37..40 a step: gone within 7 steps; off screen at once.
  StartWithBoss(0);
  for (int k = 0; k < 7; ++k) QueueRandomIntResult(0);
  EffectArgs a;
  a.type = EFFECT_PATTERN;
  a.pattern = -91;
  a.x = 600;
  a.y = 300;
  a.speed = 13;
  a.angle = 270;
  const int spark = Spawn(a);
  int steps = 0;
  while (effectTable[spark].type != 0 && steps < 20) {
    StepEffectOnce(spark);
    ++steps;
  }
  EXPECT_EQ(steps, 7);
  a.x = -300;
  const int away = Spawn(a);
  StepEffectOnce(away);
  EXPECT_EQ(effectTable[away].type, 0);
}

// ---- the mine-dropper ----

TEST(Boss1009Objects, MineDropperDropsElevenBombletsEveryPeriodAndLeaves) {
  struct Case {
    int difficulty;
    int period;
  };
  for (const Case& c : {Case{0, 353}, Case{3, 320}, Case{5, 270}}) {
    SCOPED_TRACE(c.difficulty);
    StartWithBoss(c.difficulty);
    const int dropper = SpawnObject(79, 600, 600, 11, 0, 0);
    std::map<int, int> dropsAt;  // age -> bomblets made in that step
    int next = dropper + 1;        // nothing is freed: the bomblets fill the slots in turn
    for (int n = 1; n <= 2 * c.period + 160; ++n) {
      StepEffectOnce(dropper);
      for (; effectTable[next].type != 0; ++next) dropsAt[n] += 1;
    }
    ASSERT_EQ(CountLive(EFFECT_PATTERN, 694443), next - 1);
    ASSERT_EQ(dropsAt.size(), 22u);
    // Counter 185 at the period, bomblets at counter 96, 90, ... 36.
    EXPECT_EQ(dropsAt.begin()->first, c.period + 89);
    EXPECT_EQ(std::next(dropsAt.begin(), 10)->first, c.period + 149);
    EXPECT_EQ(std::next(dropsAt.begin(), 11)->first, 2 * c.period + 89);
    const EffectRecord& d = effectTable[dropper];
    const EffectRecord& bomblet = effectTable[SlotsOf(EFFECT_PATTERN, 694443).front()];
    EXPECT_EQ(bomblet.paramD, dropper);
    EXPECT_DOUBLE_EQ(bomblet.strength, 7);
    EXPECT_EQ(bomblet.owner, kBoss);
    EXPECT_EQ(bomblet.side, 2);
    EXPECT_DOUBLE_EQ(bomblet.size, 0.25);
    EXPECT_EQ(bomblet.layer, -1);
    EXPECT_EQ(bomblet.visual, 137);
    EXPECT_LT(d.y, 600 - 200) << "it hovers high above where it was sent up";
  }

  // The boss starting its fire bombs sends it away, but not while it drops.
  StartWithBoss(0);
  const int dropper = SpawnObject(79, 600, 600, 11, 0, 0);
  EffectRecord& d = effectTable[dropper];
  for (int n = 1; n <= 360; ++n) StepEffectOnce(dropper);
  entityTable[kBoss].mode = 4;
  StepEffectOnce(dropper);
  EXPECT_EQ(d.age, 361) << "still dropping";
  while (d.fvals[7] > 0) StepEffectOnce(dropper);
  StepEffectOnce(dropper);
  EXPECT_EQ(d.age, 3150);
  int steps = 0;
  while (d.type != 0 && steps < 200) {
    StepEffectOnce(dropper);
    ++steps;
  }
  EXPECT_EQ(steps, 101) << "gone at age 3251";
}

// ---- the falling mine ----

TEST(Boss1009Objects, FallingMinePassesOneWayFloorsAndBlastsOnSolidGround) {
  StartWithBoss(0);
  FillShape(0, 40, 12, 12, SHAPE_LEDGE);  // y 768..831
  FillShape(0, 40, 16, 16, SHAPE_SOLID);  // y 1024..1087
  const int mine = SpawnObject(80, 600, 700, 19, 0, 30);
  EffectRecord& m = effectTable[mine];
  StepEffectOnce(mine);
  EXPECT_EQ(m.age, 30) << "the first step starts at paramE";
  int steps = 1;
  while (m.type == 80 && steps < 2000) {
    StepEffectOnce(mine);
    ++steps;
  }
  ASSERT_EQ(m.type, EFFECT_PATTERN) << "it fell onto the solid floor";
  EXPECT_EQ(m.pattern, -5);
  EXPECT_EQ(m.age, 0);
  EXPECT_GE(m.y, 1024) << "through the one-way ledge";
  EXPECT_LT(m.y, 1088);
  EXPECT_EQ(CountLive(4), 1) << "the puff where it lands";
  // The frame's second step is already the ground blast.
  frame = 21;
  UpdateEffects();
  EXPECT_EQ(m.age, 1);
  EXPECT_DOUBLE_EQ(m.fvals[4], 2) << "blasting from its first step as a bullet";
  EXPECT_EQ(m.hitWidth, 3);
}

// ---- the big bomber ----

TEST(Boss1009Objects, BigBomberGreatRingsSingleThenDoubled) {
  struct Case {
    int difficulty;
    int single;
    int doubled;
  };
  for (const Case& c : {Case{0, 21, 120}, Case{5, 306, 720}}) {
    SCOPED_TRACE(c.difficulty);
    StartWithBoss(c.difficulty);
    const int bomber = SpawnObject(104, 600, 600, 19, 300, 10);
    std::map<int, int> ringsAt;
    for (int n = 1; n <= 815; ++n) {
      if (n == 100) QueueRandomIntResult(10);  // the base heading
      const int before = CountLive(EFFECT_PATTERN, 6294443);
      StepEffectOnce(bomber);
      const int made = CountLive(EFFECT_PATTERN, 6294443) - before;
      if (made > 0) ringsAt[n] = made;
      if (n == 455 && c.difficulty == 0) {
        std::vector<double> headings;
        std::vector<double> speeds;
        for (int s : SlotsOf(EFFECT_PATTERN, 6294443)) {
          headings.push_back(effectTable[s].angle);
          speeds.push_back(effectTable[s].speed);
          EXPECT_EQ(effectTable[s].paramD, bomber);
          EXPECT_EQ(effectTable[s].paramE, 0);
        }
        EXPECT_NEAR(headings[1], 10 + 360.0 / 7, 1e-9);
        EXPECT_DOUBLE_EQ(speeds[0], 3.355);
        EXPECT_NEAR(speeds[20], 3.355 + 0.32, 1e-9);
      }
    }
    const std::map<int, int> expected = {{455, c.single}, {495, c.single}, {535, c.single}, {815, c.doubled}};
    EXPECT_EQ(ringsAt, expected);
  }
  // The doubled ring at difficulty 5: ten headings, r 0..35, paramE r and r + 1.
  int top = 0;
  for (int s : SlotsOf(EFFECT_PATTERN, 6294443)) top = std::max(top, effectTable[s].paramE);
  EXPECT_EQ(top, 36);
  // The speed rings of the cycles so far: 23 + 22 + 19 + 16 at difficulty 5,
  // at ages 265, 295, 325, 355 and again 360 later.
  EXPECT_EQ(CountLive(EFFECT_PATTERN, 6294444), 2 * 80);
}

}  // namespace
