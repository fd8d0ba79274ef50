// Collision shape masks "pack/stat/mask/mask%d.txt" and the LED picture masks
// "data/misc/led/mask%d.txt": text files of digit lines, line r character c
// giving the cell of column c, row r.
#pragma once

#include <cstdint>

constexpr int COLLISION_SHAPES = 20;
constexpr int MASK_CELLS = 16;     // cells of 4 pixels across a 64-pixel tile
constexpr int LED_MASK_CELLS = 17;

// [shape][column][row]: 0 empty, 1 solid, 2 solid only from above.
extern std::int16_t collisionMasks[COLLISION_SHAPES][MASK_CELLS][MASK_CELLS];
// [column][row] of the last LED mask read: 1..7 LED colours, 0 dark.
extern std::int32_t ledMask[LED_MASK_CELLS][LED_MASK_CELLS];

// Reads one shape's mask through the kit's file layer (so masks may lie in
// the packed archive). A missing file, a missing or short line, or a
// character that is not a digit 0..2 gives empty cells.
void ReadCollisionMask(int shape);
void ReadCollisionMasks();
// Reads LED mask file n + 100 into ledMask; cells that are not digits 0..7 are dark.
void ReadLedMask(int n);

// ---- the readers' pure core ----
// The first `columns` cells of a mask line: character c minus '0', or 0 past
// the end of the line or where that is not a digit 0..maxDigit.
void ParseMaskRow(const char* line, int columns, int maxDigit, int* cells);
