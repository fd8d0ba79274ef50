// Sound effects and streamed music.
#pragma once

extern int currentBgm;
// The track last started (kept in the saved game); -1 after a load.
extern int lastBgm;

void PlaySoundEffect(int id, double frequencyFactor);
void StopSoundEffect(int id);
void PlayMusic(int track);
void StopMusic();
void UpdateMusic();
