// Pending: the world's Parts (listed in docs/PENDING.md).
#include "world/world.h"

void DrawRoomBackground() {}
void DrawRoomForeground() {}
void ClearRoomEffects() {}
void ClearRoomEntities() {}
void SpawnRoomEntities(int, int) {}
void ScatterTownEntities() {}
void CheckTriggerTile(int) {}

int countdownTimer = 0;
int countdownStart = 0;
