// The packed archive format: key expansion and position-keyed scrambling,
// name keys, the header and its three tables (names, file records, directory
// records), path lookup and reading an entry's bytes. Pure: it reads the
// archive through an ArchiveSource callback and touches no kit or game state,
// so the fuzzers and the packer share it with the game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t ARCHIVE_KEY_SIZE = 12;
using ArchiveKey = std::array<std::uint8_t, ARCHIVE_KEY_SIZE>;

constexpr int ARCHIVE_MAX_VERSION = 6;
constexpr std::uint64_t ARCHIVE_DIRECTORY_BIT = 0x10;

// ---- key and scrambling ----
// Fills the 12-byte expanded key from a key text (its first 12 characters,
// repeated to fill 12 bytes); null or empty text means no key.
void ExpandArchiveKey(const char* keyText, ArchiveKey& key);
// The key tried when the expanded key does not unscramble the magic.
void MakeFallbackArchiveKey(ArchiveKey& key);
// XORs byte i with key[(position + i) mod 12]; scrambling and unscrambling
// are the same operation.
void ScrambleArchiveBytes(std::uint8_t* buffer, std::size_t length, std::uint64_t position, const ArchiveKey& key);

// The position the scrambling of a piece of an entry starts from: versions up
// to 4 key by the byte's file offset, later ones by the entry's data size plus
// the offset within the entry's stored bytes.
std::uint64_t ArchiveEntryPosition(int version, std::uint64_t fileOffset, std::uint64_t dataSize,
                                   std::uint64_t offsetInEntry);
// The position of the header block: its file offset up to version 4, 0 after.
std::uint64_t ArchiveBlockPosition(int version, std::uint64_t blockOffset);

// ---- names ----
// Lead bytes of a two-byte character in the archive's code page (932, 936,
// 949, 950); every other code page has single-byte names.
bool IsArchiveLeadByte(int codePage, std::uint8_t byte);

// The length of the path component at text: up to the end or the next "\" or
// "/" that is not the trail byte of a two-byte character.
std::size_t ArchiveComponentLength(const char* text, int codePage);

struct ArchiveNameKey {
  std::string words;  // the upper-cased name, zero-padded to 4n bytes
  std::uint16_t parity = 0;
  std::size_t WordCount() const { return words.size() / 4; }
};
// The key of one path component (up to the end or the next "\" or "/");
// returns the number of characters the component takes.
std::size_t MakeArchiveNameKey(const char* text, int codePage, ArchiveNameKey& key);

// ---- the archive ----
// Reads length bytes at offset of the archive file; false when they are not
// all there.
struct ArchiveSource {
  void* user = nullptr;
  bool (*read)(void* user, std::uint64_t offset, void* buffer, std::size_t length) = nullptr;
  std::uint64_t size = 0;
};

struct ArchiveContext {
  int version = 0;
  std::uint64_t blockSize = 0;
  std::uint64_t dataOffset = 0;       // absolute
  std::uint64_t blockOffset = 0;      // absolute; the name table starts here
  std::uint64_t fileTableOffset = 0;  // relative to the header block
  std::uint64_t dirTableOffset = 0;   // relative to the header block
  int codePage = 0;                   // 932, 936, 949, 950 or 0 for single-byte names
  std::vector<std::uint8_t> block;    // the unscrambled header block
  ArchiveKey key{};
  std::uint64_t sourceSize = 0;
};

struct ArchiveFileRecord {
  std::uint64_t nameOffset = 0;
  std::uint64_t attributes = 0;
  std::uint64_t creationTime = 0;
  std::uint64_t accessTime = 0;
  std::uint64_t writeTime = 0;
  std::uint64_t dataOffset = 0;  // files: relative to the data area; directories: their directory record
  std::uint64_t dataSize = 0;
  std::uint64_t storedSize = 0;  // the compressed bytes, or dataSize when stored
  bool compressed = false;
  bool IsDirectory() const { return (attributes & ARCHIVE_DIRECTORY_BIT) != 0; }
};

// Reads and checks the header and the header block. keyText as for
// ExpandArchiveKey. False for anything that is not a sound archive: a wrong
// magic under both keys, a version above 6, sizes or offsets outside the file
// or the block, a short read.
bool OpenArchiveContext(const ArchiveSource& source, const char* keyText, ArchiveContext& context);

// Finds a file by its path inside the archive ("gfx/sys/box.png"; "\" or "/"
// separate; a leading separator, "." and ".." are understood; ASCII letters
// match in either case). Only records whose data lies inside the archive are
// found.
bool FindArchiveFile(const ArchiveContext& context, const char* path, ArchiveFileRecord& record);

// Finds a directory by its path inside the archive ("gfx/sys"; empty or "/"
// is the root) and gives its directory record offset, the same rules as for
// files.
bool FindArchiveDirectory(const ArchiveContext& context, const char* path, std::uint64_t& directoryOffset);

// One entry of a directory listing.
struct ArchiveListing {
  std::string name;  // as written
  ArchiveFileRecord record;
};
// Lists a directory given by its directory record offset (0 = the root).
bool ListArchiveDirectory(const ArchiveContext& context, std::uint64_t directoryOffset,
                          std::vector<ArchiveListing>& entries);

// Reads and unscrambles length bytes of a stored file starting at offset
// within it.
bool ReadStoredArchiveBytes(const ArchiveContext& context, const ArchiveSource& source,
                            const ArchiveFileRecord& record, std::uint64_t offset, void* buffer,
                            std::size_t length);
// Reads, unscrambles and decodes a compressed file whole.
bool LoadCompressedArchiveEntry(const ArchiveContext& context, const ArchiveSource& source,
                                const ArchiveFileRecord& record, std::vector<std::uint8_t>& bytes);
