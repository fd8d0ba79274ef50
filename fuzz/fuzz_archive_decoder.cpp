// Fuzzes the decoder of compressed archive entries: the input is one entry,
// decoded into the size its header gives, and once more into a size one
// byte short.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/archive_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CompressedEntryHeader header;
  if (!ReadCompressedEntryHeader(data, size, header)) {
    // Size fields other than the input's: refused without decoding.
    std::uint8_t none = 0;
    DecompressArchiveEntry(data, size, &none, 1);
    return 0;
  }
  std::vector<std::uint8_t> out(header.decompressedSize);
  DecompressArchiveEntry(data, size, out.data(), out.size());
  if (!out.empty()) DecompressArchiveEntry(data, size, out.data(), out.size() - 1);
  return 0;
}
