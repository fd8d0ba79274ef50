// Writes large RGBA pictures as PNG files quickly (the demo data's two hundred
// sheets); small fixtures in memory come from EncodePngBytes (picture_files.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// pixels: width x height RGBA bytes, rows top to bottom. No time stamp or
// other varying chunk is written, so the same pixels give the same file.
bool WritePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels);
