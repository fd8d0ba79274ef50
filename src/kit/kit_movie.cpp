// Kit movie playback through FFmpeg's libraries.
//
// Each playing movie has a decoding thread that reads the file through the
// kit's data-file layer, keeps a few decoded pictures ahead and hands the
// sound, resampled to the mixer's 48 kHz stereo, to a pushed sound of the
// mixer. The main thread takes the picture that is due at the movie's clock
// (time since play, less the time spent paused) when it asks for the state
// or draws the movie.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "kit/kit_movie.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/kit_core.h"
#include "kit/kit_file.h"
#include "kit/kit_internal.h"
#include "kit/kit_sound.h"

namespace {

// Movie handles live in a range of their own so they never meet picture handles.
constexpr int MOVIE_HANDLE_BASE = 0x4D000000;
constexpr std::size_t PICTURES_AHEAD = 12;
constexpr int SOUND_RING_FRAMES = KIT_AUDIO_RATE;  // one second ahead
constexpr std::size_t IO_BUFFER_BYTES = 64 * 1024;

struct Picture {
  double time = 0;  // seconds from the movie's start
  std::vector<std::uint8_t> planes;  // Y, then U, then V (4:2:0)
};

struct Movie {
  // Decoder side (the decoding thread once playing).
  int file = 0;
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  int videoStream = -1;
  int audioStream = -1;
  int width = 0;
  int height = 0;
  double frameSeconds = 1.0 / 30;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  std::vector<std::int16_t> pendingSound;  // resampled, not yet taken by the mixer
  std::int64_t soundFramesDecoded = 0;
  int sound = -1;                           // the mixer's pushed sound
  std::thread decoder;
  std::atomic<bool> stopDecoding{false};

  // Shared, under lock.
  std::mutex lock;
  std::condition_variable wake;     // the decoder's: room ahead, or stop
  std::condition_variable decoded;  // the main thread's: a picture more, or the end
  std::deque<Picture> ahead;
  bool decodeEnded = false;
  double endTime = 0;  // seconds: the last picture's end or the decoded sound's end
  std::int64_t soundFrames = 0;  // handed to the mixer

  // Main thread.
  bool started = false;
  bool playing = false;
  bool heldByWindow = false;  // paused while the window is inactive
  std::int64_t playStartNs = 0;
  std::int64_t pausedNs = 0;  // movie time when paused
  Picture shown;
  bool shownValid = false;
  bool shownUploaded = false;
  int picturesShown = 0;
  SDL_Texture* texture = nullptr;

  // A movie still open at exit (the kit never started or was not shut down)
  // stops its thread rather than end the process with it running.
  ~Movie() {
    if (decoder.joinable()) {
      stopDecoding = true;
      decoder.join();
    }
  }
};

std::map<int, std::unique_ptr<Movie>> movies;
int nextMovie = 1;

Movie* Find(int handle) {
  auto found = movies.find(handle);
  return found == movies.end() ? nullptr : found->second.get();
}

// ---- reading through the data-file layer ----
int ReadPacketData(void* opaque, std::uint8_t* buffer, int size) {
  Movie& movie = *static_cast<Movie*>(opaque);
  std::size_t got = ReadDataFile(buffer, 1, static_cast<std::size_t>(size), movie.file);
  return got > 0 ? static_cast<int>(got) : AVERROR_EOF;
}

std::int64_t SeekPacketData(void* opaque, std::int64_t offset, int whence) {
  Movie& movie = *static_cast<Movie*>(opaque);
  if (whence == AVSEEK_SIZE) return GetDataFileSize(movie.file);
  int origin = (whence & ~AVSEEK_FORCE) == SEEK_CUR ? 1 : (whence & ~AVSEEK_FORCE) == SEEK_END ? 2 : 0;
  if (SeekDataFile(movie.file, offset, origin) != 0) return -1;
  return TellDataFile(movie.file);
}

AVCodecContext* OpenDecoder(AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!context) return nullptr;
  if (avcodec_parameters_to_context(context, stream->codecpar) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
    avcodec_free_context(&context);
    return nullptr;
  }
  return context;
}

void CloseMovie(Movie& movie) {
  if (movie.decoder.joinable()) {
    movie.stopDecoding = true;
    movie.wake.notify_all();
    movie.decoder.join();
  }
  if (movie.texture) SDL_DestroyTexture(movie.texture);
  if (movie.sound > 0) DeleteSoundHandle(movie.sound);
  av_frame_free(&movie.frame);
  av_packet_free(&movie.packet);
  swr_free(&movie.resampler);
  sws_freeContext(movie.scaler);
  avcodec_free_context(&movie.video);
  avcodec_free_context(&movie.audio);
  if (movie.format) avformat_close_input(&movie.format);
  if (movie.io) {
    av_freep(&movie.io->buffer);
    avio_context_free(&movie.io);
  }
  if (movie.file) CloseDataFile(movie.file);
  movie.file = 0;
}

// ---- decoding ----
double SecondsOf(const Movie& movie, int stream, std::int64_t pts) {
  if (pts == AV_NOPTS_VALUE) return -1;
  AVStream* s = movie.format->streams[stream];
  std::int64_t start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
  return static_cast<double>(pts - start) * av_q2d(s->time_base);
}

void TakeVideoFrame(Movie& movie, double& lastTime) {
  Picture picture;
  double t = SecondsOf(movie, movie.videoStream, movie.frame->best_effort_timestamp);
  picture.time = t >= 0 ? t : lastTime + movie.frameSeconds;
  lastTime = picture.time;
  int w = movie.width, h = movie.height;
  int cw = (w + 1) / 2, ch = (h + 1) / 2;
  picture.planes.resize(static_cast<std::size_t>(w) * h + 2 * static_cast<std::size_t>(cw) * ch);
  std::uint8_t* planes[4] = {picture.planes.data(), picture.planes.data() + static_cast<std::size_t>(w) * h,
                             picture.planes.data() + static_cast<std::size_t>(w) * h + static_cast<std::size_t>(cw) * ch,
                             nullptr};
  int strides[4] = {w, cw, cw, 0};
  movie.scaler = sws_getCachedContext(movie.scaler, movie.frame->width, movie.frame->height,
                                      static_cast<AVPixelFormat>(movie.frame->format), w, h, AV_PIX_FMT_YUV420P,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!movie.scaler) return;
  sws_scale(movie.scaler, movie.frame->data, movie.frame->linesize, 0, movie.frame->height, planes, strides);
  std::unique_lock<std::mutex> hold(movie.lock);
  movie.endTime = std::max(movie.endTime, picture.time + movie.frameSeconds);
  movie.ahead.push_back(std::move(picture));
  movie.decoded.notify_all();
}

void TakeAudioFrame(Movie& movie) {
  if (!movie.resampler) {
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&movie.resampler, &stereo, AV_SAMPLE_FMT_S16, KIT_AUDIO_RATE, &movie.frame->ch_layout,
                            static_cast<AVSampleFormat>(movie.frame->format), movie.frame->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(movie.resampler) < 0) {
      swr_free(&movie.resampler);
      return;
    }
  }
  int room = swr_get_out_samples(movie.resampler, movie.frame->nb_samples);
  if (room <= 0) return;
  std::size_t before = movie.pendingSound.size();
  movie.pendingSound.resize(before + static_cast<std::size_t>(room) * 2);
  std::uint8_t* out = reinterpret_cast<std::uint8_t*>(movie.pendingSound.data() + before);
  int made = swr_convert(movie.resampler, &out, room, const_cast<const std::uint8_t**>(movie.frame->extended_data),
                         movie.frame->nb_samples);
  movie.pendingSound.resize(before + static_cast<std::size_t>(std::max(made, 0)) * 2);
  // The movie lasts as long as its sound, whether or not a device takes it
  // all: its end does not depend on how fast the mixer drains.
  movie.soundFramesDecoded += std::max(made, 0);
  std::lock_guard<std::mutex> hold(movie.lock);
  movie.endTime = std::max(movie.endTime, static_cast<double>(movie.soundFramesDecoded) / KIT_AUDIO_RATE);
}

// Sends what a decoder has ready onward; with packet nullptr it drains it.
void Decode(Movie& movie, AVCodecContext* decoder, const AVPacket* packet, double& lastTime) {
  if (avcodec_send_packet(decoder, packet) < 0) return;
  while (avcodec_receive_frame(decoder, movie.frame) >= 0) {
    if (decoder == movie.video) TakeVideoFrame(movie, lastTime);
    else TakeAudioFrame(movie);
    av_frame_unref(movie.frame);
  }
}

// Hands pending sound to the mixer. True when nothing is left pending.
bool PushPendingSound(Movie& movie) {
  if (movie.pendingSound.empty()) return true;
  if (movie.sound <= 0) {
    movie.pendingSound.clear();
    return true;
  }
  int frames = static_cast<int>(movie.pendingSound.size() / 2);
  int taken = KitPushSoundFrames(movie.sound, movie.pendingSound.data(), frames);
  if (taken > 0) {
    movie.pendingSound.erase(movie.pendingSound.begin(), movie.pendingSound.begin() + taken * 2);
    std::lock_guard<std::mutex> hold(movie.lock);
    movie.soundFrames += taken;
  }
  return movie.pendingSound.empty();
}

void DecodeLoop(Movie* moviePointer) {
  Movie& movie = *moviePointer;
  double lastTime = -movie.frameSeconds;
  bool demuxEnded = false;
  while (!movie.stopDecoding) {
    bool soundClear = PushPendingSound(movie);
    std::size_t picturesAhead;
    {
      std::lock_guard<std::mutex> hold(movie.lock);
      picturesAhead = movie.ahead.size();
    }
    if (demuxEnded && soundClear) break;
    // Wait while both are full. When the pictures run dry but the sound cannot
    // be taken (no device draining the mixer), the sound gives way.
    if (!soundClear && picturesAhead < 2) movie.pendingSound.clear();
    if (demuxEnded || !soundClear || picturesAhead >= PICTURES_AHEAD) {
      std::unique_lock<std::mutex> hold(movie.lock);
      movie.wake.wait_for(hold, std::chrono::milliseconds(5));
      continue;
    }
    if (av_read_frame(movie.format, movie.packet) < 0) {
      Decode(movie, movie.video, nullptr, lastTime);
      if (movie.audio) Decode(movie, movie.audio, nullptr, lastTime);
      demuxEnded = true;
      continue;
    }
    if (movie.packet->stream_index == movie.videoStream) Decode(movie, movie.video, movie.packet, lastTime);
    else if (movie.packet->stream_index == movie.audioStream) Decode(movie, movie.audio, movie.packet, lastTime);
    av_packet_unref(movie.packet);
  }
  if (movie.sound > 0) KitEndPushedSound(movie.sound);
  std::lock_guard<std::mutex> hold(movie.lock);
  movie.decodeEnded = true;
  movie.decoded.notify_all();
}

// ---- the clock ----
double MovieClock(const Movie& movie) {
  if (!movie.playing) return static_cast<double>(movie.pausedNs) / 1e9;
  return static_cast<double>(GetKitClockNanoseconds() - movie.playStartNs) / 1e9;
}

// Makes the picture due at the clock the shown one; ends the play when the
// movie has run out.
void AdvanceMovie(Movie& movie) {
  if (!movie.started) return;
  double now = MovieClock(movie);
  std::unique_lock<std::mutex> hold(movie.lock);
  // Under the frame clock (replays, tests) the clock does not run away from
  // the decoder: while nothing decoded lies past the clock, the next picture
  // may be due, so this waits for it or for the end. The same frame then
  // shows the same picture on a fast, slow or busy machine. (The decoder
  // always gets on while nothing is ahead; the bound only keeps a broken
  // decoder from holding the game.)
  for (int waits = 0;; ++waits) {
    while (!movie.ahead.empty() && movie.ahead.front().time <= now) {
      movie.shown = std::move(movie.ahead.front());
      movie.ahead.pop_front();
      movie.shownValid = true;
      movie.shownUploaded = false;
      ++movie.picturesShown;
    }
    movie.wake.notify_all();
    if (!movie.playing || !IsFrameClockOn() || movie.decodeEnded || !movie.ahead.empty() || waits == 600) break;
    movie.decoded.wait_for(hold, std::chrono::milliseconds(50));
  }
  if (movie.playing && movie.decodeEnded && movie.ahead.empty() && now >= movie.endTime) {
    movie.playing = false;
    movie.pausedNs = static_cast<std::int64_t>(now * 1e9);
  }
}

}  // namespace

int OpenMovieFile(const char* path) {
  // A broken movie is answered with -1; the decoders' own messages stay quiet.
  av_log_set_level(AV_LOG_QUIET);
  auto movie = std::make_unique<Movie>();
  movie->file = path ? OpenDataFile(path) : 0;
  if (movie->file == 0) return -1;
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(IO_BUFFER_BYTES));
  movie->io = buffer ? avio_alloc_context(buffer, IO_BUFFER_BYTES, 0, movie.get(), ReadPacketData, nullptr,
                                          SeekPacketData)
                     : nullptr;
  if (!movie->io) av_free(buffer);
  movie->format = movie->io ? avformat_alloc_context() : nullptr;
  bool ok = movie->format != nullptr;
  if (ok) {
    movie->format->pb = movie->io;
    ok = avformat_open_input(&movie->format, nullptr, nullptr, nullptr) == 0;  // frees the context on failure
  }
  ok = ok && avformat_find_stream_info(movie->format, nullptr) >= 0;
  if (ok) {
    movie->videoStream = av_find_best_stream(movie->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    movie->audioStream = av_find_best_stream(movie->format, AVMEDIA_TYPE_AUDIO, -1, movie->videoStream, nullptr, 0);
    ok = movie->videoStream >= 0;
  }
  if (ok) movie->video = OpenDecoder(movie->format->streams[movie->videoStream]);
  ok = ok && movie->video && movie->video->width > 0 && movie->video->height > 0 && movie->video->width <= 8192 &&
       movie->video->height <= 8192;
  if (ok) {
    movie->width = movie->video->width;
    movie->height = movie->video->height;
    AVRational rate = av_guess_frame_rate(movie->format, movie->format->streams[movie->videoStream], nullptr);
    if (rate.num > 0 && rate.den > 0) movie->frameSeconds = av_q2d(av_inv_q(rate));
    if (movie->audioStream >= 0) movie->audio = OpenDecoder(movie->format->streams[movie->audioStream]);
    movie->packet = av_packet_alloc();
    movie->frame = av_frame_alloc();
    ok = movie->packet && movie->frame;
  }
  if (ok && movie->audio) movie->sound = KitCreatePushedSound(KIT_AUDIO_RATE, 2, SOUND_RING_FRAMES);
  if (!ok) {
    CloseMovie(*movie);
    if (IsKitTraceEnabled()) KitTrace("movie open %s failed", path ? path : "");
    return -1;
  }
  int handle = MOVIE_HANDLE_BASE + nextMovie++;
  movie->decoder = std::thread(DecodeLoop, movie.get());
  movies[handle] = std::move(movie);
  if (IsKitTraceEnabled()) KitTrace("movie open %s %d", path, handle);
  return handle;
}

int DeleteMovie(int handle) {
  auto found = movies.find(handle);
  if (found == movies.end()) return -1;
  CloseMovie(*found->second);
  movies.erase(found);
  return 0;
}

int PlayMovieImage(int handle) {
  Movie* movie = Find(handle);
  if (!movie) return -1;
  if (movie->playing) return 0;
  {
    std::lock_guard<std::mutex> hold(movie->lock);
    if (movie->started && movie->decodeEnded && movie->ahead.empty() &&
        static_cast<double>(movie->pausedNs) / 1e9 >= movie->endTime) {
      return 0;  // at its end: a movie is opened again to be played again
    }
  }
  movie->started = true;
  movie->playing = true;
  movie->playStartNs = GetKitClockNanoseconds() - movie->pausedNs;
  if (movie->sound > 0) PlaySoundHandle(movie->sound, SOUND_PLAY_BACKGROUND, 0);
  return 0;
}

int GetMovieImageState(int handle) {
  Movie* movie = Find(handle);
  if (!movie) return -1;
  AdvanceMovie(*movie);
  return movie->playing ? 1 : 0;
}

int PauseMovieImage(int handle) {
  Movie* movie = Find(handle);
  if (!movie) return -1;
  if (!movie->playing) return 0;
  AdvanceMovie(*movie);
  movie->pausedNs = GetKitClockNanoseconds() - movie->playStartNs;
  movie->playing = false;
  if (movie->sound > 0) StopSoundHandle(movie->sound);
  return 0;
}

bool GetMovieProgress(int handle, MovieProgress& progress) {
  Movie* movie = Find(handle);
  if (!movie) return false;
  std::lock_guard<std::mutex> hold(movie->lock);
  progress.width = movie->width;
  progress.height = movie->height;
  progress.picturesShown = movie->picturesShown;
  progress.soundFrames = movie->soundFrames;
  return true;
}

bool KitIsMovieHandle(int handle) { return Find(handle) != nullptr; }

SDL_Texture* KitMovieTexture(int handle) {
  Movie* movie = Find(handle);
  if (!movie || !kit.renderer) return nullptr;
  AdvanceMovie(*movie);
  if (!movie->texture) {
    movie->texture = SDL_CreateTexture(kit.renderer, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, movie->width,
                                       movie->height);
    if (!movie->texture) return nullptr;
  }
  if (movie->shownValid && !movie->shownUploaded) {
    int w = movie->width, h = movie->height, cw = (w + 1) / 2, ch = (h + 1) / 2;
    const std::uint8_t* y = movie->shown.planes.data();
    const std::uint8_t* u = y + static_cast<std::size_t>(w) * h;
    const std::uint8_t* v = u + static_cast<std::size_t>(cw) * ch;
    SDL_UpdateYUVTexture(movie->texture, nullptr, y, w, u, cw, v, cw);
    movie->shownUploaded = true;
  }
  return movie->shownValid ? movie->texture : nullptr;
}

void KitMoviesSetPaused(bool paused) {
  for (auto& [handle, movie] : movies) {
    if (paused && movie->playing) {
      PauseMovieImage(handle);
      movie->heldByWindow = true;
    } else if (!paused && movie->heldByWindow) {
      movie->heldByWindow = false;
      PlayMovieImage(handle);
    }
  }
}

void KitMovieStop() {
  while (!movies.empty()) DeleteMovie(movies.begin()->first);
}
