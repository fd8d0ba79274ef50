// MPEG-1 program streams through libavformat and libavcodec.
#include "mpeg_movie_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace {

// Turns caller-drawn RGBA pictures and caller-supplied samples into one muxed movie file.
// WriteMpegMovie opens both encoders, writes the header, then for each picture draws, converts to
// YUV and encodes it, followed by sound up to that picture's end. EncodeAndWrite carries packets
// from either encoder to the muxer. Failures after the format context exists clear a shared ok
// flag instead of returning, so that the cleanup at the end always runs. This pair owns neither of
// its pointers: the context is freed there by hand and the stream belongs to the format context.
struct Encoder {
  AVCodecContext* context = nullptr;
  AVStream* stream = nullptr;
};

AVCodecContext* OpenEncoder(AVCodecID id, AVFormatContext* format, AVStream*& stream,
                            const std::function<void(AVCodecContext*)>& configure) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  stream = avformat_new_stream(format, nullptr);
  if (!context || !stream) {
    avcodec_free_context(&context);
    return nullptr;
  }
  context->thread_count = 1;
  context->flags |= AV_CODEC_FLAG_BITEXACT;
  // Runs before avcodec_open2, because size, format and rates must be known when the encoder
  // opens.
  configure(context);
  if (format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(context, codec, nullptr) < 0 ||
      avcodec_parameters_from_context(stream->codecpar, context) < 0) {
    avcodec_free_context(&context);
    return nullptr;
  }
  stream->time_base = context->time_base;
  return context;
}

// Sends one frame (or the end, with nullptr) and writes every packet that
// comes out.
bool EncodeAndWrite(AVFormatContext* format, const Encoder& encoder, AVFrame* frame) {
  if (avcodec_send_frame(encoder.context, frame) < 0) return false;
  AVPacket* packet = av_packet_alloc();
  bool ok = packet != nullptr;
  while (ok) {
    const int result = avcodec_receive_packet(encoder.context, packet);
    // EAGAIN asks for another frame and EOF ends a flush; neither is an error, so ok stays true.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) break;
    if (result < 0) {
      ok = false;
      break;
    }
    // The muxer may have replaced the stream's time base while writing the header, so times are
    // converted from the encoder's units for each packet.
    av_packet_rescale_ts(packet, encoder.context->time_base, encoder.stream->time_base);
    packet->stream_index = encoder.stream->index;
    ok = av_interleaved_write_frame(format, packet) >= 0;
  }
  av_packet_free(&packet);
  return ok;
}

}  // namespace

bool WriteMpegMovie(const std::string& path, const MpegMovieSpec& spec) {
  if (spec.width <= 0 || spec.height <= 0 || spec.frameCount <= 0 || !spec.drawFrame) return false;
  av_log_set_level(AV_LOG_ERROR);  // the encoders' notes on buffer sizes and clipping are not failures
  AVFormatContext* format = nullptr;
  if (avformat_alloc_output_context2(&format, nullptr, "mpeg", path.c_str()) < 0 || !format) return false;
  format->flags |= AVFMT_FLAG_BITEXACT;

  Encoder video, audio;
  video.context = OpenEncoder(AV_CODEC_ID_MPEG1VIDEO, format, video.stream, [&](AVCodecContext* c) {
    c->width = spec.width;
    c->height = spec.height;
    c->time_base = AVRational{1, spec.framesPerSecond};
    c->framerate = AVRational{spec.framesPerSecond, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->bit_rate = 1500000;
    c->gop_size = 12;
    // Without B-frames, pictures are coded in the order they are shown.
    c->max_b_frames = 0;
  });
  audio.context = OpenEncoder(AV_CODEC_ID_MP2, format, audio.stream, [&](AVCodecContext* c) {
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    c->sample_rate = spec.sampleRate;
    av_channel_layout_default(&c->ch_layout, 2);
    c->bit_rate = 128000;
    c->time_base = AVRational{1, spec.sampleRate};
  });
  // The chain stops at the first failure, so the header is written only with both encoders and the
  // file open.
  bool ok = video.context && audio.context && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
            avformat_write_header(format, nullptr) >= 0;

  AVFrame* picture = av_frame_alloc();
  AVFrame* samples = av_frame_alloc();
  SwsContext* scaler = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGBA, spec.width, spec.height,
                                      AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND,
                                      nullptr, nullptr, nullptr);
  if (ok) {
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = spec.width;
    picture->height = spec.height;
    samples->format = AV_SAMPLE_FMT_S16;
    samples->sample_rate = spec.sampleRate;
    // The encoder sets frame_size when it opens, so this has to come after OpenEncoder.
    samples->nb_samples = audio.context->frame_size;
    av_channel_layout_copy(&samples->ch_layout, &audio.context->ch_layout);
    ok = scaler && av_frame_get_buffer(picture, 0) >= 0 && av_frame_get_buffer(samples, 0) >= 0;
  }

  // The pictures and the sound, interleaved by time so the muxer's buffers
  // stay small.
  const int64_t totalSamples = static_cast<int64_t>(spec.frameCount) * spec.sampleRate / spec.framesPerSecond;
  int64_t samplePosition = 0;
  PictureCanvas canvas = MakeCanvas(spec.width, spec.height, Rgba{0, 0, 0, 255});
  for (int index = 0; ok && index < spec.frameCount; ++index) {
    // Each picture starts from opaque black, so drawFrame never sees what it drew for the one
    // before.
    canvas = MakeCanvas(spec.width, spec.height, Rgba{0, 0, 0, 255});
    spec.drawFrame(index, canvas);
    // The encoder may still refer to this buffer from the last picture; in that case the call
    // gives the frame a buffer of its own.
    ok = av_frame_make_writable(picture) >= 0;
    if (!ok) break;
    const uint8_t* source[1] = {canvas.pixels.data()};
    const int sourceStride[1] = {spec.width * 4};
    sws_scale(scaler, source, sourceStride, 0, spec.height, picture->data, picture->linesize);
    picture->pts = index;
    ok = EncodeAndWrite(format, video, picture);
    // Sound is due up to the end of this picture. At 44100 Hz and 25 pictures per second, picture
    // 0 needs 1764 samples: with 1152-sample frames two are written, reaching 2304, and picture 2
    // then needs just one.
    const int64_t soundUntil = static_cast<int64_t>(index + 1) * spec.sampleRate / spec.framesPerSecond;
    while (ok && samplePosition < std::min(soundUntil, totalSamples)) {
      ok = av_frame_make_writable(samples) >= 0;
      int16_t* out = reinterpret_cast<int16_t*>(samples->data[0]);
      for (int i = 0; i < samples->nb_samples * 2; ++i) {
        // Counts single values, two per sample position, as left and right alternate. Past the end
        // of the given sound the frame is filled with zeros, so the encoder still gets full
        // frames.
        const size_t at = static_cast<size_t>(samplePosition * 2 + i);
        out[i] = at < spec.sound.size() ? spec.sound[at] : 0;
      }
      samples->pts = samplePosition;
      samplePosition += samples->nb_samples;
      ok = ok && EncodeAndWrite(format, audio, samples);
    }
  }
  // Both encoders are flushed before the trailer, or the packets they still hold would be missing
  // from the file.
  ok = ok && EncodeAndWrite(format, video, nullptr) && EncodeAndWrite(format, audio, nullptr);
  if (ok) ok = av_write_trailer(format) >= 0;

  // Reached on success and failure alike; these calls accept null for whatever was not created.
  // The file has to be closed before the format context holding its handle goes.
  sws_freeContext(scaler);
  av_frame_free(&picture);
  av_frame_free(&samples);
  avcodec_free_context(&video.context);
  avcodec_free_context(&audio.context);
  if (format->pb) avio_closep(&format->pb);
  avformat_free_context(format);
  return ok;
}
