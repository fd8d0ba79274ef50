// Kit file layer: plain files, the handler table and text lines.
#include "kit/kit_file.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "kit/kit_path_case.h"
#include "kit/kit_text.h"

namespace {

// Plain files: a table of slots; handle = index + 1. The music stream reads
// its file on the sound thread while the main thread opens others, so the
// table is guarded and its slots never move (a deque keeps them in place).
struct PlainSlot {
  // A null file marks the slot as free for the next open.
  std::FILE* file = nullptr;
  // Set by a read that came up short and cleared by a seek; it is kept here rather than taken from
  // feof.
  bool atEnd = false;
};
std::deque<PlainSlot> plainSlots;
std::mutex plainLock;

// Null for handle 0, a negative or too large handle, or a closed slot. The lock covers only the
// look-up: the pointer is used after it is released, which relies on push_back leaving the deque's
// existing elements in place.
PlainSlot* PlainEntry(int handle) {
  std::lock_guard<std::mutex> guard(plainLock);
  if (handle <= 0 || static_cast<std::size_t>(handle) > plainSlots.size()) return nullptr;
  PlainSlot& slot = plainSlots[handle - 1];
  return slot.file ? &slot : nullptr;
}

std::FILE* PlainFile(int handle) {
  PlainSlot* slot = PlainEntry(handle);
  return slot ? slot->file : nullptr;
}

// Returns 0 on failure, so no valid handle is ever 0. The exact spelling is tried first and the
// folder search that ignores case only runs when that fails. The file is opened before the lock is
// taken, so slow disk work does not hold up other look-ups.
int OpenPlainFile(const char* path) {
  if (!path || !*path) return 0;
  std::FILE* file = std::fopen(path, "rb");
  std::string found;
  if (!file && FindPathIgnoringCase(path, found)) file = std::fopen(found.c_str(), "rb");
  if (!file) return 0;
  std::lock_guard<std::mutex> guard(plainLock);
  // The lowest free slot is reused, so a handle kept after its close may later name a different
  // file.
  for (std::size_t i = 0; i < plainSlots.size(); ++i) {
    if (!plainSlots[i].file) {
      plainSlots[i] = PlainSlot{file, false};
      return static_cast<int>(i + 1);
    }
  }
  plainSlots.push_back(PlainSlot{file, false});
  return static_cast<int>(plainSlots.size());
}

int ClosePlainFile(int handle) {
  PlainSlot* slot = PlainEntry(handle);
  if (!slot) return -1;
  // The slot is emptied only after fclose, so an open on another thread cannot take it while the
  // old file is still closing.
  std::fclose(slot->file);
  std::lock_guard<std::mutex> guard(plainLock);
  slot->file = nullptr;
  return 0;
}

std::int64_t TellPlainFile(int handle) {
  std::FILE* file = PlainFile(handle);
  return file ? static_cast<std::int64_t>(ftello(file)) : -1;
}

int SeekPlainFile(int handle, std::int64_t offset, int origin) {
  std::FILE* file = PlainFile(handle);
  if (!file) return -1;
  // Origin 1 is the current position and 2 the end; any other value counts from the start.
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  PlainEntry(handle)->atEnd = false;
  return fseeko(file, static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}

// Returns whole items, not bytes. Reading exactly up to the end does not set the end mark: with a
// 10-byte file, a read of 10 single bytes leaves it clear and the next read, which gets 0, sets
// it.
std::size_t ReadPlainFile(void* buffer, std::size_t size, std::size_t count, int handle) {
  std::FILE* file = PlainFile(handle);
  if (!file || size == 0) return 0;
  std::size_t items = std::fread(buffer, size, count, file);
  if (items < count) PlainEntry(handle)->atEnd = true;
  return items;
}

// A bad handle also reports -1, the same as the end, so a loop that reads until the end stops on
// it.
int IsPlainFileAtEnd(int handle) {
  PlainSlot* slot = PlainEntry(handle);
  if (!slot) return -1;
  return slot->atEnd ? -1 : 0;
}

// Measures by seeking to the end and then back to the old position, so the caller's next read is
// not disturbed. The slot's end mark stays as it was.
std::int64_t PlainSize(int handle) {
  std::FILE* file = PlainFile(handle);
  if (!file) return -1;
  off_t here = ftello(file);
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  off_t end = ftello(file);
  fseeko(file, here, SEEK_SET);
  return static_cast<std::int64_t>(end);
}

// Plain reads finish before they return, so an open file is always idle.
int IsPlainFileIdle(int handle) { return PlainEntry(handle) ? 1 : -1; }

// This moves the working directory of the whole process, so every relative path used afterwards is
// affected.
int PlainSetDirectory(const char* path) { return path && chdir(path) == 0 ? 0 : -1; }

// The buffer must have room for DATA_DIRECTORY_CHARS characters. On failure it is left as an empty
// string.
int PlainGetDirectory(char* buffer) {
  if (!buffer) return -1;
  if (getcwd(buffer, DATA_DIRECTORY_CHARS)) return 0;
  buffer[0] = '\0';
  return -1;
}

// 100-nanosecond ticks from 1601 to 1970.
constexpr std::uint64_t kUnixEpochFileTime = 116444736000000000ull;

// Converts to 100-nanosecond ticks: 1 s and 500 ns after the 1970 epoch adds 10000000 + 5. Times
// before 1970 are held at the epoch, which keeps the unsigned sum from wrapping.
std::uint64_t FileTimeOf(const struct timespec& time) {
  if (time.tv_sec < 0) return kUnixEpochFileTime;
  return kUnixEpochFileTime + static_cast<std::uint64_t>(time.tv_sec) * 10000000u +
         static_cast<std::uint64_t>(time.tv_nsec) / 100u;
}

// A find of the plain folder; the file system keeps no creation time, so the
// last write stands for it.
DataFileFindRecord PlainFindRecord(const std::string& name, const struct stat& info) {
  DataFileFindRecord record;
  record.name = name;
  record.attributes = S_ISDIR(info.st_mode) ? DATA_FILE_DIRECTORY : 0;
  record.size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::uint64_t>(info.st_size);
  record.lastWriteTime = ConvertFileTimeToDate(FileTimeOf(info.st_mtim));
  record.creationTime = record.lastWriteTime;
  return record;
}

// Searches hold their finds from the start; handle = index + 1.
struct PlainSearch {
  bool open = false;
  std::vector<DataFileFindRecord> finds;
  std::size_t next = 0;
};
std::vector<PlainSearch> plainSearches;

// Steps through the list gathered by FindFirstPlainFile, so later changes in the folder do not
// show. A null record still skips one find. At the end the search stays open until it is closed.
int FindNextPlainFile(int search, DataFileFindRecord* record) {
  if (search <= 0 || static_cast<std::size_t>(search) > plainSearches.size()) return -1;
  PlainSearch& entry = plainSearches[search - 1];
  if (!entry.open || entry.next >= entry.finds.size()) return -1;
  if (record) *record = entry.finds[entry.next];
  ++entry.next;
  return 0;
}

int FindClosePlainFile(int search) {
  if (search <= 0 || static_cast<std::size_t>(search) > plainSearches.size()) return -1;
  PlainSearch& entry = plainSearches[search - 1];
  if (!entry.open) return -1;
  entry = PlainSearch{};
  return 0;
}

int FindFirstPlainFile(const char* pattern, DataFileFindRecord* record) {
  if (!pattern || !*pattern) return -1;
  std::string text = pattern;
  const std::size_t cut = text.find_last_of("/\\");
  std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : text.substr(0, cut);
  const std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
  folder = DataPathOnDisk(folder.c_str());
  DIR* dir = opendir(folder.c_str());
  if (!dir) return -1;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) names.push_back(entry->d_name);
  closedir(dir);
  // readdir promises no order; sorting by byte value makes the results repeatable.
  std::sort(names.begin(), names.end());
  PlainSearch search;
  search.open = true;
  struct stat info {};
  char real[PATH_MAX];
  // realpath resolves links and relative parts, so "." counts as the root when the working
  // directory is "/". The root lists no "..".
  const bool atRoot = realpath(folder.c_str(), real) && std::string(real) == "/";
  for (const char* dots : {".", ".."}) {
    if (std::strcmp(dots, "..") == 0 && atRoot) continue;
    if (stat((folder + "/" + dots).c_str(), &info) == 0) search.finds.push_back(PlainFindRecord(dots, info));
  }
  for (const std::string& entry : names) {
    if (entry == "." || entry == ".." || !MatchWildcard(name.c_str(), entry.c_str())) continue;
    // An entry that stat cannot reach, such as a link to nothing or a file deleted since the
    // listing, is left out.
    if (stat((folder + "/" + entry).c_str(), &info) == 0) search.finds.push_back(PlainFindRecord(entry, info));
  }
  std::size_t index = 0;
  while (index < plainSearches.size() && plainSearches[index].open) ++index;
  if (index == plainSearches.size()) plainSearches.emplace_back();
  plainSearches[index] = std::move(search);
  const int handle = static_cast<int>(index + 1);
  // The first find is taken through the ordinary step, so the caller's next call yields the
  // second. With no finds the slot is released here, because the caller gets no handle to close.
  if (FindNextPlainFile(handle, record) != 0) {
    FindClosePlainFile(handle);
    return -1;
  }
  return handle;
}

// The entries are matched by position, so their order must follow the members of DataFileHandlers.
const DataFileHandlers kPlainHandlers{
    OpenPlainFile,     ClosePlainFile,     TellPlainFile,      SeekPlainFile,     ReadPlainFile,
    IsPlainFileAtEnd,  IsPlainFileIdle,    PlainSetDirectory,  PlainGetDirectory, FindFirstPlainFile,
    FindNextPlainFile, FindClosePlainFile, PlainSize};
// Never null: SetDataFileHandlers puts the plain table back when given null, so the calls below
// use it unchecked.
const DataFileHandlers* handlers = &kPlainHandlers;

// Text files keep a small read-ahead buffer over their data file.
struct TextFile {
  // 0 marks a free slot, which works because OpenDataFile returns 0 only for failure.
  int dataHandle = 0;
  std::vector<char> buffer;
  std::size_t position = 0;
  std::size_t filled = 0;
  bool ended = false;
};
std::vector<TextFile> textFiles;

// The pointer is good only until the next OpenReadFile, which may grow the vector and move its
// elements.
TextFile* Text(int handle) {
  if (handle <= 0 || static_cast<std::size_t>(handle) > textFiles.size()) return nullptr;
  TextFile& text = textFiles[handle - 1];
  return text.dataHandle != 0 ? &text : nullptr;
}

// Fills the read-ahead buffer when it is used up; false at the end of the file.
bool FillTextBuffer(TextFile& text) {
  // Buffered bytes are handed out before the end mark is looked at, so the last, partly filled
  // block is still read in full.
  if (text.position < text.filled) return true;
  if (text.ended) return false;
  text.buffer.resize(4096);
  text.filled = ReadDataFile(text.buffer.data(), 1, text.buffer.size(), text.dataHandle);
  text.position = 0;
  // A short read means there is nothing more to fetch. A 10000-byte file comes as 4096, 4096 and
  // 1808 bytes and ends there; one of exactly 4096 needs a second read that returns 0.
  if (text.filled < text.buffer.size()) text.ended = true;
  return text.filled > 0;
}

}  // namespace

// When neither spelling exists the path comes back unchanged, so the caller's own open fails on
// the name it asked for.
std::string DataPathOnDisk(const char* path) {
  if (!path) return std::string();
  std::string found;
  if (access(path, F_OK) != 0 && FindPathIgnoringCase(path, found)) return found;
  return path;
}

// Only the pointer is kept, so the table must outlive its use. Handles opened earlier go to the
// new table from then on.
void SetDataFileHandlers(const DataFileHandlers* table) { handlers = table ? table : &kPlainHandlers; }

const DataFileHandlers& PlainFileHandlers() { return kPlainHandlers; }

// The kit's own threads (music refill, movie decoding) read their files
// through these calls too, so each call holds the file layer's lock.
namespace {
// Recursive, so that a handler may itself call these data file functions on the same thread
// without blocking on its own lock.
std::recursive_mutex dataFileLock;
}

// The lock lasts for one call only. A seek and the read after it are two calls, so threads must
// not share a handle and rely on the pair staying together.
template <typename Call>
auto WithFileLock(Call call) {
  std::lock_guard<std::recursive_mutex> hold(dataFileLock);
  return call();
}

int OpenDataFile(const char* path) { return WithFileLock([&] { return handlers->open(path); }); }
int CloseDataFile(int handle) { return WithFileLock([&] { return handlers->close(handle); }); }
std::int64_t TellDataFile(int handle) { return WithFileLock([&] { return handlers->tell(handle); }); }
int SeekDataFile(int handle, std::int64_t offset, int origin) {
  return WithFileLock([&] { return handlers->seek(handle, offset, origin); });
}
std::size_t ReadDataFile(void* buffer, std::size_t size, std::size_t count, int handle) {
  return WithFileLock([&] { return handlers->read(buffer, size, count, handle); });
}
int IsDataFileAtEnd(int handle) { return WithFileLock([&] { return handlers->atEnd(handle); }); }
std::int64_t GetDataFileSize(int handle) { return WithFileLock([&] { return handlers->size(handle); }); }
int IsDataFileIdle(int handle) { return WithFileLock([&] { return handlers->idle(handle); }); }
int SetDataDirectory(const char* path) { return WithFileLock([&] { return handlers->setDirectory(path); }); }
int GetDataDirectory(char* buffer) { return WithFileLock([&] { return handlers->getDirectory(buffer); }); }
int FindFirstDataFile(const char* pattern, DataFileFindRecord* record) {
  return WithFileLock([&] { return handlers->findFirst(pattern, record); });
}
int FindNextDataFile(int search, DataFileFindRecord* record) {
  return WithFileLock([&] { return handlers->findNext(search, record); });
}
int FindCloseDataFile(int search) { return WithFileLock([&] { return handlers->findClose(search); }); }

// The whole name must match, with "?" standing for exactly one character. Case is ignored for the
// letters a to z only; other bytes must be equal.
bool MatchWildcard(const char* pattern, const char* name) {
  if (!pattern || !name) return false;
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  // The last "*" seen and the name position it stands at: a mismatch lets it
  // take one more character and tries again from there, without recursion.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || (*pattern && upper(*pattern) == upper(*name))) {
      ++pattern;
      ++name;
    } else if (star) {
      // For "*.png" against "a.b.png", the first "." matches but "p" fails on "b"; the star then
      // takes one character more each time until the second "." starts the match that succeeds.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  // Stars left over may stand for nothing, so "a*" matches "a". Anything else left over means the
  // name was too short, as with "a?".
  return *pattern == '\0';
}

// Takes 100-nanosecond ticks since 1601 and applies no time zone. The epoch value
// 116444736000000000 is day 134774, or 135080 after the shift by 306; that gives year 369 of the
// cycle, day 306 of the year and month index 10, hence 1 January 1970.
DataFileDate ConvertFileTimeToDate(std::uint64_t fileTime) {
  DataFileDate date{};
  const std::uint64_t milliseconds = fileTime / 10000u;
  date.milliseconds = static_cast<int>(milliseconds % 1000);
  const std::uint64_t seconds = milliseconds / 1000;
  date.second = static_cast<int>(seconds % 60);
  date.minute = static_cast<int>(seconds / 60 % 60);
  date.hour = static_cast<int>(seconds / 3600 % 24);
  // Days since 1600-03-01, a date right after a leap day of a 400-year cycle.
  std::int64_t days = static_cast<std::int64_t>(seconds / 86400) + 306;
  // The Gregorian calendar repeats every 400 years, which are 146097 days.
  const std::int64_t era = days / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  // The divisions take out the leap days already passed, so that 365 divides evenly. Without them
  // the last day of a leap year would count as the next year.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Years start in March here, which puts the leap day last. Five months from March have 31, 30,
  // 31, 30 and 31 days, 153 in all, and that pattern repeats.
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;  // 0 = March
  date.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  date.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  date.year = static_cast<int>(1600 + era * 400 + yearOfEra + (date.month <= 2 ? 1 : 0));
  return date;
}

// The reason is cut to 511 characters; a null path or format prints as empty text.
void ReportRefusedFile(const char* path, const char* format, ...) {
  char why[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(why, sizeof why, format ? format : "", args);
  va_end(args);
  std::fprintf(stderr, "\"%s\" refused: %s\n", path ? path : "", why);
}

// Leaves either the complete file or nothing in bytes.
bool ReadWholeDataFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
  bytes.clear();
  int handle = OpenDataFile(path);
  if (handle == 0) return false;
  std::int64_t size = GetDataFileSize(handle);
  // The limit is checked before the resize, so an oversized file costs no memory.
  bool ok = size >= 0 && static_cast<std::uint64_t>(size) <= maxBytes;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = SeekDataFile(handle, 0, 0) == 0 && ReadDataFile(bytes.data(), 1, bytes.size(), handle) == bytes.size();
  }
  CloseDataFile(handle);
  if (!ok) bytes.clear();
  return ok;
}

// The returned number indexes the text table and is not the data handle; it is valid only for the
// text calls.
int OpenReadFile(const char* path) {
  int data = OpenDataFile(path);
  if (data == 0) return 0;
  for (std::size_t i = 0; i < textFiles.size(); ++i) {
    if (textFiles[i].dataHandle == 0) {
      textFiles[i] = TextFile{};
      textFiles[i].dataHandle = data;
      return static_cast<int>(i + 1);
    }
  }
  textFiles.push_back(TextFile{});
  textFiles.back().dataHandle = data;
  return static_cast<int>(textFiles.size());
}

int ReadFileLine(int handle, char* buffer, int size) {
  TextFile* text = Text(handle);
  if (!text || !buffer || size <= 0) return -1;
  buffer[0] = '\0';
  // Nothing left before the line starts means -1, which tells the end of the file from an empty
  // line.
  if (!FillTextBuffer(*text)) return -1;
  LineCutter cutter;
  StartLine(cutter, buffer, size);
  bool ended = false;
  while (!ended && FillTextBuffer(*text)) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text->buffer.data()) + text->position;
    // Only the bytes the cutter used are passed over; the rest stay buffered for the next line. A
    // line that runs past the block goes on after a refill, and a last line without a line break
    // stops when no more bytes come.
    text->position += CutLine(cutter, data, text->filled - text->position, ended);
  }
  return FinishLine(cutter);
}

int CloseReadFile(int handle) {
  TextFile* text = Text(handle);
  if (!text) return -1;
  // The data file is closed first, since resetting the slot forgets its handle.
  CloseDataFile(text->dataHandle);
  *text = TextFile{};
  return 0;
}
