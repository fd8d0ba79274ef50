// The loaded area map, the room tables of every area, and the broken blocks.
#include "resources/area_map.h"

#include <cstring>
#include <vector>

#include "core/diagnostics.h"
#include "kit/kit.h"
#include "resources/record_files.h"

AreaMap areaMap{};
int currentArea = 0;
RoomTable storedRoomTypes[AREA_COUNT] = {};
RoomTable storedRoomMusic[AREA_COUNT] = {};
AreaPlane brokenBlocks = {};

int ReadAreaMap(int area) {
  char path[64];
  FormatAreaMapPath(area, path, sizeof path);
  std::vector<std::uint8_t> bytes;
  if (ReadRecordFile(path, sizeof(AreaMap), bytes) && ParseAreaMap(bytes.data(), bytes.size(), areaMap)) return 1;
  if (FileExists(DataPathOnDisk(path).c_str())) {
    ReportRefusedFile(path, "not one area map (%zu bytes) long; the area is empty", sizeof(AreaMap));
  }
  // A missing map (or one of the wrong size) is an empty area: no tiles, no rooms, no events.
  std::memset(&areaMap, 0, sizeof areaMap);
  return 0;
}

void LoadArea(int area) {
  ReadAreaMap(area);
  ClearBrokenBlocks();
}

void ClearBrokenBlocks() { std::memset(brokenBlocks, 0, sizeof brokenBlocks); }

void ReloadCurrentArea() { ReadAreaMap(currentArea); }

void CacheAreaRoomTables() {
  // The two tables lie side by side in the file; reading just them gives the
  // same tables as a full load at a small part of the cost.
  static_assert(offsetof(AreaMap, roomMusic) == offsetof(AreaMap, roomTypes) + sizeof(RoomTable));
  struct {
    RoomTable types;
    RoomTable music;
  } tables;
  static_assert(sizeof tables == 2 * sizeof(RoomTable));
  for (int area = 0; area < AREA_COUNT; ++area) {
    char path[64];
    FormatAreaMapPath(area, path, sizeof path);
    if (!ReadRecordBytes(path, sizeof(AreaMap), offsetof(AreaMap, roomTypes), sizeof tables,
                         reinterpret_cast<std::uint8_t*>(&tables))) {
      if (FileExists(DataPathOnDisk(path).c_str())) {
        ReportRefusedFile(path, "not one area map (%zu bytes) long; its rooms are left off the world map",
                          sizeof(AreaMap));
      }
      std::memset(&tables, 0, sizeof tables);
    }
    MarkRoomsAbove(tables.types);
    std::memcpy(storedRoomTypes[area], tables.types, sizeof(RoomTable));
    std::memcpy(storedRoomMusic[area], tables.music, sizeof(RoomTable));
  }
}

int WriteAreaMap(int area) {
  char path[64];
  FormatAreaMapPath(area, path, sizeof path);
  return WriteFileReplacing(path, &areaMap, sizeof areaMap) ? 1 : 0;
}

int GetRawRoomType(int roomX, int roomY) {
  if (roomX < 0 || roomX >= ROOM_COLUMNS || roomY < 0 || roomY >= ROOM_ROWS) return 0;
  return areaMap.roomTypes[roomX][roomY];
}

int GetRoomType(int roomX, int roomY) {
  const int type = GetRawRoomType(roomX, roomY);
  return type == 5 ? 2 : type;
}
