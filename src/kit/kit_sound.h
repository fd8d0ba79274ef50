// Kit sound services: sound handles over our own mixer (48 kHz stereo).
//
// A sound handle holds one sound (WAV, or Ogg Vorbis) and a number of buffer
// copies; each copy is one voice, so a handle of three copies can sound three
// times at once. The mixer is deterministic: the same calls and the same
// rendered lengths give the same samples, on a device or in RenderKitAudio.
#pragma once

#include <cstdint>

constexpr int KIT_AUDIO_RATE = 48000;

// Play modes of PlaySoundHandle.
constexpr int SOUND_PLAY_BACKGROUND = 1;  // once, without waiting
constexpr int SOUND_PLAY_LOOP = 3;

// 0: every sound loaded afterwards is decoded whole into memory.
// 3 (any other value): an Ogg Vorbis sound stays in its file and is decoded
// while it plays, ahead of the mixer, by the kit's refill thread. WAV sounds
// are raw samples already and always load into memory.
void SetSoundStorageMode(int mode);
// A handle (never 0), or -1 when the file is missing or not a sound we read.
// copies is the number of buffer copies, 1..32 (values out of range are
// clamped). unused stands for the kit's reserved argument.
int LoadSoundFile(const char* path, int copies = 1, int unused = -1);
int DeleteSoundHandle(int handle);
void DeleteAllSoundHandles();

// Starts the next copy: an idle one, else the one started longest ago. With
// fromTop 1 it starts from the beginning; 0 resumes a stopped copy where it
// stopped. A streamed sound has one voice whatever its copy count.
int PlaySoundHandle(int handle, int playMode, int fromTop = 1);
// Stops every copy of the handle.
int StopSoundHandle(int handle);
// 1 while any copy sounds, 0 when none, -1 for an invalid handle.
int CheckSoundHandlePlaying(int handle);

// The setters act on the copy started last and on every later start.
// pan -10000..10000, right positive: hundredths of a decibel by which the
// other side is lowered (pan 600 lowers the left side by 6 dB).
int SetSoundHandlePan(int pan, int handle);
int GetSoundHandlePan(int handle);
// volume 0..255: the amplitude is volume / 255 (linear in amplitude, so half
// the value is 6 dB quieter and 0 is silence).
int SetSoundHandleVolume(int volume, int handle);
int GetSoundHandleVolume(int handle);
// The playing rate in Hz (100..192000 after clamping). Played by resampling,
// so pitch and speed change together: twice the rate is half the length.
int SetSoundHandleFrequency(int hz, int handle);
int GetSoundHandleFrequency(int handle);
// Back to the sound's own rate.
int ResetSoundHandleFrequency(int handle);
// When a looped play passes the end it goes on at this many milliseconds
// from the start (sample-exact: no gap, no repeated sample).
int SetSoundHandleLoopStart(int milliseconds, int handle);
// Position of the copy started last, in milliseconds of the sound.
int GetSoundHandlePosition(int handle);
int SetSoundHandlePosition(int milliseconds, int handle);
// Length of the sound in milliseconds; -1 for an invalid handle.
int GetSoundHandleLength(int handle);
// Length in sample frames at the sound's own rate; -1 for an invalid handle.
std::int64_t GetSoundHandleFrames(int handle);

// Mixes the next frames into out (interleaved stereo floats, -1..1) as the
// device would. For tests and tools while the kit's device is not open; a
// streamed sound is refilled on the calling thread first.
void RenderKitAudio(float* out, int frames);
