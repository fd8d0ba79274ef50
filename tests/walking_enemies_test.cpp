// Walking and leaping enemies, traced step by step through the dispatch on
// the real tables, with the draws forced where a branch depends on them.
#include <gtest/gtest.h>

#include <vector>

#include "behaviour_test_support.h"
#include "behaviours/behaviours.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"

namespace {

constexpr int kSlot = kBehavingSlot;

TEST(WalkingEnemies, Type1130WaitsArmouredUntilTheHeroineComesNear) {
  struct Case {
    const char* name;
    int id;
    double heroineX;  // the enemy stands at 600
    bool triggered;
  };
  const Case cases[] = {
      {"variant 0, 320 px off: waits", 0, 920, false},
      {"variant 0, 319 px off: goes", 0, 919, true},
      {"variant 0, 319 px off to the left: goes", 0, 281, true},
      {"variant 1, 341 px off: goes (5.33 x 64 = 341.12)", 1, 941, true},
      {"variant 1, 342 px off: waits", 1, 942, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBehaving(1130, c.id, 41, c.heroineX);
    StepBehaviour(200);
    if (!c.triggered) {
      EXPECT_EQ(e.time, 61) << "held at 60";
      EXPECT_DOUBLE_EQ(e.hitDamageScale, 0.1);
      EXPECT_EQ(e.atkF, 0);
      continue;
    }
    // Triggered in its first step: 100, then 101 takes the pose and the
    // normal damage, 121..146 rises, 147.. glides.
    EntityRecord& f = PlaceBehaving(1130, c.id, 41, c.heroineX);
    StepBehaviour(1);
    EXPECT_EQ(f.time, 101);
    EXPECT_DOUBLE_EQ(f.hitDamageScale, 0.1);
    StepBehaviour(1);
    EXPECT_EQ(f.atkF, 101);
    EXPECT_DOUBLE_EQ(f.hitDamageScale, 0.8);
    StepBehaviour(20);  // clock 121: the rise
    EXPECT_DOUBLE_EQ(f.ySpeed, -(3 * c.id + 4));
    EXPECT_EQ(f.super, -2);
    EXPECT_DOUBLE_EQ(f.gravity, 0);
  }
  // An id from the map far outside the variants rises at 3 x id + 4 in
  // wrapping 32-bit arithmetic, never overflowing.
  EntityRecord& e = PlaceBehaving(1130, 1 << 30, 121);
  StepBehaviour(1);
  EXPECT_DOUBLE_EQ(e.ySpeed, -static_cast<double>(static_cast<int>(3u * (1u << 30) + 4u)));
}

TEST(WalkingEnemies, Type1130DropsAboveTheHeroineAndVariant1BurstsSevenBullets) {
  // Gliding at 147 with the heroine 31 px away: the clock jumps to the drop.
  EntityRecord& e = PlaceBehaving(1130, 1, 147, 631);
  StepBehaviour(1);
  EXPECT_EQ(e.time, 197);
  EXPECT_DOUBLE_EQ(e.ySpeed, 0);
  StepBehaviour(1);
  EXPECT_DOUBLE_EQ(e.gravity, 0.88) << "the drop";
  EXPECT_DOUBLE_EQ(e.xSpeed, 0);

  // Landed: seven bullets in the step; the first sound plays (its pitch
  // spread is drawn first), the six repeats are refused within four frames.
  EntityRecord& f = PlaceBehaving(1130, 1, 198);
  f.air = 0;
  soundCooldowns[151] = 0;
  QueueRandomIntResult(0);  // the sound's pitch spread
  for (int draw : {218, 250, 100, -25}) QueueRandomIntResult(draw);
  for (int draw : {322, 0, 0, 25}) QueueRandomIntResult(draw);
  StepBehaviour(1);
  EXPECT_EQ(f.time, 1048);
  std::vector<EffectRecord> burst = BulletsOfPattern(-9213);
  ASSERT_EQ(burst.size(), 7u);
  EXPECT_DOUBLE_EQ(burst[0].angle, 218);
  EXPECT_DOUBLE_EQ(burst[0].speed, 9);
  EXPECT_DOUBLE_EQ(burst[0].size, 0.265);
  EXPECT_DOUBLE_EQ(burst[0].x, 575);
  EXPECT_DOUBLE_EQ(burst[0].y, 285);
  EXPECT_DOUBLE_EQ(burst[1].angle, 322);
  EXPECT_DOUBLE_EQ(burst[1].speed, 8);
  EXPECT_DOUBLE_EQ(burst[1].size, 0.365);
  EXPECT_DOUBLE_EQ(burst[1].x, 625);
  for (const EffectRecord& b : burst) {
    EXPECT_GE(b.angle, 218);
    EXPECT_LE(b.angle, 322);
    EXPECT_DOUBLE_EQ(b.strength, 21);
    EXPECT_EQ(b.side, 2);
    EXPECT_EQ(b.owner, kSlot);
    EXPECT_EQ(b.visual, 42);
  }
  EXPECT_EQ(soundCooldowns[151], 4) << "one sound played";

  EntityRecord& plain = PlaceBehaving(1130, 0, 198);
  plain.air = 0;
  StepBehaviour(1);
  EXPECT_EQ(plain.time, 1048);
  EXPECT_TRUE(BulletsOfPattern(-9213).empty()) << "variant 0 lands without a burst";
}

TEST(WalkingEnemies, Type1104SkipsItsFirstWaitOnlyOnceInALateRoom) {
  struct Case {
    const char* name;
    int roomTime;
    int timeAfter;
  };
  const Case cases[] = {{"a room of 901 frames: on at once", 901, 44}, {"a room of 900 frames: waits", 900, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBehaving(1104, 0, 0);
    roomResetTime = c.roomTime;
    StepBehaviour(1);
    EXPECT_EQ(e.time, c.timeAfter);
    EXPECT_EQ(e.solid, 0);
    EXPECT_DOUBLE_EQ(e.gravity, 0.5);
    e.time = 0;  // its next cycle
    StepBehaviour(1);
    EXPECT_EQ(e.time, 1) << "the later cycles wait the full 40 steps";
  }
  // The leap: 12.3 at 150, then forward 13 while airborne.
  EntityRecord& e = PlaceBehaving(1104, 0, 150);
  StepBehaviour(1);
  EXPECT_DOUBLE_EQ(e.ySpeed, -12.3);
  e.air = 2;
  StepBehaviour(1);
  EXPECT_DOUBLE_EQ(e.xSpeed, 13);
}

TEST(WalkingEnemies, Type1141DrawsItsSizeOnceAndIsNotPushedAt2458) {
  for (int draw : {-125, 125}) {
    SCOPED_TRACE(draw);
    EntityRecord& e = PlaceBehaving(1141, 0, 2);
    QueueRandomIntResult(draw);
    StepBehaviour(1);
    EXPECT_DOUBLE_EQ(e.scale, 1.0) << "the size takes effect from the third step";
    StepBehaviour(1);
    EXPECT_DOUBLE_EQ(e.scale, draw < 0 ? 0.375 : 1.625);
    EXPECT_EQ(QueuedRandomIntResults(), 0);
  }
  for (int time : {2457, 2458, 2459}) {
    SCOPED_TRACE(time);
    EntityRecord& e = PlaceBehaving(1141, 0, time);
    e.air = 2;
    StepBehaviour(1);
    if (time == 2458) {
      EXPECT_DOUBLE_EQ(e.xSpeed, 0);
    } else {
      EXPECT_GT(e.xSpeed, 0);
    }
    EXPECT_DOUBLE_EQ(e.timeScale, 0.9);
  }
  // Above 3545 a draw of 4 (one in 31) starts the cycle again at 100.
  for (int draw : {3, 4}) {
    EntityRecord& e = PlaceBehaving(1141, 0, 3600);
    e.mode = 7;
    QueueRandomIntResult(draw);
    StepBehaviour(1);
    EXPECT_EQ(e.time, draw == 4 ? 101 : 3601);
    EXPECT_EQ(e.mode, draw == 4 ? 0 : 7);
  }
}

TEST(WalkingEnemies, Type1138TurnsBackAtAWallAfterItsJump) {
  EntityRecord& e = PlaceBehaving(1138, 0, 190);
  StepBehaviour(1);
  EXPECT_DOUBLE_EQ(e.ySpeed, -11.8);
  EXPECT_DOUBLE_EQ(e.gravity, 0.3);
  e.air = 2;
  e.wallLeft = 1;
  StepBehaviour(1);
  EXPECT_EQ(e.time, 2) << "back to 1 at a wall";
  EXPECT_DOUBLE_EQ(e.gravity, 0.3) << "kept";
}

}  // namespace
