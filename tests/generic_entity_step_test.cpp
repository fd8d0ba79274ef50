// The generic entity step on real tables, stepped directly: the boss bar,
// pending healing, regeneration, the temporary scale, item use, the boost
// gauge, a stunned entity's fall and the view's edges.
#include <gtest/gtest.h>

#include <functional>

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// Each test rebuilds a small tile world, sets a few fields of one entity, steps that entity
// directly without a game loop, and compares the fields afterwards. The tables, game mode, frame
// counter and boss-rush values are globals shared by the tests, so this reset has to come before
// any case's own values or it would wipe them. Table-driven tests reset once per row, which keeps
// rows independent of each other. The view test is the exception to stepping: it calls the view
// rule alone, so no movement blurs the result.
void ResetStepWorld() {
  ResetTileWorld();
  gameMode = GAME_MODE_PLAY;
  playMode = 0;
  frame = 0;
}

// The loop itself leaves the global frame counter alone, so effects counted over many steps here
// have to run on the entity's own timers.
void Steps(int slot, int count) {
  for (int k = 0; k < count; ++k) StepEntity(slot, 0);
}

TEST(GenericEntityStep, BossBarFillsAtTheEndOfTheIntro) {
  HeadlessKit kit;  // the fill sound
  ASSERT_TRUE(kit.ok());
  struct BarCase {
    const char* name;
    int bossRush;
    int gain;       // hit points per step
    int fullStep;   // the step on which the bar is full
  };
  // The gain is a truncated division of 7100: 7100 / 71 = 100 and 7100 / 56 = 126. Starting from 1
  // hit point, 70 story steps give 7001 and the 71st would give 7101, cut to 7100. In boss rush 56
  // steps give 7057 and the 57th reaches the cap.
  const BarCase cases[] = {
      {"story: maxHp / 71", 0, 100, 71},
      {"boss rush: maxHp / 56", 1, 126, 57},
  };
  for (const BarCase& c : cases) {
    ResetStepWorld();
    bossRushActive = c.bossRush;
    const int slot = PlaceEnemy(640, 300);
    EntityRecord& boss = entityTable[slot];
    boss.boss = 1;
    boss.maxHp = 7100;
    boss.hp = 1;
    // At 51 the first step already fills and moves the time to 60; the time is checked again only
    // when the full bar releases it to 100.
    boss.time = 51;
    Steps(slot, 1);
    EXPECT_EQ(boss.hp, 1 + c.gain) << c.name;
    EXPECT_EQ(boss.time, 60) << c.name;
    EXPECT_EQ(boss.hpTrail, boss.hp) << c.name;
    // One step is already done, so this stops exactly one short of full, where barReady must still
    // be 0.
    Steps(slot, c.fullStep - 2);
    EXPECT_EQ(boss.hp, 1 + (c.fullStep - 1) * c.gain) << c.name;
    EXPECT_EQ(boss.barReady, 0) << c.name;
    Steps(slot, 1);
    EXPECT_EQ(boss.hp, 7100) << c.name;
    EXPECT_EQ(boss.time, 100) << c.name;
    EXPECT_EQ(boss.barReady, 1) << c.name;
    EXPECT_EQ(boss.hpTrail2, 7100) << c.name;
    // Cleared by hand so that the boss-rush rate cannot leak into later tests.
    bossRushActive = 0;
  }
}

struct HealCase {
  const char* name;
  std::function<void(EntityRecord&)> setUp;
  int steps;
  // Measured from the hit points left by setUp, not from the default of 100.
  int hpGain;
};

TEST(GenericEntityStep, PendingHealingRegenerationAndItems) {
  const HealCase cases[] = {
      {"healPending 32: one a step", [](EntityRecord& e) { e.healPending = 32; }, 1, 1},
      {"healPending 330: ten on the first step", [](EntityRecord& e) { e.healPending = 330; }, 1, 10},
      {"healPending 32 runs out in 32 steps", [](EntityRecord& e) { e.healPending = 32; }, 40, 32},
      // Regeneration ticks every 10th frame of its timer: 60 ticks in 600 steps.
      {"regeneration at 0.1: every second tick", [](EntityRecord& e) { e.statusTimers[13] = 601; }, 600, 30},
      {"regeneration above 0.8: the 60th tick only",
       [](EntityRecord& e) {
         e.hp = 900;
         e.statusTimers[13] = 601;
       },
       600, 1},
      // At exactly 0.2 every second tick counts; one hit point later only every 6th.
      {"regeneration at exactly 0.2",
       [](EntityRecord& e) {
         // 200 of 1000 is exactly 0.2. The second tick heals one point, which lifts the ratio over
         // the limit; after that ticks 6, 12 and so on to 60 add ten more, 11 in all.
         e.hp = 200;
         e.statusTimers[13] = 601;
       },
       600, 11},
      {"regeneration needs more than 1 hp",
       [](EntityRecord& e) {
         e.hp = 1;
         e.statusTimers[13] = 601;
       },
       600, 0},
  };
  for (const HealCase& c : cases) {
    ResetStepWorld();
    const int slot = PlaceEnemy(640, 300);
    EntityRecord& e = entityTable[slot];
    e.maxHp = 1000;
    e.hp = 100;
    // Runs after the defaults so that a case can replace hp, and before the starting value is
    // read.
    c.setUp(e);
    const int before = e.hp;
    Steps(slot, c.steps);
    EXPECT_EQ(e.hp - before, c.hpGain) << c.name;
  }
}

TEST(GenericEntityStep, RegenerationCountsItsTicksNegativeInStatus27) {
  ResetStepWorld();
  const int slot = PlaceEnemy(640, 300);
  EntityRecord& e = entityTable[slot];
  e.statusTimers[13] = 601;
  // The timer drops before it is tested, so 601 gives 600, 590 and so on down to 10 within these
  // steps: 60 ticks.
  Steps(slot, 600);
  EXPECT_EQ(e.statusTimers[27], -60);
  eventId = 300;  // no status acts during an event
  e.statusTimers[13] = 601;
  // Without the event these 100 steps would hold ten more ticks.
  Steps(slot, 100);
  EXPECT_EQ(e.statusTimers[27], -60);
}

TEST(GenericEntityStep, TemporaryScaleHoldsAtItsFloorFor900Steps) {
  ResetStepWorld();
  const int slot = PlaceEnemy(640, 300);
  EntityRecord& e = entityTable[slot];
  e.tempScale = 0.1;
  Steps(slot, 1);
  EXPECT_DOUBLE_EQ(e.tempScale, 0.15);
  // With the step above this makes 900 at the floor; the next one restores full size.
  Steps(slot, 899);
  EXPECT_DOUBLE_EQ(e.tempScale, 0.15) << "900 steps";
  Steps(slot, 1);
  EXPECT_DOUBLE_EQ(e.tempScale, 1.0);
  EXPECT_EQ(e.tempScaleTimer, 0);
}

struct ItemCase {
  const char* name;
  int slot;
  double id;              // aiValues[18]
  int item;               // the item count watched
  int countAfter;
  int healPendingAfter;
};

TEST(GenericEntityStep, ItemUseAtTheEndOfTheAction) {
  // Healing is a truncated share of maxHp 50: three tenths is 15, and three quarters is 37.5,
  // stored as 37.
  const ItemCase cases[] = {
      {"quick item 39: the whole maxHp", HEROINE_SLOT, 39, 39, 1, 50},
      {"quick item 37: three tenths", HEROINE_SLOT, 37, 37, 1, 15},
      {"quick item 38: three quarters", HEROINE_SLOT, 38, 38, 1, 37},
      // On other slots the value is their level: it may name any item, or none.
      {"an enemy's level 3 uses up item 3", 5, 3.5, 3, 1, 0},
      {"an id past the items uses up nothing", 5, 500, 500, 2, 0},
      {"a negative id uses up nothing", 5, -7, 0, 2, 0},
  };
  for (const ItemCase& c : cases) {
    ResetStepWorld();
    // The returned slot is not used: the rows name slot 5, so they rely on the first enemy after a
    // reset landing there.
    if (c.slot != HEROINE_SLOT) PlaceEnemy(640, 300);
    EntityRecord& e = entityTable[c.slot];
    e.maxHp = 50;
    e.hp = 10;
    e.atkF = 16099;
    e.super = 3;
    e.aiValues[18] = c.id;
    saveRecord.items[c.item] = 2;
    StepEntity(c.slot, 0);
    EXPECT_EQ(saveRecord.items[c.item], c.countAfter) << c.name;
    EXPECT_EQ(e.healPending, c.healPendingAfter) << c.name;
    EXPECT_EQ(e.aiValues[18], 0) << c.name;
    EXPECT_EQ(e.super, 0) << c.name;
  }
}

struct BoostGaugeCase {
  const char* name;
  int boostItems;  // count of item 33
  int gpPots;
  int frame;
  int gaugeBefore;
  int gaugeAfter;
};

TEST(GenericEntityStep, BoostGaugeFillsAndIsCapped) {
  // An odd frame gives 2 and an even one 1, with 1 more when the pots' turn comes: frame 25 with
  // one pot gives 2 + 1 = 3. In the capped row 7199 + 2 would be 7201.
  const BoostGaugeCase cases[] = {
      {"odd frame, no pots", 1, 0, 7, 0, 2},
      {"even frame, no pots", 1, 0, 8, 0, 1},
      {"one pot: every 25th frame", 1, 1, 25, 0, 3},
      {"one pot, another frame", 1, 1, 24, 0, 1},
      {"26 pots: every frame", 1, 26, 7, 0, 3},
      {"26 pots, even frame", 1, 26, 8, 0, 2},
      {"27 pots", 1, 27, 8, 0, 2},
      {"capped at 3600 a boost item: 7200 for two", 2, 0, 7, 7199, 7200},
      {"without the item it stays", 0, 0, 7, 100, 100},
  };
  for (const BoostGaugeCase& c : cases) {
    ResetStepWorld();
    saveRecord.items[33] = c.boostItems;
    for (int pot = 0; pot < c.gpPots; ++pot) saveRecord.items[288 + pot] = 1;
    // Must follow the reset, which sets the frame to 0.
    frame = c.frame;
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    heroine.boostGauge = c.gaugeBefore;
    StepEntity(HEROINE_SLOT, 0);
    EXPECT_EQ(heroine.boostGauge, c.gaugeAfter) << c.name;
  }
}

TEST(GenericEntityStep, AStunnedEntityStaysPutSidewaysButFalls) {
  ResetStepWorld();
  const int slot = PlaceEnemy(640, 300);
  EntityRecord& e = entityTable[slot];
  e.hitStun = 5;
  e.air = 2;
  e.ySpeed = 4;
  e.xSpeed = 6;
  e.xKnock = 5;
  StepEntity(slot, 0);
  EXPECT_DOUBLE_EQ(e.x, 640);
  EXPECT_DOUBLE_EQ(e.xKnock, 5) << "knock-back neither moves nor decays";
  EXPECT_DOUBLE_EQ(e.y, 304);
  // The fall uses the old speed first, 300 + 4, and only then does gravity add 0.75.
  EXPECT_DOUBLE_EQ(e.ySpeed, 4.75);

  e.hitStun = 0;  // no longer stunned: it moves and the knock-back decays
  StepEntity(slot, 0);
  EXPECT_GT(e.x, 640 + 5);
  EXPECT_NEAR(e.xKnock, 5 * 0.89, 1e-12);
}

TEST(GenericEntityStep, WallPushOutByTheDirectionOfMotion) {
  struct WallCase {
    const char* name;
    double x;
    double xSpeed;
    double expectedX;
    int wallLeft, wallRight;
  };
  // A wall in column 10 (x 640..703).
  const WallCase cases[] = {
      {"moving left into it: pushed right", 722, -4, 720, 0, 2},
      {"moving right into it: pushed left", 622, 4, 623, 2, 0},
  };
  for (const WallCase& c : cases) {
    ResetStepWorld();
    FillShape(10, 10, 0, 30, SHAPE_SOLID);
    const int slot = PlaceEnemy(c.x, 300);
    EntityRecord& e = entityTable[slot];
    e.xSpeed = c.xSpeed;
    StepEntity(slot, 0);
    EXPECT_DOUBLE_EQ(e.x, c.expectedX) << c.name;
    EXPECT_EQ(e.wallLeft, c.wallLeft) << c.name;
    EXPECT_EQ(e.wallRight, c.wallRight) << c.name;
  }
}

struct ViewCase {
  const char* name;
  int slot;
  // Applied to placed enemies only; the heroine's rows leave her type as the reset made it.
  int type;
  std::function<void()> setUp;
  double expectedX;
};

TEST(GenericEntityStep, KeptInsideTheViewOnlyWhereARuleHolds) {
  const double outside = -100;  // camX 0: left of the view
  const ViewCase cases[] = {
      {"no lock: the heroine may leave", HEROINE_SLOT, 1, [] {}, outside},
      {"lock: the heroine 64 x 0.3 + 1 inside", HEROINE_SLOT, 1, [] { cameraLockX = 1; }, 20.2},
      {"lock: a kept boss 64 x 0.85 + 1 inside", 5, 1009, [] { cameraLockX = 1; }, 55.4},
      {"lock: type 1039 64 x 1.85 + 1 inside", 5, 1039, [] { cameraLockX = 1; }, 119.4},
      {"lock: an ordinary enemy is not kept", 5, 1099, [] { cameraLockX = 1; }, outside},
      {"keepInScreen holds x", 5, 1009, [] { keepInScreen = 1; }, 55.4},
      {"boss rush after frame 60 of the stage", 5, 1009,
       [] {
         bossRushActive = 1;
         bossBattle = 1;
         bossRushStageFrame = 60;
         // 50 is the first room time at which the rule holds; the next row checks 49.
         roomTime = 50;
       },
       55.4},
      {"boss rush in the room's first 50 frames", 5, 1009,
       [] {
         bossRushActive = 1;
         bossBattle = 1;
         bossRushStageFrame = 60;
         roomTime = 49;
       },
       outside},
      {"event 100 runs", HEROINE_SLOT, 1,
       [] {
         cameraLockX = 1;
         eventId = 100;
       },
       outside},
  };
  for (const ViewCase& c : cases) {
    ResetStepWorld();
    camX = camY = 0;
    if (c.slot != HEROINE_SLOT) {
      PlaceEnemy(outside, 300);
      entityTable[c.slot].typeCode = c.type;
    }
    EntityRecord& e = entityTable[c.slot];
    e.x = outside;
    e.y = 300;
    c.setUp();
    KeepEntityInView(c.slot);
    EXPECT_NEAR(e.x, c.expectedX, 1e-9) << c.name;
    // The other globals a row sets, such as the camera lock, are left to the next reset; rows
    // expecting no hold depend on that.
    bossRushActive = 0;
    bossRushStageFrame = 0;
  }
}

TEST(GenericEntityStep, PoisonNeverTakesTheLastHitPoint) {
  ResetStepWorld();
  saveRecord.difficulty = 5;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.hp = 3;
  // 3 - 8 would be -5, so this step reaches the floor of 1.
  heroine.statusTimers[2] = 34;  // its 33rd frame comes on the first step
  StepEntity(HEROINE_SLOT, 0);
  EXPECT_EQ(heroine.hp, 1) << "trunc(1.5 x 5 + 1) = 8 damage, raised back to 1";
}

}  // namespace
