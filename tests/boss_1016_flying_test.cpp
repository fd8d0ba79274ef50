// Boss 1016's attacks in the air and its final attack, traced step by step
// through the dispatch on the real tables (the boss does not move by itself
// here: no terrain pass runs, its air state is set where a rule reads it).
// Sounds are held by their cooldowns so that only the boss's own draws are
// made.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "behaviour_test_support.h"
#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "devtools/devtools.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// Runs the boss's airborne modes 110, 111, 112 and 150 one step at a time and compares what each
// step leaves behind with expected numbers. PlaceBoss writes the entity record and the world
// flags, a test then overrides a counter, the camera or the frame, Step runs the behaviour, and
// the checks read the record, the spawned effects and the tint. Most of this is global state, so
// an override belongs after PlaceBoss and before Step. Clocks in the case tables are those held
// before the step, which itself counts on by one or jumps.
constexpr int kSlot = kBehavingSlot;

// The boss in the action at (600, 300) facing right and in the air, its
// set-up done, hp 20 of 100; the heroine at (900, 300); difficulty d.
EntityRecord& PlaceBoss(int mode, int time, int d) {
  EntityRecord& e = PlaceBehaving(1016, 0, time, 900, 300);
  for (int& cooldown : soundCooldowns) cooldown = 1 << 30;
  bossRushActive = missionActive = arenaState = atArea = 0;
  currentArea = 8;
  saveRecord.difficulty = d;
  e.mode = mode;
  e.hp = 20;
  e.maxHp = 100;
  e.aiValues[0] = 1.0;
  // Marks the final attack as already chosen. With the count at 0, health of 20 in 100 would bring
  // in the low-health damage scale of 0.2.
  e.aiValues[18] = 1;
  e.air = 2;
  return e;
}

void Step(int n = 1) {
  for (int k = 0; k < n; ++k) {
    RunBehaviourStep(kSlot);
    frame += 1;
  }
}

// Life rises by 7 a step as the beam appears and falls by 11 a step as it fades. The cyan fade at
// difficulty 3 is 255 - 11 * (time - 1112): 112 at 1125, 46 at 1131 and 2 at 1135, after which
// nothing is left to lay. The red fade is the same 37 steps later, so 1163 gives 101.
TEST(Boss1016Beam, LaysItsSegmentsBySetTimeAndDifficulty) {
  struct Case {
    const char* name;
    double beams;  // aiValues[10]: odd is the cyan set
    int d;
    int time;  // at the start of the step
    int segments;
    int life;
    // 2 where the segments harm the heroine, 0 where they are only shown, as on the first red step
    // and late in the fade.
    int side;
    int visual;
  };
  const Case cases[] = {
      {"cyan: the clock jumps to 1079 and it fires at once", 1, 3, 1060, 120, 98, 2, 118},
      {"cyan: at full strength", 1, 3, 1124, 120, 255, 2, 118},
      {"cyan: fading from 1125", 1, 3, 1125, 120, 112, 2, 118},
      {"cyan: harmless from 1131", 1, 3, 1131, 120, 255 - 11 * 19, 0, 118},
      {"cyan: the last at 1135", 1, 3, 1135, 120, 2, 0, 118},
      {"cyan: nothing from 1136", 1, 3, 1136, 0, 0, 0, 0},
      {"cyan at difficulty 1: ten steps earlier", 1, 1, 1125, 120, 2, 0, 118},
      {"cyan at difficulty 2: five steps earlier", 1, 2, 1125, 120, 255 - 11 * 18, 2, 118},
      {"red: still warning at 1116", 2, 3, 1116, 0, 0, 0, 0},
      {"red: its first step harmless", 2, 3, 1117, 120, 7, 0, 123},
      {"red: then harmful", 2, 3, 1118, 120, 14, 2, 123},
      {"red: fading from 1162", 2, 3, 1163, 120, 255 - 11 * 14, 2, 123},
      {"red: nothing from 1173", 2, 3, 1173, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(110, c.time, c.d);
    e.aiValues[10] = c.beams;
    camY = 0;
    Step();
    const std::vector<EffectRecord> beam = BulletsOfPattern(543346);
    ASSERT_EQ(static_cast<int>(beam.size()), c.segments);
    if (c.segments == 0) continue;
    EXPECT_EQ(beam[0].life, c.life);
    EXPECT_EQ(beam[0].side, c.side);
    EXPECT_EQ(beam[0].visual, c.visual);
    EXPECT_DOUBLE_EQ(beam[0].size, 7.0);
    EXPECT_DOUBLE_EQ(beam[0].strength, 15);
    EXPECT_EQ(beam[0].paramE, 6);
    EXPECT_DOUBLE_EQ(beam[0].x, 600);
    EXPECT_NEAR(beam[1].x - beam[0].x, 14 * std::cos(DegToRad(beam[0].angle)), 1e-9);
  }
}

TEST(Boss1016Beam, FromInsideAWallOneSegmentAndTheSwingOfItsHeading) {
  EntityRecord& e = PlaceBoss(110, 1124, 3);
  e.aiValues[10] = 1;
  // Tiles are 64 px, so this one covers x 576..639 and y 256..319. One segment is laid before the
  // wall stops the beam, unlike the rays of 111, where a start inside a wall lays nothing.
  FillShape(9, 9, 4, 4, SHAPE_SOLID);  // the tile around (600, 300)
  Step();
  EXPECT_EQ(BulletsOfPattern(543346).size(), 1u);

  EntityRecord& swing = PlaceBoss(110, 1033, 3);
  swing.aiValues[10] = 1;
  swing.atkF = 0;
  Step();
  EXPECT_EQ(swing.atkF, 601);
  EXPECT_EQ(swing.ang, 1) << "15 + 1 is 16: a tenth of it, truncated";
  for (int k = 0; k < 20; ++k) Step();
  // Turning by 1 a step, as the first step did, would reach just 21 after twenty more; passing 30
  // needs the growing speed.
  EXPECT_GT(swing.ang, 30) << "it swings on as the speed grows";
  swing.facing = 0;
  const int before = swing.ang;
  Step();
  EXPECT_LT(swing.ang, before) << "the other way facing left";
}

TEST(Boss1016Beam, LeapGlowTintAndRepeats) {
  EntityRecord& e = PlaceBoss(110, 102, 3);
  Step();
  EXPECT_DOUBLE_EQ(e.aiValues[10], 1);
  const int glow = FindEffectOfType(71);
  // NO_EFFECT lies one past the last slot, so it must not be used as an index below.
  ASSERT_NE(glow, NO_EFFECT);
  EXPECT_DOUBLE_EQ(effectTable[glow].fvals[7], 0) << "the cyan glow of the set to come";
  EXPECT_DOUBLE_EQ(effectTable[glow].fvals[8], 255);
  EXPECT_DOUBLE_EQ(effectTable[glow].fvals[9], 255);
  EXPECT_DOUBLE_EQ(e.ySpeed, -17.2);
  Step();
  EXPECT_EQ(hueTint.targetB, 185) << "the cyan set's tint from 103";
  EXPECT_EQ(hueTint.targetAlpha, 215);
  EXPECT_EQ(hueTint.blendMode, 11);
  EXPECT_EQ(e.trailBlue, 225) << "a trail channel is capped at 225";
  EXPECT_EQ(e.trailRed, 0);

  struct Land {
    int time, air, after;
  };
  // Ground contact counts at 183 but not yet at 150. Landing sends the clock to 1001, where the
  // beam's part follows; in the air it simply counts on.
  for (const Land& c : {Land{150, 0, 151}, Land{183, 0, 1001}, Land{183, 2, 184}}) {
    SCOPED_TRACE(c.time);
    EntityRecord& b = PlaceBoss(110, c.time, 3);
    b.air = c.air;
    Step();
    EXPECT_EQ(b.time, c.after);
  }

  struct Repeat {
    double repeats;
    int d;
    int mode;
  };
  // A count of 0 means no repeat, even at difficulty 5. From 1 up the beam starts over while the
  // count is below a limit: 2 at difficulty 0, 3 at difficulties 3 and 5. At difficulty 3 a count
  // of 2 returns to 110 and becomes 3, so the next end leads to the walk. Counting up is what ends
  // the chain.
  for (const Repeat& c : {Repeat{0, 5, 101}, Repeat{1, 0, 110}, Repeat{2, 0, 101}, Repeat{2, 3, 110},
                          Repeat{3, 3, 101}, Repeat{2, 5, 110}, Repeat{3, 5, 101}}) {
    SCOPED_TRACE(testing::Message() << "repeats " << c.repeats << " difficulty " << c.d);
    EntityRecord& b = PlaceBoss(110, 1212, c.d);
    b.gravity = 0.4;
    b.aiValues[12] = c.repeats;
    Step();
    EXPECT_EQ(b.mode, c.mode);
    EXPECT_EQ(b.time, 101);
    EXPECT_DOUBLE_EQ(b.gravity, 0.75);
    EXPECT_DOUBLE_EQ(b.aiValues[12], c.repeats + (c.mode == 110 ? 1 : 0));
  }
}

// A young ray has half as many pieces as its life, cut to a whole number: at 285 the life is 7 * 5
// = 35 and gives 17, at 300 it is 140 and gives 70. Later the length stands at 100. From 440 two
// pieces a step go missing at the boss's end, so 450 leaves 80 and 465 leaves 50.
TEST(Boss1016RayGrid, GrowsLaysAndEatsItsRays) {
  struct Case {
    const char* name;
    int d, time;
    double spread;  // aiValues[6] before
    double spreadAfter;
    int perRay;
  };
  const Case cases[] = {
      {"warning only before 280", 0, 200, 10, 11, 0},
      {"growing until 286 - 11 d", 0, 285, 60, 61, 17},
      {"growing at difficulty 5 until 230", 5, 230, 60, 61, 0},
      {"grown at difficulty 5", 5, 300, 60, 60, 70},
      {"full length 100 from 317", 0, 330, 100, 100, 100},
      {"eaten two a step from 440", 0, 450, 100, 100, 80},
      {"the last step 465", 0, 465, 100, 100, 50},
      {"over after 465", 0, 466, 100, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(111, c.time, c.d);
    // A full ray going up from y 150 ends at 150 - 99 * 20 = -1830. Screen y is world y plus camY,
    // so that end is still at 1170, below the top edge, and all 100 pieces can be counted.
    camY = 3000;  // the top of the screen far above
    e.aiValues[6] = c.spread;
    Step();
    EXPECT_DOUBLE_EQ(e.aiValues[6], c.spreadAfter);
    const std::vector<EffectRecord> rays = BulletsOfPattern(543347);
    ASSERT_EQ(static_cast<int>(rays.size()), 8 * c.perRay);
    if (c.perRay == 0) continue;
    const int z = TruncToInt(1.5 * c.spreadAfter);
    const int skip = c.time < 440 ? 0 : 2 * (c.time - 440);
    // The rows follow the order of laying, with 90 pointing down. Each ray is laid whole before
    // the next, which is why the first piece of ray r is found at r * perRay; a change of order in
    // the behaviour breaks this table.
    const double firstRow[8][3] = {{600, 300.0 - z, 0}, {600, 300.0 - z, 180}, {600, 300.0 + z, 0},
                                   {600, 300.0 + z, 180}, {600.0 - z, 300, 90}, {600.0 - z, 300, 270},
                                   {600.0 + z, 300, 90}, {600.0 + z, 300, 270}};
    for (int r = 0; r < 8; ++r) {
      const EffectRecord& first = rays[r * c.perRay];
      EXPECT_DOUBLE_EQ(first.angle, firstRow[r][2]);
      EXPECT_NEAR(first.x, firstRow[r][0] + 20 * skip * std::cos(DegToRad(firstRow[r][2])), 1e-6);
      EXPECT_NEAR(first.y, firstRow[r][1] + 20 * skip * std::sin(DegToRad(firstRow[r][2])), 1e-6);
      EXPECT_GE(first.size, 2.5);
      EXPECT_LE(first.size, 3.5);
      EXPECT_EQ(first.life, std::min(255, 7 * (c.time - 280)));
      EXPECT_EQ(first.visual, 124);
      EXPECT_EQ(first.side, 2);
    }
  }
  {
    SCOPED_TRACE("a start in a wall lays nothing; a wall ahead ends a ray after its piece there");
    EntityRecord& e = PlaceBoss(111, 330, 0);
    camY = 3000;
    e.aiValues[6] = 100;  // z 150: the starts at (750, 300) lie in the tile
    FillShape(11, 11, 4, 4, SHAPE_SOLID);
    FillShape(5, 5, 7, 7, SHAPE_SOLID);  // x 320..383 on the ray left from (600, 450): its twelfth piece
    Step();
    const std::vector<EffectRecord> rays = BulletsOfPattern(543347);
    // Both vertical rays from (750, 300) start inside the first tile and are lost. The ray going
    // left from (600, 450) has its twelfth piece at 600 - 11 * 20 = 380, inside the second tile,
    // and stops there: 512 pieces in all.
    EXPECT_EQ(rays.size(), 5u * 100 + 12) << "five open rays and one ending in the tile";
  }
}

TEST(Boss1016OrbRing, OrbsByDifficultyAndTwoSpirals) {
  const int orbs[6] = {11, 10, 8, 8, 6, 5};
  for (int d = 0; d <= 5; ++d) {
    SCOPED_TRACE(d);
    EntityRecord& e = PlaceBoss(112, 182, d);
    frame = 7;
    QueueRandomIntResult(100);
    Step();
    const std::vector<EffectRecord> ring = BulletsOfPattern(-933);
    ASSERT_EQ(static_cast<int>(ring.size()), orbs[d]);
    for (int k = 0; k < orbs[d]; ++k) {
      EXPECT_DOUBLE_EQ(ring[k].angle, 100 + k * 360.0 / orbs[d]);
      EXPECT_EQ(ring[k].paramE, 1) << "frame 7: all turn one way";
      EXPECT_EQ(ring[k].layer, 10);
      EXPECT_DOUBLE_EQ(ring[k].strength, 29);
      EXPECT_DOUBLE_EQ(ring[k].size, 3.75);
    }
    EXPECT_EQ(e.atkF, 701);
    EXPECT_EQ(e.super, -8);
  }
  for (int f : {10, 11}) {
    SCOPED_TRACE(f);
    PlaceBoss(112, 223, 0);
    frame = f;
    Step();
    const std::vector<EffectRecord> spiral = BulletsOfPattern(-934);
    ASSERT_EQ(spiral.size(), f == 10 ? 12u : 0u);
    for (size_t k = 0; k < spiral.size(); ++k) {
      // Six arms stand 60 degrees apart, each with a shot 5 degrees to either side: k 2 and 3 give
      // 65 and 55.
      const int arm = static_cast<int>(k / 2) * 60;
      EXPECT_DOUBLE_EQ(spiral[k].angle, k % 2 == 0 ? arm + 5 : arm - 5);
      EXPECT_DOUBLE_EQ(spiral[k].speed, 2.75);
      EXPECT_EQ(spiral[k].paramC, -1);
    }
  }
}

// The steering pushes one accumulator per axis, and the speed is a twelfth of it. A push of -2 in
// x gives a speed of -1/6, and 98 percent of it, -1.96, is kept for the next step. The y
// accumulator is kept whole.
TEST(Boss1016Hover, SteersTowardItsTargetAndLandsAfterItsTime) {
  struct Case {
    const char* name;
    int mode, time;
    double x, y;
    double xAcc;  // aiValues[7] after the steering, before its damping: xSpeed x 12
    double yAcc;
    bool ySet;
  };
  const Case cases[] = {
      {"111 backs away from the heroine at first", 111, 200, 600, 300, -1, -3, true},
      {"111 then comes at her; above 256 it sinks", 111, 250, 600, 100, 1, 3, true},
      {"111 from her right at 2", 111, 300, 1000, 300, -2, -3, true},
      {"112 at 3 toward 192", 112, 300, 600, 100, 3, 3, true},
      {"111 after its limit: no damping, y left to gravity", 111, 531, 600, 300, 2, -3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(c.mode, c.time, 0);
    e.x = c.x;
    e.y = c.y;
    // A marker value: a steered step replaces it with plus or minus 0.25, while past the hover's
    // limit it must still read 5.
    e.ySpeed = 5;
    Step();
    EXPECT_DOUBLE_EQ(e.xSpeed, c.xAcc / 12);
    EXPECT_DOUBLE_EQ(e.aiValues[7], c.ySet ? c.xAcc * 0.98 : c.xAcc);
    EXPECT_DOUBLE_EQ(e.aiValues[8], c.yAcc);
    EXPECT_DOUBLE_EQ(e.ySpeed, c.ySet ? c.yAcc / 12 : 5);
  }
  EntityRecord& e = PlaceBoss(112, 801, 0);
  Step();
  EXPECT_DOUBLE_EQ(e.gravity, 0.2);
  EXPECT_EQ(e.mode, 112);
  e.air = 0;
  Step();
  EXPECT_EQ(e.mode, 101);
  EXPECT_DOUBLE_EQ(e.gravity, 0.75);
}

// The whole final attack, stepped with the boss in the air until it is let
// down at 4900: the clock's jumps and what it spawns, by difficulty.
TEST(Boss1016FinalAttack, ItsTimelineByDifficulty) {
  for (int d = 0; d <= 5; ++d) {
    SCOPED_TRACE(d);
    EntityRecord& e = PlaceBoss(150, 101, d);
    camY = 100;
    std::map<int, int> jumps;  // clock before -> clock after, where it did not just count on
    std::map<int, std::vector<int>> spawnedAt;  // pattern -> clocks
    const int watched[] = {22243420, 1500000, -12357, 52};
    // The jumps bring the attack to its end well within 5000 steps. The limit stops a run that
    // would not end, and the mode check afterwards then fails.
    for (int k = 0; k < 5000 && e.mode == 150; ++k) {
      const int h = e.time;
      std::map<int, int> counts;
      for (int p : watched) counts[p] = CountLive(EFFECT_PATTERN, p);
      // Ground contact can end the hover early, as the next test shows at 2700, so the boss stays
      // up until here.
      if (h == 4900) e.air = 0;  // down
      Step();
      DrawTalkScene();  // the portrait cut-in runs its course
      EXPECT_DOUBLE_EQ(e.damageScale, 0.4);
      // The step that jumps also counts on, so one is taken off to get the clock jumped to: from
      // 1100 the clock reads 1946 afterwards, which is recorded as 1945.
      if (e.mode == 150 && e.time != h + 1) jumps[h] = e.time - 1;
      for (int p : watched) {
        if (CountLive(EFFECT_PATTERN, p) > counts[p]) spawnedAt[p].push_back(h);
      }
    }
    EXPECT_EQ(e.mode, 101);
    EXPECT_DOUBLE_EQ(e.gravity, 0.75);
    EXPECT_DOUBLE_EQ(e.aiValues[15], 5);
    EXPECT_EQ(e.cutInCount, 1) << "its portrait once";
    const std::map<int, int> expectedJumps = {{1100, 1945}, {2536, 2836}, {2900, 3055},
                                              {3500, 4300}, {4900, 10000}, {10040, 10125}};
    EXPECT_EQ(jumps, expectedJumps);
    EXPECT_EQ(spawnedAt[22243420], (std::vector<int>{1980, 2040, 2100, 2160, 2220, 2280, 2340, 2400}));
    EXPECT_EQ(spawnedAt[1500000], (std::vector<int>{2880, 3120, 3200, 3280, 3360, 3440}));
    const int sparks[6] = {2, 2, 3, 4, 4, 5};
    EXPECT_EQ(CountLive(EFFECT_PATTERN, 1500000), 6 * sparks[d]);
    const int volleys = 1 + (d > 2 ? 1 : 0) + (d > 3 ? 1 : 0);
    EXPECT_EQ(CountLive(EFFECT_PATTERN, -12357), 3 * volleys * 5);
    const std::vector<int> closing = {10150, 10160, 10170, 10180, 10190};
    const int shots = 2 + (d > 1 ? 1 : 0) + (d > 2 ? 1 : 0) + (d > 4 ? 1 : 0);
    EXPECT_EQ(spawnedAt[52], std::vector<int>(closing.begin(), closing.begin() + shots));
    const std::vector<int> columns = SlotsOf(74, 0);
    ASSERT_EQ(columns.size(), 9u);
    // The screen centre at 640; the heroine at 900 is right of it: the
    // columns fall on the left half, on her half at difficulty 5.
    const int o = d == 5 ? 320 : -320;
    for (int i = 0; i < 9; ++i) {
      const EffectRecord& column = effectTable[columns[i]];
      // Three places 128 px apart, each used three times: x 192, 320 and 448 on the left half, or
      // 832, 960 and 1088 at difficulty 5.
      EXPECT_DOUBLE_EQ(column.x, 640 + o + 128 * (i % 3 - 1));
      EXPECT_DOUBLE_EQ(column.y, -105);
      EXPECT_EQ(column.age, 9951);
      EXPECT_EQ(column.paramD, 2809);
      EXPECT_DOUBLE_EQ(column.strength, 30);
    }
    const EffectRecord& burst = effectTable[SlotsOf(EFFECT_PATTERN, 22243420)[0]];
    EXPECT_DOUBLE_EQ(burst.y, 240 - 100 - 41.6);
    EXPECT_EQ(burst.life, 2);
    EXPECT_EQ(burst.side, 0);
    EXPECT_EQ(e.glowAlpha, 8);
    EXPECT_EQ(hueTint.targetAlpha, 0) << "the tint fades out at 10300";
    EXPECT_EQ(hueTint.targetB, 55);
  }
}

TEST(Boss1016FinalAttack, NoSecondPortraitAndTheGroundEndsTheHover) {
  EntityRecord& e = PlaceBoss(150, 1008, 0);
  e.cutInCount = 1;
  e.castGauge = 50;
  Step();
  EXPECT_EQ(e.cutInCount, 1);
  EXPECT_EQ(e.castGauge, 0);
  EXPECT_EQ(cutInTimer, 0);

  EntityRecord& hover = PlaceBoss(150, 2700, 0);
  hover.air = 0;
  Step();
  EXPECT_EQ(hover.time, 10001);
  EXPECT_EQ(hover.atkF, 0);

  struct Edge {
    int facing;
    double x;
    int after;
  };
  // The hops end near the edge behind the boss. Facing right, x 243.1 sends the clock to 1001
  // while 243.3 lets it count on to 201; the pair facing left mirrors this across a width of 1280.
  for (const Edge& c : {Edge{1, 243.1, 1001}, Edge{1, 243.3, 201}, Edge{0, 1280 - 243.1, 1001},
                        Edge{0, 1280 - 243.3, 201}}) {
    SCOPED_TRACE(c.x);
    EntityRecord& hop = PlaceBoss(150, 200, 0);
    hop.facing = c.facing;
    hop.x = c.x;
    hop.air = 0;
    QueueRandomIntResult(0);  // the jump sound's spread
    Step();
    EXPECT_EQ(hop.time, c.after);
    EXPECT_DOUBLE_EQ(hop.ySpeed, -8) << "a hop on the ground";
  }
}

}  // namespace
