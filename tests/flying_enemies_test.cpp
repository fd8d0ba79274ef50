// Flying enemies, traced step by step through the dispatch on the real
// tables (the tile world of the effect tests: a blank map, shape 1 solid).
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "behaviour_test_support.h"
#include "behaviours/behaviours.h"
#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

constexpr int kSlot = kBehavingSlot;

TEST(FlyingEnemies, Type1099DivesOnlyFromOpenAirAndStopsAtTerrain) {
  // At 105 any contact flag sends it back to its approach.
  struct Flag {
    const char* name;
    int EntityRecord::*flag;
  };
  const Flag flags[] = {{"wall left", &EntityRecord::wallLeft},
                        {"wall right", &EntityRecord::wallRight},
                        {"ceiling", &EntityRecord::ceilingHit},
                        {"ground", &EntityRecord::grounded},
                        {"none", nullptr}};
  for (const Flag& f : flags) {
    SCOPED_TRACE(f.name);
    EntityRecord& e = PlaceBehaving(1099, 0, 105);
    if (f.flag) e.*f.flag = 2;
    StepBehaviour(1);
    EXPECT_EQ(e.time, f.flag ? 1 : 106);
    EXPECT_EQ(e.atkF, f.flag ? 0 : 101);
  }

  // In the dive a wall flag above 0 stops it, the ceiling and ground flags
  // only when exactly 1.
  struct Dive {
    const char* name;
    int EntityRecord::*flag;
    int value;
    bool stops;
  };
  const Dive dives[] = {{"wall left 2", &EntityRecord::wallLeft, 2, true},
                        {"wall right 1", &EntityRecord::wallRight, 1, true},
                        {"ground 1", &EntityRecord::grounded, 1, true},
                        {"ground 2", &EntityRecord::grounded, 2, false},
                        {"ceiling 2", &EntityRecord::ceilingHit, 2, false}};
  for (const Dive& d : dives) {
    SCOPED_TRACE(d.name);
    EntityRecord& e = PlaceBehaving(1099, 0, 500);
    e.atkF = 101;
    e.*d.flag = d.value;
    StepBehaviour(1);
    EXPECT_EQ(e.time, d.stops ? 1000 : 501);
    EXPECT_EQ(e.atkF, d.stops ? 0 : 101);
    EXPECT_DOUBLE_EQ(e.ySpeed, 8) << "the step's dive was added before the test";
  }

  // A dive that meets nothing goes on, 8 px a step down and forward, until
  // the clock reaches 999, and stops dead there.
  EntityRecord& e = PlaceBehaving(1099, 0, 998);
  e.facing = 0;
  StepBehaviour(1);
  EXPECT_DOUBLE_EQ(e.xSpeed, -8);
  EXPECT_DOUBLE_EQ(e.ySpeed, 8);
  StepBehaviour(1);
  EXPECT_DOUBLE_EQ(e.xSpeed, 0);
  EXPECT_DOUBLE_EQ(e.ySpeed, 0);
  StepBehaviour(11);
  EXPECT_EQ(e.time, 1) << "restarted at 1010";
}

TEST(FlyingEnemies, Type1099Variant1PoursItsColumnOfFire) {
  EntityRecord& e = PlaceBehaving(1099, 1, 220, 600, 700);
  StepBehaviour(105);  // clocks 220..324
  int bullets = 0;
  for (int i = 0; i < NO_EFFECT; ++i) {
    const EffectRecord& b = effectTable[i];
    if (b.type != EFFECT_PATTERN || b.pattern != 3447710) continue;
    ++bullets;
    EXPECT_DOUBLE_EQ(b.x, e.x) << "on its column";
    EXPECT_DOUBLE_EQ(b.angle, 90);
    EXPECT_EQ(b.owner, kSlot);
    EXPECT_EQ(b.side, 2);
  }
  EXPECT_EQ(bullets, 89);
  StepBehaviour(1);
  EXPECT_EQ(e.time, 1) << "restarted at 325";
  EXPECT_DOUBLE_EQ(e.aiValues[0], 1);

  // It steers down toward the line 239.36 px above her: the drive grows by
  // 1.4 and decays by 0.8.
  EntityRecord& f = PlaceBehaving(1099, 1, 0, 600, 700);
  QueueRandomIntResult(0);
  StepBehaviour(1);
  EXPECT_DOUBLE_EQ(f.aiValues[4], 1.4 * 0.8);
  EXPECT_DOUBLE_EQ(f.aiValues[5], 0) << "level with her: no horizontal drive";
}

TEST(FlyingEnemies, Type1146BouncesOffTilesAndViewEdges) {
  struct Case {
    const char* name;
    int heading;
    bool tileAhead;  // a solid tile at the side test's point
    bool tileBelow;  // at the vertical test's point
    int camX;
    int heading2;
  };
  // The enemy at (630, 330); the side probe at x 652 or 608, the vertical
  // one at y 352 or 308, each in a tile of its own.
  const Case cases[] = {
      {"open air: no turn", 45, false, false, 0, 45},
      {"a wall only", 45, true, false, 0, 135},
      {"a corner: the wall, then the floor; the floor's heading stays", 45, true, true, 0, 315},
      {"the view's right edge", 45, false, false, 1280 - 652, 135},
      {"one px inside the right edge", 45, false, false, 1280 - 653, 45},
      {"heading 225 at a ceiling", 225, false, true, 0, 135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBehaving(1146, 0, 35);
    e.x = 630;
    e.y = 330;
    e.ang = c.heading;
    camX = c.camX;
    const int side = c.heading == 45 ? 652 : 608;
    const int vertical = c.heading == 45 ? 352 : 308;
    if (c.tileAhead) SetShape(side / 64, 330 / 64, SHAPE_SOLID);
    if (c.tileBelow) SetShape(630 / 64, vertical / 64, SHAPE_SOLID);
    StepBehaviour(1);
    EXPECT_EQ(e.ang, c.heading2);
    EXPECT_DOUBLE_EQ(e.aiValues[0], c.heading2 != c.heading ? 10 : 0);
    EXPECT_EQ(e.time, 36) << "held at 35";
    EXPECT_EQ(e.moveMode, 4);
  }

  // Variant 3 draws a new speed in each of the four cooldown steps; the
  // last stays, and the terrain counts again in the last cooldown step.
  EntityRecord& e = PlaceBehaving(1146, 3, 35);
  e.aiValues[0] = 10;
  e.ang = 45;
  const int draws[] = {400, 500, 600, 800};
  for (int k = 0; k < 4; ++k) {
    QueueRandomIntResult(draws[k]);
    StepBehaviour(1);
    EXPECT_DOUBLE_EQ(e.moveSpeed, draws[k] * 0.01);
    EXPECT_EQ(e.noTerrain, k == 2 ? 0 : 1) << "0 in the step the cooldown falls to 1";
  }
  EXPECT_DOUBLE_EQ(e.aiValues[0], -2);
  StepBehaviour(1);
  EXPECT_DOUBLE_EQ(e.moveSpeed, 8.0) << "no draw once the cooldown is over";
  EXPECT_EQ(QueuedRandomIntResults(), 0);
}

TEST(FlyingEnemies, Type1108SwoopsOnlyAtAHeroineBelowAndClimbsAway) {
  struct Case {
    const char* name;
    double hx, hy;
    int atkF;
  };
  const Case cases[] = {
      {"level with it", 700, 300, 0},
      {"above it", 700, 250, 0},
      {"below it, 319 px aside", 919, 700, 101},
      {"below it, 320 px aside", 920, 700, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBehaving(1108, 0, 100, c.hx, c.hy);
    StepBehaviour(1);
    EXPECT_EQ(e.atkF, c.atkF);
    EXPECT_DOUBLE_EQ(e.xSpeed, 11) << "it cruises at 11";
    EXPECT_EQ(e.layer, 7);
  }
  // The swoop: y moves by the growing speed; once it is within 192 px above
  // her and faster than 16 it pulls up, then climbs for good.
  EntityRecord& e = PlaceBehaving(1108, 0, 100, 700, 400);
  for (int k = 0; k < 40 && e.time < 1000; ++k) StepBehaviour(1);
  EXPECT_EQ(e.time, 1001);
  EXPECT_GT(e.aiValues[5], 16);
  StepBehaviour(200);
  EXPECT_EQ(e.atkF, 201);
  EXPECT_LT(e.aiValues[5], -100);
  EXPECT_LT(e.y, 0) << "climbing away";
  // Far off, its position saturates instead of wrapping.
  e.x = 1e12;
  e.y = -1e12;
  StepBehaviour(1);
  EXPECT_EQ(TruncToInt(e.x), INT_MAX);
}

TEST(FlyingEnemies, Type1106BobsAndRestartsAtThree) {
  EntityRecord& e = PlaceBehaving(1106, 0, 0);
  QueueRandomIntResult(5);
  StepBehaviour(1);
  EXPECT_DOUBLE_EQ(e.aiValues[4], 300) << "its home height";
  EXPECT_EQ(e.time, 6) << "the spawn wait jumped to 5";
  EXPECT_DOUBLE_EQ(e.y, 300 - 9.7) << "10 % of the way up 97 px";
  e.time = 263;
  e.atkF = 101;
  StepBehaviour(1);
  EXPECT_EQ(e.time, 4);
  EXPECT_EQ(e.atkF, 0);
  e.facing = 0;
  StepBehaviour(1);
  EXPECT_EQ(e.facing, 1) << "it faces the heroine again at 4";
  EXPECT_EQ(QueuedRandomIntResults(), 0);
}

TEST(FlyingEnemies, Type1101DriftsStraightAtTheHeroine) {
  EntityRecord& e = PlaceBehaving(1101, 0, 50, 600, 0);
  StepBehaviour(1);
  EXPECT_EQ(e.ang, -90);
  EXPECT_EQ(e.moveMode, 4);
  EXPECT_DOUBLE_EQ(e.moveSpeed, 3.0);
  EXPECT_EQ(e.noTerrain, 1);
  EXPECT_EQ(e.super, -2);
}

}  // namespace
