// Writes RGBA pictures as uncompressed 32-bit TGA files (the bitmap-font sheets).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// pixels: width x height RGBA bytes, rows top to bottom; stored top-down with
// 8 alpha bits.
bool WriteTgaFile(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels);
