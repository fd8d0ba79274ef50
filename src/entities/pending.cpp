// Pending: the entity table and its Parts (listed in docs/PENDING.md).
#include <climits>

#include "core/math_random.h"
#include "entities/entities.h"

void OpenWarpMenu() {}
void DrawGaugesBesidePlayer() {}
void UpdateQuickItemRing() {}
// Until hit resolution arrives: a terrain hit takes its damage from hp, as
// it does from an ordinary enemy outside events; other hits do nothing.
void ResolveHit(int victim, int source, int fromEffect) {
  EntityRecord* entity = EntityPtr(victim);
  if (!entity || fromEffect != 0 || source >= 0) return;
  const long long hp = static_cast<long long>(entity->hp) + source;
  entity->hp = hp < 0 ? 0 : static_cast<int>(hp);
}
void HitEntityWithAttacks(int) {}
// Until damage arrives: the damage, truncated, comes off hp.
void ApplyDamage(int slot, double damage, bool, int, int) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  const long long hp = static_cast<long long>(entity->hp) - TruncToInt(damage);
  entity->hp = hp < INT_MIN ? INT_MIN : static_cast<int>(hp);
}
void AddCastGauge(int, int) {}
void UpdatePlayerControl(int) {}
// Until the player attacks arrive: invincible while godMode is not 0.
bool IsInvincible(int slot) { return EntityView(slot).godMode != 0; }
// Until hit resolution arrives: the knock-back simply ends.
void ClearMeleeKnockback(int slot) {
  if (EntityRecord* entity = EntityPtr(slot)) entity->meleeK = 0.0;
}
