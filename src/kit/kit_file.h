// Kit file layer. Every loader of the kit (pictures, sounds, fonts, text
// lines, the movie) reads through the data-file handlers below, so a data path
// under "pack" can come from a packed archive as well as from the plain folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// ---- data files (archive-aware) ----
// A handle, or 0 when the file cannot be opened.
int OpenDataFile(const char* path);
// 0, or -1 for a handle that is not open.
int CloseDataFile(int handle);
std::int64_t TellDataFile(int handle);
// origin 0 start, 1 current, 2 end. 0, or -1 for a handle that is not open.
int SeekDataFile(int handle, std::int64_t offset, int origin);
// Whole items read.
std::size_t ReadDataFile(void* buffer, std::size_t size, std::size_t count, int handle);
// -1 once a read met the end, else 0.
int IsDataFileAtEnd(int handle);
// The size of an open data file, or -1.
std::int64_t GetDataFileSize(int handle);
// Reads a whole data file of at most maxBytes; false when missing, unreadable
// or larger than that.
bool ReadWholeDataFile(const char* path, std::vector<std::uint8_t>& bytes,
                       std::size_t maxBytes = std::size_t{1} << 30);

// The handler table behind the data-file calls. The archive layer installs
// its own; nullptr restores the plain file system.
struct DataFileHandlers {
  int (*open)(const char* path);
  int (*close)(int handle);
  std::int64_t (*tell)(int handle);
  int (*seek)(int handle, std::int64_t offset, int origin);
  std::size_t (*read)(void* buffer, std::size_t size, std::size_t count, int handle);
  int (*atEnd)(int handle);
  std::int64_t (*size)(int handle);
};
void SetDataFileHandlers(const DataFileHandlers* handlers);
// The plain file system's own handlers, for layers that fall back to it.
const DataFileHandlers& PlainFileHandlers();

// ---- text files, line by line, through the data-file layer ----
// A handle, or 0 when the file cannot be opened.
int OpenReadFile(const char* path);
// Reads the next line into buffer (size bytes including the terminating 0),
// without its line end (LF or CRLF). A line longer than the buffer keeps what
// fits; the rest of that line is dropped. Returns the bytes stored, or -1 at
// the end of the file.
int ReadFileLine(int handle, char* buffer, int size);
int CloseReadFile(int handle);
