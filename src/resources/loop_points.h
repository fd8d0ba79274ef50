// The music loop table "data/misc/loop.dat".
#pragma once

#include <cstddef>
#include <cstdint>

// Parses the 400-byte loop table image over loopStarts[100] (little-endian
// int32 per track). False, leaving the table as it was, when fewer than 400
// bytes are given.
bool ParseLoopTable(const std::uint8_t* bytes, std::size_t size, int* loopStarts);
// The loop table image of loopStarts[100]: 400 bytes, little-endian int32
// per track; bytes must hold LOOP_TABLE_BYTES.
constexpr std::size_t LOOP_TABLE_BYTES = 400;
void StoreLoopTable(const int* loopStarts, std::uint8_t* bytes);
// The four tracks whose loop start is fixed whatever the file holds.
void ApplyFixedLoopPoints(int* loopStarts);
