// Pending: the world's Parts (listed in docs/PENDING.md).
#include "world/background_painters.h"
#include "world/world.h"

// The pattern grid, glow and wash painters.
void DrawTownPicture(int) {}
void DrawTintedPatternGrid(int, int, int) {}
void DrawBonusGrid(int, int) {}
void DrawRainbowWallpaper(int, int) {}
void DrawStarGrid() {}
void DrawBg3Gradient() {}
void DrawBg3Glow(int) {}
void DrawTintedTileGrid(int, int, int) {}
void DrawTileGrid(int, int, int) {}
void DrawColouredTileGrid(int, int, int, int, int, int) {}
void DrawTintedSmallTileGrid(int, int) {}
void DrawDriftingCloudGrid(int) {}
void DrawLargeCloudGrid(int) {}
void DrawLowerGlow() {}
void DrawMirroredGlowBands(int, int, int, int, int) {}
void DrawPaletteWash(int, int, int) {}
// The row-wave and special effect painters.
void DrawSkyWaveRows() {}
void DrawSkyBarrelColumns() {}
void DrawRushTownWaves() {}
void DrawVoidGlitchRows() {}
void DrawUnderwaterGlitchRows() {}
void DrawStageSpotlights() {}
void DrawStageSpotlightsScrolling() {}
void DrawRingTunnel() {}
void DrawSkyTunnel(int) {}
// The swaying layered backdrops.
void DrawBg6SwayLayers(int, int, int, int, int) {}
void DrawBg6Layers(int, int, int, int, int) {}
void DrawTitleSwayLayers(int) {}
void DrawSkySwayLayers(int) {}
void DrawSkytownLayers(int, int) {}
void DrawSkytownBLayers(int, int) {}
void DrawHillLayers(int, int, double) {}
void DrawSkyAndBg6Mirror(int, int, int) {}
