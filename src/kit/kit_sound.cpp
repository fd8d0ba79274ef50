// Kit sound: our own mixer on an SDL audio device, 48 kHz stereo.
//
// Why our own mixer and not SDL_mixer: the game needs per-play frequency in Hz,
// sample-exact loop starts in milliseconds, several buffer copies per sound and
// a render path without a device for the tests; a small mixer gives all that
// deterministically.
//
// Threads: the device callback only mixes (under mixLock, never touching a
// file). Streamed sounds are decoded ahead into a ring per stream by the
// refill thread (or by RenderKitAudio's caller when there is no device); the
// decoder of a stream is guarded by its own decoderLock. Lock order:
// decoderLock, then mixLock.
#include "kit/kit_sound.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/kit_core.h"
#include "kit/kit_file.h"
#include "kit/kit_internal.h"
#include "kit/vorbis_decode.h"
#include "kit/wav_decode.h"

namespace {

constexpr int MAX_COPIES = 32;
constexpr std::uint64_t ONE = std::uint64_t{1} << 32;  // 1.0 in 32.32 fixed point
constexpr std::size_t STREAM_CHUNK_FRAMES = 4096;

// ---- streams: decoded ahead of the mixer into a ring ----
struct Stream {
  // Decoder side, guarded by decoderLock.
  std::mutex decoderLock;
  OggVorbis_File vorbis{};
  int file = 0;
  bool decoderOpen = false;
  bool pushed = false;  // fed by its owner (the movie) instead of a decoder

  // Ring side, guarded by mixLock.
  std::vector<std::int16_t> ring;  // capacity frames x channels
  std::size_t capacity = 0;        // frames
  std::size_t readAt = 0;          // frame index of the ring head
  std::size_t count = 0;           // frames held
  std::uint64_t generation = 0;    // bumped when the ring is emptied for a seek
  bool looping = false;
  std::int64_t loopStart = 0;      // frame a looped play goes on at after the end
  bool ended = false;              // the decoder produced the last frame
  bool wanted = false;             // a voice reads it: the refill thread keeps it full
  std::int64_t startFrame = 0;     // sound position of the first frame after the last seek
  std::int64_t consumed = 0;       // frames read since that seek
  std::int64_t decodeAt = 0;       // decoder position (decoder side)
  std::int64_t pushedTotal = 0;    // frames ever pushed (pushed streams)
};

struct Voice {
  bool playing = false;
  bool loop = false;
  std::uint64_t position = 0;  // 32.32 source frames (sounds in memory)
  std::uint32_t fraction = 0;  // between the ring head and the next frame (streams)
  std::uint64_t startOrder = 0;
  int pan = 0;
  int volume = 255;
  int frequency = 0;
};

struct Sound {
  int rate = 0;
  int channels = 0;
  std::int64_t frames = 0;
  std::shared_ptr<const std::vector<std::int16_t>> samples;  // in memory
  std::shared_ptr<Stream> stream;                            // streamed
  std::vector<Voice> voices;
  int lastVoice = 0;
  int pan = 0;
  int volume = 255;
  int frequency = 0;
  std::int64_t loopStartFrame = 0;
};

std::mutex mixLock;
std::vector<std::unique_ptr<Sound>> sounds;  // handle = index + 1
std::uint64_t startCounter = 0;
int storageMode = 0;

SDL_AudioDeviceID device = 0;
std::thread refillThread;
std::atomic<bool> refillRunning{false};
std::mutex refillWakeLock;
std::condition_variable refillWake;

// A process that ends without shutting the kit down still stops the refill
// thread (a running std::thread destroyed at exit would abort the process).
struct RefillThreadGuard {
  ~RefillThreadGuard() {
    if (!refillThread.joinable()) return;
    refillRunning = false;
    refillWake.notify_all();
    refillThread.join();
  }
} refillThreadGuard;

Sound* Find(int handle) {
  if (handle <= 0 || static_cast<std::size_t>(handle) > sounds.size()) return nullptr;
  return sounds[handle - 1].get();
}

int Store(std::unique_ptr<Sound> sound) {
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (!sounds[i]) {
      sounds[i] = std::move(sound);
      return static_cast<int>(i + 1);
    }
  }
  sounds.push_back(std::move(sound));
  return static_cast<int>(sounds.size());
}

std::int64_t MillisecondsToFrames(std::int64_t ms, int rate) { return ms * rate / 1000; }
int FramesToMilliseconds(std::int64_t frames, int rate) {
  return rate > 0 ? static_cast<int>(frames * 1000 / rate) : 0;
}

// The position in the sound after `consumed` frames from `start`, following
// the loop rule: past the end a looped play goes on at the loop start.
std::int64_t FollowLoop(std::int64_t start, std::int64_t consumed, std::int64_t frames, std::int64_t loopStart,
                        bool loop) {
  std::int64_t at = start + consumed;
  if (at < frames) return at;
  if (!loop || loopStart >= frames) return loop ? 0 : frames;
  return loopStart + (at - frames) % (frames - loopStart);
}

// ---- Vorbis through the data-file layer ----
std::size_t VorbisRead(void* buffer, std::size_t size, std::size_t count, void* source) {
  return ReadDataFile(buffer, size, count, static_cast<int>(reinterpret_cast<std::intptr_t>(source)));
}
int VorbisSeek(void* source, ogg_int64_t offset, int whence) {
  int origin = whence == SEEK_CUR ? 1 : whence == SEEK_END ? 2 : 0;
  return SeekDataFile(static_cast<int>(reinterpret_cast<std::intptr_t>(source)), offset, origin);
}
long VorbisTell(void* source) {
  return static_cast<long>(TellDataFile(static_cast<int>(reinterpret_cast<std::intptr_t>(source))));
}
const ov_callbacks kVorbisCallbacks{VorbisRead, VorbisSeek, nullptr, VorbisTell};

// ---- refilling a stream ----
// Decodes one chunk into the ring when it has room. True when it added frames.
bool RefillStream(Stream& stream, int channels) {
  std::lock_guard<std::mutex> decoderHold(stream.decoderLock);
  if (!stream.decoderOpen) return false;
  std::size_t space;
  bool loop;
  std::int64_t loopStart;
  std::int64_t frames;
  std::uint64_t generation;
  {
    std::lock_guard<std::mutex> hold(mixLock);
    if (stream.ended || !stream.wanted) return false;
    space = stream.capacity - stream.count;
    loop = stream.looping;
    loopStart = stream.loopStart;
    generation = stream.generation;
  }
  if (space < STREAM_CHUNK_FRAMES / 4) return false;
  std::size_t want = std::min(space, STREAM_CHUNK_FRAMES);
  std::vector<std::int16_t> chunk(want * channels);
  std::size_t got = 0;
  bool ended = false;
  frames = ov_pcm_total(&stream.vorbis, -1);
  while (got < want) {
    std::size_t n = DecodeVorbis(stream.vorbis, channels, chunk.data() + got * channels, want - got);
    got += n;
    stream.decodeAt += static_cast<std::int64_t>(n);
    if (n > 0) continue;
    // The end: a looped play goes on at the loop start, sample-exact.
    if (!loop || loopStart >= frames || !SeekVorbis(stream.vorbis, loopStart)) {
      ended = true;
      break;
    }
    stream.decodeAt = loopStart;
  }
  std::lock_guard<std::mutex> hold(mixLock);
  if (generation != stream.generation) return false;  // a seek came in between
  for (std::size_t i = 0; i < got; ++i) {
    std::size_t slot = (stream.readAt + stream.count + i) % stream.capacity;
    std::memcpy(&stream.ring[slot * channels], &chunk[i * channels], sizeof(std::int16_t) * channels);
  }
  stream.count += got;
  if (ended) stream.ended = true;
  return got > 0;
}

// Moves a stream's decoder to a frame and empties its ring (main thread).
void SeekStream(Sound& sound, std::int64_t frame, bool loop) {
  Stream& stream = *sound.stream;
  std::lock_guard<std::mutex> decoderHold(stream.decoderLock);
  bool sought = stream.decoderOpen && SeekVorbis(stream.vorbis, frame);
  std::lock_guard<std::mutex> hold(mixLock);
  stream.readAt = 0;
  stream.count = 0;
  ++stream.generation;
  stream.looping = loop;
  stream.ended = !sought;
  stream.startFrame = frame;
  stream.consumed = 0;
  stream.decodeAt = frame;
}

std::vector<std::pair<std::shared_ptr<Stream>, int>> WantedStreams() {
  std::vector<std::pair<std::shared_ptr<Stream>, int>> list;
  std::lock_guard<std::mutex> hold(mixLock);
  for (auto& sound : sounds) {
    if (sound && sound->stream && !sound->stream->pushed && sound->stream->wanted) {
      list.emplace_back(sound->stream, sound->channels);
    }
  }
  return list;
}

void RefillAllStreams() {
  for (auto& [stream, channels] : WantedStreams()) {
    while (RefillStream(*stream, channels)) {
    }
  }
}

void RefillLoop() {
  while (refillRunning) {
    RefillAllStreams();
    std::unique_lock<std::mutex> wait(refillWakeLock);
    refillWake.wait_for(wait, std::chrono::milliseconds(20));
  }
}

void WakeRefill() { refillWake.notify_one(); }

// ---- mixing ----
// Gains of a voice. The pan is hundredths of a decibel taken off the other
// side (constant level on the near side); the volume scales the amplitude
// linearly, volume / 255.
// The gains also carry the 16-bit sample scale, so the mixing loops only multiply.
void VoiceGains(const Voice& voice, float& left, float& right) {
  float level = static_cast<float>(voice.volume) / 255.0f / 32768.0f;
  left = right = level;
  if (voice.pan > 0) left *= std::pow(10.0f, -static_cast<float>(voice.pan) / 2000.0f);
  if (voice.pan < 0) right *= std::pow(10.0f, static_cast<float>(voice.pan) / 2000.0f);
}

// Source frames per output frame, 32.32.
std::uint64_t StepOf(const Voice& voice) {
  return (static_cast<std::uint64_t>(voice.frequency) << 32) / KIT_AUDIO_RATE;
}

constexpr float FRACTION_SCALE = 1.0f / 4294967296.0f;

// One voice of a sound in memory, resampled by linear interpolation. The
// channel count is a template argument so the inner loop has no branch on it.
template <int CHANNELS>
void MixMemoryFrames(const Sound& sound, Voice& voice, float* out, int frames) {
  const std::int16_t* data = sound.samples->data();
  const std::int64_t total = sound.frames;
  const std::int64_t loopStart = sound.loopStartFrame < total ? sound.loopStartFrame : 0;
  const std::uint64_t end = static_cast<std::uint64_t>(total) << 32;
  const std::uint64_t loopLength = static_cast<std::uint64_t>(total - loopStart) << 32;
  const std::uint64_t step = StepOf(voice);
  float gainL, gainR;
  VoiceGains(voice, gainL, gainR);
  std::uint64_t position = voice.position;
  for (int i = 0; i < frames; ++i) {
    if (position >= end) {
      if (!voice.loop) {
        voice.playing = false;
        break;
      }
      // Past the end by a fraction of a frame or more: go on as far past the
      // loop start, so the seam is sample-exact.
      position = (static_cast<std::uint64_t>(loopStart) << 32) + (position - end) % loopLength;
    }
    std::int64_t at = static_cast<std::int64_t>(position >> 32);
    std::int64_t next = at + 1 < total ? at + 1 : (voice.loop ? loopStart : at);
    float t = static_cast<float>(position & (ONE - 1)) * FRACTION_SCALE;
    const std::int16_t* a = data + at * CHANNELS;
    const std::int16_t* b = data + next * CHANNELS;
    float left = a[0] + (b[0] - a[0]) * t;
    float right = CHANNELS == 2 ? a[CHANNELS - 1] + (b[CHANNELS - 1] - a[CHANNELS - 1]) * t : left;
    out[2 * i] += left * gainL;
    out[2 * i + 1] += right * gainR;
    position += step;
  }
  voice.position = position;
}

void MixMemoryVoice(const Sound& sound, Voice& voice, float* out, int frames) {
  if (sound.channels == 2) MixMemoryFrames<2>(sound, voice, out, frames);
  else MixMemoryFrames<1>(sound, voice, out, frames);
}

void MixStreamVoice(const Sound& sound, Voice& voice, float* out, int frames) {
  Stream& stream = *sound.stream;
  const int channels = sound.channels;
  const std::uint64_t step = StepOf(voice);
  float gainL, gainR;
  VoiceGains(voice, gainL, gainR);
  for (int i = 0; i < frames; ++i) {
    if (stream.count == 0) {
      if (stream.ended) voice.playing = false;
      return;  // ran dry: wait for the refill rather than skip ahead
    }
    if (stream.count < 2 && !stream.ended) return;
    std::size_t headSlot = stream.readAt;
    std::size_t nextSlot = stream.count >= 2 ? (stream.readAt + 1) % stream.capacity : headSlot;
    float t = static_cast<float>(voice.fraction) * FRACTION_SCALE;
    for (int c = 0; c < 2; ++c) {
      int ch = channels == 2 ? c : 0;
      float a = stream.ring[headSlot * channels + ch];
      float b = stream.ring[nextSlot * channels + ch];
      out[i * 2 + c] += (a + (b - a) * t) * (c == 0 ? gainL : gainR);
    }
    std::uint64_t advanced = static_cast<std::uint64_t>(voice.fraction) + step;
    voice.fraction = static_cast<std::uint32_t>(advanced & (ONE - 1));
    std::size_t whole = static_cast<std::size_t>(advanced >> 32);
    whole = std::min(whole, stream.count);
    stream.readAt = (stream.readAt + whole) % stream.capacity;
    stream.count -= whole;
    stream.consumed += static_cast<std::int64_t>(whole);
  }
}

// Mixes every playing voice (caller holds mixLock).
void MixLocked(float* out, int frames) {
  std::fill(out, out + frames * 2, 0.0f);
  for (auto& owner : sounds) {
    if (!owner) continue;
    Sound& sound = *owner;
    for (Voice& voice : sound.voices) {
      if (!voice.playing) continue;
      if (sound.stream) MixStreamVoice(sound, voice, out, frames);
      else MixMemoryVoice(sound, voice, out, frames);
    }
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioCallback(void*, Uint8* bytes, int length) {
  std::lock_guard<std::mutex> hold(mixLock);
  MixLocked(reinterpret_cast<float*>(bytes), length / static_cast<int>(sizeof(float) * 2));
}

// ---- loading ----
std::unique_ptr<Sound> LoadWavSound(const std::vector<std::uint8_t>& bytes) {
  DecodedSound decoded;
  if (!DecodeWav(bytes.data(), bytes.size(), decoded) || decoded.samples.empty()) return nullptr;
  auto sound = std::make_unique<Sound>();
  sound->rate = decoded.rate;
  sound->channels = decoded.channels;
  sound->frames = static_cast<std::int64_t>(decoded.samples.size()) / decoded.channels;
  sound->samples = std::make_shared<const std::vector<std::int16_t>>(std::move(decoded.samples));
  return sound;
}

std::unique_ptr<Sound> LoadVorbisSound(const char* path, bool streamed) {
  int file = OpenDataFile(path);
  if (file == 0) return nullptr;
  auto stream = std::make_shared<Stream>();
  auto sound = std::make_unique<Sound>();
  if (!OpenVorbis(reinterpret_cast<void*>(static_cast<std::intptr_t>(file)), kVorbisCallbacks, stream->vorbis,
                  sound->rate, sound->channels, sound->frames)) {
    CloseDataFile(file);
    return nullptr;
  }
  if (streamed) {
    stream->file = file;
    stream->decoderOpen = true;
    stream->capacity = static_cast<std::size_t>(sound->rate);  // one second ahead
    stream->ring.resize(stream->capacity * sound->channels);
    sound->stream = std::move(stream);
    return sound;
  }
  std::vector<std::int16_t> samples;
  std::size_t got = DecodeWholeVorbis(stream->vorbis, sound->channels, sound->frames, samples);
  ov_clear(&stream->vorbis);
  CloseDataFile(file);
  if (got == 0) return nullptr;
  sound->frames = static_cast<std::int64_t>(got);
  sound->samples = std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
  return sound;
}

// Ogg streams begin with "OggS"; anything else is taken for a WAV.
bool IsOggFile(const char* path) {
  int file = OpenDataFile(path);
  if (file == 0) return false;
  char magic[4] = {};
  bool ogg = ReadDataFile(magic, 1, 4, file) == 4 && std::memcmp(magic, "OggS", 4) == 0;
  CloseDataFile(file);
  return ogg;
}

void ReleaseStream(Stream& stream) {
  std::lock_guard<std::mutex> decoderHold(stream.decoderLock);
  if (stream.decoderOpen) {
    ov_clear(&stream.vorbis);
    CloseDataFile(stream.file);
    stream.decoderOpen = false;
  }
}

int PlayLocked(Sound& sound, int playMode, bool fromTop) {
  int pick = -1;
  for (std::size_t i = 0; i < sound.voices.size(); ++i) {
    if (!sound.voices[i].playing) {
      pick = static_cast<int>(i);
      break;
    }
  }
  if (pick < 0) {
    pick = 0;
    for (std::size_t i = 1; i < sound.voices.size(); ++i) {
      if (sound.voices[i].startOrder < sound.voices[pick].startOrder) pick = static_cast<int>(i);
    }
  }
  Voice& voice = sound.voices[pick];
  voice.playing = true;
  voice.loop = playMode == SOUND_PLAY_LOOP;
  voice.startOrder = ++startCounter;
  voice.pan = sound.pan;
  voice.volume = sound.volume;
  voice.frequency = sound.frequency;
  if (fromTop) {
    voice.position = 0;
    voice.fraction = 0;
  }
  sound.lastVoice = pick;
  if (sound.stream) {
    sound.stream->wanted = true;
    sound.stream->looping = voice.loop;
  }
  return pick;
}

template <typename Action>
int WithSound(int handle, Action action) {
  std::lock_guard<std::mutex> hold(mixLock);
  Sound* sound = Find(handle);
  if (!sound) return -1;
  return action(*sound);
}

}  // namespace

// ---- kit life cycle ----
void KitAudioStart() {
  if (device != 0) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound: the game goes on silent
  SDL_AudioSpec want{};
  want.freq = KIT_AUDIO_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = AudioCallback;
  SDL_AudioSpec have{};
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  refillRunning = true;
  refillThread = std::thread(RefillLoop);
  SDL_PauseAudioDevice(device, 0);
}

void KitAudioStop() {
  if (device != 0) {
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (refillRunning) {
    refillRunning = false;
    WakeRefill();
    refillThread.join();
  }
  DeleteAllSoundHandles();
}

void KitAudioSetPaused(bool paused) {
  if (device != 0) SDL_PauseAudioDevice(device, paused ? 1 : 0);
  KitMoviesSetPaused(paused);
}

// ---- pushed sounds (the movie's sound) ----
int KitCreatePushedSound(int rate, int channels, int capacityFrames) {
  if (rate < 1000 || rate > 192000 || channels < 1 || channels > 2 || capacityFrames < 2) return -1;
  auto sound = std::make_unique<Sound>();
  sound->rate = rate;
  sound->channels = channels;
  sound->frequency = rate;
  sound->frames = 0;
  sound->stream = std::make_shared<Stream>();
  sound->stream->pushed = true;
  sound->stream->capacity = static_cast<std::size_t>(capacityFrames);
  sound->stream->ring.resize(sound->stream->capacity * channels);
  sound->voices.resize(1);
  std::lock_guard<std::mutex> hold(mixLock);
  return Store(std::move(sound));
}

int KitPushSoundFrames(int handle, const std::int16_t* frames, int count) {
  return WithSound(handle, [&](Sound& sound) {
    if (!sound.stream || !sound.stream->pushed) return -1;
    Stream& stream = *sound.stream;
    int room = static_cast<int>(stream.capacity - stream.count);
    int n = std::min(room, count);
    for (int i = 0; i < n; ++i) {
      std::size_t slot = (stream.readAt + stream.count + i) % stream.capacity;
      std::memcpy(&stream.ring[slot * sound.channels], frames + i * sound.channels,
                  sizeof(std::int16_t) * sound.channels);
    }
    stream.count += n;
    stream.pushedTotal += n;
    sound.frames = stream.pushedTotal;
    return n;
  });
}

int KitEndPushedSound(int handle) {
  return WithSound(handle, [](Sound& sound) {
    if (!sound.stream || !sound.stream->pushed) return -1;
    sound.stream->ended = true;
    return 0;
  });
}

std::int64_t KitSoundFramesPlayed(int handle) {
  std::lock_guard<std::mutex> hold(mixLock);
  Sound* sound = Find(handle);
  if (!sound || !sound->stream) return -1;
  return sound->stream->consumed;
}

// ---- sound handles ----
void SetSoundStorageMode(int mode) { storageMode = mode; }

int LoadSoundFile(const char* path, int copies, int) {
  if (!path) return -1;
  std::unique_ptr<Sound> sound;
  if (IsOggFile(path)) {
    sound = LoadVorbisSound(path, storageMode != 0);
  } else {
    std::vector<std::uint8_t> bytes;
    if (ReadWholeDataFile(path, bytes, std::size_t{256} << 20)) sound = LoadWavSound(bytes);
  }
  if (IsKitTraceEnabled()) KitTrace("sound load %s %s", path, sound ? "ok" : "missing");
  if (!sound) return -1;
  sound->frequency = sound->rate;
  sound->voices.resize(sound->stream ? 1 : static_cast<std::size_t>(std::clamp(copies, 1, MAX_COPIES)));
  std::lock_guard<std::mutex> hold(mixLock);
  return Store(std::move(sound));
}

int DeleteSoundHandle(int handle) {
  std::unique_ptr<Sound> gone;
  {
    std::lock_guard<std::mutex> hold(mixLock);
    if (!Find(handle)) return -1;
    gone = std::move(sounds[handle - 1]);
  }
  // The refill thread may still hold the stream for a moment; it keeps its
  // own reference, and the decoder is closed under its lock.
  if (gone->stream) ReleaseStream(*gone->stream);
  return 0;
}

void DeleteAllSoundHandles() {
  std::size_t count;
  {
    std::lock_guard<std::mutex> hold(mixLock);
    count = sounds.size();
  }
  for (std::size_t i = 1; i <= count; ++i) DeleteSoundHandle(static_cast<int>(i));
}

int PlaySoundHandle(int handle, int playMode, int fromTop) {
  Sound* sound;
  {
    std::lock_guard<std::mutex> hold(mixLock);
    sound = Find(handle);
    if (!sound) return -1;
    if (IsKitTraceEnabled()) {
      KitTrace("sound play %d mode %d pan %d volume %d frequency %d", handle, playMode, sound->pan, sound->volume,
               sound->frequency);
    }
    if (!sound->stream) {
      PlayLocked(*sound, playMode, fromTop != 0);
      return 0;
    }
    if (sound->stream->pushed || !fromTop) {
      PlayLocked(*sound, playMode, false);
      return 0;
    }
  }
  // A streamed sound from the top: move its decoder first, then start the
  // voice with the first chunk already decoded so it starts without a gap.
  SeekStream(*sound, 0, playMode == SOUND_PLAY_LOOP);
  {
    std::lock_guard<std::mutex> hold(mixLock);
    PlayLocked(*sound, playMode, true);
  }
  RefillStream(*sound->stream, sound->channels);
  WakeRefill();
  return 0;
}

int StopSoundHandle(int handle) {
  return WithSound(handle, [](Sound& sound) {
    for (Voice& voice : sound.voices) voice.playing = false;
    if (sound.stream && !sound.stream->pushed) sound.stream->wanted = false;
    return 0;
  });
}

int CheckSoundHandlePlaying(int handle) {
  return WithSound(handle, [](Sound& sound) {
    for (const Voice& voice : sound.voices) {
      if (voice.playing) return 1;
    }
    return 0;
  });
}

// A play setting: staged on the handle for later starts and applied to the
// copy started last.
int SetPlaySetting(int handle, int Sound::*staged, int Voice::*live, int value) {
  return WithSound(handle, [=](Sound& sound) {
    sound.*staged = sound.voices[sound.lastVoice].*live = value;
    return 0;
  });
}
int GetPlaySetting(int handle, int Sound::*staged) {
  return WithSound(handle, [=](Sound& sound) { return sound.*staged; });
}

int SetSoundHandlePan(int pan, int handle) {
  return SetPlaySetting(handle, &Sound::pan, &Voice::pan, std::clamp(pan, -10000, 10000));
}
int GetSoundHandlePan(int handle) { return GetPlaySetting(handle, &Sound::pan); }
int SetSoundHandleVolume(int volume, int handle) {
  return SetPlaySetting(handle, &Sound::volume, &Voice::volume, std::clamp(volume, 0, 255));
}
int GetSoundHandleVolume(int handle) { return GetPlaySetting(handle, &Sound::volume); }
int SetSoundHandleFrequency(int hz, int handle) {
  return SetPlaySetting(handle, &Sound::frequency, &Voice::frequency, std::clamp(hz, 100, 192000));
}
int GetSoundHandleFrequency(int handle) { return GetPlaySetting(handle, &Sound::frequency); }
int ResetSoundHandleFrequency(int handle) {
  int rate = GetPlaySetting(handle, &Sound::rate);
  return rate < 0 ? -1 : SetPlaySetting(handle, &Sound::frequency, &Voice::frequency, rate);
}

int SetSoundHandleLoopStart(int milliseconds, int handle) {
  if (IsKitTraceEnabled()) KitTrace("sound loop start %d ms %d", handle, milliseconds);
  return WithSound(handle, [milliseconds](Sound& sound) {
    std::int64_t frame = MillisecondsToFrames(std::max(milliseconds, 0), sound.rate);
    sound.loopStartFrame = frame < sound.frames ? frame : 0;
    if (sound.stream) {
      // Keep the reported position continuous under the new loop rule.
      Stream& stream = *sound.stream;
      stream.loopStart = sound.loopStartFrame;
      std::int64_t now = FollowLoop(stream.startFrame, stream.consumed, sound.frames, sound.loopStartFrame,
                                    stream.looping);
      stream.startFrame = now;
      stream.consumed = 0;
    }
    return 0;
  });
}

int GetSoundHandlePosition(int handle) {
  return WithSound(handle, [](Sound& sound) {
    if (sound.stream) {
      const Stream& stream = *sound.stream;
      if (stream.pushed) return FramesToMilliseconds(stream.consumed, sound.rate);
      return FramesToMilliseconds(FollowLoop(stream.startFrame, stream.consumed, sound.frames,
                                             sound.loopStartFrame, stream.looping),
                                  sound.rate);
    }
    const Voice& voice = sound.voices[sound.lastVoice];
    return FramesToMilliseconds(static_cast<std::int64_t>(voice.position >> 32), sound.rate);
  });
}

int SetSoundHandlePosition(int milliseconds, int handle) {
  Sound* sound;
  std::int64_t frame;
  bool loop;
  {
    std::lock_guard<std::mutex> hold(mixLock);
    sound = Find(handle);
    if (!sound) return -1;
    frame = std::clamp<std::int64_t>(MillisecondsToFrames(milliseconds, sound->rate), 0, sound->frames);
    if (!sound->stream) {
      sound->voices[sound->lastVoice].position = static_cast<std::uint64_t>(frame) << 32;
      return 0;
    }
    if (sound->stream->pushed) return -1;
    loop = sound->stream->looping;
  }
  SeekStream(*sound, frame, loop);
  RefillStream(*sound->stream, sound->channels);
  return 0;
}

int GetSoundHandleLength(int handle) {
  return WithSound(handle, [](Sound& sound) { return FramesToMilliseconds(sound.frames, sound.rate); });
}

std::int64_t GetSoundHandleFrames(int handle) {
  std::lock_guard<std::mutex> hold(mixLock);
  Sound* sound = Find(handle);
  return sound ? sound->frames : -1;
}

void RenderKitAudio(float* out, int frames) {
  if (!refillRunning) RefillAllStreams();
  // Render in device-sized blocks so a stream refilled between them plays as
  // it would on the device.
  while (frames > 0) {
    int block = std::min(frames, 1024);
    {
      std::lock_guard<std::mutex> hold(mixLock);
      MixLocked(out, block);
    }
    out += block * 2;
    frames -= block;
    if (!refillRunning) RefillAllStreams();
  }
}
