// World queries asked by every subsystem.
#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

bool IsWorldFrozen() {
  return worldHeld > 0 || questionBox.id > 0 || gameOverTimer > 0 || magicSelector < 0 || savePromptState > 0 ||
         warpMenuOpen > 0 || messageBox.timer > 0 || (talkBoxOpen > 0 && talkWithoutFreeze == 0) ||
         speedFrozen > 0 || helpCardId > 0 || itemRingOpen != 0 || cutInTimer > 0 ||
         (helpPopupTimer > 0 && bossRushActive > 0) || editMode == 7;
}

bool IsSkippingCutscene() { return gameMode == GAME_MODE_PLAY && skipRamp > 260 && eventId > 0; }

// While an area exit is pending the heroine counts as still in the room she
// left from. The answer may lie outside the room grid: callers that index a
// room table check it first.
int GetPlayerRoomCoord(int axis) {
  const EntityRecord& heroine = EntityView(0);
  if (axis != 0) return areaWarpTarget > 0 ? areaWarpFromX / 1280 : TruncToInt(heroine.x / 1280);
  return areaWarpTarget > 0 ? areaWarpFromY / 720 : TruncToInt(heroine.y / 720);
}

double GetExploredFraction(int area) {
  if (area < 0 || area >= AREA_COUNT) return 0.0;
  int rooms = 0, marked = 0;
  for (int x = 0; x < ROOM_COLUMNS; ++x) {
    for (int y = 0; y < ROOM_ROWS; ++y) {
      if (areaMap.roomTypes[x][y] <= 0) continue;
      ++rooms;
      if (saveRecord.roomMarks[area][x][y] > 0) ++marked;
    }
  }
  return rooms > 0 ? static_cast<double>(marked) / rooms : 0.0;
}

int GetPlayMode() { return playMode; }

// Unlike the collision test this floors, so a point just left of or above the
// map lies outside it and has no code.
int GetEventTileAt(int x, int y) {
  return GetEventCell(static_cast<int>(std::floor(x / 64.0)), static_cast<int>(std::floor(y / 64.0)));
}
