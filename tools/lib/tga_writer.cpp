// Uncompressed true-colour TGA. Written by hand: the format is an 18-byte
// header and the raw pixels, and no Debian library writes it on its own.
#include "tga_writer.h"

#include <fstream>

bool WriteTgaFile(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
      pixels.size() != static_cast<size_t>(width) * height * 4) {
    return false;
  }
  uint8_t header[18] = {};
  header[2] = 2;  // uncompressed true colour
  header[12] = static_cast<uint8_t>(width & 0xff);
  header[13] = static_cast<uint8_t>(width >> 8);
  header[14] = static_cast<uint8_t>(height & 0xff);
  header[15] = static_cast<uint8_t>(height >> 8);
  header[16] = 32;
  header[17] = 0x28;  // 8 alpha bits, first row at the top
  std::vector<uint8_t> body(pixels.size());
  for (size_t i = 0; i < pixels.size(); i += 4) {
    body[i] = pixels[i + 2];
    body[i + 1] = pixels[i + 1];
    body[i + 2] = pixels[i];
    body[i + 3] = pixels[i + 3];
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
  out.close();
  return static_cast<bool>(out);
}
