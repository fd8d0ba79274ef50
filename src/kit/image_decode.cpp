// The picture readers. PNG goes through libpng; TGA and BMP are small enough
// formats that a reader of our own is shorter than wiring another library,
// and it lets the three bitmap-font sheets and the screen captures load
// without one.
#include "kit/image_decode.h"

#include <png.h>

#include <cstring>

namespace {

// Takes 64-bit sides so that a BMP height of any 32-bit value can be negated and tested. Both
// sides are limited before they are multiplied, and each reader calls this before Allocate.
bool SizeAllowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= MAX_PICTURE_SIDE && height <= MAX_PICTURE_SIDE &&
         width * height <= MAX_PICTURE_PIXELS;
}

bool Fail(DecodedPicture& out) {
  // Drops a partly filled picture, so a false result leaves out empty. Failures before Allocate
  // can return false directly, because each reader clears out on entry.
  out = DecodedPicture{};
  return false;
}

void Allocate(DecodedPicture& out, int width, int height) {
  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

// Built byte by byte, so the data needs no alignment and the host's byte order does not matter.
// The caller must have checked that the bytes exist.
std::uint32_t Le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Scales a channel of `bits` bits (1..8) to 0..255.
std::uint8_t Expand(std::uint32_t value, int bits) {
  // A channel without bits would make max 0 and divide by zero below.
  if (bits <= 0) return 0;
  std::uint32_t max = (1u << bits) - 1;
  // Half of max is added to round to nearest: 16 of 5 bits gives (4080 + 15) / 31 = 132, and the
  // full 31 gives exactly 255.
  return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
}

// ---- TGA ----

// One TGA pixel of `bytes` bytes into RGBA.
void TgaPixel(const std::uint8_t* p, int bytes, bool grey, bool alphaBit, std::uint8_t* dst) {
  if (grey) {
    dst[0] = dst[1] = dst[2] = p[0];
    dst[3] = bytes == 2 ? p[1] : 255;
    return;
  }
  switch (bytes) {
    case 2: {
      // Five bits per channel with red on top: 0x7c00 becomes pure red. Bit 15 counts as alpha
      // only when the header declares one alpha bit; otherwise the pixel is opaque.
      std::uint32_t v = Le16(p);
      dst[0] = Expand((v >> 10) & 31, 5);
      dst[1] = Expand((v >> 5) & 31, 5);
      dst[2] = Expand(v & 31, 5);
      dst[3] = alphaBit ? ((v & 0x8000) ? 255 : 0) : 255;
      break;
    }
    case 3:
      dst[0] = p[2];
      dst[1] = p[1];
      dst[2] = p[0];
      dst[3] = 255;
      break;
    default:
      dst[0] = p[2];
      dst[1] = p[1];
      dst[2] = p[0];
      dst[3] = p[3];
      break;
  }
}

}  // namespace

bool DecodeTga(const std::uint8_t* data, std::size_t size, DecodedPicture& out) {
  out = DecodedPicture{};
  if (!data || size < 18) return false;
  const int idLength = data[0];
  const int colourMapType = data[1];
  const int imageType = data[2];
  const bool rle = imageType == 10 || imageType == 11;
  const bool grey = imageType == 3 || imageType == 11;
  // Accepts true-colour and grey pixels, raw or run-length packed. Colour-mapped pictures are
  // refused, though a colour map may be present.
  if (!(imageType == 2 || imageType == 3 || rle) || colourMapType > 1) return false;
  const std::uint32_t mapLength = Le16(data + 5);
  const int mapEntryBits = data[7];
  const int width = static_cast<int>(Le16(data + 12));
  const int height = static_cast<int>(Le16(data + 14));
  const int depth = data[16];
  const int descriptor = data[17];
  const int bytes = depth / 8;
  if (depth % 8 != 0) return false;
  if (grey ? (bytes != 1 && bytes != 2) : (bytes < 2 || bytes > 4)) return false;
  if (!SizeAllowed(width, height)) return false;
  // A colour map beside true-colour pixels is skipped.
  std::size_t pos = 18 + static_cast<std::size_t>(idLength);
  // Entry sizes round up to whole bytes, so a 15-bit entry takes 2.
  if (colourMapType == 1) pos += static_cast<std::size_t>(mapLength) * ((mapEntryBits + 7) / 8);
  if (pos > size) return false;
  const bool alphaBit = (descriptor & 15) == 1;
  const bool rightToLeft = (descriptor & 0x10) != 0;
  const bool topToBottom = (descriptor & 0x20) != 0;
  const std::size_t total = static_cast<std::size_t>(width) * height;
  // Enough bytes for the pixels claimed, before anything is allocated: a
  // run packet covers at most 128 pixels.
  const std::size_t left = size - pos;
  // For raw pixels this is the only bounds check the copy loop has. For packed ones it is just a
  // coarse limit on the allocation, and each packet is checked again as it is read.
  if (rle ? left * 128 < total : left / bytes < total) return false;

  Allocate(out, width, height);
  std::size_t index = 0;
  // Index counts pixels in file order, and the flips turn it into a place in the top-down output.
  // In a 4 by 3 bottom-up picture, index 1 goes to row 2, column 1, byte offset 36.
  auto store = [&](const std::uint8_t* p) {
    std::size_t row = index / width;
    std::size_t col = index % width;
    if (!topToBottom) row = height - 1 - row;
    if (rightToLeft) col = width - 1 - col;
    TgaPixel(p, bytes, grey, alphaBit, &out.rgba[(row * width + col) * 4]);
    ++index;
  };
  if (!rle) {
    for (std::size_t i = 0; i < total; ++i) store(data + pos + i * bytes);
    return true;
  }
  // Run-length packets may run across rows, as writers make them.
  while (index < total) {
    if (pos >= size) return Fail(out);
    const int header = data[pos++];
    // The low seven bits hold the count less one and the top bit marks a run: 0x83 repeats one
    // pixel 4 times, 0x03 is followed by 4 separate pixels.
    const std::size_t count = static_cast<std::size_t>(header & 0x7f) + 1;
    // Without this a long packet would write past the end of out.rgba.
    if (count > total - index) return Fail(out);
    if (header & 0x80) {
      if (size - pos < static_cast<std::size_t>(bytes)) return Fail(out);
      for (std::size_t i = 0; i < count; ++i) store(data + pos);
      pos += bytes;
    } else {
      if ((size - pos) / bytes < count) return Fail(out);
      for (std::size_t i = 0; i < count; ++i) store(data + pos + i * bytes);
      pos += count * bytes;
    }
  }
  return true;
}

namespace {

// A channel of a bit-field mask: its shift and width.
struct Field {
  int shift = 0;
  int bits = 0;
};

Field MaskField(std::uint32_t mask) {
  Field field;
  // A zero mask has no set bit to stop the loop below, so it returns at once with no width.
  if (mask == 0) return field;
  while (!(mask & 1)) {
    mask >>= 1;
    ++field.shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++field.bits;
  }
  if (field.bits > 8) {  // keep the top 8 bits of a wide channel
    // The shift grows by the bits dropped: 0x3ff00000 starts as shift 20 with 10 bits and ends as
    // shift 22 with 8.
    field.shift += field.bits - 8;
    field.bits = 8;
  }
  return field;
}

std::uint8_t FieldValue(std::uint32_t pixel, const Field& field) {
  return Expand((pixel >> field.shift) & ((1u << field.bits) - 1), field.bits);
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedPicture& out) {
  out = DecodedPicture{};
  // 26 bytes cover the file header of 14 and the smallest picture header of 12, so the fields up
  // to there can be read without another check.
  if (!data || size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  const std::uint32_t pixelOffset = Le32(data + 10);
  const std::uint32_t headerSize = Le32(data + 14);
  if (headerSize < 12 || headerSize > size - 14) return false;
  std::int64_t width, height;
  int bitCount;
  std::uint32_t compression = 0, paletteCount = 0;
  int paletteEntry = 4;
  if (headerSize == 12) {  // the old core header
    width = Le16(data + 18);
    height = static_cast<std::int16_t>(Le16(data + 20));
    bitCount = static_cast<int>(Le16(data + 24));
    paletteEntry = 3;
  } else {
    if (headerSize < 40) return false;
    width = static_cast<std::int32_t>(Le32(data + 18));
    height = static_cast<std::int32_t>(Le32(data + 22));
    bitCount = static_cast<int>(Le16(data + 28));
    compression = Le32(data + 30);
    paletteCount = Le32(data + 46);
  }
  // A negative height marks rows stored from the top down; otherwise the first row in the file is
  // the bottom one.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (!SizeAllowed(width, height)) return false;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  if (compression == 3 || compression == 6) {  // bit fields: in the header, or after a 40-byte one
    if (bitCount != 16 && bitCount != 32) return false;
    // The masks start at byte 54 in both layouts: right after a 40-byte header, or inside a longer
    // one.
    std::size_t at = 14 + 40;
    if (size < at + 12) return false;
    masks[0] = Le32(data + at);
    masks[1] = Le32(data + at + 4);
    masks[2] = Le32(data + at + 8);
    // A plain 40-byte header with compression 3 has only three masks, and the next four bytes may
    // already be pixels. Without an alpha mask the picture is opaque.
    if ((headerSize >= 56 || compression == 6) && size >= at + 16) masks[3] = Le32(data + at + 12);
  } else if (compression != 0) {
    return false;  // run-length BMPs: the game writes and reads none
  } else if (bitCount == 16) {
    masks[0] = 0x7c00;
    masks[1] = 0x03e0;
    masks[2] = 0x001f;
  } else if (bitCount == 32) {
    masks[0] = 0x00ff0000;
    masks[1] = 0x0000ff00;
    masks[2] = 0x000000ff;
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return false;

  // The palette of 1, 4 and 8-bit pictures follows the header.
  std::uint8_t palette[256][4] = {};
  if (bitCount <= 8) {
    // A count of 0 means the full table, 16 colours at 4 bits. With a shorter table, a pixel index
    // beyond it finds the zeroed entries and comes out as transparent black.
    std::uint32_t colours = paletteCount ? paletteCount : (1u << bitCount);
    if (colours > 256) return false;
    std::size_t at = 14 + static_cast<std::size_t>(headerSize);
    if (size < at || (size - at) / paletteEntry < colours) return false;
    for (std::uint32_t i = 0; i < colours; ++i) {
      const std::uint8_t* p = data + at + i * paletteEntry;
      palette[i][0] = p[2];
      palette[i][1] = p[1];
      palette[i][2] = p[0];
      palette[i][3] = 255;
    }
  }
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and are stored in
  // 16.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
  // Proves that every row lies inside the data, so the pixel loop reads unchecked. Dividing by the
  // stride avoids a product that could overflow.
  if (pixelOffset > size || (size - pixelOffset) / stride < static_cast<std::size_t>(height)) return false;
  const Field fields[4] = {MaskField(masks[0]), MaskField(masks[1]), MaskField(masks[2]), MaskField(masks[3])};

  Allocate(out, static_cast<int>(width), static_cast<int>(height));
  for (std::int64_t y = 0; y < height; ++y) {
    const std::uint8_t* row = data + pixelOffset + static_cast<std::size_t>(y) * stride;
    std::int64_t outRow = topDown ? y : height - 1 - y;
    std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(outRow * width) * 4];
    for (std::int64_t x = 0; x < width; ++x, dst += 4) {
      if (bitCount <= 8) {
        std::size_t bit = static_cast<std::size_t>(x) * bitCount;
        // The leftmost pixel is in the highest bits: at 4 bits a pixel, x = 0 shifts by 4 and x =
        // 1 by 0.
        int index = (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1 << bitCount) - 1);
        std::memcpy(dst, palette[index], 4);
      } else if (bitCount == 24) {
        const std::uint8_t* p = row + x * 3;
        dst[0] = p[2];
        dst[1] = p[1];
        dst[2] = p[0];
        dst[3] = 255;
      } else {
        std::uint32_t pixel = bitCount == 16 ? Le16(row + x * 2) : Le32(row + x * 4);
        for (int c = 0; c < 3; ++c) dst[c] = FieldValue(pixel, fields[c]);
        dst[3] = masks[3] ? FieldValue(pixel, fields[3]) : 255;
      }
    }
  }
  return true;
}

bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedPicture& out) {
  out = DecodedPicture{};
  if (!data || size < 8) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  // Deflate packs at most about 1032 to 1: a file far too small for the
  // rows it claims (even at one bit a pixel) is broken.
  const std::uint64_t leastRaw = static_cast<std::uint64_t>(image.height) * (1 + (image.width + 7) / 8);
  // Each row has one filter byte before its pixels: 1000 by 1000 needs at least 126000 raw bytes,
  // so a file under 123 bytes is refused before the allocation.
  if (!SizeAllowed(image.width, image.height) || static_cast<std::uint64_t>(size) * 1032 < leastRaw) {
    // A successful begin holds libpng memory until the read finishes, so leaving early must
    // release it.
    png_image_free(&image);
    return false;
  }
  // Set between begin and finish, this makes libpng convert any PNG colour type to 8-bit RGBA. The
  // row stride of 0 passed below means tightly packed rows, as Allocate lays them out.
  image.format = PNG_FORMAT_RGBA;
  Allocate(out, static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return Fail(out);
  }
  return true;
}

bool DecodePicture(const std::uint8_t* data, std::size_t size, DecodedPicture& out) {
  static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (data && size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return DecodePng(data, size, out);
  if (data && size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, out);
  // TGA has no signature at its start, so it is the last resort and relies on DecodeTga's header
  // checks, which also handle null or short data. A PNG or BMP that fails is not tried as TGA.
  return DecodeTga(data, size, out);
}
