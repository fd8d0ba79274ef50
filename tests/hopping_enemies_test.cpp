// Hopping enemies, traced step by step through the dispatch on the real
// tables, with the draws forced where a branch depends on them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "behaviours/behaviours.h"
#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "world/world.h"

namespace {

constexpr int kSlot = 10;

// Rebuilds the world and puts one entity in kSlot, with the heroine far to its right. Forced draws
// left from an earlier case are dropped, or the next step would take them. A second call reuses
// the slot, so check the first entity before making it.
EntityRecord& PlaceHopper(int type, int id, int time) {
  StartEffectWorld();
  ClearRandomIntQueue();
  entityTable[0].x = 2000;
  entityTable[0].y = 300;
  return PlaceActor(kSlot, type, id, time);
}

// The bullets (type 21) of a pattern, lowest slot first.
std::vector<EffectRecord> Bullets(int pattern) {
  std::vector<EffectRecord> found;
  for (int i = 0; i < NO_EFFECT; ++i) {
    if (effectTable[i].type == EFFECT_PATTERN && effectTable[i].pattern == pattern) found.push_back(effectTable[i]);
  }
  return found;
}

// Steps the entity on the ground until it jumps; how many steps that took.
int StepsUntilJump(EntityRecord& e, int limit) {
  // Up is negative, so a ySpeed below 0 marks the jump. The first step counts as 1, and -1 reports
  // that the limit ran out.
  for (int n = 1; n <= limit; ++n) {
    RunBehaviourStep(kSlot);
    if (e.ySpeed < 0) return n;
  }
  return -1;
}

// The draw in the first step chooses the rest. A 3 sets the clock to -49, and the steps from -49
// to 10 are 60; a 0 leaves the clock at 1, and 1 to 10 takes 10.
TEST(HoppingEnemies, TheLongRestWaitsSixtyStepsInsteadOfTen) {
  for (int rest : {0, 3}) {
    SCOPED_TRACE(rest);
    EntityRecord& e = PlaceHopper(1096, 0, 200);
    QueueRandomIntResult(rest);
    RunBehaviourStep(kSlot);
    EXPECT_EQ(e.time, rest == 3 ? -49 : 1);
    QueueRandomIntResult(0);  // the jump's extra height
    EXPECT_EQ(StepsUntilJump(e, 100), rest == 3 ? 60 : 10) << "the jump comes at clock 10";
  }
}

// A hundredth of the draw is added to the jump of 10, so 400 gives 14. The queue must end empty in
// each case, even where the jump is refused at 89 frames, because a skipped draw would shift the
// later ones.
TEST(HoppingEnemies, FirstJumpFixedForId2OneRandomOtherwiseNoneBefore90Steps) {
  struct Case {
    const char* name;
    int id2;
    int alive;
    int draw;
    double ySpeed;
    int drawsLeft;
  };
  const Case cases[] = {
      {"id2 1: j x 10 (the draw is the jump sound's)", 1, 500, 400, -10, 0},
      {"random extra of 4", 0, 500, 400, -14, 0},
      {"no extra", 0, 500, 0, -10, 0},
      {"too young: refused, the draw still made", 0, 89, 400, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceHopper(1001, 0, 10);
    e.id2 = c.id2;
    e.aliveFrames = c.alive;
    QueueRandomIntResult(c.draw);
    RunBehaviourStep(kSlot);
    EXPECT_DOUBLE_EQ(e.ySpeed, c.ySpeed);
    EXPECT_EQ(QueuedRandomIntResults(), c.drawsLeft);
    EXPECT_EQ(e.facing, 1) << "it faced the heroine on its right";
  }
}

// The jitter stays in the clock: 44 + 1 = 45 is tested, then the step adds 1 and leaves 46. A draw
// of 2 tests 46, no multiple of 5, so there is no hop.
TEST(HoppingEnemies, TheJitteredClockIsTestedForTheSmallHop) {
  EntityRecord& e = PlaceHopper(1096, 0, 44);
  QueueRandomIntResult(1);
  RunBehaviourStep(kSlot);
  EXPECT_DOUBLE_EQ(e.ySpeed, -7) << "44 + 1 is a multiple of 5";
  EXPECT_EQ(e.time, 46);
  EntityRecord& f = PlaceHopper(1096, 0, 44);
  QueueRandomIntResult(2);
  RunBehaviourStep(kSlot);
  EXPECT_DOUBLE_EQ(f.ySpeed, 0);
}

// The throw in paramE is a base plus the draw, negative when facing left: 2700 + 1000 gives -3700
// for id 0, while id 2 adds its four draws to 3500.
TEST(HoppingEnemies, Type1111ThrowsOneOrFourLobbedBullets) {
  EntityRecord& e = PlaceHopper(1111, 0, 211);
  e.facing = 0;
  QueueRandomIntResult(0);  // the sound's pitch spread comes first
  QueueRandomIntResult(1000);
  RunBehaviourStep(kSlot);
  std::vector<EffectRecord> one = Bullets(4546);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].paramE, -3700);
  EXPECT_DOUBLE_EQ(one[0].x, 587) << "13 px ahead of it, facing left";
  EXPECT_DOUBLE_EQ(one[0].y, 305);
  EXPECT_DOUBLE_EQ(one[0].strength, 8);
  EXPECT_EQ(one[0].side, 2);
  EXPECT_EQ(one[0].owner, kSlot);

  PlaceHopper(1111, 2, 204);
  // Sound 65 just played: its repeat within four frames is refused, with no
  // pitch drawn.
  for (int draw : {0, 3500, 100, 200}) QueueRandomIntResult(draw);
  // A pitch draw here would use up the 0 and hand each bullet the draw meant for the next one.
  RunBehaviourStep(kSlot);
  std::vector<EffectRecord> four = Bullets(4547);
  ASSERT_EQ(four.size(), 4u);
  const int throws[] = {3500, 7000, 3600, 3700};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(four[k].paramE, throws[k]) << "each bullet draws its own throw";
    EXPECT_DOUBLE_EQ(four[k].x, 613);
    EXPECT_DOUBLE_EQ(four[k].strength, 17);
  }
}

TEST(HoppingEnemies, Type1098ShootsBehindItselfWhileWalking) {
  EntityRecord& e = PlaceHopper(1098, 1, 96);
  e.atkF = 101;
  RunBehaviourStep(kSlot);
  std::vector<EffectRecord> shot = Bullets(4546);
  ASSERT_EQ(shot.size(), 1u);
  EXPECT_DOUBLE_EQ(shot[0].x, 587) << "13 px behind it, facing right";
  EXPECT_EQ(shot[0].paramE, -1500);
  EXPECT_EQ(shot[0].paramD, 999);
  EXPECT_EQ(shot[0].visual, 95);
  EXPECT_DOUBLE_EQ(e.gravity, 0.33);
  EXPECT_EQ(e.solid, 0) << "walking it pushes nobody";

  EntityRecord& burst = PlaceHopper(1098, 2, 85);
  burst.atkF = 101;
  for (int n = 0; n < 36; ++n) RunBehaviourStep(kSlot);  // clocks 85..120
  EXPECT_EQ(Bullets(4546).size(), 5u) << "90, 93, 96, 99 and 120";
  EXPECT_EQ(burst.super, -2);
}

// A full table does not put the split off: the entity still refills and sets aiValues[4] to 1,
// only without a second half. Once that value is set, falling to 5 hp brings no further refill.
TEST(HoppingEnemies, Type1105SplitsOnceEvenWithAFullTable) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full table" : "free slots");
    EntityRecord& e = PlaceHopper(1105, 0, 500);
    if (full) {
      for (int s = 4; s <= LAST_SPAWN_SLOT; ++s) entityTable[s].typeCode = s == kSlot ? 1105 : 1099;
    }
    e.hp = 9;
    RunBehaviourStep(kSlot);
    EXPECT_EQ(e.hp, 100) << "refilled";
    EXPECT_DOUBLE_EQ(e.aiValues[4], 1.0);
    // A match in kSlot is the entity itself and counts as no half.
    const int half = FindEntityByType(1105) == kSlot ? -1 : FindEntityByType(1105);
    if (full) {
      EXPECT_EQ(half, -1);
    } else {
      ASSERT_GE(half, 4);
      EXPECT_DOUBLE_EQ(entityTable[half].aiValues[4], 1.0);
    }
    e.hp = 5;
    RunBehaviourStep(kSlot);
    EXPECT_EQ(e.hp, 5) << "never again";
    EXPECT_DOUBLE_EQ(e.gravity, 0.5);
    EXPECT_EQ(e.bodyTop, TruncToInt(15 * 1.0 * 1.0)) << "small: unit factor 1";
  }
}

TEST(HoppingEnemies, Type1103HopsHigherAtAWall) {
  EntityRecord& e = PlaceHopper(1103, 0, 15);
  e.wallRight = 1;
  RunBehaviourStep(kSlot);
  EXPECT_DOUBLE_EQ(e.ySpeed, -19);
  EntityRecord& f = PlaceHopper(1103, 0, 15);
  RunBehaviourStep(kSlot);
  EXPECT_DOUBLE_EQ(f.ySpeed, -10);
}

// The heroine is at y 300, so an entity at 100 has to sink, and down is positive. Off screen only
// the vertical homing stops; xSpeed is 1.25 in both cases.
TEST(HoppingEnemies, Type1102HomesOnTheHeroinesHeightOnlyOnScreen) {
  for (bool onScreen : {true, false}) {
    SCOPED_TRACE(onScreen);
    EntityRecord& e = PlaceHopper(1102, 0, 1000);
    camX = onScreen ? 0 : -5000;
    e.y = 100;  // above the heroine
    RunBehaviourStep(kSlot);
    EXPECT_DOUBLE_EQ(e.ySpeed, onScreen ? 1 : 0);
    EXPECT_DOUBLE_EQ(e.xSpeed, 1.25);
    EXPECT_EQ(e.layer, 8);
  }
}

}  // namespace

namespace {

// The lurker's leap grows with its map id; an id far outside its variants
// wraps instead of overflowing.
TEST(HoppingEnemies, Type1145LeapsByItsIdWrapping) {
  // Four times the id plus 16 gives 16 for id 0 and 24 for id 2. For 1 << 30 the product is 2 to
  // the 32nd, which wraps to 0 and leaves 16; the expected value is computed in unsigned because
  // signed overflow is undefined.
  for (const int id : {0, 2, 1 << 30}) {
    SCOPED_TRACE(id);
    EntityRecord& e = PlaceHopper(1145, id, 20);
    e.aliveFrames = 500;
    e.y = entityTable[0].y + 200;  // far below her: it leaps at once
    RunBehaviourStep(kSlot);
    const int expected = static_cast<int>(4u * static_cast<unsigned>(id) + 16u);
    EXPECT_EQ(e.ySpeed, -static_cast<double>(expected));
    EXPECT_EQ(e.time, 101);
  }
}

}  // namespace
