// Our packer of data archives: a folder tree into an archive of version 1 to
// 6, each file stored or compressed, scrambled with a key. The game reads
// only archives written here, since the key transforms are ours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One file or folder of the tree to pack; a folder's children are packed in
// the order given.
struct PackNode {
  std::string name;  // as written (bytes of the names' code page)
  bool directory = false;
  std::vector<std::uint8_t> data;
  std::vector<PackNode> children;
};

// A file or a folder node of a tree to pack.
PackNode PackFile(const std::string& name, const std::vector<std::uint8_t>& data);
PackNode PackFolder(const std::string& name, std::vector<PackNode> children);

enum class PackCompression {
  STORE,          // every file stored as it is
  WHEN_SMALLER,   // compressed where that saves bytes
  ALWAYS,         // every file compressed (version 1 cannot: it stores)
};

struct PackOptions {
  int version = 6;
  PackCompression compression = PackCompression::WHEN_SMALLER;
  bool useKey = false;       // false: packed with no key
  std::string key;           // its first 12 characters count
  bool fallbackKey = false;  // scramble with the fallback key instead
  int codePage = 0;          // of the names, versions 4 to 6: 932, 936, 949, 950 or 0
};

// Reads a folder into a tree, children sorted by name. False when it cannot.
bool ReadPackTree(const std::string& folder, PackNode& root);

// The archive image of a tree (the root's name is not used); empty when an
// offset does not fit the version's fields.
std::vector<std::uint8_t> WriteArchiveImage(const PackNode& root, const PackOptions& options);

// Writes bytes to path through "<path>.tmp" and a rename.
bool WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The compressed-entry format of the archive: 9-byte header and LZ tokens.
std::vector<std::uint8_t> CompressArchiveEntry(const std::uint8_t* data, std::size_t size);
