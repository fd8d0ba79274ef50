// Scenery patterns over their steps: the event light show gathering on the
// target point and going out at 1561, the smoke, the boss burst's fall and
// the character glows with their owners.
#include <gtest/gtest.h>

#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// A harmless scripted bullet of size 2 on layer 4.
EffectRecord& Put(int slot, int pattern, double x = 1000, double y = 800) {
  EffectRecord& e = PutEffect(slot, EFFECT_PATTERN, 118, x, y);
  e.pattern = pattern;
  e.size = 2.0;
  e.layer = 4;
  return e;
}

bool Alive(int slot) { return effectTable[slot].type == EFFECT_PATTERN; }

class SceneryPatterns : public ::testing::Test {
 protected:
  void SetUp() override {
    StartEffectSteps();
    eventTime = 100;
    bossBattle = 0;
    targetPoint = {1000, 800};
  }
  void TearDown() override { ClearRandomIntQueue(); }
};

TEST_F(SceneryPatterns, TheSparkLeapsOutThenGathersOnTheTargetPointAndFollowsIt) {
  const int slot = 11;  // fades by (11 mod 6) + 5 = 10 a step near the point
  Put(slot, 370020);
  QueueRandomIntResult(600);  // the leap
  StepEffectOnce(slot);
  EXPECT_DOUBLE_EQ(effectTable[slot].x, 1600) << "600 px along its angle in one step";
  EXPECT_DOUBLE_EQ(effectTable[slot].speed, 600);
  QueueRandomIntResult(0);    // the flicker
  QueueRandomIntResult(300);  // the pace: 1/30 of the way a step
  StepEffectOnce(slot);
  EffectRecord& e = effectTable[slot];
  EXPECT_DOUBLE_EQ(e.speed, 30);
  EXPECT_NEAR(e.x, 1600 - 600.0 / 30, 1e-9);
  EXPECT_EQ(e.paramD, 1000);
  EXPECT_EQ(e.life, 255);

  // The point moves: the spark turns toward the new one.
  targetPoint = {1200.5, 500.25};
  const double x0 = e.x, y0 = e.y;
  StepEffectOnce(slot);
  EXPECT_NEAR(e.x, x0 + (1200.5 - x0) / 30, 1e-9);
  EXPECT_NEAR(e.y, y0 + (500.25 - y0) / 30, 1e-9);
  EXPECT_EQ(e.paramD, 1200);
  EXPECT_EQ(e.paramE, 500);
  EXPECT_EQ(e.life, 255) << "still far off";

  int steps = 3;
  while (Alive(slot) && e.life == 255 && steps < 300) {
    StepEffectOnce(slot);
    ++steps;
  }
  ASSERT_TRUE(Alive(slot));
  EXPECT_EQ(e.life, 245) << "near the point it fades by (i mod 6) + 5";
  EXPECT_LT(std::abs(e.x - 1200.5), 128.0 / 3 + 30);
  EXPECT_EQ(QueuedRandomIntResults(), 0);
}

TEST_F(SceneryPatterns, TheLightShowGoesOutTogetherAt1561ButTheClosingFlash) {
  const int patterns[] = {370020, 370021, 370022, 370023, 370024, 370029};
  for (int k = 0; k < 6; ++k) Put(10 + k, patterns[k], 1000, 800).life = 1;
  // The held glows keep their age at 10, so the age limit never ends them.
  for (int step = 1; step <= 460; ++step) {
    for (int k = 0; k < 6; ++k) {
      if (Alive(10 + k)) StepEffectOnce(10 + k);
    }
  }
  for (int k : {1, 3, 5}) {
    SCOPED_TRACE(patterns[k]);
    ASSERT_TRUE(Alive(10 + k));
    EXPECT_EQ(effectTable[10 + k].age, 10);
    EXPECT_EQ(effectTable[10 + k].life, 251) << "brightened by 5 up to 250 and over";
  }
  EXPECT_DOUBLE_EQ(effectTable[11].speed, 0);
  EXPECT_FALSE(Alive(10)) << "the spark is not held: the age limit ended it";
  EXPECT_FALSE(Alive(14)) << "the closing flash faded";

  for (int k = 0; k < 6; ++k) Put(10 + k, patterns[k]);
  eventTime = 1560;
  for (int k = 0; k < 6; ++k) StepEffectOnce(10 + k);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(Alive(10 + k)) << patterns[k];
  eventTime = 1561;
  for (int k = 0; k < 6; ++k) StepEffectOnce(10 + k);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Alive(10 + k), patterns[k] == 370024) << patterns[k];
}

TEST_F(SceneryPatterns, TheOrbsPulseSwellAndAskForTheirSoundAt732) {
  Put(3, 370029).size = 1.0;
  Put(4, 370029).size = 1.0;
  const struct {
    int eventTime;
    double factor;
  } cases[] = {{399, 1.0}, {400, 1.03}, {405, 1.03}, {406, 1.0}, {650, 1.03}, {729, 1.0}, {730, 1.0695}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eventTime);
    eventTime = c.eventTime;
    const double before = effectTable[3].size;
    QueueRandomIntResult(0);  // no flicker
    StepEffectOnce(3);
    EXPECT_NEAR(effectTable[3].size, before * c.factor, 1e-12);
  }
  for (int& cooldown : soundCooldowns) cooldown = 0;
  eventTime = 731;
  StepEffectOnce(3);
  StepEffectOnce(4);
  EXPECT_EQ(soundCooldowns[235], 0);
  eventTime = 732;
  StepEffectOnce(3);
  EXPECT_EQ(soundCooldowns[235], 4) << "the first orb's sound plays";
  StepEffectOnce(4);
  EXPECT_EQ(soundCooldowns[235], 4);
}

TEST_F(SceneryPatterns, TheRisingMoteTakesAColumnAndOutsideABossBattleTheBottomEdge) {
  camX = -300;
  camY = -200;
  for (int boss : {0, 1}) {
    SCOPED_TRACE(boss);
    bossBattle = boss;
    const int odd = 5, even = 6;
    for (int slot : {odd, even}) {
      EffectRecord& e = Put(slot, 370022, 50, 60);
      e.angle = 200;
      e.speed = 2;
      QueueRandomIntResult(100);  // the column
      StepEffectOnce(slot);
      const double startY = boss ? 60 : 720 + 200;
      EXPECT_DOUBLE_EQ(e.fvals[2], 400);
      EXPECT_DOUBLE_EQ(e.angle, boss ? 200 : 270);
      const double a = DegToRad(e.angle);
      EXPECT_NEAR(e.y, startY + std::sin(a) * 2 * 0.999, 1e-9);
      EXPECT_EQ(e.life, 254);
    }
    // From the second step the two sway to opposite sides of their columns.
    for (int step = 2; step <= 5; ++step) {
      StepEffectOnce(odd);
      StepEffectOnce(even);
    }
    const double wOdd = SineWave(odd % 5 + 10, 5, 0.05 * (odd % 8) + 0.9);
    const double wEven = SineWave(even % 5 + 10, 5, 0.05 * (even % 8) + 0.9);
    const double driftOdd = std::cos(DegToRad(effectTable[odd].angle)) * effectTable[odd].speed;
    const double driftEven = std::cos(DegToRad(effectTable[even].angle)) * effectTable[even].speed;
    EXPECT_NEAR(effectTable[odd].x, 400 + wOdd + driftOdd, 1e-9);
    EXPECT_NEAR(effectTable[even].x, 400 - wEven + driftEven, 1e-9);
  }
}

TEST_F(SceneryPatterns, SmokeBurstAndGlowsOverTheirSteps) {
  // The smoke of a broken block moves in whole pixels and is pushed out of
  // the wall it was made in.
  SetShape(10, 10, SHAPE_SOLID);  // x and y 640..703
  EffectRecord& puff = Put(2, 99997, 650.5, 670.25);
  puff.speed = 5;
  StepEffectOnce(2);
  EXPECT_DOUBLE_EQ(puff.x, 639.5) << "moved 4 whole pixels, then backed out of the wall pixel by pixel";
  EXPECT_DOUBLE_EQ(puff.y, 670.25);
  EXPECT_DOUBLE_EQ(puff.speed, 5 * 0.955);
  for (int step = 2; step <= 90; ++step) StepEffectOnce(2);
  EXPECT_TRUE(Alive(2));
  StepEffectOnce(2);
  EXPECT_FALSE(Alive(2)) << "gone at step 91";

  // Story smoke fades from step 21 by 30 - (i mod 20).
  for (int slot : {19, 20}) {
    EffectRecord& smoke = Put(slot, 99996);
    for (int step = 1; step <= 21; ++step) StepEffectOnce(slot);
    EXPECT_EQ(smoke.life, slot == 19 ? 244 : 225) << slot;
  }

  // A burst piece thrown straight up at 28 px a step still rises a while.
  EffectRecord& piece = Put(32, -540, 500, 500);  // i mod 32 = 0, i mod 6 = 2
  piece.angle = 270;
  piece.speed = 28;
  piece.size = 6.965;
  const double expectedY[] = {500 - 28 + 2.0 / 3, 500 - 56 + 2.0, 500 - 84 + 4.0};
  for (double y : expectedY) {
    StepEffectOnce(32);
    EXPECT_NEAR(piece.y, y, 1e-9);
  }
  EXPECT_NEAR(piece.size, 6.995, 1e-9);
  StepEffectOnce(32);
  EXPECT_EQ(piece.life, 255 - 9) << "past size 7 it fades by (i mod 6) + 7";

  // A glow whose owner is not in pose 25 lasts 7 steps; in pose 25 it
  // stays 20 steps first.
  EntityRecord& owner = PlaceActor(6, 1101, 0, 100);
  owner.status = 3;
  EffectRecord& glow = Put(40, 3709101);
  glow.owner = 6;
  int steps = 0;
  while (Alive(40)) {
    StepEffectOnce(40);
    ++steps;
  }
  EXPECT_EQ(steps, 7);
  owner.status = 25;
  Put(40, 3709101).owner = 6;
  for (int step = 1; step <= 20; ++step) StepEffectOnce(40);
  EXPECT_EQ(effectTable[40].life, 255);
  StepEffectOnce(40);
  EXPECT_EQ(effectTable[40].life, 215);

  // The flat disc sits on its owner; with none, or an owner past the table,
  // it reads a blank record.
  owner.x = 321;
  owner.y = 456;
  for (int who : {6, -1, 250}) {
    SCOPED_TRACE(who);
    EffectRecord& disc = Put(41, 333331);
    disc.owner = who;
    disc.size = 3;
    StepEffectOnce(41);
    EXPECT_DOUBLE_EQ(disc.x, who == 6 ? 321 : 0);
    EXPECT_DOUBLE_EQ(disc.y, who == 6 ? 456 : 0);
    EXPECT_DOUBLE_EQ(disc.sizeY, 0.75);
    StepEffectOnce(41);
    EXPECT_TRUE(Alive(41));
    StepEffectOnce(41);
    EXPECT_FALSE(Alive(41)) << "gone at step 3";
  }
  Put(41, 3709101).owner = -1;
  StepEffectOnce(41);
  EXPECT_EQ(effectTable[41].life, 215) << "no owner: no pose 25";

  // The golem's glow spins in place and fades from step 36; the powered-up
  // glow bursts at step 3, its plain twin just ends.
  EffectRecord& spin = Put(42, -93333, 700, 700);
  for (int step = 1; step <= 36; ++step) StepEffectOnce(42);
  EXPECT_DOUBLE_EQ(spin.angle, 216);
  EXPECT_NEAR(spin.size, 5.6, 1e-9);
  EXPECT_EQ(spin.life, 230);
  EXPECT_DOUBLE_EQ(spin.x, 700);
  for (int pattern : {3709099, 3709100}) {
    EffectRecord& e = Put(43, pattern);
    e.age = 2;
    EffectStep step;
    e.age += 1;
    UpdateScriptedBullet(43, step);
    EXPECT_EQ(e.life, pattern == 3709099 ? -128 : 0) << pattern;
  }
}

}  // namespace
