// Collision shape masks and LED picture masks.
#include "resources/collision_masks.h"

#include <cstdio>

#include "kit/kit_file.h"

std::int16_t collisionMasks[COLLISION_SHAPES][MASK_CELLS][MASK_CELLS] = {};
std::int32_t ledMask[LED_MASK_CELLS][LED_MASK_CELLS] = {};

namespace {

constexpr int kMaskLineBytes = 32;
constexpr int kMaxShapeDigit = 2;
constexpr int kMaxLedDigit = 7;

// LED masks lie under "data", which is never packed, and are read as plain
// files with the line rule of the kit's text files: one line into line (at
// most size - 1 bytes kept, the rest dropped, without its LF or CRLF); an
// empty line past the end of the file.
void ReadPlainLine(std::FILE* file, char* line, int size) {
  int stored = 0;
  int c = std::fgetc(file);
  while (c != EOF && c != '\n') {
    if (stored < size - 1) line[stored++] = static_cast<char>(c);
    c = std::fgetc(file);
  }
  if (stored > 0 && line[stored - 1] == '\r') --stored;
  line[stored] = '\0';
}

}  // namespace

void ReadCollisionMask(int shape) {
  if (shape < 0 || shape >= COLLISION_SHAPES) return;
  char path[64];
  std::snprintf(path, sizeof path, "pack/stat/mask/mask%d.txt", shape);
  const int handle = OpenReadFile(path);
  for (int row = 0; row < MASK_CELLS; ++row) {
    char line[kMaskLineBytes] = "";
    if (handle != 0 && ReadFileLine(handle, line, sizeof line) < 0) line[0] = '\0';
    int cells[MASK_CELLS];
    ParseMaskRow(line, MASK_CELLS, kMaxShapeDigit, cells);
    // The file is drawn row by row; the table is kept column first.
    for (int column = 0; column < MASK_CELLS; ++column) {
      collisionMasks[shape][column][row] = static_cast<std::int16_t>(cells[column]);
    }
  }
  if (handle != 0) CloseReadFile(handle);
}

void ReadCollisionMasks() {
  for (int shape = 0; shape < COLLISION_SHAPES; ++shape) ReadCollisionMask(shape);
}

void ReadLedMask(int n) {
  char path[64];
  std::snprintf(path, sizeof path, "data/misc/led/mask%lld.txt", static_cast<long long>(n) + 100);
  std::FILE* file = std::fopen(DataPathOnDisk(path).c_str(), "rb");
  for (int row = 0; row < LED_MASK_CELLS; ++row) {
    char line[kMaskLineBytes + 1] = "";
    if (file != nullptr) ReadPlainLine(file, line, sizeof line);
    int cells[LED_MASK_CELLS];
    ParseMaskRow(line, LED_MASK_CELLS, kMaxLedDigit, cells);
    for (int column = 0; column < LED_MASK_CELLS; ++column) ledMask[column][row] = cells[column];
  }
  if (file != nullptr) std::fclose(file);
}
