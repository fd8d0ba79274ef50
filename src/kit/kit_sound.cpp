// Kit sound: our own mixer on an SDL audio device.
#include "kit/kit_sound.h"

#include "kit/kit_internal.h"

void KitAudioStart() {}
void KitAudioStop() {}
void KitAudioSetPaused(bool) {}
