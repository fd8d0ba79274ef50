// Reading sprite-font text back from the kit's trace.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "trace_lines.h"

namespace {

// The value runs to the next space. At the end of the line find gives npos, and the length is then
// longer than the rest, so substr takes all that is left. A missing key gives an empty string.
std::string ValueAfter(const std::string& line, const char* key) {
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return "";
  const std::size_t from = at + std::strlen(key);
  return line.substr(from, line.find(' ', from) - from);
}

}  // namespace

std::vector<std::string> SpriteTexts(const std::vector<std::string>& trace, int spacing) {
  struct Glyph {
    int slot;
    char character;
    int x, y, size;
    std::string colour, nearest;
  };
  std::vector<Glyph> glyphs;
  // A slot of -1 means no selection is waiting; it is set again after each glyph, so a draw
  // without its own selection is ignored.
  int slot = -1, sx = 0, sy = 0;
  for (const std::string& line : trace) {
    int x1, y1, x2, y2;
    if (std::sscanf(line.c_str(), "SelectSpriteSource slot=%d src=(%d,%d", &slot, &sx, &sy) == 3) continue;
    if (slot >= 0 && std::sscanf(line.c_str(), "DrawImageStretched %d %d %d %d", &x1, &y1, &x2, &y2) == 4) {
      // The font sheet has 8 cells of 64 pixels in a row, starting at character 32. Source (64,
      // 256) gives 32 + 4 * 8 + 1 = 65, an 'A'.
      glyphs.push_back(Glyph{slot, static_cast<char>(32 + sy / 64 * 8 + sx / 64), x1, y1, x2 - x1,
                             ValueAfter(line, "colour="), ValueAfter(line, "nearest=")});
      slot = -1;
    }
  }
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < glyphs.size();) {
    const Glyph& first = glyphs[i];
    const int advance = spacing > 0 ? spacing : first.slot == 7 ? 36 : 20;
    std::string text(1, first.character);
    std::size_t j = i + 1;
    for (; j < glyphs.size(); ++j) {
      const Glyph& g = glyphs[j];
      if (g.slot != first.slot || g.y != first.y || g.colour != first.colour) break;
      // Spaces are rebuilt from the gaps: with an advance of 20, a glyph 40 pixels after a single
      // first letter has position 2, so one space goes between.
      const std::size_t position = static_cast<std::size_t>((g.x - first.x) / advance);
      if (text.size() < position) text.append(position - text.size(), ' ');
      text += g.character;
    }
    texts.push_back(text + " at " + std::to_string(first.x) + "," + std::to_string(first.y) + " size " +
                    std::to_string(first.size) + " colour " + first.colour + " nearest " + first.nearest);
    i = j;
  }
  return texts;
}
