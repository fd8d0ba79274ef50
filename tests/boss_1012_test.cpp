// Boss 1012 traced step by step through the dispatch on the real tables:
// the common frame, its choices and its attacks, with the draws forced where
// a branch depends on them. Sounds are held by their cooldowns so that only
// the boss's own draws (and the jump sound's spread) are made.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// PlaceBoss and Step both work on this slot, so when a test places the boss again, the references
// it got earlier name the same record and show the new boss.
constexpr int kSlot = 10;

// The boss of the form in the action, at (600, 300) facing right with full
// health; the heroine at (900, 300); difficulty d.
EntityRecord& PlaceBoss(int id, int mode, int time, int d = 0) {
  StartEffectWorld();
  // Draws are handed out in the order they were queued. A case that fails with some still unused
  // would shift the draws of the next one, so each placement starts from an empty queue.
  ClearRandomIntQueue();
  // 1 << 30 is over a thousand million, far beyond the few hundred steps of the longest run here,
  // so no cooldown can run out halfway and let a sound take a draw meant for the boss.
  for (int& cooldown : soundCooldowns) cooldown = 1 << 30;
  bossRushActive = 0;
  autoTalkMode = 0;
  roomTime = 0;
  saveRecord.difficulty = d;
  entityTable[0].x = 900;
  entityTable[0].y = 300;
  EntityRecord& e = PlaceActor(kSlot, 1012, id, time);
  e.mode = mode;
  e.barReady = 1;
  return e;
}

// Runs the behaviour alone: neither the motion stage nor the effects are stepped. Bullets
// therefore keep the position, angle and speed they were spawned with and pile up until counted,
// and a jump neither moves the boss nor lands it. The frame goes up after the behaviour, so a
// value set by a test is the one its first step sees.
void Step(int n = 1) {
  for (int k = 0; k < n; ++k) {
    RunBehaviourStep(kSlot);
    frame += 1;
  }
}

// The bullets (type 21) of a pattern, lowest slot first.
std::vector<EffectRecord> Bullets(int pattern) {
  // Holds copies, so a vector taken before a later step keeps the old values. The tests read the
  // index as the order of firing, which holds because nothing here frees a slot between shots.
  std::vector<EffectRecord> found;
  for (int i = 0; i < NO_EFFECT; ++i) {
    if (effectTable[i].type == EFFECT_PATTERN && effectTable[i].pattern == pattern) found.push_back(effectTable[i]);
  }
  return found;
}

TEST(Boss1012CommonFrame, RedirectsFinalEntryBossRushAndGlow) {
  {
    SCOPED_TRACE("first form: the triple jump becomes 3..5, run at once");
    EntityRecord& e = PlaceBoss(0, 51, 150);
    // The 4 is the draw from 3..5 and so becomes the action. The clock of 150 is dropped: the new
    // action starts at 100 and is counted on once in the same step, which gives 101.
    QueueRandomIntResult(4);
    Step();
    EXPECT_EQ(e.mode, 4);
    EXPECT_EQ(e.time, 101);
    EXPECT_EQ(e.atkF, 401) << "action 4 ran in the same step at time 100";
  }
  {
    SCOPED_TRACE("first form: pillar drops become the trail shot");
    EntityRecord& e = PlaceBoss(0, 11, 150);
    Step();
    EXPECT_EQ(e.mode, 20);
    EXPECT_EQ(e.time, 101);
    EXPECT_EQ(e.super, -2);
  }
  {
    SCOPED_TRACE("second form keeps its pillar drops");
    EntityRecord& e = PlaceBoss(1, 11, 150);
    Step();
    EXPECT_EQ(e.mode, 11);
  }
  // Both runs have 20 health and one cut-in shown, and differ only in aiValues[15]. Left as
  // placed, it lets the step enter 777 with damage scaled to 0.2; at 5 the boss stays in mode 0
  // and takes damage at 1.0.
  for (bool ended : {false, true}) {
    SCOPED_TRACE(ended ? "after a final sequence: full damage, no entry" : "final sequence A entered");
    EntityRecord& e = PlaceBoss(0, 0, 101);
    e.hp = 20;
    e.cutInCount = 1;
    if (ended) e.aiValues[15] = 5;
    Step();
    EXPECT_DOUBLE_EQ(e.damageScale, ended ? 1.0 : 0.2);
    EXPECT_EQ(e.mode, ended ? 0 : 777);
  }
  {
    SCOPED_TRACE("no cut-in shown yet: no entry");
    EntityRecord& e = PlaceBoss(0, 0, 101);
    e.hp = 20;
    Step();
    EXPECT_EQ(e.mode, 0);
  }
  {
    SCOPED_TRACE("boss rush opens with the fan sweep");
    EntityRecord& e = PlaceBoss(0, 0, 101);
    e.aliveFrames = 50;
    bossRushActive = 1;
    Step();
    bossRushActive = 0;
    EXPECT_EQ(e.mode, 6);
  }
  // One pose of the boss and the glow expected from it. paramD tells which action cast the glow;
  // in rows that expect no glow it is a filler, as the loop goes on before reading it.
  struct Glow {
    const char* name;
    int id, mode, time, aFrame, facing, event;
    int glows, paramD;
  };
  const Glow glows[] = {
      {"rings at 18", 1, 9, 200, 18, 1, 0, 1, 3},
      {"aimed stream at 36, facing left", 1, 10, 260, 36, 0, 0, 1, 4},
      {"pillar drops", 1, 11, 300, 18, 1, 0, 1, 5},
      {"cross volley", 0, 5, 300, 18, 1, 0, 1, 6},
      {"other modes", 0, 30, 410, 18, 1, 0, 1, 0},
      {"not at 27", 1, 9, 200, 27, 1, 0, 0, 0},
      {"not at 0", 1, 9, 200, 0, 1, 0, 0, 0},
      {"not while an event runs", 1, 9, 200, 18, 1, 1, 0, 0},
  };
  for (const Glow& g : glows) {
    SCOPED_TRACE(g.name);
    EntityRecord& e = PlaceBoss(g.id, g.mode, g.time);
    e.atkF = 101;
    e.aFrame = g.aFrame;
    e.facing = g.facing;
    eventId = g.event;
    Step();
    // Put back before the ASSERT, which leaves the test at once when it fails and would otherwise
    // leave the event set for whatever runs next.
    eventId = 0;
    ASSERT_EQ(CountLive(22), g.glows);
    if (g.glows == 0) continue;
    const EffectRecord& glow = effectTable[FindEffectOfType(22)];
    EXPECT_EQ(glow.paramD, g.paramD);
    // The glow sits 25 px ahead of the boss at x 600, so the facing decides between 625 and 575.
    // Its y of 237 is 63 px above the boss's 300.
    EXPECT_DOUBLE_EQ(glow.x, g.facing == 1 ? 625 : 575);
    EXPECT_DOUBLE_EQ(glow.y, 237);
    EXPECT_EQ(glow.visual, 23);
    EXPECT_EQ(glow.layer, 5);
  }
}

TEST(Boss1012CommonFrame, PlacementTwoRunsOnlyTheTripleBurst) {
  EntityRecord& e = PlaceBoss(0, 0, 100, 2);
  e.id2 = 2;
  std::set<int> modes;
  int returns = 0;
  // With 190 steps from one return to the next, 600 steps hold three returns (3 x 190 = 570) and
  // stop well short of a fourth at 760.
  for (int k = 0; k < 600; ++k) {
    Step();
    // Recorded after the step, so the mode 0 the boss was placed in would show up only if the
    // first step left it there. The exact set checked below proves that it does not.
    modes.insert(e.mode);
    if (e.mode == 12) {
      ++returns;
      EXPECT_EQ(e.time, 101);
    }
  }
  EXPECT_EQ(modes, (std::set<int>{12, 62}));
  EXPECT_EQ(returns, 3) << "one return to the choice per 190 steps";
  EXPECT_GT(Bullets(5245240).size(), 60u);
}

TEST(Boss1012Choice, RunAndChooseAboveHalfHealth) {
  struct Case {
    int n;
    int hp;
    int mode;
  };
  // The count n is not the only input: n 4 gives 12 at 80 health but 61 at 60, although both are
  // above half. Both n 5 and n 11 give 11.
  for (const Case& c : {Case{2, 80, 62}, Case{3, 80, 6}, Case{4, 80, 12}, Case{4, 60, 61}, Case{5, 80, 11},
                        Case{11, 80, 11}, Case{6, 80, 12}}) {
    SCOPED_TRACE(testing::Message() << "n " << c.n << " hp " << c.hp);
    EntityRecord& e = PlaceBoss(0, 8, 1050);
    e.hp = c.hp;
    // The step counts the run before it chooses, so the counter is set one short: for n 4 it holds
    // 3 before the step and 4 after it.
    e.aiValues[18] = c.n - 1;
    Step();
    EXPECT_EQ(e.mode, c.mode);
    EXPECT_EQ(e.time, 101);
    EXPECT_DOUBLE_EQ(e.aiValues[18], c.n);
  }
}

TEST(Boss1012Choice, RunAndChooseAtHalfHealthOrBelow) {
  // Entry n - 1 is the action of the nth choice, so the loop's 1..10 covers the table exactly. The
  // fourth, 52, is also the one that sets aiValues[11] to 1.
  const int second[] = {51, 9, 61, 52, 987, 6, 61, 62, 11, 50};
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EntityRecord& e = PlaceBoss(1, 8, 1050);
    e.hp = 40;
    e.aiValues[10] = n - 1;
    Step();
    EXPECT_EQ(e.mode, second[n - 1]);
    EXPECT_DOUBLE_EQ(e.aiValues[11], n == 4 ? 1.0 : 0.0) << "the scripted pass series";
    EXPECT_DOUBLE_EQ(e.aiValues[4], 0) << "the second form keeps no low-health counters";
  }
  // The two counters are the values before the step. Both go up by one whatever is chosen, and the
  // raised values are the ones the rules look at.
  struct First {
    int n;
    double counter4, counter6;
    int mode;
  };
  // Several rules can apply to one choice, each replacing the action before it, so the order of
  // the rules matters. For n 1 the chain goes 51, 4, 12, 14, and the last one stands.
  const First first[] = {
      {1, 0, 0, 14},   // 51, 4, then 12 (4 -> 1), then 14 (6 -> 1)
      {2, 1, 1, 27},   // 9, 27; 6 -> 2: 27
      {4, 2, 3, 20},   // 52, 20
      {7, 5, 7, 27},   // 61 (no n mod 7), 6 -> 8: 27
      {14, 6, 9, 12},  // 52, 4 -> 7: 12
  };
  for (const First& c : first) {
    SCOPED_TRACE(testing::Message() << "first form n " << c.n);
    EntityRecord& e = PlaceBoss(0, 8, 1050);
    // Exactly half, so these rows also check that the low-health rules include the boundary
    // itself.
    e.hp = 50;
    e.aiValues[10] = c.n - 1;
    e.aiValues[4] = c.counter4;
    e.aiValues[6] = c.counter6;
    Step();
    EXPECT_EQ(e.mode, c.mode);
    EXPECT_DOUBLE_EQ(e.aiValues[4], c.counter4 + 1);
    EXPECT_DOUBLE_EQ(e.aiValues[6], c.counter6 + 1);
  }
}

TEST(Boss1012Choice, RunTurnsAtAWallOrTheScreenEdge) {
  struct Case {
    const char* name;
    int id;
    int wallRight;
    double x;
    int time;
  };
  // An undisturbed run just counts from 101 to 102, while a turn makes the clock leap, to 971 in
  // the first form and 998 in the second. The edge rows have no wall, so the position alone must
  // cause it, and at x 60 it does so although the boss faces right.
  for (const Case& c : {Case{"wall, first form", 0, 1, 600, 971}, Case{"wall, second form", 1, 1, 600, 998},
                        Case{"left edge", 0, 0, 60, 971}, Case{"right edge", 0, 0, 1210, 971},
                        Case{"open floor", 0, 0, 600, 102}}) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(c.id, 8, 101);
    e.wallRight = c.wallRight;
    e.x = c.x;
    e.facing = 1;
    Step();
    EXPECT_EQ(e.time, c.time);
  }
}

TEST(Boss1012Choice, RecoveryCountsItsPasses) {
  struct Case {
    const char* name;
    int id;
    int hp;
    double passes;  // before the step
    double gate;
    // Handed out in the order the step draws. The first is the action the recovery would take if
    // no rule stepped in: the walk row ends in its -1, while the other rows end in what a rule put
    // in its place.
    std::vector<int> draws;
    int mode;
  };
  // The fifth recovery shows the forms parting: from the same draws, -2 and then 5, the first form
  // keeps 5 and the second turns it into 6. At 44 health further draws are made, so those rows
  // queue more.
  const Case cases[] = {
      {"a walk", 0, 100, 0, 4, {-1}, -1},
      {"the third recovery: the pillar row, once", 0, 100, 2, 2, {-1}, 27},
      {"the sixth: run and choose", 0, 100, 5, 4, {-1}, 8},
      {"the fifth: cross volley", 0, 100, 4, 4, {-2, 5}, 5},
      {"the fifth, second form: fan sweep", 1, 100, 4, 4, {-2, 5}, 6},
      {"the fifth, second form, low: rings", 1, 44, 4, 4, {-2, 5, 0, 9}, 8},
      {"low health draws the coin for the first form too", 0, 44, 4, 4, {-2, 6, 0}, 6},
      {"the ninth, second form, at half health: run", 1, 50, 8, 4, {0}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(c.id, 7, 130);
    e.hp = c.hp;
    e.aiValues[3] = c.passes;
    e.aiValues[9] = c.gate;
    for (int draw : c.draws) QueueRandomIntResult(draw);
    Step();
    EXPECT_EQ(e.mode, c.mode);
    EXPECT_EQ(QueuedRandomIntResults(), 0) << "every draw of the rules was made";
    EXPECT_EQ(e.time, 101);
    // The pillar row raises the gate from 2 to 4, which is what makes it come only once. A gate
    // already at 4 must stay there.
    EXPECT_DOUBLE_EQ(e.aiValues[9], c.gate == 2 ? 4 : c.gate);
  }
}

TEST(Boss1012Choice, SecondChoice) {
  EntityRecord& e = PlaceBoss(0, 12, 101);
  // The step raises the counter first: 1 gives 52 and 2 gives 30, while 3 leaves the boss in 12,
  // so the extra step after the loop chooses again at 4 and gets 52.
  const int expected[] = {52, 30, 12};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    e.mode = 12;
    e.aiValues[19] = k;
    Step();
    EXPECT_EQ(e.mode, expected[k]);
  }
  Step();
  EXPECT_EQ(e.mode, 52) << "the counter at 4 the next step";
  EntityRecord& pillars = PlaceBoss(0, 12, 101);
  // This count takes precedence over the cycle above, where a first choice gives 52.
  pillars.aiValues[10] = 13;
  Step();
  EXPECT_EQ(pillars.mode, 27);
  for (int draw : {0, 1}) {
    EntityRecord& second = PlaceBoss(1, 12, 101);
    second.hp = 50;
    QueueRandomIntResult(draw);
    Step();
    EXPECT_EQ(second.mode, draw == 0 ? 50 : 52);
  }
  // No choice applies to form 2, so the boss waits in 12 however many steps are run.
  EntityRecord& stuck = PlaceBoss(2, 12, 101);
  Step(5);
  EXPECT_EQ(stuck.mode, 12);
}

TEST(Boss1012Choice, HopsThenAttacks) {
  EntityRecord& e = PlaceBoss(0, 0, 101);
  // Two counted units make the jump 17 + 3 x 2 = 23. The speed is negative because y grows
  // downward.
  e.aiValues[0] = 2;
  Step();
  EXPECT_EQ(e.facing, 1);
  QueueRandomIntResult(0);  // the jump sound's spread
  Step();
  EXPECT_DOUBLE_EQ(e.ySpeed, -23) << "17 + 3 per counted unit";
  // Set by hand because Step has no motion stage to bring the boss down, and the attack is chosen
  // only after landing.
  e.air = 1;  // landed
  QueueRandomIntResult(3);
  QueueRandomIntResult(6);
  Step();
  EXPECT_EQ(e.mode, 6);
  EXPECT_DOUBLE_EQ(e.aiValues[0], 0);
  EXPECT_EQ(QueuedRandomIntResults(), 0);

  EntityRecord& low = PlaceBoss(0, 0, 103);
  low.hp = 55;
  low.aiValues[0] = 3;
  // The second draw names action 5, and the third, the coin, replaces it with 11.
  for (int draw : {1, 5, 1}) QueueRandomIntResult(draw);
  Step();
  EXPECT_EQ(low.mode, 11) << "at 0.55 the coin sends it to the pillar drops";
  EntityRecord& placed = PlaceBoss(0, 0, 103);
  placed.id2 = 1;
  QueueRandomIntResult(1);
  Step();
  EXPECT_EQ(placed.mode, 14);
}

TEST(Boss1012Volleys, RingJumpLeavesAGap) {
  for (int facing : {1, 0}) {
    SCOPED_TRACE(facing);
    EntityRecord& e = PlaceBoss(0, 3, 150, 3);
    e.x = 1000;
    e.facing = facing;
    e.air = 2;
    e.ySpeed = -2;
    Step();
    std::vector<EffectRecord> ring = Bullets(44);
    ASSERT_EQ(ring.size(), 7u);
    for (int k = 0; k < 7; ++k) {
      // Angles are left unreduced: 5090 is fourteen full turns plus 50. Each bullet lies 51
      // degrees further on, backwards when facing right and forwards when facing left, so the
      // first is at 5039 or 5141.
      EXPECT_DOUBLE_EQ(ring[k].angle, facing == 1 ? 5090 - 51 * (k + 1) : 5090 + 51 * (k + 1));
      EXPECT_DOUBLE_EQ(ring[k].speed, 8.6);
      EXPECT_DOUBLE_EQ(ring[k].x, 1000);
    }
    EXPECT_EQ(e.time, 1001);
  }
}

TEST(Boss1012Volleys, CountsByDifficulty) {
  struct Case {
    const char* name;
    int id, mode, from, d, steps, pattern;
    size_t bullets;
    int endMode;
  };
  const Case cases[] = {
      {"flame stream, difficulty 0", 0, 4, 101, 0, 203, 524524, 12, 12},
      {"flame stream, difficulty 5", 0, 4, 101, 5, 203, 524524, 37, 12},
      {"fan sweep, difficulty 0", 0, 6, 103, 0, 108, -1, 4, 7},
      {"fan sweep, difficulty 2", 0, 6, 103, 2, 108, -1, 6, 7},
      {"fan sweep, difficulty 5", 0, 6, 103, 5, 108, -1, 13, 7},
      {"reversing rings", 1, 9, 101, 0, 130, 46, 600, 10},
      {"aimed stream, difficulty 0", 1, 10, 101, 0, 150, 44, 6, 7},
      {"aimed stream, difficulty 5", 1, 10, 101, 5, 150, 44, 16, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(c.id, c.mode, c.from, c.d);
    entityTable[0].y = 600;  // below and right: 45 degrees from the boss
    entityTable[0].x = 900;
    Step(c.steps);
    EXPECT_EQ(Bullets(c.pattern).size(), c.bullets);
    EXPECT_EQ(e.mode, c.endMode);
    if (c.mode == 6) {
      const std::vector<EffectRecord> fan = Bullets(-1);
      // Negative angles point upward, so the last bullet leaves 30 degrees above level, or 40 at
      // difficulty 5.
      EXPECT_DOUBLE_EQ(fan.back().angle, -30 + (c.d == 5 ? -10 : 0));
      EXPECT_DOUBLE_EQ(fan.back().y, 232) << "from the mouth";
    }
    if (c.mode == 9) {
      EXPECT_DOUBLE_EQ(Bullets(46)[0].angle, 45);
      // Twenty bullets 18 degrees apart make a full circle (20 x 18 = 360), so index 19 completes
      // the ring at 45 + 342 = 387. The 600 bullets of the row amount to thirty such rings, the
      // first one starting on the line to the heroine.
      EXPECT_DOUBLE_EQ(Bullets(46)[19].angle, 45 + 18 * 19);
      EXPECT_EQ(e.atkF, 101);
    }
  }
}

TEST(Boss1012Volleys, TripleBurstStridesByTheFrame) {
  struct Case {
    int time, frameNow, facing;
    size_t shots;
    double angle;
    int timeAfter;
  };
  // The clock advances by one plus the frame here: 176 at frame 2 becomes 179, 190 at frame 1
  // becomes 192. Each burst tilts 12 degrees further up than the one before: 0 at 176, 12 at 190
  // and 200, 24 at 236. Facing left this is added to 180, giving 192 and 204.
  const Case cases[] = {
      {176, 2, 1, 1, 0, 179},  {177, 0, 1, 0, 0, 178},    {159, 0, 1, 0, 0, 160},
      {190, 1, 1, 1, -12, 192}, {236, 0, 0, 1, 204, 237}, {200, 2, 0, 1, 192, 203},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EntityRecord& e = PlaceBoss(1, 62, c.time, 1);
    e.facing = c.facing;
    frame = c.frameNow;
    Step();
    const std::vector<EffectRecord> shots = Bullets(5245240);
    ASSERT_EQ(shots.size(), c.shots);
    EXPECT_EQ(e.time, c.timeAfter);
    if (c.shots == 0) continue;
    EXPECT_DOUBLE_EQ(shots[0].angle, c.angle);
    EXPECT_DOUBLE_EQ(shots[0].speed, 21.5);
    EXPECT_DOUBLE_EQ(shots[0].x, c.facing == 1 ? 656 : 544);
  }
}

TEST(Boss1012Volleys, RainLatticeAndPillarRows) {
  for (int d : {0, 5}) {
    SCOPED_TRACE(d);
    PlaceBoss(1, 50, 140, d);
    camX = -100;
    Step();
    const std::vector<EffectRecord> carriers = Bullets(25252525);
    // The spacing of the columns: 213 is a third of 640 with the fraction dropped. Indices 0 and 1
    // are a pair at 45 and 135 degrees and index 2 starts the next column, so 16 carriers make
    // eight columns and 24 make twelve.
    const int w = d == 0 ? 640 : 213;
    ASSERT_EQ(carriers.size(), d == 0 ? 16u : 24u);
    // World x is screen x less camX, so a camera at -100 adds 100. At difficulty 0 the first
    // column stands at -1820 and the second at -1180.
    EXPECT_DOUBLE_EQ(carriers[0].x, -3 * w + 100);
    EXPECT_DOUBLE_EQ(carriers[0].angle, 45);
    EXPECT_DOUBLE_EQ(carriers[1].angle, 135);
    EXPECT_DOUBLE_EQ(carriers[2].x, -2 * w + 100);
    EXPECT_DOUBLE_EQ(carriers[0].y, -128);
  }
  for (int facing : {1, 0}) {
    SCOPED_TRACE(facing);
    // The column spacing, signed by the facing. Facing right, the first row runs from 812 to 3144
    // and the second, half a spacing off, from 706 to 3250, which is why it has thirteen pillars
    // to the first row's twelve.
    const double s = facing == 1 ? 212 : -212;
    EntityRecord& e = PlaceBoss(0, 27, 123, 2);
    e.facing = facing;
    Step();
    std::vector<EffectRecord> first = Bullets(67);
    ASSERT_EQ(first.size(), 12u);
    EXPECT_DOUBLE_EQ(first[0].x, 600 + s);
    EXPECT_DOUBLE_EQ(first[11].x, 600 + 12 * s);
    EXPECT_DOUBLE_EQ(first[0].y, -190);
    EXPECT_DOUBLE_EQ(first[0].strength, 11);
    // Skips the wait between the rows. The first twelve pillars are still in the table, so the
    // second row begins at index 12.
    e.time = 303;
    Step();
    std::vector<EffectRecord> both = Bullets(67);
    ASSERT_EQ(both.size(), 25u);
    EXPECT_DOUBLE_EQ(both[12].x, 600 + s / 2) << "the second row between the first's columns";
    EXPECT_DOUBLE_EQ(both[24].x, 600 + 12 * s + s / 2);
    EXPECT_DOUBLE_EQ(both[12].strength, 9);
  }
  EntityRecord& jump = PlaceBoss(0, 27, 103);
  QueueRandomIntResult(0);  // the jump sound's spread
  Step();
  EXPECT_EQ(jump.time, 112) << "held at 111 in the step of the jump";
  EXPECT_EQ(jump.air, 2);
}

TEST(Boss1012Volleys, PillarDropsAroundTheHeroine) {
  EntityRecord& e = PlaceBoss(1, 11, 123);
  camY = -50;
  Step();
  ASSERT_EQ(Bullets(67).size(), 1u);
  EXPECT_DOUBLE_EQ(Bullets(67)[0].x, 900);
  // The pillars start at -190 on the screen, as in the rows above, and taking off the camera's -50
  // gives -140.
  EXPECT_DOUBLE_EQ(Bullets(67)[0].y, -140);
  e.time = 183;
  Step();
  const std::vector<EffectRecord> pillars = Bullets(67);
  ASSERT_EQ(pillars.size(), 4u);
  // The second drop adds three pillars to the one already there: two at 112 px to either side of
  // the boss at 600, and one on the heroine at 900.
  EXPECT_DOUBLE_EQ(pillars[1].x, 712);
  EXPECT_DOUBLE_EQ(pillars[2].x, 488);
  EXPECT_DOUBLE_EQ(pillars[3].x, 900);
}

TEST(Boss1012Rain, MeteorsOnlyWhereTheHeroineSeesThem) {
  struct Case {
    const char* name;
    int id2;
    int d;
    int room;
    size_t meteorsA, meteorsB;
  };
  const Case cases[] = {
      {"ordinary, difficulty 2", 0, 2, 100, 16, 0},
      {"room time 90: none", 0, 2, 90, 0, 0},
      {"difficulty 4: B on even heroine x", 0, 4, 100, 16, 16},
      {"placement 1: B only, every 4 steps", 1, 0, 100, 0, 20},
      {"a divisor of 0 or less: nothing", 5, 5, 100, 0, 0},
      {"a negative divisor: nothing", 7, 5, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(0, 13, 300, c.d);
    e.id2 = c.id2;
    roomTime = c.room;
    // The fraction is there to show that only the whole part counts: 900 is even, so difficulty 4
    // gets its B meteors.
    entityTable[0].x = 900.7;
    Step(80);  // times 300..379
    size_t a = 0, b = 0;
    // Both kinds share the pattern, so the strength tells them apart. Over 80 steps, 16 meteors
    // mean one every 5 steps and 20 mean one every 4.
    for (const EffectRecord& m : Bullets(-1)) {
      (m.strength == 150 ? b : a) += 1;
      EXPECT_DOUBLE_EQ(m.speed, 8.6);
      EXPECT_DOUBLE_EQ(m.y, -80);
    }
    EXPECT_EQ(a, c.meteorsA);
    EXPECT_EQ(b, c.meteorsB);
    EXPECT_DOUBLE_EQ(e.ySpeed, 0) << "it hangs above the screen";
  }
  EntityRecord& e = PlaceBoss(0, 13, 560, 0);
  e.id2 = 1;
  e.aliveFrames = 1000;
  roomTime = 100;
  Step(12);  // 560..571: the last rain step comes at 600 at once
  EXPECT_DOUBLE_EQ(e.x, 900) << "it came down on the heroine";
  EXPECT_EQ(e.time, 601);
  const EffectRecord last = Bullets(-1).back();
  // Angle and x are computed from a running count, not drawn. It starts at 1000 and eleven steps
  // precede the last, giving 1011: 651084 % 61 is 31, so the angle is 91, and 368004 % 1920 puts x
  // at 1284.
  EXPECT_DOUBLE_EQ(last.angle, (1011LL * 644 % 61) + 60);
  EXPECT_DOUBLE_EQ(last.x, 1011LL * 364 % 1920);
}

TEST(Boss1012Volleys, TripleJumpRingsAndArcingSpread) {
  EntityRecord& e = PlaceBoss(1, 51, 157, 2);
  QueueRandomIntResult(10);
  QueueRandomIntResult(200);
  Step();
  // The 22 bullets are two interleaved rings of eleven, a slow and a fast one. Index 1 already
  // belongs to the second ring, and index 2 is index 0 turned on by 360 / 11, about 32.7 degrees.
  const std::vector<EffectRecord> ring = Bullets(5245245);
  ASSERT_EQ(ring.size(), 22u);
  EXPECT_DOUBLE_EQ(ring[0].angle, 10);
  EXPECT_DOUBLE_EQ(ring[0].speed, 2.6);
  EXPECT_DOUBLE_EQ(ring[1].angle, 220);
  EXPECT_DOUBLE_EQ(ring[1].speed, 5.6);
  EXPECT_DOUBLE_EQ(ring[2].angle, 10 + 360.0 / 11);
  e.time = 405;
  Step();
  EXPECT_EQ(e.mode, 8);

  for (int facing : {1, 0}) {
    SCOPED_TRACE(facing);
    EntityRecord& a = PlaceBoss(0, 30, 140, 3);
    a.facing = facing;
    // Both centre headings are drawn whichever way the boss faces, 300 being used for right and
    // 230 for left. The other five are the bullets' extra speeds in tenths: 33 adds 3.3 and 100
    // adds 10.
    for (int draw : {300, 230, 33, 40, 50, 60, 100}) QueueRandomIntResult(draw);
    Step();
    const std::vector<EffectRecord> spread = Bullets(585877);
    ASSERT_EQ(spread.size(), 5u);
    const double c = facing == 1 ? 300 : 230;
    EXPECT_DOUBLE_EQ(spread[0].angle, c - 12);
    EXPECT_DOUBLE_EQ(spread[4].angle, c + 12);
    EXPECT_NEAR(spread[0].speed, 16.5 + 3.3, 1e-9);
    EXPECT_NEAR(spread[4].speed, 16.5 + 10.0, 1e-9);
    EXPECT_EQ(QueuedRandomIntResults(), 0);
  }
}

TEST(Boss1012Volleys, TrailShotsFromTheHand) {
  EntityRecord& e = PlaceBoss(0, 20, 170, 4);
  frame = 5;  // 5 mod 3: two steps further
  Step();
  ASSERT_EQ(Bullets(2344328).size(), 1u);
  const EffectRecord carrier = Bullets(2344328)[0];
  EXPECT_EQ(e.time, 173);
  EXPECT_DOUBLE_EQ(carrier.speed, 27.5);
  EXPECT_EQ(carrier.side, 0);
  EXPECT_DOUBLE_EQ(carrier.x, 656);
  e.time = 208;
  // This draw sends the clock back to 120 for another shot.
  QueueRandomIntResult(1);
  Step();
  EXPECT_EQ(e.time, 120) << "the shot again";

  EntityRecord& grow = PlaceBoss(1, 61, 160, 1);
  Step();
  ASSERT_EQ(Bullets(234432).size(), 1u);
  EXPECT_DOUBLE_EQ(Bullets(234432)[0].size, 0.1);
  EXPECT_DOUBLE_EQ(Bullets(234432)[0].speed, 13);
  EXPECT_EQ(CountLive(71), 1) << "the glow in its hand";
  // Jumps to the end of the action, so that one step shows the hand-over to the second choice and
  // the super armour being taken off.
  grow.time = 300;
  Step();
  EXPECT_EQ(grow.mode, 12);
  EXPECT_EQ(grow.time, 101);
  EXPECT_EQ(grow.super, 0);
}

}  // namespace
