// Movie writer: MPEG-1 video and MP2 sound in an MPEG program stream.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "movie_writer.h"

#include <cmath>
#include <vector>

namespace {

// Generates a test picture and a sine tone, encodes both and muxes them into one file.
// WriteTestMovie opens the encoders, which add their streams to the format context, then writes
// the header, all the sound, all the pictures and the trailer. One frame and one packet are shared
// by both encoders, so each is refilled for every use. This struct owns the FFmpeg objects, and
// its destructor cleans up on every return path.
struct Output {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;

  // The FFmpeg free calls used here accept null, so WriteTestMovie may return with only some
  // fields set. The file is closed before the format context that holds its handle is freed, and
  // the streams go with that context.
  ~Output() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

AVCodecContext* OpenEncoder(AVCodecID id, Output& out, AVStream*& stream, void (*setUp)(AVCodecContext*, const MovieRecipe&),
                            const MovieRecipe& recipe) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!context) return nullptr;
  setUp(context, recipe);
  // Has to be set before avcodec_open2, where the encoder settles whether its headers go into
  // extradata or into the packets.
  if (out.format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  stream = avformat_new_stream(out.format, nullptr);
  if (!stream || avcodec_open2(context, codec, nullptr) < 0 ||
      avcodec_parameters_from_context(stream->codecpar, context) < 0) {
    avcodec_free_context(&context);
    return nullptr;
  }
  // Only a request: writing the header may choose another time base for the stream, which is why
  // Encode rescales every packet.
  stream->time_base = context->time_base;
  return context;
}

void SetUpVideo(AVCodecContext* c, const MovieRecipe& recipe) {
  c->width = recipe.width;
  c->height = recipe.height;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = AVRational{1, recipe.framesPerSecond};
  c->framerate = AVRational{recipe.framesPerSecond, 1};
  c->bit_rate = 800000;
  c->gop_size = 5;
}

void SetUpAudio(AVCodecContext* c, const MovieRecipe& recipe) {
  c->sample_fmt = AV_SAMPLE_FMT_S16;
  c->sample_rate = recipe.soundRate;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  av_channel_layout_copy(&c->ch_layout, &stereo);
  c->bit_rate = 128000;
  c->time_base = AVRational{1, recipe.soundRate};
}

// Sends one frame and writes every packet it releases; a null frame flushes the encoder at the
// end. EAGAIN (more input wanted) and EOF (fully drained) both mean success, as one frame may
// yield no packet or several.
bool Encode(Output& out, AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
  if (avcodec_send_frame(codec, frame) < 0) return false;
  while (true) {
    int got = avcodec_receive_packet(codec, out.packet);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return false;
    // Packet times count in the codec's units and the muxer expects the stream's. With a stream
    // clock of 1/90000, picture 3 at 25 frames per second becomes 10800.
    av_packet_rescale_ts(out.packet, codec->time_base, stream->time_base);
    out.packet->stream_index = stream->index;
    if (av_interleaved_write_frame(out.format, out.packet) < 0) return false;
  }
}

bool WriteVideoFrame(Output& out, const MovieRecipe& recipe, int n) {
  AVFrame* f = out.frame;
  // Drops the last buffer and takes a new one below, since the encoder may still hold a reference
  // to the old picture.
  av_frame_unref(f);
  f->format = AV_PIX_FMT_YUV420P;
  f->width = recipe.width;
  f->height = recipe.height;
  if (av_frame_get_buffer(f, 0) < 0) return false;
  // Runs 16, 36 and so on up to 216, then is back at 16 for n = 11, so the background stays darker
  // than the bar's 235.
  int level = 16 + (20 * n) % 220;
  int barX = (n * 8) % recipe.width;
  for (int y = 0; y < recipe.height; ++y) {
    // The bar is one 8-pixel column: n = 3 gives barX 24 and lights x 24 to 31. Rows are addressed
    // through linesize because FFmpeg may pad them beyond the width.
    for (int x = 0; x < recipe.width; ++x) f->data[0][y * f->linesize[0] + x] = static_cast<std::uint8_t>(x / 8 == barX / 8 ? 235 : level);
  }
  // YUV420P keeps chroma at half size in both directions; 128 is the neutral value, which makes
  // the picture grey.
  for (int y = 0; y < recipe.height / 2; ++y) {
    for (int x = 0; x < recipe.width / 2; ++x) {
      f->data[1][y * f->linesize[1] + x] = 128;
      f->data[2][y * f->linesize[2] + x] = 128;
    }
  }
  f->pts = n;
  return Encode(out, out.video, out.videoStream, f);
}

bool WriteSound(Output& out, const MovieRecipe& recipe) {
  // Widened to 64 bits before multiplying. The defaults give 10 * 44100 / 25 = 17640 samples per
  // channel.
  std::int64_t total = static_cast<std::int64_t>(recipe.frames) * recipe.soundRate / recipe.framesPerSecond;
  int chunk = out.audio->frame_size > 0 ? out.audio->frame_size : 1152;
  // Only whole chunks are sent, so the tone may run past the total: 17640 samples in chunks of
  // 1152 take 16 chunks, or 18432 samples.
  for (std::int64_t at = 0; at < total; at += chunk) {
    AVFrame* f = out.frame;
    av_frame_unref(f);
    f->format = AV_SAMPLE_FMT_S16;
    f->sample_rate = recipe.soundRate;
    f->nb_samples = chunk;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&f->ch_layout, &stereo);
    if (av_frame_get_buffer(f, 0) < 0) return false;
    auto* samples = reinterpret_cast<std::int16_t*>(f->data[0]);
    for (int i = 0; i < chunk; ++i) {
      double t = static_cast<double>(at + i) / recipe.soundRate;
      auto s = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * recipe.toneHz * t));
      samples[2 * i] = samples[2 * i + 1] = s;
    }
    f->pts = at;
    if (!Encode(out, out.audio, out.audioStream, f)) return false;
  }
  return true;
}

}  // namespace

bool WriteTestMovie(const std::string& path, const MovieRecipe& recipe) {
  if (recipe.width <= 0 || recipe.height <= 0 || recipe.frames <= 0 || recipe.framesPerSecond <= 0) return false;
  av_log_set_level(AV_LOG_ERROR);  // the muxer's notes on buffer sizes are not for tests
  Output out;
  if (avformat_alloc_output_context2(&out.format, nullptr, "mpeg", path.c_str()) < 0 || !out.format) return false;
  out.video = OpenEncoder(AV_CODEC_ID_MPEG1VIDEO, out, out.videoStream, SetUpVideo, recipe);
  if (!out.video) return false;
  if (recipe.soundRate > 0) {
    out.audio = OpenEncoder(AV_CODEC_ID_MP2, out, out.audioStream, SetUpAudio, recipe);
    if (!out.audio) return false;
  }
  out.frame = av_frame_alloc();
  out.packet = av_packet_alloc();
  if (!out.frame || !out.packet) return false;
  if (avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
  if (avformat_write_header(out.format, nullptr) < 0) return false;
  bool ok = true;
  // The null frame releases what the audio encoder still holds. The interleaving writer orders
  // packets by time, so sound may be handed over ahead of the pictures.
  if (out.audio) ok = WriteSound(out, recipe) && Encode(out, out.audio, out.audioStream, nullptr);
  for (int n = 0; ok && n < recipe.frames; ++n) ok = WriteVideoFrame(out, recipe, n);
  ok = ok && Encode(out, out.video, out.videoStream, nullptr);
  // The trailer is attempted even after an encoding failure; the trailing ok keeps that failure in
  // the result.
  ok = av_write_trailer(out.format) == 0 && ok;
  return ok;
}
