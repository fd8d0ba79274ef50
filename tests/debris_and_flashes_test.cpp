// Debris, puffs and flashes over their update steps: when each ends, the
// throw and spin of the bouncing debris, the bars, the spark and the light.
#include <gtest/gtest.h>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effect_test_support.h"
#include "effects/effects.h"

namespace {

// Returns the slot Spawn chose, which the tests use as an index into effectTable.
int SpawnDecoration(int type, double angle = 0, double size = 1.0) {
  EffectArgs a;
  a.type = type;
  a.x = 3000;
  a.y = 3000;
  a.angle = angle;
  a.size = size;
  a.life = 255;
  a.visual = 66;
  return Spawn(a);
}

// One displayed frame of the effect update.
void Frame() {
  // The counter moves before the update, so the first call after an even frame runs as an odd one;
  // the hit spark's step count depends on that parity.
  frame += 1;
  UpdateEffects();
}

class DebrisAndFlashes : public ::testing::Test {
 protected:
  void SetUp() override {
    StartEffectWorld();
    // The records are wiped directly, so the slot index must be invalidated afterwards, or the
    // next spawn could go by slots that no longer match the table.
    for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
    InvalidateEffectSlotIndex();
    RegisterEffectBehaviours();
    ClearRandomIntQueue();
  }
  void TearDown() override { ClearRandomIntQueue(); }
};

// The last step follows from the life of 255. Type 19 has 255 - 6 * 37 = 33 left after step 16 and
// falls below 1 with the seventh fade in step 17; type 12 has 10 left after seven fades of 35 and
// ends on the eighth, in step 38.
TEST_F(DebrisAndFlashes, EachEndsAtItsStep) {
  const struct {
    const char* name;
    int type;
    double angle;
    int lastStep;  // the step in which its life falls below 1
  } cases[] = {
      {"type 19 after seven fades of 37 from step 11", 19, 0, 17},
      {"type 1 fades by 4 from step 51", 1, 0, 114},
      {"type 12 fades by 35 from step 31", 12, 0, 38},
      {"type 4 in its sixth step", 4, 0, 6},
      {"type 22 at 86", 22, 0, 86},
      {"type 100 fades by 55 from step 20", 100, 0, 24},
      {"the upright fly-off bar at full size", 62, 90, 90},
      {"the level fly-off bar fades over 255 more steps", 62, 0, 344},
      {"type 38 fades by 25 a step", 38, 0, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
    InvalidateEffectSlotIndex();
    const int slot = SpawnDecoration(c.type, c.angle);
    ASSERT_GE(slot, 0);
    // Stops one step short to check the record while it is alive; the single frame afterwards must
    // end it.
    for (int step = 1; step < c.lastStep; ++step) Frame();
    EXPECT_EQ(effectTable[slot].type, c.type) << "alive after step " << c.lastStep - 1;
    EXPECT_EQ(effectTable[slot].age, c.lastStep - 1);
    Frame();
    EXPECT_LE(effectTable[slot].type, 0) << "gone in step " << c.lastStep;
  }
}

TEST_F(DebrisAndFlashes, BouncingDebrisIsThrownUpAndNeverSpinsStill) {
  // X, Y, spin 0, size: the even slot turns back, the odd one forward.
  for (int k = 0; k < 2; ++k) {
    for (int r : {100, -5000, 0, 1}) QueueRandomIntResult(r);
  }
  const int even = SpawnDecoration(2);
  const int odd = SpawnDecoration(2);
  // The direction that replaces a spin of 0 goes by the slot's parity, so the pair must start on
  // an even slot.
  ASSERT_EQ(even % 2, 0);
  ASSERT_EQ(odd, even + 1);
  Frame();
  EXPECT_EQ(effectTable[even].fvals[2], -1);
  EXPECT_EQ(effectTable[odd].fvals[2], 1);
  EXPECT_DOUBLE_EQ(effectTable[even].size, 1.5);
  EXPECT_EQ(effectTable[even].angle, -1) << "the spin turns it each step";

  for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
  InvalidateEffectSlotIndex();
  for (int k = 0; k < 40; ++k) {
    SpawnDecoration(2);
    SpawnDecoration(101);
  }
  Frame();
  // Forty pairs fill the first 80 slots of the emptied table. With 400 of gravity added, fvals[1]
  // must lie in -7599..-2600 for type 2 and in -10599..-2600 for type 101.
  for (int i = 0; i < 80; ++i) {
    const EffectRecord& e = effectTable[i];
    const double lowest = e.type == 2 ? -7999 : -10999;
    // The first step's gravity is already in.
    EXPECT_GE(e.fvals[1], lowest + 400) << i;
    EXPECT_LE(e.fvals[1], -3000 + 400) << i;
    EXPECT_NE(e.fvals[2], 0);
  }
}

TEST_F(DebrisAndFlashes, FlyOffBarsOpenWideAndGrowTall) {
  const int upright = SpawnDecoration(62, 90, 0);
  const int level = SpawnDecoration(62, 0, 0);
  Frame();
  EXPECT_EQ(effectTable[upright].size, 200);
  EXPECT_EQ(effectTable[upright].sizeY, 0);
  // Step 1 leaves the height at 0, so steps 2 to 89 give 88 growths of 1.88, or 165.44. Step 90
  // ends the upright bar, while the level one starts to fade and grows no further.
  for (int step = 2; step <= 89; ++step) Frame();
  EXPECT_NEAR(effectTable[upright].sizeY, 88 * 1.88, 1e-9);
  Frame();
  EXPECT_LE(effectTable[upright].type, 0);
  EXPECT_EQ(effectTable[level].life, 254);
  EXPECT_NEAR(effectTable[level].sizeY, 88 * 1.88, 1e-9);
}

TEST_F(DebrisAndFlashes, TheDefeatLightIsFullFromStep11AndStays) {
  const int slot = SpawnDecoration(105);
  for (int step = 1; step <= 10; ++step) Frame();
  EXPECT_EQ(effectTable[slot].life, 241);
  Frame();
  EXPECT_EQ(effectTable[slot].life, 255);
  for (int step = 12; step <= 600; ++step) Frame();
  EXPECT_EQ(effectTable[slot].type, 105);
  EXPECT_EQ(effectTable[slot].life, 255);
}

TEST_F(DebrisAndFlashes, TheHitSparkRunsThreeStepsOnOddFrames) {
  const int slot = SpawnDecoration(89, 0, 0);
  ASSERT_EQ(frame % 2, 0);
  Frame();  // odd: three steps
  EXPECT_EQ(effectTable[slot].age, 3);
  EXPECT_NEAR(effectTable[slot].size, 3 * 0.46, 1e-9);
  EXPECT_EQ(effectTable[slot].speed, 0);
  // Step 4 still grows the spark to 1.84 and step 5 takes 0.46 off again, back to 1.38. The next
  // two frames run steps 6 to 8 and then those from 9 on, where the size falls below 0.
  Frame();  // even: two steps, the fifth one shrinks
  EXPECT_EQ(effectTable[slot].age, 5);
  EXPECT_NEAR(effectTable[slot].size, 3 * 0.46, 1e-9);
  // Shrinking by 0.46 a step from here: about 0 at step 8, below it at 9.
  Frame();
  Frame();
  EXPECT_LE(effectTable[slot].type, 0);
}

TEST_F(DebrisAndFlashes, PuffsAndSparksDrawTheirValuesInOrder) {
  // A puff its acceleration seed before its growth; a spark its first
  // variety value before the second, once.
  for (int r : {7, 1, 3, 8}) QueueRandomIntResult(r);
  const int puff = SpawnDecoration(12);
  const int spark = SpawnDecoration(89, 0, 0);
  ASSERT_EQ(spark, puff + 1);
  // Both draw in this frame, the puff first as the lower slot: it takes 7 and 1, the spark 3 and
  // 8.
  Frame();
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  EXPECT_EQ(effectTable[puff].fvals[0], 7);
  EXPECT_DOUBLE_EQ(effectTable[puff].size, 1.5);
  EXPECT_EQ(effectTable[spark].fvals[8], 3);
  EXPECT_EQ(effectTable[spark].fvals[9], 8);
}

TEST_F(DebrisAndFlashes, TheHitStreakGrowsForFourStepsThenThins) {
  const int slot = SpawnDecoration(38, 30, 0);
  // Four growths in five steps give 4.4 by 0.32; the sixth step multiplies these by 0.999 and 0.6,
  // so the streak keeps nearly all its length and loses its width.
  for (int step = 1; step <= 5; ++step) Frame();
  EXPECT_NEAR(effectTable[slot].size, 4 * 1.1, 1e-9);
  EXPECT_NEAR(effectTable[slot].sizeY, 4 * 0.08, 1e-9);
  EXPECT_EQ(effectTable[slot].life, 255 - 5 * 25);
  Frame();
  EXPECT_NEAR(effectTable[slot].size, 4 * 1.1 * 0.999, 1e-9);
  EXPECT_NEAR(effectTable[slot].sizeY, 4 * 0.08 * 0.6, 1e-9);
}

}  // namespace
