// How game text is cut into what gets drawn.
#include "core/text_layout.h"

#include <algorithm>
#include <cstring>

#include "kit/kit_text.h"

std::vector<SpriteTextGlyph> LayOutSpriteText(const char* text, int positions) {
  std::vector<SpriteTextGlyph> glyphs;
  positions = std::clamp(positions, 0, SPRITE_TEXT_BYTES);
  // The copy keeps at most the buffer's bytes of the string and its end mark;
  // what the string does not fill stays a space.
  std::size_t length = text ? strnlen(text, SPRITE_TEXT_BYTES) : 0;
  for (int k = 0; k < positions && static_cast<std::size_t>(k) < length; ++k) {
    unsigned char c = static_cast<unsigned char>(text[k]);
    if (c >= 33 && c <= 126) glyphs.push_back({k, static_cast<char>(c)});
  }
  return glyphs;
}

FontTextLimit ReadFontTextLimit(int limitOrOutline, std::size_t length) {
  FontTextLimit limit{static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF)), 0, false};
  if (limitOrOutline > 0) {
    limit.byteCount = std::min(limit.byteCount, limitOrOutline);
  } else if (limitOrOutline < -100) {
    // Widths beyond int range are not drawn as outlines at all.
    limit.outlineWidth = limitOrOutline == -2147483647 - 1 ? 0 : -limitOrOutline - 100;
    limit.eightWay = true;
  } else if (limitOrOutline < 0) {
    limit.outlineWidth = -limitOrOutline;
  }
  return limit;
}

std::vector<TextPiece> SplitFontText(const char* text, int limitOrOutline, int spacing, int charSet) {
  std::vector<TextPiece> pieces;
  if (!text) return pieces;
  std::size_t length = std::strlen(text);
  int n = ReadFontTextLimit(limitOrOutline, length).byteCount;
  for (int i = 0; i < n; ++i) {
    bool hasNext = static_cast<std::size_t>(i) + 1 < length;
    if (hasNext && CheckLeadByte(text + i, charSet)) {
      pieces.push_back({TEXT_PIECE_CHARACTER, i, 2, 0});
      ++i;
    } else if (text[i] == '*' && i > 1) {
      // A star that ends the string takes its end mark as the "digit": icon
      // -48, which draws nothing but still moves the pen.
      pieces.push_back({TEXT_PIECE_ICON, i, hasNext ? 2 : 1, static_cast<unsigned char>(text[i + 1]) - '0'});
      ++i;
    } else if (text[i] == '@' && spacing > 0) {
      pieces.push_back({TEXT_PIECE_NEW_LINE, i, 1, 0});
    } else {
      pieces.push_back({TEXT_PIECE_CHARACTER, i, 1, 0});
    }
  }
  return pieces;
}
