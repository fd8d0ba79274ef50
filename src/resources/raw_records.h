// Records stored raw: the game's files are memory images of its records, so a
// record is read by copying the file's bytes over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The files are little-endian images; a big-endian build would need a
// field-by-field reader.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "record files are little-endian memory images");

// Copies bytes over record when they are exactly one record long. A file of
// another size counts as missing: a short one would mix the old record with
// the new file, a long one is not a file of this kind.
template <typename Record>
bool CopyRawRecord(const std::uint8_t* bytes, std::size_t size, Record& record) {
  static_assert(std::is_trivially_copyable<Record>::value, "raw records are plain bytes");
  if (bytes == nullptr || size != sizeof(Record)) return false;
  std::memcpy(&record, bytes, sizeof(Record));
  return true;
}
