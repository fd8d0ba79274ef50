// The painters of the room backgrounds and of the foreground pass, called by
// DrawRoomBackground and DrawRoomForeground with fixed arguments per
// background id.
#pragma once

// ---- parallax strip painters ----
void DrawRidgeStrip();
void DrawBarredSkyLayers();
void DrawWaterHorizonLayers();
void DrawStreetLayers(int variant);
void DrawBg4Panorama(int variant);
void DrawLabPanels(int variant, int srcX);
void DrawPrprPanorama(int col, int row, int split, int mirror, double divisor, double brightness, double scale,
                      int offset);
void DrawBarCurtain(double heightScale, int y, double scale);
void DrawRailAndCurtain(double level, int y);
void DrawReflectedRidges(double level, int y, double scale);
void DrawSinkingRidges(int skip);
void DrawBg4Band(int variant);
void DrawBg4BandWithLamp(int variant);
void DrawBg1Picture(int blue);
void DrawBg1FarPicture();
void DrawRainStreaks();
void DrawBg2Layers();
void DrawLightShafts();
void DrawLowCurtain();
void DrawGlowBand(double heightScale, double parallax);
void DrawTintedBars(double heightScale);
void DrawCaveRows(int alpha, int srcX);
void DrawCaveLayers(int alpha, int srcX);
void DrawMoonLayers(int alpha, int variant);
void DrawBeachLayers();
void DrawForestLayers();
void DrawCrystalCaveLayers(int alpha);
void DrawBg1Layers();
void DrawBg1Columns();
void DrawParkLayers(int variant);
void DrawBlueParkLayers();
void DrawBg1HallLayers(int variant);
void DrawRainbowVeil();
void DrawBg0AndBg1Layers();
void DrawBg5Layers(int variant);
void DrawFireBand();
void DrawRainbowGlow();
void DrawRainbowGlow2();
void DrawForestTownLayers();
void DrawForestMidLayers();
// The foreground pass.
void DrawForegroundPosts(double level);
void DrawForegroundRailAndCurtain(double level);
// Background 110: the rush backdrop's ambient overlay.
void SetRushBackgroundOverlay();

// ---- pattern grid, glow and wash painters ----
void DrawTownPicture(int row);
void DrawTintedPatternGrid(int alpha, int divisor, int srcY);
void DrawBonusGrid(int alpha, int divisor);
void DrawRainbowWallpaper(int alpha, int dimFrom);
void DrawStarGrid();
// The star field's hashes (wrapping 32-bit): the bare polynomial of row term m
// and column term o, a twinkle's of column i and row j, and a glint's of pass
// p, column c and row r, at the given sFrame.
int StarHash(int m, int o);
int StarTwinkleHash(int i, int j, int sFrameValue);
int StarGlintHash(int p, int c, int r, int sFrameValue);
void DrawBg3Gradient();
void DrawBg3Glow(int alpha);
void DrawTintedTileGrid(int alpha, int divisor, int srcY);
void DrawTileGrid(int alpha, int divisor, int srcY);
void DrawColouredTileGrid(int alpha, int divisor, int srcY, int red, int green, int blue);
void DrawTintedSmallTileGrid(int alpha, int divisor);
void DrawDriftingCloudGrid(int id);
void DrawLargeCloudGrid(int id);
void DrawLowerGlow();
void DrawMirroredGlowBands(int red, int green, int blue, int height, int y);
void DrawPaletteWash(int column, int alpha, int blend);
// ---- row-wave and special effect painters ----
void DrawSkyWaveRows();
void DrawSkyBarrelColumns();
void DrawRushTownWaves();
void DrawVoidGlitchRows();
void DrawUnderwaterGlitchRows();
void DrawStageSpotlights();
void DrawStageSpotlightsScrolling();
void DrawRingTunnel();
void DrawSkyTunnel(int rowOffset);
// ---- swaying layered backdrops ----
void DrawBg6SwayLayers(int useSway, int top, int bottom, int y, int trimmed);
void DrawBg6Layers(int useSway, int top, int bottom, int y, int trimmed);
void DrawTitleSwayLayers(int useSway);
void DrawSkySwayLayers(int useSway);
void DrawSkytownLayers(int useSway, int bottom);
void DrawSkytownBLayers(int useSway, int bottom);
void DrawHillLayers(int useSway, int bottom, double scrollFactor);
void DrawSkyAndBg6Mirror(int useSway, int y, int plain);
