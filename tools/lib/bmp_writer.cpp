// BMP through SDL's writer (no SDL start-up is needed for it).
#include "bmp_writer.h"

#include <SDL.h>

bool WriteBmpFile(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4) return false;
  std::vector<uint8_t> copy = pixels;  // SDL takes a writable pointer
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  const bool ok = SDL_SaveBMP(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}
