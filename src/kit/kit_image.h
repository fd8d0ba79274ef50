// Kit image services.
#pragma once

#include <cstdint>

// A picture file (PNG, TGA, BMP) as a handle; -1 when missing or broken.
// The kit never hands out 0, and treats 0 and -1 as invalid everywhere.
int LoadImageFile(const char* path);
int DeleteImage(int handle);
// Reloads every picture that came from a file; 0 on success.
int ReloadAllGraphics();
