// Sound effects and streamed music.
#pragma once

extern int currentBgm;

void PlaySoundEffect(int id, double frequencyFactor);
void StopSoundEffect(int id);
void StopMusic();
void UpdateMusic();
