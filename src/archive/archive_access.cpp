// The archive-aware data-file layer: maps a data path into the packed archive
// beside its folder, reads entries with unscrambling and decompression, and
// falls back to the plain file system when no archive holds the path.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_format.h"
#include "core/diagnostics.h"
#include "kit/kit_file.h"

namespace {

constexpr std::size_t MAX_ARCHIVES = 4096;
constexpr std::size_t MAX_DATA_FILES = 32768;
constexpr std::size_t MAX_EXTENSION = 63;

std::string archiveExtension = "DXA";
bool archiveKeySet = false;
std::string archiveKeyText;

struct OpenArchive {
  int references = 0;
  std::string path;
  ArchiveContext context;
  int plainHandle = 0;
  // Reads of different files share the archive's plain file; each seeks and
  // reads under this lock.
  std::mutex readLock;
};
// Both tables have their full size from the start and never move, so a read
// on another thread (the sound refill) never sees them reallocated by an open.
std::vector<std::unique_ptr<OpenArchive>> archiveTable(MAX_ARCHIVES);
std::size_t archiveCount = 0;

struct DataFileSlot {
  bool inArchive = false;
  int plainHandle = 0;
  std::size_t archive = 0;
  ArchiveFileRecord record;
  std::vector<std::uint8_t> decompressed;
  std::uint64_t position = 0;
  bool atEnd = false;
};
std::vector<std::unique_ptr<DataFileSlot>> dataFileSlots(MAX_DATA_FILES);
std::size_t openDataFileCount = 0;
// No slot below this one is free: the search for a free slot starts here.
std::size_t firstFreeSlot = 0;

// The folder the archive found last stands for, and its table index.
std::string cachedArchivePath;
std::size_t cachedArchiveIndex = 0;

std::mutex archiveLock;

bool ReadArchiveFile(void* user, std::uint64_t offset, void* buffer, std::size_t length) {
  auto* archive = static_cast<OpenArchive*>(user);
  const DataFileHandlers& plain = PlainFileHandlers();
  std::lock_guard<std::mutex> guard(archive->readLock);
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
  if (plain.seek(archive->plainHandle, static_cast<std::int64_t>(offset), 0) != 0) return false;
  return length == 0 || plain.read(buffer, length, 1, archive->plainHandle) == 1;
}

ArchiveSource SourceOf(OpenArchive& archive) {
  return ArchiveSource{&archive, ReadArchiveFile, archive.context.sourceSize};
}

void CloseArchive(std::size_t index) {
  PlainFileHandlers().close(archiveTable[index]->plainHandle);
  archiveTable[index].reset();
  --archiveCount;
  if (cachedArchiveIndex == index) cachedArchivePath.clear();
}

void CloseIdleArchivesLocked() {
  for (std::size_t i = 0; i < archiveTable.size(); ++i) {
    if (archiveTable[i] && archiveTable[i]->references <= 0) CloseArchive(i);
  }
}

// Opens the archive file and reads its header and tables.
std::unique_ptr<OpenArchive> OpenArchiveStream(const std::string& path) {
  const DataFileHandlers& plain = PlainFileHandlers();
  auto archive = std::make_unique<OpenArchive>();
  archive->path = path;
  archive->plainHandle = plain.open(path.c_str());
  if (archive->plainHandle == 0) return nullptr;
  std::int64_t size = plain.size(archive->plainHandle);
  ArchiveSource source = SourceOf(*archive);
  source.size = size > 0 ? static_cast<std::uint64_t>(size) : 0;
  if (!OpenArchiveContext(source, archiveKeySet ? archiveKeyText.c_str() : nullptr, archive->context)) {
    plain.close(archive->plainHandle);
    return nullptr;
  }
  return archive;
}

// An open archive of that path gets one more reference; otherwise it is
// opened into a free entry of the table. Returns false when it cannot.
bool OpenArchiveByPath(const std::string& path, std::size_t hint, std::size_t& index) {
  if (hint < archiveTable.size() && archiveTable[hint] && archiveTable[hint]->path == path) {
    index = hint;
    ++archiveTable[index]->references;
    return true;
  }
  for (std::size_t i = 0; i < archiveTable.size(); ++i) {
    if (archiveTable[i] && archiveTable[i]->path == path) {
      index = i;
      ++archiveTable[i]->references;
      return true;
    }
  }
  if (archiveCount >= MAX_ARCHIVES) CloseIdleArchivesLocked();
  if (archiveCount >= MAX_ARCHIVES) return false;
  std::unique_ptr<OpenArchive> archive = OpenArchiveStream(path);
  if (!archive) return false;
  archive->references = 1;
  std::size_t free = 0;
  while (archiveTable[free]) ++free;  // archiveCount < MAX_ARCHIVES: one is free
  archiveTable[free] = std::move(archive);
  ++archiveCount;
  index = free;
  return true;
}

void ReleaseArchive(std::size_t index) { --archiveTable[index]->references; }

// The absolute folder a relative path starts from and the path's own
// components, with "." dropped and ".." taken back. False for a path that
// climbs above its start.
bool SplitDataPath(const char* path, std::string& base, std::vector<std::string>& parts) {
  parts.clear();
  if (path[0] == '/' || path[0] == '\\') {
    base.clear();
  } else {
    std::error_code error;
    base = std::filesystem::current_path(error).string();
    if (error) return false;
    while (!base.empty() && base.back() == '/') base.pop_back();
  }
  std::string part;
  for (const char* p = path;; ++p) {
    if (*p != '\0' && *p != '/' && *p != '\\') {
      part.push_back(*p);
      continue;
    }
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
    if (*p == '\0') return true;
  }
}

// Finds the archive that holds a path and the path inside it. Only the
// path's own folders are tried, never those of the working directory above
// it, so an archive elsewhere on the disk cannot take over the game's data.
bool LocateArchiveForPath(const char* path, std::size_t& index, std::string& inner) {
  std::string base;
  std::vector<std::string> parts;
  if (!SplitDataPath(path, base, parts) || parts.empty()) return false;
  std::string full = base;
  for (const std::string& part : parts) full += "/" + part;
  if (!cachedArchivePath.empty() && full.size() > cachedArchivePath.size() + 1 &&
      full.compare(0, cachedArchivePath.size(), cachedArchivePath) == 0 && full[cachedArchivePath.size()] == '/') {
    inner = full.substr(cachedArchivePath.size() + 1);
    return OpenArchiveByPath(cachedArchivePath + "." + archiveExtension, cachedArchiveIndex, index);
  }
  std::string prefix = base;
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    prefix += "/" + parts[k];
    if (!OpenArchiveByPath(prefix + "." + archiveExtension, MAX_ARCHIVES, index)) continue;
    cachedArchivePath = prefix;
    cachedArchiveIndex = index;
    inner.clear();
    for (std::size_t j = k + 1; j < parts.size(); ++j) inner += (j > k + 1 ? "/" : "") + parts[j];
    return true;
  }
  return false;
}

// Finds the entry and, for a compressed one, decodes it whole; a damaged
// entry is not opened.
bool OpenArchiveEntry(DataFileSlot& slot, std::size_t index, const std::string& inner) {
  OpenArchive& archive = *archiveTable[index];
  if (!FindArchiveFile(archive.context, inner.c_str(), slot.record)) return false;
  slot.inArchive = true;
  slot.archive = index;
  if (!slot.record.compressed) return true;
  return LoadCompressedArchiveEntry(archive.context, SourceOf(archive), slot.record, slot.decompressed);
}

DataFileSlot* Slot(int handle) {
  if (handle <= 0 || static_cast<std::size_t>(handle) > dataFileSlots.size()) return nullptr;
  return dataFileSlots[handle - 1].get();
}

int OpenArchiveAwareFile(const char* path) {
  if (!path || !*path) return 0;
  std::lock_guard<std::mutex> guard(archiveLock);
  if (openDataFileCount >= MAX_DATA_FILES) {
    WriteLog(0, "同時に開けるファイルの数が限界を超えました\n");
    return 0;
  }
  auto slot = std::make_unique<DataFileSlot>();
  std::size_t index = 0;
  std::string inner;
  if (LocateArchiveForPath(path, index, inner)) {
    // Once an archive holds the path's folder there is no plain fallback.
    if (!OpenArchiveEntry(*slot, index, inner)) {
      ReleaseArchive(index);
      return 0;
    }
  } else {
    slot->plainHandle = PlainFileHandlers().open(path);
    if (slot->plainHandle == 0) return 0;
  }
  std::size_t free = firstFreeSlot;
  while (dataFileSlots[free]) ++free;  // openDataFileCount < MAX_DATA_FILES: one is free
  dataFileSlots[free] = std::move(slot);
  firstFreeSlot = free + 1;
  ++openDataFileCount;
  return static_cast<int>(free + 1);
}

int CloseArchiveAwareFile(int handle) {
  std::lock_guard<std::mutex> guard(archiveLock);
  DataFileSlot* slot = Slot(handle);
  if (!slot) return -1;
  if (slot->inArchive) {
    ReleaseArchive(slot->archive);
  } else {
    PlainFileHandlers().close(slot->plainHandle);
  }
  dataFileSlots[handle - 1].reset();
  firstFreeSlot = std::min(firstFreeSlot, static_cast<std::size_t>(handle - 1));
  --openDataFileCount;
  return 0;
}

std::int64_t TellArchiveAwareFile(int handle) {
  DataFileSlot* slot = Slot(handle);
  if (!slot) return -1;
  if (!slot->inArchive) return PlainFileHandlers().tell(slot->plainHandle);
  return static_cast<std::int64_t>(slot->position);
}

int SeekArchiveAwareFile(int handle, std::int64_t offset, int origin) {
  DataFileSlot* slot = Slot(handle);
  if (!slot) return -1;
  if (!slot->inArchive) return PlainFileHandlers().seek(slot->plainHandle, offset, origin);
  // Clamped to 0..data size before adding, so no sum wraps.
  auto size = static_cast<std::int64_t>(slot->record.dataSize);
  std::int64_t from = origin == 1 ? static_cast<std::int64_t>(slot->position) : origin == 2 ? size : 0;
  std::int64_t target = offset > size - from ? size : offset < -from ? 0 : from + offset;
  slot->position = static_cast<std::uint64_t>(target);
  slot->atEnd = false;
  return 0;
}

std::size_t ReadArchiveEntry(DataFileSlot& slot, std::uint8_t* buffer, std::size_t length) {
  if (slot.atEnd) return 0;
  if (slot.position >= slot.record.dataSize) {
    slot.atEnd = true;
    return 0;
  }
  std::uint64_t left = slot.record.dataSize - slot.position;
  if (length > left) length = static_cast<std::size_t>(left);
  if (slot.record.compressed) {
    std::copy_n(slot.decompressed.data() + slot.position, length, buffer);
  } else {
    OpenArchive& archive = *archiveTable[slot.archive];
    if (!ReadStoredArchiveBytes(archive.context, SourceOf(archive), slot.record, slot.position, buffer, length)) {
      slot.atEnd = true;  // the archive file changed under us
      return 0;
    }
  }
  slot.atEnd = false;
  slot.position += length;
  return length;
}

std::size_t ReadArchiveAwareFile(void* buffer, std::size_t size, std::size_t count, int handle) {
  DataFileSlot* slot = Slot(handle);
  if (!slot || size == 0 || count == 0 || !buffer) return 0;
  if (!slot->inArchive) return PlainFileHandlers().read(buffer, size, count, slot->plainHandle);
  if (count > SIZE_MAX / size) count = SIZE_MAX / size;
  return ReadArchiveEntry(*slot, static_cast<std::uint8_t*>(buffer), size * count) / size;
}

int ArchiveAwareFileAtEnd(int handle) {
  DataFileSlot* slot = Slot(handle);
  if (!slot) return -1;
  if (!slot->inArchive) return PlainFileHandlers().atEnd(slot->plainHandle);
  return slot->atEnd ? -1 : 0;
}

std::int64_t ArchiveAwareFileSize(int handle) {
  DataFileSlot* slot = Slot(handle);
  if (!slot) return -1;
  if (!slot->inArchive) return PlainFileHandlers().size(slot->plainHandle);
  return static_cast<std::int64_t>(slot->record.dataSize);
}

const DataFileHandlers kArchiveHandlers{OpenArchiveAwareFile, CloseArchiveAwareFile, TellArchiveAwareFile,
                                        SeekArchiveAwareFile, ReadArchiveAwareFile,  ArchiveAwareFileAtEnd,
                                        ArchiveAwareFileSize};

}  // namespace

int SetArchiveExtension(const char* extension) {
  std::lock_guard<std::mutex> guard(archiveLock);
  std::size_t length = extension ? std::strlen(extension) : 0;
  archiveExtension = length >= 1 && length <= MAX_EXTENSION ? extension : "DXA";
  cachedArchivePath.clear();
  SetDataFileHandlers(&kArchiveHandlers);
  return 0;
}

int SetArchiveKey(const char* key) {
  std::lock_guard<std::mutex> guard(archiveLock);
  archiveKeySet = key != nullptr;
  archiveKeyText = key ? std::string(key, strnlen(key, ARCHIVE_KEY_SIZE)) : std::string();
  SetDataFileHandlers(&kArchiveHandlers);
  return 0;
}

void CloseIdleArchives() {
  std::lock_guard<std::mutex> guard(archiveLock);
  CloseIdleArchivesLocked();
  cachedArchivePath.clear();
}
