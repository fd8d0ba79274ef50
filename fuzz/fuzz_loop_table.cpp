// The music loop table reader over any bytes: a whole table or nothing; a
// table taken and stored again gives back the same bytes and the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "resources/loop_points.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int loopStarts[100];
  for (int& start : loopStarts) start = -7;
  const bool taken = ParseLoopTable(data, size, loopStarts);
  // A short table leaves every entry as it was.
  if (!taken) {
    for (int start : loopStarts) {
      if (start != -7) std::abort();
    }
    return 0;
  }
  std::uint8_t stored[LOOP_TABLE_BYTES];
  StoreLoopTable(loopStarts, stored);
  if (std::memcmp(stored, data, LOOP_TABLE_BYTES) != 0) std::abort();
  int again[100];
  if (!ParseLoopTable(stored, sizeof stored, again)) std::abort();
  if (std::memcmp(again, loopStarts, sizeof again) != 0) std::abort();
  return 0;
}
