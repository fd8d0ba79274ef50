// Boss 1009 traced step by step through the dispatch on the real tables: its
// choices, its throws and summons, and the big leap, with a plain floor at
// its feet (the test moves it under gravity between steps).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kSlot = 10;
constexpr double kFloor = 300;

// The boss at (600, 300) standing, facing right, in the action at the
// clock; the heroine on its right at x 900 unless moved.
EntityRecord& Place(int action, int time, int difficulty, int variant = 0) {
  StartEffectWorld();
  ClearRandomIntQueue();
  std::fill(std::begin(soundCooldowns), std::end(soundCooldowns), 0);
  saveRecord.difficulty = difficulty;
  entityTable[0].x = 900;
  entityTable[0].y = kFloor;
  EntityRecord& e = PlaceActor(kSlot, 1009, 0, time);
  e.id2 = variant;
  e.mode = action;
  return e;
}

// One behaviour step, then the boss flies under its gravity and lands on
// the floor line.
void Step(EntityRecord& e) {
  frame += 1;
  RunBehaviourStep(kSlot);
  cutInTimer = 0;  // a portrait cut-in holds the world only while it shows
  if (e.air > 1) {
    e.y += e.ySpeed;
    e.ySpeed += e.gravity;
    if (e.y >= kFloor) {
      e.y = kFloor;
      e.ySpeed = 0;
      e.air = 0;
    }
  }
}

struct Made {
  int time;  // the clock it was made at
  EffectRecord e;
};

// Steps while the boss stays in its action (at most limit steps); what it
// made, with the clock.
std::vector<Made> RunAction(EntityRecord& e, int limit) {
  std::vector<Made> made;
  const int action = e.mode;
  int next = 0;
  for (int n = 0; n < limit && e.mode == action; ++n) {
    const int time = e.time;
    Step(e);
    for (; next < NO_EFFECT && effectTable[next].type != 0; ++next) made.push_back({time, effectTable[next]});
  }
  return made;
}

std::vector<Made> OfType(const std::vector<Made>& made, int type) {
  std::vector<Made> out;
  for (const Made& m : made) {
    if (m.e.type == type) out.push_back(m);
  }
  return out;
}

TEST(Boss1009, ChoiceRulesInOrderLaterOnesOverride) {
  struct Case {
    const char* name;
    double choices;  // aiValues[7]
    int hp;
    int variant;
    double choicesAt68;  // aiValues[12] before
    int action;
  };
  const Case cases[] = {
      {"first choice: bomb toss", 0, 100, 0, 0, 2},
      {"second: bomb toss", 1, 100, 0, 0, 2},
      {"third: leap", 2, 100, 0, 0, 1},
      {"fourth: walk on", 3, 100, 0, 0, 0},
      {"ratio exactly 0.68, first such choice", 0, 68, 0, 0, 5},
      {"ratio 0.68, second such choice", 2, 68, 0, 1, 1},
      {"ratio 0.68, sixth such choice", 2, 68, 0, 5, 5},
      {"ratio 0.35: fire bombs over the dropper", 0, 35, 0, 0, 4},
      {"variant 1 always fire bombs", 2, 100, 1, 0, 4},
      {"variant 3, slot 10 + 1 odd", 0, 100, 3, 0, 10},
      {"variant 3, slot 10 + 2 even", 1, 100, 3, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = Place(0, 221, 0, c.variant);
    e.hp = c.hp;
    e.aiValues[7] = c.choices;
    e.aiValues[12] = c.choicesAt68;
    Step(e);
    EXPECT_EQ(e.mode, c.action);
    EXPECT_EQ(e.time, 101);
    EXPECT_DOUBLE_EQ(e.aiValues[7], c.choices + 1);
    EXPECT_DOUBLE_EQ(e.aiValues[12], c.choicesAt68 + (c.hp <= 68 ? 1 : 0));
    EXPECT_DOUBLE_EQ(e.aiValues[11], c.hp <= 35 ? 1 : 0);
    EXPECT_EQ(e.super, c.variant == 3 ? -2 : 0);
  }

  // Variant 3 once in the mine-dropper keeps to it.
  EntityRecord& e = Place(5, 301, 0, 3);
  Step(e);
  EXPECT_EQ(e.mode, 5);
  EXPECT_EQ(e.time, 101);
  EXPECT_EQ(cameraLockX, 640 - camX);
  // Not before 221 (the walk).
  EntityRecord& w = Place(0, 219, 0);
  Step(w);
  EXPECT_EQ(w.mode, 0);
}

TEST(Boss1009, BombTossAtDifficultyFiveFacingLeft) {
  EntityRecord& e = Place(2, 140, 5);
  entityTable[0].x = 300;
  const std::vector<Made> bombs = OfType(RunAction(e, 200), 3);
  ASSERT_EQ(bombs.size(), 4u);
  const int values[4] = {-3500, -5000, 3500, 5000};
  for (int k = 0; k < 4; ++k) {
    const EffectRecord& b = bombs[k].e;
    EXPECT_EQ(bombs[k].time, 162);
    EXPECT_EQ(b.paramE, values[k]);
    EXPECT_EQ(b.paramD, 2);
    EXPECT_DOUBLE_EQ(b.x, 616);
    EXPECT_NEAR(b.y, 300 + 23.909, 1e-3);
    EXPECT_DOUBLE_EQ(b.strength, 9);
    EXPECT_DOUBLE_EQ(b.size, 0.75);
    EXPECT_EQ(b.owner, kSlot);
    EXPECT_EQ(b.side, 0);
    EXPECT_EQ(b.visual, 3);
    EXPECT_EQ(b.layer, 5);
  }
  EXPECT_EQ(e.mode, 0);
  EXPECT_EQ(e.time, 101) << "the toss ends at 211";
  EXPECT_EQ(e.facing, 0);
}

TEST(Boss1009, LeapingFanShotsByDifficulty) {
  struct Case {
    int difficulty;
    double heroineX;
    std::vector<double> fan;
    int fans;
  };
  const Case cases[] = {
      {2, 900, {70, 50, 30}, 1},
      {5, 300, {101, 112, 123, 134, 145, 156}, 2},
      {0, 900, {67, 44}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    EntityRecord& e = Place(3, 100, c.difficulty);
    entityTable[0].x = c.heroineX;
    const std::vector<Made> shots = OfType(RunAction(e, 600), 13);
    ASSERT_EQ(shots.size(), c.fan.size() * c.fans);
    for (size_t k = 0; k < shots.size(); ++k) {
      EXPECT_DOUBLE_EQ(shots[k].e.angle, c.fan[k % c.fan.size()]);
      EXPECT_DOUBLE_EQ(shots[k].e.speed, 14.0);
      EXPECT_DOUBLE_EQ(shots[k].e.size, 1.5);
      EXPECT_DOUBLE_EQ(shots[k].e.strength, 7);
      EXPECT_EQ(shots[k].e.side, 2);
    }
    EXPECT_EQ(e.mode, 0);
    EXPECT_DOUBLE_EQ(e.gravity, 0.75);
    EXPECT_DOUBLE_EQ(e.aiValues[17], c.difficulty == 5 ? 0 : 1);
  }
}

TEST(Boss1009, FireBombsThenTheBigBomberAndTheLeapOut) {
  struct Case {
    int difficulty;
    std::map<int, int> throws;  // clock -> throw value of the first bomb
  };
  const Case cases[] = {
      {0, {{162, 4387}, {192, 11070}}},
      // It turns its back at 262, so the fifth throw's first bomb flies left.
      {5, {{162, 1950}, {192, 4920}, {222, 7710}, {252, 10200}, {282, -12990}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    EntityRecord& e = Place(4, 100, c.difficulty);
    e.hp = 25;  // a fifth of the damage until the big leap
    std::vector<Made> made = RunAction(e, 1000);
    const std::vector<Made> fire = OfType(made, 78);
    ASSERT_EQ(fire.size(), 2 * c.throws.size());
    std::map<int, int> firsts;
    for (size_t k = 0; k < fire.size(); k += 2) {
      firsts[fire[k].time] = fire[k].e.paramE;
      EXPECT_EQ(fire[k + 1].e.paramE, -fire[k].e.paramE);
      EXPECT_DOUBLE_EQ(fire[k].e.strength, 14);
      EXPECT_EQ(fire[k].e.visual, 133);
    }
    EXPECT_EQ(firsts, c.throws);
    EXPECT_EQ(e.cutInCount, 1) << "the first fire bombs show the portrait";
    EXPECT_DOUBLE_EQ(e.damageScale, 0.2);
    ASSERT_EQ(e.mode, 19) << "the first fire bombs lead to the big bomber";

    entityTable[0].x = 900;
    made = RunAction(e, 1000);
    const std::vector<Made> bomber = OfType(made, 104);
    ASSERT_EQ(bomber.size(), 1u);
    EXPECT_EQ(bomber[0].time, 145);
    EXPECT_DOUBLE_EQ(bomber[0].e.x, 600 + 32);
    EXPECT_NEAR(bomber[0].e.y, 300 - 384.0 / 11 - 14, 1e-9);
    EXPECT_EQ(bomber[0].e.paramA, 300);
    EXPECT_GE(bomber[0].e.paramE, 3);
    EXPECT_LE(bomber[0].e.paramE, 35);
    EXPECT_EQ(e.super, -2);
    ASSERT_EQ(e.mode, 199);

    RunAction(e, 200);
    ASSERT_EQ(e.mode, 1999) << "landed after the hop back";
    EXPECT_EQ(e.super, -2);
    int xAt800 = 0;
    double scaleBefore = 0;
    double scaleAfter = 0;
    for (int n = 0; n < 1000 && e.mode == 1999; ++n) {
      const int time = e.time;
      Step(e);
      if (time == 222) scaleBefore = e.damageScale;
      if (time == 224) scaleAfter = e.damageScale;
      if (time == 800) xAt800 = TruncToInt(e.x);
    }
    EXPECT_DOUBLE_EQ(scaleBefore, 0.2);
    EXPECT_DOUBLE_EQ(scaleAfter, 1.0) << "once it hung above the screen";
    EXPECT_EQ(xAt800, 640 - 288) << "the heroine right of the centre: back in on the left";
    EXPECT_EQ(e.mode, 0);
    EXPECT_EQ(e.time, 101);
    EXPECT_DOUBLE_EQ(e.gravity, 0.75);
    EXPECT_EQ(e.super, 0);
  }

  // The second fire bombs: no portrait; below half health the fan shots
  // follow; variant 1 walks on.
  for (int variant : {0, 1}) {
    EntityRecord& e = Place(4, 100, 0, variant);
    e.cutInCount = 1;
    e.aiValues[19] = 1.0;
    e.hp = 40;
    RunAction(e, 1000);
    EXPECT_EQ(e.cutInCount, 1);
    EXPECT_EQ(e.mode, variant == 1 ? 0 : 3);
  }
}

TEST(Boss1009, SummonsMineDroppersAndFallingMines) {
  struct Case {
    int action;
    int difficulty;
    std::vector<int> times;
  };
  const Case droppers[] = {{5, 0, {145}}, {5, 3, {145, 155}}, {5, 5, {145, 155, 165}}};
  for (const Case& c : droppers) {
    SCOPED_TRACE(c.difficulty);
    EntityRecord& e = Place(c.action, 100, c.difficulty);
    const std::vector<Made> made = OfType(RunAction(e, 400), 79);
    std::vector<int> times;
    for (const Made& m : made) times.push_back(m.time);
    EXPECT_EQ(times, c.times);
    EXPECT_DOUBLE_EQ(made[0].e.strength, 11);
    EXPECT_DOUBLE_EQ(made[0].e.size, 2.0);
    EXPECT_EQ(made[0].e.side, 2);
    EXPECT_EQ(e.mode, 0);
  }

  EntityRecord& e = Place(10, 100, 4, 3);
  std::vector<Made> made;
  for (int n = 0; n < 600 && e.mode == 10; ++n) {
    if (e.time == 145) {
      for (int v : {3, 4, 5, 6, 7}) QueueRandomIntResult(v);
    }
    const int before = CountLive(80);
    Step(e);
    if (CountLive(80) > before) {
      for (int i = 0; i < NO_EFFECT; ++i) {
        if (effectTable[i].type == 80) made.push_back({e.time - 1, effectTable[i]});
      }
    }
  }
  ASSERT_EQ(made.size(), 5u);
  const int dx[5] = {0, 24, -24, -12, 12};
  const int delay[5] = {300, 0, 600, 500, 400};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(made[k].time, 145);
    EXPECT_DOUBLE_EQ(made[k].e.x, 632 + dx[k]);
    EXPECT_EQ(made[k].e.paramA, delay[k]);
    EXPECT_EQ(made[k].e.paramE, 3 + k);
    EXPECT_DOUBLE_EQ(made[k].e.strength, 19);
    EXPECT_EQ(made[k].e.visual, 138);
  }
  EXPECT_EQ(e.mode, 0) << "the falling mines end at 511";
}

// The whole action graph with the objects stepped by the effect update: at
// a third of its health the boss throws fire bombs first (and so summons the
// big bomber and leaps out), then tosses bombs, leaps and sends up
// mine-droppers, each attack followed by the fan shots.
class Boss1009Graph : public testing::TestWithParam<int> {};

TEST_P(Boss1009Graph, WholeActionGraphWithItsObjects) {
  EntityRecord& e = Place(0, 200, GetParam());
  e.hp = 30;
  std::set<int> actions;
  std::set<int> types;
  for (int n = 0; n < 6000 && (actions.size() < 9 || types.size() < 5); ++n) {
    Step(e);
    UpdateEffects();
    actions.insert(e.mode);
    for (int t : {3, 13, 78, 79, 104}) {
      if (CountLive(t) > 0) types.insert(t);
    }
  }
  EXPECT_EQ(actions, (std::set<int>{0, 1, 2, 3, 4, 5, 19, 199, 1999}));
  EXPECT_EQ(types, (std::set<int>{3, 13, 78, 79, 104}));
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, Boss1009Graph, testing::Range(0, 6));

}  // namespace
