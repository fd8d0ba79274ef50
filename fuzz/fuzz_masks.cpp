// The mask readers' core over any text: each line gives its cells, every cell
// is a digit within the mask's range, and the cells past a line's end are 0.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "resources/collision_masks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t start = 0;
  for (int row = 0; row < LED_MASK_CELLS && start <= size; ++row) {
    std::size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    // As the file layer delivers a line: at most 31 bytes, NUL-terminated.
    char line[32] = {};
    std::memcpy(line, data + start, end - start < 31 ? end - start : 31);
    const std::size_t length = std::strlen(line);
    constexpr int kMaxDigits[] = {2, 7};  // collision shapes, LED colours
    for (int maxDigit : kMaxDigits) {
      int cells[LED_MASK_CELLS];
      ParseMaskRow(line, LED_MASK_CELLS, maxDigit, cells);
      for (int c = 0; c < LED_MASK_CELLS; ++c) {
        if (cells[c] < 0 || cells[c] > maxDigit) __builtin_trap();
        if (static_cast<std::size_t>(c) >= length && cells[c] != 0) __builtin_trap();
        if (static_cast<std::size_t>(c) < length && cells[c] != 0 && cells[c] != line[c] - '0') __builtin_trap();
      }
    }
    start = end + 1;
  }
  return 0;
}
