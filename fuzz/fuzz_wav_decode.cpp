// Feeds arbitrary bytes to the WAV reader: it must answer, never crash.
#include <cstddef>
#include <cstdint>

#include "kit/wav_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DecodedSound sound;
  if (DecodeWav(data, size, sound)) {
    // A decoded sound always holds whole frames of one or two channels.
    if (sound.channels < 1 || sound.channels > 2 || sound.samples.size() % sound.channels != 0) __builtin_trap();
  }
  return 0;
}
