// Placeholder drawing: flat fills, outlines and the tiny label font.
#include "picture_canvas.h"

#include <algorithm>

namespace {

// Draws on an RGBA pixel buffer, with FillRect as the one routine that writes pixels. MakeCanvas,
// OutlineRect and DrawTinyText are all built on it, so its clipping covers them too. Text comes
// from a table of 3 x 5 glyphs searched by character, each set cell becoming a square of scale
// pixels.
struct TinyGlyph {
  char character;
  const char* rows[5];  // '#' = set pixel
};

// Our own 3 x 5 digits: enough to label a slot and a cell on a screenshot.
constexpr TinyGlyph kTinyGlyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {':', {"...", ".#.", "...", ".#.", "..."}}, {'-', {"...", "...", "###", "...", "..."}},
    {'#', {"#.#", "###", "#.#", "###", "#.#"}}, {'S', {"###", "#..", "###", "..#", "###"}},
    {'C', {"###", "#..", "#..", "#..", "###"}},
};

const TinyGlyph* FindTinyGlyph(char c) {
  for (const TinyGlyph& glyph : kTinyGlyphs) {
    if (glyph.character == c) return &glyph;
  }
  return nullptr;
}

}  // namespace

PictureCanvas MakeCanvas(int width, int height, Rgba fill) {
  PictureCanvas canvas;
  // Sizes below 1 are raised to 1, so a canvas has at least one pixel and may be larger than asked
  // for.
  canvas.width = std::max(1, width);
  canvas.height = std::max(1, height);
  canvas.pixels.resize(static_cast<size_t>(canvas.width) * canvas.height * 4);
  FillRect(canvas, 0, 0, canvas.width, canvas.height, fill);
  return canvas;
}

// Clips to the canvas and overwrites, alpha included, without blending. With x = -2 and width 5,
// columns 0 to 2 are filled; a rectangle wholly outside or with no area leaves the loops empty.
void FillRect(PictureCanvas& canvas, int x, int y, int width, int height, Rgba colour) {
  const int left = std::max(0, x), top = std::max(0, y);
  const int right = std::min(canvas.width, x + width), bottom = std::min(canvas.height, y + height);
  for (int row = top; row < bottom; ++row) {
    uint8_t* p = canvas.pixels.data() + (static_cast<size_t>(row) * canvas.width + left) * 4;
    for (int col = left; col < right; ++col, p += 4) {
      p[0] = colour.r;
      p[1] = colour.g;
      p[2] = colour.b;
      p[3] = colour.a;
    }
  }
}

// The border lies inside the rectangle. The strips overlap at the corners, which changes nothing
// because FillRect overwrites.
void OutlineRect(PictureCanvas& canvas, int x, int y, int width, int height, int thickness, Rgba colour) {
  FillRect(canvas, x, y, width, thickness, colour);
  FillRect(canvas, x, y + height - thickness, width, thickness, colour);
  FillRect(canvas, x, y, thickness, height, colour);
  FillRect(canvas, x + width - thickness, y, thickness, height, colour);
}

int TinyTextWidth(const std::string& text, int scale) {
  // A character takes 3 columns and a gap of 1, and the gap after the last is taken off: two
  // characters at scale 2 are 2 * 8 - 2 = 14 wide.
  return text.empty() ? 0 : static_cast<int>(text.size()) * 4 * scale - scale;
}

int DrawTinyText(PictureCanvas& canvas, int x, int y, const std::string& text, int scale, Rgba colour) {
  int penX = x;
  for (char c : text) {
    if (const TinyGlyph* glyph = FindTinyGlyph(c)) {
      for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
          if (glyph->rows[row][col] == '#') {
            FillRect(canvas, penX + col * scale, y + row * scale, scale, scale, colour);
          }
        }
      }
    }
    // Also advances for a character without a glyph, which leaves a blank cell and keeps the width
    // in step with TinyTextWidth.
    penX += 4 * scale;
  }
  return TinyTextWidth(text, scale);
}
