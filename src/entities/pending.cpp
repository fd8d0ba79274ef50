// Pending entries of the entities folder (listed in docs/PENDING.md).
#include "entities/entities.h"

void OpenWarpMenu() {}
void DrawGaugesBesidePlayer() {}
void UpdateQuickItemRing() {}
// Until the boss defeat sequence arrives: its runs are counted per slot.
int bossSequenceRuns[ENTITY_SLOTS] = {};
void BossDefeatSequence(int slot) {
  if (slot >= 0 && slot < ENTITY_SLOTS) bossSequenceRuns[slot] += 1;
}
void UpdatePlayerControl(int) {}
