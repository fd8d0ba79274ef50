// RIFF WAVE with one PCM chunk. Written by hand: a 44-byte header before the
// samples, which no Debian library offers on its own without a whole sound
// framework.
#include "wav_writer.h"

#include <fstream>

namespace {

void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

bool WriteWavFile(const std::string& path, int sampleRate, int channels, const std::vector<int16_t>& samples) {
  if (sampleRate <= 0 || channels <= 0 || channels > 8) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
  PutLittle(bytes, 36 + dataBytes, 4);
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLittle(bytes, 16, 4);
  PutLittle(bytes, 1, 2);  // PCM
  PutLittle(bytes, static_cast<uint32_t>(channels), 2);
  PutLittle(bytes, static_cast<uint32_t>(sampleRate), 4);
  PutLittle(bytes, static_cast<uint32_t>(sampleRate * channels * 2), 4);
  PutLittle(bytes, static_cast<uint32_t>(channels * 2), 2);
  PutLittle(bytes, 16, 2);
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  PutLittle(bytes, dataBytes, 4);
  for (int16_t s : samples) PutLittle(bytes, static_cast<uint16_t>(s), 2);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}
