// The shared motion of effect steps on a small solid block, and their death:
// debris, the silent end and the freeing of the slot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "kit/kit.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// The block: tile (10, 10), solid from 640 to 703 on both axes.
struct MotionCase {
  // Reported through SCOPED_TRACE, so a failed check names its row.
  const char* name;
  int mode;
  // Start values of the record. f0 and f1 are the x and y velocity in thousandths of a pixel per
  // step: in free fall an f1 of 4000 takes y from 632 to 636.
  double x, y, speed, angle, f0, f1;
  int age;
  // Runs after the common fields are written and just before the move, so a row can override both
  // the step and the record.
  void (*adjust)(EffectStep& step, EffectRecord& e);
  // State after exactly one step. By default the y velocity gains 400 and the x velocity loses one
  // percent, so a bounce at 4000 gives -(4000 + 400) / 2 = -2200, and a wall hit at 3000 gives
  // -2970 / 2 = -1485.
  double wantX, wantY, wantF0, wantF1;
  // The contact flags are read back from fvals[7] and fvals[9]. The speed is checked too because
  // easing may rewrite it: 0.5 comes back as 1.
  double wantLanded, wantWallHit, wantSpeed;
};

// Stands in for rows that run with the default step; the loop calls adjust without a null check,
// so each row must supply a function.
void Keep(EffectStep&, EffectRecord&) {}

TEST(EffectMotion, ModesOnASolidBlock) {
  const MotionCase cases[] = {
      {"falling onto the floor bounces at half speed after gaining gravity", MOTION_BALLISTIC, 672, 632, 0, 0, 0,
       4000, 5, Keep, 672, 634, 0, -2200, 0, 0, 0},
      {"landing on contact keeps the velocity and sets the landed flag", MOTION_BALLISTIC, 672, 632, 0, 0, 0, 4000, 5,
       [](EffectStep& s, EffectRecord&) { s.landOnContact = true; }, 672, 634, 0, 4400, 1, 0, 0},
      {"rising into the ceiling", MOTION_BALLISTIC, 672, 710, 0, 0, 0, -3000, 5, Keep, 672, 709, 0, 1300, 0, 0, 0},
      {"a solid floor probe while rising is no contact", MOTION_BALLISTIC, 672, 641, 0, 0, 0, -3000, 5, Keep, 672,
       638, 0, -2600, 0, 0, 0},
      {"a wall turns the x velocity back at half", MOTION_BALLISTIC, 632, 672, 0, 0, 3000, 0, 5,
       [](EffectStep& s, EffectRecord&) { s.gravity = 0; }, 634, 672, -1485, 0, 0, 1, 0},
      {"contact flags are never cleared", MOTION_BALLISTIC, 100, 100, 0, 0, 0, 0, 5,
       [](EffectStep& s, EffectRecord& e) {
         s.gravity = 0;
         // Both flags are set by hand far away from the block, so a move that reset them without a
         // contact would show up as 0.
         e.fvals[7] = 1;
         e.fvals[9] = 1;
       },
       100, 100, 0, 0, 1, 1, 0},
      {"free fall ignores the step's gravity, friction and terrain", MOTION_FREE_FALL, 672, 632, 0, 0, 1000, 4000, 5,
       [](EffectStep& s, EffectRecord&) {
         // These two values would leave 500 and 4000 if they were used. The row expects 990 and
         // 4400, the fixed friction and gravity of free fall.
         s.gravity = 0;
         s.friction = 0.5;
       },
       673, 636, 990, 4400, 0, 0, 0},
      {"polar and ballistic together", MOTION_POLAR_BALLISTIC, 100, 100, 2, 0, 1000, 0, 5, Keep, 103, 100, 990, 400,
       0, 0, 2},
      {"polar by the speed scales", MOTION_POLAR, 100, 100, 2, 90, 0, 0, 5,
       [](EffectStep& s, EffectRecord&) { s.speedScaleY = 3; }, 100, 106, 0, 0, 0, 0, 2},
      {"easing with speed 0.5 lands on the point at once", MOTION_EASE_TO_POINT, 100, 100, 0.5, 0, 0, 0, 5,
       [](EffectStep&, EffectRecord& e) {
         // The target point lies 100 pixels to the right, and the whole distance has to be covered
         // in this single step.
         e.fvals[3] = 200;
         e.fvals[4] = 100;
       },
       200, 100, 0, 0, 0, 0, 1},
      {"easing stops within 2.5 pixels", MOTION_EASE_TO_POINT, 100, 100, 4, 0, 0, 0, 5,
       [](EffectStep&, EffectRecord& e) {
         // The target is 2 pixels across and 1 down, a distance of about 2.24, which is inside the
         // 2.5 limit, so neither position nor speed may change.
         e.fvals[3] = 102;
         e.fvals[4] = 101;
       },
       100, 100, 0, 0, 0, 0, 4},
      {"whole pixels: a step of 0.8 never moves", MOTION_POLAR_PIXEL, 100, 100, 0.8, 0, 0, 0, 5, Keep, 100, 100, 0, 0,
       0, 0, 0.8},
      {"whole pixels slide up to a wall", MOTION_POLAR_PIXEL, 630, 672, 20, 0, 0, 0, 5, Keep, 639, 672, 0, 0, 0, 0,
       20},
      {"another mode moves nothing", 7, 100, 100, 5, 0, 1000, 1000, 5, Keep, 100, 100, 1000, 1000, 0, 0, 5},
  };
  for (const MotionCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartEffectWorld();
    SetShape(10, 10, SHAPE_SOLID);
    const int slot = SpawnPlain(102, c.x, c.y);
    EffectRecord& e = effectTable[slot];
    e.speed = c.speed;
    e.angle = c.angle;
    e.fvals[0] = c.f0;
    e.fvals[1] = c.f1;
    // The rows use age 5 to stay clear of what happens on the first steps: leaving a wall at age 1
    // and taking the screen anchor at ages 1 and 2 have tests of their own below.
    e.age = c.age;
    EffectStep step;
    step.motionMode = c.mode;
    c.adjust(step, e);
    MoveEffect(slot, step);
    // Positions and velocities come out of floating point arithmetic and get a tolerance; the
    // flags and the speed further down must match exactly.
    EXPECT_NEAR(e.x, c.wantX, 1e-9);
    EXPECT_NEAR(e.y, c.wantY, 1e-9);
    EXPECT_NEAR(e.fvals[0], c.wantF0, 1e-9);
    EXPECT_NEAR(e.fvals[1], c.wantF1, 1e-9);
    EXPECT_EQ(e.fvals[7], c.wantLanded);
    EXPECT_EQ(e.fvals[9], c.wantWallHit);
    EXPECT_EQ(e.speed, c.wantSpeed);
  }
}

// The anchor is the x of the first two steps taken as a screen coordinate, without adding the
// camera. At age 5 the screen x is 1344 + 2 * 3 = 1350, and with camX at -500 the world x becomes
// 1850.
TEST(EffectMotion, ScreenAnchoredKeepsItsScreenPlace) {
  StartEffectWorld();
  const int slot = SpawnPlain(102, 1344, 300);
  EffectRecord& e = effectTable[slot];
  EffectStep step;
  step.motionMode = MOTION_SCREEN_ANCHORED;
  e.speed = 2;
  for (int age = 1; age <= 2; ++age) {
    // The camera moves before each step, so an effect that ignored it would keep its world x and
    // fail from age 3 on.
    camX = -100 * age;
    e.age = age;
    MoveEffect(slot, step);
    EXPECT_EQ(e.x, 1344) << "the first two steps only take the anchor";
  }
  for (int age = 3; age <= 5; ++age) {
    camX = -100 * age;
    e.age = age;
    MoveEffect(slot, step);
    EXPECT_DOUBLE_EQ(e.x + camX, 1344 + 2 * (age - 2)) << "its screen x moves only by its own speed";
  }
}

TEST(EffectMotion, BallisticFirstStepLeavesTheWallItWasMadeIn) {
  StartEffectWorld();
  // Three solid columns span x 576 to 767, which puts the side exits about 96 pixels away while
  // the top edge is 5 pixels away.
  for (int column = 9; column <= 11; ++column) SetShape(column, 10, SHAPE_SOLID);
  // Made 5 pixels deep in the top of a wide block: the way out is up.
  const int slot = SpawnPlain(102, 672, 645);
  EffectRecord& e = effectTable[slot];
  e.age = 1;
  EffectStep step;
  step.motionMode = MOTION_BALLISTIC;
  // Without gravity the jump out of the wall is the sole change of y: 10 pixels up, from 645 to
  // 635.
  step.gravity = 0;
  MoveEffect(slot, step);
  EXPECT_EQ(e.x, 672);
  EXPECT_EQ(e.y, 635);
}

struct DebrisCase {
  const char* name;
  int type;
  int visual;
  int paramA;
  // Life at the moment of death. Zero and slightly negative values still burst, as the row with
  // -10 shows, while -300 ends silently.
  int life;
  int pieces;
  // The three piece fields are compared per piece found, so rows that expect no pieces can leave
  // them at 0.
  int pieceType;
  int pieceVisual;
  int pieceLife;
};

TEST(EffectDeath, DebrisByTypeAndVisual) {
  const DebrisCase cases[] = {
      {"a shot of type 13 bursts into 12", 13, 5, 0, 0, 12, 14, 12, 200},
      {"visual 82 makes 2", 13, 82, 0, 0, 2, 14, 12, 200},
      {"visual 82 of a shock wave too", 27, 82, 0, 0, 2, 14, 12, 200},
      {"visual -1 makes none", 13, -1, 0, 0, 0, 0, 0, 0},
      {"type 13 visual 65", 13, 65, 0, 0, 4, 14, 65, 150},
      {"visual 65 of a shock wave is the default", 27, 65, 0, 0, 12, 14, 12, 200},
      {"type 13 visual 70", 13, 70, 0, 0, 3, 14, 12, 160},
      {"type 13 visual 100", 13, 100, 0, 0, 5, 14, 101, 220},
      {"companion shot 16 of kind 2", 16, 9, 2, 0, 16, 14, 41, 255},
      {"companion shot 16 of kind 5", 16, 9, 5, 0, 16, 14, 101, 255},
      {"spell bolt 39 of kind 1", 39, 9, 1, -10, 16, 40, 66, 255},
      {"below -255 nothing at all", 13, 5, 0, -300, 0, 0, 0, 0},
      {"another type makes none", 102, 5, 0, 0, 0, 0, 0, 0},
      {"a bullet that ran out makes none", 21, 27, 0, 0, 0, 0, 0, 0},
  };
  for (const DebrisCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartEffectWorld();
    const int slot = SpawnPlain(c.type, 640, 360);
    EffectRecord& e = effectTable[slot];
    e.visual = c.visual;
    e.paramA = c.paramA;
    e.life = c.life;
    e.age = 30;
    RetireEffectIfDead(slot, EffectStep{});
    EXPECT_EQ(effectTable[slot].type, 0) << "the slot is free";
    int pieces = 0;
    // The dead effect has type 0 by now and is skipped, so what is counted here is debris alone.
    for (int i = 0; i < NO_EFFECT; ++i) {
      const EffectRecord& p = effectTable[i];
      if (p.type <= 0) continue;
      ++pieces;
      EXPECT_EQ(p.type, c.pieceType);
      EXPECT_EQ(p.visual, c.pieceVisual);
      EXPECT_EQ(p.life, c.pieceLife);
      EXPECT_EQ(p.owner, -1);
      EXPECT_EQ(p.layer, 2);
      // The condition covers both types before the ?: applies: shots and shock waves expect 0, the
      // other bursting types 2.
      EXPECT_EQ(p.paramE, c.type == 13 || c.type == 27 ? 0 : 2);
    }
    EXPECT_EQ(pieces, c.pieces);
  }
}

TEST(EffectDeath, DebrisDrawsInOrderAndTurnsBackAtHeading180) {
  for (double heading : {0.0, 180.0}) {
    SCOPED_TRACE(heading);
    StartEffectWorld();
    const int slot = SpawnPlain(39, 640, 360);
    effectTable[slot].life = 0;
    effectTable[slot].angle = heading;
    // Seeded after the world is set up and the effect is made, so that the first number drawn is
    // the first one the debris takes. Seeding again below replays the same sequence for the
    // expected values.
    SeedRandomGenerator(1234);
    RetireEffectIfDead(slot, EffectStep{});
    SeedRandomGenerator(1234);
    // One draw comes before all pieces and is shared by their sizes, giving 1.600 to 2.599.
    const double shared = RandomInt(0, 999) * 0.001 + 1.6;
    // A heading of exactly 180 narrows the spread to 240 to 480 degrees, which is 120 to either
    // side of 360, pointing right.
    const int lo = heading == 180 ? 240 : 0;
    const int hi = heading == 180 ? 480 : 359;
    int seen = 0;
    for (int i = 0; i < NO_EFFECT; ++i) {
      const EffectRecord& p = effectTable[i];
      if (p.type != 40) continue;
      // Angle, speed and size must be drawn in this order for each piece, and the pieces must lie
      // in the table in the order they were made; a swapped or extra draw shifts all later values.
      const int angle = RandomInt(lo, hi);
      const int speed = RandomInt(0, 300);
      const int size = RandomInt(0, 500);
      EXPECT_EQ(p.angle, angle);
      EXPECT_EQ(p.speed, speed * 0.01 + 3.0);
      // Compared exactly, so the terms are added in a fixed order; regrouping them could change
      // the last bit.
      EXPECT_EQ(p.size, size * 0.001 + 0.2 + shared);
      ++seen;
    }
    EXPECT_EQ(seen, 16);
  }
}

TEST(EffectDeath, DebrisFliesAndBouncesOnTheFloorOfTheUpdate) {
  StartEffectWorld();
  for (int column = 0; column < 20; ++column) SetShape(column, 10, SHAPE_SOLID);
  // A test step for a never-made type: debris under gravity on the terrain.
  ASSERT_TRUE(RegisterEffectType(8, [](int slot, EffectStep& step) {
    step.motionMode = MOTION_BALLISTIC;
    // Age 120 is still alive, so the pieces last through the 120 updates of the loop and end in
    // the one after it.
    if (effectTable[slot].age > 120) effectTable[slot].life = 0;
  }));
  for (int k = 0; k < 20; ++k) {
    const int slot = SpawnPlain(8, 200 + 50 * k, 500);
    // The x velocities run from -1000 to 900, at most one pixel per step, which keeps the pieces
    // above the floor of x 0 to 1279 for the whole test.
    effectTable[slot].fvals[0] = 100 * (k - 10);
    effectTable[slot].fvals[1] = -5000;
  }
  for (int f = 0; f < 120; ++f) {
    frame += 1;
    UpdateEffects();
    for (int i = 0; i < 20; ++i) {
      // Slots 0 to 19 are read directly, which relies on a fresh world handing out the lowest
      // slots first. The floor starts at 640 and the limit leaves 5 pixels above it.
      ASSERT_LT(effectTable[i].y, 635) << "nothing sinks into the floor";
    }
  }
  for (int i = 0; i < 20; ++i) EXPECT_GT(effectTable[i].y, 620) << "every piece came to rest on the floor";
  frame += 1;
  UpdateEffects();
  EXPECT_EQ(CountEffectsOfType(8), 0) << "every piece ended and freed its slot";
}

}  // namespace
