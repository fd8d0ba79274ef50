// Sound file writers.
#include "sound_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace {

// Appends v low byte first, the order a WAV header needs whatever the machine's own: 36 goes out
// as the hex bytes 24 00 00 00.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// Moves pages from the stream to the file. With flush false only pages the library considers full
// come out and the rest waits in the stream; with flush true the waiting packets are forced out as
// well. A short write returns false at once.
bool WritePages(std::FILE* file, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    if (std::fwrite(page.header, 1, page.header_len, file) != static_cast<std::size_t>(page.header_len) ||
        std::fwrite(page.body, 1, page.body_len, file) != static_cast<std::size_t>(page.body_len)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string MakeWavBytes(const std::vector<std::int16_t>& samples, int channels, int rate) {
  std::string out = "RIFF";
  std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  // The size counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the
  // data chunk's head make 36.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(out, static_cast<std::uint16_t>(channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool WriteOggVorbis(const std::string& path, const std::vector<std::int16_t>& samples, int channels, int rate) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  bool ok = vorbis_encode_init_vbr(&info, channels, rate, 0.6f) == 0;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  if (ok) {
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    // Flushing ends the page after the three headers, since Vorbis audio must start on a fresh
    // one.
    ok = WritePages(file, stream, true);
    // Samples per channel; a leftover partial frame is dropped, so 5 samples in stereo give 2.
    // channels must not be 0.
    std::size_t frames = samples.size() / channels;
    std::size_t at = 0;
    bool ended = false;
    while (ok && !ended) {
      std::size_t n = std::min<std::size_t>(1024, frames - at);
      if (n == 0) {
        // Zero samples tell the encoder that the input is over; the last packet then carries
        // e_o_s, which ends the outer loop. Empty input gets here on the first pass.
        vorbis_analysis_wrote(&dsp, 0);
      } else {
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
          for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        at += n;
      }
      while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
          ogg_stream_packetin(&stream, &packet);
          ok = ok && WritePages(file, stream, false);
          if (packet.e_o_s) ended = true;
        }
      }
    }
    ok = ok && WritePages(file, stream, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
  }
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // fclose stands first so that the file is closed even after a failure; its result counts because
  // buffered bytes may fail only there.
  return std::fclose(file) == 0 && ok;
}
