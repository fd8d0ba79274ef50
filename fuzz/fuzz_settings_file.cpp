// The settings file image: any bytes either give a record that stores back
// to their first 580 bytes, or (fewer) are refused and leave the record alone.
#include <cstdint>
#include <cstring>

#include "resources/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ConfigRecord record;
  std::memset(&record, 0xA5, sizeof record);
  const bool taken = ParseConfigImage(data, size, &record);
  if (taken != (size >= CONFIG_FILE_SIZE)) __builtin_trap();
  if (!taken) {
    for (std::size_t i = 0; i < sizeof record; ++i) {
      if (reinterpret_cast<const std::uint8_t*>(&record)[i] != 0xA5) __builtin_trap();
    }
    return 0;
  }
  std::uint8_t stored[CONFIG_FILE_SIZE];
  StoreConfigImage(record, stored);
  if (std::memcmp(stored, data, CONFIG_FILE_SIZE) != 0) __builtin_trap();
  return 0;
}
