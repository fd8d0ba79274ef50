/*
 * Packs RGBA pixels into the bytes of a PNG, TGA or BMP file and returns them as a string. libpng
 * does the PNG work, while the TGA and BMP headers are built here field by field through the
 * little-endian helpers, with pixels stored blue first. The encoders share no state and trust the
 * caller that rgba holds width x height x 4 bytes.
 */
#include "picture_files.h"

#include <png.h>

#include <cstring>

namespace {
void PutLe16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void PutLe32(std::string& out, std::uint32_t v) {
  PutLe16(out, v & 0xffff);
  PutLe16(out, v >> 16);
}
std::string TgaPixel(const std::uint8_t* p, int bits) {
  std::string out;
  if (bits == 16) {
    // Each colour keeps its top five bits and alpha shrinks to one bit, set from 128 up:
    // 255,128,0,255 gives 0x7c00 | 0x0200 | 0x8000 = 0xfe00, stored as 00 fe.
    unsigned v = ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3) | (p[3] >= 128 ? 0x8000 : 0);
    PutLe16(out, v);
    return out;
  }
  out += static_cast<char>(p[2]);
  out += static_cast<char>(p[1]);
  out += static_cast<char>(p[0]);
  if (bits == 32) out += static_cast<char>(p[3]);
  return out;
}
}  // namespace

std::string EncodePngBytes(int width, int height, const std::vector<std::uint8_t>& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // Without a buffer this call only reports the size needed; the second call fills a string of
  // that size. If either fails, the result is empty.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

std::string EncodeTgaBytes(int width, int height, const std::vector<std::uint8_t>& rgba, int bits, bool rle,
                           bool topOrigin) {
  std::string out;
  out += '\0';                          // id length
  out += '\0';                          // no colour map
  out += static_cast<char>(rle ? 10 : 2);
  out.append(5, '\0');                  // colour map spec
  PutLe16(out, 0);
  PutLe16(out, 0);
  PutLe16(out, width);
  PutLe16(out, height);
  out += static_cast<char>(bits);
  out += static_cast<char>((bits == 32 ? 8 : bits == 16 ? 1 : 0) | (topOrigin ? 0x20 : 0));
  std::vector<std::string> pixels;
  for (int row = 0; row < height; ++row) {
    int y = topOrigin ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) pixels.push_back(TgaPixel(&rgba[(y * width + x) * 4], bits));
  }
  if (!rle) {
    for (const std::string& p : pixels) out += p;
    return out;
  }
  std::size_t i = 0;
  while (i < pixels.size()) {
    std::size_t run = 1;
    while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
    if (run > 1) {
      // The high bit marks a run and the low seven bits hold its length less one, hence the limit
      // of 128: five equal pixels give 0x84 and one pixel.
      out += static_cast<char>(0x80 | (run - 1));
      out += pixels[i];
      i += run;
      continue;
    }
    // A raw packet stops at a pixel equal to the one before it, so it takes the first of a pair: A
    // B B C packs as raw A B, then raw B C.
    std::size_t raw = 1;
    while (i + raw < pixels.size() && raw < 128 && pixels[i + raw] != pixels[i + raw - 1]) ++raw;
    out += static_cast<char>(raw - 1);
    for (std::size_t k = 0; k < raw; ++k) out += pixels[i + k];
    i += raw;
  }
  return out;
}

std::string EncodeBmpBytes(int width, int height, const std::vector<std::uint8_t>& rgba, int bits) {
  // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits are 9 bytes, and (72 + 31) /
  // 32 * 4 gives 12.
  const int stride = ((width * bits + 31) / 32) * 4;
  const int headerSize = bits == 32 ? 56 : 40;
  const std::uint32_t offset = 14 + headerSize;
  std::string out = "BM";
  PutLe32(out, offset + stride * height);
  PutLe32(out, 0);
  PutLe32(out, offset);
  PutLe32(out, headerSize);
  PutLe32(out, width);
  PutLe32(out, height);
  PutLe16(out, 1);
  PutLe16(out, bits);
  PutLe32(out, bits == 32 ? 3 : 0);
  PutLe32(out, stride * height);
  PutLe32(out, 2835);
  PutLe32(out, 2835);
  PutLe32(out, 0);
  PutLe32(out, 0);
  // These four masks are the 16 bytes by which the 32-bit header exceeds 40; they match the B, G,
  // R, A byte order written below.
  if (bits == 32) {
    PutLe32(out, 0x00ff0000);
    PutLe32(out, 0x0000ff00);
    PutLe32(out, 0x000000ff);
    PutLe32(out, 0xff000000);
  }
  for (int row = height - 1; row >= 0; --row) {
    std::string line;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = &rgba[(row * width + x) * 4];
      line += static_cast<char>(p[2]);
      line += static_cast<char>(p[1]);
      line += static_cast<char>(p[0]);
      if (bits == 32) line += static_cast<char>(p[3]);
    }
    line.resize(stride, '\0');
    out += line;
  }
  return out;
}
