// Pending: the entity table and its Parts (listed in docs/PENDING.md).
#include <cstring>

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"

void UpdateEntities() {}
void ClearAiValues(int slot) {
  if (EntityRecord* entity = EntityPtr(slot)) std::memset(entity->aiValues, 0, sizeof entity->aiValues);
}
void ResetHueFades() {}
bool IsWorldFrozen() { return worldHeld != 0 || speedFrozen != 0 || gameOverTimer > 0; }
int GetPlayerRoomCoord(int axis) {
  const EntityRecord& heroine = entityTable[0];
  return axis != 0 ? static_cast<int>(heroine.x / 1280) : static_cast<int>(heroine.y / 720);
}
double GetExploredFraction(int) { return 0.0; }
void DrawGaugesBesidePlayer() {}
void UpdateQuickItemRing() {}
void DrawStatusNotices() {}
bool IsEntityUnderwater(int, int) { return false; }
int brTime = 0;
// Until hit resolution arrives: a terrain hit takes its damage from hp, as
// it does from an ordinary enemy outside events; other hits do nothing.
void ResolveHit(int victim, int source, int fromEffect) {
  EntityRecord* entity = EntityPtr(victim);
  if (!entity || fromEffect != 0 || source >= 0) return;
  const long long hp = static_cast<long long>(entity->hp) + source;
  entity->hp = hp < 0 ? 0 : static_cast<int>(hp);
}
