// Whole-record files of the save and data folders (saved games, the system
// file, area maps, NPC looks), read and written with the game's own streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads count bytes from offset of the file at path when the file is exactly
// fileSize bytes long. False when it is missing, of another size or
// unreadable (a file of the wrong size is taken as missing); out may then
// hold part of a read, so callers read into scratch, never over a live record.
bool ReadRecordBytes(const char* path, std::size_t fileSize, std::size_t offset, std::size_t count,
                     std::uint8_t* out);
// The whole file, when it is exactly size bytes long; else false and empty.
bool ReadRecordFile(const char* path, std::size_t size, std::vector<std::uint8_t>& bytes);

// Writes size bytes to "<path>.tmp", flushes and closes it and renames it over
// path. False when any step failed; the old file at path is then untouched
// and the temporary file is gone.
bool WriteFileReplacing(const char* path, const void* data, std::size_t size);
