// The music loop table.
#include "resources/loop_points.h"

#include <vector>

#include "core/music.h"
#include "kit/kit.h"
#include "resources/resources.h"

namespace {
constexpr std::size_t LOOP_TABLE_BYTES = MUSIC_TRACKS * 4;
}

bool ParseLoopTable(const std::uint8_t* bytes, std::size_t size, int* loopStarts) {
  if (!bytes || size < LOOP_TABLE_BYTES) return false;
  for (int track = 0; track < MUSIC_TRACKS; ++track) {
    const std::uint8_t* p = bytes + 4 * track;
    std::uint32_t raw = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    loopStarts[track] = static_cast<std::int32_t>(raw);
  }
  return true;
}

// These tracks loop from a fixed place whatever the file says.
void ApplyFixedLoopPoints(int* loopStarts) {
  loopStarts[2] = 72000;
  loopStarts[3] = 72000;
  loopStarts[94] = 136812;
  loopStarts[98] = 7937;
}

// A missing (or short) file leaves the table as it was and the fixed entries
// unset: every track then loops from its beginning.
int ReadLoopPoints() {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeDataFile("data/misc/loop.dat", bytes, 1 << 20)) return 0;
  if (!ParseLoopTable(bytes.data(), bytes.size(), bgmLoopStarts)) return 0;
  ApplyFixedLoopPoints(bgmLoopStarts);
  return 1;
}
