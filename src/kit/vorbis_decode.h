// The Ogg Vorbis side of the kit's sound loader, read through callbacks (the
// kit's data files, or bytes in memory). Apart from the mixer, so the fuzz
// target can build it alone.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The longest sound taken, in frames: its length in milliseconds still fits an int.
constexpr std::int64_t kLongestVorbisFrames = 0x7fffffff;

// Opens a Vorbis stream; false (and nothing left open) when it is not one we
// play: 1 or 2 channels at 1000..192000 Hz, 1..kLongestVorbisFrames frames long.
bool OpenVorbis(void* source, const ov_callbacks& callbacks, OggVorbis_File& vorbis, int& rate, int& channels,
                std::int64_t& frames);

// Decodes up to maxFrames frames; 0 at the end or on a broken stream.
std::size_t DecodeVorbis(OggVorbis_File& vorbis, int channels, std::int16_t* out, std::size_t maxFrames);

// Moves an open stream to a frame; false when it cannot. A stream that failed
// a read or a seek is never sought again (nor read, as every caller stops at
// a failed seek): after such a failure the library's next seek can divide by
// zero in its decoder and stop the process.
bool SeekVorbis(OggVorbis_File& vorbis, std::int64_t frame);

// Decodes the rest of an open stream, at most maxFrames frames, into samples
// (frames x channels). The buffer grows with what is decoded, never to the
// length the stream only claims. The frames decoded.
std::size_t DecodeWholeVorbis(OggVorbis_File& vorbis, int channels, std::int64_t maxFrames,
                              std::vector<std::int16_t>& samples);
