// The effects of the companion's spells stepped on the real tables: the
// missile with and without a target, the needle, the stun circle, the
// strike from its swing to its column, and the spell blast.
#include <gtest/gtest.h>

#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "world/world.h"

namespace {

// The heroine (slot 0) far to the left, casting, and an effect of hers of
// the type at (x, y).
EffectRecord& StartSpell(int type, double x, double y, double size, double speed, double angle, int life) {
  // The order matters: the heroine's record is filled before the spawn and the spell's own numbers
  // after it, so size, speed, angle and life override whatever the spawn put there. Her place at x
  // -3000 keeps her off the spell's heading unless a test moves her, and the nonzero castTimer
  // counts as a cast still running.
  StartEffectSteps();
  EntityRecord& o = PlaceActor(0, 1, 0, 100);
  o.x = -3000;
  o.castTimer = 5;
  const int slot = SpawnOwned(type, 0, 1, x, y);
  EffectRecord& e = effectTable[slot];
  e.size = size;
  e.speed = speed;
  e.angle = angle;
  e.life = life;
  // Dated one frame back, so the spell does not count as made in the current frame.
  e.spawnFrame = frame - 1;
  return e;
}

// Recovers the slot by pointer difference, so the argument must be a reference into effectTable
// itself. A copied record would give a meaningless index.
int SlotOf(const EffectRecord& e) { return static_cast<int>(&e - effectTable); }

// Calls the step n times without looking whether the effect has ended, so callers choose n to stop
// just before or exactly on the step they check.
void Step(EffectRecord& e, int n = 1) {
  for (int k = 0; k < n; ++k) StepEffectOnce(SlotOf(e));
}

// Launched upward at 270, the missile flips by 180 to 450 on its second step, and the angle is
// stored unwrapped. The expected speed is computed alongside in the loop, so a wrong step shows up
// at its own k.
TEST(CompanionSpellEffects, MissileWithoutATargetTurnsBackOnceSlowsAndEndsOffScreen) {
  // Below the screen, with no enemy anywhere.
  EffectRecord& m = StartSpell(39, 600, 1500, 4.75, 25, 270, 255);
  Step(m);
  EXPECT_EQ(m.fvals[2], 0) << "no target";
  EXPECT_EQ(m.hitWidth, -40) << "cannot hit at launch";
  EXPECT_EQ(m.y, 1500 - 25);
  double speed = 25;
  for (int k = 2; k <= 30; ++k) {
    SCOPED_TRACE(k);
    Step(m);
    // From 60 counted it speeds up again, uncapped.
    const double counted = 4.0 * (k - 1);
    // The counter gains 4 a step, so 60 is reached at k = 16. The second step gives 25 x 0.94 -
    // 0.238 = 23.262. The floor of 1 keeps the slowing from stopping or reversing the missile.
    speed = std::max(1.0, speed * 0.94 + (counted >= 60 ? 0.65 : -0.238));
    EXPECT_EQ(m.angle, 450) << "turned once, never homing";
    EXPECT_NEAR(m.speed, speed, 1e-9);
    EXPECT_EQ(m.age, 10);
    EXPECT_EQ(m.fvals[7], 4.0 * (k - 1));
    // The counter reads 4, 8 and 12 after steps 2, 3 and 4, so the box first opens on the fourth
    // step.
    EXPECT_EQ(m.hitWidth, m.fvals[7] < 10 ? -40 : 20);
  }
  EXPECT_EQ(CountLive(EFFECT_PATTERN, 128), 29) << "a trail puff each later step";
  EXPECT_EQ(m.type, 39);
  Step(m);  // 120 counted: off screen it ends
  EXPECT_EQ(m.type, 0);
  EXPECT_EQ(CountLive(40), 16) << "its burst";

  // Without a target its aim test looks at the heroine: turned back onto
  // her, it speeds up instead of slowing.
  struct Case {
    const char* name;
    double heroineX;
    double speed;  // after its second step, from 25
  };
  // fvals[2] holds the target's slot, and 0 means none, but 0 is also the heroine's slot, so the
  // aim test lands on her. With her straight below, the flipped missile points at her and goes to
  // 24.15; otherwise it slows to 23.262.
  const Case cases[] = {
      {"turned back onto the heroine", 600, 25 * 0.94 + 0.65},
      {"the heroine off its heading", -3000, 25 * 0.94 - 0.238},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectRecord& up = StartSpell(39, 600, 300, 4.75, 25, 270, 255);
    // Her position must be set after StartSpell, which puts her at x -3000.
    entityTable[0].x = c.heroineX;
    entityTable[0].y = 900;
    Step(up, 2);
    ASSERT_EQ(up.fvals[2], 0);
    EXPECT_EQ(up.angle, 450);
    EXPECT_NEAR(up.speed, c.speed, 1e-9);
  }
}

TEST(CompanionSpellEffects, MissileTurnsOntoItsTarget) {
  EffectRecord& m = StartSpell(39, 600, 300, 4.75, 25, 270, 255);
  PlaceActor(5, 1098, 0, 200).x = 900;
  Step(m);
  ASSERT_EQ(m.fvals[2], 5);
  for (int k = 2; k <= 40; ++k) {
    SCOPED_TRACE(k);
    const double before = m.angle;
    // The counter is read before the step because the turn rate depends on the value the step
    // begins with: 3 degrees up to 25, then 5.
    const double counted = m.fvals[7];
    Step(m);
    EXPECT_EQ(std::fabs(m.angle - before), counted > 25 ? 5 : 3);
  }
  // Once it points at the target it speeds up.
  bool aimed = false;
  // Stops at the first step that ends aimed at slot 5 and checks that step's gain. With a target
  // it is a plain 0.65, without the 0.94 factor that applies when there is none.
  for (int k = 0; k < 60 && !aimed; ++k) {
    const double speed = m.speed;
    Step(m);
    aimed = IsEffectAimedAtEntity(SlotOf(m), 10, 5);
    if (aimed) {
      EXPECT_NEAR(m.speed, speed + 0.65, 1e-9);
    }
  }
  EXPECT_TRUE(aimed);
}

TEST(CompanionSpellEffects, NeedleAimsOnceSlowsToEightAndFadesAfterAHit) {
  // From (600, 300) to (900, 600) is 300 across and 300 down, hence 45 degrees. The enemy is then
  // moved to y 0, so a needle that aimed again would turn upward and fail the second angle check.
  EffectRecord& n = StartSpell(46, 600, 300, 0, 15, 0, 255);
  PlaceActor(5, 1098, 0, 200);
  entityTable[5].x = 900;
  entityTable[5].y = 600;
  Step(n);
  EXPECT_DOUBLE_EQ(n.angle, 45);
  entityTable[5].y = 0;
  Step(n, 120);
  EXPECT_DOUBLE_EQ(n.angle, 45) << "aimed once";
  EXPECT_NEAR(n.speed, 8, 0.08);
  EXPECT_GT(n.speed, 7.9);
  EXPECT_DOUBLE_EQ(n.size, 0.1);
  EXPECT_EQ(n.hitWidth, 20);
  // Set by hand to stand for a hit. From then on the needle stands still, its box is negative and
  // life drops 33 a step: 255 - 231 = 24 after seven steps, and the eighth takes it below zero and
  // ends it.
  n.fvals[1] = 1;
  Step(n, 7);
  EXPECT_EQ(n.hitWidth, -20);
  EXPECT_EQ(n.speed, 0);
  EXPECT_EQ(n.life, 255 - 7 * 33);
  Step(n);
  EXPECT_EQ(n.type, 0);

  // Without an enemy it flies off at a random heading.
  EffectRecord& lone = StartSpell(46, 600, 300, 0, 15, 0, 255);
  // Fixes the next random integer, so the heading can be compared exactly.
  QueueRandomIntResult(123);
  Step(lone);
  EXPECT_EQ(lone.angle, 123);
}

TEST(CompanionSpellEffects, StunCircleGrowsStunsWhileTheCastRunsThenShrinks) {
  EffectRecord& s = StartSpell(45, 600, 300, 0, 0, 0, 255);
  // The two enemies stand 400 and 480 away on either side, which brackets the reach of 475.
  // Stunning begins only on the step after full size, the 24th.
  PlaceActor(5, 1098, 0, 200).x = 600 + 400;
  PlaceActor(6, 1098, 0, 200).x = 600 - 480;
  Step(s, 22);
  EXPECT_LT(s.size, 55.0 / 24);
  Step(s);
  EXPECT_GE(s.size, 55.0 / 24) << "full size in 23 steps";
  EXPECT_EQ(entityTable[5].statusTimers[5], 0);
  Step(s);
  EXPECT_EQ(entityTable[5].statusTimers[0], 5);
  EXPECT_EQ(entityTable[5].statusTimers[5], 1400);
  EXPECT_EQ(entityTable[6].statusTimers[5], 0) << "beyond 475";
  entityTable[5].statusTimers[5] = 3;
  Step(s);
  EXPECT_EQ(entityTable[5].statusTimers[5], 1400) << "renewed each step";

  // Ending the cast starts the shrinking, 0.4/3 a step. From about 2.29, 17 steps leave roughly
  // 0.025, so the effect still lives, and the 18th ends it.
  entityTable[0].castTimer = 0;
  const double full = s.size;
  Step(s);
  EXPECT_NEAR(s.size, full - 0.4 / 3, 1e-9);
  Step(s, 16);
  EXPECT_EQ(s.type, 45);
  Step(s);
  EXPECT_EQ(s.type, 0) << "shrunk away";
}

TEST(CompanionSpellEffects, StrikeSettlesOnItsColumnAndStrikesEveryEnemyAtOnce) {
  EffectRecord& s = StartSpell(43, 600, 300, 4.75, 0, 0, 1);
  camX = -200;
  // The queued 500 is offset by 150 from the screen's left edge, and camX -200 turns screen x 650
  // into world x 850.
  QueueRandomIntResult(500);
  Step(s);
  EXPECT_EQ(s.x, 500 + 150 + 200) << "a random column of the screen";
  EXPECT_EQ(s.hitWidth, -40);
  int steps = 1;
  // The strike marks having settled by jumping its age to 10000, so the loop waits for that value.
  // The limit of 400 steps keeps a strike that never settles from hanging the test.
  while (s.age < 10000 && steps < 400) {
    Step(s);
    ++steps;
    ASSERT_EQ(s.hitWidth, -40);
  }
  EXPECT_EQ(s.age, 10000) << "settled after " << steps << " steps";
  EXPECT_EQ(s.fvals[3], 0);
  EXPECT_LE(s.fvals[4], 1);
  EXPECT_EQ(s.life, 255);
  EXPECT_EQ(s.x, 850) << "no target: it stays on its column";

  // Placed only after settling, so the strike has no target on the way down. The value 7 is simply
  // nonzero, which shows whether each field gets cleared.
  EntityRecord& awake = PlaceActor(5, 1098, 0, 200);
  EntityRecord& idle = PlaceActor(6, 1098, 0, 200);
  idle.active = 0;
  for (EntityRecord* e : {&awake, &idle}) {
    e->hitStun = e->staggerTimer = e->comboV = e->godMode = 7;
    e->hitCooldownA = e->hitCooldownB = 7;
  }
  // Age 10040 is the last step with a closed box. At 10041 the box opens and the six fields of
  // active entities are zeroed in the same step. It stays open through 10110, 70 steps in all, and
  // the next step ends the strike.
  Step(s, 40);
  EXPECT_EQ(s.age, 10040);
  EXPECT_EQ(s.hitWidth, -40);
  EXPECT_EQ(awake.hitStun, 7);
  Step(s);
  EXPECT_EQ(s.hitWidth, 51);
  EXPECT_EQ(s.hitHeight, 1840);
  for (int v : {awake.hitStun, awake.staggerTimer, awake.comboV, awake.godMode, awake.hitCooldownA,
                awake.hitCooldownB}) {
    EXPECT_EQ(v, 0);
  }
  EXPECT_EQ(idle.hitStun, 7) << "only active entities";
  EXPECT_EQ(idle.hitCooldownB, 7);
  Step(s, 69);
  EXPECT_EQ(s.age, 10110);
  EXPECT_EQ(s.hitWidth, 51);
  Step(s);
  EXPECT_EQ(s.type, 0);

  // A random column lies within the screen.
  awake.active = 0;
  // With the last active enemy switched off, each new strike must pick a random column. The bounds
  // are screen x 150 to 1130, shifted by 200 for the camera.
  for (int k = 0; k < 20; ++k) {
    EffectRecord& r = effectTable[SpawnOwned(43, 0, 1, 0, 300)];
    r.spawnFrame = frame - 1;
    Step(r);
    EXPECT_GE(r.x, 150 + 200);
    EXPECT_LE(r.x, 1130 + 200);
  }
}

TEST(CompanionSpellEffects, StrikeFollowsItsTarget) {
  EffectRecord& s = StartSpell(43, 600, 300, 4.75, 0, 0, 1);
  EntityRecord& target = PlaceActor(5, 1098, 0, 200);
  target.x = 900;
  // The first step only chooses the target and leaves x at 600. From the second step on, x is
  // copied from the target, so the strike keeps up with its moves.
  Step(s);
  EXPECT_EQ(s.fvals[2], 5);
  EXPECT_EQ(s.x, 600);
  Step(s);
  EXPECT_EQ(s.x, 900);
  target.x = 950;
  Step(s);
  EXPECT_EQ(s.x, 950);
  // In ambient overlay 6 it follows the heroine instead, early on.
  EffectRecord& early = StartSpell(43, 600, 300, 4.75, 0, 0, 1);
  PlaceActor(5, 1098, 0, 200).x = 900;
  Step(early);
  // Set after the first step, when slot 5 is already the target, so moving to 444 shows that the
  // overlay wins over a chosen target. The global is put back for later tests.
  ambientOverlay = 6;
  entityTable[0].x = 444;
  Step(early);
  EXPECT_EQ(early.x, 444);
  ambientOverlay = 0;
}

TEST(CompanionSpellEffects, SpellBlastGrowsUntilItStrikesOrIsTooLargeThenFades) {
  EffectRecord& b = StartSpell(44, 600, 300, 1.1, 0, 0, 1);
  Step(b);
  EXPECT_EQ(b.hitWidth, 36) << "trunc(1.1 x 33.5)";
  EXPECT_EQ(b.life, 16);
  EXPECT_DOUBLE_EQ(b.size, 1.1 * 1.05);
  int life = b.life;
  // The box comes from the size before that step's growth, so it trails the size by one step. The
  // saved life is the one before the last step, the first whose box passes 512, which is why 45 is
  // taken from it afterwards.
  while (b.hitWidth <= 512 && b.type == 44) {
    life = b.life;
    const double size = b.size;
    Step(b);
    if (b.hitWidth <= 512) {
      EXPECT_EQ(b.life, life + 15);
      EXPECT_DOUBLE_EQ(b.size, b.age >= 31 ? size * 1.05 * 1.03 : size * 1.05);
    }
  }
  EXPECT_EQ(b.life, life - 45) << "past 512 it fades";
  const int fading = b.life;
  Step(b);
  EXPECT_EQ(b.life, fading - 45);

  struct Case {
    const char* name;
    int paramD;
    int eventTime;
    bool struck;
    int life;  // after one step from 100
    int box;
  };
  const Case cases[] = {
      {"struck: no more hits, fading", 0, 0, true, 55, -33},
      {"the event blast in time", 58, 1560, false, 115, 36},
      {"the event blast after its time", 58, 1561, false, -1, 36},
      {"boss 1016's blast ignores the event clock", 57, 1561, false, 115, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectRecord& e = StartSpell(44, 600, 300, 1.1, 0, 0, 100);
    e.paramD = c.paramD;
    e.fvals[1] = c.struck ? 1 : 0;
    eventTime = c.eventTime;
    Step(e);
    // A negative expected life in the table means the effect must have ended, so there is no live
    // record left to compare.
    if (c.life < 0) {
      EXPECT_EQ(e.type, 0);
      continue;
    }
    EXPECT_EQ(e.life, c.life);
    EXPECT_EQ(e.hitWidth, c.box);
  }
  eventTime = 0;
}

}  // namespace
