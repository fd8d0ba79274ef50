// The loop table image: 100 little-endian int32 loop starts in milliseconds.
#include "resources/loop_points.h"

namespace {
// Converts the music loop starts between an int array and their 400-byte file image, one byte at a
// time, so the image is the same whatever the machine's byte order.
constexpr int kLoopTracks = 100;
static_assert(LOOP_TABLE_BYTES == kLoopTracks * 4, "one int32 per track");
}

bool ParseLoopTable(const std::uint8_t* bytes, std::size_t size, int* loopStarts) {
  if (!bytes || size < LOOP_TABLE_BYTES) return false;
  for (int track = 0; track < kLoopTracks; ++track) {
    const std::uint8_t* p = bytes + 4 * track;
    // Each byte is widened to unsigned before its shift, since a high byte shifted by 24 as a
    // plain int would reach the sign bit. Bytes 40 19 01 00 (hex) give 0x00011940, which is 72000.
    std::uint32_t raw = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    loopStarts[track] = static_cast<std::int32_t>(raw);
  }
  return true;
}


void StoreLoopTable(const int* loopStarts, std::uint8_t* bytes) {
  for (int track = 0; track < kLoopTracks; ++track) {
    const std::uint32_t raw = static_cast<std::uint32_t>(loopStarts[track]);
    std::uint8_t* p = bytes + 4 * track;
    for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(raw >> (8 * k));
  }
}
