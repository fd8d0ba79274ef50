// The arena enemies (1110, 1117, 1118, 1119, 1120, 1147) traced step by step
// through the dispatch on the real tables, with the draws forced where a
// branch depends on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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
#include "tile_world.h"
#include "world/world.h"

namespace {

// Steps six enemy types through the behaviour dispatch and compares clocks, modes and created
// effects with exact values. Place starts a fresh world and puts one enemy in this slot; tests set
// its mode, clock and variant, queue the random results a branch will draw, and run single steps
// or a whole action. RunAction collects the effects together with the clock they were made at.
// Most tests run the behaviour alone, so the enemy stays where it was placed; the last one adds
// the entity step and lets it fall, land and fight.
constexpr int kSlot = 10;

// An arena enemy at (600, 300) on the ground facing right in the mode; the
// heroine out of its sight (far below) unless a test moves her.
EntityRecord& Place(int type, int id, int mode, int time) {
  StartEffectWorld();
  // Results an earlier case queued but did not draw would otherwise be handed to this one.
  ClearRandomIntQueue();
  std::fill(std::begin(soundCooldowns), std::end(soundCooldowns), 0);
  entityTable[0].x = 900;
  entityTable[0].y = 2000;
  // The reference names the record in the slot itself, so a second Place in the same test reuses
  // the record that an earlier reference points to.
  EntityRecord& e = PlaceActor(kSlot, type, id, time);
  e.mode = mode;
  return e;
}

// The effect is kept as a copy, so it stays as it was when found, even after the table changes.
struct Shot {
  int time;  // the clock the shot was fired at
  EffectRecord b;
};

// Steps the entity while it stays in its mode (at most `limit` steps), the
// frame counter running along; the effects it made, with their clocks.
std::vector<Shot> RunAction(EntityRecord& e, int limit) {
  std::vector<Shot> shots;
  const int mode = e.mode;
  int next = 0;
  for (int n = 0; n < limit && e.mode == mode; ++n) {
    // The stream of type 1147 fires by the frame counter, so the counter has to advance with the
    // steps.
    frame += 1;
    RunBehaviourStep(kSlot);
    // Reads on from the last effect seen, which relies on new effects filling the table from slot
    // 0 without gaps. The step has already advanced the clock by 1, hence time - 1.
    for (; effectTable[next].type != 0; ++next) shots.push_back({e.time - 1, effectTable[next]});
  }
  return shots;
}

// Shots of one volley share a clock and are reduced to one entry: 199, 199, 199 becomes 199.
std::vector<int> TimesOf(const std::vector<Shot>& shots) {
  std::vector<int> times;
  for (const Shot& s : shots) {
    if (times.empty() || times.back() != s.time) times.push_back(s.time);
  }
  return times;
}

TEST(ArenaEnemies, IdleWaitSightingAndTheTypeExtras) {
  struct Case {
    const char* name;
    int type;
    int facing;
    bool seen;
    int boss;
    int steps;
    int time;      // the clock after those steps
    double alert;  // aiValues[5]
  };
  // A calm 1110 gains 5 a step: 100 + 180 x 5 = 1000. Once alert it gains 1, so step 181 ends on
  // 1001 and 50 steps from the sighting end on 1050.
  const Case cases[] = {
      {"a calm unseen 1110 reaches 1000 in 180 steps", 1110, 1, false, 0, 180, 1000, 0},
      {"then it turns alert there", 1110, 1, false, 0, 181, 1001, 1},
      {"seen facing left: 1000 at once", 1110, 0, true, 0, 1, 1001, 1},
      {"seen facing left: it runs 1001..1049", 1110, 0, true, 0, 50, 1050, 1},
      {"1119 idles 29 a step", 1119, 1, false, 0, 1, 129, 0},
      {"1119 seen facing left passes 1000 without stopping", 1119, 0, true, 0, 1, 1025, 0},
      {"1147 seen facing left passes 1000 too", 1147, 0, true, 0, 1, 1034, 0},
      {"a boss-class entity goes straight to 1000", 1118, 1, false, 1, 1, 1001, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = Place(c.type, 0, 0, 100);
    e.facing = c.facing;
    e.boss = c.boss;
    if (c.seen) {
      entityTable[0].x = 300;  // on its left, so facing the heroine keeps it facing left
      entityTable[0].y = 300;
    }
    for (int n = 0; n < c.steps; ++n) {
      // A draw of 0 is the skip. Results left unused are dropped by the next Place.
      QueueRandomIntResult(1);  // never the one-in-three skip
      RunBehaviourStep(kSlot);
    }
    EXPECT_EQ(e.mode, 0);
    EXPECT_EQ(e.time, c.time);
    EXPECT_DOUBLE_EQ(e.aiValues[5], c.alert);
    EXPECT_DOUBLE_EQ(e.aiValues[4], c.seen ? 2.0 : 0.0);
  }

  // Seen facing right: past the run at once, it chooses in the same step.
  EntityRecord& e = Place(1110, 0, 0, 100);
  // This brings the heroine to (900, 300), level with the enemy and on the side it faces.
  entityTable[0].y = 300;
  QueueRandomIntResult(2);
  RunBehaviourStep(kSlot);
  EXPECT_EQ(e.mode, 2);
  // The choice sets the clock to 100 and the driver adds its 1 in the same step.
  EXPECT_EQ(e.time, 101);

  // The one-in-three skip: a sighted entity on 1000 jumps to 1075 and chooses.
  EntityRecord& f = Place(1117, 0, 0, 100);
  f.facing = 0;
  entityTable[0].x = 300;
  entityTable[0].y = 300;
  // The first result takes the skip and the second picks mode 1; the empty queue below shows that
  // both were drawn.
  QueueRandomIntResult(0);
  QueueRandomIntResult(1);
  RunBehaviourStep(kSlot);
  EXPECT_EQ(f.mode, 1);
  EXPECT_EQ(QueuedRandomIntResults(), 0);

  // A boss-class entity waits for the driver's clock below 100.
  EntityRecord& g = Place(1110, 0, 0, 40);
  g.boss = 1;
  RunBehaviourStep(kSlot);
  // Below 100 just the driver's 1 is added, while the boss case in the table above starts at 100
  // and goes straight to 1000.
  EXPECT_EQ(g.time, 41);
}

TEST(ArenaEnemies, MoveChoiceRulesOverrideInOrder) {
  struct Case {
    const char* name;
    int type;
    int id;
    int boss;
    double choices;  // aiValues[9] before (aiValues[19] for 1147)
    bool far;
    std::vector<int> draws;
    int mode;
  };
  // The draws are listed in the order they are taken, and a later rule replaces an earlier result:
  // the far 1120 would jump (3), but its own second draw of 2 wins. The choice counter is raised
  // before it is tested, so 0 and 2 count as odd.
  const Case cases[] = {
      {"1110: one or two", 1110, 0, 0, 0, false, {2}, 2},
      {"1110 far away: jump", 1110, 0, 0, 0, true, {1}, 3},
      {"1118 first choice, boss 0: attack", 1118, 2, 0, 0, false, {2, 3}, 1},
      {"1118 first choice, boss, variant 2: jump", 1118, 2, 1, 0, false, {2, 1}, 3},
      {"1118 first choice, boss, variant 3: attack", 1118, 3, 1, 0, false, {2, 2}, 1},
      {"1118 second choice: its draw", 1118, 0, 0, 1, false, {1, 2}, 2},
      {"1119 odd choice: the first-attack rules", 1119, 0, 0, 2, false, {2, 3}, 1},
      {"1119 even choice: its draw", 1119, 0, 0, 1, false, {2, 3}, 3},
      {"1120 overrides the far rule", 1120, 0, 0, 0, true, {1, 2}, 2},
      {"1147 odd count: barrage", 1147, 0, 0, 0, true, {1, 3}, 11},
      {"1147 even count: its draw", 1147, 0, 0, 1, false, {1, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clock 1055 lies past the alert run, so the choice falls in this single step.
    EntityRecord& e = Place(c.type, c.id, 0, 1055);
    e.boss = c.boss;
    // Type 1147 keeps its count of choices in another field than the other types.
    e.aiValues[c.type == 1147 ? 19 : 9] = c.choices;
    if (c.far) entityTable[0].x = 600 + 961;
    for (int d : c.draws) QueueRandomIntResult(d);
    RunBehaviourStep(kSlot);
    EXPECT_EQ(e.mode, c.mode);
    EXPECT_EQ(e.time, 101);
    EXPECT_EQ(QueuedRandomIntResults(), 0) << "every draw made";
    // In these cases the field is 1 for variants 2 and 3 and 0 for variant 0.
    EXPECT_DOUBLE_EQ(e.aiValues[8], c.id >= 2 ? 1 : 0);
  }
}

TEST(ArenaEnemies, Type1118VolleysByVariantAndDifficulty) {
  struct Volley {
    std::vector<int> times;
    int perVolley;
    double strength, size, speed;
    int layer;
  };
  // The rows are indexed by variant. Variant 0 fires one shot at each of three clocks, variant 1
  // three shots at once, variant 3 seven single shots.
  const Volley volleys[4] = {
      {{193, 200, 207}, 1, 8, 2.0, 17.5, 5},
      {{199}, 3, 10, 2.0, 11, 5},
      {{203}, 2, 13, 3.0, 12.5, 6},
      {{192, 196, 200, 204, 208, 212, 216}, 1, 9, 1.75, 13, 5},
  };
  for (int d : {0, 5}) {
    for (int v = 0; v < 4; ++v) {
      SCOPED_TRACE(testing::Message() << "difficulty " << d << " variant " << v);
      EntityRecord& e = Place(1118, v, 1, 121);
      saveRecord.difficulty = d;
      // Variant 1 faces left, so the mirrored origin and angles are covered as well.
      e.facing = v == 1 ? 0 : 1;
      e.id2 = 1;
      RunBehaviourStep(kSlot);
      // The step from 121 to 122 also skips ahead by 3 per difficulty level plus 15: 137 at
      // difficulty 0 and 152 at 5. Both lie before the first shot at 192, so the firing clocks are
      // the same for both.
      EXPECT_EQ(e.time, 122 + 3 * d + 15) << "the wind-up";
      EXPECT_EQ(e.atkF, 101);
      std::vector<Shot> shots = RunAction(e, 200);
      const Volley& want = volleys[v];
      EXPECT_EQ(TimesOf(shots), want.times);
      ASSERT_EQ(shots.size(), want.times.size() * want.perVolley);
      for (size_t k = 0; k < shots.size(); ++k) {
        const EffectRecord& b = shots[k].b;
        EXPECT_EQ(b.pattern, 17525);
        EXPECT_DOUBLE_EQ(b.strength, want.strength);
        EXPECT_DOUBLE_EQ(b.size, want.size);
        EXPECT_DOUBLE_EQ(b.speed, want.speed);
        EXPECT_EQ(b.layer, want.layer);
        EXPECT_EQ(b.paramA, v);
        // The two shots of variant 2 are numbered 0 and 1; the other variants leave the field at
        // 0.
        EXPECT_EQ(b.paramC, v == 2 ? static_cast<int>(k) : 0);
        EXPECT_EQ(b.side, 2);
        EXPECT_EQ(b.owner, kSlot);
        // A third of the sprite size of 192 is 64, so the origin is 600 + 64 facing right and 600
        // - 64 facing left.
        EXPECT_DOUBLE_EQ(b.x, v == 1 ? 536 : 664) << "a third of its size ahead";
        EXPECT_DOUBLE_EQ(b.y, 289);
        if (v == 1) {
          // The three shots leave at 155, 180 and 205 degrees, a fan around straight left.
          EXPECT_DOUBLE_EQ(b.angle, 155 + 25 * static_cast<int>(k));
        } else if (v == 3) {
          EXPECT_TRUE(b.angle >= -18 && b.angle <= 18);
        } else {
          EXPECT_DOUBLE_EQ(b.angle, 0);
        }
      }
      EXPECT_NE(e.mode, 1);
      // Variant 3 wraps around to 0.
      EXPECT_EQ(e.id, (v + 1) % 4) << "id2 1 rotates the variant";
    }
  }
}

TEST(ArenaEnemies, Type1119RingsAndAimedShotsAlternate) {
  for (int d : {0, 5}) {
    for (int id = 0; id < 4; ++id) {
      // For rings the counter starts at id, so after the +1 it gives 2 x id + 1 together with id,
      // which is odd; for aimed shots it starts one higher and the sum is even.
      for (bool rings : {true, false}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << d << " variant " << id << (rings ? " rings" : " aimed"));
        EntityRecord& e = Place(1119, id, 1, 113);
        saveRecord.difficulty = d;
        entityTable[0].x = 900;
        entityTable[0].y = 300;
        // The count after this attack's +1 decides: odd with id gives rings.
        e.aiValues[6] = rings ? id : id + 1;
        RunBehaviourStep(kSlot);
        RunBehaviourStep(kSlot);
        // Two steps take the clock from 113 to 115, and the skip adds 25 plus 2 per difficulty
        // level: 140 or 150, both before the first shot at 165.
        EXPECT_EQ(e.time, 115 + 2 * d + 25);
        EXPECT_EQ(e.super, -2);
        std::vector<Shot> shots = RunAction(e, 200);
        const std::vector<int> times = rings ? std::vector<int>{165, 168, 171} : std::vector<int>{165, 185, 205};
        EXPECT_EQ(TimesOf(shots), times);
        ASSERT_EQ(shots.size(), 3u);
        const EffectRecord& b = shots[0].b;
        EXPECT_DOUBLE_EQ(b.x, 621) << "the hand origin";
        EXPECT_DOUBLE_EQ(b.y, 239);
        if (rings) {
          EXPECT_EQ(b.pattern, 37373);
          EXPECT_DOUBLE_EQ(b.size, 0.25);
          EXPECT_DOUBLE_EQ(b.speed, 0);
          EXPECT_EQ(b.paramA, id);
        } else {
          const int paramD[4] = {2, 0, 3, 1};
          EXPECT_EQ(b.pattern, -1);
          // The first shot's speed falls with the variant, from 9.5 for variant 0 to 7.7 for
          // variant 3.
          EXPECT_DOUBLE_EQ(b.speed, 10 - 0.6 * id - 0.5);
          EXPECT_EQ(b.paramD, paramD[id]);
          EXPECT_EQ(b.paramC, id);
          // From the hand at (621, 239) to the heroine at (900, 300) is 279 across and 61 down,
          // and atan(61 / 279) is 12.333 degrees. Positive angles point down.
          EXPECT_NEAR(b.angle, 12.333, 0.001) << "aimed at the heroine";
        }
        EXPECT_EQ(e.mode, 0);
        EXPECT_EQ(e.time, 1) << "250 ends it with the clock at 0";
      }
    }
  }
}

TEST(ArenaEnemies, Type1147BarrageFansStreamAndColumns) {
  // Variant 0: ten shots, five ahead and five behind.
  EntityRecord& e = Place(1147, 0, 11, 100);
  std::vector<Shot> fan = RunAction(e, 300);
  EXPECT_EQ(TimesOf(fan), (std::vector<int>{165, 180, 195}));
  ASSERT_EQ(fan.size(), 30u);
  for (int k = 0; k < 10; ++k) {
    // Shots 0 to 4 run from -26 to 26 degrees in steps of 13, and shots 5 to 9 repeat them around
    // 180, from 154 to 206.
    EXPECT_DOUBLE_EQ(fan[k].b.angle, 13 * (k % 5 - 2) + 180 * (k / 5));
    EXPECT_EQ(fan[k].b.pattern, 6969);
    EXPECT_DOUBLE_EQ(fan[k].b.speed, 7.77);
    EXPECT_EQ(fan[k].b.paramD, 5);
  }
  EXPECT_EQ(e.mode, 0);
  EXPECT_EQ(e.time, 1);

  // Variant 1: six curving shots upward.
  EntityRecord& f = Place(1147, 1, 11, 165);
  std::vector<Shot> up = RunAction(f, 1);
  ASSERT_EQ(up.size(), 6u);
  // The angles lie 9 degrees apart around 270, which is straight up, with 270 itself left out.
  const double angles[6] = {243, 252, 261, 279, 288, 297};
  for (int k = 0; k < 6; ++k) {
    EXPECT_DOUBLE_EQ(up[k].b.angle, angles[k]);
    EXPECT_EQ(up[k].b.pattern, 6969134);
    EXPECT_EQ(up[k].b.paramA, 1);
  }

  // Variant 2: a stream on every fourth frame at the aim taken at 166.
  EntityRecord& g = Place(1147, 2, 11, 166);
  entityTable[0].x = 900;
  entityTable[0].y = 300;
  // With the counter at 0 the 68 steps run through frames 1 to 68, which hold 17 multiples of 4.
  frame = 0;
  std::vector<Shot> stream = RunAction(g, 68);  // clocks 166..233
  EXPECT_EQ(stream.size(), 17u);
  EXPECT_EQ(g.ang, 12);
  for (const Shot& s : stream) {
    EXPECT_DOUBLE_EQ(s.b.angle, 12);
    EXPECT_DOUBLE_EQ(s.b.speed, 15.55);
  }

  // Variant 3: columns 118 px ahead from the top of the view, and two more
  // for an entity older than 600 steps.
  for (int alive : {500, 700}) {
    for (int facing : {1, 0}) {
      SCOPED_TRACE(testing::Message() << alive << " steps old, facing " << facing);
      EntityRecord& h = Place(1147, 3, 11, 167);
      // The top of the view lies at -camY, so the columns must start at world y 200.
      camY = -200;
      h.aliveFrames = alive;
      h.facing = facing;
      RunBehaviourStep(kSlot);
      const int count = alive > 600 ? 3 : 1;
      // The columns stand 236 px apart, and each further one starts with an age 20 lower.
      const int offsets[3] = {118, 354, 590};
      const int ages[3] = {9991, 9971, 9951};
      ASSERT_EQ(CountLive(74), count);
      for (int k = 0; k < count; ++k) {
        const EffectRecord& c = effectTable[k];
        EXPECT_DOUBLE_EQ(c.x, 600 + (facing == 1 ? 1 : -1) * offsets[k]);
        EXPECT_DOUBLE_EQ(c.y, 200);
        EXPECT_EQ(c.age, ages[k]);
        EXPECT_EQ(c.paramD, 2809);
        EXPECT_DOUBLE_EQ(c.strength, 41);
      }
    }
  }
}

TEST(ArenaEnemies, Type1120DropsItsBombAheadFromTheAir) {
  for (int facing : {1, 0}) {
    SCOPED_TRACE(facing);
    EntityRecord& e = Place(1120, 0, 3, 170);
    e.facing = facing;
    e.air = 2;
    // The drawn value becomes the bomb's paramE, with its sign turned when the enemy faces left.
    QueueRandomIntResult(2000);
    RunBehaviourStep(kSlot);
    ASSERT_EQ(CountLive(3), 1);
    const EffectRecord& b = effectTable[0];
    EXPECT_EQ(b.paramE, facing == 1 ? 2000 : -2000);
    EXPECT_DOUBLE_EQ(b.x, 600 + (facing == 1 ? 16 : -16));
    // 192 / 3.5 is about 54.9, so the bomb leaves at y 245.1, above the enemy's position.
    EXPECT_DOUBLE_EQ(b.y, 300 - 192 / 3.5);
    EXPECT_EQ(b.side, 0);
    EXPECT_DOUBLE_EQ(b.strength, 41);
    EXPECT_EQ(b.paramD, 2);
  }
}

TEST(ArenaEnemies, MendedFaults) {
  // A small maximum still enters with hit points.
  EntityRecord& e = Place(1117, 0, 100, 0);
  e.maxHp = 5;
  RunBehaviourStep(kSlot);
  // Entry gives an eighth of the maximum, as with 400 and 50 in the wave test. An eighth of 5
  // would be cut to 0, so 1 is the lower limit.
  EXPECT_EQ(e.hp, 1);
  EXPECT_EQ(e.time, 61);

  // 1117 of variant 3 has no attack: it leaves mode 1 at once.
  EntityRecord& f = Place(1117, 3, 1, 100);
  RunBehaviourStep(kSlot);
  EXPECT_EQ(f.mode, 0);
  EXPECT_EQ(f.time, 101);

  // A full table: no column, and no age written anywhere.
  EntityRecord& g = Place(1147, 3, 11, 167);
  // The table has to be filled after Place, which starts a new world.
  FillEffectTable();
  RunBehaviourStep(kSlot);
  EXPECT_EQ(g.time, 168);
  // A column would carry an age near 10000, so checking all slots shows that none was written to a
  // wrong one.
  for (int i = 0; i < EFFECT_SLOTS; ++i) ASSERT_EQ(effectTable[i].age, 0) << i;
}

TEST(ArenaEnemies, GuardsKeepAnEntityInert) {
  struct Case {
    const char* name;
    int type;
    int slot;
    double mark;
    int event;
    int mission;
    int playTime;
    bool inert;
  };
  // The limit for 1117 in a mission is a play time of 60: it acts at 60 and is inert at 59, where
  // 1118 already acts.
  const Case cases[] = {
      {"acting", 1117, kSlot, 0, 0, 1, 60, false},
      {"the inert mark", 1110, kSlot, 99954, 0, 0, 0, true},
      {"an event runs", 1110, kSlot, 0, 3, 0, 0, true},
      {"1117 early in a mission", 1117, kSlot, 0, 0, 1, 59, true},
      {"other types act early in a mission", 1118, kSlot, 0, 0, 1, 59, false},
      {"a player slot", 1110, 2, 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.type, 0, 0, 500);
    // Place has set up the world with an enemy in kSlot; this puts the one under test in the slot
    // of the case, which may be a player slot.
    EntityRecord& e = PlaceActor(c.slot, c.type, 0, 500);
    e.aiValues[6] = c.mark;
    // Both fields start non-zero because even an inert entity must have them reset to 0.
    e.super = 5;
    e.solid = 1;
    eventId = c.event;
    missionActive = c.mission;
    saveRecord.playTime = c.playTime;
    RunBehaviourStep(c.slot);
    EXPECT_EQ(e.time, c.inert ? 501 : 505) << "4 a step calm, with the driver's 1";
    EXPECT_EQ(e.super, 0);
    EXPECT_EQ(e.solid, 0);
    EXPECT_EQ(e.spriteSize, 192);
    // These globals would carry over: an event left running would make the entities of later tests
    // inert.
    eventId = 0;
    missionActive = 0;
  }
}

// A wave member falls in from high in the view in mode 100, lands, idles,
// then chooses and carries out its moves.
TEST(ArenaEnemies, AWaveMemberLandsIdlesAndAttacks) {
  for (int type : {1110, 1117, 1118, 1119, 1120, 1147}) {
    SCOPED_TRACE(type);
    StartPlayOnFloor();
    camY = -800;  // the floor in the view
    ClearRandomIntQueue();
    // The remainder gives 1117 variant 1, which matters because its variant 3 has no attack and
    // would fail the check for mode 1.
    EntityRecord& e = PlaceActor(kSlot, type, type % 4, 0);
    e.mode = 100;
    // As a boss-class entity it goes from idle to its choice without having to see the heroine.
    e.boss = 1;
    e.maxHp = 400;
    e.y = 900;
    e.aliveFrames = 0;
    e.air = 2;
    int landedAt = -1;
    std::vector<int> modes;
    for (int n = 0; n < 1500; ++n) {
      frame += 1;
      RunBehaviourStep(kSlot);
      // The behaviour chooses the action and the entity step carries out the movement; without it
      // the enemy would not fall and land.
      StepEntity(kSlot);
      if (landedAt < 0 && e.mode == 0) landedAt = n;
      // Repeats are dropped, so the list reads as a sequence such as 100, 0, 2, 0.
      if (modes.empty() || modes.back() != e.mode) modes.push_back(e.mode);
    }
    EXPECT_EQ(e.hp, 50);
    EXPECT_GT(landedAt, 0);
    ASSERT_GE(modes.size(), 4u) << "entry, idle and at least two moves";
    EXPECT_EQ(modes[0], 100);
    EXPECT_EQ(modes[1], 0);
    EXPECT_NE(modes[2], 0);
    auto went = [&](int mode) { return std::find(modes.begin(), modes.end(), mode) != modes.end(); };
    if (type == 1120) {
      EXPECT_TRUE(went(2) && went(3)) << "it dashes and jumps";
    } else if (type == 1147) {
      EXPECT_TRUE(went(11) && went(2)) << "barrage, then a dash";
    } else {
      EXPECT_TRUE(went(1)) << "its own attack";
    }
    // Its y must not have dropped below the floor region during the 1500 steps.
    EXPECT_LT(e.y, 1280);
  }
}

}  // namespace
