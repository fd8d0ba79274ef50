// World queries asked by every subsystem.
#include <cmath>

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"
#include "world/world.h"

int skipRamp = 0;
int playMode = 0;

bool IsSkippingCutscene() { return gameMode == GAME_MODE_PLAY && skipRamp > 260 && eventId > 0; }

int GetPlayMode() { return playMode; }

// Unlike the collision test this floors, so a point just left of or above the
// map lies outside it and has no code.
int GetEventTileAt(int x, int y) {
  return GetEventCell(static_cast<int>(std::floor(x / 64.0)), static_cast<int>(std::floor(y / 64.0)));
}
