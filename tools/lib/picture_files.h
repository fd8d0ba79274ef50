// Writers of small picture files for tests and tools: PNG, TGA and BMP bytes
// from straight RGBA pixels (4 bytes a pixel, top row first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string EncodePngBytes(int width, int height, const std::vector<std::uint8_t>& rgba);
// bits 16, 24 or 32; rle packs runs; topOrigin stores the top row first.
std::string EncodeTgaBytes(int width, int height, const std::vector<std::uint8_t>& rgba, int bits, bool rle,
                           bool topOrigin);
// bits 24 or 32 (32 with an alpha bit-field), bottom row first.
std::string EncodeBmpBytes(int width, int height, const std::vector<std::uint8_t>& rgba, int bits);
