// Writes 16-bit PCM sound as WAV files (the game's sound-effect format).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// samples: interleaved 16-bit samples of the given channel count.
bool WriteWavFile(const std::string& path, int sampleRate, int channels, const std::vector<int16_t>& samples);
