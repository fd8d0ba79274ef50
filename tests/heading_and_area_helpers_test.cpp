// The effect helpers that act on an area (slow fields, stun bursts, status
// columns), that aim and turn an effect's heading, and the angles from an
// effect to the heroine, an entity or a point.
#include <gtest/gtest.h>

#include <vector>

#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"

namespace {

// Runs the helpers on the global effect and entity tables: PlaceEffect puts one effect in slot 10,
// a test moves an entity or the heroine in slot 0, calls a helper and reads the result back from
// the same records. Angles are in degrees with y growing downward, so right is 0, down is 90 and
// up is -90. The tables are shared, so the slow, column, aim and turn tables call PlaceEffect
// again for each case. Slots outside the tables read as blank records at the origin, and the blank
// effect must stay unchanged.
constexpr int kEffect = 10;
constexpr int kTarget = 6;

// An effect at (100, 100) heading `heading`, the heroine out of the way.
EffectRecord& PlaceEffect(double heading) {
  StartEffectWorld();
  entityTable[0].x = -10000;
  entityTable[0].y = -10000;
  EffectRecord& e = effectTable[kEffect];
  e = EffectRecord{};
  e.type = EFFECT_PATTERN;
  e.x = 100;
  e.y = 100;
  e.angle = heading;
  return e;
}

// One call of ApplyAreaSlow on a single entity. A slow shows in slowMo, a stun in status timers 0
// and 5.
struct SlowCase {
  const char* name;
  // In the cases side 0 reaches player and enemy slots alike, 1 spares the heroine, and -1 reaches
  // slot 3 but not slot 4.
  int side;
  // A positive power slows and -4 stuns, while -2 does neither.
  double power;
  double radius;
  int slot;
  double dx;  // the entity's distance right of the centre
  double slowMoBefore;
  int teleportTimer;
  int event;
  double slowMoAfter;
  int stunTimer;    // status 0
  int stunTimer5;   // status 5
};

// The expected factors fit 2 + power * (1 - distance / radius): 50 px of 100 at power 1 gives 2.5,
// 99 px gives 2.01, and the centre at power 3 gives 5. A larger factor already set is kept, and so
// is a negative one. The distance must be below the radius, so 100 px of 100, or the centre at
// radius 0, gets nothing.
TEST(ApplyAreaSlow, SlowsOrStunsWithinTheRadius) {
  const SlowCase cases[] = {
      {"50 px at power 1, radius 100: 2.5", 1, 1.0, 100, 5, 50, 0, 0, 0, 2.5, 0, 0},
      {"the centre at power 3: 5", 1, 3.0, 100, 5, 0, 0, 0, 0, 5.0, 0, 0},
      {"a higher factor stays", 1, 1.0, 100, 5, 50, 3.0, 0, 0, 3.0, 0, 0},
      {"a negative factor stays", 1, 1.0, 100, 5, 50, -1.0, 0, 0, -1.0, 0, 0},
      {"teleport timer 68 is slowed", 1, 1.0, 100, 5, 50, 0, 68, 0, 2.5, 0, 0},
      {"teleport timer 69 is not", 1, 1.0, 100, 5, 50, 0, 69, 0, 0, 0, 0},
      {"the rim is untouched", 1, 1.0, 100, 5, 100, 0, 0, 0, 0, 0, 0},
      {"an empty slot just inside is reached", 1, 1.0, 100, 60, 99, 0, 0, 0, 2.01, 0, 0},
      {"side 1 leaves the player slots", 1, 1.0, 100, 0, 50, 0, 0, 0, 0, 0, 0},
      {"side 0 reaches the heroine", 0, 1.0, 100, 0, 50, 0, 0, 0, 2.5, 0, 0},
      {"side 0 reaches slot 98", 0, 1.0, 100, 98, 50, 0, 0, 0, 2.5, 0, 0},
      {"side -1 reaches a player slot", -1, 1.0, 100, 3, 50, 0, 0, 0, 2.5, 0, 0},
      {"side -1 leaves slot 4", -1, 1.0, 100, 4, 50, 0, 0, 0, 0, 0, 0},
      {"side 2 leaves slot 4", 2, 1.0, 100, 4, 50, 0, 0, 0, 0, 0, 0},
      {"radius 0 reaches nothing", 0, 1.0, 0, 5, 0, 0, 0, 0, 0, 0, 0},
      {"an event stops it", 1, 1.0, 100, 5, 50, 0, 0, 300, 0, 0, 0},
      {"power -4 stuns an enemy long", 1, -4.0, 100, 5, 50, 0, 0, 0, 0, 5, 1400},
      {"power -4 stuns a player slot short", 0, -4.0, 100, 1, 50, 0, 0, 0, 0, 5, 250},
      {"power -4 outside the radius stuns nobody", 0, -4.0, 100, 1, 150, 0, 0, 0, 0, 0, 0},
      {"power -2 does nothing", 0, -2.0, 100, 5, 50, 0, 0, 0, 0, 0, 0},
  };
  for (const SlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The status timers are checked but not set per case, so they must start at 0 here: slot 1 is
    // stunned in one case and has to read 0 in the next.
    PlaceEffect(0);
    EntityRecord& entity = entityTable[c.slot];
    entity.x = 1000 + c.dx;
    entity.y = 1000;
    entity.slowMo = c.slowMoBefore;
    entity.teleportTimer = c.teleportTimer;
    eventId = c.event;
    ApplyAreaSlow(1000, 1000, c.side, c.power, c.radius);
    EXPECT_NEAR(entity.slowMo, c.slowMoAfter, 1e-12);
    EXPECT_EQ(entity.statusTimers[0], c.stunTimer);
    EXPECT_EQ(entity.statusTimers[5], c.stunTimer5);
  }
}

struct ColumnCase {
  const char* name;
  int slot;
  double entityX;
  int stgTime;
  int event;
  double bulletX;
  int bulletOwner;
  double bulletSpeed;
  int statusAfter;
  double speedAfter;  // after two calls
};

// The band is open at its edges: with x 500 and half width 40, 460.5 is inside and 540 is outside.
// The brake takes 0.65 from an enemy bullet faster than 2.75, so 2.8 becomes 2.15 and the second
// call leaves it alone. Owner 5 is braked; owners 3 and -1 are not.
TEST(ApplyColumnStatus, PlayerSlotsInTheBandAndTheStageBrake) {
  // The column at x 500, half width 40: status 11 for 90 frames.
  const ColumnCase cases[] = {
      {"a player slot in the band, 1000 px above", 1, 520, 0, 0, 520, 5, 2.8, 90, 2.8},
      {"the band's edge is outside", 2, 540, 0, 0, 520, 5, 2.8, 0, 2.8},
      {"an enemy slot gets nothing", 5, 500, 0, 0, 520, 5, 2.8, 0, 2.8},
      {"the stage brakes an enemy bullet once", 0, 500, 10, 0, 460.5, 5, 2.8, 90, 2.15},
      {"a bullet at the band's edge is not braked", 0, 500, 10, 0, 540, 5, 2.8, 90, 2.8},
      {"a bullet of the player side is not braked", 0, 500, 10, 0, 520, 3, 2.8, 90, 2.8},
      {"a bullet of no owner is not braked", 0, 500, 10, 0, 520, -1, 2.8, 90, 2.8},
      {"a bullet at 2.75 is not braked", 0, 500, 10, 0, 520, 5, 2.75, 90, 2.75},
      {"an event stops both", 0, 500, 10, 300, 520, 5, 2.8, 0, 2.8},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    EffectRecord& bullet = PlaceEffect(0);
    bullet.x = c.bulletX;
    // Far below the entity at y -1000, yet both can be affected: height plays no part in these
    // cases.
    bullet.y = 5000;
    bullet.owner = c.bulletOwner;
    bullet.speed = c.bulletSpeed;
    EntityRecord& entity = entityTable[c.slot];
    entity.x = c.entityX;
    entity.y = -1000;
    stgTime = c.stgTime;
    eventId = c.event;
    // Called twice to show that repeating does not pile up: the timer reads 90 and not 180, and
    // the bullet is slowed once.
    ApplyColumnStatus(500, 11, 40, 90);
    ApplyColumnStatus(500, 11, 40, 90);
    EXPECT_EQ(entity.statusTimers[11], c.statusAfter);
    EXPECT_NEAR(bullet.speed, c.speedAfter, 1e-12);
  }
}

struct AimCase {
  const char* name;
  int effect;
  int entity;
  double entityX, entityY;
  double heading;
  int tolerance;
  bool aimed;
};

// The cases fit each angle being folded into one turn by itself and the plain distance between the
// two being compared with the tolerance. Heading -5 becomes 355, which is 355 away from direction
// 0; the short way across 0 is not taken. Heading 3e9 first saturates to 2147483647, which is
// 5965232 * 360 + 127.
TEST(IsEffectAimedAtEntity, TheFoldedDifferenceWithinTheTolerance) {
  // The effect in slot 10 stands at (100, 100).
  const AimCase cases[] = {
      {"straight at it", kEffect, kTarget, 200, 100, 0, 0, true},
      {"five degrees off within five", kEffect, kTarget, 200, 100, 5, 5, true},
      {"six degrees off", kEffect, kTarget, 200, 100, 6, 5, false},
      {"-5 folds to 355: not aimed", kEffect, kTarget, 200, 100, -5, 5, false},
      {"-355 folds to 5", kEffect, kTarget, 200, 100, -355, 5, true},
      {"359 and 1 are 358 apart", kEffect, kTarget, 1100, 126.2, 359, 358, true},
      {"359 and 1 not within 357", kEffect, kTarget, 1100, 126.2, 359, 357, false},
      {"a huge heading saturates and folds to 127", kEffect, kTarget, 200, 100, 3e9, 127, true},
      {"the same not within 126", kEffect, kTarget, 200, 100, 3e9, 126, false},
      {"a huge negative heading folds to -128", kEffect, kTarget, 200, 100, -3e9, 128, true},
      {"the same not within 127", kEffect, kTarget, 200, 100, -3e9, 127, false},
      {"entity -1 reads blank at the origin: -135", kEffect, -1, 0, 0, 225, 0, true},
      {"effect 2999 reads blank: from the origin at 45, heading 0", NO_EFFECT, kTarget, 200, 200, 90, 45, true},
      {"effect 2999 not within 44", NO_EFFECT, kTarget, 200, 200, 90, 44, false},
  };
  for (const AimCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceEffect(c.heading);
    // Entity -1 has no record to place, so the pointer is tested before the position is written.
    if (EntityRecord* entity = EntityPtr(c.entity)) {
      entity->x = c.entityX;
      entity->y = c.entityY;
    }
    EXPECT_EQ(IsEffectAimedAtEntity(c.effect, c.tolerance, c.entity), c.aimed);
  }
}

// turnSide is the memory between calls: 57 after a clockwise turn, 0 after an anticlockwise one.
struct TurnCase {
  const char* name;
  double heading;
  int turnSide;
  double dx, dy;  // the target from the effect
  int degrees;
  double headingAfter;
  int turnSideAfter;
  bool changed;
};

// The return value tells whether turnSide changed in this call, not whether the heading did. With
// degrees 0 the heading stays 30 but the side goes from 0 to 57, so the call reports. A target
// exactly on the heading's line, ahead or behind, counts as anticlockwise.
TEST(TurnEffectTowardEntity, TurnsByTheStepAndReportsANewSide) {
  const TurnCase cases[] = {
      {"target clockwise: the heading grows, a new side", 0, 0, 0, 50, 5, 5, 57, true},
      {"the same side again: no report", 0, 57, 0, 50, 5, 5, 57, false},
      {"target anticlockwise: the heading shrinks", 0, 57, 0, -50, 5, -5, 0, true},
      {"target straight ahead (k exactly 0): shrinks", 0, 0, 50, 0, 5, -5, 0, false},
      {"target straight behind: shrinks too", 0, 57, -50, 0, 5, -5, 0, true},
      {"degrees 0 changes nothing but reports", 30, 0, 0, 50, 0, 30, 57, true},
      {"the heading is not wrapped", 359, 57, 50, 50, 5, 364, 57, false},
      {"a heading far past a turn still finds the side", 720 + 90, 0, -50, 0, 3, 813, 57, true},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    EffectRecord& e = PlaceEffect(c.heading);
    e.turnSide = c.turnSide;
    entityTable[kTarget].x = e.x + c.dx;
    entityTable[kTarget].y = e.y + c.dy;
    EXPECT_EQ(TurnEffectTowardEntity(kEffect, c.degrees, kTarget), c.changed);
    EXPECT_NEAR(e.angle, c.headingAfter, 1e-12);
    EXPECT_EQ(e.turnSide, c.turnSideAfter);
  }
}

TEST(TurnEffectTowardEntity, SlotsOutsideTheTablesChangeNothing) {
  EffectRecord& e = PlaceEffect(0);
  entityTable[kTarget].x = 100;
  entityTable[kTarget].y = 300;
  EXPECT_FALSE(TurnEffectTowardEntity(-1, 5, kTarget));
  EXPECT_FALSE(TurnEffectTowardEntity(NO_EFFECT, 5, kTarget));
  EXPECT_FALSE(TurnEffectTowardPlayer(3000, 5));
  // The bad slots above must not have written their turn into the blank record that reads fall
  // back on.
  EXPECT_EQ(EffectView(NO_EFFECT).angle, 0);
  EXPECT_EQ(EffectView(NO_EFFECT).turnSide, 0);
  // Entity -1 reads as the origin, up and left of the effect: anticlockwise.
  EXPECT_FALSE(TurnEffectTowardEntity(kEffect, 5, -1));
  EXPECT_EQ(e.angle, -5);
  // Slot 99 reads as the origin too, so the heading drops another 5. turnSide is already 0, so
  // neither turn reports.
  EXPECT_FALSE(TurnEffectTowardEntity(kEffect, 5, 99));
  EXPECT_EQ(e.angle, -10);
}

// A bullet turned 7 degrees every step toward the heroine straight below it
// swings up to her direction, then across it back and forth, reporting each
// crossing once.
TEST(TurnEffectTowardPlayer, SwingsAcrossHerDirectionAndReportsEachCrossing) {
  EffectRecord& bullet = PlaceEffect(0);
  entityTable[0].x = 100;
  entityTable[0].y = 400;
  ASSERT_EQ(AngleEffectToPlayer(kEffect), 90);
  std::vector<bool> reports;
  for (int step = 0; step < 20; ++step) reports.push_back(TurnEffectTowardPlayer(kEffect, 7));
  // Thirteen turns of 7 bring 0 to 91; from there every turn crosses 90.
  std::vector<bool> expected(20, true);
  // Step 0 reports because turnSide goes from 0 to 57. Steps 1 to 12 keep turning the same way,
  // and step 13 turns back from 91 to 84.
  for (int step = 1; step < 13; ++step) expected[step] = false;
  EXPECT_EQ(reports, expected);
  EXPECT_TRUE(bullet.angle == 84 || bullet.angle == 91) << bullet.angle;
}

TEST(EffectAngles, DegreesFromAnEffectToTheHeroineAnEntityOrAPoint) {
  EffectRecord& e = PlaceEffect(0);
  const struct {
    const char* name;
    double heroineX, heroineY;
    double expected;
  } toHeroine[] = {
      {"straight down is 90", 100, 300, 90},
      {"left is 180", 0, 100, 180},
      {"up is -90", 100, -50, -90},
      {"a zero distance is 0", 100, 100, 0},
  };
  for (const auto& c : toHeroine) {
    SCOPED_TRACE(c.name);
    entityTable[0].x = c.heroineX;
    entityTable[0].y = c.heroineY;
    EXPECT_NEAR(AngleEffectToPlayer(kEffect), c.expected, 1e-12);
    // Aiming stores the angle that AngleEffectToPlayer returns, so one expected value serves both
    // checks.
    AimEffectAtPlayer(kEffect);
    EXPECT_NEAR(e.angle, c.expected, 1e-12);
  }
  entityTable[kTarget].x = 200;
  entityTable[kTarget].y = 200;
  EXPECT_NEAR(AngleEffectToEntity(kEffect, kTarget), 45, 1e-12);
  EXPECT_NEAR(AngleEffectToPoint(kEffect, 0, 0), -135, 1e-12);
  AimEffectAtPoint(kEffect, 100, 101);
  EXPECT_NEAR(e.angle, 90, 1e-12);

  // None and slots past the tables read blank records at the origin.
  EXPECT_NEAR(AngleEffectToEntity(kEffect, -1), -135, 1e-12);
  EXPECT_NEAR(AngleEffectToEntity(kEffect, 99), -135, 1e-12);
  EXPECT_NEAR(AngleEffectToEntity(NO_EFFECT, kTarget), 45, 1e-12);
  EXPECT_NEAR(AngleEffectToPoint(-1, 0, 10), 90, 1e-12);
  EXPECT_EQ(AngleEffectToEntity(NO_EFFECT, -1), 0);
  // The heroine still stands at (100, 100) from the last case, so a write to the blank record
  // would leave 45 there instead of 0.
  AimEffectAtPlayer(NO_EFFECT);
  AimEffectAtPoint(-1, 100, 100);
  AimEffectAtPoint(NO_EFFECT, 100, 100);
  EXPECT_EQ(EffectView(NO_EFFECT).angle, 0);
}

}  // namespace
