// Pending: sound effects and music (listed in docs/PENDING.md).
#include "core/sound.h"

int currentBgm = 0;

void PlaySoundEffect(int, double) {}
void StopSoundEffect(int) {}
void StopMusic() {}
void UpdateMusic() {}

#include "resources/resources.h"

int LoadSoundGroup() { return 0; }
int ReadLoopPoints() { return 0; }
