// An RGBA picture in memory that the tools draw placeholder art into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
  uint8_t r, g, b, a;
};

struct PictureCanvas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA, rows top to bottom
};

PictureCanvas MakeCanvas(int width, int height, Rgba fill);
// Rectangles are clipped to the canvas.
void FillRect(PictureCanvas& canvas, int x, int y, int width, int height, Rgba colour);
void OutlineRect(PictureCanvas& canvas, int x, int y, int width, int height, int thickness, Rgba colour);
// Digits, ":", "-", "#", "S" and "C" in a 3 x 5 pixel font, each pixel drawn
// as a scale x scale block, one blank column between characters; other
// characters leave a gap. Returns the width drawn.
int DrawTinyText(PictureCanvas& canvas, int x, int y, const std::string& text, int scale, Rgba colour);
int TinyTextWidth(const std::string& text, int scale);
// Draws UTF-8 text with a TrueType or OpenType font file, pixel size in pixels, the
// top of the em box at y; blended over the canvas. False when the font file
// cannot be read.
bool DrawTypeText(PictureCanvas& canvas, const std::string& fontPath, int pixelSize, int x, int y,
                  const std::string& text, Rgba colour);
// The width the text would take, or -1 when the font file cannot be read.
int TypeTextWidth(const std::string& fontPath, int pixelSize, const std::string& text);
