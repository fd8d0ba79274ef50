// Decoder of compressed archive entries. Hand-written: the format is the
// archive's own LZ scheme, which no packaged library decodes.
#include "archive/archive_decoder.h"

#include <cstring>

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Copies length bytes from distance bytes back. When the source overlaps the
// output the copy repeats the last distance bytes; the chunk doubles each
// step (distance, 2 x distance, ...) instead of going byte by byte.
void CopyFromOutput(std::uint8_t* out, std::size_t distance, std::size_t length) {
  const std::uint8_t* from = out - distance;
  if (distance >= length) {
    std::memcpy(out, from, length);
    return;
  }
  std::size_t chunk = distance;
  std::size_t done = 0;
  while (done < length) {
    std::size_t step = chunk < length - done ? chunk : length - done;
    std::memcpy(out + done, from, step);  // from..from+chunk is already written
    done += step;
    chunk *= 2;
  }
}

}  // namespace

bool ReadCompressedEntryHeader(const std::uint8_t* source, std::size_t sourceSize, CompressedEntryHeader& header) {
  if (!source || sourceSize < COMPRESSED_HEADER_SIZE) return false;
  header.decompressedSize = ReadU32(source);
  header.compressedSize = ReadU32(source + 4);
  header.escape = source[8];
  if (header.compressedSize != sourceSize) return false;
  std::uint64_t most = static_cast<std::uint64_t>(sourceSize - COMPRESSED_HEADER_SIZE) * COMPRESSED_MAX_RATIO;
  return header.decompressedSize <= most;
}

bool DecompressArchiveEntry(const std::uint8_t* source, std::size_t sourceSize, std::uint8_t* destination,
                            std::size_t destinationSize) {
  CompressedEntryHeader header;
  if (!ReadCompressedEntryHeader(source, sourceSize, header)) return false;
  if (header.decompressedSize != destinationSize) return false;
  if (destinationSize > 0 && !destination) return false;
  const std::uint8_t* in = source + COMPRESSED_HEADER_SIZE;
  const std::uint8_t* end = source + sourceSize;
  std::size_t written = 0;
  const std::uint8_t escape = header.escape;
  // A repeated-distance copy (distance mode 3) reuses the distance of the
  // copy before it; the first copy of a stream repeats distance 1.
  std::size_t lastDistance = 1;
  while (in < end) {
    // Literals up to the next escape code go in one copy.
    const void* found = std::memchr(in, escape, static_cast<std::size_t>(end - in));
    const std::uint8_t* next = found ? static_cast<const std::uint8_t*>(found) : end;
    if (next != in) {
      auto run = static_cast<std::size_t>(next - in);
      if (run > destinationSize - written) return false;
      std::memcpy(destination + written, in, run);
      written += run;
      in = next;
      continue;
    }
    if (++in == end) return false;
    std::uint32_t c = *in++;
    if (c == escape) {
      if (written == destinationSize) return false;
      destination[written++] = escape;
      continue;
    }
    if (c > escape) --c;
    std::size_t length = c >> 3;
    if (c & 4) {
      if (in == end) return false;
      length |= static_cast<std::size_t>(*in++) << 5;
    }
    length += 4;
    std::size_t distance = lastDistance;
    std::size_t fieldBytes = c & 3;
    if (fieldBytes != 3) {
      ++fieldBytes;
      if (static_cast<std::size_t>(end - in) < fieldBytes) return false;
      std::size_t field = 0;
      for (std::size_t i = 0; i < fieldBytes; ++i) field |= static_cast<std::size_t>(in[i]) << (8 * i);
      in += fieldBytes;
      distance = field + 1;
    }
    if (distance > written || length > destinationSize - written) return false;
    CopyFromOutput(destination + written, distance, length);
    written += length;
    lastDistance = distance;
  }
  return written == destinationSize;
}
