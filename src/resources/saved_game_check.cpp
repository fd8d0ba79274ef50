// The one check of a saved game before play: what the slot reader refuses
// (a file of another size, another version) and an area outside the sixteen
// the game has, which would start play in an empty map.
#include "resources/save_files.h"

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
  if (record.area < 0 || record.area > 15) return "area outside 0..15";
  return nullptr;
}
