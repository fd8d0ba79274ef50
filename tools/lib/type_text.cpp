// Text in real type for the placeholder art that must be readable (the
// bitmap-font sheets, the language labels), rendered with FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "picture_canvas.h"

namespace {

void BlendGlyph(PictureCanvas& canvas, const FT_Bitmap& bitmap, int left, int top, Rgba colour) {
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    for (unsigned col = 0; col < bitmap.width; ++col) {
      const int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
      if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) continue;
      // The glyph's grey scaled by the colour's alpha: grey 128 at alpha 128 gives 64.
      const int coverage = bitmap.buffer[row * bitmap.pitch + col] * colour.a / 255;
      if (coverage == 0) continue;
      uint8_t* p = canvas.pixels.data() + (static_cast<size_t>(y) * canvas.width + x) * 4;
      p[0] = static_cast<uint8_t>((colour.r * coverage + p[0] * (255 - coverage)) / 255);
      p[1] = static_cast<uint8_t>((colour.g * coverage + p[1] * (255 - coverage)) / 255);
      p[2] = static_cast<uint8_t>((colour.b * coverage + p[2] * (255 - coverage)) / 255);
      // The larger of old and new alpha is kept, so text on an opaque canvas leaves it opaque.
      p[3] = static_cast<uint8_t>(std::max<int>(p[3], coverage));
    }
  }
}

// Next code point of UTF-8 text; malformed bytes stand for themselves.
unsigned long NextCodePoint(const std::string& text, size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
  // The mask drops the length bits: lead E4 has two bytes to follow, and 3f >> 2 is 0f, which
  // leaves 4. With B8 and AD after it the loop builds 4E2D.
  unsigned long code = extra == 0 ? lead : lead & (0x3f >> extra);
  for (; extra > 0 && i < text.size(); --extra) {
    code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3f);
  }
  return code;
}

}  // namespace

namespace {

// Draws onto the canvas when one is given; the pen advance either way, -1
// when the font cannot be read.
int RenderTypeText(PictureCanvas* canvas, const std::string& fontPath, int pixelSize, int x, int y,
                   const std::string& text, Rgba colour) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return -1;
  FT_Face face = nullptr;
  int advance = -1;
  if (FT_New_Face(library, fontPath.c_str(), 0, &face) == 0 &&
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0) {
    // y is the top of the line, so the baseline lies one ascender below it. FreeType measures in
    // 1/64 pixel; the shift gives whole pixels.
    const int baseline = y + static_cast<int>(face->size->metrics.ascender >> 6);
    advance = 0;
    for (size_t i = 0; i < text.size();) {
      // NextCodePoint has moved i on before a load can fail, so a skipped character neither stalls
      // the loop nor adds width. Measuring needs no bitmap and leaves out the rendering.
      if (FT_Load_Char(face, NextCodePoint(text, i), canvas ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0) continue;
      const FT_GlyphSlot slot = face->glyph;
      if (canvas) BlendGlyph(*canvas, slot->bitmap, x + advance + slot->bitmap_left, baseline - slot->bitmap_top, colour);
      advance += static_cast<int>(slot->advance.x >> 6);
    }
  }
  // The face may be open even when setting its size failed; it is released before the library that
  // owns it.
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return advance;
}

}  // namespace

bool DrawTypeText(PictureCanvas& canvas, const std::string& fontPath, int pixelSize, int x, int y,
                  const std::string& text, Rgba colour) {
  return RenderTypeText(&canvas, fontPath, pixelSize, x, y, text, colour) >= 0;
}

// Runs the same loop as drawing, so the width is the pen advance DrawTypeText would make; 0 for
// empty text, -1 when the font cannot be read.
int TypeTextWidth(const std::string& fontPath, int pixelSize, const std::string& text) {
  return RenderTypeText(nullptr, fontPath, pixelSize, 0, 0, text, Rgba{0, 0, 0, 0});
}
