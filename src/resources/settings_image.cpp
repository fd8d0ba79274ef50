// The settings file image: the record as it lies in memory, byte for byte.
// No file, kit or game state here, so the fuzz target can take it alone.
#include <cstring>

#include "resources/settings_file.h"

// The file is the record's memory image; on a little-endian machine that is
// the file's byte order with no conversion.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the settings image is little-endian");

bool ParseConfigImage(const std::uint8_t* bytes, std::size_t size, ConfigRecord* record) {
  if (!bytes || !record || size < CONFIG_FILE_SIZE) return false;
  std::memcpy(record, bytes, CONFIG_FILE_SIZE);
  return true;
}

void StoreConfigImage(const ConfigRecord& record, std::uint8_t bytes[CONFIG_FILE_SIZE]) {
  std::memcpy(bytes, &record, CONFIG_FILE_SIZE);
}
