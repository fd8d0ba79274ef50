// Pending: sound effects and music (listed in docs/PENDING.md).
#include "core/sound.h"

int currentBgm = 0;
int lastBgm = 0;

void PlaySoundEffect(int, double) {}
void StopSoundEffect(int) {}
// Until the music arrives: only the record of the track in force.
void PlayMusic(int track) { lastBgm = currentBgm = track; }
void StopMusic() {}
void UpdateMusic() {}

#include "resources/resources.h"

int LoadSoundGroup() { return 0; }
int ReadLoopPoints() { return 0; }
