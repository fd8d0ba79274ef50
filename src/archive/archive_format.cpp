// The packed archive format. Every number read from the file is checked
// against the file size and the header block before it is used to allocate,
// index or read: a damaged archive is refused, never trusted.
#include "archive/archive_format.h"

#include <cstring>

#include "archive/archive_decoder.h"

namespace {

// ---- the constants of our archive format ----
// The key expansion and the two fill values are ours: the reader and our
// packer share them from here, so only archives made by our packer can be
// read. Each key byte goes through the transform of its own position:
// complement or not, a rotation left within the byte, then an XOR.
struct KeyByteTransform {
  bool complement;
  std::uint8_t rotateLeft;
  std::uint8_t xorValue;
};
constexpr KeyByteTransform kKeyTransforms[ARCHIVE_KEY_SIZE] = {
    {true, 3, 0x5d},  {false, 5, 0xa2}, {true, 1, 0x37},  {false, 6, 0xc9}, {true, 2, 0x84},  {false, 7, 0x1e},
    {true, 4, 0x6b},  {false, 1, 0xf3}, {false, 3, 0x48}, {true, 6, 0x95},  {false, 2, 0x2c}, {true, 5, 0xd0},
};
// The text of an archive packed with no key.
constexpr std::uint8_t ARCHIVE_NO_KEY_FILL = 0xaa;
// The expanded key tried when the game's key does not unscramble the magic.
// Zero leaves the bytes as they are, so an unscrambled archive reads too.
constexpr std::uint8_t ARCHIVE_FALLBACK_FILL = 0x00;

// The layout of the records of one version.
struct RecordLayout {
  std::size_t field;       // width of offsets, sizes and counts: 4 or 8
  std::size_t fileRecord;  // ArchiveFileRecord size
  std::size_t dirRecord;   // ArchiveDirectoryRecord size
  bool hasStoredSize;
};
RecordLayout LayoutOf(int version) {
  if (version >= 6) return {8, 64, 32, true};
  if (version >= 2) return {4, 44, 16, true};
  return {4, 40, 16, false};
}

std::uint64_t ReadLe(const std::uint8_t* p, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return value;
}

std::uint64_t AllOnes(std::size_t width) { return width >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * width)) - 1; }

// True when offset + length lies within size, without wrapping.
bool Fits(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

bool ReadScrambled(const ArchiveSource& source, std::uint64_t offset, void* buffer, std::size_t length,
                   std::uint64_t position, const ArchiveKey& key) {
  if (!Fits(offset, length, source.size) || !source.read(source.user, offset, buffer, length)) return false;
  ScrambleArchiveBytes(static_cast<std::uint8_t*>(buffer), length, position, key);
  return true;
}

struct DirectoryRecord {
  std::uint64_t parent = 0;
  std::uint64_t count = 0;
  std::uint64_t firstEntry = 0;  // relative to the file table
};

bool ReadDirectoryRecord(const ArchiveContext& context, std::uint64_t offset, DirectoryRecord& dir) {
  RecordLayout layout = LayoutOf(context.version);
  std::uint64_t tableSize = context.blockSize - context.dirTableOffset;
  if (!Fits(offset, layout.dirRecord, tableSize)) return false;
  const std::uint8_t* p = context.block.data() + context.dirTableOffset + offset;
  dir.parent = ReadLe(p + layout.field, layout.field);
  dir.count = ReadLe(p + 2 * layout.field, layout.field);
  dir.firstEntry = ReadLe(p + 3 * layout.field, layout.field);
  std::uint64_t fileTableSize = context.blockSize - context.fileTableOffset;
  if (dir.firstEntry > fileTableSize) return false;
  return dir.count <= (fileTableSize - dir.firstEntry) / layout.fileRecord;
}

ArchiveFileRecord ReadFileRecord(const ArchiveContext& context, const std::uint8_t* p) {
  RecordLayout layout = LayoutOf(context.version);
  std::size_t w = layout.field;
  ArchiveFileRecord record;
  record.nameOffset = ReadLe(p, w);
  record.attributes = ReadLe(p + w, w);
  record.creationTime = ReadLe(p + 2 * w, 8);
  record.accessTime = ReadLe(p + 2 * w + 8, 8);
  record.writeTime = ReadLe(p + 2 * w + 16, 8);
  record.dataOffset = ReadLe(p + 2 * w + 24, w);
  record.dataSize = ReadLe(p + 3 * w + 24, w);
  record.storedSize = record.dataSize;
  if (layout.hasStoredSize) {
    std::uint64_t stored = ReadLe(p + 4 * w + 24, w);
    if (stored != AllOnes(w)) {
      record.compressed = true;
      record.storedSize = stored;
    }
  }
  return record;
}

// The name record of a file record: n words upper-cased, then n as written.
// Null when it does not lie inside the header block.
const std::uint8_t* NameRecord(const ArchiveContext& context, std::uint64_t nameOffset, std::size_t& words) {
  if (!Fits(nameOffset, 4, context.blockSize)) return nullptr;
  const std::uint8_t* p = context.block.data() + nameOffset;
  words = static_cast<std::size_t>(ReadLe(p, 2));
  if (!Fits(nameOffset + 4, std::uint64_t{8} * words, context.blockSize)) return nullptr;
  return p;
}

bool NameMatches(const ArchiveContext& context, const ArchiveFileRecord& record, const ArchiveNameKey& key) {
  std::size_t words = 0;
  const std::uint8_t* p = NameRecord(context, record.nameOffset, words);
  if (!p || words != key.WordCount() || ReadLe(p + 2, 2) != key.parity) return false;
  return std::memcmp(p + 4, key.words.data(), key.words.size()) == 0;
}

// A file's data must lie inside the archive before it is opened.
bool DataInsideArchive(const ArchiveContext& context, const ArchiveFileRecord& record) {
  if (record.IsDirectory()) return true;
  if (record.dataOffset > context.sourceSize - context.dataOffset) return false;
  std::uint64_t start = context.dataOffset + record.dataOffset;
  if (!Fits(start, record.storedSize, context.sourceSize)) return false;
  return !record.compressed || record.storedSize >= COMPRESSED_HEADER_SIZE;
}

// Looks a name up among a directory's entries; directories and files are
// looked up separately.
bool FindInDirectory(const ArchiveContext& context, std::uint64_t dirOffset, const ArchiveNameKey& key,
                     bool wantDirectory, ArchiveFileRecord& found) {
  DirectoryRecord dir;
  if (!ReadDirectoryRecord(context, dirOffset, dir)) return false;
  RecordLayout layout = LayoutOf(context.version);
  const std::uint8_t* entry = context.block.data() + context.fileTableOffset + dir.firstEntry;
  for (std::uint64_t i = 0; i < dir.count; ++i, entry += layout.fileRecord) {
    ArchiveFileRecord record = ReadFileRecord(context, entry);
    if (record.IsDirectory() != wantDirectory || !NameMatches(context, record, key)) continue;
    found = record;
    return true;
  }
  return false;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::size_t ArchiveComponentLength(const char* text, int codePage) {
  std::size_t i = 0;
  while (text[i] != '\0' && !IsSeparator(text[i])) {
    // A trail byte may look like "\" in Shift-JIS: it never separates.
    i += IsArchiveLeadByte(codePage, static_cast<std::uint8_t>(text[i])) && text[i + 1] != '\0' ? 2 : 1;
  }
  return i;
}

void ExpandArchiveKey(const char* keyText, ArchiveKey& key) {
  std::size_t length = keyText ? std::strlen(keyText) : 0;
  if (length > ARCHIVE_KEY_SIZE) length = ARCHIVE_KEY_SIZE;
  for (std::size_t i = 0; i < ARCHIVE_KEY_SIZE; ++i) {
    key[i] = length == 0 ? ARCHIVE_NO_KEY_FILL : static_cast<std::uint8_t>(keyText[i % length]);
  }
  for (std::size_t i = 0; i < ARCHIVE_KEY_SIZE; ++i) {
    const KeyByteTransform& t = kKeyTransforms[i];
    unsigned value = t.complement ? static_cast<std::uint8_t>(~key[i]) : key[i];
    value = ((value << t.rotateLeft) | (value >> (8 - t.rotateLeft))) & 0xffu;
    key[i] = static_cast<std::uint8_t>(value ^ t.xorValue);
  }
}

void MakeFallbackArchiveKey(ArchiveKey& key) { key.fill(ARCHIVE_FALLBACK_FILL); }

void ScrambleArchiveBytes(std::uint8_t* buffer, std::size_t length, std::uint64_t position, const ArchiveKey& key) {
  std::size_t k = static_cast<std::size_t>(position % ARCHIVE_KEY_SIZE);
  std::size_t i = 0;
  // Byte by byte up to a whole key group, then three 32-bit words per group.
  for (; i < length && k != 0; ++i, k = (k + 1) % ARCHIVE_KEY_SIZE) buffer[i] ^= key[k];
  std::uint32_t words[3];
  std::memcpy(words, key.data(), ARCHIVE_KEY_SIZE);
  for (; length - i >= ARCHIVE_KEY_SIZE; i += ARCHIVE_KEY_SIZE) {
    std::uint32_t group[3];
    std::memcpy(group, buffer + i, ARCHIVE_KEY_SIZE);
    group[0] ^= words[0];
    group[1] ^= words[1];
    group[2] ^= words[2];
    std::memcpy(buffer + i, group, ARCHIVE_KEY_SIZE);
  }
  for (k = 0; i < length; ++i, ++k) buffer[i] ^= key[k];
}

std::uint64_t ArchiveEntryPosition(int version, std::uint64_t fileOffset, std::uint64_t dataSize,
                                   std::uint64_t offsetInEntry) {
  return version >= 5 ? dataSize + offsetInEntry : fileOffset + offsetInEntry;
}

std::uint64_t ArchiveBlockPosition(int version, std::uint64_t blockOffset) { return version >= 5 ? 0 : blockOffset; }

bool IsArchiveLeadByte(int codePage, std::uint8_t b) {
  switch (codePage) {
    case 932: return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
    case 936:
    case 949:
    case 950: return b >= 0x81 && b <= 0xfe;
    default: return false;
  }
}

std::size_t MakeArchiveNameKey(const char* text, int codePage, ArchiveNameKey& key) {
  key.words.clear();
  std::size_t length = ArchiveComponentLength(text, codePage);
  std::size_t i = 0;
  while (i < length) {
    auto b = static_cast<std::uint8_t>(text[i]);
    if (IsArchiveLeadByte(codePage, b) && i + 1 < length) {
      // A two-byte character is kept as it is, trail byte included.
      key.words.push_back(text[i]);
      key.words.push_back(text[i + 1]);
      i += 2;
      continue;
    }
    key.words.push_back(static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b));
    ++i;
  }
  std::uint32_t parity = 0;
  for (char c : key.words) parity += static_cast<std::uint8_t>(c);
  key.parity = static_cast<std::uint16_t>(parity);
  key.words.resize((key.words.size() + 4) / 4 * 4, '\0');
  return i;
}

bool OpenArchiveContext(const ArchiveSource& source, const char* keyText, ArchiveContext& context) {
  context = ArchiveContext{};
  context.sourceSize = source.size;
  if (!source.read) return false;
  ExpandArchiveKey(keyText, context.key);
  std::uint8_t head[48] = {};
  bool magic = ReadScrambled(source, 0, head, 4, 0, context.key) && head[0] == 'D' && head[1] == 'X';
  if (!magic) {
    MakeFallbackArchiveKey(context.key);
    magic = ReadScrambled(source, 0, head, 4, 0, context.key) && head[0] == 'D' && head[1] == 'X';
  }
  if (!magic) return false;
  int version = static_cast<int>(ReadLe(head + 2, 2));
  if (version == 0) version = 1;
  if (version > ARCHIVE_MAX_VERSION) return false;
  context.version = version;
  std::size_t rest = version >= 6 ? 44 : version >= 4 ? 24 : 20;
  if (!ReadScrambled(source, 4, head + 4, rest, 4, context.key)) return false;
  std::size_t w = version >= 6 ? 8 : 4;
  context.blockSize = ReadLe(head + 4, 4);
  context.dataOffset = ReadLe(head + 8, w);
  context.blockOffset = ReadLe(head + 8 + w, w);
  context.fileTableOffset = ReadLe(head + 8 + 2 * w, w);
  context.dirTableOffset = ReadLe(head + 8 + 3 * w, w);
  std::uint64_t codePage = version >= 4 ? ReadLe(head + 8 + 4 * w, w) : 0;
  context.codePage = (codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950)
                         ? static_cast<int>(codePage) : 0;
  RecordLayout layout = LayoutOf(version);
  if (!Fits(context.blockOffset, context.blockSize, source.size) || context.dataOffset > source.size) return false;
  if (context.fileTableOffset > context.blockSize) return false;
  if (!Fits(context.dirTableOffset, layout.dirRecord, context.blockSize)) return false;  // the root must be there
  context.block.resize(static_cast<std::size_t>(context.blockSize));
  if (!ReadScrambled(source, context.blockOffset, context.block.data(), context.block.size(),
                     ArchiveBlockPosition(version, context.blockOffset), context.key)) {
    context.block.clear();
    return false;
  }
  DirectoryRecord root;
  return ReadDirectoryRecord(context, 0, root);
}

namespace {

// Walks a path from the root: its last component names a file (record) or,
// with wantDirectory, a directory (directory, its record offset).
bool WalkArchivePath(const ArchiveContext& context, const char* path, bool wantDirectory, ArchiveFileRecord& record,
                     std::uint64_t& directory) {
  if (!path || context.block.empty()) return false;
  std::uint64_t current = 0;  // the root's directory record
  const char* p = path;
  if (IsSeparator(*p)) ++p;  // a leading separator starts at the root
  ArchiveNameKey key;
  for (;;) {
    std::size_t length = ArchiveComponentLength(p, context.codePage);
    bool last = p[length] == '\0';
    if (length == 0 || (length == 1 && p[0] == '.')) {
      if (last) {
        directory = current;
        return wantDirectory;  // names a directory, not a file
      }
    } else if (length == 2 && p[0] == '.' && p[1] == '.') {
      DirectoryRecord dir;
      if ((last && !wantDirectory) || !ReadDirectoryRecord(context, current, dir) ||
          dir.parent == AllOnes(LayoutOf(context.version).field))
        return false;  // ".." above the root
      current = dir.parent;
    } else {
      MakeArchiveNameKey(p, context.codePage, key);
      ArchiveFileRecord found;
      // A middle component that names no directory is not found at once.
      if (!FindInDirectory(context, current, key, !last || wantDirectory, found)) return false;
      if (last && !wantDirectory) {
        if (!DataInsideArchive(context, found)) return false;
        record = found;
        return true;
      }
      current = found.dataOffset;
    }
    if (last) {
      directory = current;
      return true;
    }
    p += length + 1;
  }
}

}  // namespace

bool FindArchiveFile(const ArchiveContext& context, const char* path, ArchiveFileRecord& record) {
  std::uint64_t directory = 0;
  return WalkArchivePath(context, path, false, record, directory);
}

bool FindArchiveDirectory(const ArchiveContext& context, const char* path, std::uint64_t& directoryOffset) {
  ArchiveFileRecord record;
  return WalkArchivePath(context, path, true, record, directoryOffset);
}

bool ListArchiveDirectory(const ArchiveContext& context, std::uint64_t directoryOffset,
                          std::vector<ArchiveListing>& entries) {
  entries.clear();
  DirectoryRecord dir;
  if (context.block.empty() || !ReadDirectoryRecord(context, directoryOffset, dir)) return false;
  RecordLayout layout = LayoutOf(context.version);
  const std::uint8_t* entry = context.block.data() + context.fileTableOffset + dir.firstEntry;
  for (std::uint64_t i = 0; i < dir.count; ++i, entry += layout.fileRecord) {
    ArchiveListing listing;
    listing.record = ReadFileRecord(context, entry);
    std::size_t words = 0;
    const std::uint8_t* name = NameRecord(context, listing.record.nameOffset, words);
    if (!name || !DataInsideArchive(context, listing.record)) return false;
    const char* written = reinterpret_cast<const char*>(name + 4 + 4 * words);
    listing.name.assign(written, strnlen(written, 4 * words));
    entries.push_back(std::move(listing));
  }
  return true;
}

bool ReadStoredArchiveBytes(const ArchiveContext& context, const ArchiveSource& source,
                            const ArchiveFileRecord& record, std::uint64_t offset, void* buffer,
                            std::size_t length) {
  if (record.compressed || !DataInsideArchive(context, record) || !Fits(offset, length, record.dataSize)) return false;
  std::uint64_t start = context.dataOffset + record.dataOffset;
  return ReadScrambled(source, start + offset, buffer, length,
                       ArchiveEntryPosition(context.version, start, record.dataSize, offset), context.key);
}

bool LoadCompressedArchiveEntry(const ArchiveContext& context, const ArchiveSource& source,
                                const ArchiveFileRecord& record, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (!record.compressed || !DataInsideArchive(context, record)) return false;
  // The stored size was checked against the file; the data size must be one
  // the stored bytes can encode before anything is allocated for it.
  std::uint64_t most = (record.storedSize - COMPRESSED_HEADER_SIZE) * std::uint64_t{COMPRESSED_MAX_RATIO};
  if (record.dataSize > most || record.storedSize > SIZE_MAX) return false;
  std::vector<std::uint8_t> stored(static_cast<std::size_t>(record.storedSize));
  std::uint64_t start = context.dataOffset + record.dataOffset;
  if (!ReadScrambled(source, start, stored.data(), stored.size(),
                     ArchiveEntryPosition(context.version, start, record.dataSize, 0), context.key))
    return false;
  bytes.resize(static_cast<std::size_t>(record.dataSize));
  if (!DecompressArchiveEntry(stored.data(), stored.size(), bytes.data(), bytes.size())) {
    bytes.clear();
    return false;
  }
  return true;
}
