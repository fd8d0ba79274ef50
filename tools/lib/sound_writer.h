// Writes sound files for test fixtures and demo data: 16-bit PCM WAV and
// Ogg Vorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a WAV file of 16-bit samples (interleaved when channels is 2).
std::string MakeWavBytes(const std::vector<std::int16_t>& samples, int channels, int rate);
// An Ogg Vorbis file of the samples; false when it cannot be written.
bool WriteOggVorbis(const std::string& path, const std::vector<std::int16_t>& samples, int channels, int rate);
