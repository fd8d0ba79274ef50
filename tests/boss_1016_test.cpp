// Boss 1016 traced step by step through the dispatch on the real tables:
// its first step with the table and chair, the intro, the choice at the end
// of the walk, the jump with its bombs, the four shots and the self-buff,
// with the draws forced where a branch depends on them. Sounds are held by
// their cooldowns so that only the boss's own draws are made.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "behaviour_test_support.h"
#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

// Checks the boss's decisions by placing it at a chosen mode, clock, health and set of counters,
// queueing the random results it is to draw, stepping, and reading back the record and what was
// spawned. The modes form a cycle: the intro 100 leads to the walk 101, the walk picks an action,
// and the action returns to 101. Queued results are used in order, so a draw too many or too few
// shifts those after it; hence the checks for an empty queue. PlaceBoss rewrites the world flags,
// so a case sets its own after it.
extern int conversationsOpened;

namespace {

constexpr int kSlot = kBehavingSlot;

// The boss in the action at (600, 300) facing right, its set-up done, with
// hp of 100; the heroine at (900, 300); difficulty d; no zone, arena,
// mission or boss rush.
EntityRecord& PlaceBoss(int mode, int time, int hp = 100, int d = 0) {
  EntityRecord& e = PlaceBehaving(1016, 0, time, 900, 300);
  for (int& cooldown : soundCooldowns) cooldown = 1 << 30;
  bossRushActive = missionActive = arenaState = 0;
  atArea = 0;
  currentArea = 8;
  saveRecord.difficulty = d;
  e.mode = mode;
  e.hp = hp;
  // With a maximum of 100, hp reads as a percentage: 79 is a ratio of 0.79, just under the 0.8
  // rules.
  e.maxHp = 100;
  e.aiValues[0] = 1.0;
  return e;
}

void Step(int n = 1) {
  for (int k = 0; k < n; ++k) {
    RunBehaviourStep(kSlot);
    frame += 1;
  }
}

// The expected positions show the order within the first step. Table and chair stand at 501 and
// 577 in relation to the boss's starting x of 600, even where event 265 moves it to 536. So the
// props go out before the events decide who stays, and event 280 removes the boss without them.
TEST(Boss1016SetUp, FirstStepSetsOutTableAndChairThenTheStoryDecidesWhoStays) {
  struct Case {
    const char* name;
    int id;
    int area;
    int zone;
    int rush;
    std::vector<int> flags;
    bool full;
    bool props;
    int type;
    double x;
  };
  const Case cases[] = {
      {"plain", 0, 8, 0, 0, {}, false, true, 1016, 600},
      {"event 265: the look-alike 64 px left", 0, 8, 0, 0, {265}, false, true, 1018, 536},
      {"events 265 and 280: gone, the props stay", 0, 8, 0, 0, {265, 280}, false, true, 0, 536},
      {"event 265 in zone 6: itself", 0, 8, 6, 0, {265}, false, true, 1016, 600},
      {"event 265 in a boss rush: itself", 0, 8, 0, 1, {265}, false, true, 1016, 600},
      {"id 5: no props", 5, 8, 0, 0, {}, false, false, 1016, 600},
      {"area 5: no props", 0, 5, 0, 0, {}, false, false, 1016, 600},
      {"a full entity table: no props", 0, 8, 0, 0, {}, true, false, 1016, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(0, 0, 100, 2);
    e.aiValues[0] = 0;
    e.id = c.id;
    e.facing = 1;
    currentArea = c.area;
    atArea = c.zone;
    bossRushActive = c.rush;
    // Event numbers from 256 up are stored from index 0: 265 is index 9 and 280 index 24.
    for (int flag : c.flags) saveRecord.eventFlags[flag - 256] = 1;
    if (c.full) {
      for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) {
        // Filler in each other spawn slot leaves no room for the props. The boss's own slot is
        // skipped so that its record survives.
        if (slot != kSlot) entityTable[slot].typeCode = 1099;
      }
    }
    Step();
    EXPECT_EQ(e.typeCode, c.type);
    EXPECT_DOUBLE_EQ(e.x, c.x);
    EXPECT_EQ(e.mode, 100) << "the intro, also for a boss that left";
    EXPECT_EQ(e.facing, c.props || c.full ? 0 : 1);
    // The mark is set whether or not the spawns succeed, so a full table does not lead to another
    // try on later steps.
    EXPECT_DOUBLE_EQ(e.aiValues[0], c.id == 5 || c.area == 5 ? 0.0 : 1.0) << "a full table still counts as set up";
    EXPECT_EQ(e.boss, 1);
    EXPECT_DOUBLE_EQ(e.damageScale, 2.3);
    EXPECT_EQ(e.super, -6);
    EXPECT_EQ(e.attackPower, 23) << "the dispatch's contact damage on the first step";
    EXPECT_EQ(e.cannotDie, 1);
    EXPECT_EQ(e.intangibleTimer, c.id == 0 ? 1000 : 0);
    if (c.full) continue;
    const EntityRecord& table = entityTable[4];
    const EntityRecord& chair = entityTable[5];
    EXPECT_EQ(table.typeCode, c.props ? 1017 : 0);
    EXPECT_EQ(chair.typeCode, c.props ? 1017 : 0);
    if (!c.props) continue;
    EXPECT_DOUBLE_EQ(table.x, 501);
    EXPECT_DOUBLE_EQ(table.aiValues[0], 0) << "the table";
    EXPECT_EQ(table.layer, 3);
    EXPECT_DOUBLE_EQ(chair.x, 577);
    EXPECT_DOUBLE_EQ(chair.aiValues[0], 1) << "the chair";
    EXPECT_EQ(chair.layer, 2);
    EXPECT_DOUBLE_EQ(chair.y, 300);
  }
  // The first-step values last a single step: damageScale returns from 2.3 to 1.0 and super from
  // -6 to 0. Slot 6, the next after table and chair, stays empty, so the second step spawned
  // nothing.
  EntityRecord& e = PlaceBoss(0, 0, 100, 2);
  e.aiValues[0] = 0;
  Step(2);
  EXPECT_EQ(e.attackPower, 22) << "from the second step";
  EXPECT_DOUBLE_EQ(e.damageScale, 1.0);
  EXPECT_EQ(e.boss, 2);
  EXPECT_EQ(e.super, 0);
  EXPECT_EQ(entityTable[6].typeCode, 0) << "the props once";
}

// Below a quarter of its health the damage scale drops to 0.2 until the final attack has been
// chosen. The limit is strict: 24 of 100 gives 0.2, but 25 gives 1.0, as does 24 with the count at
// 1.
TEST(Boss1016SetUp, LowHealthDamageUntilTheFinalAttackIsChosen) {
  struct Case {
    int hp;
    double chosen;
    double scale;
  };
  for (const Case& c : {Case{24, 0, 0.2}, Case{25, 0, 1.0}, Case{24, 1, 1.0}}) {
    SCOPED_TRACE(c.hp);
    // Clock 120 lies well before the walk's choice at 203, so the step cannot raise the counter
    // being tested.
    EntityRecord& e = PlaceBoss(101, 120, c.hp);
    e.aiValues[18] = c.chosen;
    Step();
    EXPECT_DOUBLE_EQ(e.damageScale, c.scale);
    EXPECT_EQ(e.cannotDie, 0);
  }
}

TEST(Boss1016Intro, OpensItsTalkAtTime151UnlessTheFightForbidsIt) {
  struct Case {
    const char* name;
    int* value;
    int set;
    int talks;
  };
  const Case cases[] = {
      {"plain", nullptr, 0, 1},         {"boss rush", &bossRushActive, 1, 0}, {"zone 6", &atArea, 6, 0},
      {"mission", &missionActive, 1, 0}, {"arena", &arenaState, 1, 0},        {"zone 30", &atArea, 30, 0},
      {"area 5", &currentArea, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(100, 150);
    // Non-zero beforehand, so that the clearing on the way into the walk shows.
    for (int k : {6, 7, 8, 11}) e.aiValues[k] = 3;
    if (c.value) *c.value = c.set;
    const int before = conversationsOpened;
    Step();
    EXPECT_EQ(e.mode, 100) << "waits at 150";
    EXPECT_EQ(e.cannotDie, 1);
    Step();
    EXPECT_EQ(conversationsOpened - before, c.talks);
    if (c.talks == 1) {
      EXPECT_EQ(conversationId, 1299);
    }
    EXPECT_EQ(e.mode, 101);
    EXPECT_EQ(e.time, 101);
    for (int k : {6, 7, 8, 11}) EXPECT_DOUBLE_EQ(e.aiValues[k], 0) << k;
    // Needed for the last case too, whose area 5 would otherwise outlive this test.
    bossRushActive = missionActive = arenaState = atArea = 0;
    currentArea = 8;
  }
}

// A choice raises its counters and then lets later rules replace earlier ones: first the counters
// pick a mode, then the health rules, and below 0.25 the first final attack beats them all. Draws
// of a replaced rule are still made. Take n 0, m 1 and three earlier buffs at 34 of 100: the beam
// count becomes 1 and picks 110, where the same n and m at 65 give 111, and the flight count stays
// at 0.
TEST(Boss1016Choice, ByCountersHealthAndMissionVariant) {
  struct Case {
    const char* name;
    int hp;
    int id2;
    double n, m, beams, buffs, flights, finals;  // aiValues 13, 14, 12, 19, 11, 18 before
    std::vector<int> draws;
    int mode;
    double flightsAfter;
  };
  const Case cases[] = {
      {"n 1: the green stream", 100, 0, 0, 0, 0, 0, 0, 0, {}, 103, 0},
      {"n 2: jump", 100, 0, 1, 0, 0, 0, 0, 0, {}, 102, 0},
      {"n 3: the cyan burst, never 104", 100, 0, 2, 0, 0, 0, 0, 0, {}, 106, 0},
      {"n 4: jump", 100, 0, 3, 0, 0, 0, 0, 0, {}, 102, 0},
      {"n 5: the draw", 100, 0, 4, 0, 0, 0, 0, 0, {104}, 104, 0},
      {"n 5 below 0.9: the draw, then the bomb-shot", 85, 0, 4, 0, 0, 0, 0, 0, {104}, 105, 0},
      {"id2 1 at full health: the counters", 100, 1, 1, 0, 0, 0, 0, 0, {}, 102, 0},
      {"id2 2 at full health: the counters", 100, 2, 0, 0, 0, 0, 0, 0, {}, 103, 0},
      {"below 0.8, m 1: the mod-3 rule wins", 79, 0, 0, 0, 0, 0, 0, 0, {}, 102, 0},
      {"below 0.8, m 6: the beam", 79, 0, 0, 5, 0, 0, 0, 0, {}, 110, 0},
      {"below 0.8, m 2: the counters", 79, 0, 2, 1, 0, 0, 0, 0, {}, 106, 0},
      {"below 0.8, id2 1", 79, 1, 2, 1, 0, 0, 0, 0, {}, 103, 0},
      {"below 0.8, id2 2, n odd", 79, 2, 0, 1, 0, 0, 0, 0, {}, 111, 0},
      {"below 0.8, id2 2, n even", 79, 2, 5, 1, 0, 0, 0, 0, {}, 102, 0},
      {"below 0.7, k 1: the ray grid", 65, 0, 0, 1, 0, 0, 0, 0, {}, 111, 1},
      {"below 0.7, k 3: the orb ring", 65, 0, 0, 1, 0, 0, 2, 0, {}, 112, 3},
      {"below 0.6, the first buff", 55, 0, 0, 1, 0, 0, 0, 0, {}, 113, 0},
      {"below 0.6, the ninth buff", 55, 0, 0, 1, 0, 8, 0, 0, {}, 113, 0},
      {"below 0.35, the first: the beam", 34, 0, 0, 1, 0, 3, 0, 0, {}, 110, 0},
      {"below 0.35, the first, but the buff", 34, 0, 0, 1, 0, 0, 0, 0, {}, 113, 0},
      {"below 0.35, the second", 34, 0, 0, 1, 1, 3, 2, 0, {}, 112, 3},
      {"below 0.25, the first: the final attack over all", 24, 2, 0, 1, 0, 0, 0, 0, {}, 150, 0},
      {"below 0.25, the second: no final attack", 24, 0, 1, 1, 1, 3, 1, 1, {}, 102, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The walk lasts 15 steps longer with id2 1, so each case starts on the clock at which its
    // boss chooses.
    EntityRecord& e = PlaceBoss(101, c.id2 == 1 ? 218 : 203, c.hp);
    e.id2 = c.id2;
    const double before[6] = {c.n, c.m, c.beams, c.buffs, c.flights, c.finals};
    // Matches before[] position by position: n goes to aiValues[13] and beams to aiValues[12].
    // Reordering one array means reordering the other.
    const int counters[6] = {13, 14, 12, 19, 11, 18};
    for (int k = 0; k < 6; ++k) e.aiValues[counters[k]] = before[k];
    for (int draw : c.draws) QueueRandomIntResult(draw);
    Step();
    EXPECT_EQ(e.mode, c.mode);
    EXPECT_EQ(e.time, 101);
    EXPECT_EQ(QueuedRandomIntResults(), 0) << "every draw of the rules was made";
    const double ratio = c.hp / 100.0;
    EXPECT_DOUBLE_EQ(e.aiValues[13], c.n + 1);
    EXPECT_DOUBLE_EQ(e.aiValues[14], c.m + (ratio < 0.8 ? 1 : 0));
    // The counters follow the health limits, not the mode picked: at 24 the beam, buff and final
    // counts all rise though one action starts.
    EXPECT_DOUBLE_EQ(e.aiValues[12], c.beams + (ratio < 0.35 ? 1 : 0));
    EXPECT_DOUBLE_EQ(e.aiValues[19], c.buffs + (ratio < 0.6 ? 1 : 0));
    EXPECT_DOUBLE_EQ(e.aiValues[18], c.finals + (ratio < 0.25 ? 1 : 0));
    EXPECT_DOUBLE_EQ(e.aiValues[11], c.flightsAfter) << "counted only below 0.7 and not for 110 or 113";
  }
}

TEST(Boss1016Choice, TheWalkEndsAtItsTimeOrAtAWall) {
  struct Case {
    const char* name;
    int id2;
    int time;
    int wall;
    int mode;
  };
  const Case cases[] = {
      {"walking at 202", 0, 202, 0, 101}, {"chooses at 203", 0, 203, 0, 103},
      {"id2 1 walks at 217", 1, 217, 0, 101}, {"id2 1 chooses at 218", 1, 218, 0, 103},
      {"a wall at 151 chooses at once", 0, 151, 1, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(101, c.time);
    e.id2 = c.id2;
    e.wallLeft = c.wall;
    Step();
    EXPECT_EQ(e.mode, c.mode);
  }
  // Starts facing away from the heroine. The step at 150 turns the boss while it stands, so the
  // walk from 151 already goes her way.
  EntityRecord& e = PlaceBoss(101, 150);
  e.facing = 0;
  Step();
  EXPECT_EQ(e.facing, 1) << "faces the heroine at 150";
  EXPECT_DOUBLE_EQ(e.xSpeed, 0);
  Step();
  EXPECT_GT(e.xSpeed, 0) << "walks at her from 151";
}

TEST(Boss1016Jump, LeapsByTheDrawThrowsBombsByHealthAndChoosesOnLanding) {
  {
    EntityRecord& e = PlaceBoss(102, 102);
    QueueRandomIntResult(0);  // backward
    QueueRandomIntResult(0);  // the jump sound's spread
    Step();
    EXPECT_DOUBLE_EQ(e.ySpeed, -21.2);
    EXPECT_DOUBLE_EQ(e.aiValues[2], 0);
    Step();
    EXPECT_LT(e.xSpeed, 0) << "away from the heroine";
  }
  // One bomb falls at 128 below 0.6 and a second at 138 below 0.4, hence none, one and two.
  for (int hp : {100, 59, 39}) {
    SCOPED_TRACE(hp);
    EntityRecord& e = PlaceBoss(102, 128, hp);
    e.air = 2;
    QueueRandomIntResult(500);
    Step();
    e.time = 138;
    QueueRandomIntResult(1000);
    Step();
    const std::vector<int> bombs = SlotsOf(26, 0);
    ASSERT_EQ(bombs.size(), hp < 40 ? 2u : hp < 60 ? 1u : 0u);
    for (size_t k = 0; k < bombs.size(); ++k) {
      const EffectRecord& b = effectTable[bombs[k]];
      const int s = k == 0 ? 1 : -1;
      EXPECT_DOUBLE_EQ(b.x, 600 + s * 192.0 / 22);
      EXPECT_DOUBLE_EQ(b.y, 300 + 192.0 * 2 / 11);
      // 2000 plus the draw, signed by side: 500 gives 2500 to the right, 1000 gives -3000 to the
      // left.
      EXPECT_EQ(b.paramE, s * (k == 0 ? 2500 : 3000));
      EXPECT_EQ(b.side, 0);
      EXPECT_DOUBLE_EQ(b.strength, 13);
      EXPECT_EQ(b.paramC, 1);
      EXPECT_EQ(b.paramD, 4);
    }
  }
  // At good health a landing at 103 is enough to choose. Below 0.6 the boss stays in the jump
  // through 262 even on the ground, and below 0.4 through 272.
  struct End {
    const char* name;
    int hp, id2, time, air;
    double forward;
    std::vector<int> draws;
    int mode;
  };
  const End ends[] = {
      {"still in the air", 100, 0, 200, 2, 1, {}, 102},
      {"landed forward, r 0: the walk", 100, 0, 103, 0, 1, {0}, 101},
      {"landed forward, r 1: 103..104", 100, 0, 103, 0, 1, {1, 104}, 104},
      {"landed backward, r 0: 103..104", 100, 0, 103, 0, 0, {0, 103}, 103},
      {"below 0.625: 103..105", 61, 0, 103, 0, 1, {1, 105}, 105},
      {"below 0.6 it stays up to 262", 59, 0, 262, 0, 1, {}, 102},
      {"below 0.6 it chooses at 263", 59, 0, 263, 0, 1, {1, 105}, 105},
      {"below 0.4 it stays up to 272", 39, 0, 272, 0, 1, {}, 102},
      {"id2 2: the walk, the draws made", 100, 2, 103, 0, 1, {1, 104}, 101},
  };
  // The first draw decides between walk and attack, and its meaning depends on the leap: 0 walks
  // after a forward one but attacks after a backward one. An attack takes a second draw for the
  // mode, which goes up to 104 at full health and up to 105 below 0.625. With id2 2 both draws are
  // made, then the walk replaces the result.
  for (const End& c : ends) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(102, c.time, c.hp);
    e.id2 = c.id2;
    e.air = c.air;
    e.aiValues[2] = c.forward;
    for (int draw : c.draws) QueueRandomIntResult(draw);
    Step();
    EXPECT_EQ(e.mode, c.mode);
    EXPECT_EQ(QueuedRandomIntResults(), 0);
  }
}

TEST(Boss1016Shots, FireAtTheirTimesByDifficultyAndHealth) {
  struct Case {
    const char* name;
    int mode, d, hp;
    std::vector<int> times;
    int pattern, visual, paramC;
    double speed, strength, size, x;
    int pose, end;
  };
  std::vector<int> stream5, burst0, burst5;
  // Thirteen shots, the last at 224; the next would be due at 232, after the end.
  for (int t = 128; t < 230; t += 8) stream5.push_back(t);  // the action ends at 230
  for (int t = 151; t <= 165; ++t) burst0.push_back(t);
  for (int t = 151; t <= 195; ++t) burst5.push_back(t);
  const Case cases[] = {
      {"103 at difficulty 0", 103, 0, 100, {128, 136, 144, 152}, -6, 27, 8, 11.8, 16, 1.45, 659, 212, 230},
      {"103 at difficulty 5", 103, 5, 100, stream5, -6, 27, 8, 11.8, 16, 1.45, 659, 212, 230},
      {"104 at difficulty 0", 104, 0, 100, {135, 162, 189}, -6, 27, 9, 9.85, 16, 1.45, 659, 312, 333},
      {"104 at difficulty 1", 104, 1, 100, {135, 162, 189, 216}, -6, 27, 9, 9.85, 16, 1.45, 659, 312, 333},
      {"105 at full health", 105, 0, 100, {150}, -7, 27, 10, 0, 21, 0.1, 600 + 59 * 1.2, 280, 303},
      {"105 below 0.45", 105, 0, 44, {150, 158, 166}, -7, 27, 10, 0, 21, 0.1, 600 + 59 * 1.2, 280, 303},
      {"106 at difficulty 0", 106, 0, 100, burst0, -6, 118, 8, 26.8, 16, 1.45, 659, 192, 213},
      {"106 at difficulty 5", 106, 5, 100, burst5, -6, 118, 8, 26.8, 16, 1.45, 659, 192, 213},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(c.mode, 101, c.hp, c.d);
    // The half pixel makes the cut visible: 300.5 - 6 is 294.5, and the shot starts at 294.
    e.y = 300.5;
    std::vector<int> times;
    int poseAt = 0;
    int endAt = 0;
    // The longest case, 104, ends at 333, which is 233 steps from 101, so 300 suffices and still
    // stops a run that would not end.
    for (int k = 0; k < 300 && e.mode == c.mode; ++k) {
      // Read before the step, since the clock has already moved on when a new bullet can be
      // counted.
      const int t = e.time;
      const int before = CountLive(EFFECT_PATTERN, c.pattern);
      Step();
      EXPECT_EQ(e.super, -1);
      if (CountLive(EFFECT_PATTERN, c.pattern) > before) times.push_back(t);
      if (e.atkF == 201 && poseAt == 0) poseAt = t;
      if (e.mode == 101) endAt = t;
    }
    EXPECT_EQ(times, c.times);
    EXPECT_EQ(poseAt, c.pose);
    EXPECT_EQ(endAt, c.end);
    EXPECT_EQ(e.time, 101);
    const EffectRecord& first = effectTable[SlotsOf(EFFECT_PATTERN, c.pattern)[0]];
    EXPECT_DOUBLE_EQ(first.x, c.x);
    EXPECT_DOUBLE_EQ(first.y, 294) << "trunc(y - 6)";
    EXPECT_DOUBLE_EQ(first.angle, 0);
    EXPECT_DOUBLE_EQ(first.speed, c.speed);
    EXPECT_DOUBLE_EQ(first.strength, c.strength);
    EXPECT_DOUBLE_EQ(first.size, c.size);
    EXPECT_EQ(first.visual, c.visual);
    EXPECT_EQ(first.paramC, c.paramC);
    EXPECT_EQ(first.side, 2);
    EXPECT_EQ(first.layer, 5);
  }
  // Facing left mirrors the muzzle: 600 - 59 is 541, and the shot heads for 180.
  EntityRecord& left = PlaceBoss(103, 128);
  left.facing = 0;
  Step();
  ASSERT_EQ(CountLive(EFFECT_PATTERN, -6), 1);
  const EffectRecord& shot = effectTable[SlotsOf(EFFECT_PATTERN, -6)[0]];
  EXPECT_DOUBLE_EQ(shot.x, 541);
  EXPECT_DOUBLE_EQ(shot.angle, 180);
}

TEST(Boss1016SelfBuff, AttackOrDefenceUpAndTheHarmlessBlast) {
  // A count of 1 raises defence, 9 and 25 raise attack. Each difficulty level adds 60 to the
  // timer, so at 4 the 960 becomes 1200 and the 1620 becomes 1860.
  for (double buffs : {1, 9, 25}) {
    for (int d : {0, 4}) {
      SCOPED_TRACE(testing::Message() << "buffs " << buffs << " difficulty " << d);
      EntityRecord& e = PlaceBoss(113, 132, 50, d);
      e.aiValues[19] = buffs;
      Step();
      EXPECT_EQ(e.atkF, 801);
      e.time = 170;
      Step();
      const bool attack = buffs != 1;
      EXPECT_EQ(e.statusTimers[attack ? 11 : 12], attack ? 960 + 60 * d : 1620 + 60 * d);
      EXPECT_EQ(e.statusTimers[attack ? 12 : 11], 0);
      const std::vector<int> blasts = SlotsOf(44, 0);
      ASSERT_EQ(blasts.size(), 1u);
      const EffectRecord& b = effectTable[blasts[0]];
      EXPECT_DOUBLE_EQ(b.strength, -17) << "a status code, no damage";
      EXPECT_EQ(b.owner, kSlot);
      EXPECT_EQ(b.side, 2);
      EXPECT_DOUBLE_EQ(b.x, 600);
      EXPECT_DOUBLE_EQ(b.size, 1.1);
      EXPECT_EQ(b.life, 1);
      EXPECT_EQ(b.visual, 62);
      EXPECT_EQ(b.layer, 4);
      EXPECT_EQ(b.paramA, attack ? 8 : 0);
      EXPECT_EQ(b.paramD, 57);
      EXPECT_EQ(b.paramE, 350);
      // The action lasts through the step at 232 and ends with the one at 233.
      e.time = 232;
      Step();
      EXPECT_EQ(e.mode, 113);
      Step();
      EXPECT_EQ(e.mode, 101);
    }
  }
}

// The base class supplies folder_, where the test writes the plain sheet for the glows to be drawn
// from.
class Boss1016Glows : public EffectSheetTest {};

// Each shot draws four glows at the muzzle, each with its own alpha draw and
// the glow's jitter draw, then spawns its bullet.
TEST_F(Boss1016Glows, FourGlowsAtTheMuzzleBeforeEachShot) {
  ASSERT_TRUE(folder_.WritePlainSheets({{102, 256, 256}}));
  ForgetGraphicSlots();
  EntityRecord& e = PlaceBoss(103, 128);
  // The muzzle lies at 659.7 in world x; the expected 659 shows that it is cut, not rounded.
  e.x = 600.7;
  camX = -100;
  SetKitTrace(true);
  // Takes away what was traced during the set-up, so the four lines counted below belong to the
  // step.
  TakeKitTrace();
  // Pairs of alpha and jitter, one pair for each glow. The jitter adds thousandths to a scale of
  // 0.9, so 65 gives 0.965. The last alpha is 255 rather than 260, which the check covers by
  // taking 5 off.
  for (int draw : {230, 0, 240, 65, 250, 10, 255, 30}) QueueRandomIntResult(draw);
  Step();
  std::vector<std::string> lines;
  for (const std::string& line : TakeKitTrace()) {
    if (line.rfind("DrawImage", 0) == 0) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 4u);
  const double scales[4] = {0.9, 0.965, 0.91, 0.93};
  for (int k = 0; k < 4; ++k) {
    int x = 0, y = 0, cx = 0, cy = 0;
    double sx = 0, sy = 0;
    ASSERT_EQ(std::sscanf(lines[k].c_str(), "DrawImageRotated %d %d %d %d %lf %lf", &x, &y, &cx, &cy, &sx, &sy), 6)
        << lines[k];
    EXPECT_EQ(x, 659 - 100) << "the whole-pixel muzzle on screen";
    EXPECT_EQ(y, 294);
    EXPECT_NEAR(sx, scales[k], 1e-4);
    EXPECT_NE(lines[k].find("blend=2," + std::to_string(230 + 10 * k + (k == 3 ? -5 : 0)) + " colour=0,255,0"),
              std::string::npos)
        << "additive at the drawn alpha, green: " << lines[k];
  }
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  EXPECT_EQ(CountLive(EFFECT_PATTERN, -6), 1);
}

}  // namespace
