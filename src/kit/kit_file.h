// Kit file layer. Every loader of the kit (pictures, sounds, fonts, text
// lines, the movie) reads through the data-file handlers below, so a data path
// under "pack" can come from a packed archive as well as from the plain folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// -1 when it is not open; 1 when no read is pending (reads complete before
// they return, so an open file is always idle).
int IsDataFileIdle(int handle);
// The process's current folder, which relative data paths start from.
// 0, or -1 when it cannot be changed (or does not fit the 256 characters).
constexpr int DATA_DIRECTORY_CHARS = 256;
int SetDataDirectory(const char* path);
int GetDataDirectory(char* buffer);

// ---- finding data files ----
// A date of the calendar in UTC.
struct DataFileDate {
  int year, month, day, hour, minute, second, milliseconds;
};
constexpr std::uint32_t DATA_FILE_DIRECTORY = 0x10;
// One file or folder a search found.
struct DataFileFindRecord {
  std::string name;  // as written on disk or in the archive
  std::uint32_t attributes = 0;  // DATA_FILE_DIRECTORY for a folder
  std::uint64_t size = 0;
  DataFileDate creationTime{};
  DataFileDate lastWriteTime{};
};
// Searches one folder for a pattern ("pack/gfx/*.png"): the last component may
// hold "*" (any run) and "?" (any one character) and matches ignoring ASCII
// case; the folder lists "." and, below the root, ".." first, whatever the
// pattern. A search handle with the first find in record, or -1 when the
// folder is missing or nothing is found.
int FindFirstDataFile(const char* pattern, DataFileFindRecord* record);
// The next find: 0, or -1 when there is none.
int FindNextDataFile(int search, DataFileFindRecord* record);
// 0, or -1 for a search that is not open.
int FindCloseDataFile(int search);
// The wildcard test of the searches: name matches pattern ignoring ASCII
// case, "*" any run, "?" any one character, every other character itself.
bool MatchWildcard(const char* pattern, const char* name);
// A file time (100-nanosecond ticks since 1601-01-01 00:00 UTC) as a date.
DataFileDate ConvertFileTimeToDate(std::uint64_t fileTime);

// A file of the game's data or saves that is refused (not taken at all, or
// taken only in part): one line on the standard error, `"path" refused: `
// and the reason formatted as printf does, whatever the debug log's switch,
// so a player whose file was passed over is told which and why.
void ReportRefusedFile(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The spelling on disk of a path under "pack" or "data" (or of the archive
// beside them) whose letters may differ in case from the name asked for; the
// path itself when it exists as written, lies elsewhere or matches nothing.
// For readers and writers that open such files themselves.
std::string DataPathOnDisk(const char* path);

// The handler table behind the data-file calls. The archive layer installs
// its own; nullptr restores the plain file system.
struct DataFileHandlers {
  int (*open)(const char* path);
  int (*close)(int handle);
  std::int64_t (*tell)(int handle);
  int (*seek)(int handle, std::int64_t offset, int origin);
  std::size_t (*read)(void* buffer, std::size_t size, std::size_t count, int handle);
  int (*atEnd)(int handle);
  int (*idle)(int handle);
  int (*setDirectory)(const char* path);
  int (*getDirectory)(char* buffer);
  int (*findFirst)(const char* pattern, DataFileFindRecord* record);
  int (*findNext)(int search, DataFileFindRecord* record);
  int (*findClose)(int search);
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
