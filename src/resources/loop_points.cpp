// The music loop table.
#include "resources/loop_points.h"

#include <vector>

#include "core/music.h"
#include "kit/kit.h"
#include "resources/resources.h"

static_assert(MUSIC_TRACKS == 100, "the loop table image holds 100 tracks");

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
