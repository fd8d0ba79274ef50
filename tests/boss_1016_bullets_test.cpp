// Boss 1016's bullets traced step by step on the real tables: the beam
// pieces, the bomb-shot's burst at walls, the removal rules, the orbs that
// eat the spiral bullets, the spark's dashes, the falling burst with its
// spinners and residue, and the homing lance and fan with their trails.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

constexpr int kBoss = 10;

// A bullet of the boss's (slot 10, type 1016, in its orb ring at (600, 300))
// at (x, y); the heroine at (640, 360); difficulty d.
int SpawnBossBullet(int pattern, double x, double y, double speed = 0, double angle = 0, int d = 0) {
  // This starts a fresh world, so tiles, extra bullets and changes to the boss must be made after
  // the spawn, or the setup here replaces them.
  StartEffectSteps();
  for (int& cooldown : soundCooldowns) cooldown = 1 << 30;
  saveRecord.difficulty = d;
  EntityRecord& boss = entityTable[kBoss];
  boss.typeCode = 1016;
  boss.hp = 100;
  // Mode 112 at time 300 with hp left is a state in which the orbs do not fade; the fade cases
  // further down change one of these at a time.
  boss.mode = 112;
  boss.time = 300;
  boss.x = 600;
  boss.y = 300;
  entityTable[0].x = 640;
  entityTable[0].y = 360;
  // The 2 is the side the bullet starts on. The later tests read side 2 as harmful and side 0 as
  // harmless.
  const int slot = SpawnOwned(EFFECT_PATTERN, kBoss, 2, x, y);
  EffectRecord& b = effectTable[slot];
  b.pattern = pattern;
  b.strength = 21;
  b.speed = speed;
  b.angle = angle;
  b.visual = 27;
  b.layer = 5;
  return slot;
}

// Another bullet beside the first, without a fresh world.
int AddBullet(int pattern, double x, double y, int type = EFFECT_PATTERN) {
  const int slot = SpawnOwned(type, kBoss, 2, x, y);
  effectTable[slot].pattern = pattern;
  return slot;
}

void StepTimes(int slot, int n) {
  for (int k = 0; k < n; ++k) StepEffectOnce(slot);
}

TEST(Boss1016Bullets, BeamPiecesLiveOneStep) {
  // Both pieces share the same lifetime and differ only in the hit box: 22 by 22 for 543346 and a
  // single pixel for 543347.
  for (int pattern : {543346, 543347}) {
    SCOPED_TRACE(pattern);
    const int slot = SpawnBossBullet(pattern, 600, 300);
    StepEffectOnce(slot);
    EXPECT_EQ(effectTable[slot].hitWidth, pattern == 543346 ? 22 : 1);
    EXPECT_EQ(effectTable[slot].hitHeight, pattern == 543346 ? 22 : 1);
    EXPECT_EQ(effectTable[slot].life, 255);
    StepEffectOnce(slot);
    EXPECT_EQ(effectTable[slot].type, 0) << "gone at its second step";
  }
}

TEST(Boss1016Bullets, BombShotBurstsNearAWallIntoTwentyFourPieces) {
  struct Case {
    const char* name;
    double x, y;
    int d;
    bool bursts;
  };
  // The tile at column 11, row 4 (x 704..767, y 256..319) is solid.
  const Case cases[] = {
      {"12 px left of the wall", 692, 280, 0, true},
      {"13 px: not yet", 691, 280, 0, false},
      {"12 px above it, at difficulty 5", 730, 244.9, 5, true},
      {"13 px above it", 730, 243.9, 5, false},
      {"right of it, 12 px", 780, 280, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int slot = SpawnBossBullet(-7, c.x, c.y, 0, 0, c.d);
    // A small starting size makes growth visible: a shot that does not burst must end the step at
    // 0.191, which shows that it took its normal path.
    effectTable[slot].size = 0.1;
    FillShape(11, 11, 4, 4, SHAPE_SOLID);
    StepEffectOnce(slot);
    const std::vector<int> pieces = SlotsOf(EFFECT_PATTERN, -10);
    if (!c.bursts) {
      EXPECT_TRUE(pieces.empty());
      EXPECT_DOUBLE_EQ(effectTable[slot].size, 0.1 + 0.091);
      continue;
    }
    EXPECT_EQ(effectTable[slot].type, 0) << "silently gone";
    ASSERT_EQ(pieces.size(), 24u);
    // The slots are expected in spawn order, so piece k has heading 15 * k and the 24 pieces close
    // a full circle.
    for (int k = 0; k < 24; ++k) {
      const EffectRecord& p = effectTable[pieces[k]];
      EXPECT_DOUBLE_EQ(p.angle, 15 * k);
      // Piece speed depends on difficulty alone, since the shot itself stands still here: 6.15 at
      // 0, 14.7 at 3 and 20.4 at 5.
      EXPECT_DOUBLE_EQ(p.speed, 6.15 + 2.85 * c.d);
      EXPECT_DOUBLE_EQ(p.strength, 24);
      EXPECT_DOUBLE_EQ(p.size, 1.33);
      EXPECT_EQ(p.side, 2);
      EXPECT_EQ(p.owner, kBoss);
      EXPECT_EQ(p.paramC, 10);
    }
  }
  // Open space, far from any tile, so the shot lives on. Growth stops after 24 steps at 3.184, and
  // the 25th step adds the first 0.45 of speed instead.
  const int slot = SpawnBossBullet(-7, 300, 300);
  StepTimes(slot, 25);
  EXPECT_NEAR(effectTable[slot].size, 1.0 + 24 * 0.091, 1e-9) << "grows for 24 steps";
  EXPECT_NEAR(effectTable[slot].speed, 0.45, 1e-9) << "then speeds up";
}

TEST(Boss1016Bullets, RemovalRulesOfTheStraightShots) {
  struct Case {
    const char* name;
    int pattern;
    double x, y;
    int age;  // before the step
    int life;
  };
  // Solid ground (row 6, y 384..447) 11.5 px down-left of (700, 375.9).
  const Case cases[] = {
      {"-6 off screen", -6, 1400, 300, 0, 0},
      {"-6 on screen", -6, 1200, 300, 0, 255},
      {"-6 at a wall", -6, 700, 375.9, 0, -128},
      {"-934 at a wall", -934, 700, 375.9, 0, -128},
      {"-934 off screen lives on", -934, 3000, 300, 0, 255},
      {"-10 at a wall before its fourth step", -10, 700, 375.9, 2, 255},
      {"-10 at a wall from its fourth step", -10, 700, 375.9, 3, -128},
      {"-10 off screen by twice", -10, 2100, 300, 0, 0},
      {"-10 within twice the screen", -10, 1900, 300, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int slot = SpawnBossBullet(c.pattern, c.x, c.y);
    FillShape(0, 40, 6, 6, SHAPE_SOLID);
    effectTable[slot].age = c.age;
    effectTable[slot].life = 255;
    // The script is called directly, with the age advanced by hand, so that life is read exactly
    // as the script leaves it. A full step may go on to clear the record.
    const int life = [&] {
      EffectStep step;
      effectTable[slot].age += 1;
      UpdateScriptedBullet(slot, step);
      return effectTable[slot].life;
    }();
    EXPECT_EQ(life, c.life);
  }
}

TEST(Boss1016Bullets, OrbsCircleTheBossAndEatTheSpiralBullets) {
  const int orb = SpawnBossBullet(-933, 600, 300, 0, 0);
  // With paramE at 1 the orb's heading rises by one degree a step, from 0 to 1 here.
  effectTable[orb].paramE = 1;
  StepEffectOnce(orb);
  EXPECT_DOUBLE_EQ(effectTable[orb].fvals[1], 20);
  EXPECT_DOUBLE_EQ(effectTable[orb].angle, 1);
  // The position is cut to whole pixels: 600 + 20 * cos(1 degree) is about 619.997, which becomes
  // 619.
  EXPECT_DOUBLE_EQ(effectTable[orb].x, TruncToInt(600 + std::cos(DegToRad(1)) * 20));
  StepTimes(orb, 60);
  EXPECT_NEAR(effectTable[orb].fvals[1], 160, 0.1) << "eased out to the ring";
  // An age past the limit is pulled back to 300, so an orb does not expire by age while the boss
  // keeps its ring up.
  effectTable[orb].age = 400;
  StepEffectOnce(orb);
  EXPECT_EQ(effectTable[orb].age, 300) << "held below the age limit";
  EXPECT_EQ(effectTable[orb].life, 255);

  // Bullets about the point it moves to: (760, 300) on its ring at heading 0.
  effectTable[orb].fvals[1] = 160;
  // The step turns the orb by one degree before placing it, so -1 becomes 0 and the orb lands at
  // 600 + 160 = 760. The radius is already at its target and does not drift.
  effectTable[orb].angle = -1;
  const double ox = 760;
  const double oy = 300;
  // The reach is 32 px inclusive: 32 is eaten and 33 is not. The other two sit right on the orb,
  // so only their pattern or their type can spare them.
  const int near = AddBullet(-934, ox + 32, oy);
  const int far = AddBullet(-934, ox + 33, oy);
  const int other = AddBullet(-6, ox, oy);
  const int notBullet = AddBullet(-934, ox, oy, 22);
  // Only the orb is stepped, so a changed life on the other bullets can come from nothing but the
  // orb.
  StepEffectOnce(orb);
  EXPECT_EQ(effectTable[near].life, -128);
  EXPECT_EQ(effectTable[far].life, 255);
  EXPECT_EQ(effectTable[other].life, 255);
  EXPECT_EQ(effectTable[notBullet].life, 255) << "only scripted bullets";

  struct Fade {
    const char* name;
    int mode, time, hp, deathCounter;
    int life;
  };
  // Each case breaks one condition of the ring. Time 720 still counts as inside it and 721 does
  // not; a fading orb loses 14 life a step, from 255 to 241.
  for (const Fade& c : {Fade{"in the ring", 112, 720, 100, 0, 255}, Fade{"at 721", 112, 721, 100, 0, 241},
                        Fade{"another action", 101, 300, 100, 0, 241}, Fade{"down", 112, 300, 0, 0, 241},
                        Fade{"its defeat", 112, 300, 100, 1, 241}}) {
    SCOPED_TRACE(c.name);
    const int o = SpawnBossBullet(-933, 600, 300);
    EntityRecord& boss = entityTable[kBoss];
    boss.mode = c.mode;
    boss.time = c.time;
    boss.hp = c.hp;
    boss.deathCounter = c.deathCounter;
    StepEffectOnce(o);
    EXPECT_EQ(effectTable[o].life, c.life);
  }
}

TEST(Boss1016Bullets, SparkDashesByQuadrantThenAtTheHeroine) {
  struct Case {
    const char* name;
    double x, y;
    double heading;
  };
  // The heroine at x 640; the screen centre at y 360.
  const Case cases[] = {
      {"left, above", 600, 200, 45}, {"right, above", 700, 200, 135}, {"left, below", 600, 500, 335},
      {"right, below", 700, 500, 225}, {"at her x, below: left", 640, 500, 335},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int slot = SpawnBossBullet(1500000, c.x, c.y);
    EffectRecord& b = effectTable[slot];
    // These values put the spark at the end of its rest, so the very next step starts the first
    // dash.
    b.age = 60;
    b.fvals[7] = 21;
    // The random result is added to the quadrant's heading, so 45 becomes 35. It has to be queued
    // before the step that draws it.
    QueueRandomIntResult(-10);
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(b.angle, c.heading - 10);
    EXPECT_DOUBLE_EQ(b.speed, 13);
    EXPECT_DOUBLE_EQ(b.fvals[8], 1);
    EXPECT_DOUBLE_EQ(b.fvals[6], 20);
  }
  // The 6 is the starting speed, not the difficulty, which stays 0.
  const int slot = SpawnBossBullet(1500000, 600, 200, 6);
  EffectRecord& b = effectTable[slot];
  frame = 9;
  StepEffectOnce(slot);
  EXPECT_EQ(b.visual, 123) << "red on every third frame";
  EXPECT_EQ(CountLive(EFFECT_PATTERN, 22223422), 1) << "a trail every step";
  // The running count is 1 + 18 = 19 steps at speed 6, rest at 20, dash at 41, rest again at 61
  // and the second dash at 82.
  StepTimes(slot, 18);
  EXPECT_DOUBLE_EQ(b.speed, 6);
  StepEffectOnce(slot);
  EXPECT_DOUBLE_EQ(b.speed, 0) << "rests from its 20th step";
  StepTimes(slot, 21);
  EXPECT_DOUBLE_EQ(b.speed, 13) << "the first dash at step 41";
  StepTimes(slot, 20);
  EXPECT_DOUBLE_EQ(b.speed, 0);
  StepTimes(slot, 21);
  EXPECT_DOUBLE_EQ(b.speed, 22) << "the second at step 82, at the heroine";
  // The spark aims before it moves. Taking one 22 px move back off its position gives the point it
  // aimed from, and the angle from there to the heroine must match.
  EXPECT_NEAR(b.angle, std::atan2(360 - (b.y - 22 * std::sin(DegToRad(b.angle))),
                                  640 - (b.x - 22 * std::cos(DegToRad(b.angle)))) * 180 / M_PI, 1e-6);
}

TEST(Boss1016Bullets, TrailsAndResidueTurnHarmless) {
  struct Case {
    const char* name;
    int pattern;
    int d;
    int age;  // before the step
    double size;
    int life, side;
  };
  // Ages and sizes are those before the step. Difficulty 4 keeps the spark trail harmful at step
  // 20, where difficulty 0 has already ended it. Residue shrinks within the step, so 1.05 reaches
  // the harmless size while 1.15 does not.
  const Case cases[] = {
      {"spark trail at 20, difficulty 0", 22223422, 0, 19, 1, 200, 0},
      {"spark trail at 20, difficulty 4", 22223422, 4, 19, 1, 255, 2},
      {"spark trail at 31, difficulty 4", 22223422, 4, 30, 1, 200, 0},
      {"residue still harmful", 22243422, 0, 5, 1.15, 255, 2},
      {"residue at size 1", 22243422, 0, 5, 1.05, 255, 0},
      {"residue gone at 0", 22243422, 0, 5, 0.05, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int slot = SpawnBossBullet(c.pattern, 300, 300, 0, 0, c.d);
    EffectRecord& b = effectTable[slot];
    b.age = c.age;
    b.size = c.size;
    EffectStep step;
    b.age += 1;
    UpdateScriptedBullet(slot, step);
    EXPECT_EQ(b.life, c.life);
    EXPECT_EQ(b.side, c.side);
  }
}

TEST(Boss1016Bullets, FallingBurstReleasesSpinnersThatLeaveResidue) {
  for (int d : {0, 5}) {
    SCOPED_TRACE(d);
    const int slot = SpawnBossBullet(22243420, 300, 100, 0, 90, d);
    EffectRecord& b = effectTable[slot];
    b.life = 2;
    b.side = 0;
    StepEffectOnce(slot);
    EXPECT_EQ(b.life, 42) << "fades in";
    // The next step is the 30th, which releases the spinners. The frame number gives the first
    // one's heading.
    b.age = 29;
    frame = 31;
    QueueRandomIntResult(0);  // turns the other way
    StepEffectOnce(slot);
    const std::vector<int> spinners = SlotsOf(EFFECT_PATTERN, 22243421);
    ASSERT_EQ(static_cast<int>(spinners.size()), d + 2);
    for (int k = 0; k < d + 2; ++k) {
      const EffectRecord& s = effectTable[spinners[k]];
      // The d + 2 spinners divide the circle evenly: at difficulty 0 they head for 31 and 211, at
      // difficulty 5 seven of them stand about 51.4 degrees apart.
      EXPECT_DOUBLE_EQ(s.angle, 31 + k * 360.0 / (d + 2));
      EXPECT_EQ(s.paramE, -1);
      EXPECT_EQ(s.side, 0);
      EXPECT_DOUBLE_EQ(s.speed, 1.0);
    }
    const int spinner = spinners[0];
    // Frame 33 is a multiple of 3, so this step also drops residue, headed by the frame number and
    // not by the spinner's 29. The spinner is harmless itself; its residue is on side 2.
    frame = 33;
    StepEffectOnce(spinner);
    EXPECT_DOUBLE_EQ(effectTable[spinner].angle, 29) << "two degrees a step, the way it was sent";
    EXPECT_DOUBLE_EQ(effectTable[spinner].speed, 1.2);
    const std::vector<int> residue = SlotsOf(EFFECT_PATTERN, 22243422);
    ASSERT_EQ(residue.size(), 1u) << "on frames a multiple of 3";
    EXPECT_EQ(effectTable[residue[0]].side, 2);
    EXPECT_DOUBLE_EQ(effectTable[residue[0]].angle, 33);
    b.age = 70;
    b.life = 255;
    StepEffectOnce(slot);
    EXPECT_EQ(b.life, 200) << "fades out from step 66";
  }
}

TEST(Boss1016Bullets, HomingLanceAndFan) {
  {
    // The heroine lies about 10 degrees below the lance's heading of 0, so a turn of 5 does not
    // yet reach her. Speed falls by 0.5 a step at first.
    const int slot = SpawnBossBullet(52, 300, 300, 17.3, 0);
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(effectTable[slot].speed, 16.8);
    EXPECT_DOUBLE_EQ(effectTable[slot].angle, 5) << "toward the heroine below right";
    EXPECT_EQ(CountLive(EFFECT_PATTERN, 111), 0);
    StepTimes(slot, 2);
    EXPECT_EQ(CountLive(EFFECT_PATTERN, 111), 1) << "a trail every third step";
    // By step 28 the lance has stopped braking and gains 0.3 a step.
    effectTable[slot].age = 27;
    effectTable[slot].speed = 1;
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(effectTable[slot].speed, 1.3);
  }
  for (int owner : {1016, 1012}) {
    SCOPED_TRACE(owner);
    const int slot = SpawnBossBullet(-12357, 300, 300, 19, 270);
    // The owner's type code picks the picture of the trail. It is changed after the spawn because
    // the spawn sets it to 1016.
    entityTable[kBoss].typeCode = owner;
    effectTable[slot].paramD = 270;
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(effectTable[slot].speed, 18.3);
    // Her bearing of about 10 is 100 degrees ahead of 270 going up and 260 going down, so the
    // shorter way raises the angle.
    EXPECT_DOUBLE_EQ(effectTable[slot].angle, 274) << "4 degrees toward the heroine";
    const std::vector<int> images = SlotsOf(EFFECT_PATTERN, -1237);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(effectTable[images[0]].visual, owner == 1016 ? 128 : 49);
    EXPECT_EQ(effectTable[images[0]].side, 2);
    EXPECT_DOUBLE_EQ(effectTable[images[0]].angle, 270);
    // Braking takes 0.7 a step: 26 steps leave 0.8, and the next would give 0.1, so the speed is
    // held at 0.4. At step 37 it gains 0.5.
    StepTimes(slot, 30);
    EXPECT_DOUBLE_EQ(effectTable[slot].speed, 0.4) << "brakes to 0.4";
    effectTable[slot].age = 36;
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(effectTable[slot].speed, 0.9) << "then speeds at her";
  }
}

}  // namespace
