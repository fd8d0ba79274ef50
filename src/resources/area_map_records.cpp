// The pure core of the area map reader.
#include <cstdio>

#include "resources/area_map.h"
#include "resources/raw_records.h"

// Copies a map image whole, then turns empty cells above rooms into -1. A mark does not count as a
// room, so marks never stack: 0, 0, 5 becomes 0, -1, 5.
void MarkRoomsAbove(RoomTable& roomTypes) {
  for (int x = 0; x < ROOM_COLUMNS; ++x) {
    for (int y = 1; y <= ROOM_ROWS - 2; ++y) {
      if (roomTypes[x][y] > 0 && roomTypes[x][y - 1] == 0) roomTypes[x][y - 1] = -1;
    }
  }
}

bool ParseAreaMap(const std::uint8_t* bytes, std::size_t size, AreaMap& map) {
  if (!CopyRawRecord(bytes, size, map)) return false;
  MarkRoomsAbove(map.roomTypes);
  return true;
}

void FormatAreaMapPath(int area, char* path, std::size_t size) {
  std::snprintf(path, size, "data/area/area%d.map", area);
}
