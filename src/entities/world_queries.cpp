// World queries asked by every subsystem.
#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"

bool IsSkippingCutscene() { return gameMode == GAME_MODE_PLAY && skipRamp > 260 && eventId > 0; }

int GetPlayMode() { return playMode; }
