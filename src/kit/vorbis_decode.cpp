// The Ogg Vorbis reader of the kit's sound loader.
#include "kit/vorbis_decode.h"

#include <algorithm>

bool OpenVorbis(void* source, const ov_callbacks& callbacks, OggVorbis_File& vorbis, int& rate, int& channels,
                std::int64_t& frames) {
  if (ov_open_callbacks(source, &vorbis, nullptr, 0, callbacks) != 0) return false;
  vorbis_info* info = ov_info(&vorbis, -1);
  ogg_int64_t total = ov_pcm_total(&vorbis, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1000 || info->rate > 192000 || total <= 0 ||
      total > kLongestVorbisFrames) {
    ov_clear(&vorbis);
    return false;
  }
  rate = static_cast<int>(info->rate);
  channels = info->channels;
  frames = total;
  return true;
}

std::size_t DecodeVorbis(OggVorbis_File& vorbis, int channels, std::int16_t* out, std::size_t maxFrames) {
  std::size_t done = 0;
  while (done < maxFrames) {
    int section = 0;
    long bytes = ov_read(&vorbis, reinterpret_cast<char*>(out + done * channels),
                         static_cast<int>(std::min<std::size_t>((maxFrames - done) * channels * 2, 1 << 20)), 0, 2,
                         1, &section);
    if (bytes == OV_HOLE) continue;  // a gap in the data: go on with what follows
    if (bytes < 0) vorbis.seekable = 0;  // broken: see SeekVorbis
    if (bytes <= 0) break;
    done += static_cast<std::size_t>(bytes) / (2 * channels);
  }
  return done;
}

bool SeekVorbis(OggVorbis_File& vorbis, std::int64_t frame) {
  if (ov_pcm_seek(&vorbis, frame) == 0) return true;
  vorbis.seekable = 0;  // the library refuses every seek from now on
  return false;
}

std::size_t DecodeWholeVorbis(OggVorbis_File& vorbis, int channels, std::int64_t maxFrames,
                              std::vector<std::int16_t>& samples) {
  constexpr std::size_t kChunkFrames = 16384;
  std::size_t done = 0;
  const std::size_t limit = static_cast<std::size_t>(std::max<std::int64_t>(maxFrames, 0));
  while (done < limit) {
    const std::size_t want = std::min(kChunkFrames, limit - done);
    samples.resize((done + want) * channels);
    const std::size_t got = DecodeVorbis(vorbis, channels, samples.data() + done * channels, want);
    done += got;
    if (got < want) break;
  }
  // Growing by doubling leaves up to twice the room the sound needs, held as
  // long as it stays loaded.
  samples.resize(done * channels);
  samples.shrink_to_fit();
  return done;
}
