// Pending: the entity table and its Parts (listed in docs/PENDING.md).
#include <cstring>

#include "core/frame_dispatcher.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/save_files.h"

int screenModeInForce = 0;
int resolutionInForce = 0;

// Until the world reset arrives: clear the tables, the saved game and the
// few counters every mode starts from, then set up the heroine and load the
// start area, so play begins in area 8 as it will.
void ResetWorld(int allocate) {
  std::memset(entityTable, 0, sizeof(EntityRecord) * ENTITY_SLOTS);
  std::memset(effectTable, 0, sizeof(EffectRecord) * EFFECT_SLOTS);
  if (allocate == 0) saveRecord = saveTemplate;
  passCounter = 0;
  currentArea = 8;
  modeTimer = 0;
  worldHeld = 0;
  frame = 0;
  gameOverTimer = 0;
  continuePromptTimer = 0;
  eventId = 0;
  eventTime = 0;
  roomTime = 0;
  roomResetTime = 0;
  pmap = 0;
  rankDecayHold = 0;
  roomChangeEnabled = 1;
  InitPlayerEntity(0);
  LoadArea(currentArea);
}
void UpdateEntities() {}
// Until the progression queries arrive: the maxima without any upgrade.
int GetPlayerMaxHp() { return 50; }
int GetPlayerMaxMp() { return 4000; }
void ResetCameraZoom() {}
ZoomCap zoomCap{};
void OpenWarpMenu() {}
void DrawGaugesBesidePlayer() {}
void UpdateQuickItemRing() {}
void DrawStatusNotices() {}
bool HasStatusEffect(int, int) { return false; }
// Until the progression queries arrive: the stored flag, the stored difficulty
// held within 0..5 and the background tests.
int GetEventFlag(int id) { return id >= 256 && id <= 767 ? saveRecord.eventFlags[id - 256] : 0; }
int GetDifficulty() { return saveRecord.difficulty < 0 ? 0 : (saveRecord.difficulty > 5 ? 5 : saveRecord.difficulty); }
bool IsBackgroundId(int id) { return saveRecord.backgroundId == id; }
bool IsSilhouetteBackground() { return saveRecord.backgroundId == 56; }
int QueueNotification(int, int) { return 0; }
int brTime = 0;
int rankDecayHold = 0;
