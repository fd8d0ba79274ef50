// Ambient and aura particles over their update steps: the streaks on the
// screen and their end with the room's background, the bubbles' wobble by
// slot, the held aura on its owner, and the motes shining with the strip.
#include <gtest/gtest.h>

#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

EffectRecord& Put(int slot, int type, double x, double y, double size, double speed, double angle, int life) {
  EffectRecord& e = PutEffect(slot, type, 93, x, y);
  e.size = size;
  e.speed = speed;
  e.angle = angle;
  e.life = life;
  return e;
}

bool Alive(int slot, int type) { return effectTable[slot].type == type; }

class AmbientParticles : public ::testing::Test {
 protected:
  void SetUp() override {
    StartEffectSteps();
    saveRecord.backgroundId = 81;
    upperGradientAlpha = 0;
  }
  void TearDown() override { ClearRandomIntQueue(); }
};

TEST_F(AmbientParticles, StreaksKeepTheirScreenPlaceGrowApartBySlotAndEndWithTheirBackground) {
  // Slot 0 grows by 0.005 and speeds up by 0.05 a step; slot 1 by 0.015 and
  // 0.01 x (11 mod 8) + 0.05 = 0.08.
  EffectRecord& a = Put(0, 64, -64, 300, 0.2, 2.5, 0, 100);
  EffectRecord& b = Put(1, 64, -64, 500, 0.2, 2.5, 0, 100);
  for (int r : {5, 100, 110, 120}) QueueRandomIntResult(r);  // height, then red, green, blue
  StepEffectOnce(0);
  EXPECT_DOUBLE_EQ(a.sizeY, 1.4);
  EXPECT_EQ(a.fvals[5], 100);
  EXPECT_EQ(a.fvals[6], 110);
  EXPECT_EQ(a.fvals[7], 120);
  EXPECT_DOUBLE_EQ(a.x, -64) << "the first two steps only take the anchor";
  StepEffectOnce(1);
  for (int k = 0; k < 2; ++k) StepEffectOnce(k);  // step 2
  EXPECT_DOUBLE_EQ(b.x, -64);
  // The camera scrolls; the streaks keep to the screen.
  camX = -1000;
  camY = -400;
  double screenX[2] = {-64, -64};
  for (int step = 3; step <= 10; ++step) {
    for (int k = 0; k < 2; ++k) {
      StepEffectOnce(k);
      screenX[k] += effectTable[k].speed;
    }
  }
  EXPECT_NEAR(a.size, 0.2 + 10 * 0.005, 1e-9);
  EXPECT_NEAR(b.size, 0.2 + 10 * 0.015, 1e-9);
  EXPECT_NEAR(a.speed, 2.5 + 10 * 0.05, 1e-9);
  EXPECT_NEAR(b.speed, 2.5 + 10 * 0.08, 1e-9);
  EXPECT_NEAR(a.x + camX, screenX[0], 1e-9);
  EXPECT_NEAR(b.x + camX, screenX[1], 1e-9);
  EXPECT_NEAR(b.y + camY, 500, 1e-9);

  // The room's background changes: every streak ends in its next step.
  saveRecord.backgroundId = 88;
  StepEffectOnce(0);
  EXPECT_FALSE(Alive(0, 64)) << "background 88 keeps no streaks";
  for (int id : {65, 66, 77, 81}) {
    saveRecord.backgroundId = id;
    Put(2, 64, 0, 0, 0.2, 1, 0, 100);
    for (int step = 1; step <= 200; ++step) StepEffectOnce(2);
    EXPECT_TRUE(Alive(2, 64)) << id;
    StepEffectOnce(2);
    EXPECT_FALSE(Alive(2, 64)) << "gone at age 201 in background " << id;
  }
}

TEST_F(AmbientParticles, BubblesWobbleBySlotAndRiseUntilAboveTheView) {
  for (int slot : {10, 29}) {
    SCOPED_TRACE(slot);
    EffectRecord& e = Put(slot, 68, 500, 900, 0.1, 1.25, 270, 255);
    QueueRandomIntResult(30);  // the rate: 3 degrees a step
    QueueRandomIntResult(30);
    StepEffectOnce(slot);
    StepEffectOnce(slot);
    EXPECT_NEAR(e.speed, 1.45, 1e-12) << "the size is added twice";
    EXPECT_DOUBLE_EQ(e.fvals[6], 3.0);
    const double base = e.fvals[5];
    for (int step = 3; step <= 30; ++step) StepEffectOnce(slot);
    EXPECT_NEAR(e.x - base, slot % 30 + 20, 1e-6) << "sin(90) at step 30";
    for (int step = 31; step <= 90; ++step) StepEffectOnce(slot);
    EXPECT_NEAR(e.x - base, -(slot % 30 + 20), 1e-6);
  }
  camY = -100;
  EffectRecord& e = Put(3, 68, 500, 40, 0.1, 1.0, 270, 255);
  int steps = 0;
  while (Alive(3, 68) && steps < 100) {
    StepEffectOnce(3);
    ++steps;
  }
  EXPECT_FALSE(Alive(3, 68));
  EXPECT_LT(e.y, 36) << "ended once 64 px above the view's top (y 100)";
  EXPECT_GT(e.y, 36 - 2);
}

TEST_F(AmbientParticles, AHeldAuraStaysOnItsOwnerUntilTheTeleportBeam) {
  EntityRecord& owner = PlaceActor(5, 1101, 0, 100);
  EffectRecord& aura = Put(20, 92, 600, 300, 4.0, 0, 0, 255);
  aura.owner = 5;
  aura.paramD = 1;
  for (int r : {1, 50, -50}) QueueRandomIntResult(r);  // step 1: growth, flicker, held flicker
  StepEffectOnce(20);
  EXPECT_NEAR(aura.size, 4.0 + 0.5 + 0.005 - 0.03, 1e-12);
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  for (int step = 2; step <= 14; ++step) {
    owner.x += 7;
    owner.y -= 1;
    owner.teleportTimer = step == 14 ? 15 : 0;
    StepEffectOnce(20);
    EXPECT_DOUBLE_EQ(aura.x, owner.x);
    EXPECT_DOUBLE_EQ(aura.y, owner.y);
    EXPECT_DOUBLE_EQ(aura.speed, 0);
  }
  EXPECT_TRUE(Alive(20, 92));
  owner.teleportTimer = 16;
  StepEffectOnce(20);
  EXPECT_FALSE(Alive(20, 92)) << "beamed away with its owner";

  // A free aura particle rises faster each step and fades by 25 from
  // (i mod 10) + T; an owner of none or past the table reads blank.
  const struct {
    int type;
    int owner;
    double rise;
    int fadeFrom;
  } cases[] = {{92, -1, 0.109, 25}, {93, 250, 0.0218, 69}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const int slot = 33;  // i mod 10 = 3
    EffectRecord& e = Put(slot, c.type, 600, 300, 1.0, 0, 270, 255);
    e.owner = c.owner;
    for (int step = 1; step <= c.fadeFrom + 3; ++step) StepEffectOnce(slot);
    EXPECT_NEAR(e.speed, (c.fadeFrom + 3) * c.rise, 1e-9);
    EXPECT_EQ(e.life, 255);
    StepEffectOnce(slot);
    EXPECT_EQ(e.life, 230);
    e.paramD = 1;
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(e.x, 0) << "held on a blank owner";
    EXPECT_TRUE(Alive(slot, c.type));
  }
}

TEST_F(AmbientParticles, MotesShineWithTheStripThenFadeOnTheirOwn) {
  upperGradientAlpha = 200;
  EffectRecord& mote = Put(8, 95, 300, -10, 0.3, 2.0, 90, 1);
  StepEffectOnce(8);
  EXPECT_EQ(mote.life, 200);
  EXPECT_NEAR(mote.y, -8, 1e-9);
  for (int step = 2; step <= 100; ++step) StepEffectOnce(8);
  upperGradientAlpha = 60;  // the strip fades: so do the motes
  for (int step = 101; step <= 182; ++step) StepEffectOnce(8);
  EXPECT_EQ(mote.life, 60);
  upperGradientAlpha = 255;
  StepEffectOnce(8);
  EXPECT_EQ(mote.life, 52) << "from step 183 it fades by 8 on its own";
  for (int step = 184; step <= 189; ++step) StepEffectOnce(8);
  EXPECT_EQ(mote.life, 4);
  StepEffectOnce(8);
  EXPECT_FALSE(Alive(8, 95));
}

}  // namespace
