// Pending entries of the entities folder (listed in docs/PENDING.md).
#include "entities/entities.h"

void OpenWarpMenu() {}
void DrawGaugesBesidePlayer() {}
void UpdateQuickItemRing() {}
void UpdatePlayerControl(int) {}
