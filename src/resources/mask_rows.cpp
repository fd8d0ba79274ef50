// The pure core of the mask readers.
#include "resources/collision_masks.h"

void ParseMaskRow(const char* line, int columns, int maxDigit, int* cells) {
  bool ended = line == nullptr;
  for (int c = 0; c < columns; ++c) {
    if (!ended && line[c] == '\0') ended = true;
    const int digit = ended ? 0 : line[c] - '0';
    cells[c] = (digit >= 0 && digit <= maxDigit) ? digit : 0;
  }
}
