// Pending: graphic slots and the boot pictures (listed in docs/PENDING.md).
#include "resources/resources.h"

int graphicHandles[GRAPHIC_SLOTS] = {};
int requestedGraphicSlot = 0;
int graphicSlotState[GRAPHIC_SLOTS] = {};

int LoadRequestedGraphicSlot() { return 0; }
int LoadBootPictures() { return 0; }
void PreloadGraphicGroup(int) {}
