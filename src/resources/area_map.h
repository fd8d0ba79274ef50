// Area map files "data/area/area%d.map" and the loaded area. Each file is
// the raw image of an AreaMap: 16-bit planes of 500 x 200 tiles (tile column
// c, row r at [c][r]), three room tables of 25 x 18 rooms ([room x][room y]),
// the item plane and the area number.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int AREA_COUNT = 16;
constexpr int AREA_COLUMNS = 500;
constexpr int AREA_ROWS = 200;
constexpr int ROOM_COLUMNS = 25;
constexpr int ROOM_ROWS = 18;

using AreaPlane = std::int16_t[AREA_COLUMNS][AREA_ROWS];
using RoomTable = std::int16_t[ROOM_COLUMNS][ROOM_ROWS];

struct AreaMap {
  AreaPlane collisionPlane;  // collision shape id per tile, 0 none
  AreaPlane eventPlane;      // event and object code per tile
  AreaPlane sparePlanes[3];  // stored with the others, read by nothing
  RoomTable roomTypes;       // scroll type per room, 0 no room, -1 a fixed blank room
  RoomTable roomMusic;       // music track per room
  RoomTable roomBackgrounds; // background id per room
  AreaPlane itemPlane;       // item id lying on a tile, 0 none
  std::int32_t areaNumber;
  AreaPlane tilePlanes[10];  // tile picture codes; plane 1 holds the breakable blocks
};

static_assert(sizeof(AreaMap) == 3202704, "an area map file is 3,202,704 bytes");
static_assert(offsetof(AreaMap, collisionPlane) == 0);
static_assert(offsetof(AreaMap, eventPlane) == 200000);
static_assert(offsetof(AreaMap, sparePlanes) == 400000);
static_assert(offsetof(AreaMap, roomTypes) == 1000000);
static_assert(offsetof(AreaMap, roomMusic) == 1000900);
static_assert(offsetof(AreaMap, roomBackgrounds) == 1001800);
static_assert(offsetof(AreaMap, itemPlane) == 1002700);
static_assert(offsetof(AreaMap, areaNumber) == 1202700);
static_assert(offsetof(AreaMap, tilePlanes) == 1202704);

extern AreaMap areaMap;
extern int currentArea;
// The room types and music of every area, taken at start-up (after the
// marking of the cells above rooms) for the world map of other areas.
extern RoomTable storedRoomTypes[AREA_COUNT];
extern RoomTable storedRoomMusic[AREA_COUNT];
// Nonzero where a block of tile plane 1 was broken in the loaded area.
extern AreaPlane brokenBlocks;

// Reads the area's map into areaMap: 1 when read, 0 when the file was
// missing or of the wrong size and the blank (all zero) map was taken.
int ReadAreaMap(int area);
// ReadAreaMap, then every broken block is whole again.
void LoadArea(int area);
void ClearBrokenBlocks();
// Re-reads the map of currentArea (undoing the previews of the warp screen);
// broken blocks stay as they are.
void ReloadCurrentArea();
// Start-up: the room tables of all 16 areas into storedRoomTypes and
// storedRoomMusic, read from just those bytes of each map file.
void CacheAreaRoomTables();
// Writes areaMap to the area's map file; 1 written, 0 failed (the old file stays).
int WriteAreaMap(int area);
// The scroll type of room (x, y) of the loaded area, type 5 read as 2; 0
// outside the room grid.
int GetRoomType(int roomX, int roomY);
// The scroll type as the map holds it (type 5 stays 5); 0 outside the grid.
int GetRawRoomType(int roomX, int roomY);

// ---- the reader's pure core ----
// Copies a map file's bytes over map when they are one map long and marks the
// cells above rooms; false (map untouched) otherwise.
bool ParseAreaMap(const std::uint8_t* bytes, std::size_t size, AreaMap& map);
// For room rows 1..16: an empty cell (0) above a room (> 0) becomes -1, a fixed
// blank room for the camera. Rows 0 and 17 are not examined.
void MarkRoomsAbove(RoomTable& roomTypes);
void FormatAreaMapPath(int area, char* path, std::size_t size);
