// The check shared by the readers of records stored raw: any bytes give
// exactly one record, copied byte for byte, or leave the record untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

template <typename Record, typename Parse>
Record CheckWholeRecordOrNothing(Parse parse, const std::uint8_t* data, std::size_t size) {
  Record record;
  std::memset(&record, 0x5a, sizeof record);
  Record untouched = record;
  const bool read = parse(data, size, record);
  if (read != (size == sizeof(Record))) __builtin_trap();
  if (std::memcmp(&record, read ? static_cast<const void*>(data) : &untouched, sizeof record) != 0) __builtin_trap();
  return record;
}
