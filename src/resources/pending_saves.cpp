// Pending: saved games, area maps (listed in docs/PENDING.md).
#include "resources/area_map.h"
#include "resources/resources.h"
#include "resources/save_files.h"

// Defines the save and area map globals. GetRoomType checks both indexes, so a room outside the 25
// x 18 grid reads as 0.
SaveRecord saveRecord{};
int saveSlot = 0;
AreaMap areaMap{};
int currentArea = 0;

int ReadSaveSlot(int, int) { return 0; }
void CacheAreaRoomTables() {}
int GetRoomType(int roomX, int roomY) {
  if (roomX < 0 || roomX >= 25 || roomY < 0 || roomY >= 18) return 0;
  return areaMap.roomTypes[roomX][roomY];
}
