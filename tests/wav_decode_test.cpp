// The WAV reader: sample encodings, chunk walking and damaged images.
#include <gtest/gtest.h>

#include <string>

#include "kit/wav_decode.h"

namespace {

// Writes the low byte first, as RIFF stores its numbers: Le(0x1234, 2) gives the bytes 0x34, 0x12.
// Bits above the asked width are dropped.
std::string Le(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// Builds a whole image in memory. extraChunk goes in ahead of "fmt " and must bring its own tag,
// length and pad byte. With a 16-byte format block the format data ends at byte 36 and the samples
// start at byte 44.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data,
                const std::string& extraChunk = "", int formatLength = 16) {
  std::string fmt = Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * channels * bits / 8, 4) +
                    Le(channels * bits / 8, 2) + Le(bits, 2);
  fmt.resize(formatLength, '\0');
  std::string body = "WAVE" + extraChunk + "fmt " + Le(formatLength, 4) + fmt + "data" + Le(data.size(), 4) + data;
  return "RIFF" + Le(body.size(), 4) + body;
}

bool Decode(const std::string& bytes, DecodedSound& sound) {
  return DecodeWav(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), sound);
}

}  // namespace

TEST(WavDecode, SampleEncodings) {
  struct Row {
    const char* name;
    std::string image;
    int channels;
    std::vector<std::int16_t> samples;
  };
  // An 8-bit sample is centred on 128 and scaled by 256, so 0x80 gives 0. The floats are 0.5,
  // where 16383.5 is cut to 16383, and 2.0, which clamps. In the last row six bytes make one and a
  // half stereo frames, so the 9 is dropped.
  const Row rows[] = {
      {"16-bit mono", Wav(1, 1, 22050, 16, Le(0x1234, 2) + Le(0x8000, 2)), 1, {0x1234, -32768}},
      {"8-bit unsigned", Wav(1, 1, 22050, 8, std::string("\x80\xff\x00", 3)), 1, {0, 127 * 256, -32768}},
      {"24-bit keeps the top 16 bits", Wav(1, 1, 22050, 24, Le(0x123456, 3)), 1, {0x1234}},
      {"32-bit float, clamped", Wav(3, 1, 22050, 32, Le(0x3f000000, 4) + Le(0x40000000, 4)), 1, {16383, 32767}},
      {"stereo frames", Wav(1, 2, 44100, 16, Le(1, 2) + Le(2, 2) + Le(3, 2) + Le(4, 2)), 2, {1, 2, 3, 4}},
      {"an odd chunk before fmt is skipped with its pad byte",
       Wav(1, 1, 8000, 16, Le(7, 2), "LIST" + Le(3, 4) + std::string("abc\0", 4)), 1, {7}},
      {"data running past the end keeps whole frames",
       Wav(1, 2, 8000, 16, Le(5, 2) + Le(6, 2) + Le(9, 2)), 2, {5, 6}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DecodedSound sound;
    ASSERT_TRUE(Decode(row.image, sound));
    EXPECT_EQ(sound.channels, row.channels);
    EXPECT_EQ(sound.samples, row.samples);
  }
}

TEST(WavDecode, DamagedImagesAreRefused) {
  std::string good = Wav(1, 1, 8000, 16, Le(1, 2));
  struct Row {
    const char* name;
    std::string image;
  };
  // A cut at byte 30 falls inside the format block; a cut at byte 36 keeps that block whole and
  // ends just before the "data" tag.
  const Row rows[] = {
      {"empty", ""},
      {"not RIFF", "RIFX" + good.substr(4)},
      {"header cut short", good.substr(0, 30)},
      {"no data chunk", good.substr(0, 36)},
      {"compressed format", Wav(2, 1, 8000, 16, Le(1, 2))},
      {"three channels", Wav(1, 3, 8000, 16, Le(1, 2))},
      {"rate 0", Wav(1, 1, 0, 16, Le(1, 2))},
      {"12-bit samples", Wav(1, 1, 8000, 12, Le(1, 2))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DecodedSound sound;
    EXPECT_FALSE(Decode(row.image, sound));
    EXPECT_TRUE(sound.samples.empty());
  }
}
