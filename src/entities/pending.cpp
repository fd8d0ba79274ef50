// Pending: the entity table and its Parts (listed in docs/PENDING.md).
#include <cstring>

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"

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
void ClearAiValues(int slot) {
  if (EntityRecord* entity = EntityPtr(slot)) std::memset(entity->aiValues, 0, sizeof entity->aiValues);
}
// Until the progression queries arrive: the maxima without any upgrade.
int GetPlayerMaxHp() { return 50; }
int GetPlayerMaxMp() { return 4000; }
void ResetHueFades() {}
void ResetCameraZoom() {}
bool IsWorldFrozen() { return worldHeld != 0 || speedFrozen != 0 || gameOverTimer > 0; }
int GetPlayerRoomCoord(int axis) {
  const EntityRecord& heroine = entityTable[0];
  return axis != 0 ? static_cast<int>(heroine.x / 1280) : static_cast<int>(heroine.y / 720);
}
double GetExploredFraction(int) { return 0.0; }
int GetEventTileAt(int, int) { return 0; }
void DrawGaugesBesidePlayer() {}
void UpdateQuickItemRing() {}
void DrawStatusNotices() {}
bool HasStatusEffect(int, int) { return false; }
bool IsEntityUnderwater(int, int) { return false; }
int GetEventFlag(int) { return 0; }
int QueueNotification(int, int) { return 0; }
int brTime = 0;
