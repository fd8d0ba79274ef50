// The WAV reader of the kit's sound loader: bytes in, PCM out. Pure, so the
// fuzz target can build it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedSound {
  int rate = 0;      // frames per second
  int channels = 0;  // 1 or 2
  std::vector<std::int16_t> samples;  // interleaved, frames x channels
};

// Reads a RIFF WAVE image holding PCM (8, 16, 24 or 32 bits) or 32-bit float
// samples in one or two channels. False (and an empty sound) for anything else,
// for a truncated header or a rate outside 1000..192000 Hz. A data chunk that
// runs past the end of the image keeps the whole frames that are there.
bool DecodeWav(const std::uint8_t* bytes, std::size_t size, DecodedSound& sound);
