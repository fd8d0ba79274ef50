// Damage numbers and the gauge marker: lifetimes in and out of a game over,
// the throw cap, the enemy number's size, placement and end.
#include <gtest/gtest.h>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"

namespace {

// Amount travels in paramA. The fixed spot, size 6 and 255s leave type, owner and amount as the
// only differences between the numbers spawned here.
int SpawnNumber(int type, int owner, int amount) {
  EffectArgs a;
  a.type = type;
  a.owner = owner;
  a.size = 6.0;
  a.paramA = amount;
  a.x = 500;
  a.y = 500;
  a.paramC = a.paramD = a.paramE = 255;
  return Spawn(a);
}

TEST(PlayerDamageNumber, Lives240StepsInAndOutOfAGameOver) {
  for (int over : {0, 1}) {
    SCOPED_TRACE(over);
    StartEffectWorld();
    const int slot = SpawnNumber(5, -1, 50);
    gameOverTimer = over;
    frame = 2600;
    int steps = 0;
    // The count includes the step that frees the slot, so 240 steps of life read as 241. The bound
    // of 300 makes a number that never ends fail instead of hang.
    while (effectTable[slot].type == 5 && steps < 300) {
      StepEffectOnce(slot);
      ++steps;
      if (steps == 1 && over == 1) {
        // The -150 is three times the amount of 50, negative being upward; the same rule gives the
        // capped -9000 for 3000 in the next test.
        EXPECT_DOUBLE_EQ(effectTable[slot].fvals[1], -9000 + 100 - 150 + 400) << "the draw follows the frame";
      }
    }
    EXPECT_EQ(steps, 241);
  }
}

TEST(PlayerDamageNumber, ThrowsNoHigherThanFor3000) {
  for (int amount : {3000, 99999}) {
    StartEffectWorld();
    ClearRandomIntQueue();
    const int slot = SpawnNumber(5, -1, amount);
    QueueRandomIntResult(0);
    QueueRandomIntResult(-10000);
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(effectTable[slot].fvals[1], -10000 - 9000 + 400);
    EXPECT_DOUBLE_EQ(effectTable[slot].size, 12);
  }
}

TEST(EnemyDamageNumber, TargetSizePlacementAndLifetime) {
  struct Case {
    int amount;
    double target;
  };
  // The target starts at 33, grows by a fifth of the amount and stops at 69: 100 gives 33 + 20 =
  // 53, 180 gives 33 + 36 = 69, and 5000 stays at 69.
  for (const Case& c : {Case{0, 33}, Case{100, 53}, Case{180, 69}, Case{5000, 69}}) {
    SCOPED_TRACE(c.amount);
    StartEffectWorld();
    ClearRandomIntQueue();
    entityTable[7].typeCode = 1099;
    entityTable[7].x = 800;
    entityTable[7].y = 400;
    const int slot = SpawnNumber(73, 7, c.amount);
    effectTable[slot].pattern = -30;
    QueueRandomIntResult(10);
    QueueRandomIntResult(0);  // no jitter: placed again next step
    QueueRandomIntResult(10);
    QueueRandomIntResult(-5);
    StepEffectOnce(slot);
    EXPECT_EQ(QueuedRandomIntResults(), 2);
    StepEffectOnce(slot);
    EXPECT_EQ(QueuedRandomIntResults(), 0);
    EXPECT_DOUBLE_EQ(effectTable[slot].size, std::max(c.target, 2.99 * c.target - 10));
    entityTable[7].x = 900;
    // Nothing is queued for this third step: the -5 in the expected x is the second step's draw,
    // kept while the entity moves from 800 to 900.
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(effectTable[slot].x, 900 + 30 - 5) << "it follows its entity";
    EXPECT_DOUBLE_EQ(effectTable[slot].y, 400 - 40 - 9 - 30);
    int age = 3;
    while (effectTable[slot].type == 73 && age < 100) {
      StepEffectOnce(slot);
      ++age;
    }
    EXPECT_GE(age, 56);
    EXPECT_LE(age, 62);
  }
}

TEST(GaugeMarker, FollowsItsSlotOrTheBlankOne) {
  StartEffectWorld();
  EffectArgs a;
  a.type = 11;
  a.x = 321;
  a.y = 123;
  const int companion = Spawn(a);
  const int marker = SpawnNumber(70, 0, 1);
  // Here pattern holds the slot whose position the marker copies, so it must be set before the
  // step.
  effectTable[marker].pattern = companion;
  StepEffectOnce(marker);
  EXPECT_DOUBLE_EQ(effectTable[marker].x, 321);
  effectTable[marker].pattern = NO_EFFECT;
  StepEffectOnce(marker);
  EXPECT_DOUBLE_EQ(effectTable[marker].x, 0);
  EXPECT_DOUBLE_EQ(effectTable[marker].y, 0);
}

}  // namespace
