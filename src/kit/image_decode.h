// Picture file decoding: PNG, TGA and BMP bytes in, RGBA pixels out. Pure (no
// SDL, no kit state), so the fuzz target can compile it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Straight (not premultiplied) RGBA, 4 bytes a pixel, top row first.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The largest picture a file may describe: more is taken for a broken file
// rather than an allocation that could fail.
constexpr int MAX_PICTURE_SIDE = 16384;
constexpr std::int64_t MAX_PICTURE_PIXELS = std::int64_t{1} << 26;

// Chooses the reader by the file's signature (PNG, "BM", else TGA). False for
// a truncated, corrupt, oversized or unsupported file; out is then empty.
bool DecodePicture(const std::uint8_t* data, std::size_t size, DecodedPicture& out);
bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedPicture& out);
// Uncompressed and run-length TGA, 8-bit grey, 16, 24 and 32 bit, both origins.
bool DecodeTga(const std::uint8_t* data, std::size_t size, DecodedPicture& out);
// Uncompressed BMP, 1/4/8-bit palettes, 16, 24 and 32 bit, bit-field masks.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedPicture& out);
