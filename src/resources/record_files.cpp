// Whole-record files of the save and data folders.
#include "resources/record_files.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "kit/kit.h"

bool ReadRecordBytes(const char* path, std::size_t fileSize, std::size_t offset, std::size_t count,
                     std::uint8_t* out) {
  if (offset > fileSize || count > fileSize - offset) return false;
  std::FILE* file = std::fopen(DataPathOnDisk(path).c_str(), "rb");
  if (file == nullptr) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  long end = ok ? std::ftell(file) : -1;
  ok = end >= 0 && static_cast<unsigned long>(end) == fileSize;
  ok = ok && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
       std::fread(out, 1, count, file) == count;
  std::fclose(file);
  return ok;
}

bool ReadRecordFile(const char* path, std::size_t size, std::vector<std::uint8_t>& bytes) {
  bytes.assign(size, 0);
  if (ReadRecordBytes(path, size, 0, size, bytes.data())) return true;
  bytes.clear();
  return false;
}

bool WriteFileReplacing(const char* path, const void* data, std::size_t size) {
  // A file already there under other letter case is the one replaced.
  const std::string target = DataPathOnDisk(path);
  const std::string temporary = target + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(data, 1, size, file) == size;
  // On the disk before the rename, so a crash leaves the old file or the new
  // one, never a torn one.
  ok = std::fflush(file) == 0 && fsync(fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}
