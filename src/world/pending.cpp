// Pending: the world's Parts (listed in docs/PENDING.md).
#include "world/world.h"

void DrawRoomBackground() {}
void DrawRoomForeground() {}
