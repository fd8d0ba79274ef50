// Kit file layer: plain files, the handler table and text lines.
#include "kit/kit_file.h"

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
  std::FILE* file = nullptr;
  bool atEnd = false;
};
std::deque<PlainSlot> plainSlots;
std::mutex plainLock;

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

int PlainOpen(const char* path) {
  if (!path || !*path) return 0;
  std::FILE* file = std::fopen(path, "rb");
  std::string found;
  if (!file && FindPathIgnoringCase(path, found)) file = std::fopen(found.c_str(), "rb");
  if (!file) return 0;
  std::lock_guard<std::mutex> guard(plainLock);
  for (std::size_t i = 0; i < plainSlots.size(); ++i) {
    if (!plainSlots[i].file) {
      plainSlots[i] = PlainSlot{file, false};
      return static_cast<int>(i + 1);
    }
  }
  plainSlots.push_back(PlainSlot{file, false});
  return static_cast<int>(plainSlots.size());
}

int PlainClose(int handle) {
  PlainSlot* slot = PlainEntry(handle);
  if (!slot) return -1;
  std::fclose(slot->file);
  std::lock_guard<std::mutex> guard(plainLock);
  slot->file = nullptr;
  return 0;
}

std::int64_t PlainTell(int handle) {
  std::FILE* file = PlainFile(handle);
  return file ? static_cast<std::int64_t>(ftello(file)) : -1;
}

int PlainSeek(int handle, std::int64_t offset, int origin) {
  std::FILE* file = PlainFile(handle);
  if (!file) return -1;
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  PlainEntry(handle)->atEnd = false;
  return fseeko(file, static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}

std::size_t PlainRead(void* buffer, std::size_t size, std::size_t count, int handle) {
  std::FILE* file = PlainFile(handle);
  if (!file || size == 0) return 0;
  std::size_t items = std::fread(buffer, size, count, file);
  if (items < count) PlainEntry(handle)->atEnd = true;
  return items;
}

int PlainAtEnd(int handle) {
  PlainSlot* slot = PlainEntry(handle);
  if (!slot) return -1;
  return slot->atEnd ? -1 : 0;
}

std::int64_t PlainSize(int handle) {
  std::FILE* file = PlainFile(handle);
  if (!file) return -1;
  off_t here = ftello(file);
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  off_t end = ftello(file);
  fseeko(file, here, SEEK_SET);
  return static_cast<std::int64_t>(end);
}

const DataFileHandlers kPlainHandlers{PlainOpen, PlainClose, PlainTell, PlainSeek, PlainRead, PlainAtEnd, PlainSize};
const DataFileHandlers* handlers = &kPlainHandlers;

// Text files keep a small read-ahead buffer over their data file.
struct TextFile {
  int dataHandle = 0;
  std::vector<char> buffer;
  std::size_t position = 0;
  std::size_t filled = 0;
  bool ended = false;
};
std::vector<TextFile> textFiles;

TextFile* Text(int handle) {
  if (handle <= 0 || static_cast<std::size_t>(handle) > textFiles.size()) return nullptr;
  TextFile& text = textFiles[handle - 1];
  return text.dataHandle != 0 ? &text : nullptr;
}

// Fills the read-ahead buffer when it is used up; false at the end of the file.
bool FillTextBuffer(TextFile& text) {
  if (text.position < text.filled) return true;
  if (text.ended) return false;
  text.buffer.resize(4096);
  text.filled = ReadDataFile(text.buffer.data(), 1, text.buffer.size(), text.dataHandle);
  text.position = 0;
  if (text.filled < text.buffer.size()) text.ended = true;
  return text.filled > 0;
}

}  // namespace

void SetDataFileHandlers(const DataFileHandlers* table) { handlers = table ? table : &kPlainHandlers; }

const DataFileHandlers& PlainFileHandlers() { return kPlainHandlers; }

// The kit's own threads (music refill, movie decoding) read their files
// through these calls too, so each call holds the file layer's lock.
namespace {
std::recursive_mutex dataFileLock;
}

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

bool ReadWholeDataFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
  bytes.clear();
  int handle = OpenDataFile(path);
  if (handle == 0) return false;
  std::int64_t size = GetDataFileSize(handle);
  bool ok = size >= 0 && static_cast<std::uint64_t>(size) <= maxBytes;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = SeekDataFile(handle, 0, 0) == 0 && ReadDataFile(bytes.data(), 1, bytes.size(), handle) == bytes.size();
  }
  CloseDataFile(handle);
  if (!ok) bytes.clear();
  return ok;
}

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
  if (!FillTextBuffer(*text)) return -1;
  LineCutter cutter;
  StartLine(cutter, buffer, size);
  bool ended = false;
  while (!ended && FillTextBuffer(*text)) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text->buffer.data()) + text->position;
    text->position += CutLine(cutter, data, text->filled - text->position, ended);
  }
  return FinishLine(cutter);
}

int CloseReadFile(int handle) {
  TextFile* text = Text(handle);
  if (!text) return -1;
  CloseDataFile(text->dataHandle);
  *text = TextFile{};
  return 0;
}
