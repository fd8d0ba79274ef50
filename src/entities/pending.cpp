// Pending: the entity table and its Parts (listed in docs/PENDING.md).
#include <cstring>

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/save_files.h"

int screenModeInForce = 0;
int resolutionInForce = 0;

// Until the world reset arrives: clear the table and the few counters every
// mode starts from.
void ResetWorld(int) {
  std::memset(entityTable, 0, sizeof(EntityRecord) * ENTITY_SLOTS);
  passCounter = 0;
  modeTimer = 0;
  gameOverTimer = 0;
  continuePromptTimer = 0;
  eventId = 0;
  eventTime = 0;
}
void UpdateEntities() {}
// Until the progression queries arrive: the maxima without any upgrade.
int GetPlayerMaxHp() { return 50; }
int GetPlayerMaxMp() { return 4000; }
void ResetCameraZoom() {}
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
