// The save slot reader's core over any bytes: only a whole record is taken,
// it is copied byte for byte, and the version word decides the result. The
// check before play passes exactly the whole records of the right version
// whose area is one of the sixteen, with the heroine inside it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "resources/save_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SaveRecord record{};
  if (ParseSaveRecord(data, size, record) != SAVE_READ_MISSING && size != sizeof(SaveRecord)) __builtin_trap();
  // The same bytes laid into a whole record, so the version check sees them.
  static std::uint8_t whole[sizeof(SaveRecord)];
  std::memset(whole, 0, sizeof whole);
  std::memcpy(whole, data, size < sizeof whole ? size : sizeof whole);
  const int result = ParseSaveRecord(whole, sizeof whole, record);
  if ((result == SAVE_READ_OK) != (record.version == SAVE_VERSION)) __builtin_trap();
  if (result == SAVE_READ_MISSING || std::memcmp(&record, whole, sizeof whole) != 0) __builtin_trap();
  const bool inside = record.playerX >= 0 && record.playerX < 32000 && record.playerY >= 0 && record.playerY < 12800;
  const bool playable = result == SAVE_READ_OK && record.area >= 0 && record.area <= 15 && inside;
  if ((CheckSavedGame(whole, sizeof whole) == nullptr) != playable) __builtin_trap();
  if (size != sizeof whole && CheckSavedGame(data, size) == nullptr) __builtin_trap();
  char path[64];
  FormatSaveSlotPath(record.area, path, sizeof path);
  return 0;
}
