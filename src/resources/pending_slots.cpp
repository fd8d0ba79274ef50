// Pending: graphic slots and the resource loader (listed in docs/PENDING.md).
#include "resources/resources.h"

int graphicHandles[GRAPHIC_SLOTS] = {};
int requestedGraphicSlot = 0;

void LoadResources(int) {}
