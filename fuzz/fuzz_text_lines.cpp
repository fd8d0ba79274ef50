// Text lines cut from any bytes, fed in any chunking, must equal the lines of
// the whole file cut at once, and never overrun the caller's row.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit_text.h"

namespace {

std::vector<std::string> CutAll(const std::uint8_t* data, std::size_t size, int capacity, std::size_t chunk) {
  std::vector<std::string> lines;
  std::vector<char> row(static_cast<std::size_t>(capacity) + 8, '\x5A');
  std::size_t position = 0;
  while (position < size) {
    LineCutter cutter;
    StartLine(cutter, row.data(), capacity);
    bool ended = false;
    while (!ended && position < size) {
      std::size_t n = std::min(chunk, size - position);
      position += CutLine(cutter, data + position, n, ended);
    }
    int stored = FinishLine(cutter);
    if (stored < 0 || stored >= capacity || row[stored] != '\0') std::abort();
    for (std::size_t i = static_cast<std::size_t>(capacity); i < row.size(); ++i) {
      if (row[i] != '\x5A') std::abort();  // nothing written past the row
    }
    lines.emplace_back(row.data(), static_cast<std::size_t>(stored));
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  int capacity = 1 + data[0] % 64;
  std::size_t chunk = 1 + data[1] % 17;
  data += 2;
  size -= 2;
  std::vector<std::string> whole = CutAll(data, size, capacity, size ? size : 1);
  std::vector<std::string> pieces = CutAll(data, size, capacity, chunk);
  if (whole != pieces) std::abort();
  for (const std::string& line : whole) {
    if (line.find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
