// The music loop table reader over any bytes: a whole table or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
  }
  return 0;
}
