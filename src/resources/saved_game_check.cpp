// The one check of a saved game before play: what the slot reader refuses
// (a file of another size, another version), an area outside the sixteen the
// game has, which would start play in an empty map, and the heroine outside
// her area's 500 x 200 tiles, where no room can be entered: the world would
// stay held on a room change that never ends, and PAUSE with it.
#include "resources/area_map.h"
#include "resources/save_files.h"

namespace {

constexpr long long kTilePixels = 64;

bool InsideArea(std::int32_t x, std::int32_t y) {
  return x >= 0 && x < AREA_COLUMNS * kTilePixels && y >= 0 && y < AREA_ROWS * kTilePixels;
}

}  // namespace

const char* CheckSavedGame(const std::uint8_t* bytes, std::size_t size) {
  SaveRecord record;
  switch (ParseSaveRecord(bytes, size, record)) {
    case SAVE_READ_MISSING:
      return "not one saved game long";
    case SAVE_READ_WRONG_VERSION:
      return "wrong version";
    default:
      break;
  }
  if (record.area < 0 || record.area >= AREA_COUNT) return "area outside 0..15";
  if (!InsideArea(record.playerX, record.playerY)) return "heroine outside the area's 32000 x 12800 pixels";
  return nullptr;
}
