// The one check of a saved game before play: a slot that would load as the
// blank record, or put the heroine in an area that does not exist, is not
// offered as a game to continue.
#include "resources/save_files.h"

const char* CheckSavedGame(const std::uint8_t* bytes, std::size_t size) {
  SaveRecord record;
  const int parsed = ParseSaveRecord(bytes, size, record);
  if (parsed == SAVE_READ_MISSING) return "not one saved game long";
  if (parsed == SAVE_READ_WRONG_VERSION) return "wrong version";
  if (record.area < 0 || record.area > 15) return "area outside 0..15";
  return nullptr;
}
