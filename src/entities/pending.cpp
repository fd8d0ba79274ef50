// Pending: the entity table and its Parts (listed in docs/PENDING.md).
#include "entities/entities.h"

void UpdateEntities() {}
void DrawGaugesBesidePlayer() {}
void UpdateQuickItemRing() {}
void DrawStatusNotices() {}
int brTime = 0;
// Until hit resolution arrives: a terrain hit takes its damage from hp, as
// it does from an ordinary enemy outside events; other hits do nothing.
void ResolveHit(int victim, int source, int fromEffect) {
  EntityRecord* entity = EntityPtr(victim);
  if (!entity || fromEffect != 0 || source >= 0) return;
  const long long hp = static_cast<long long>(entity->hp) + source;
  entity->hp = hp < 0 ? 0 : static_cast<int>(hp);
}
