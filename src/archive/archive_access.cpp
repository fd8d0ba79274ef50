// The archive-aware data-file layer: maps a data path into the packed archive
// beside its folder, reads entries with unscrambling and decompression, and
// falls back to the plain file system when no archive holds the path.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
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

// The folder relative data paths start from, without a trailing "/" (empty
// for the root), or false when it cannot be had.
bool CurrentFolder(std::string& base) {
  std::error_code error;
  base = std::filesystem::current_path(error).string();
  if (error) return false;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return true;
}

// Opens the archive file; one beside the data folders whose name differs in
// letter case ("PACK.MURLEN") is found through the plain open of its name
// relative to the current folder, which matches case there.
int OpenArchiveFile(const std::string& path) {
  const DataFileHandlers& plain = PlainFileHandlers();
  int handle = plain.open(path.c_str());
  std::string base;
  if (handle != 0 || !CurrentFolder(base) || path.compare(0, base.size() + 1, base + "/") != 0) return handle;
  return plain.open(path.substr(base.size() + 1).c_str());
}

// Opens the archive file and reads its header and tables.
std::unique_ptr<OpenArchive> OpenArchiveStream(const std::string& path) {
  const DataFileHandlers& plain = PlainFileHandlers();
  auto archive = std::make_unique<OpenArchive>();
  archive->path = path;
  archive->plainHandle = OpenArchiveFile(path);
  if (archive->plainHandle == 0) return nullptr;
  std::int64_t size = plain.size(archive->plainHandle);
  ArchiveSource source = SourceOf(*archive);
  source.size = size > 0 ? static_cast<std::uint64_t>(size) : 0;
  if (!OpenArchiveContext(source, archiveKeySet ? archiveKeyText.c_str() : nullptr, archive->context)) {
    plain.close(archive->plainHandle);
    // Every open under its folder tries it again: said for the first.
    static std::set<std::string> refused;
    if (refused.insert(path).second) {
      ReportRefusedFile(path.c_str(), "not an archive this game reads (damaged header or tables, or another key)");
    }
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
  // Only the open entries are compared: the scan stops after the last one.
  for (std::size_t i = 0, seen = 0; i < archiveTable.size() && seen < archiveCount; ++i) {
    if (!archiveTable[i]) continue;
    ++seen;
    if (archiveTable[i]->path == path) {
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
  } else if (!CurrentFolder(base)) {
    return false;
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
  if (LoadCompressedArchiveEntry(archive.context, SourceOf(archive), slot.record, slot.decompressed)) return true;
  ReportRefusedFile(archive.path.c_str(), "its entry \"%s\" is damaged", inner.c_str());
  return false;
}

DataFileSlot* Slot(int handle) {
  if (handle <= 0 || static_cast<std::size_t>(handle) > dataFileSlots.size()) return nullptr;
  return dataFileSlots[handle - 1].get();
}

bool layerStarted = false;

void InitialiseArchiveLayerLocked() {
  if (layerStarted) return;
  CloseIdleArchivesLocked();
  layerStarted = true;
}

int OpenArchiveAwareFile(const char* path) {
  if (!path || !*path) return 0;
  std::lock_guard<std::mutex> guard(archiveLock);
  InitialiseArchiveLayerLocked();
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

// Reads of archive files complete at once.
int ArchiveAwareFileIdle(int handle) {
  DataFileSlot* slot = Slot(handle);
  if (!slot) return -1;
  return slot->inArchive ? 1 : PlainFileHandlers().idle(slot->plainHandle);
}

int SetArchiveAwareDirectory(const char* path) { return PlainFileHandlers().setDirectory(path); }
int GetArchiveAwareDirectory(char* buffer) { return PlainFileHandlers().getDirectory(buffer); }

// A search runs over the plain folder or over one directory of an archive,
// whose reference it holds until it is closed.
struct DataFileSearch {
  bool inArchive = false;
  int plainSearch = 0;
  std::size_t archive = 0;
  std::vector<DataFileFindRecord> finds;
  std::size_t next = 0;
};
std::vector<std::unique_ptr<DataFileSearch>> dataFileSearches;

DataFileFindRecord ArchiveFindRecord(const std::string& name, const ArchiveFileRecord& record) {
  DataFileFindRecord find;
  find.name = name;
  find.attributes = static_cast<std::uint32_t>(record.attributes);
  find.size = record.IsDirectory() ? 0 : record.dataSize;
  find.creationTime = ConvertFileTimeToDate(record.creationTime);
  find.lastWriteTime = ConvertFileTimeToDate(record.writeTime);
  return find;
}

// The finds of one archive directory: "." and, below the root, "..", then
// every entry whose name matches. False when the directory is not there.
bool ListArchiveFinds(const ArchiveContext& context, const std::string& inner, std::vector<DataFileFindRecord>& finds) {
  const std::size_t cut = inner.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? std::string() : inner.substr(0, cut);
  const std::string name = cut == std::string::npos ? inner : inner.substr(cut + 1);
  std::uint64_t directory = 0;
  std::vector<ArchiveListing> entries;
  if (!FindArchiveDirectory(context, folder.c_str(), directory) || !ListArchiveDirectory(context, directory, entries))
    return false;
  ArchiveFileRecord folderRecord;
  folderRecord.attributes = ARCHIVE_DIRECTORY_BIT;
  finds.push_back(ArchiveFindRecord(".", folderRecord));
  if (directory != 0) finds.push_back(ArchiveFindRecord("..", folderRecord));
  for (const ArchiveListing& entry : entries) {
    if (MatchWildcard(name.c_str(), entry.name.c_str())) finds.push_back(ArchiveFindRecord(entry.name, entry.record));
  }
  return true;
}

DataFileSearch* Search(int search) {
  if (search <= 0 || static_cast<std::size_t>(search) > dataFileSearches.size()) return nullptr;
  return dataFileSearches[search - 1].get();
}

int FindNextArchiveAwareFile(int search, DataFileFindRecord* record) {
  std::lock_guard<std::mutex> guard(archiveLock);
  DataFileSearch* entry = Search(search);
  if (!entry) return -1;
  if (!entry->inArchive) return PlainFileHandlers().findNext(entry->plainSearch, record);
  if (entry->next >= entry->finds.size()) return -1;
  if (record) *record = entry->finds[entry->next];
  ++entry->next;
  return 0;
}

int FindCloseArchiveAwareFile(int search) {
  std::lock_guard<std::mutex> guard(archiveLock);
  DataFileSearch* entry = Search(search);
  if (!entry) return -1;
  if (entry->inArchive) {
    ReleaseArchive(entry->archive);
  } else {
    PlainFileHandlers().findClose(entry->plainSearch);
  }
  dataFileSearches[search - 1].reset();
  return 0;
}

int FindFirstArchiveAwareFile(const char* pattern, DataFileFindRecord* record) {
  if (!pattern || !*pattern) return -1;
  std::lock_guard<std::mutex> guard(archiveLock);
  InitialiseArchiveLayerLocked();
  auto search = std::make_unique<DataFileSearch>();
  std::string inner;
  if (LocateArchiveForPath(pattern, search->archive, inner)) {
    search->inArchive = true;
    if (!ListArchiveFinds(archiveTable[search->archive]->context, inner, search->finds)) {
      ReleaseArchive(search->archive);
      return -1;
    }
    if (record) *record = search->finds[0];  // "." is always there
    search->next = 1;
  } else {
    search->plainSearch = PlainFileHandlers().findFirst(pattern, record);
    if (search->plainSearch == -1) return -1;
  }
  std::size_t free = 0;
  while (free < dataFileSearches.size() && dataFileSearches[free]) ++free;
  if (free == dataFileSearches.size()) dataFileSearches.emplace_back();
  dataFileSearches[free] = std::move(search);
  return static_cast<int>(free + 1);
}

const DataFileHandlers kArchiveHandlers{
    OpenArchiveAwareFile,     CloseArchiveAwareFile,     TellArchiveAwareFile,     SeekArchiveAwareFile,
    ReadArchiveAwareFile,     ArchiveAwareFileAtEnd,     ArchiveAwareFileIdle,     SetArchiveAwareDirectory,
    GetArchiveAwareDirectory, FindFirstArchiveAwareFile, FindNextArchiveAwareFile, FindCloseArchiveAwareFile,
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

void InitialiseArchiveLayer() {
  std::lock_guard<std::mutex> guard(archiveLock);
  InitialiseArchiveLayerLocked();
  SetDataFileHandlers(&kArchiveHandlers);
}

void ShutDownArchiveLayer() {
  std::lock_guard<std::mutex> guard(archiveLock);
  CloseIdleArchivesLocked();
  cachedArchivePath.clear();
  layerStarted = false;
}
