// Block triggers: story blocks that open on event flags, the countdown and
// arena gates, the gates a scene closes and the crumbling chains.
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/tile_scan.h"
#include "world/world.h"

namespace {

bool Done(int id) { return GetEventFlag(id) > 0; }

// Whether a story block of this code opens now; false for other codes.
bool StoryBlockOpens(int code) {
  switch (code) {
    case 235: return Done(266);
    case 236: return Done(270) && Done(269);
    case 111: return missionActive <= 0;
    case 239: return Done(286);
    case 43: return Done(261) && Done(256);
    case 108: return Done(345) && bossBattle <= 0;
    case 110: return roomTime < 60 && Done(372) && bossBattle <= 0 && bossRushActive <= 0 && eventId <= 0;
    default: return false;
  }
}

void Open(int column, int row) { BreakBlock(column, row, false); }
void Close(int column, int row) { SetBrokenBlockCell(column, row, 0); }

void SpawnGateSmoke(int column, int row) {
  for (int j = 0; j < 2; ++j) {
    const int speed = RandomInt(0, 90);
    const int angle = RandomInt(0, 180);
    const int size = RandomInt(0, 10);
    SpawnEffect(1.0, -1, 0, column * 64 + 32, row * 64 + 32, size * 0.1 + 2, speed * 0.1 + 5, angle + 180 * j, 255, 21,
                97, 0, 0, 99996, 1, 0, 0);
  }
}

// Code 10 in area 8 after event 405: open only in background 104 while no
// event runs; closing it lifts the heroine above the screen's last rows.
void RunShutterBlock(int column, int row, bool broken) {
  const bool open = saveRecord.backgroundId == 104 && eventId <= 0;
  if (!broken && open) Open(column, row);
  if (broken && !open) {
    Close(column, row);
    EntityRecord& heroine = entityTable[0];
    const double lowest = 560.0 - camY;
    if (heroine.y > lowest) heroine.y = lowest;
  }
}

void RunArenaGate(int column, int row, bool broken) {
  if (!broken && bossBattle <= 0 && (arenaState < 1 || arenaState == 100)) Open(column, row);
  if (broken && (bossBattle > 0 || (arenaState > 0 && arenaState <= 99))) {
    SpawnGateSmoke(column, row);
    Close(column, row);
  }
}

// A crumbling block counts on from 1 to 7 and on the step to 7 breaks its
// intact neighbours of the same code; neighbours off the grid read empty.
void RunCrumbling(int column, int row, int code, int b) {
  if (column > 498 || b <= 0 || b >= 7) return;
  SetBrokenBlockCell(column, row, b + 1);
  if (b + 1 != 7) return;
  const int neighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& n : neighbours) {
    const int c = column + n[0], r = row + n[1];
    if (GetEventCell(c, r) == code && GetBrokenBlockCell(c, r) <= 0) BreakBlock(c, r, true);
  }
}

}  // namespace

void RunBlockTriggers() {
  if (worldHeld > 0) return;
  const bool shutters = currentArea == 8 && Done(405);
  // Every trigger is a code: the empty tiles have nothing to run.
  ForEachEventTile(GetTileWindow(22, 15), [&](int column, int row, int code, int, int) {
    const int b = GetBrokenBlockCell(column, row);
    const bool broken = b > 0;
    if (StoryBlockOpens(code)) {
      if (!broken) Open(column, row);
      return;
    }
    switch (code) {
      case 10:
        if (shutters) RunShutterBlock(column, row, broken);
        break;
      case 237:
        if (!broken && countdownTimer < 1) Open(column, row);
        if (broken && countdownTimer > 0) Close(column, row);
        break;
      case 238:
        if (broken && countdownTimer < 1) Close(column, row);
        break;
      case 176:
        if (closeGateTiles) {
          Close(column, row);
          SetCollisionShapeCell(column, row, 1);
          mapModified = 1;
        }
        break;
      case 160: RunArenaGate(column, row, broken); break;
      case 3:
      case 6: RunCrumbling(column, row, code, b); break;
      default: break;
    }
  });
}
