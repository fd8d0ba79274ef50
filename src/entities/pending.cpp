// Pending: the entity table and its Parts (listed in docs/PENDING.md).
#include <climits>

#include "core/math_random.h"
#include "entities/entities.h"

ZoomCap zoomCap{};
void DrawStatusNotices() {}
// Until hit resolution arrives: a terrain hit takes its damage from hp, as
// it does from an ordinary enemy outside events; other hits do nothing.
void ResolveHit(int victim, int source, int fromEffect) {
  EntityRecord* entity = EntityPtr(victim);
  if (!entity || fromEffect != 0 || source >= 0) return;
  const long long hp = static_cast<long long>(entity->hp) + source;
  entity->hp = hp < 0 ? 0 : static_cast<int>(hp);
}
void RandomizeNpcLook(int) {}


void DefeatEntity(int) {}
void UpdateDefeatFlyOff(int) {}
void StartBossDefeatBurst(int) {}
void RecordBossGrade(int) {}
// Until the boss defeat sequence arrives: its runs are counted per slot.
int bossSequenceRuns[ENTITY_SLOTS] = {};
void BossDefeatSequence(int slot) {
  if (slot >= 0 && slot < ENTITY_SLOTS) bossSequenceRuns[slot] += 1;
}
void HitEntityWithAttacks(int) {}
void HitPlayerWithBullets(int) {}
void HitPlayerByContact(int) {}
void PushEntitiesApart(int) {}
void UpdateTownsfolkIdle(int) {}
void EndBossBattle() {}
// Until damage arrives: the damage, truncated, comes off hp.
void ApplyDamage(int slot, double damage, bool, int, int) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  const long long hp = static_cast<long long>(entity->hp) - TruncToInt(damage);
  entity->hp = hp < INT_MIN ? INT_MIN : static_cast<int>(hp);
}
void AddCastGauge(int, int) {}
// Until the status effects arrive: the timer only, with the two rules that
// keep a status off (props take none, a running regeneration is not restarted).
void SetStatusEffect(int, int slot, int status, int frames) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity || status < 0 || status > 42 || entity->typeCode == PROP_TYPE) return;
  if (status == 13 && entity->statusTimers[13] >= 5) return;
  entity->statusTimers[status] = frames == INT_MIN ? INT_MAX : (frames < 0 ? -frames : frames);
}
void RequestZoomCap(int, double, int) {}
