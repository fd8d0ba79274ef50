// The sound slots: one kit sound handle per sound effect id.
#pragma once

#include "core/sound_effects.h"

// Kit sound handle per id; 0 for the ids without a file (and before mode 4),
// the kit's -1 for a file that is missing.
extern int soundHandles[SOUND_SLOTS];

// The file name of an id under "pack/wav/" (without ".wav"), or nullptr for
// the ids that have none.
const char* GetSoundSlotName(int id);
