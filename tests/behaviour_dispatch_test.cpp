// The behaviour dispatch: the contact damage of each row, types without a
// row, the clocks around the call, player slots and the companion lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "behaviours/behaviours.h"
#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/player.h"
#include "events/events.h"
#include "resources/save_files.h"

namespace {

// Past every timeline's first rules; -7 marks a contact damage not written.
EntityRecord& PlaceEntity(int slot, int type, int id) {
  // With both clocks at 500, one step shows as 501. No formula tested below yields -7, so a field
  // that still reads -7 was left alone.
  EntityRecord& e = PlaceActor(slot, type, id, 500);
  e.attackPower = -7;
  return e;
}

TEST(BehaviourDispatch, ContactDamageOfEachRuleAndNoneWithoutARow) {
  struct Case {
    const char* name;
    int type;
    int id;
    std::function<void()> setup;
    int damage;
  };
  auto none = [] {};
  // The ids make the arithmetic show: 4.8 * 3 + 5 = 19.4 is cut to 19. For 1097 the expected value
  // is -2^31 + 7, so the product with 2^30 has to wrap in 32 bits instead of saturating or
  // widening.
  const Case cases[] = {
      {"plain row", 1001, 0, none, 7},
      {"1096: trunc(4.8 id + 5)", 1096, 3, none, 19},
      {"1098: 13 id + 9", 1098, 2, none, 35},
      {"1097 of a map id of 2^30: wraps as 32 bits do", 1097, 1 << 30, none, -2147483641},
      {"1013: 7 id + 18", 1013, 2, none, 32},
      {"1116 at difficulty 0", 1116, 0, [] { saveRecord.difficulty = 0; }, 50},
      {"1116 at difficulty 5", 1116, 0, [] { saveRecord.difficulty = 5; }, 175},
      {"1146 id 0 with 32 town members",
       1146, 0,
       [] {
         for (int& member : saveRecord.roster) member = 1;
       },
       113},
      {"1146 id 2", 1146, 2, none, 57},
      {"1145 outside a boss battle", 1145, 0, none, 8},
      {"1145 in a boss battle", 1145, 0, [] { bossBattle = 1; }, 44},
      {"the heroine keeps her own", 1, 0, none, -7},
      {"wave enemy 1129 has no row", 1129, 0, none, -7},
      {"type 1099 has a row before its behaviour", 1099, 0, none, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartEffectWorld();
    // setup has to follow the world start, so that the values it sets are in force when the step
    // computes the damage.
    c.setup();
    EntityRecord& e = PlaceEntity(10, c.type, c.id);
    RunBehaviourStep(10);
    EXPECT_EQ(e.attackPower, c.damage);
    if (FindBehaviour(c.type) == nullptr) {  // a behaviour may move its own clock
      EXPECT_EQ(e.time, 501);
    }
    EXPECT_EQ(e.aliveFrames, 501);
  }
}

TEST(BehaviourDispatch, RegistrationRefusesTypesWithoutARowAndSecondRows) {
  EXPECT_EQ(RegisterBehaviours(), 0) << "the list of families is sound";
  EXPECT_FALSE(RegisterBehaviour(1129, [](int) {}));
  EXPECT_FALSE(RegisterBehaviour(1096, [](int) {})) << "1096 already has its behaviour";
  // 1099 has a row, as the damage cases above show, so the null function is what gets it refused.
  EXPECT_FALSE(RegisterBehaviour(1099, nullptr));
  EXPECT_EQ(FindBehaviour(1111), &UpdateEnemy1096);
  EXPECT_EQ(FindBehaviour(1105), &UpdateEnemy1103);
  EXPECT_EQ(FindBehaviour(1129), nullptr);
  EXPECT_TRUE(HasBehaviourRow(1147));
  EXPECT_FALSE(HasBehaviourRow(1148));
}

// The dispatch adds one to the clock after the behaviour has run, so a value stored by a behaviour
// reads one higher at its next step. With id 1 the leap speed is 4 * 1 + 16 = 20, negative because
// up is towards smaller y.
TEST(BehaviourDispatch, AResetClockReads101AtTheNextStep) {
  StartEffectWorld();
  entityTable[0].y = 0;  // the heroine far above
  EntityRecord& e = PlaceEntity(10, 1145, 1);
  e.time = 20;
  RunBehaviourStep(10);
  EXPECT_EQ(e.time, 101) << "the leap sets 100, the dispatch adds one";
  EXPECT_DOUBLE_EQ(e.ySpeed, -20) << "4 id + 16";
}

TEST(BehaviourDispatch, APlayerSlotGetsOnlyItsBodySetUp) {
  StartEffectWorld();
  EntityRecord& e = PlaceEntity(2, 1096, 6);
  e.time = 10;
  e.facing = 0;
  // The heroine stands to the right while the entity faces 0, so a turn would show. The body still
  // follows the id: trunc(10 * 3.0 * 1.66) = trunc(49.8) = 49.
  entityTable[0].x = 2000;
  RunBehaviourStep(2);
  EXPECT_DOUBLE_EQ(e.scale, 1.66);
  EXPECT_EQ(e.hitWidth, TruncToInt(10 * 3.0 * 1.66));
  EXPECT_EQ(e.hitOffsetY, 72);
  EXPECT_EQ(e.facing, 0) << "no timeline: it does not turn to the heroine";
  EXPECT_EQ(e.ySpeed, 0) << "no jump";
  EXPECT_EQ(e.time, 11);
}

// sizeUnit is shared between behaviours, and a dispatch puts it back to 3.0 even for a type
// without a row such as 1129. For id 7 it ends as 2.5 * 2.25 = 5.625, and the sprite measures 64 *
// 5.625 * 2.25 = 810.
TEST(BehaviourDispatch, SizeUnitStaysAsTheBehaviourLeftItUntilTheNextDispatch) {
  StartEffectWorld();
  EntityRecord& e = PlaceEntity(10, 1098, 7);
  RunBehaviourStep(10);
  EXPECT_DOUBLE_EQ(sizeUnit, 2.5 * 2.25);
  EXPECT_DOUBLE_EQ(e.spriteSize, 64 * 2.5 * 2.25 * 2.25);
  PlaceEntity(11, 1129, 0);
  RunBehaviourStep(11);
  EXPECT_DOUBLE_EQ(sizeUnit, 3.0);
}

TEST(BehaviourDispatch, TheHeroineRowRunsHerBehaviourAtUnitThreeAndKeepsHerDamage) {
  EXPECT_EQ(RegisterBehaviours(), 0);
  EXPECT_EQ(FindBehaviour(1), &UpdateHeroine);
  StartEffectWorld();
  EntityRecord& e = PlaceEntity(0, 1, 0);
  e.attackPower = 33;
  e.scale = 1.0;
  e.hp = e.maxHp = 50;
  // A stale 2.0 would give a sprite of 64 * 2.0 = 128, so 192 shows that the unit was reset before
  // she was measured.
  sizeUnit = 2.0;  // as another behaviour left it
  RunBehaviourStep(0);
  EXPECT_EQ(e.attackPower, 33) << "her contact damage is her own";
  EXPECT_DOUBLE_EQ(e.spriteSize, 192) << "measured at the dispatched unit 3.0";
  EXPECT_EQ(e.bodyTop, 54);
  EXPECT_EQ(e.time, 1) << "her behaviour holds time at 0, the dispatch adds one";
  EXPECT_EQ(e.aliveFrames, 501);
}

TEST(BehaviourDispatch, CompanionLookupAndRemoval) {
  StartEffectWorld();
  EXPECT_FALSE(HasCompanionEffect(0, 1)) << "no companion: nothing changes";
  EffectArgs a;
  a.type = EFFECT_COMPANION;
  a.owner = 1;
  // The other slot's companion is spawned first, so the lookup has to match the owner and not take
  // the first companion it meets. With 1 as second argument a successful lookup also sets life to
  // 0.
  const int other = Spawn(a);
  a.owner = 0;
  const int mine = Spawn(a);
  ASSERT_GE(mine, 0);
  EXPECT_TRUE(HasCompanionEffect(0, 0));
  EXPECT_EQ(effectTable[mine].life, 255);
  EXPECT_TRUE(HasCompanionEffect(0, 1));
  EXPECT_EQ(effectTable[mine].life, 0);
  EXPECT_EQ(effectTable[other].life, 255) << "another slot's companion stays";
  EXPECT_FALSE(HasCompanionEffect(2, 0));
}

}  // namespace
