// The pure cores of the save slot and system file readers.
#include <cstdio>

#include "resources/raw_records.h"
#include "resources/save_files.h"

// The version is compared only once CopyRawRecord has accepted the bytes, so a refused copy
// reports SAVE_READ_MISSING whatever version the bytes hold.
int ParseSaveRecord(const std::uint8_t* bytes, std::size_t size, SaveRecord& record) {
  if (!CopyRawRecord(bytes, size, record)) return SAVE_READ_MISSING;
  return record.version == SAVE_VERSION ? SAVE_READ_OK : SAVE_READ_WRONG_VERSION;
}

bool ParseSystemRecord(const std::uint8_t* bytes, std::size_t size, SystemRecord& record) {
  return CopyRawRecord(bytes, size, record);
}

// snprintf cuts a name longer than size allows instead of writing past path.
void FormatSaveSlotPath(int slot, char* path, std::size_t size) {
  if (slot == AUTO_SAVE_SLOT) std::snprintf(path, size, "save/auto.save");
  else std::snprintf(path, size, "save/save%d.sav", slot);
}
