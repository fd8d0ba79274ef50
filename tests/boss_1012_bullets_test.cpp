// Boss 1012's bullets traced step by step on the real tables: the speeds at
// the steps their flights turn on, the bounce, the boxes, the trails, the
// missile's turn and the pillar's volleys and ground mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "kit/kit.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// Steps one bullet at a time on the effect table and compares its speed, heading, hit box and
// emitted pieces with figures worked out for chosen ages. A test spawns its bullet with
// SpawnBossBullet, which also starts the world anew, then overrides difficulty, owner type or the
// heroine's place and advances that one slot. Pieces the bullet emits are found through Newest or
// CountLive and still show the values they were made with, since they move only if the test steps
// them too. Overrides therefore belong after the spawn and before the step they should affect.
constexpr int kBoss = 10;

// A bullet of the boss's (slot 10, type 1012) at (x, y).
int SpawnBossBullet(int pattern, double x, double y, double speed, double angle, double size = 1.0) {
  // Each call starts from a fresh world, so slot numbers of an earlier call mean nothing
  // afterwards. The lattice test relies on this when it expects no spark at y 800 right after a
  // round that made one.
  StartEffectWorld();
  ClearRandomIntQueue();
  for (int& cooldown : soundCooldowns) cooldown = 1 << 30;
  entityTable[kBoss].typeCode = 1012;
  entityTable[kBoss].x = 600;
  entityTable[kBoss].y = 300;
  entityTable[0].x = 640;
  entityTable[0].y = 360;
  EffectArgs a;
  a.type = EFFECT_PATTERN;
  a.pattern = pattern;
  a.owner = kBoss;
  a.side = 2;
  a.strength = 15;
  a.x = x;
  a.y = y;
  a.speed = speed;
  a.angle = angle;
  a.size = size;
  a.visual = 14;
  a.layer = 5;
  return Spawn(a);
}

void StepTimes(int slot, int n) {
  for (int k = 0; k < n; ++k) StepEffectOnce(slot);
}

// The newest live bullet of a pattern (the highest slot), or none.
const EffectRecord* Newest(int pattern) {
  // Counts down because new effects take higher slots as long as none is freed. The result points
  // into the table, so later steps change what it shows.
  for (int i = NO_EFFECT - 1; i >= 0; --i) {
    if (effectTable[i].type == EFFECT_PATTERN && effectTable[i].pattern == pattern) return &effectTable[i];
  }
  return nullptr;
}

TEST(Boss1012Bullets, SpeedsAtTheTurningSteps) {
  {
    SCOPED_TRACE("46: out backward, stopped at step 29, held at 22 from step 67");
    const int slot = SpawnBossBullet(46, 640, 360, -17, 0);
    StepTimes(slot, 29);
    // The speed gains 0.59 a step: -17 + 29 x 0.59 = 0.11, and 66 steps give 21.94. The 67th would
    // reach 22.53 but is held at 22.
    EXPECT_NEAR(effectTable[slot].speed, 0.11, 1e-9);
    StepTimes(slot, 37);
    EXPECT_NEAR(effectTable[slot].speed, 21.94, 1e-9);
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(effectTable[slot].speed, 22);
  }
  struct Stop {
    int d, steps;
  };
  // Gains of 0.5 a step at difficulty 3 and 0.2 at difficulty 0 fit these bounds: 17 steps lead
  // from -8.6 to -0.1, 43 steps to zero. The 1e-9 allows for rounding in the repeated sum.
  for (const Stop& c : {Stop{3, 17}, Stop{0, 43}}) {
    SCOPED_TRACE(testing::Message() << "524525 at difficulty " << c.d);
    const int slot = SpawnBossBullet(524525, 640, 360, -8.6, 0);
    saveRecord.difficulty = c.d;
    StepTimes(slot, c.steps);
    EXPECT_LE(effectTable[slot].speed, 1e-9);
    EXPECT_GT(effectTable[slot].speed, -0.11);
    StepEffectOnce(slot);
    EXPECT_GT(effectTable[slot].speed, 0.1);
  }
  for (double start : {20.0, 50.0}) {
    SCOPED_TRACE(testing::Message() << "585877 from " << start << ": turns on the heroine at age 80");
    const int slot = SpawnBossBullet(585877, 640, 360, start, 0);
    entityTable[0].x = 100;
    entityTable[0].y = 900;
    StepTimes(slot, 79);
    EXPECT_DOUBLE_EQ(effectTable[slot].angle, 0);
    // Taken before step 80, because the turn aims from where the bullet stands before that step
    // moves it. The speed then becomes -8 whichever start speed was given.
    const double toHeroine = AngleEffectToPlayer(slot);
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(effectTable[slot].angle, toHeroine);
    EXPECT_DOUBLE_EQ(effectTable[slot].speed, -8);
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(effectTable[slot].speed, -8 + 0.989);
  }
  {
    SCOPED_TRACE("5245245 speeds up from age 41");
    const int slot = SpawnBossBullet(5245245, 640, 360, 2.6, 0);
    StepTimes(slot, 40);
    EXPECT_DOUBLE_EQ(effectTable[slot].speed, 2.6);
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(effectTable[slot].speed, 2.6 + 0.12);
  }
}

TEST(Boss1012Bullets, TripleBurstBoxesByHeading) {
  for (double angle : {0.0, 180.0, 192.0, -12.0}) {
    SCOPED_TRACE(angle);
    const int slot = SpawnBossBullet(5245240, 640, 360, 20, angle);
    StepEffectOnce(slot);
    // The wide 12 x 2 box needs a heading of exactly 0 or 180; 12 degrees off, on either side and
    // also as a negative angle, gives 2 x 2.
    const bool level = angle == 0 || angle == 180;
    EXPECT_EQ(effectTable[slot].hitWidth, level ? 12 : 2);
    EXPECT_EQ(effectTable[slot].hitHeight, 2);
  }
}

TEST(Boss1012Bullets, BouncesOnceAndIgnoresASecondWallForTenSteps) {
  const int slot = SpawnBossBullet(44, 760, 400, 3, 0);
  FillShape(12, 12, 0, 12, SHAPE_SOLID);  // x 768..831
  FillShape(5, 5, 0, 12, SHAPE_SOLID);    // x 320..383
  QueueRandomIntResult(30);
  StepEffectOnce(slot);
  EffectRecord& b = effectTable[slot];
  EXPECT_DOUBLE_EQ(b.angle, 180) << "30 + 0 x 90 + 150: back from the wall on the right";
  EXPECT_DOUBLE_EQ(b.fvals[3], 2);
  // Put 7 px to the right of the second wall's edge at 383 and heading left, so the next eight
  // steps carry it into that wall.
  b.x = 390;
  for (int k = 0; k < 8; ++k) {
    StepEffectOnce(slot);
    ASSERT_EQ(b.type, EFFECT_PATTERN) << "into the second wall unharmed, step " << k;
    EXPECT_DOUBLE_EQ(b.angle, 180);
  }
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  StepEffectOnce(slot);
  EXPECT_EQ(b.type, 0) << "ten steps after the bounce a wall destroys it";
}

TEST(Boss1012Bullets, TrailCarriers) {
  const int grow = SpawnBossBullet(234432, 640, 360, 0, 0, 0.1);
  std::vector<double> sizes;
  for (int k = 0; k < 10; ++k) {
    StepEffectOnce(grow);
    ASSERT_NE(Newest(-123755), nullptr);
    sizes.push_back(Newest(-123755)->size);
  }
  // Growth comes before the trail piece is made, so the first piece already measures 0.366. Nine
  // steps reach 0.1 + 9 x 0.266 = 2.494, and the tenth adds nothing.
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(sizes[k], 0.1 + 0.266 * (k + 1), 1e-9) << k;
  EXPECT_NEAR(sizes[9], 2.494, 1e-9) << "full grown";
  EXPECT_EQ(Newest(-123755)->paramE, 5);
  EXPECT_EQ(Newest(-123755)->paramC, 10);
  EXPECT_EQ(Newest(-123755)->visual, 13);

  for (double heroineX : {700.0, 500.0}) {
    SCOPED_TRACE(heroineX);
    const int slot = SpawnBossBullet(2344328, 690, 360, 17.5, 0);
    // The shot leaves x 690 to the right at 17.5 a step. A heroine at 700 is passed in the first
    // step (707.5); one at 500 stands behind the boss at 600, so the shot was not fired toward her
    // and keeps heading 0.
    entityTable[0].x = heroineX;
    StepTimes(slot, 2);
    EXPECT_DOUBLE_EQ(effectTable[slot].angle, heroineX > 600 ? 270 : 0) << "up once past her, fired toward her";
  }
  const int piece = SpawnBossBullet(-123754, 640, 360, 0, 0);
  saveRecord.difficulty = 5;
  effectTable[piece].life = 255;
  int steps = 0;
  while (effectTable[piece].type != 0 && steps < 40) {
    StepEffectOnce(piece);
    ++steps;
  }
  EXPECT_EQ(steps, 17) << "gone at age 17 at difficulty 5";
}

TEST(Boss1012Bullets, LatticeSparksOnlyAboveTheBottomEdge) {
  for (double y : {300.0, 800.0}) {
    SCOPED_TRACE(y);
    const int carrier = SpawnBossBullet(25252525, 640, y, 0, 45, 0.5);
    StepTimes(carrier, 4);
    const EffectRecord* spark = Newest(25252526);
    if (y > 720) {
      EXPECT_EQ(spark, nullptr);
      continue;
    }
    ASSERT_NE(spark, nullptr);
    const int sparkSlot = static_cast<int>(spark - effectTable);
    EXPECT_EQ(spark->life, 1);
    StepTimes(sparkSlot, 4);
    EXPECT_EQ(effectTable[sparkSlot].life, 255) << "faded in over four steps";
    EXPECT_DOUBLE_EQ(effectTable[sparkSlot].angle, 270);
  }
}

TEST(Boss1012Bullets, MissileTurnsSlowlyFromAge37) {
  struct Case {
    // The age is the one before the step, while angle and speed are expected after it. With the
    // heroine straight below, the bearing is 90, so 1, 2 or 10 degrees is the limit of one step's
    // turn.
    int ownerType, age;
    double angle, speed;
  };
  for (const Case& c : {Case{1012, 36, 1, 5.7}, Case{1037, 36, 1, 5.7}, Case{1099, 36, 2, 5.7},
                        Case{1012, 10, 10, 4.5}}) {
    SCOPED_TRACE(testing::Message() << c.ownerType << " at age " << c.age + 1);
    const int slot = SpawnBossBullet(-1235, 640, 360, 5, 0, 3.0);
    entityTable[kBoss].typeCode = c.ownerType;
    entityTable[0].x = 640;
    entityTable[0].y = 700;  // straight below
    effectTable[slot].age = c.age;
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(effectTable[slot].angle, c.angle);
    EXPECT_NEAR(effectTable[slot].speed, c.speed, 1e-9);
    const EffectRecord* trail = Newest(-1237);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->paramE, c.ownerType == 1012 ? 5 : c.ownerType == 1037 ? 6 : 0);
  }
}

class Boss1012Pillar : public EffectSheetTest {};

TEST_F(Boss1012Pillar, MarksTheGroundThenPours66Volleys) {
  const int slot = SpawnBossBullet(67, 640, -190, 0, 90, 1.25);
  EXPECT_DOUBLE_EQ(FindPillarGround(slot, effectTable[slot]), 12800) << "a bottomless column";
  FillShape(0, 30, 10, 12, SHAPE_SOLID);  // ground from y 640
  EXPECT_DOUBLE_EQ(FindPillarGround(slot, effectTable[slot]), 640);
  SetKitTrace(true);
  // Empties the trace first, so that lines left from before the loop are not counted as the mark
  // of age 1.
  TakeKitDrawLines();
  int marks = 0;
  for (int age = 1; age <= 185; ++age) {
    frame += 1;
    StepEffectOnce(slot);
    if (!TakeKitDrawLines().empty()) ++marks;
  }
  EXPECT_EQ(marks, 84) << "the mark is drawn while the pillar is younger than 85";
  EXPECT_EQ(effectTable[slot].type, EFFECT_PATTERN);
  EXPECT_EQ(CountLive(EFFECT_PATTERN, -2), 65 * 3);
  const EffectRecord* piece = Newest(-2);
  ASSERT_NE(piece, nullptr);
  EXPECT_DOUBLE_EQ(piece->y, -170);
  EXPECT_DOUBLE_EQ(piece->speed, 30);
  EXPECT_EQ(piece->layer, 6);
  // The last volley and the pillar's end fall in the same step: 65 volleys of three stand in the
  // table before it, 66 after. The pieces are never stepped, so the count is the total made.
  StepEffectOnce(slot);
  EXPECT_EQ(effectTable[slot].type, 0) << "the column stops after 66 volleys, at age 186";
  EXPECT_EQ(CountLive(EFFECT_PATTERN, -2), 66 * 3);
}

}  // namespace
