// The entity frame driver on real tables: sub-step counts over a minute of
// frames, two fallen bosses, the melee knock-back, the boss-rush tracks, and
// the demo area's floor with entities waking as they come into view.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "resources/save_files.h"
#include "kit/kit.h"
#include "test_support.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// A fresh world in play: an empty map with a floor along row 20 (y 1280),
// the heroine standing on it at x 640.
void ResetDriverWorld() { StartPlayOnFloor(); }

// The enemy of the tile world standing on the floor.
int PlaceStandingEnemy(double x) { return PlaceEnemy(x, 1280 - 1 - 36); }

// Runs the driver for frames frames, as the logic pass does: the frame
// counter first, then the entities.
void RunFrames(int frames, const std::function<void()>& eachFrame = [] {}) {
  for (int f = 0; f < frames; ++f) {
    frame += 1;
    eachFrame();
    UpdateEntities();
  }
}

struct SubStepCase {
  const char* name;
  int slot;                                  // the enemy's slot 5, or the heroine's 0
  std::function<void(EntityRecord&)> setUp;  // once, before the first frame
  std::function<void(EntityRecord&)> eachFrame;
  int steps;                                 // sub-steps run over 60 frames
};

TEST(EntityFrameDriver, SubStepCountsOverAMinuteOfFrames) {
  const auto none = [](EntityRecord&) {};
  const SubStepCase cases[] = {
      {"difficulty 0: one step a frame", 5, [](EntityRecord&) { saveRecord.difficulty = 0; }, none, 60},
      {"difficulty 1: no haste", 5, [](EntityRecord&) { saveRecord.difficulty = 1; }, none, 60},
      {"difficulty 5: a second step every 6th frame", 5, [](EntityRecord&) { saveRecord.difficulty = 5; }, none, 70},
      {"an event holds it at one step", 5,
       [](EntityRecord&) {
         saveRecord.difficulty = 5;
         eventId = 300;
       },
       none, 60},
      {"status 18 at difficulty 0: every 6th frame", 5, [](EntityRecord& e) { e.statusTimers[18] = 1000; }, none,
       70},
      // The boost runs 40 steps, with an extra step every 3rd frame; then one a frame.
      {"the boost", 0, [](EntityRecord& e) { e.atkF = 15001; }, none, 70},
      {"hit-stun 3 without an action: three frames lost", 5, [](EntityRecord& e) { e.hitStun = 3; }, none, 57},
      {"hit-stun 3 in an action: keeps stepping", 5,
       [](EntityRecord& e) {
         e.hitStun = 3;
         e.atkF = 50;
       },
       none, 60},
      {"hit-stun 3 with super armour -1: keeps stepping", 5,
       [](EntityRecord& e) {
         e.hitStun = 3;
         e.super = -1;
       },
       none, 60},
      {"hit-stop -4: four frames frozen", 5, [](EntityRecord& e) { e.hitStun = -4; }, none, 56},
      {"slow motion 0.5 slows nothing", 5, none, [](EntityRecord& e) { e.slowMo = 0.5; }, 60},
      {"slow motion 3: every third frame", 5, none, [](EntityRecord& e) { e.slowMo = 3; }, 20},
      {"status 37 early in its cycle: odd frames step twice", 5,
       [](EntityRecord& e) {
         e.statusTimers[37] = 1000;
         e.time = 200;
         e.id = 2;  // a variant of 1099 with no timeline: its clock runs on
         roomTime = 0;
       },
       none, 90},
      {"status 37 late in its cycle: even frames stop", 5,
       [](EntityRecord& e) {
         e.statusTimers[37] = 1000;
         e.time = 200;
         e.id = 2;  // a variant of 1099 with no timeline: its clock runs on
         roomTime = 150;
       },
       none, 30},
  };
  for (const SubStepCase& c : cases) {
    ResetDriverWorld();
    if (c.slot != HEROINE_SLOT) PlaceStandingEnemy(320);
    EntityRecord& e = entityTable[c.slot];
    const int before = e.aliveFrames;
    c.setUp(e);
    RunFrames(60, [&] { c.eachFrame(e); });
    EXPECT_EQ(e.aliveFrames - before, c.steps) << c.name;
    eventId = 0;
  }
}

TEST(EntityFrameDriver, OnlyTheLowerOfTwoFallenBossesRunsItsSequence) {
  ResetDriverWorld();
  for (int slot : {5, 6}) {
    EntityRecord& boss = entityTable[slot];
    boss = EntityRecord{};
    boss.typeCode = 1014;
    boss.hp = boss.maxHp = 100;
    boss.active = 1;
    boss.boss = 2;
    boss.x = 900;
    boss.y = 1280 - 1 - 36;
    boss.bodyTop = boss.bodyBottom = 36;
    boss.bodyLeft = boss.bodyRight = 16;
    boss.scale = boss.timeScale = boss.speedScale = 1.0;
    boss.deathCounter = 1002;
  }
  // The sequence makes its boss friendly on its first run.
  RunFrames(3);
  EXPECT_EQ(entityTable[5].friendly, 1);
  EXPECT_EQ(entityTable[6].friendly, 0) << "the higher slot waits";
  EXPECT_EQ(entityTable[6].deathCounter, 1005) << "while its count keeps rising";
  EXPECT_EQ(noContactDamage, 1);
  EXPECT_EQ(comboHideTimer, 250);
  EXPECT_EQ(entityTable[HEROINE_SLOT].godMode, -5);

  entityTable[5].typeCode = 0;  // the first boss's sequence is over
  RunFrames(1);
  EXPECT_EQ(entityTable[6].friendly, 1);
}

TEST(EntityFrameDriver, LeadInSkipsToTheSequenceOnceTheHeroineStandsInPlace) {
  ResetDriverWorld();
  const int slot = PlaceStandingEnemy(640 + 300);  // 300 pixels from the heroine: in place
  EntityRecord& boss = entityTable[slot];
  boss.typeCode = 1014;  // a boss whose maximum hit points hold its last one
  boss.boss = 2;
  boss.hp = 1;  // as its defeat left it
  boss.deathCounter = 200;
  const int expected[] = {1000, 1001, 1002, 1003};
  const int ran[] = {0, 0, 1, 1};  // the sequence makes its boss friendly on its first run
  for (int f = 0; f < 4; ++f) {
    RunFrames(1);
    EXPECT_EQ(boss.deathCounter, expected[f]) << "frame " << f;
    EXPECT_EQ(boss.friendly, ran[f]) << "frame " << f;
  }
  EXPECT_EQ(boss.mode, 999);
  EXPECT_EQ(boss.time, 101) << "the lead-in sets 100 before each behaviour step";
}

TEST(EntityFrameDriver, LeadInDrawsOnlyWhileTheHeroineIsOnTheGround) {
  HeadlessKit kit;  // the jump sound
  ASSERT_TRUE(kit.ok());
  SeedRandomGenerator(2);
  const int reference[2] = {RandomInt(0, 1 << 30), RandomInt(0, 1 << 30)};
  struct DrawCase {
    const char* name;
    int air;
    int distance;  // from the boss to the heroine
    int draws;
  };
  const DrawCase cases[] = {
      {"far, on the ground: the 1-in-31 jump draw", 0, 500, 1},
      {"far, in the air: no draw", 2, 500, 0},
      {"near, on the ground: the 1-in-3 jump draw", 0, 100, 1},
      {"near, in the air: no draw", 2, 100, 0},
      {"in place: no draw", 0, 300, 0},
  };
  for (const DrawCase& c : cases) {
    ResetDriverWorld();
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    if (c.air > 0) heroine.y = 600;
    heroine.air = c.air;
    const int slot = PlaceStandingEnemy(heroine.x - c.distance);
    entityTable[slot].boss = 2;
    entityTable[slot].deathCounter = 60;
    SeedRandomGenerator(2);
    RunFrames(1);
    // With this seed no draw makes her jump (a jump's sound would draw too).
    ASSERT_GE(heroine.ySpeed, 0) << c.name;
    EXPECT_EQ(RandomInt(0, 1 << 30), reference[c.draws]) << c.name;
  }
}

TEST(EntityFrameDriver, MeleeKnockbackLaunchesDecaysAndLeavesTheClocksAlone) {
  ResetDriverWorld();
  const int slot = PlaceStandingEnemy(320);
  EntityRecord& e = entityTable[slot];
  e.meleeK = -5;
  const int time = e.time, alive = e.aliveFrames;
  const double y = e.y;
  double expected = -5;
  for (int f = 1; f <= 12; ++f) {
    const double x = e.x;
    RunFrames(1);
    if (f == 1) {
      EXPECT_DOUBLE_EQ(e.y, TruncToInt(y - 5 * 1.33)) << "launched upward; the terrain pass truncates";
    }
    expected *= 0.925;
    EXPECT_DOUBLE_EQ(e.meleeK, expected) << "frame " << f;
    EXPECT_DOUBLE_EQ(e.x, x + 8.25) << "frame " << f;
    EXPECT_EQ(e.time, time) << "frame " << f;
    EXPECT_EQ(e.aliveFrames, alive) << "frame " << f;
  }
  // Set to 10 while it is 0, counted down every step: 10 more on the 11th.
  EXPECT_EQ(e.staggerTimer, 8);
  RunFrames(1);
  EXPECT_EQ(e.meleeK, 0) << "from above -2 it stops";
  EXPECT_EQ(e.time, time + 1) << "the behaviour steps again";
  EXPECT_EQ(e.aliveFrames, alive + 1);
}

struct CeilingCase {
  const char* name;
  int ceilingBottomRow;  // solid rows 0..this one
  double y;              // the entity's y before the step
  double expectedY;
  int ceilingHit;
};

TEST(EntityFrameDriver, MeleeKnockbackPushesDownOutOfACeilingAtMost192Pixels) {
  const CeilingCase cases[] = {
      // Lifted by 6.65 into the ceiling (y < 320), then pushed down pixel by pixel.
      {"a ceiling just above", 4, 360, 356.35, 2},
      {"deep in a block: gives up after 192", 9, 336, 336 - 6.65 + 192, 2},
      {"open air", -1, 360, 353.35, 0},
  };
  for (const CeilingCase& c : cases) {
    ResetDriverWorld();
    if (c.ceilingBottomRow >= 0) FillShape(0, 60, 0, c.ceilingBottomRow, SHAPE_SOLID);
    const int slot = PlaceEnemy(1000, c.y);
    EntityRecord& e = entityTable[slot];
    e.noTerrain = 0;
    e.meleeK = -5;
    EXPECT_TRUE(StepMeleeKnockback(slot)) << c.name;
    EXPECT_NEAR(e.y, c.expectedY, 1e-9) << c.name;
    EXPECT_EQ(e.ceilingHit, c.ceilingHit) << c.name;
  }
}

TEST(EntityFrameDriver, BossRushTrackStartsOnlyOnThe65thStep) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  struct TrackCase {
    int type, id, aliveFrames, track;  // track -1: none starts
  };
  const TrackCase cases[] = {
      {1016, 0, 64, -1}, {1016, 0, 65, 90}, {1016, 0, 66, -1}, {1036, 2, 65, 94},
      {1036, 1, 65, 71}, {1012, 0, 65, -1}, {1012, 1, 65, 71}, {1099, 0, 65, -1},
  };
  for (const TrackCase& c : cases) {
    ResetDriverWorld();
    const int slot = PlaceStandingEnemy(320);
    entityTable[slot].typeCode = c.type;
    entityTable[slot].id = c.id;
    entityTable[slot].aliveFrames = c.aliveFrames;
    currentBgm = -1;
    PlayBossRushTrack(slot);
    EXPECT_EQ(currentBgm, c.track) << c.type << "/" << c.id << " at " << c.aliveFrames;
  }
  StopMusic();
}

TEST(EntityFrameDriver, OnTheDemoAreaTheHeroineLandsAndEntitiesWakeInView) {
  ScratchFolder scratch;
  ASSERT_TRUE(CopyDemoData(scratch.path()));
  ResetDriverWorld();
  LoadArea(8);
  ReadCollisionMasks();
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int column = 23;
  int floorRow = 0;
  while (floorRow < AREA_ROWS && areaMap.collisionPlane[column][floorRow] == 0) ++floorRow;
  ASSERT_LT(floorRow, AREA_ROWS);
  heroine.x = column * 64 + 20;
  heroine.y = floorRow * 64 - 300;
  heroine.air = 2;
  camX = -(TruncToInt(heroine.x) - 640);
  camY = -(floorRow * 64 - 400);
  const int near = SpawnEntity(1099, TruncToInt(heroine.x) + 200, floorRow * 64 - 100, 4);
  const int far = SpawnEntity(1099, TruncToInt(heroine.x) + 3000, floorRow * 64 - 100, 4);
  ASSERT_GE(near, 4);
  ASSERT_GE(far, 4);
  RunFrames(120);
  EXPECT_EQ(heroine.air, 0) << "she stands";
  const double restingY = floorRow * 64 - 1 - heroine.bodyBottom;
  EXPECT_DOUBLE_EQ(heroine.y, restingY);
  EXPECT_EQ(entityTable[near].active, 1);
  EXPECT_EQ(entityTable[far].active, 0) << "out of view it sleeps";
  EXPECT_EQ(entityTable[far].aliveFrames, 0);
  EXPECT_EQ(objectCount, 2) << "the heroine and the woken enemy";

  camX -= 3000;  // the camera moves on to the other one
  RunFrames(1);
  EXPECT_EQ(entityTable[far].active, 1);
  RunFrames(60);
  EXPECT_DOUBLE_EQ(heroine.y, restingY) << "and keeps standing";
}

}  // namespace
