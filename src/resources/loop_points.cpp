// The music loop table.
#include "resources/loop_points.h"

#include <vector>

#include "core/diagnostics.h"
#include "core/music.h"
#include "kit/kit.h"
#include "resources/record_files.h"
#include "resources/resources.h"

static_assert(MUSIC_TRACKS == 100, "the loop table image holds 100 tracks");

// These tracks loop from a fixed place whatever the file says.
void ApplyFixedLoopPoints(int* loopStarts) {
  loopStarts[2] = 72000;
  loopStarts[3] = 72000;
  loopStarts[94] = 136812;
  loopStarts[98] = 7937;
}

// A missing or short file leaves the file's own entries as they were; the
// tracks whose loop the game fixes loop from their fixed place either way.
int ReadLoopPoints() {
  std::vector<std::uint8_t> bytes;
  const bool read = ReadWholeDataFile("data/misc/loop.dat", bytes, 1 << 20) &&
                    ParseLoopTable(bytes.data(), bytes.size(), bgmLoopStarts);
  ApplyFixedLoopPoints(bgmLoopStarts);
  return read ? 1 : 0;
}

// Written beside the file and renamed over it: a failed write keeps the old
// table whole.
int WriteLoopPoints() {
  std::uint8_t bytes[LOOP_TABLE_BYTES];
  StoreLoopTable(bgmLoopStarts, bytes);
  if (WriteFileReplacing("data/misc/loop.dat", bytes, sizeof bytes)) return 1;
  WriteLog(0, "The loop table \"data/misc/loop.dat\" could not be written; the old file stays\n");
  return 0;
}
