// Writes 16-bit sound as Ogg Vorbis files (the game's streamed music format).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// samples: interleaved 16-bit samples of 1 or 2 channels; quality -0.1..1.0
// as libvorbisenc takes it. The stream serial number is fixed, so the same
// samples give the same file.
bool WriteOggVorbisFile(const std::string& path, int sampleRate, int channels,
                        const std::vector<int16_t>& samples, float quality);
