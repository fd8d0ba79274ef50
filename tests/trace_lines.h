// Reading the kit's recorded sprite calls: lines counted by what they hold,
// and the draw that follows a selection.
#pragma once

#include <string>
#include <vector>

inline int CountTraceLines(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// The draw line after the first selection holding source ("none of ..."
// when there is none).
inline std::string DrawAfterSelection(const std::vector<std::string>& lines, const std::string& source) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].find(source) != std::string::npos && lines[i + 1].rfind("DrawImage", 0) == 0) return lines[i + 1];
  }
  return "none of " + source;
}

// The sprite-font texts a trace drew, read back from the glyph cells:
// "text at x,y size s colour r,g,b nearest n", one per run of glyphs of one
// font, line and colour, with the gaps of unprinted spaces filled by the
// glyph advance `spacing` in back-buffer pixels (0: 36 for the font of slot
// 7, 20 for the others).
std::vector<std::string> SpriteTexts(const std::vector<std::string>& trace, int spacing = 0);
