// Pending: events and dialogue (listed in docs/PENDING.md).
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/save_files.h"
#include "world/world.h"

// Stand-in until the world rules are built: of their steps, the rank hold's
// countdown, the challenge driver, the boss rush's start at mode frame 3,
// the room counters, the arena flash, at mode frame 5 the saved game read or
// the heroine placed on her start tile, and at mode frame 10 the opening of
// a new story game.
void UpdateStageRules() {
  if (rankDecayHold > 0) rankDecayHold -= 1;
  UpdateChallengeMode();
  if (playMode == 2 && modeTimer == 3) StartBossRush();
  roomResetTime += 1;
  roomTime += 1;
  if (eventId <= 0) pmap += 1;
  // An arena's white entry flash dies away (the arena state's advance in
  // zone 30 waits for the world rules).
  if (eventId != 119) {
    if (atArea == 6 && whiteF > 0) whiteF -= 15;
    if (atArea == 30) whiteF = std::max(whiteF - 15, 0);
  }
  // A new story game plays its opening first.
  if (saveRecord.chapter == 0 && modeTimer == 10 && GetPlayMode() == 0) StartEvent(99);
  if (modeTimer == 5) {
    talkBoxY = 900;
    if (loadSaveOnStart != 0 && ReadSaveSlot(1, saveSlot) != 0) return;
    PlacePlayerAtStartTile();
  }
}
// The world rules own the tile fade; until they step it, only the side
// volleys' end writes its target.
int tileFadeTarget = 0;
