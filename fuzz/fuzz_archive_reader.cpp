// Fuzzes the archive reader: the input is an archive image, and also a list
// of patches (offset, XOR) over two sound archives, so the tables behind the
// header are reached at once. Every directory is walked and every entry read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/archive_format.h"
#include "archive_seeds.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

bool ReadImage(void* user, std::uint64_t offset, void* buffer, std::size_t length) {
  const Bytes& image = *static_cast<const Bytes*>(user);
  if (offset > image.size() || length > image.size() - offset) return false;
  if (length > 0) std::memcpy(buffer, image.data() + offset, length);
  return true;
}

// Reads every entry below a directory; the depth and the number of
// directories visited are bounded, since damaged parent links may loop.
void Walk(const ArchiveContext& context, const ArchiveSource& source, std::uint64_t directory, int depth,
          int& budget) {
  std::vector<ArchiveListing> entries;
  if (depth > 16 || --budget < 0 || !ListArchiveDirectory(context, directory, entries)) return;
  for (const ArchiveListing& entry : entries) {
    if (entry.record.IsDirectory()) {
      Walk(context, source, entry.record.dataOffset, depth + 1, budget);
    } else if (entry.record.compressed) {
      Bytes bytes;
      LoadCompressedArchiveEntry(context, source, entry.record, bytes);
    } else {
      Bytes bytes(static_cast<std::size_t>(entry.record.dataSize));
      ReadStoredArchiveBytes(context, source, entry.record, 0, bytes.data(), bytes.size());
      if (bytes.size() > 3) ReadStoredArchiveBytes(context, source, entry.record, 3, bytes.data(), bytes.size() - 3);
    }
  }
}

void Exercise(const Bytes& image, const char* key) {
  ArchiveSource source{const_cast<Bytes*>(&image), ReadImage, image.size()};
  ArchiveContext context;
  if (!OpenArchiveContext(source, key, context)) return;
  int budget = 256;
  Walk(context, source, 0, 0, budget);
  static const char* const kPaths[] = {"gfx/sys/box.png", "/SAME/IN.BIN", "same.bin", "gfx/../gfx/sys/box.png",
                                       "..", "\\gfx\\sys\\", "same/in.bin/x", "", "gfx/sys", "gfx/sys/.."};
  for (const char* path : kPaths) {
    ArchiveFileRecord record;
    FindArchiveFile(context, path, record);
    std::uint64_t directory = 0;
    if (FindArchiveDirectory(context, path, directory)) {
      std::vector<ArchiveListing> entries;
      ListArchiveDirectory(context, directory, entries);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes raw(data, data + size);
  Exercise(raw, nullptr);
  Exercise(raw, "fuzz key");
  if (size == 0) return 0;
  Bytes seed = data[0] & 1 ? Bytes(std::begin(kSeedVersion6), std::end(kSeedVersion6))
                           : Bytes(std::begin(kSeedVersion3), std::end(kSeedVersion3));
  for (std::size_t i = 1; i + 2 < size; i += 3) {
    std::size_t at = (static_cast<std::size_t>(data[i]) | static_cast<std::size_t>(data[i + 1]) << 8) % seed.size();
    seed[at] ^= data[i + 2];
  }
  if (data[0] & 2) seed.resize(seed.size() - data[size - 1] % seed.size());
  Exercise(seed, nullptr);
  return 0;
}
