// The common enemies' bullets traced step by step: the lobbed bullets' arcs,
// the fire drop's column, the row blast, the curving fan shot's late wall
// kill and the braking shot.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// Returns the slot Spawn gave. The arguments set no speed, size or paramD, so the tests write
// those into effectTable[slot] themselves before the first step.
int SpawnBullet(int pattern, int owner, double x, double y) {
  EffectArgs a;
  a.type = EFFECT_PATTERN;
  a.pattern = pattern;
  a.owner = owner;
  a.side = 2;
  a.x = x;
  a.y = y;
  a.visual = 91;
  return Spawn(a);
}

TEST(LobbedBullet, PeaksByThrowHeight) {
  struct Case {
    int paramD;
    double peak;
  };
  for (const Case& c : {Case{0, 66}, Case{999, 228}, Case{9993, 320}}) {
    SCOPED_TRACE(c.paramD);
    StartEffectWorld();
    const int slot = SpawnBullet(4546, 5, 1000, 1000);
    effectTable[slot].paramD = c.paramD;
    double top = 1000;
    // Y grows downwards, so the smallest y seen over the 60 steps is the peak. For a peak of 66 a
    // top from 924 to 944 passes.
    for (int k = 0; k < 60; ++k) {
      StepEffectOnce(slot);
      top = std::min(top, effectTable[slot].y);
    }
    EXPECT_NEAR(1000 - top, c.peak, 10);
    EXPECT_DOUBLE_EQ(effectTable[slot].x, 1000) << "paramE 0: no drift";
    EXPECT_DOUBLE_EQ(effectTable[slot].fvals[2], -3.0);
    EXPECT_EQ(effectTable[slot].hitWidth, 2);
  }
}

TEST(LobbedBullet, Pattern4547DrawsItsThrowHeightOnce) {
  for (int draw : {-500, 2250}) {
    StartEffectWorld();
    ClearRandomIntQueue();
    const int slot = SpawnBullet(4547, 5, 1000, 1000);
    effectTable[slot].paramD = 999;
    effectTable[slot].paramE = 1500;
    // Queued before the first step, in which the pattern takes its draw; the queue was emptied
    // above so that no older number comes first. A draw of -500 gives -7250 + 500 + 400 = -6350 in
    // fvals[1], and 2250 gives -9100.
    QueueRandomIntResult(draw);
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(effectTable[slot].fvals[1], -7250 - draw + 400);
    EXPECT_NEAR(effectTable[slot].x, 1000 + 2.1, 1e-9);
    EXPECT_DOUBLE_EQ(effectTable[slot].fvals[2], 3.0);
  }
}

TEST(FireDrop, KeepsItsOwnersColumnAndTheLastOneWhenTheOwnerIsGone) {
  StartEffectWorld();
  entityTable[5].typeCode = 1099;
  entityTable[5].x = 300;
  // Spawned 20 left of its owner, so that the first step shows the jump into the owner's column.
  const int slot = SpawnBullet(3447710, 5, 280, 200);
  effectTable[slot].speed = 18;
  effectTable[slot].angle = 90;
  StepEffectOnce(slot);
  EXPECT_DOUBLE_EQ(effectTable[slot].x, 300);
  entityTable[5].x = 350;
  StepEffectOnce(slot);
  EXPECT_DOUBLE_EQ(effectTable[slot].x, 350);
  entityTable[5].typeCode = 0;
  // The slot is moved as well as emptied: a drop still following it would land at 900 instead of
  // staying at 350.
  entityTable[5].x = 900;
  StepEffectOnce(slot);
  EXPECT_DOUBLE_EQ(effectTable[slot].x, 350);
  EXPECT_NEAR(effectTable[slot].y, 200 + 3 * 18, 1e-9);
}

TEST(RowBlast, BurstsAtTheEndOfItsFifthStep) {
  StartEffectWorld();
  const int slot = SpawnBullet(6969414, 5, 500, 500);
  for (int k = 0; k < 4; ++k) StepEffectOnce(slot);
  // Type 0 marks a free slot, so the blast must still hold its slot after four steps and give it
  // up within the fifth.
  EXPECT_EQ(effectTable[slot].type, EFFECT_PATTERN);
  EXPECT_EQ(effectTable[slot].hitWidth, 9);
  StepEffectOnce(slot);
  EXPECT_EQ(effectTable[slot].type, 0);
}

TEST(FanShot, PassesTerrainUntilItsSixtyFirstStep) {
  StartEffectWorld();
  FillShape(5, 30, 5, 30, 1);
  const int slot = SpawnBullet(-9213, 5, 1000, 400);
  for (int age = 1; age <= 60; ++age) StepEffectOnce(slot);
  EXPECT_EQ(effectTable[slot].type, EFFECT_PATTERN);
  // Step n moves the shot down by 0.25 x n. The steps 1 to 60 add up to 1830, so it has fallen
  // 457.5 and stands at 857.5.
  EXPECT_NEAR(effectTable[slot].y, 400 + 0.25 * 60 * 61 / 2, 1e-9);
  StepEffectOnce(slot);
  EXPECT_EQ(effectTable[slot].type, 0);
}

TEST(BrakingShot, BrakesSwellsAndFloatsUpByItsOwnersForm) {
  struct Case {
    int id;
    double scale;
    double fullSize;
    int box;  // -1: the spawn's box stays
  };
  // Form 6 must reach size 5.35 x 1.66 = 8.881, and its box is 20 x 1.66 x 1.66 = 55.112,
  // truncated to 55.
  for (const Case& c : {Case{0, 1.0, 1.5, -1}, Case{6, 1.66, 5.35 * 1.66, TruncToInt(20 * 1.66 * 1.66)}}) {
    SCOPED_TRACE(c.id);
    StartEffectWorld();
    entityTable[5].typeCode = 1097;
    entityTable[5].id = c.id;
    entityTable[5].scale = c.scale;
    const int slot = SpawnBullet(-6625, 5, 500, 500);
    effectTable[slot].speed = 6;
    effectTable[slot].size = 0.5;
    for (int k = 0; k < 40; ++k) StepEffectOnce(slot);
    const EffectRecord& b = effectTable[slot];
    EXPECT_DOUBLE_EQ(b.speed, 1.0);
    EXPECT_GE(b.size, c.fullSize);
    if (c.box >= 0) {
      EXPECT_EQ(b.hitWidth, c.box) << "large forms strike wider";
    }
    EXPECT_LT(b.y, 400) << "it floats away upward";
  }
}

}  // namespace
