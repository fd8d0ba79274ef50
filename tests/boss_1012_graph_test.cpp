// Boss 1012 of either form, at every difficulty, run by the real entity and
// effect updates over a floor of tiles through every action of its graph:
// hops, walks, choices, volleys, leaps and rains, the dash series and both
// final sequences, each to its end. Where a choice would be long in coming
// the test makes it through the boss's own fields (its action with a fresh
// clock, or the counter the choice reads); the actions then run by
// themselves, moving the boss for real (the dashes take it off the screen).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// The arena: the floor of the tile world (its top at y 1280) seen 660 px
// down the screen, the screen over x 640..1920 with a wall just beyond each
// edge.
constexpr int kFloorTop = 1280;
constexpr int kCamX = -640;
constexpr int kCamY = 660 - kFloorTop;
constexpr int kAsChosen = -1000;        // the boss chooses the action itself

// The actions the boss may pass within one frame (a frame may hold two of
// its steps): the second choice chooses in its first step, and the second
// form's cross volley hands over to it at once.
bool Fleeting(int id, int mode) { return mode == 12 || (id == 1 && mode == 5); }

struct Leg {
  const char* what;
  int action;                            // made with a fresh clock, or kAsChosen
  std::function<void(EntityRecord&)> set;  // fields set before (health, counters)
  std::vector<std::set<int>> way;        // the actions entered after the first
};

std::string Describe(const std::vector<int>& modes) {
  std::string s;
  for (int m : modes) s += std::to_string(m) + " ";
  return s;
}

class Boss1012Graph : public testing::TestWithParam<std::tuple<int, int>> {
 protected:
  void SetUp() override {
    StartPlayOnFloor();
    FillShape(9, 9, 0, 19, SHAPE_SOLID);
    FillShape(30, 30, 0, 19, SHAPE_SOLID);
    for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
    InvalidateEffectSlotIndex();
    RegisterEffectBehaviours();
    ClearRandomIntQueue();
    camX = kCamX;
    camY = kCamY;
    bossRushActive = 0;
    bossBattle = 1;  // the fight is on: no townsfolk idling
    autoTalkMode = 0;
    hueTint = TintFade{};
    saveRecord.difficulty = std::get<1>(GetParam());
    entityTable[HEROINE_SLOT].x = 640 - kCamX;
    slot_ = SpawnEntity(1012, 1040 - kCamX, kFloorTop - 40, FIRST_SPAWN_SLOT);
    ASSERT_GE(slot_, FIRST_SPAWN_SLOT);
    EntityRecord& boss = Boss();
    boss.id = std::get<0>(GetParam());
    boss.boss = 2;
    boss.active = 1;
    boss.hp = boss.maxHp = 100000;
    boss.time = 51;  // its scene is over: the bar fills
  }

  EntityRecord& Boss() { return entityTable[slot_]; }

  // One frame: the entities, then the effects. The heroine stands and takes
  // it, and the boss keeps the share of its health the test gives it.
  void Frame() {
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    heroine.hp = heroine.maxHp;
    if (Boss().time >= 100) Boss().hp = Boss().maxHp * healthPercent_ / 100;
    heroine.x = 640 - kCamX;
    frame += 1;
    UpdateEntities();
    UpdateEffects();
    cutInTimer = 0;
    const EntityRecord& boss = Boss();
    const double screenX = boss.x + camX;
    leftScreen_ = leftScreen_ || screenX < -160;
    rightScreen_ = rightScreen_ || screenX > 1280 + 160;
  }

  // Runs the leg: the action made (or the choice left to the boss), then
  // frames until the boss has entered as many actions as the way names. A
  // dash or a pass begun again counts as entered again.
  void Run(const Leg& leg, int limit = 6000) {
    SCOPED_TRACE(leg.what);
    EntityRecord& boss = Boss();
    if (leg.action != kAsChosen) {
      Settle();
      // A clear field: what the action before left flying is gone.
      for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
      InvalidateEffectSlotIndex();
    }
    if (leg.set) leg.set(boss);
    if (leg.action != kAsChosen) {
      boss.mode = leg.action;
      boss.time = 100;
      boss.atkF = 0;
    }
    std::vector<int> entered;
    reached_.insert(boss.mode);
    for (int f = 0; f < limit && entered.size() < leg.way.size(); ++f) {
      const int mode = boss.mode;
      const int time = boss.time;
      Frame();
      ASSERT_EQ(boss.typeCode, 1012);
      const bool again = (mode == 53 || mode == 54) && boss.mode == mode && boss.time < time;
      if (boss.mode != mode || again) {
        reached_.insert(boss.mode);
        if (!Fleeting(boss.id, boss.mode)) entered.push_back(boss.mode);
      }
    }
    ASSERT_EQ(entered.size(), leg.way.size()) << "the way was not finished: " << Describe(entered);
    for (std::size_t k = 0; k < entered.size(); ++k) {
      EXPECT_TRUE(leg.way[k].count(entered[k])) << "entry " << k << " of " << Describe(entered);
    }
  }

  // Frames until the boss enters the action (within limit frames).
  void RunUntil(int action, int limit) {
    EntityRecord& boss = Boss();
    for (int f = 0; f < limit && boss.mode != action; ++f) {
      Frame();
      reached_.insert(boss.mode);
    }
    ASSERT_EQ(boss.mode, action);
  }

  // A dash series begun runs to its end before the test makes the next
  // action.
  void Settle() {
    EntityRecord& boss = Boss();
    const auto inSeries = [&boss] { return boss.mode == 52 || boss.mode == 53 || boss.mode == 54 || boss.mode == 60; };
    if (!inSeries()) return;
    for (int f = 0; f < 4000 && (boss.mode == 52 || boss.mode == 53 || boss.mode == 54 || boss.mode == 60); ++f) {
      Frame();
      reached_.insert(boss.mode);
    }
    ASSERT_EQ(boss.mode, 8) << "the series ends in the run";
    leftScreen_ = rightScreen_ = false;
  }

  // The dash series off the screen and back: it lands on the floor inside
  // the screen.
  void ExpectCrossedAndLanded() {
    EXPECT_TRUE(leftScreen_ && rightScreen_) << "it flew off both sides";
    const EntityRecord& boss = Boss();
    EXPECT_GT(boss.x + camX, 0);
    EXPECT_LT(boss.x + camX, 1280);
    EXPECT_LE(boss.air, 1) << "on the floor";
    leftScreen_ = rightScreen_ = false;
  }

  // Runs a final sequence already begun to its recovery: a damage reduction
  // holds while the screen is dark and ends with the sequence for good; the
  // turrets are counted in glowAlpha.
  void ExpectFinal(int turrets, const char* what) {
    const bool reduced = Boss().aiValues[15] <= 0 && healthPercent_ <= 25;
    SCOPED_TRACE(what);
    EntityRecord& boss = Boss();
    const int glowBefore = boss.glowAlpha;
    ASSERT_TRUE(boss.mode == 777 || boss.mode == 987) << boss.mode;
    int darkFrames = 0;
    for (int f = 0; f < 4000 && boss.mode != 877; ++f) {
      Frame();
      if (hueTint.targetAlpha == 255) {
        darkFrames += 1;
        EXPECT_DOUBLE_EQ(boss.damageScale, reduced ? 0.2 : 1.0) << "time " << boss.time;
      }
    }
    ASSERT_EQ(boss.mode, 877);
    EXPECT_GT(darkFrames, 800);
    EXPECT_EQ(hueTint.targetAlpha, 0) << "the tint off at the end";
    EXPECT_EQ(boss.glowAlpha - glowBefore, turrets);
    EXPECT_DOUBLE_EQ(boss.aiValues[15], 5);
    Run({"after the final sequence", kAsChosen, nullptr, {{8}}});
    EXPECT_DOUBLE_EQ(boss.damageScale, 1.0) << "no reduction any more at a fifth of its health";
  }

  void ExpectReached(const std::set<int>& actions) {
    for (int m : actions) EXPECT_TRUE(reached_.count(m)) << "never in action " << m;
  }

  int slot_ = -1;
  int healthPercent_ = 100;
  std::set<int> reached_;
  bool leftScreen_ = false;
  bool rightScreen_ = false;
};


// What a recovery chooses: a hop or a walk, the run at every third, an
// attack at every fifth, the row of pillars at the third.
const std::set<int> kAfterRecovery{-2, -1, 0, 5, 6, 8, 27};

// The attack after the hops and walks: the cross volley or the fan sweep
// (the second form's cross volley hands over at once to its dash series).
std::set<int> AttackAfterMoving(bool first) { return first ? std::set<int>{5, 6} : std::set<int>{6, 52}; }

TEST_P(Boss1012Graph, EveryAttackToItsEnd) {
  const bool first = std::get<0>(GetParam()) == 0;
  const std::set<int> kAttack = AttackAfterMoving(first);
  // What the second choice chooses: the dash series, the arcing spread or
  // the row of pillars (the first form), the dash series at full health
  // (the second).
  const std::set<int> kSecondChoice = first ? std::set<int>{27, 30, 52} : std::set<int>{52};

  Run({"intro and hops", kAsChosen, nullptr, {kAttack}}, 3000);
  Run({"recovery", 7, nullptr, {kAfterRecovery}});
  Run({"slow walk", -1, nullptr, {kAttack}});
  Run({"walk", -2, nullptr, {kAttack}});
  Run({"long hops to the meteor rain", 14, nullptr, {{13}, {0}}});
  Run({"ring jump", 3, nullptr, {{0}}});
  Run({"flame stream", 4, nullptr, {kSecondChoice}});
  Run({"fan sweep", 6, nullptr, {{7}}});
  Run({"reversing rings, then the aimed stream", 9, nullptr, {{10}, {7}}});
  Run({"trail shot", 20, nullptr, {kSecondChoice}});
  Run({"arcing spread", 30, nullptr, {{7}}});
  Run({"row of pillars", 27, nullptr, {{7}}});
  if (first) {
    Run({"cross volley", 5, nullptr, {{7}}});
    // Outside placement 2 the first form does the ring jump, the flame
    // stream or the cross volley in place of the second form's actions, and
    // the trail shot in place of the pillar drops.
    for (int action : {50, 51, 54, 60, 61, 62}) {
      Run({"a second-form action", action, nullptr, {{3, 4, 5}, {0, 7, 27, 30, 52}}});
    }
    Run({"pillar drops", 11, nullptr, {{20}, kSecondChoice}});
  } else {
    Run({"cross volley hands over at once", 5, nullptr, {{52}}});
    Run({"pillar drops", 11, nullptr, {{7}}});
    Run({"rain lattice", 50, nullptr, {{7}}});
    Run({"triple jump", 51, nullptr, {{8}}});
    Run({"growing trail shot", 61, nullptr, {{52}}});
    Run({"triple burst", 62, nullptr, {{52}}});
  }
  std::set<int> expected{-2, -1, 0, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 20, 27, 30};
  if (!first) expected.insert({8, 11, 50, 51, 61, 62});
  ExpectReached(expected);
}

TEST_P(Boss1012Graph, DashSeriesAndFinalSequences) {
  const bool first = std::get<0>(GetParam()) == 0;
  EntityRecord& boss = Boss();
  Run({"intro and hops", kAsChosen, nullptr, {AttackAfterMoving(first)}}, 3000);
  if (first) {
    // The run chooses the second choice, which starts the dash series: three
    // dashes at its own height, then the run.
    Run({"run, second choice, dash series", 8,
         [](EntityRecord& e) {
           e.aiValues[18] = 0;  // the run's choice: the second choice
           e.aiValues[19] = 0;  // the second choice's: the dash series
         },
         {{52}, {53}, {53}, {53}, {8}}});
    ExpectCrossedAndLanded();
    Run({"second choice, arcing spread", 12, [](EntityRecord& e) { e.aiValues[19] = 1; }, {{30}, {7}}});
    // At a fifth of its health, once its portrait has shown, the first
    // action it starts on the ground turns into final sequence A.
    Run({"recovery into final sequence A", 7,
         [this](EntityRecord& e) {
           healthPercent_ = 20;
           e.cutInCount = 1;
         },
         {}});
    RunUntil(777, 3000);
    ExpectFinal(3, "final sequence A");
    // Sequence B (its choice comes round only in long fights) with the
    // reduction already over.
    Run({"final sequence B", 987, nullptr, {}});
    ExpectFinal(6, "final sequence B");
  } else {
    // A pass (the heroine's even x), the pause off screen and the last dash.
    Run({"second choice, pass, pause, last dash", 12, nullptr, {{52}, {54}, {60}, {53}, {8}}});
    ExpectCrossedAndLanded();
    // At half health the run's choice starts the scripted series: five
    // passes, then three dashes.
    Run({"run into the scripted series", 8,
         [this](EntityRecord& e) {
           healthPercent_ = 50;
           e.aiValues[10] = 3;
         },
         {{52}, {54}, {54}, {54}, {54}, {54}, {53}, {53}, {53}, {8}}});
    ExpectCrossedAndLanded();
    EXPECT_DOUBLE_EQ(boss.aiValues[11], 100);
    // The next count of the same choice, at a fifth of its health: sequence
    // B, its portrait first.
    Run({"run into final sequence B", kAsChosen, [this](EntityRecord&) { healthPercent_ = 20; }, {{987}}});
    ExpectFinal(6, "final sequence B");
    EXPECT_EQ(boss.cutInCount, 1) << "its portrait";
    // Sequence A is the first form's; made, the second runs it alike.
    Run({"final sequence A", 777, [](EntityRecord& e) { e.aiValues[15] = 0; }, {}});
    ExpectFinal(3, "final sequence A");
  }
  std::set<int> expected{8, 52, 53, 777, 877, 987};
  if (!first) expected.insert({54, 60});
  ExpectReached(expected);
}

INSTANTIATE_TEST_SUITE_P(EachFormAndDifficulty, Boss1012Graph,
                         testing::Combine(testing::Values(0, 1), testing::Range(0, 6)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                           return std::string(std::get<0>(info.param) == 0 ? "FirstForm" : "SecondForm") +
                                  "Difficulty" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
