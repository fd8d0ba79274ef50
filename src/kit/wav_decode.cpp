// The WAV reader. Hand-written rather than through SDL_LoadWAV_RW: it must
// stay pure (no SDL) for the fuzz target, and the chunk walk is short.
#include "kit/wav_decode.h"

#include <cstring>

namespace {

// Walks the chunks of a RIFF image once from the front, holding the "fmt " fields until a "data"
// chunk turns up, then converts its samples to 16 bits and stops there. The format chunk therefore
// has to come before the data. Numbers are put together byte by byte, low byte first, so the image
// needs no alignment.
std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Read16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// One sample of the given encoding as a 16-bit value.
std::int16_t ConvertSample(const std::uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    std::uint32_t raw = Read32(p);
    float value;
    std::memcpy(&value, &raw, sizeof value);
    if (!(value == value)) return 0;  // NaN
    if (value > 1.0f) value = 1.0f;
    if (value < -1.0f) value = -1.0f;
    // The cast drops the fraction: 0.5 gives 16383, and -1.0 gives -32767, so float input never
    // yields -32768.
    return static_cast<std::int16_t>(value * 32767.0f);
  }
  switch (bits) {
    // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    case 8: return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
    case 16: return static_cast<std::int16_t>(Read16(p));
    // Starting one byte in keeps the upper 16 of the 24 bits.
    case 24: return static_cast<std::int16_t>(Read16(p + 1));
    default: return static_cast<std::int16_t>(Read16(p + 2));
  }
}

}  // namespace

bool DecodeWav(const std::uint8_t* bytes, std::size_t size, DecodedSound& sound) {
  sound = DecodedSound{};
  if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    return false;
  }
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  bool haveFormat = false;
  std::size_t at = 12;
  // at never passes size, so this unsigned subtraction cannot wrap.
  while (size - at >= 8) {
    const std::uint8_t* chunk = bytes + at;
    std::uint32_t length = Read32(chunk + 4);
    std::size_t body = at + 8;
    std::size_t available = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || available < 16) return false;
      format = Read16(chunk + 8);
      channels = Read16(chunk + 10);
      rate = Read32(chunk + 12);
      bits = Read16(chunk + 22);
      // The extensible form keeps the real encoding 24 bytes into the chunk body, hence the 26
      // bytes required.
      if (format == FORMAT_EXTENSIBLE && length >= 26 && available >= 26) format = Read16(chunk + 32);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return false;
      bool isFloat = format == FORMAT_FLOAT && bits == 32;
      bool isPcm = format == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      // These checks also keep frameBytes above zero for the division below.
      if (!(isFloat || isPcm) || channels < 1 || channels > 2 || rate < 1000 || rate > 192000) return false;
      std::size_t frameBytes = static_cast<std::size_t>(bits / 8) * channels;
      std::size_t dataBytes = length < available ? length : available;
      // A partial last frame is dropped: 10 bytes of 16-bit stereo make 2 frames of 4 bytes.
      std::size_t frames = dataBytes / frameBytes;
      sound.rate = static_cast<int>(rate);
      sound.channels = channels;
      sound.samples.resize(frames * channels);
      const std::uint8_t* p = bytes + body;
      for (std::size_t i = 0; i < sound.samples.size(); ++i, p += bits / 8) {
        sound.samples[i] = ConvertSample(p, bits, isFloat);
      }
      return true;
    }
    // Chunks are padded to an even length.
    std::size_t advance = static_cast<std::size_t>(length) + (length & 1u);
    if (advance > available) break;
    at = body + advance;
  }
  sound = DecodedSound{};
  return false;
}
