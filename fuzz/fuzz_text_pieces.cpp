// Any string, limit and character set: the kit-font pieces stay inside the
// string, cover it in order, and decoding for drawing never fails; the
// bitmap-font layout stays inside its buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/text_layout.h"
#include "kit/kit_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  int limitOrOutline = static_cast<std::int16_t>(data[0] | (data[1] << 8));
  int spacing = static_cast<std::int8_t>(data[2]);
  static const int kCharSets[3] = {KIT_CHARSET_DEFAULT, KIT_CHARSET_SHIFTJIS, KIT_CHARSET_BIG5};
  int charSet = kCharSets[data[3] % 3];
  int positions = static_cast<std::int16_t>(data[4] | (data[5] << 8));
  std::string text(reinterpret_cast<const char*>(data + 6), size - 6);
  const char* c = text.c_str();
  std::size_t length = std::strlen(c);

  int next = 0;
  for (const TextPiece& piece : SplitFontText(c, limitOrOutline, spacing, charSet)) {
    if (piece.offset != next || piece.length < 1 || piece.length > 2) std::abort();
    if (static_cast<std::size_t>(piece.offset + piece.length) > length) std::abort();
    next = piece.offset + piece.length;
    std::u32string decoded = DecodeTextForDrawing(c + piece.offset, static_cast<std::size_t>(piece.length), charSet);
    if (decoded.size() > 2) std::abort();
  }
  DecodeTextForDrawing(c, length, charSet);
  for (const SpriteTextGlyph& glyph : LayOutSpriteText(c, positions)) {
    if (glyph.position < 0 || glyph.position >= SPRITE_TEXT_BYTES || glyph.position >= positions) std::abort();
  }
  return 0;
}
