// Pending: the entity table and its Parts (listed in docs/PENDING.md).
#include <cstring>

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"

EntityRecord* entityTable = nullptr;
int screenModeInForce = 0;
int resolutionInForce = 0;

// Until the entity table arrives: allocate once, clear the table and the few
// counters every mode starts from.
void ResetWorld(int) {
  static EntityRecord table[ENTITY_SLOTS];
  entityTable = table;
  std::memset(table, 0, sizeof table);
  passCounter = 0;
  modeTimer = 0;
  gameOverTimer = 0;
  continuePromptTimer = 0;
  eventId = 0;
  eventTime = 0;
}
int SpawnEntity(int, double, double, int) { return 0; }
void UpdateEntities() {}
void ClearAiValues(int slot) {
  if (slot >= 0 && slot < ENTITY_SLOTS) std::memset(entityTable[slot].aiValues, 0, sizeof entityTable[slot].aiValues);
}
// Until the entity table arrives: the heroine defaults of the fields the
// provisional record has, and the maxima without any upgrade.
void InitPlayerEntity(int slot) {
  if (slot < 0 || slot >= ENTITY_SLOTS) return;
  EntityRecord& entity = entityTable[slot];
  entity.typeCode = 1;
  entity.hp = entity.maxHp = 50;
  entity.facing = 1;
}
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
void QueueNotification(int, int) {}
int brTime = 0;
int roomResetTime = 0;
int pmap = 0;
int rankDecayHold = 0;
