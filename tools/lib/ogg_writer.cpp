// Ogg Vorbis through libvorbisenc and libogg.
#include "ogg_writer.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace {

// Encodes interleaved 16-bit samples to Vorbis and writes them as Ogg pages. WriteOggVorbisFile
// sends the three header packets first, then feeds the sound in chunks, and after each chunk
// DrainEncoder moves finished packets through the Ogg stream into the file. An empty write marks
// the end, and a last flush empties the stream.
constexpr int kStreamSerial = 0x56454c4d;

void WritePage(std::ofstream& out, const ogg_page& page) {
  out.write(reinterpret_cast<const char*>(page.header), page.header_len);
  out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Moves every finished block of the encoder into the stream and its pages
// into the file.
void DrainEncoder(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::ofstream& out) {
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    // Packets come out through the bitrate manager, which is why vorbis_analysis above gets no
    // packet to fill.
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page)) WritePage(out, page);
    }
  }
}

}  // namespace

bool WriteOggVorbisFile(const std::string& path, int sampleRate, int channels,
                        const std::vector<int16_t>& samples, float quality) {
  if (channels < 1 || channels > 2 || sampleRate <= 0) return false;
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  // On failure only info has been set up, so it is all there is to clear.
  if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kStreamSerial);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  // A decoder needs the three headers first and in this order. The flush below ends their last
  // page, so sound starts on a new one.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) WritePage(out, page);

  // Counts whole frames; a leftover value is dropped, as 5 values in stereo make 2 frames.
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  constexpr size_t kChunk = 4096;
  for (size_t start = 0; start < frames; start += kChunk) {
    const size_t count = std::min(kChunk, frames - start);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
      for (int c = 0; c < channels; ++c) {
        // Scales to the encoder's float range: -32768 becomes -1.0 and 32767 just under 1.0.
        buffer[c][i] = samples[(start + i) * channels + c] / 32768.0f;
      }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    DrainEncoder(dsp, block, stream, out);
  }
  // A count of zero tells the encoder that the sound is over, so it releases its remaining blocks
  // with the last packet marked as the end.
  vorbis_analysis_wrote(&dsp, 0);
  DrainEncoder(dsp, block, stream, out);
  while (ogg_stream_flush(&stream, &page)) WritePage(out, page);

  // Cleared in reverse order of dependence: the block uses the dsp state, which uses info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // Closing writes out buffered bytes, so the result below also covers a failure at that point.
  out.close();
  return static_cast<bool>(out);
}
