// Our packer of data archives. The key expansion, the scrambling positions
// and the name keys come from the game's own archive code, so what is
// written here is exactly what the reader expects.
#include "archive_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "archive/archive_decoder.h"
#include "archive/archive_format.h"

namespace {

// Appends the low `width` bytes, least significant first, and drops higher ones: 300 in width 2
// becomes 2C 01. Width may be at most 8, since a shift by 64 or more is undefined.
void PutLe(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Same byte order as PutLe, but overwrites bytes that already exist; the compressed header needs
// this because its total size is known only at the end.
void SetLe(std::uint8_t* p, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// ---- encoder ----
// Hand-written: the archive's LZ format is its own, no library writes it.
constexpr std::size_t kHashBits = 16;
constexpr std::size_t kChainDepth = 16;
// The largest distance whose value minus one still fits the three-byte distance field.
constexpr std::size_t kMaxDistance = std::size_t{1} << 24;

// Reads four bytes, so callers must have at least four left. The multiplication wraps modulo 2^32
// and the top 16 bits become the index into the hash heads.
std::uint32_t Hash4(const std::uint8_t* p) {
  std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                    static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  return (v * 2654435761u) >> (32 - kHashBits);
}

std::size_t DistanceFieldBytes(std::size_t distance) {
  // Distances are stored minus one, since zero never occurs. So 256 still takes one byte (255),
  // while 257 takes two (256).
  std::size_t field = distance - 1;
  return field < 0x100 ? 1 : field < 0x10000 ? 2 : 3;
}

struct Encoder {
  std::uint8_t escape = 0;
  // Part of the stream's state: a copy in mode 3 carries no distance and reuses this one. A reader
  // has to start from the same 1 and update it after each copy.
  std::size_t lastDistance = 1;
  std::vector<std::uint8_t> out;

  void PutLiteral(std::uint8_t b) {
    out.push_back(b);
    // The escape byte followed by itself stands for one literal, so a literal equal to it costs
    // two bytes.
    if (b == escape) out.push_back(escape);
  }

  // The code byte of a copy; 255 cannot be written (it would need 256 after
  // the escape adjustment), so such a copy spells its distance out.
  static unsigned CodeOf(std::size_t length, unsigned mode) {
    std::size_t lengthField = length - 4;
    // Five bits of the length field go into the code and the rest into an extra byte. Length 100
    // gives field 96: low bits 0, the extended bit set, extra byte 3. Length 67 with mode 3 gives
    // 248 + 4 + 3 = 255, the excluded code.
    unsigned extended = lengthField > 31 ? 4u : 0u;
    return static_cast<unsigned>((lengthField & 31) << 3) | extended | mode;
  }

  std::size_t CopyCost(std::size_t length, std::size_t distance) const {
    // Escape and code byte, plus one for a long length. The tests here must mirror those in
    // PutCopy, or the choice between copy and literals rests on wrong sizes.
    std::size_t cost = 2 + (length - 4 > 31 ? 1 : 0);
    if (distance != lastDistance || CodeOf(length, 3) == 255) cost += DistanceFieldBytes(distance);
    return cost;
  }

  void PutCopy(std::size_t length, std::size_t distance) {
    unsigned mode = 3;
    // Modes 0 to 2 mean one to three distance bytes. Distance 300 selects mode 1 and is written as
    // 299 in two bytes.
    if (distance != lastDistance || CodeOf(length, 3) == 255) mode = static_cast<unsigned>(DistanceFieldBytes(distance) - 1);
    unsigned c = CodeOf(length, mode);
    out.push_back(escape);
    // The code must never equal the escape, which would read as a literal, so codes from the
    // escape upward move up by one. With escape 100, code 99 stays 99 and code 129 is written as
    // 130.
    out.push_back(static_cast<std::uint8_t>(c >= escape ? c + 1 : c));
    // One byte holds the upper length bits only while length - 4 is below 8192; the cap on the
    // match length has to guarantee that.
    if (length - 4 > 31) out.push_back(static_cast<std::uint8_t>((length - 4) >> 5));
    if (mode != 3) PutLe(out, distance - 1, mode + 1);
    lastDistance = distance;
  }
};

// The two ranges may overlap: at distance 1 a run of equal bytes matches itself, so a reader must
// copy such a match byte by byte, front to back.
std::size_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t most) {
  std::size_t n = 0;
  while (n < most && a[n] == b[n]) ++n;
  return n;
}

// ---- archive layout ----
struct DirectoryPlan {
  const PackNode* node;
  std::uint64_t parent;  // directory record offset, all ones for the root
  // Offset of the folder's own entry in the file table; zero for the root, which has no entry
  // there.
  std::uint64_t ownRecord;
  std::uint64_t firstEntry = 0;
};

struct EntryPlan {
  // Points into the caller's tree, which must stay unchanged while the image is built.
  const PackNode* node = nullptr;
  std::uint64_t dirRecord = 0;  // for folders
  std::uint64_t nameOffset = 0;
  std::uint64_t dataOffset = 0;
  std::vector<std::uint8_t> stored;
  bool compressed = false;
};

}  // namespace

std::vector<std::uint8_t> CompressArchiveEntry(const std::uint8_t* data, std::size_t size) {
  // The escape code is the rarest byte, so literals rarely need doubling.
  std::array<std::size_t, 256> counts{};
  for (std::size_t i = 0; i < size; ++i) ++counts[data[i]];
  // Ties go to the lowest byte value; empty input therefore gets escape 0 and yields just the
  // header.
  auto rarest = std::min_element(counts.begin(), counts.end());
  Encoder encoder;
  encoder.escape = static_cast<std::uint8_t>(rarest - counts.begin());
  encoder.out.resize(COMPRESSED_HEADER_SIZE);

  // Hash chains: `head` holds the latest position for each hash, `previous` links each position to
  // the one before it with the same hash, and -1 ends a chain.
  std::vector<std::int64_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<std::int64_t> previous(size, -1);
  auto insert = [&](std::size_t at) {
    // The last three positions have too few bytes to hash and are never match candidates.
    if (at + 4 > size) return;
    std::uint32_t h = Hash4(data + at);
    previous[at] = head[h];
    head[h] = static_cast<std::int64_t>(at);
  };
  std::size_t i = 0;
  while (i < size) {
    std::size_t most = std::min<std::size_t>(size - i, COMPRESSED_MAX_COPY);
    std::size_t bestLength = 0;
    std::size_t bestDistance = 0;
    if (most >= 4) {
      // The repeated distance costs no distance bytes: try it first.
      if (encoder.lastDistance <= i) {
        std::size_t length = MatchLength(data + i, data + i - encoder.lastDistance, most);
        if (length >= 4) {
          bestLength = length;
          bestDistance = encoder.lastDistance;
        }
      }
      std::int64_t candidate = head[Hash4(data + i)];
      for (std::size_t depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
        std::size_t distance = i - static_cast<std::size_t>(candidate);
        // Chains run from newest to oldest, so distances only grow and no later candidate can be
        // in range again.
        if (distance > kMaxDistance) break;
        std::size_t length = MatchLength(data + i, data + candidate, most);
        // Different bytes can share a hash, so the measured length decides. A tie keeps the
        // earlier find: the repeated distance first, then the nearer position.
        if (length > bestLength) {
          bestLength = length;
          bestDistance = distance;
        }
        candidate = previous[static_cast<std::size_t>(candidate)];
      }
    }
    // A copy must beat the bytes it replaces. Four bytes at a new distance of 300 cost 4 and stay
    // literals; at distance 200 they cost 3 and become a copy.
    if (bestLength >= 4 && encoder.CopyCost(bestLength, bestDistance) < bestLength) {
      encoder.PutCopy(bestLength, bestDistance);
      // Positions inside the copy are entered too, so later matches can start there. Inserting
      // only after the search keeps a position from finding itself at distance 0.
      for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      encoder.PutLiteral(data[i]);
      insert(i);
      ++i;
    }
  }
  std::vector<std::uint8_t>& out = encoder.out;
  SetLe(out.data(), size, 4);
  // The stored total includes the header itself.
  SetLe(out.data() + 4, out.size(), 4);
  out[8] = encoder.escape;
  return out;
}

PackNode PackFile(const std::string& name, const std::vector<std::uint8_t>& data) {
  PackNode node;
  node.name = name;
  node.data = data;
  return node;
}

PackNode PackFolder(const std::string& name, std::vector<PackNode> children) {
  PackNode node;
  node.name = name;
  node.directory = true;
  node.children = std::move(children);
  return node;
}

bool ReadPackTree(const std::string& folder, PackNode& root) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Also false for a path that is missing or is a plain file. After a failure `root` may hold part
  // of the tree.
  if (!fs::is_directory(folder, error)) return false;
  root.directory = true;
  root.children.clear();
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    PackNode child;
    child.name = entry.path().filename().string();
    if (entry.is_directory(error)) {
      if (!ReadPackTree(entry.path().string(), child)) return false;
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      if (!in) return false;
      child.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    root.children.push_back(std::move(child));
  }
  // Directory iteration has no fixed order; sorting by byte value gives the same tree the same
  // layout every time.
  std::sort(root.children.begin(), root.children.end(),
            [](const PackNode& a, const PackNode& b) { return a.name < b.name; });
  return !error;
}

std::vector<std::uint8_t> WriteArchiveImage(const PackNode& root, const PackOptions& options) {
  const int version = std::clamp(options.version, 1, ARCHIVE_MAX_VERSION);
  const bool wide = version >= 6;
  const std::size_t w = wide ? 8 : 4;
  // These sizes must equal what the writing loops below emit, because offsets are computed from
  // them before any record exists.
  const std::size_t fileRecordSize = wide ? 64 : version >= 2 ? 44 : 40;
  const std::size_t dirRecordSize = wide ? 32 : 16;
  const std::size_t headerSize = wide ? 48 : version >= 4 ? 28 : 24;
  const int codePage = version >= 4 ? options.codePage : 0;
  const std::uint64_t none = wide ? ~std::uint64_t{0} : 0xffffffffu;

  // Folders breadth first (the root's record first); each folder's entries
  // are consecutive file records.
  std::vector<DirectoryPlan> dirs{{&root, none, 0}};
  std::vector<EntryPlan> entries;
  // The list grows while it is walked, hence indexes instead of references. In version 6, a root
  // with folder A and file b puts A's entry at 0 and b's at 64; A's first child then lands at 128.
  for (std::size_t d = 0; d < dirs.size(); ++d) {
    dirs[d].firstEntry = entries.size() * fileRecordSize;
    for (const PackNode& child : dirs[d].node->children) {
      EntryPlan entry;
      entry.node = &child;
      if (child.directory) {
        entry.dirRecord = dirs.size() * dirRecordSize;
        dirs.push_back({&child, d * dirRecordSize, entries.size() * fileRecordSize});
      }
      entries.push_back(std::move(entry));
    }
  }

  // Names and the data area.
  std::vector<std::uint8_t> names;
  std::uint64_t dataAreaSize = 0;
  for (EntryPlan& entry : entries) {
    ArchiveNameKey key;
    MakeArchiveNameKey(entry.node->name.c_str(), codePage, key);
    entry.nameOffset = names.size();
    PutLe(names, key.WordCount(), 2);
    PutLe(names, key.parity, 2);
    names.insert(names.end(), key.words.begin(), key.words.end());
    std::string written = entry.node->name;
    // The name as written is padded with zeros to the length of the key words, so the word count
    // describes both.
    written.resize(key.words.size(), '\0');
    names.insert(names.end(), written.begin(), written.end());
    if (entry.node->directory) continue;
    const std::vector<std::uint8_t>& data = entry.node->data;
    bool mayCompress = version >= 2 && options.compression != PackCompression::STORE;
    if (mayCompress) {
      entry.stored = CompressArchiveEntry(data.data(), data.size());
      // Under WHEN_SMALLER an equal size counts as no gain, so an empty file is stored instead of
      // growing to a bare header.
      entry.compressed = options.compression == PackCompression::ALWAYS || entry.stored.size() < data.size();
    }
    if (!entry.compressed) entry.stored = data;
    // Relative to the start of the data area. The later loop that appends the data must visit the
    // entries in this same order.
    entry.dataOffset = dataAreaSize;
    dataAreaSize += entry.stored.size();
  }

  std::vector<std::uint8_t> block = names;
  const std::uint64_t fileTableOffset = block.size();
  for (const EntryPlan& entry : entries) {
    PutLe(block, entry.nameOffset, w);
    PutLe(block, entry.node->directory ? ARCHIVE_DIRECTORY_BIT : 0x20, w);
    block.insert(block.end(), 24, 0);  // creation, last access and last write times
    PutLe(block, entry.node->directory ? entry.dirRecord : entry.dataOffset, w);
    PutLe(block, entry.node->directory ? 0 : entry.node->data.size(), w);
    // All ones marks an entry stored uncompressed; version 1 records lack this field altogether.
    if (version >= 2) PutLe(block, entry.compressed ? entry.stored.size() : none, w);
  }
  const std::uint64_t dirTableOffset = block.size();
  for (const DirectoryPlan& dir : dirs) {
    PutLe(block, dir.ownRecord, w);
    PutLe(block, dir.parent, w);
    PutLe(block, dir.node->children.size(), w);
    PutLe(block, dir.firstEntry, w);
  }

  const std::uint64_t blockOffset = headerSize + dataAreaSize;
  // The sum is taken in 64 bits, so it can exceed the limit of the four-byte fields and be caught
  // here.
  if (!wide && (blockOffset + block.size() > 0xffffffffu)) return {};
  std::vector<std::uint8_t> image;
  image.reserve(static_cast<std::size_t>(blockOffset + block.size()));
  image.push_back('D');
  image.push_back('X');
  PutLe(image, static_cast<std::uint64_t>(version), 2);
  PutLe(image, block.size(), 4);
  PutLe(image, headerSize, w);
  PutLe(image, blockOffset, w);
  PutLe(image, fileTableOffset, w);
  PutLe(image, dirTableOffset, w);
  if (version >= 4) PutLe(image, static_cast<std::uint64_t>(codePage), w);

  ArchiveKey key;
  // The fallback key takes precedence, even when `useKey` is set.
  if (options.fallbackKey) {
    MakeFallbackArchiveKey(key);
  } else {
    ExpandArchiveKey(options.useKey ? options.key.c_str() : nullptr, key);
  }
  ScrambleArchiveBytes(image.data(), 4, 0, key);
  ScrambleArchiveBytes(image.data() + 4, image.size() - 4, 4, key);
  for (EntryPlan& entry : entries) {
    if (entry.node->directory) continue;
    std::uint64_t start = image.size();
    // The scrambling position depends on the entry's absolute start and its uncompressed size, so
    // it is computed just before appending, while the image ends exactly where the entry begins.
    ScrambleArchiveBytes(entry.stored.data(), entry.stored.size(),
                         ArchiveEntryPosition(version, start, entry.node->data.size(), 0), key);
    image.insert(image.end(), entry.stored.begin(), entry.stored.end());
  }
  ScrambleArchiveBytes(block.data(), block.size(), ArchiveBlockPosition(version, blockOffset), key);
  image.insert(image.end(), block.begin(), block.end());
  return image;
}

bool WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The call stands before `ok` so that it runs even after a failed write; the same order below
  // makes sure the file is closed.
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  // Renaming waits for a successful close, so a failed write leaves whatever was at `path`
  // untouched.
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}
