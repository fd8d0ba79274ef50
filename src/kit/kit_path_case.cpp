// Case-insensitive lookup of data paths over cached folder listings.
#include "kit/kit_path_case.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct FolderListing {
  // The folder the listing was read from: a relative name may stand for
  // another folder once the working folder changes.
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec modified {};
  std::vector<std::string> names;  // sorted, so the first match is stable
};
std::unordered_map<std::string, FolderListing> folderListings;
std::mutex folderListingsLock;

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// The listing of a folder, read again when it is another folder than the one
// listed (the working folder changed) or its modification time changed (a
// file the game or a tool added since).
const FolderListing* ListFolder(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
  FolderListing& listing = folderListings[folder];
  if (!listing.names.empty() && listing.device == info.st_dev && listing.inode == info.st_ino &&
      listing.modified.tv_sec == info.st_mtim.tv_sec && listing.modified.tv_nsec == info.st_mtim.tv_nsec)
    return &listing;
  listing.device = info.st_dev;
  listing.inode = info.st_ino;
  listing.modified = info.st_mtim;
  listing.names.clear();
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") listing.names.push_back(std::move(name));
    }
    closedir(dir);
  }
  std::sort(listing.names.begin(), listing.names.end());
  return &listing;
}

// "pack" or "data", or the packed archive beside them ("pack.murlen").
bool IsDataFolderName(const std::string& name) {
  const std::string stem = name.substr(0, name.find('.'));
  return SameIgnoringCase(stem, "pack") || SameIgnoringCase(stem, "data");
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

bool FindPathIgnoringCase(const char* path, std::string& found) {
  if (!path) return false;
  std::vector<std::string> parts;
  std::string part;
  for (const char* p = path;; ++p) {
    if (*p != '\0' && *p != '/' && *p != '\\') {
      part.push_back(*p);
      continue;
    }
    if (part == "..") return false;  // stays under "pack" or "data"
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
    if (*p == '\0') break;
  }
  if (parts.empty() || !IsDataFolderName(parts[0])) return false;
  if (path[0] == '/' || path[0] == '\\') return false;  // only the game's relative data paths
  std::lock_guard<std::mutex> guard(folderListingsLock);
  std::string folder = ".";
  for (const std::string& name : parts) {
    std::string exact = folder + "/" + name;
    if (!Exists(exact)) {
      const FolderListing* listing = ListFolder(folder);
      if (!listing) return false;
      auto match = std::find_if(listing->names.begin(), listing->names.end(),
                                [&](const std::string& candidate) { return SameIgnoringCase(candidate, name); });
      if (match == listing->names.end()) return false;
      exact = folder + "/" + *match;
    }
    folder = std::move(exact);
  }
  found = folder.substr(2);  // without the leading "./"
  return true;
}
