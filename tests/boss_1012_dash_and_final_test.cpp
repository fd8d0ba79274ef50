// Boss 1012's dash series and final sequences traced step by step through
// the dispatch on the real tables (the boss does not move by itself here:
// the trace puts it off screen where a dash would have taken it), with the
// draws forced where a branch depends on them. Sounds are held by their
// cooldowns so that only the boss's own draws are made.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_test_support.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Drives the boss through its dash modes and final sequences by the clock, then steps the bullets
// of those attacks on their own. Start builds the scene, Step runs the boss's behaviour and StepTo
// runs it up to a chosen clock reading; neither moves the boss nor steps its bullets. A test
// therefore sets position and landing by hand, and can take the bullets in the table as the total
// made so far. Forced draws are used up in order, so each is queued shortly before the step that
// takes it.
constexpr int kBoss = 10;

// The boss of the form in the action at (600, 300), the camera at (0, 64),
// the heroine at (901, 300), difficulty d.
EntityRecord& Start(int id, int mode, int time, int d, int facing) {
  StartEffectWorld();
  ClearRandomIntQueue();
  for (int& cooldown : soundCooldowns) cooldown = 1 << 30;
  bossRushActive = 0;
  autoTalkMode = 0;
  // Heights fixed on the screen come out 64 smaller than their world figures, as in 496 - 64 = 432
  // for the first form's dashes.
  camY = 64;
  saveRecord.difficulty = d;
  // An odd x keeps the parity rule from holding; a test that wants it to hold moves her to 900.
  entityTable[0].x = 901;
  entityTable[0].y = 300;
  entityTable[0].slideTimer = 0;
  EntityRecord& e = PlaceActor(kBoss, 1012, id, time);
  e.mode = mode;
  e.hp = 99;  // odd: the parity rule holds only by the heroine's x
  e.facing = facing;
  return e;
}

void Step(int n = 1) {
  for (int k = 0; k < n; ++k) {
    // The behaviour sees the frame number before it is advanced. Nothing here applies speed or
    // gravity, so x and y change only where the behaviour or the test writes them.
    RunBehaviourStep(kBoss);
    frame += 1;
  }
}

// Steps until the clock reads time (it runs one a step).
void StepTo(const EntityRecord& e, int time) {
  // Ends before the behaviour has run at the wanted reading, so one more Step is needed to see
  // what happens at it. The clock may jump past the target, as from 1100 to 1946 in sequence A,
  // and the loop ends there too. A failed ASSERT leaves this helper but not the test that called
  // it.
  for (int k = 0; e.time < time; ++k) {
    ASSERT_LT(k, 4000) << "the clock never reached " << time << " (mode " << e.mode << ", time " << e.time << ")";
    Step();
  }
}

std::vector<EffectRecord> Bullets(int pattern) {
  // Holds copies in slot order, which is the order of making while no slot has been freed.
  // Changing a copy does not touch the table.
  std::vector<EffectRecord> found;
  for (int i = 0; i < NO_EFFECT; ++i) {
    if (effectTable[i].type == EFFECT_PATTERN && effectTable[i].pattern == pattern) found.push_back(effectTable[i]);
  }
  return found;
}

// Off screen beyond the edge it flies toward.
void SendOffScreen(EntityRecord& e) { e.x = e.facing == 1 ? 2100 : -600; }

TEST(Boss1012DashSeries, FirstFormDashesThreeTimesAtItsHeight) {
  EntityRecord& e = Start(0, 52, 101, 3, 1);
  Step();
  EXPECT_EQ(e.time, 119) << "101 + 17, then the clock";
  StepTo(e, 180);
  EXPECT_EQ(e.atkF, 701);
  EXPECT_EQ(e.noTerrain, 1);
  // Leaving mode 52 depends on being off screen, not on the clock alone: at x 600 it is still in
  // the same mode at 205.
  StepTo(e, 205);
  EXPECT_EQ(e.mode, 52) << "still on screen";
  entityTable[0].x = 900;  // the parity rule holds: a pass variant is drawn, the first form still dashes
  QueueRandomIntResult(2);
  SendOffScreen(e);
  Step();
  EXPECT_EQ(e.mode, 53);
  EXPECT_EQ(QueuedRandomIntResults(), 0) << "the variant was drawn";
  std::vector<double> heights;
  for (int dash = 0; dash < 3; ++dash) {
    SCOPED_TRACE(dash);
    // Kept from before the placement, since that step turns the boss round. One that left to the
    // right comes back from x 1280 + 128 = 1408, one that left to the left from -128.
    const int facing = e.facing;
    Step();  // placement
    EXPECT_DOUBLE_EQ(e.x, facing == 1 ? 1408 : -128);
    EXPECT_NE(e.facing, facing) << "turned toward the screen";
    heights.push_back(e.y);
    if (dash < 2) {
      StepTo(e, 125);
      SendOffScreen(e);
      Step();
      EXPECT_EQ(e.mode, 53);
      EXPECT_DOUBLE_EQ(e.aiValues[8], dash + 1);
    }
  }
  EXPECT_EQ(heights, (std::vector<double>{432, 432, 432})) << "496 - camY";
  StepTo(e, 162);
  Step();
  EXPECT_LT(e.ySpeed, 0) << "the jump at 162";
  EXPECT_EQ(e.jump, 1);
  EXPECT_EQ(e.noTerrain, 0);
  // No motion runs here to bring it down, so the landing is set by hand; without it the mode would
  // wait in the air.
  e.air = 0;  // landed
  for (int k = 0; k < 400 && e.mode == 53; ++k) Step();
  EXPECT_EQ(e.mode, 8);
  EXPECT_DOUBLE_EQ(e.xSpeed, 0);
}

TEST(Boss1012DashSeries, ScriptedSeriesOfFivePassesThenThreeDashes) {
  EntityRecord& e = Start(1, 52, 101, 0, 1);
  e.aiValues[11] = 1;
  StepTo(e, 145);
  Step();
  EXPECT_EQ(Bullets(-924).size(), 4u) << "the shield orbs at 145";
  StepTo(e, 201);
  SendOffScreen(e);
  Step();
  EXPECT_EQ(e.mode, 54) << "no parity, but the scripted series";
  EXPECT_DOUBLE_EQ(e.aiValues[7], 0) << "no variant drawn";
  std::vector<int> variants;
  for (int pass = 0; pass < 5; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_EQ(e.mode, 54);
    // Read at the start of each pass: leaving the screen both ends a pass and puts the next
    // variant here, so five passes give 0 to 4 with no draw.
    variants.push_back(TruncToInt(e.aiValues[7]));
    StepTo(e, 201);
    SendOffScreen(e);
    Step();
  }
  EXPECT_EQ(variants, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(e.mode, 53);
  EXPECT_DOUBLE_EQ(e.aiValues[11], 100);
  EXPECT_EQ(Bullets(-924).size(), 8u) << "four more orbs after the fifth pass";
  std::vector<double> xs, ys;
  for (int dash = 0; dash < 3; ++dash) {
    const int facing = e.facing;
    Step();
    // Distance beyond the edge on whichever side it was placed: x 1536 after flying right and -256
    // after flying left both give 256.
    xs.push_back(facing == 1 ? e.x - 1280 : -e.x);
    ys.push_back(e.y);
    e.x = 640;  // it flew in
    if (dash < 2) {
      StepTo(e, 125);
      SendOffScreen(e);
      Step();
    }
  }
  EXPECT_EQ(xs, (std::vector<double>{256, 256, 256})) << "256 px off screen";
  EXPECT_EQ(ys, (std::vector<double>{384, 448, 384}));
  StepTo(e, 163);
  e.air = 0;  // landed after its jump
  for (int k = 0; k < 400 && e.mode == 53; ++k) Step();
  EXPECT_EQ(e.mode, 8);
}

TEST(Boss1012DashSeries, AfterThePauseTheNextDashIsTheLast) {
  EntityRecord& e = Start(1, 60, 101, 0, 1);
  StepTo(e, 161);
  Step();
  EXPECT_EQ(e.mode, 53);
  EXPECT_DOUBLE_EQ(e.aiValues[8], 4);
  Step();  // placement
  StepTo(e, 155);
  const double before = e.xSpeed;
  Step();
  EXPECT_DOUBLE_EQ(e.xSpeed, before * 0.999) << "it glides from 153";
  // The rainbow orbs: 128 < time < 167 at multiples of 12 (difficulty 0): 132, 144, 156.
  EXPECT_EQ(Bullets(1245245).size(), 2u) << "132 and 144 so far";
  // StepTo(155) and one Step end with the clock at 156, before that reading's orb is made. Going
  // on to 167 adds it and passes the end of the range.
  StepTo(e, 167);
  EXPECT_EQ(Bullets(1245245).size(), 3u);
}

TEST(Boss1012DashSeries, PassVolleys) {
  struct Case {
    int variant, d, pattern;
    size_t count;
  };
  const Case cases[] = {
      {0, 0, -1235, 1},  {0, 5, -1235, 5},     // missiles
      {1, 0, 524525, 20}, {1, 0, 524524, 0},   // fans
      {1, 5, 524525, 20}, {1, 5, 524524, 48},  // and rings
      {2, 0, 4546, 10},  {2, 5, 4546, 25},     // rising shots, 2 and 5 a volley
      {3, 5, 5544, 0},                         // the low pass
      {4, 0, 5544, 162}, {4, 5, 5544, 972},    // 9 volleys of 6 x (3d + 3)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "variant " << c.variant << " difficulty " << c.d);
    // Facing left before the placement: the pass flies right.
    EntityRecord& e = Start(1, 54, 101, c.d, 0);
    e.aiValues[7] = c.variant;
    StepTo(e, 200);
    // The bullets are not stepped, so none has left the table and the size is the total made up to
    // clock 200.
    EXPECT_EQ(Bullets(c.pattern).size(), c.count);
    EXPECT_EQ(e.facing, 1);
    if (c.variant == 2) {
      std::set<int> paramE;
      for (const EffectRecord& b : Bullets(4546)) paramE.insert(b.paramE);
      std::set<int> expected;
      // The upper bound is fractional: difficulty 0 gives i = 0 and 1, values -1500 and -1145;
      // difficulty 5 gives a bound of 4.75, so i runs 0 to 4 and ends at -80. A set is used
      // because the volleys repeat the same values.
      for (int i = 0; i <= 0.75 * c.d + 1; ++i) expected.insert(355 * i - 1500);
      EXPECT_EQ(paramE, expected);
    }
    if (c.variant == 4) {
      // The base heading turns by 32 before each volley is fired, so the first bullet already
      // leaves at 32 and nine volleys end at 288.
      EXPECT_DOUBLE_EQ(e.aiValues[14], 9 * 32);
      const EffectRecord first = Bullets(5544).front();
      EXPECT_DOUBLE_EQ(first.angle, 32) << "60 (i + j) + the base heading";
      EXPECT_EQ(first.paramE, 1);
    }
  }
  // The rings of variant 1 at difficulty 5, from forced starts.
  EntityRecord& e = Start(1, 54, 101, 5, 0);
  e.aiValues[7] = 1;
  QueueRandomIntResult(0);    // height
  StepTo(e, 169);
  // Queued only once the clock is at 169, so that earlier draws cannot use them up. The first
  // value starts the ring at 170, the second the one at 175.
  QueueRandomIntResult(100);  // ring at 170
  QueueRandomIntResult(200);  // ring at 175
  StepTo(e, 176);
  std::vector<double> slow, middle;
  // Speed 3.0 marks the ring of 170; anything else made by now belongs to the ring of 175.
  // Headings are not wrapped: 15 x 24 = 360, so the sixteenth bullet repeats the first one's
  // direction, as 460 does 100.
  for (const EffectRecord& b : Bullets(524524)) (b.speed == 3.0 ? slow : middle).push_back(b.angle);
  ASSERT_EQ(slow.size(), 16u);
  ASSERT_EQ(middle.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_DOUBLE_EQ(slow[i], 100 + 24 * i);
    EXPECT_DOUBLE_EQ(middle[i], 200 + 24 * i);
  }
  EXPECT_DOUBLE_EQ(e.y, 160 - 64);
}

TEST(Boss1012FinalSequence, SequenceAAimedTurretsAndTheTint) {
  EntityRecord& e = Start(0, 777, 101, 0, 1);
  // The sequence writes these globals itself, so they get known values first and a later match
  // shows its own work.
  hueTint = TintFade{};
  hueTintUnderEntities = 0;
  beamDamageScale = 1.0;
  StepTo(e, 121);
  // From x 600 the centre at 640 lies to the right, so facing it gives 1 and turning around gives
  // 0.
  EXPECT_EQ(e.facing, 0) << "faced the centre, then turned around";
  StepTo(e, 140);
  e.x = 1200;  // at the far edge
  Step();
  EXPECT_EQ(e.time, 1001);
  StepTo(e, 1041);
  EXPECT_EQ(hueTint.targetR, 55);
  EXPECT_EQ(hueTint.targetAlpha, 255);
  EXPECT_EQ(hueTint.steps, 6);
  EXPECT_EQ(hueTint.blendMode, 11);
  EXPECT_EQ(hueTintUnderEntities, 1);
  StepTo(e, 1101);
  EXPECT_EQ(e.time, 1946) << "skipped ahead";
  std::vector<int> turretTimes;
  while (e.mode == 777) {
    // Taken before the step, because the step advances the clock; the list then holds the reading
    // at which the behaviour made each turret.
    const int t = e.time;
    const size_t before = Bullets(18904).size();
    Step();
    if (Bullets(18904).size() > before) turretTimes.push_back(t);
    if (t == 2850) {
      EXPECT_EQ(hueTint.targetAlpha, 0);
      EXPECT_DOUBLE_EQ(e.aiValues[15], 5);
    }
  }
  EXPECT_EQ(turretTimes, (std::vector<int>{2000, 2200, 2400}));
  EXPECT_EQ(e.glowAlpha, 3);
  EXPECT_DOUBLE_EQ(beamDamageScale, 0.5);
  EXPECT_EQ(inputCooldown, 40);
  const std::vector<EffectRecord> turrets = Bullets(18904);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(turrets[k].paramA, k + 1);
    EXPECT_EQ(turrets[k].life, 1);
    EXPECT_DOUBLE_EQ(turrets[k].y, e.y - 24);
  }
  EXPECT_EQ(e.mode, 877);
  while (e.mode == 877 && e.time < 400) Step();
  EXPECT_EQ(e.mode, 8);
  EXPECT_EQ(e.time, 101) << "at 133";
}

TEST(Boss1012FinalSequence, SequenceBStarAndRotatingTurrets) {
  for (int d : {0, 2}) {
    SCOPED_TRACE(d);
    EntityRecord& e = Start(1, 987, 1100, d, 1);
    // This field carries the number of turrets made so far. With 3 in it, the six turrets below
    // are numbered 4 to 9 instead of 1 to 6.
    e.glowAlpha = d == 2 ? 3 : 0;  // after an earlier sequence A
    Step();
    // mp and maxMp hold the x and y of the point that draws the star. It starts at 640 - 192 =
    // 448, and three moves of 6 px in one step bring it to 466.
    EXPECT_DOUBLE_EQ(e.mp, 640 - 192 + 18) << "three moves right";
    EXPECT_DOUBLE_EQ(e.maxMp, 360 - 64 - 156.8);
    const std::vector<EffectRecord> first = Bullets(-15550);
    ASSERT_FALSE(first.empty());
    EXPECT_DOUBLE_EQ(first.front().x, 448);
    EXPECT_DOUBLE_EQ(first.front().y, 139);
    StepTo(e, 1200);
    EXPECT_EQ(e.sp, 300);
    EXPECT_EQ(e.maxSp, 720);
    EXPECT_NEAR(e.mp, 448, 1e-6) << "the star closes";
    EXPECT_NEAR(e.maxMp, 360 - 64 - 156.8, 1e-6);
    const std::vector<EffectRecord> stars = Bullets(-15550);
    // One hundred steps of three moves make 300 numbered places. At difficulty 0 odd frames place
    // nothing, which halves the bullets to 150 and leaves out the last three numbers, 298 to 300.
    EXPECT_EQ(stars.size(), d >= 2 ? 300u : 150u);
    std::set<int> numbers;
    for (const EffectRecord& s : stars) numbers.insert(s.paramE);
    EXPECT_EQ(*numbers.rbegin(), d >= 2 ? 300 : 297) << "odd frames leave none at difficulty 0";
    EXPECT_EQ(numbers.size(), stars.size());
    std::vector<int> turretTimes;
    while (e.mode == 987) {
      const int t = e.time;
      const size_t before = Bullets(18903).size();
      Step();
      if (Bullets(18903).size() > before) turretTimes.push_back(t);
    }
    EXPECT_EQ(turretTimes, (std::vector<int>{1870, 2040, 2210, 2380, 2550, 2720}));
    std::vector<int> numbersOfTurrets;
    for (const EffectRecord& t : Bullets(18903)) numbersOfTurrets.push_back(t.paramA);
    const int base = d == 2 ? 3 : 0;
    EXPECT_EQ(numbersOfTurrets, (std::vector<int>{base + 1, base + 2, base + 3, base + 4, base + 5, base + 6}));
    EXPECT_DOUBLE_EQ(e.aiValues[15], 5);
    EXPECT_EQ(e.mode, 877);
  }
}

// ---- the bullets of the series and the sequences ----

// A scripted bullet of the pattern owned by the boss slot at (x, y).
int SpawnBossBullet(int pattern, double x, double y, double speed, double angle) {
  // Unlike Start, this leaves the world as it is, so a test calls Start first and may then hold
  // several bullets at once. Fields not passed here, such as paramA, are set on the table entry
  // after the spawn.
  EffectArgs a;
  a.owner = kBoss;
  a.side = 2;
  a.x = x;
  a.y = y;
  a.speed = speed;
  a.angle = angle;
  a.life = 255;
  a.type = EFFECT_PATTERN;
  a.pattern = pattern;
  return Spawn(a);
}

TEST(Boss1012Orbs, ShieldOrbCirclesFadesAndShrinksForASlide) {
  EntityRecord& boss = Start(1, 7, 101, 0, 1);
  const int orb = SpawnBossBullet(-924, 600, 300, 0, 0);
  ASSERT_GE(orb, 0);
  EffectRecord& b = effectTable[orb];
  for (int k = 0; k < 30; ++k) StepEffectOnce(orb);
  EXPECT_LT(b.fvals[1], 80);
  StepEffectOnce(orb);
  EXPECT_GE(b.fvals[1], 80) << "passes 80 in 31 steps";
  EXPECT_DOUBLE_EQ(b.angle, 93);
  // Three degrees a step make 93 after 31 steps. The radius counts as 80 even if its counter has
  // gone past that, and the place is cut to whole pixels: 600 - 4.19 becomes 595.
  EXPECT_DOUBLE_EQ(b.x, TruncToInt(600 + std::cos(DegToRad(93)) * 80));
  EXPECT_EQ(b.hitWidth, 10);
  entityTable[0].slideTimer = 3;
  StepEffectOnce(orb);
  EXPECT_EQ(b.hitWidth, 1);
  EXPECT_EQ(b.hitHeight, 1);
  // An age past 300 is set back to 300 while the boss lives, so the orb does not fade by age; with
  // his health at 0 the fade below runs to its end.
  b.age = 400;
  StepEffectOnce(orb);
  EXPECT_EQ(b.age, 300) << "held";
  EXPECT_EQ(b.life, 255);
  boss.hp = 0;  // defeated
  for (int k = 0; k < 18; ++k) StepEffectOnce(orb);
  EXPECT_EQ(b.type, EFFECT_PATTERN);
  StepEffectOnce(orb);
  EXPECT_EQ(b.type, 0) << "gone within 19 steps";
}

TEST(Boss1012Orbs, StarBulletGroupsByDifficulty) {
  for (int d : {0, 3}) {
    SCOPED_TRACE(d);
    Start(1, 7, 101, d, 1);
    const int star = SpawnBossBullet(-15550, 600, 300, 0, 30);
    EffectRecord& b = effectTable[star];
    b.paramE = 7;
    b.age = 519;
    StepEffectOnce(star);
    if (d == 0) {
      // The side it curls to follows the parity of its slot number, so the expected angle is
      // worked out from the slot it was given.
      EXPECT_DOUBLE_EQ(b.angle, star % 2 != 0 ? 29 : 31) << "group 2 curls away";
      EXPECT_EQ(b.life, 255);
    } else {
      EXPECT_DOUBLE_EQ(b.angle, 30);
      EXPECT_EQ(b.life, 249) << "group 3 fades";
    }
    EXPECT_EQ(b.type, EFFECT_PATTERN) << "no age limit";
  }
}

TEST(Boss1012Orbs, RainbowOrbBurstsAndAnOrphanThrowsShards) {
  EntityRecord& boss = Start(1, 7, 101, 0, 1);
  const int living = SpawnBossBullet(1245245, 600, 300, 3, 200);
  for (int k = 0; k < 74; ++k) StepEffectOnce(living);
  EXPECT_EQ(effectTable[living].type, EFFECT_PATTERN);
  StepEffectOnce(living);
  EXPECT_EQ(effectTable[living].type, 0) << "burst at 75";
  EXPECT_EQ(CountLive(EFFECT_PATTERN, 737377), 0);

  boss.typeCode = 0;  // the boss is gone
  const int orphan = SpawnBossBullet(1245245, 600, 300, 3, 200);
  for (int k = 0; k < 174; ++k) StepEffectOnce(orphan);
  EXPECT_EQ(effectTable[orphan].type, EFFECT_PATTERN);
  ClearRandomIntQueue();
  // The first, third, fifth and seventh of these draws become the headings of the four shards;
  // 200, 359 and 181 do not show up among them.
  for (int draw : {100, 200, 240, 359, 305, 181, 235}) QueueRandomIntResult(draw);
  StepEffectOnce(orphan);
  EXPECT_EQ(effectTable[orphan].type, 0);
  std::vector<double> headings;
  for (const EffectRecord& shard : Bullets(737377)) headings.push_back(shard.angle);
  EXPECT_EQ(headings, (std::vector<double>{100, 240, 305, 235}));
}

TEST(Boss1012Orbs, RainbowOrbAtPhaseZeroTakesTheLastTargetOfThePass) {
  Start(1, 7, 101, 0, 1);
  const int first = SpawnBossBullet(1245245, 600, 300, 0, 0);
  const int second = SpawnBossBullet(1245245, 600, 300, 0, 0);
  EffectRecord& a = effectTable[first];
  EffectRecord& b = effectTable[second];
  a.age = b.age = 30;
  a.fvals[8] = 2;   // phase 5: red
  b.fvals[8] = 57;  // phase 0
  b.paramC = 0;
  b.paramD = 0;
  b.paramE = 255;
  frame += 1;
  // A full pass is needed here, because the orbs share a target colour that lasts for one pass.
  // The first orb, in the lower slot, sets it, and the second then moves 20 toward it: 0 to 20 and
  // 255 to 235.
  UpdateEffects();
  EXPECT_EQ(b.paramC, 20);
  EXPECT_EQ(b.paramE, 235);
  a.type = 0;  // alone in the next pass: no target
  // Clearing the type by hand must be reported, so that the table's record of free slots stays in
  // step.
  NoteEffectFreed(first);
  b.fvals[8] = 57;
  frame += 1;
  UpdateEffects();
  EXPECT_EQ(b.paramC, 20);
  EXPECT_EQ(b.paramE, 235);
}

TEST(Boss1012Orbs, ShardLeavingThroughTheTopMakesTwoColumns) {
  Start(1, 7, 101, 0, 1);
  const int shard = SpawnBossBullet(737377, 640, -70, 6, 270);
  QueueRandomIntResult(50);
  StepEffectOnce(shard);
  std::vector<int> ages;
  for (int i = 0; i < NO_EFFECT; ++i) {
    if (effectTable[i].type == 74) ages.push_back(effectTable[i].age);
  }
  EXPECT_EQ(ages, (std::vector<int>{9841, 9681}));
  const int beside = SpawnBossBullet(737377, -20, -70, 6, 270);
  StepEffectOnce(beside);
  EXPECT_EQ(CountLive(74), 2) << "beside the screen: none";

  Start(1, 7, 101, 0, 1);
  FillEffectTable();
  // Leaves exactly one free slot, which the shard itself takes; when it goes through the top there
  // is no room for its columns.
  effectTable[5].type = 0;
  NoteEffectFreed(5);
  const int full = SpawnBossBullet(737377, 640, -70, 6, 270);
  ASSERT_EQ(full, 5);
  StepEffectOnce(full);
  EXPECT_EQ(CountLive(74), 0);
  // The columns get start ages above 9000 after their spawn. When that spawn fails, the age must
  // not land in some other effect's slot, so the whole table is looked through.
  for (int i = 0; i < NO_EFFECT; ++i) ASSERT_LT(effectTable[i].age, 9000) << "no start age written into slot " << i;
}

class Boss1012Turrets : public EffectSheetTest {};

TEST_F(Boss1012Turrets, RotatingTurretArrivesWarnsHurtsAndShrinks) {
  EntityRecord& boss = Start(1, 987, 2000, 0, 1);
  beamDamageScale = 1.0;
  const int turret = SpawnBossBullet(18903, boss.x, boss.y - 24, 7.25, 0);
  EffectRecord& t = effectTable[turret];
  t.paramA = 1;
  t.life = 1;
  int harmFrom = -1, shrinkFrom = -1, turnFrom = -1;
  double heading = 0;
  while (t.type == EFFECT_PATTERN && t.age < 600) {
    // The harm boxes are cleared at the end of each round, so a higher count after the step means
    // the turret made a new one in it.
    const int boxes = CountLive(EFFECT_PATTERN, -97);
    StepEffectOnce(turret);
    frame += 1;
    const bool hurt = CountLive(EFFECT_PATTERN, -97) > boxes;
    if (hurt && harmFrom < 0) harmFrom = t.age;
    // The first step without a new box once harm has begun is taken as the start of shrinking, so
    // harm lasts from age 178 to 329.
    if (!hurt && harmFrom > 0 && shrinkFrom < 0) shrinkFrom = t.age;
    if (t.age == 91) {
      EXPECT_DOUBLE_EQ(t.x, 640);
      EXPECT_DOUBLE_EQ(t.y, 360 - 64 - 181.12);
      EXPECT_EQ(t.life, 222) << "faded in";
    }
    // Changes of heading up to age 91 belong to the arrival and are passed over; after that the
    // first difference from the step before counts as the turn.
    if (t.age > 91 && t.fvals[7] != heading && turnFrom < 0) turnFrom = t.age;
    heading = t.fvals[7];
    for (int i = 0; i < NO_EFFECT; ++i) {
      if (effectTable[i].pattern == -97) effectTable[i].type = 0;
    }
    // The slots above were emptied without a report for each, so the slot index is dropped as a
    // whole before the next spawn uses it.
    InvalidateEffectSlotIndex();
  }
  EXPECT_EQ(harmFrom, 178);
  EXPECT_EQ(turnFrom, 216) << "at full width, difficulty 0";
  EXPECT_EQ(shrinkFrom, 330);
  EXPECT_GE(t.age, 341);
  EXPECT_LE(t.age, 344);
  EXPECT_GT(CountLive(EFFECT_PATTERN, 40), 0) << "its rings";
}

TEST_F(Boss1012Turrets, AimedTurretFiresBurstsOnlyEarly) {
  EntityRecord& boss = Start(0, 777, 2000, 1, 1);
  beamDamageScale = 0.5;
  const int turret = SpawnBossBullet(18904, boss.x, boss.y - 24, 7.25, 0);
  EffectRecord& t = effectTable[turret];
  t.paramA = 1;
  t.life = 1;
  int lastShot = -1, strength = -1;
  while (t.type == EFFECT_PATTERN && t.age < 600) {
    const int shots = CountLive(EFFECT_PATTERN, 40);
    StepEffectOnce(turret);
    frame += 1;
    // The shots are neither stepped nor removed here, so the count can only grow, and a rise dates
    // the latest shot by the turret's age.
    if (CountLive(EFFECT_PATTERN, 40) > shots) lastShot = t.age;
    for (int i = 0; i < NO_EFFECT; ++i) {
      if (effectTable[i].pattern == -97) {
        strength = TruncToInt(effectTable[i].strength);
        effectTable[i].type = 0;
        NoteEffectFreed(i);
      }
    }
  }
  EXPECT_GT(lastShot, 150);
  EXPECT_LE(lastShot, 220 + 6) << "bursts start while age <= 220";
  EXPECT_EQ(strength, 22) << "half damage";
}

}  // namespace
