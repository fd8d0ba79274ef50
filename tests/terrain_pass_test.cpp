// The terrain pass on small hand-built maps: landing on one-way ledges,
// walking off, head bumps, slides under ceilings and into walls, push-out,
// hazard damage and item pickup; and a drop onto the demo area's floor.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/music.h"
#include "core/sound_effects.h"
#include "entities/entities.h"
#include "entities/terrain_pass.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "core/frame_dispatcher.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "tile_world.h"

namespace {

constexpr int kLandingSound = 2;

// Steps the entity until it stands (air 0) or the steps run out; the number
// of steps taken.
int StepUntilLanded(int slot, int maxSteps) {
  for (int step = 1; step <= maxSteps; ++step) {
    StepEntity(slot);
    if (entityTable[slot].air == 0) return step;
  }
  return -1;
}

TEST(TerrainPass, FallOntoOneWayLedgeLandsAndRiseThroughItDoesNot) {
  // A one-way ledge in tile (10, 20): solid from above in y 1280..1295.
  ResetTileWorld();
  SetShape(10, 20, SHAPE_LEDGE);
  int slot = PlaceEnemy(672, 1200);
  EntityRecord& e = entityTable[slot];
  e.air = 2;
  ASSERT_GT(StepUntilLanded(slot, 60), 0);
  EXPECT_DOUBLE_EQ(e.y, 1243) << "the feet probe rests on the last free pixel above the ledge";
  EXPECT_EQ(e.ySpeed, 0);
  for (int step = 0; step < 30; ++step) {
    StepEntity(slot);
    EXPECT_DOUBLE_EQ(e.y, 1243) << "step " << step;
  }

  // Rising with the feet inside the ledge's band: no ground, no push-up.
  ResetTileWorld();
  SetShape(10, 20, SHAPE_LEDGE);
  slot = PlaceEnemy(672, 1261);
  entityTable[slot].air = 2;
  entityTable[slot].ySpeed = -12;
  StepEntity(slot);
  EXPECT_DOUBLE_EQ(entityTable[slot].y, 1249);
  EXPECT_EQ(entityTable[slot].grounded, 0);
  EXPECT_EQ(entityTable[slot].air, 2);
  EXPECT_LT(entityTable[slot].ySpeed, 0);
}

TEST(TerrainPass, OnlyALandingFromTheAirSounds) {
  // The heroine leaves a platform (row 27, columns 0..9) and drops to the
  // floor (row 30): once walking off it (air 1), once after a jump (air 2).
  for (int startAir : {0, 2}) {
    ResetTileWorld();
    FillShape(0, 9, 27, 27, SHAPE_SOLID);
    FillShape(0, 40, 30, 30, SHAPE_SOLID);
    for (int& cooldown : soundCooldowns) cooldown = 0;
    EntityRecord& heroine = entityTable[0];
    heroine.x = 700;  // just past the platform's edge
    heroine.y = 27 * 64 - 55;
    heroine.air = startAir;
    heroine.popupOffset = 1;
    StepEntity(0);
    if (startAir == 0) {
      EXPECT_EQ(heroine.air, 1) << "walked off";
    }
    ASSERT_GT(StepUntilLanded(0, 120), 0) << startAir;
    EXPECT_DOUBLE_EQ(heroine.y, 30 * 64 - 55) << startAir;
    EXPECT_EQ(heroine.popupOffset, 0) << startAir;
    EXPECT_EQ(soundCooldowns[kLandingSound] > 0, startAir == 2) << startAir;
  }
}

TEST(TerrainPass, HeadBumpStopsJustUnderTheCeilingTile) {
  ResetTileWorld();
  FillShape(8, 12, 20, 20, SHAPE_SOLID);  // y 1280..1343
  int slot = PlaceEnemy(672, 1389);
  EntityRecord& e = entityTable[slot];
  e.air = 2;
  e.ySpeed = -20;
  StepEntity(slot);
  EXPECT_EQ(e.ceilingHit, 1);
  EXPECT_EQ(e.ySpeed, 0);
  EXPECT_DOUBLE_EQ(e.y - e.bodyTop, 1344);
}

struct SlideCase {
  std::string what;
  bool ceiling;
  bool wall;
  int expectedSlide;     // after 20 steps; 0 means "ended"
  int expectedFacing;
  double expectedX;
};

TEST(TerrainPass, SlidesHoldUnderCeilingsAndTurnAtWallsUnderThem) {
  // Floor in row 30 (the heroine rests at y 1865); a low ceiling in row 28
  // reaches her head; a wall tile in column 12 of row 29.
  const SlideCase cases[] = {
      {"open floor: the slide ends", false, false, 0, 1, 700},
      {"under a ceiling: the slide holds", true, false, 7, 1, 700},
      {"into a wall in the open: pushed out, keeps facing", false, true, 0, 1, 743},
      {"into a wall under a ceiling: turns", true, true, 0, 0, 743},
  };
  for (const SlideCase& c : cases) {
    ResetTileWorld();
    FillShape(0, 40, 30, 30, SHAPE_SOLID);
    if (c.ceiling) FillShape(8, 14, 28, 28, SHAPE_SOLID);
    if (c.wall) SetShape(12, 29, SHAPE_SOLID);
    EntityRecord& heroine = entityTable[0];
    heroine.x = c.wall ? 750 : 700;
    heroine.y = 1865;
    heroine.facing = 1;
    heroine.slideTimer = 10;
    heroine.xSpeed = 5;
    heroine.pushX = 2;
    heroine.pushY = -1;
    StepEntity(0);
    if (c.wall) {
      EXPECT_DOUBLE_EQ(heroine.x, c.expectedX) << c.what;
      EXPECT_EQ(heroine.facing, c.expectedFacing) << c.what;
      if (c.expectedFacing == 0) {
        EXPECT_EQ(heroine.xSpeed, 0) << c.what;
        EXPECT_EQ(heroine.pushX, -3) << c.what;
        EXPECT_EQ(heroine.pushY, 2) << c.what;
      }
      continue;
    }
    for (int step = 1; step < 20; ++step) {
      StepEntity(0);
      if (c.ceiling && step >= 3) {
        EXPECT_EQ(heroine.slideTimer, 7) << c.what << " step " << step;
      }
    }
    if (!c.ceiling) {
      EXPECT_LE(heroine.slideTimer, 0) << c.what;
    }
    EXPECT_DOUBLE_EQ(heroine.y, 1865) << c.what;
  }
}

TEST(TerrainPass, NoTerrainTwoProbesWallsButPushesNothingOut) {
  for (int noTerrain : {0, 2}) {
    ResetTileWorld();
    FillShape(10, 12, 18, 22, SHAPE_SOLID);
    int slot = PlaceEnemy(720, 1300);  // deep inside the block
    EntityRecord& e = entityTable[slot];
    e.noTerrain = noTerrain;
    RunTerrainPass(slot);
    if (noTerrain == 2) {
      EXPECT_DOUBLE_EQ(e.x, 720);
      EXPECT_DOUBLE_EQ(e.y, 1300);
      EXPECT_EQ(e.wallLeft, 2) << "the wall probes still run";
      EXPECT_EQ(e.wallRight, 2);
    } else {
      // 64 + 64 pixels by the first two ground loops, the rest by the third:
      // the feet probe ends on the last free pixel above the block (1151).
      EXPECT_DOUBLE_EQ(e.y, 1151 - 36);
    }
  }
}

struct HazardCase {
  std::string what;
  int slot;
  int difficulty;
  int background;
  std::function<void(EntityRecord&)> setUp;
  int expectedDamage;
};

TEST(TerrainPass, HazardDamageTable) {
  auto none = [](EntityRecord&) {};
  auto marked = [](EntityRecord&) { areaMap.eventPlane[11][29] = 77; };
  const HazardCase cases[] = {
      {"difficulty 0", 0, 0, 0, none, 14},
      {"difficulty 1", 0, 1, 0, none, 22},
      {"difficulty 3", 0, 3, 0, none, 50},
      {"difficulty 5", 0, 5, 0, none, 50},
      {"difficulty 3, marked 77 above", 0, 3, 0, marked, 120},
      {"an enemy at difficulty 3", 5, 3, 0, none, 20},
      {"an enemy at difficulty 0", 5, 0, 0, none, 5},
      {"background 14", 0, 3, 14, none, 125},
      {"background 14, marked", 0, 3, 14, marked, 300},
      {"background 84", 0, 3, 84, none, 2500},
      {"background 104", 0, 3, 104, none, 9999},
      {"centre on a death zone", 0, 3, 0, [](EntityRecord&) { areaMap.eventPlane[11][29] = 109; }, 0},
      {"item 32 once", 0, 3, 0, [](EntityRecord&) { saveRecord.items[32] = 1; }, 40},
      {"item 32 five times takes nothing", 0, 3, 0, [](EntityRecord&) { saveRecord.items[32] = 5; }, 0},
      {"item 32 six times gives nothing back", 0, 3, 0, [](EntityRecord&) { saveRecord.items[32] = 6; }, 0},
      {"heroine in action 401..500", 0, 3, 0, [](EntityRecord& e) { e.atkF = 450; }, 0},
      {"heroine at action 501", 0, 3, 0, [](EntityRecord& e) { e.atkF = 501; }, 50},
      {"invincible", 0, 3, 0, [](EntityRecord& e) { e.godMode = 3; }, 0},
  };
  for (const HazardCase& c : cases) {
    ResetTileWorld();
    areaMap.eventPlane[11][30] = 197;  // the hazard under the feet
    saveRecord.difficulty = c.difficulty;
    saveRecord.backgroundId = c.background;
    int slot = c.slot;
    if (slot == 0) {
      entityTable[0].x = 720;
      entityTable[0].y = 1900;
    } else {
      slot = PlaceEnemy(720, 1918);
    }
    EntityRecord& e = entityTable[slot];
    c.setUp(e);
    const int hpBefore = e.hp;
    RunTerrainPass(slot);
    if (slot == 0) {
      EXPECT_EQ(saveRecord.achievementCounters[1], c.expectedDamage) << c.what;
    } else {
      EXPECT_EQ(hpBefore - e.hp, c.expectedDamage) << c.what;
    }
  }
}

struct PickupCase {
  std::string what;
  int item;
  int slot;
  std::function<void()> setUp;
  int expectedItemGet;
};

TEST(TerrainPass, ItemPickupStartsTheItemGetOnlyForRealUnownedItems) {
  auto none = [] {};
  const PickupCase cases[] = {
      {"no item", 0, 0, none, 0},
      {"item 416 is no item", 416, 0, none, 0},
      {"a negative id", -3, 0, none, 0},
      {"an owned item", 5, 0, [] { saveRecord.items[5] = 1; }, 0},
      {"item 5, not owned", 5, 0, none, 5},
      {"item 415, not owned", 415, 0, none, 415},
      {"during a room change", 5, 0, [] { roomChangeTimer = -3; }, 0},
      {"during a mission", 5, 0, [] { missionActive = 1; }, 0},
      {"an enemy on the item", 5, 5, none, 0},
  };
  for (const PickupCase& c : cases) {
    ResetTileWorld();
    gotItemId = 0;
    areaMap.itemPlane[11][16] = static_cast<short>(c.item);
    c.setUp();
    int slot = c.slot == 0 ? 0 : PlaceEnemy(720, 1000);
    entityTable[slot].x = 720;
    entityTable[slot].y = 1000;  // the pickup point lies half the body lower, in row 16
    RunTerrainPass(slot);
    EXPECT_EQ(gotItemId, c.expectedItemGet) << c.what;
    roomChangeTimer = 0;
    missionActive = 0;
  }
}

TEST(TerrainPass, HeroineDroppedOnTheDemoAreaLandsOnTheFloorAndStays) {
  ScratchFolder scratch;
  ASSERT_TRUE(RunDemoDataGenerator(scratch.path()));
  ResetTileWorld();
  LoadArea(8);
  ReadCollisionMasks();
  EntityRecord& heroine = entityTable[0];
  // Dropped in the second room's column 3, above the first solid tile below.
  const int column = 23;
  int floorRow = 0;
  while (floorRow < AREA_ROWS && areaMap.collisionPlane[column][floorRow] == 0) ++floorRow;
  ASSERT_LT(floorRow, AREA_ROWS);
  ASSERT_EQ(areaMap.collisionPlane[column][floorRow], 1) << "a fully solid floor tile";
  heroine.x = column * 64 + 20;
  heroine.y = floorRow * 64 - 300;
  heroine.air = 2;
  ASSERT_GT(StepUntilLanded(0, 120), 0);
  // The feet probe rests on the last free pixel above the floor.
  const double restingY = floorRow * 64 - 1 - heroine.bodyBottom;
  EXPECT_DOUBLE_EQ(heroine.y, restingY);
  for (int step = 0; step < 60; ++step) {
    StepEntity(0);
    ASSERT_DOUBLE_EQ(heroine.y, restingY) << "step " << step;
  }
}

}  // namespace
