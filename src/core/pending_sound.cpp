// Pending: sound effects and music (listed in docs/PENDING.md).
#include "core/sound.h"

int currentBgm = 0;

void PlaySoundEffect(int, double) {}
void StopSoundEffect(int) {}
void StopMusic() {}
void UpdateMusic() {}
