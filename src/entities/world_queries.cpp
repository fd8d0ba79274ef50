// World queries asked by every subsystem.
#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"

int skipRamp = 0;
int playMode = 0;

bool IsSkippingCutscene() { return gameMode == GAME_MODE_PLAY && skipRamp > 260 && eventId > 0; }

int GetPlayMode() { return playMode; }
