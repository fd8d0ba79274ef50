// Pending: the world's Parts (listed in docs/PENDING.md).
#include "world/world.h"

void DrawRoomBackground() {}
void DrawDecorations(int) {}
void DrawRoomTiles() {}
void DrawLightSources(int) {}
void DrawForegroundTiles() {}
void DrawWaterSurface() {}
void DrawRoomForeground() {}
void DrawRoomColourWash() {}
void UpdateScroll() {}
void UpdateZoom() {}
void OpenQuestionBox(int) {}
