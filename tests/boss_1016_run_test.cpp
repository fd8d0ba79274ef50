// Boss 1016 on a small tile world with the real entity and effect passes, at
// every difficulty: spawned on the floor between two walls, it sets out its
// table and chair, runs its intro, and is then sent into each of its actions
// in turn (the final attack included), each run until the boss is back in
// its walk. The bullets fly, burst and hit walls as in play.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "devtools/devtools.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// The live effects of the kinds the actions leave: (type, pattern) counted
// by pattern for type 21 and by type for the others.
std::set<long long> LiveKinds() {
  std::set<long long> kinds;
  for (int i = 0; i < NO_EFFECT; ++i) {
    const EffectRecord& e = effectTable[i];
    if (e.type <= 0) continue;
    kinds.insert(e.type == EFFECT_PATTERN ? e.pattern : 1000000000LL + e.type);
  }
  return kinds;
}

long long Type(int type) { return 1000000000LL + type; }

class Boss1016Run : public ::testing::TestWithParam<int> {
 protected:
  // One frame of play: the entity pass, the effect pass, the portrait
  // cut-in's course, the clock; the heroine and the boss keep their health.
  void Frame() {
    entityTable[HEROINE_SLOT].hp = entityTable[HEROINE_SLOT].maxHp;
    if (EntityRecord* boss = EntityPtr(slot_)) boss->hp = boss->maxHp;
    if (!IsWorldFrozen()) {
      UpdateEntities();
      frame += 1;
    }
    UpdateEffects();
    DrawTalkScene();
    for (long long kind : LiveKinds()) seen_.insert(kind);
  }

  // Runs frames while the boss stays in the mode (at most limit frames);
  // the frames run.
  int RunWhileIn(int mode, int limit) {
    const EntityRecord& boss = entityTable[slot_];
    int frames = 0;
    while (boss.mode == mode && frames < limit) {
      Frame();
      ++frames;
      EXPECT_GT(boss.x, 128) << "inside the walls";
      EXPECT_LT(boss.x, 1280);
      EXPECT_LT(boss.y, 1280) << "above the floor";
    }
    return frames;
  }

  int slot_ = -1;
  std::set<long long> seen_;
};

TEST_P(Boss1016Run, SetsUpAndRunsEveryActionOnTheFloor) {
  const int d = GetParam();
  StartPlayOnFloor();
  FillShape(1, 1, 10, 19, SHAPE_SOLID);    // the left wall, x 64..127
  FillShape(20, 20, 10, 19, SHAPE_SOLID);  // the right wall, x 1280..1343
  RegisterBehaviours();
  RegisterEffectBehaviours();
  ClearRandomIntQueue();
  saveRecord.difficulty = d;
  currentArea = 8;
  bossRushActive = missionActive = arenaState = atArea = 0;
  camX = 0;
  camY = -660;  // the floor at screen y 620
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x = 960;

  slot_ = SpawnEntity(1016, 640, 1200, FIRST_SPAWN_SLOT);
  ASSERT_EQ(slot_, FIRST_SPAWN_SLOT);
  EntityRecord& boss = entityTable[slot_];
  boss.active = 1;
  boss.boss = 1;
  Frame();
  EXPECT_EQ(entityTable[5].typeCode, 1017) << "the table";
  EXPECT_EQ(entityTable[6].typeCode, 1017) << "the chair";
  EXPECT_DOUBLE_EQ(entityTable[6].aiValues[0], 1);
  EXPECT_EQ(boss.mode, 100);
  boss.time = 51;  // its scene is over: the bar fills
  EXPECT_GT(RunWhileIn(100, 600), 40) << "the intro waits for its bar and then to 151";
  ASSERT_EQ(boss.mode, 101);
  EXPECT_EQ(conversationId, 1299);
  conversationId = 0;
  EXPECT_LE(boss.air, 1) << "on the floor";
  boss.aliveFrames = 500;  // a fight's intro scene runs longer: old enough to jump

  struct Action {
    int mode;
    int limit;
    std::vector<long long> leaves;  // kinds of effects seen while it ran
  };
  const Action actions[] = {
      {102, 400, {}},
      {103, 300, {-6}},
      {104, 400, {-6}},
      {105, 400, {-7}},
      {106, 300, {-6}},
      {110, 1500, {543346, Type(71)}},
      {111, 900, {543347}},
      {112, 1200, {-933, -934}},
      {113, 300, {Type(44)}},
      {150, 6000, {22243420, 22243421, 22243422, 1500000, 22223422, -12357, -1237, Type(74), 52, 111}},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.mode);
    boss.mode = a.mode;
    ResetActionClock(slot_);
    boss.aiValues[12] = 0;  // a beam that does not repeat
    seen_.clear();
    bool flew = false;
    int frames = 0;
    while (boss.mode == a.mode && frames < a.limit) {
      frames += RunWhileIn(a.mode, 1);
      flew = flew || boss.air > 1;
    }
    EXPECT_LT(frames, a.limit) << "the action ended";
    EXPECT_TRUE(boss.mode == 101 || (a.mode == 102 && boss.mode >= 103 && boss.mode <= 105)) << boss.mode;
    if (a.mode == 102 || (a.mode >= 110 && a.mode != 113)) {
      EXPECT_TRUE(flew);
      EXPECT_LE(boss.air, 1) << "back on the ground";
    }
    for (long long kind : a.leaves) EXPECT_TRUE(seen_.count(kind)) << "no effect of kind " << kind;
    if (a.mode == 113) {
      EXPECT_TRUE(boss.statusTimers[11] > 0 || boss.statusTimers[12] > 0);
    }
    if (a.mode == 150) {
      EXPECT_EQ(boss.cutInCount, 1);
      EXPECT_DOUBLE_EQ(boss.aiValues[15], 5);
    }
    // Back to the walk for the next one.
    boss.mode = 101;
    ResetActionClock(slot_);
  }
}

INSTANTIATE_TEST_SUITE_P(EachDifficulty, Boss1016Run, ::testing::Range(0, 6));

// The blast of the self-buff reaches the heroine standing at the boss in the
// real passes: it takes none of her health and leaves only its status (its
// paramA: 8 with the attack buff, 0 with the defence buff) for 350 frames.
TEST(Boss1016SelfBuffBlast, StrikesTheHeroineWithItsStatusAndNoDamage) {
  for (double buffs : {1.0, 9.0}) {
    SCOPED_TRACE(buffs);
    StartPlayOnFloor();
    RegisterBehaviours();
    RegisterEffectBehaviours();
    ClearRandomIntQueue();
    saveRecord.difficulty = 3;
    currentArea = 8;
    bossRushActive = missionActive = arenaState = atArea = 0;
    camX = 0;
    camY = -660;
    noContactDamage = 1;  // the boss's body on hers: only the blast may touch her
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    const int slot = SpawnEntity(1016, TruncToInt(heroine.x), TruncToInt(heroine.y), FIRST_SPAWN_SLOT);
    ASSERT_EQ(slot, FIRST_SPAWN_SLOT);
    EntityRecord& boss = entityTable[slot];
    boss.active = 1;
    boss.boss = 1;
    boss.aliveFrames = 500;
    boss.aiValues[0] = 1.0;  // its table and chair are out
    boss.aiValues[19] = buffs;
    boss.mode = 113;
    boss.time = 166;
    auto frame1 = [] {
      UpdateEntities();
      frame += 1;
      UpdateEffects();
    };
    frame1();  // her health settles to her maximum
    ASSERT_EQ(FindEffectOfType(44), NO_EFFECT);
    const int hpBefore = heroine.hp;
    ASSERT_GT(hpBefore, 0);
    const int damageBefore = saveRecord.damageTaken;
    const int status = buffs == 9.0 ? 8 : 0;
    bool struck = false;
    for (int f = 0; f < 40 && !struck; ++f) {
      frame1();
      struck = heroine.statusTimers[status] > 0;
    }
    ASSERT_TRUE(struck) << "the blast reached her";
    EXPECT_GT(heroine.godMode, 0) << "a hit";
    EXPECT_EQ(heroine.hp, hpBefore) << "no damage";
    EXPECT_EQ(saveRecord.damageTaken, damageBefore);
    EXPECT_GT(heroine.statusTimers[status], 340);
    EXPECT_LE(heroine.statusTimers[status], 350);
    for (int s = 0; s < 43; ++s) {
      if (s != status) {
        EXPECT_EQ(heroine.statusTimers[s], 0) << "status " << s;
      }
    }
    EXPECT_GT(boss.statusTimers[buffs == 9.0 ? 11 : 12], 0) << "its own buff";
    noContactDamage = 0;
  }
}

}  // namespace
