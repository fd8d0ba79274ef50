// Pending: the entity table and its Parts (listed in docs/PENDING.md).
#include <cstring>

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/save_files.h"

void UpdateEntities() {}
void DrawGaugesBesidePlayer() {}
void UpdateQuickItemRing() {}
void DrawStatusNotices() {}
int brTime = 0;
void RandomizeNpcLook(int) {}

