// Music: one streamed track at a time, looped from its loop point, with the
// per-frame upkeep of its volume and pitch.
#pragma once

#include <cstdint>

constexpr int MUSIC_TRACKS = 100;

extern int bgmHandle;
extern int currentBgm;  // -1 forces the next request to restart
extern int lastBgm;
extern int bgmLoopStarts[MUSIC_TRACKS];  // milliseconds from the track's start
extern double bgmFadeIn;
extern int bgmFadeOut;
extern int bgmFadeSpeed;
extern double bgmVolumeScale;
extern double bgmPitchOffset;
extern double bgmPitchScale;
extern double bgmTempo;
extern std::uint8_t bgmLocked;
extern int bgmSwitchTimer;
extern int queuedBgm;
extern int noBgm;
extern int jingleMuteTimer;
extern int gotItemId;

// The running fades, jingles and switches back to 0 (world reset); the
// track in force and the volume, pitch and tempo factors stay.
void ResetMusicState();

void PlayMusic(int track);
void StopMusic();
// Lets the world rules open help card `card` eight steps from now.
void ScheduleHelpCard(int card);
int GetRoomMusicTrack();
void PlayRoomMusic();
void PlayRoomMusicAndMarkTodo();
void SetMusicVolume(int volume);
double GetMusicVolumeScale();
void UpdateMusic();
// The path of a track's stream.
void FormatMusicPath(int track, char* path, int size);
