// Writes RGBA pictures as BMP files (the portrait mask).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool WriteBmpFile(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels);
