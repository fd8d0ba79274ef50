// Entity utilities: the homing target search, pushing an effect out of a
// wall, opening key blocks, the start tile and body extents.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "resources/area_map.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// Gives a slot the values a target needs to pass the search: an active flag, hit points and a time
// above 0. The other fields keep what the world reset left, so call it after ResetTileWorld.
void PlaceTarget(int slot, double x, double y) {
  EntityRecord& e = entityTable[slot];
  e.typeCode = 1099;
  e.active = 1;
  e.hp = 10;
  e.time = 5;
  e.x = x;
  e.y = y;
}

// One search on a shared scene. setUp changes that scene just before the call, and an expected 0
// means no target was found.
struct NearestCase {
  std::string what;
  int effect;
  int frontOnly;
  std::function<void()> setUp;
  int expected;
};

TEST(EntityServices, FindNearestEnemyToEffect) {
  // Effect 10 at (600, 300), owned by the heroine (facing right); targets in
  // slots 7 (x 700) and 9 (x 500), both 100 pixels away.
  auto none = [] {};
  // Slots 7 and 9 tie at 100 pixels, so a single change decides each row. Moving slot 9 to x 501
  // makes it 99 pixels away, which beats the lower slot number.
  const NearestCase cases[] = {
      {"a tie goes to the lower slot", 10, 0, none, 7},
      {"in front of an owner facing right", 10, 1, none, 7},
      {"in front of an owner facing left", 10, 1, [] { entityTable[0].facing = 0; }, 9},
      {"a blank owner faces left", 10, 1, [] { effectTable[10].owner = -1; }, 9},
      {"strictly nearer wins", 10, 0, [] { entityTable[9].x = 501; }, 9},
      {"the golem is never a target", 10, 0, [] { entityTable[7].typeCode = 1047; }, 9},
      {"an intangible entity is skipped", 10, 0, [] { entityTable[7].intangibleTimer = 1001; }, 9},
      {"a defeated entity is skipped", 10, 0, [] { entityTable[7].defeat = 1; }, 9},
      {"an entity before its first step is skipped", 10, 0, [] { entityTable[7].time = 0; }, 9},
      {"nothing qualifies", 10, 0, [] { entityTable[7].friendly = entityTable[9].friendly = 1; }, 0},
      {"far off screen", 10, 0, [] { entityTable[7].x = entityTable[9].x = 5000; }, 0},
      {"effect index -1", -1, 0, none, 0},
      {"effect index 2999", 2999, 0, none, 0},
      {"effect index 3000", 3000, 0, none, 0},
  };
  for (const NearestCase& c : cases) {
    // The tables are global, so the scene is rebuilt for each row; otherwise a defeated or moved
    // target would leak into the next one.
    ResetTileWorld();
    entityTable[0].facing = 1;
    EffectRecord& effect = effectTable[10];
    effect.type = 21;
    effect.x = 600;
    effect.y = 300;
    effect.owner = 0;
    PlaceTarget(7, 700, 300);
    PlaceTarget(9, 500, 300);
    // Runs after both targets and the owner are in place, because the rows overwrite values set
    // just above.
    c.setUp();
    EXPECT_EQ(FindNearestEnemyToEffect(c.effect, c.frontOnly), c.expected) << c.what;
  }
}

struct PushCase {
  std::string what;
  double x, y;
  int step;
  double expectedX, expectedY;
};

// With step 5 from (660.5, 680), going down leaves the tile at 705 and going left at 635, both
// after 25 pixels, and down wins. With step 1, left needs 21 pixels (639) and down 24 (704), so
// left wins. The coordinate that is not pushed is truncated too: 660.5 becomes 660.
TEST(EntityServices, PushEffectOutOfWallsTakesTheShortestWay) {
  // A solid tile at column 10, row 10: x and y 640..703.
  const PushCase cases[] = {
      {"a free point stays, truncated", 100.7, 200.9, 5, 100, 200},
      {"down and left tie at 25: down is earlier", 660.5, 680, 5, 660, 705},
      {"a step of 0 is taken as 1: left, 21 pixels", 660, 680, 0, 639, 680},
      {"a negative step is taken as 1", 660, 680, -5, 639, 680},
  };
  for (const PushCase& c : cases) {
    ResetTileWorld();
    SetShape(10, 10, SHAPE_SOLID);
    EffectRecord& effect = effectTable[3];
    effect.type = 21;
    effect.x = c.x;
    effect.y = c.y;
    PushEffectOutOfWalls(3, c.step);
    EXPECT_DOUBLE_EQ(effect.x, c.expectedX) << c.what;
    EXPECT_DOUBLE_EQ(effect.y, c.expectedY) << c.what;
  }
}

TEST(EntityServices, OpenKeyBlocksLeavesBrokenAndOtherBlocksAlone) {
  ResetTileWorld();
  // Writes the three values that describe a block, its tile code, collision shape and broken mark,
  // in row 5 of the given column.
  auto block = [](int column, int code, int shape, int broken) {
    areaMap.tilePlanes[1][column][5] = static_cast<short>(code);
    areaMap.collisionPlane[column][5] = static_cast<short>(shape);
    brokenBlocks[column][5] = static_cast<short>(broken);
  };
  block(5, 262, 1, 1);  // already broken
  block(6, 262, 1, 0);  // its neighbour, whole
  block(7, 100, 1, 0);  // another key
  block(8, 262, 3, 0);  // a key block with a partial shape
  OpenKeyBlocks(4, 262);
  EXPECT_EQ(areaMap.tilePlanes[1][5][5], 262);
  EXPECT_EQ(brokenBlocks[5][5], 1);
  EXPECT_EQ(areaMap.collisionPlane[5][5], 1);
  EXPECT_EQ(areaMap.tilePlanes[1][6][5], 0);
  // A whole block loses both its tile code and its shape, yet it is not marked broken.
  EXPECT_EQ(areaMap.collisionPlane[6][5], 0);
  EXPECT_EQ(brokenBlocks[6][5], 0);
  EXPECT_EQ(areaMap.tilePlanes[1][7][5], 100);
  EXPECT_EQ(areaMap.collisionPlane[7][5], 1);
  EXPECT_EQ(areaMap.tilePlanes[1][8][5], 0);
  // The tile code is cleared here as well, but shape 3 stays; the full shape 1 in column 6 went to
  // 0.
  EXPECT_EQ(areaMap.collisionPlane[8][5], 3);
  EXPECT_EQ(brokenBlocks[8][5], 0);
}

TEST(EntityServices, StartTileScansColumnByColumn) {
  ResetTileWorld();
  EXPECT_FALSE(PlacePlayerAtStartTile());
  areaMap.eventPlane[7][3] = 34;
  // A scan by rows would meet (7, 3) first. Column 6 wins although its tile is far down at row
  // 150, which shows that columns are the outer loop.
  areaMap.eventPlane[6][150] = 34;
  ASSERT_TRUE(PlacePlayerAtStartTile());
  EXPECT_DOUBLE_EQ(entityTable[0].x, 6 * 64);
  EXPECT_DOUBLE_EQ(entityTable[0].y, 150 * 64);
}

TEST(EntityServices, BodyExtentsTruncateFromScaleAndSizeUnit) {
  ResetTileWorld();
  EntityRecord& e = entityTable[5];
  e.scale = 0.55;
  SetBodyExtents(5);  // u 3: 18 x 1.65 = 29.7, 8 x 1.65 = 13.2, 4 x 1.65 = 6.6, 5 x 1.65 = 8.25
  // The sprite size keeps its fraction, 105.6, while the extents below are cut to whole numbers.
  EXPECT_DOUBLE_EQ(e.spriteSize, 64 * 3.0 * 0.55);
  EXPECT_EQ(e.bodyTop, 29);
  EXPECT_EQ(e.bodyBottom, 29);
  EXPECT_EQ(e.bodyLeft, 13);
  EXPECT_EQ(e.bodyRight, 13);
  EXPECT_EQ(e.hitWidth, 6);
  EXPECT_EQ(e.hitHeight, 8);
}

TEST(EntityServices, AnglesToTheHeroineAndTheViewCentre) {
  ResetTileWorld();
  entityTable[0].x = 1000;
  entityTable[0].y = 500;
  EntityRecord& e = entityTable[5];
  e.x = 1000;
  e.y = 400;
  // Angles are in degrees with y growing downwards, so 90 points down and the point up and to the
  // right below gives -45.
  EXPECT_DOUBLE_EQ(GetAngleToPlayer(5), 90) << "she is straight below";
  EXPECT_DOUBLE_EQ(GetAngleToPlayerFromOffset(5, 0, 100), 0) << "the same point gives 0";
  // The offset is added to the entity's position: (1000, 400) becomes (1100, 500), and the heroine
  // at x 1000 is then straight to the left.
  EXPECT_DOUBLE_EQ(GetAngleToPlayerFromOffset(5, 100, 100), 180);
  EXPECT_DOUBLE_EQ(GetAngleToPlayerFromPoint(900, 600), -45);
  EXPECT_DOUBLE_EQ(GetAngleToPlayer(-1), GetAngleToPlayerFromPoint(0, 0)) << "a blank slot stands at 0, 0";
  camX = -300;
  camY = 20;
  // The camera offset is subtracted: 640 - (-300) = 940 across, and 360 - 20 = 340 down.
  EXPECT_DOUBLE_EQ(GetScreenCentreX(), 940);
  EXPECT_DOUBLE_EQ(GetScreenCentreY(), 340);
}

}  // namespace
