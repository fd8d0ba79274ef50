// Area map files and the loaded area.
#pragma once

#include <cstdint>

// The loaded area map. The full on-disk layout comes with the map files;
// these are the fields the game core uses so far.
struct AreaMap {
  std::int16_t roomTypes[25][18];  // [room x][room y], 0 = no room
  std::int16_t roomMusic[25][18];  // music track per room
};

extern AreaMap areaMap;
extern int currentArea;

// The scroll type of room (x, y) of the loaded area; 0 outside the grid.
int GetRoomType(int roomX, int roomY);
