// Pending: the entity table and its Parts (listed in docs/PENDING.md).
#include "entities/entities.h"

void UpdateEntities() {}
ZoomCap zoomCap{};
void OpenWarpMenu() {}
void DrawGaugesBesidePlayer() {}
void UpdateQuickItemRing() {}
void DrawStatusNotices() {}
int brTime = 0;
int rankDecayHold = 0;
