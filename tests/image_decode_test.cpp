// The picture readers: every TGA and BMP form the game's files use, and the
// defined failure of broken files.
#include "kit/image_decode.h"

#include <gtest/gtest.h>

#include <string>

#include "picture_files.h"

namespace {

// 5 x 3 with runs (for run-length packets), both alpha ends and every primary.
std::vector<std::uint8_t> SamplePixels() {
  // The channels are only 0 or 255, so they survive the five-bit colours and single alpha bit of
  // the 16-bit form exactly. Index 3 is the one transparent colour.
  const std::uint8_t colours[][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                     {255, 255, 255, 0}, {0, 0, 0, 255}};
  // Three rows of five, all different, so a picture read upside down fails. The first two rows
  // hold runs of three, two and three; the last has no repeats.
  const int cells[15] = {0, 0, 0, 1, 2, 3, 3, 4, 4, 4, 1, 2, 0, 3, 4};
  std::vector<std::uint8_t> rgba;
  for (int c : cells) rgba.insert(rgba.end(), colours[c], colours[c] + 4);
  return rgba;
}

bool Decode(const std::string& bytes, DecodedPicture& out) {
  return DecodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out);
}

struct FormatCase {
  const char* name;
  std::string bytes;
  // False where the form stores no alpha; the decoder must then report 255 throughout.
  bool hasAlpha;
};

std::vector<FormatCase> FormatCases() {
  // The last two arguments of EncodeTgaBytes are run-length and top origin. The width of 5 makes a
  // 24-bit BMP row 15 bytes, so its padding to 16 is covered too.
  const auto px = SamplePixels();
  return {
      {"png", EncodePngBytes(5, 3, px), true},
      {"tga 32 bottom origin", EncodeTgaBytes(5, 3, px, 32, false, false), true},
      {"tga 32 top origin", EncodeTgaBytes(5, 3, px, 32, false, true), true},
      {"tga 24", EncodeTgaBytes(5, 3, px, 24, false, false), false},
      {"tga 16 with alpha bit", EncodeTgaBytes(5, 3, px, 16, false, true), true},
      {"tga 32 run-length", EncodeTgaBytes(5, 3, px, 32, true, false), true},
      {"tga 24 run-length top origin", EncodeTgaBytes(5, 3, px, 24, true, true), false},
      {"tga 16 run-length", EncodeTgaBytes(5, 3, px, 16, true, false), true},
      {"bmp 24", EncodeBmpBytes(5, 3, px, 24), false},
      {"bmp 32 bit fields", EncodeBmpBytes(5, 3, px, 32), true},
  };
}

TEST(ImageDecode, EveryFormatGivesTheSamePixels) {
  const auto expected = SamplePixels();
  for (const FormatCase& c : FormatCases()) {
    SCOPED_TRACE(c.name);
    DecodedPicture picture;
    ASSERT_TRUE(Decode(c.bytes, picture));
    ASSERT_EQ(picture.width, 5);
    ASSERT_EQ(picture.height, 3);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Every fourth byte is alpha. Byte 23 belongs to the first transparent pixel: 0 is expected
      // from "tga 32", 255 from "tga 24".
      std::uint8_t want = (i % 4 == 3 && !c.hasAlpha) ? 255 : expected[i];
      ASSERT_EQ(picture.rgba[i], want) << "byte " << i;
    }
  }
}

TEST(ImageDecode, BrokenFilesFailWithAnEmptyPicture) {
  for (const FormatCase& c : FormatCases()) {
    // Cuts into the header or the pixels are refused. (A PNG that loses only
    // its closing chunk still holds every pixel, so its last byte is spared.)
    const bool png = std::string(c.name) == "png";
    // 17 is one byte short of a TGA header. For the PNG, 20 bytes take the 12 of the closing chunk
    // and 8 of the chunk before it.
    for (std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{17}, c.bytes.size() / 2,
                             c.bytes.size() - (png ? 20 : 1)}) {
      SCOPED_TRACE(std::string(c.name) + " cut to " + std::to_string(keep));
      DecodedPicture picture;
      EXPECT_FALSE(Decode(c.bytes.substr(0, keep), picture));
      EXPECT_TRUE(picture.rgba.empty());
      EXPECT_EQ(picture.width, 0);
    }
  }
}

TEST(ImageDecode, OversizedHeadersAreRefusedBeforeAllocating) {
  std::string tga = EncodeTgaBytes(1, 1, {1, 2, 3, 4}, 32, true, false);
  // TGA keeps width and height as two little-endian 16-bit numbers at offsets 12 and 14.
  tga[12] = tga[13] = tga[14] = tga[15] = '\xff';  // 65535 x 65535
  std::string bmp = EncodeBmpBytes(1, 1, {1, 2, 3, 4}, 24);
  bmp[18] = '\0'; bmp[19] = '\0'; bmp[20] = '\0'; bmp[21] = '\x40';  // width 2^30
  std::string negative = EncodeBmpBytes(1, 1, {1, 2, 3, 4}, 24);
  // A negative BMP height means top-down rows, but the positive form of -2^31 does not fit an int,
  // so it cannot simply be negated.
  negative[22] = negative[23] = negative[24] = '\0'; negative[25] = '\x80';  // height -2^31
  DecodedPicture picture;
  EXPECT_FALSE(Decode(tga, picture));
  EXPECT_FALSE(Decode(bmp, picture));
  EXPECT_FALSE(Decode(negative, picture));
}

TEST(ImageDecode, RunPacketsOverrunningThePictureAreRefused) {
  // A 2 x 1 picture whose one run claims 3 pixels.
  std::string tga = EncodeTgaBytes(2, 1, std::vector<std::uint8_t>(8, 9), 24, true, false);
  // The first packet follows the 18-byte header. 0x81 is the run bit plus a count of 2 stored as
  // 1; 0x82 therefore claims 3.
  ASSERT_EQ(static_cast<std::uint8_t>(tga[18]), 0x81);
  tga[18] = static_cast<char>(0x82);
  DecodedPicture picture;
  EXPECT_FALSE(Decode(tga, picture));
}

}  // namespace
