// The tile collision test, the plane cell reads and block breaking, on a
// small map built here, and the probes on the demo area as the generator
// builds it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "resources/graphic_slots.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// These are indexes into collisionMasks. The cell values that ClearMap stores there are a separate
// code: 1 for solid and 2 for one-way.
constexpr int SOLID_SHAPE = 1;
constexpr int ONE_WAY_SHAPE = 2;

// Shape 1 solid everywhere, shape 2 one-way everywhere, every other shape empty.
void ClearMap() {
  // The map, the broken marks, the masks and the entities are globals that outlive a test, so each
  // case starts by wiping them all.
  std::memset(&areaMap, 0, sizeof areaMap);
  ClearBrokenBlocks();
  std::memset(collisionMasks, 0, sizeof collisionMasks);
  for (int i = 0; i < MASK_CELLS; ++i) {
    for (int j = 0; j < MASK_CELLS; ++j) {
      collisionMasks[SOLID_SHAPE][i][j] = 1;
      collisionMasks[ONE_WAY_SHAPE][i][j] = 2;
    }
  }
  // A zeroed entity has ySpeed 0, which counts as at rest, so one-way cells hold it until a case
  // sets another speed.
  std::memset(entityTable, 0, sizeof(EntityRecord) * ENTITY_SLOTS);
  // The camera and the debug switch are reset too, so a test that needs its own values must set
  // them after this call.
  camX = camY = 0;
  debugDraw = 0;
}

// The planes are indexed column first, then row. All three cells are written on each call, so
// leaving out code or block sets them to 0 and does not keep an earlier value. The block picture
// goes into tile plane 1, where a break looks for it.
void Tile(int column, int row, int shape, int code = 0, int block = 0) {
  areaMap.collisionPlane[column][row] = static_cast<std::int16_t>(shape);
  areaMap.eventPlane[column][row] = static_cast<std::int16_t>(code);
  areaMap.tilePlanes[1][column][row] = static_cast<std::int16_t>(block);
}

struct ProbeCase {
  const char* name;
  std::function<void()> setup;
  // The meaning of index depends on the mode: mode 1 takes it as the entity whose ySpeed decides
  // one-way cells, mode 2 as the weapon number.
  int x, y, index, mode;
  bool hit;
  int brokenAfter;  // brokenBlocks of the probed tile afterwards
};

TEST(TileCollision, ProbesAnswerByModeTileAndPosition) {
  // The inner lambdas capture by copy because they run later, when the arguments of the outer call
  // are gone.
  auto solid = [](int column, int row) { return [=] { Tile(column, row, SOLID_SHAPE); }; };
  auto block = [](int kind, int picture) { return [=] { Tile(10, 10, SOLID_SHAPE, kind, picture); }; };
  // Unbroken, this tile would be solid in modes 0 and 1 and a hazard in mode 3 through code 197,
  // so each empty answer comes from the broken mark alone.
  auto broken = [] {
    Tile(10, 10, SOLID_SHAPE, 197, 5);
    brokenBlocks[10][10] = 1;
  };
  // The speed goes to entity 5, so the cases that depend on it probe with index 5.
  auto oneWay = [](double ySpeed) {
    return [=] {
      Tile(10, 10, ONE_WAY_SHAPE);
      entityTable[5].ySpeed = ySpeed;
    };
  };
  // This is 660, and 660 / 64 is 10 with 20 left over, well away from the tile's edges.
  const int inTile = 10 * 64 + 20;  // a pixel inside tile (10, 10)
  // The edge cases follow from integer division by 64: 31999 gives column 499 and 32000 gives 500,
  // one past the end. Division truncates toward zero, so -1 gives column 0 while -64 gives -1, off
  // the map. In the weapon cases a block kind yields only to certain weapons, such as kind 6 to 4,
  // 5 and 6 but not 7, and the tile also needs a block picture.
  const ProbeCase cases[] = {
      {"x 63 lies in column 0, never solid", solid(0, 10), 63, inTile, 0, 0, false, 0},
      {"x 64 tests column 1", solid(1, 10), 64, inTile, 0, 0, true, 0},
      {"x 31999 tests column 499", solid(499, 10), 31999, inTile, 0, 0, true, 0},
      {"x 32000 is off the map", solid(499, 10), 32000, inTile, 0, 0, false, 0},
      {"y 12799 tests row 199", solid(10, 199), inTile, 12799, 0, 0, true, 0},
      {"y 12800 is off the map", solid(10, 199), inTile, 12800, 0, 0, false, 0},
      {"x -1 truncates into column 0", solid(0, 10), -1, inTile, 0, 0, false, 0},
      {"x -64 is off the map", solid(0, 10), -64, inTile, 0, 0, false, 0},
      {"y -70 is off the map", solid(10, 0), inTile, -70, 0, 1, false, 0},
      {"a broken tile is empty in mode 0", broken, inTile, inTile, 0, 0, false, 1},
      {"a broken tile is empty in mode 1", broken, inTile, inTile, 0, 1, false, 1},
      {"a broken tile takes no weapon", broken, inTile, inTile, 1, 2, false, 1},
      {"a broken hazard tile is no hazard", broken, inTile, inTile, 0, 3, false, 1},
      {"mode 3 finds code 197", [] { Tile(10, 10, 0, 197); }, inTile, inTile, 0, 3, true, 0},
      {"mode 3 ignores a solid tile of another code", block(3, 7), inTile, inTile, 0, 3, false, 0},
      {"one-way cell is empty in mode 0", oneWay(1), inTile, inTile, 5, 0, false, 0},
      {"one-way cell stops a rising entity not", oneWay(-1), inTile, inTile, 5, 1, false, 0},
      {"one-way cell holds an entity at rest", oneWay(0), inTile, inTile, 5, 1, true, 0},
      {"one-way cell holds a falling entity", oneWay(1), inTile, inTile, 5, 1, true, 0},
      {"mode 1 with index 500 reads no entity: one-way is solid", oneWay(-1), inTile, inTile, 500, 1, true, 0},
      {"shape 25 has no mask: empty", [] { Tile(10, 10, 25); }, inTile, inTile, 0, 0, false, 0},
      {"negative shape: empty", [] { Tile(10, 10, -3); }, inTile, inTile, 0, 1, false, 0},
      {"block kind 1 by weapon 1", block(1, 7), inTile, inTile, 1, 2, true, 1},
      {"block kind 1 by weapon 2", block(1, 7), inTile, inTile, 2, 2, true, 1},
      {"block kind 2 resists weapon 1", block(2, 7), inTile, inTile, 1, 2, false, 0},
      {"block kind 3 by weapon 2", block(3, 7), inTile, inTile, 2, 2, true, 1},
      {"block kind 4 by weapon 5", block(4, 7), inTile, inTile, 5, 2, true, 1},
      {"block kind 5 resists weapon 4", block(5, 7), inTile, inTile, 4, 2, false, 0},
      {"block kind 6 by weapon 4", block(6, 7), inTile, inTile, 4, 2, true, 1},
      {"block kind 6 by weapon 5", block(6, 7), inTile, inTile, 5, 2, true, 1},
      {"block kind 6 by weapon 6", block(6, 7), inTile, inTile, 6, 2, true, 1},
      {"block kind 6 resists weapon 7", block(6, 7), inTile, inTile, 7, 2, false, 0},
      {"block kind 30 by weapon 30", block(30, 7), inTile, inTile, 30, 2, true, 1},
      {"code 31 is no block kind", block(31, 7), inTile, inTile, 31, 2, false, 0},
      {"a matching code without a block breaks nothing", block(1, 0), inTile, inTile, 1, 2, false, 0},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The map is cleared before the setup, which places its tile on an empty map and would
    // otherwise be wiped.
    ClearMap();
    c.setup();
    EXPECT_EQ(TestTileCollision(c.x, c.y, 0, c.index, c.mode), c.hit);
    // The first probe has already broken a block that its weapon can break, so the second finds it
    // empty and answers false. In the other modes a probe changes nothing and both answers agree.
    EXPECT_EQ(TestTileCollision(c.x, c.y, 1, c.index, c.mode), c.hit && c.mode != TILE_WEAPON_HIT)
        << "a projectile probe answers alike (a broken block stays broken)";
    // This division truncates like the probe's own, so x -1 looks at column 0. For x -64 the
    // column is -1, and the read answers 0 outside the grid.
    const int column = c.x / 64, row = c.y / 64;
    EXPECT_EQ(GetBrokenBlockCell(column, row), c.brokenAfter);
  }
}

// The in-tile offset picks the 4-pixel mask cell: column by x, row by y.
TEST(TileCollision, MaskCellFollowsTheOffsetWithinTheTile) {
  ClearMap();
  // Offsets within the tile are divided by 4: x 60 gives column 15 and y 3 gives row 0, the only
  // filled cell. One pixel left, 59 / 4 = 14, or one pixel down, 4 / 4 = 1, already falls in an
  // empty cell.
  collisionMasks[3][15][0] = 1;  // only the top-right cell
  Tile(10, 10, 3);
  EXPECT_TRUE(TestTileCollision(640 + 60, 640 + 3, 0, 0, 0));
  EXPECT_FALSE(TestTileCollision(640 + 59, 640 + 3, 0, 0, 0));
  EXPECT_FALSE(TestTileCollision(640 + 60, 640 + 4, 0, 0, 0));
}

struct CellReadCase {
  int column, row;
  int expected;
};

// One read per plane, 0 outside the grid; GetEventTileAt floors its division.
TEST(TileCollision, CellReadsAnswerZeroOutsideTheGrid) {
  ClearMap();
  // Each cell gets its own value, so a read from the wrong plane or the wrong corner shows up as a
  // wrong number.
  areaMap.eventPlane[0][0] = 11;
  areaMap.eventPlane[499][199] = 12;
  areaMap.itemPlane[499][199] = 13;
  areaMap.collisionPlane[499][199] = 14;
  areaMap.tilePlanes[9][499][199] = 15;
  brokenBlocks[499][199] = 16;
  const CellReadCase events[] = {{0, 0, 11}, {499, 199, 12}, {-1, 0, 0}, {0, -1, 0}, {500, 199, 0}, {499, 200, 0}};
  for (const CellReadCase& c : events) EXPECT_EQ(GetEventCell(c.column, c.row), c.expected) << c.column << "," << c.row;
  EXPECT_EQ(GetItemCell(499, 199), 13);
  EXPECT_EQ(GetCollisionShapeCell(499, 199), 14);
  EXPECT_EQ(GetTileCell(9, 499, 199), 15);
  // The tile planes run from 0 to 9, so 10 and -1 are the first indexes outside on either side.
  EXPECT_EQ(GetTileCell(10, 499, 199), 0);
  EXPECT_EQ(GetTileCell(-1, 499, 199), 0);
  EXPECT_EQ(GetBrokenBlockCell(499, 199), 16);
  EXPECT_EQ(GetItemCell(500, 0), 0);
  SetTileCell(1, 500, 0, 9);  // outside: nothing written, nothing overrun
  SetTileCell(10, 0, 0, 9);
  SetEventCell(-1, 0, 9);
  // This cell lies inside the grid and shows that the bounds check still lets a proper write
  // through.
  SetEventCell(3, 4, 77);
  EXPECT_EQ(areaMap.eventPlane[3][4], 77);

  // Floored: x -1 lies left of column 0, not in it.
  EXPECT_EQ(GetEventTileAt(0, 0), 11);
  EXPECT_EQ(GetEventTileAt(63, 63), 11);
  // Truncation would put x -1 into column 0 and answer 11. Floored, it lies in column -1, which is
  // outside and gives 0.
  EXPECT_EQ(GetEventTileAt(-1, 0), 0);
  EXPECT_EQ(GetEventTileAt(0, -1), 0);
  EXPECT_EQ(GetEventTileAt(31999, 12799), 12);
  EXPECT_EQ(GetEventTileAt(32000, 12799), 0);
  // The lowest int is written as a subtraction because the literal 2147483648 does not fit an int.
  // Both extremes must pass through the division and the bounds check without overflow.
  EXPECT_EQ(GetEventTileAt(-2147483647 - 1, 2147483647), 0);
}

// The number of RandomInt draws a call makes, seen from the generator.
int CountDraws(const std::function<void()>& call) {
  // The draw that follows the call marks how far the generator has moved. Replaying the same seed
  // and counting the draws before that value turns up gives the number made by the call. This
  // needs every draw to advance the generator by one step whatever its range, and the wide range
  // makes a chance match earlier in the sequence unlikely.
  SeedRandomGenerator(1234);
  call();
  const int next = RandomInt(0, 1000000);
  SeedRandomGenerator(1234);
  // The replay reaches counts of 0 to 99, enough for the largest expected count of 42. A value not
  // found by then gives -1, which matches no case.
  for (int n = 0; n < 100; ++n) {
    if (RandomInt(0, 1000000) == next) return n;
  }
  return -1;
}

struct BreakCase {
  const char* name;
  int camX;
  int roomResetTime;
  bool withSound;
  int picture;
  int draws;  // 16 debris pieces draw two each, the three puffs three each, the sound one
  bool sound;
};

TEST(BlockBreaking, MarksTheTileAndShowsTheBreakOnlyOnScreen) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  // The expected counts add up as follows: three puffs make 9 draws and the sound 1, so 10 without
  // debris. Debris adds 16 * 2 = 32, giving 42, or 41 when the sound is left out. With camX at
  // -5000 the block at x 320 lands at 320 - 5000 = -4680, far off the screen.
  const BreakCase cases[] = {
      {"off screen only marks the tile", -5000, 60, true, 7, 0, false},
      {"a tile without a block picture only marks it", 0, 60, true, 0, 0, false},
      {"at roomResetTime 5: smoke and sound, no debris", 0, 5, true, 7, 10, true},
      {"at roomResetTime 6: debris too", 0, 6, true, 7, 42, true},
      {"without sound", 0, 6, false, 7, 41, false},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMap();
    gameOverTimer = 0;
    gameMode = GAME_MODE_PLAY;
    // Cooldowns left by an earlier case would pass for a sound of this one, so they are zeroed
    // before the check on slot 201.
    std::memset(soundCooldowns, 0, sizeof soundCooldowns);
    Tile(5, 5, SOLID_SHAPE, 1, c.picture);
    camX = c.camX;
    roomResetTime = c.roomResetTime;
    // The call runs once inside CountDraws, and the checks below read the state that it left
    // behind.
    EXPECT_EQ(CountDraws([&] { BreakBlock(5, 5, c.withSound); }), c.draws);
    EXPECT_EQ(brokenBlocks[5][5], 1);
    EXPECT_EQ(soundCooldowns[201] > 0, c.sound);
    EXPECT_EQ(areaMap.tilePlanes[1][5][5], c.picture) << "the map planes stay as they are";
    // The collision plane still holds the solid shape, so this answer shows that the broken mark
    // overrules the map.
    EXPECT_FALSE(TestTileCollision(5 * 64 + 10, 5 * 64 + 10, 0, 0, 0)) << "a broken block is empty";
  }
}

// With the developer drawing switch each probe draws a dot at the probed
// screen point: palette column 48 for a solid answer, 0 for an empty one,
// 32 for the weapon and hazard modes.
TEST(TileCollision, DebugDrawShowsEachProbe) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ScratchFolder folder;
  std::vector<std::uint8_t> palette(256 * 16 * 4, 0);
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 16; ++y) {
      // Pixels are stored row by row with four bytes each, so (x, y) starts at (y * 256 + x) * 4.
      std::uint8_t* p = &palette[(static_cast<std::size_t>(y) * 256 + x) * 4];
      // The palette is made of columns 16 pixels wide. Painting the three that the probes use in
      // pure red, green and blue lets one pixel read tell which column a dot came from.
      p[0] = x / 16 == 0 ? 255 : 0;  // column 0 red
      p[1] = x / 16 == 2 ? 255 : 0;  // column 32 green
      p[2] = x / 16 == 3 ? 255 : 0;  // column 48 blue
      p[3] = 255;
    }
  }
  folder.Write("pack/gfx/sys/box.png", EncodePngBytes(256, 16, palette));
  ASSERT_GT(LoadGraphicSlot(SLOT_PALETTE, "pack/gfx/sys/box.png"), 0);
  graphicSlotState[SLOT_PALETTE] = SLOT_LOADED;
  screenWidth = 1280;
  screenHeight = 720;
  drawingEntity = -1;
  ClearMap();
  Tile(10, 10, SOLID_SHAPE);
  // The camera is set after ClearMap, which puts it back to 0. A screen point is the world point
  // plus the camera, so a probe at 650 is drawn at 650 - 600 = 50.
  camX = camY = -600;
  // The background is black, which none of the three dot colours is, so a missing dot reads as 0,
  // 0, 0.
  SetClearColour(0, 0, 0);
  ClearRenderTarget();
  debugDraw = 1;
  EXPECT_TRUE(TestTileCollision(650, 650, 0, 0, 0));
  EXPECT_FALSE(TestTileCollision(650, 750, 0, 0, 1));
  // This probe finds no hazard, yet its dot is green: in mode 3 the colour follows the mode and
  // not the answer.
  EXPECT_FALSE(TestTileCollision(750, 650, 0, 0, 3));
  debugDraw = 0;
  // The point is solid and would leave a blue dot if the switch were still on.
  EXPECT_TRUE(TestTileCollision(700, 700, 0, 0, 0));  // no dot at (100, 100)
  struct Dot {
    int x, y;
    int r, g, b;
  } dots[] = {{50, 50, 0, 0, 255}, {50, 150, 255, 0, 0}, {150, 50, 0, 255, 0}, {100, 100, 0, 0, 0}};
  for (const Dot& dot : dots) {
    std::vector<std::uint8_t> pixel;
    // The read must succeed before pixel is indexed, so this check is fatal.
    ASSERT_EQ(ReadBackBufferPixels(dot.x, dot.y, 1, 1, pixel), 0);
    EXPECT_EQ(pixel[0], dot.r) << dot.x << "," << dot.y;
    EXPECT_EQ(pixel[1], dot.g) << dot.x << "," << dot.y;
    EXPECT_EQ(pixel[2], dot.b) << dot.x << "," << dot.y;
  }
}

// The demo area: fifteen rooms side by side in room row 2 with a floor in
// tile rows 32 and 33 and a ceiling in rows 22 and 23 (open where the shaft
// goes up), outer walls in columns 1 and 299 (column 0 is never solid), and
// its ledges, slopes, blocks and hazard floor.
TEST(DemoArea, ProbesAgreeWithItsFloorWallsAndLedges) {
  ScratchFolder folder;
  ASSERT_TRUE(CopyDemoData(folder.path()));
  ASSERT_EQ(chdir((folder.path()).c_str()), 0);
  // Other tests overwrite the global masks with made-up shapes, so the real ones are read from the
  // demo data here. The working directory has to be the copied folder by then.
  ReadCollisionMasks();
  LoadArea(8);
  std::memset(entityTable, 0, sizeof(EntityRecord) * ENTITY_SLOTS);
  // The floor top is y 2048, and x 394 lies in column 6. The floor is two tiles thick, so floorTop
  // + 127 is its last pixel row and floorTop + 128 the first one below it.
  const int floorTop = 32 * 64, inFirstRoom = 6 * 64 + 10;
  // Ledge and slope cases depend on the 4-pixel mask cells: 16 pixels into the ledge tile is mask
  // row 4, already empty, and the thin ledge ends after pixel 3 because it fills only mask row 0.
  // On the steep rise, offsets 2 and 62 fall in mask columns 0 and 15 of the same mask row, one
  // empty and one solid.
  struct Probe {
    const char* name;
    int x, y, mode;
    double ySpeed;
    bool hit;
  } probes[] = {
      {"floor surface", inFirstRoom, floorTop, 0, 0, true},
      {"just above the floor", inFirstRoom, floorTop - 1, 0, 0, false},
      {"floor bottom", inFirstRoom, floorTop + 127, 1, 0, true},
      {"below the floor", inFirstRoom, floorTop + 128, 0, 0, false},
      {"east end of the floor", 300 * 64 - 1, floorTop, 0, 0, true},
      {"past the floor", 300 * 64, floorTop, 0, 0, false},
      {"ceiling", 1000, 24 * 64 - 1, 0, 0, true},
      {"under the ceiling", 1000, 24 * 64, 0, 0, false},
      {"the shaft is open between its two rooms", 170 * 64 + 10, 22 * 64 + 10, 0, 0, false},
      {"column 0 is never solid", 10, 25 * 64, 0, 0, false},
      {"west wall in column 1", 64 + 5, 25 * 64, 0, 0, true},
      {"east wall in column 299", 299 * 64 + 5, 25 * 64, 0, 0, true},
      {"inside the first room", 1000, 25 * 64, 0, 0, false},
      {"ledge top, mode 0", 13 * 64, 28 * 64, 0, 0, false},
      {"ledge top, falling", 13 * 64, 28 * 64, 1, 2.0, true},
      {"ledge top, rising", 13 * 64, 28 * 64, 1, -2.0, false},
      {"ledge below its one-way rows", 13 * 64, 28 * 64 + 16, 1, 2.0, false},
      {"thin ledge, its one row", 34 * 64, 25 * 64 + 3, 1, 0, true},
      {"thin ledge, below it", 34 * 64, 25 * 64 + 4, 1, 0, false},
      {"steep rise, low left corner empty", 23 * 64 + 2, 31 * 64 + 30, 0, 0, false},
      {"steep rise, right edge solid", 23 * 64 + 62, 31 * 64 + 30, 0, 0, true},
      {"block of kind 1", 45 * 64 + 10, 30 * 64 + 10, 0, 0, true},
      {"hazard floor", 65 * 64 + 10, floorTop + 10, 3, 0, true},
      {"ordinary floor is no hazard", inFirstRoom, floorTop + 10, 3, 0, false},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    // The probes pass index 0, so entity 0 carries the speed that mode 1 reads. It is set for each
    // probe, or the speed of the one before would stay.
    entityTable[0].ySpeed = p.ySpeed;
    EXPECT_EQ(TestTileCollision(p.x, p.y, 0, 0, p.mode), p.hit);
  }
}

}  // namespace
