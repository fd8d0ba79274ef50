// The Ogg Vorbis reader over any bytes, read through callbacks as the kit
// reads a data file: a stream is refused, or opened as one we play and
// decoded whole as a sound kept in memory is, and then from a loop start on
// as a looped stream is after its end. Every whole page of the input gets
// the checksum its bytes call for first, so a change inside a page reaches
// the decoder instead of being dropped as a damaged page.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/vorbis_decode.h"
#include "ogg_pages.h"

namespace {

struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

std::size_t Read(void* buffer, std::size_t size, std::size_t count, void* source) {
  Bytes& bytes = *static_cast<Bytes*>(source);
  if (size == 0) return 0;
  const std::size_t items = std::min(count, (bytes.size - bytes.position) / size);
  if (items == 0) return 0;
  std::memcpy(buffer, bytes.data + bytes.position, items * size);
  bytes.position += items * size;
  return items;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
  Bytes& bytes = *static_cast<Bytes*>(source);
  const ogg_int64_t base = whence == SEEK_CUR ? static_cast<ogg_int64_t>(bytes.position)
                           : whence == SEEK_END ? static_cast<ogg_int64_t>(bytes.size)
                                                : 0;
  if (offset < -base || offset > static_cast<ogg_int64_t>(bytes.size) - base) return -1;
  bytes.position = static_cast<std::size_t>(base + offset);
  return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<Bytes*>(source)->position); }

const ov_callbacks kCallbacks{Read, Seek, nullptr, Tell};

}  // namespace

// The Vorbis file library (1.3.7) keeps the list of stream serial numbers it
// gathered when a file's headers are refused: 8 bytes or so lost per refused
// file, inside the library, which the caller can neither free nor avoid. Any
// other leak still fails the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> stamped(data, data + size);
  StampOggPageChecksums(stamped.data(), stamped.size());
  Bytes bytes{stamped.data(), size, 0};
  OggVorbis_File vorbis;
  int rate = 0, channels = 0;
  std::int64_t frames = 0;
  if (!OpenVorbis(&bytes, kCallbacks, vorbis, rate, channels, frames)) return 0;
  if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000 || frames < 1 || frames > kLongestVorbisFrames) {
    __builtin_trap();
  }
  std::vector<std::int16_t> samples;
  const std::size_t got = DecodeWholeVorbis(vorbis, channels, frames, samples);
  if (got > static_cast<std::size_t>(frames) || samples.size() != got * channels) __builtin_trap();
  // A looped stream goes on at its loop start: one ring chunk from there.
  if (SeekVorbis(vorbis, frames / 2)) {
    std::int16_t chunk[4096 * 2];
    if (DecodeVorbis(vorbis, channels, chunk, 4096) > 4096) __builtin_trap();
  }
  ov_clear(&vorbis);
  return 0;
}
