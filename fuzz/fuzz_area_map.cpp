// The area map reader's core over any bytes: a map of another size is not
// taken, and in a whole map every room in rows 1..16 ends up with a non-empty
// cell above it while no other cell changes. The input is the room tables
// (and what follows them) of a whole map otherwise blank, so a run tries the
// part of the file the reader changes instead of copying megabytes of tiles
// it only carries.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "resources/area_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto map = std::make_unique<AreaMap>();
  // Zero but for the window the input is laid into, which is cleared again after each run.
  static auto bytes = std::make_unique<std::uint8_t[]>(sizeof(AreaMap));
  map->areaNumber = 99;
  if (ParseAreaMap(data, size, *map) != (size == sizeof(AreaMap))) __builtin_trap();
  if (size != sizeof(AreaMap) && map->areaNumber != 99) __builtin_trap();

  const std::size_t tables = offsetof(AreaMap, roomTypes);
  const std::size_t laid = size < sizeof(AreaMap) - tables ? size : sizeof(AreaMap) - tables;
  std::memcpy(bytes.get() + tables, data, laid);
  if (!ParseAreaMap(bytes.get(), sizeof(AreaMap), *map)) __builtin_trap();
  RoomTable before;
  std::memcpy(before, bytes.get() + tables, sizeof before);
  for (int x = 0; x < ROOM_COLUMNS; ++x) {
    for (int y = 0; y < ROOM_ROWS; ++y) {
      const int now = map->roomTypes[x][y];
      if (now != before[x][y] && !(before[x][y] == 0 && now == -1 && y <= ROOM_ROWS - 3)) __builtin_trap();
      if (y >= 1 && y <= ROOM_ROWS - 2 && now > 0 && map->roomTypes[x][y - 1] == 0) __builtin_trap();
    }
  }
  if (std::memcmp(&map->roomMusic, bytes.get() + offsetof(AreaMap, roomMusic), sizeof(RoomTable)) != 0) __builtin_trap();
  std::memset(bytes.get() + tables, 0, laid);
  return 0;
}
