// World: area planes, rooms, room drawing, the camera and trigger tiles.
#pragma once

extern int camX;
extern int camY;
// The camera zoom and the zoomed view's left and top edge in logical pixels.
extern double zoom;
extern double zoomViewLeft;
extern double zoomViewTop;
extern int roomTint[3];
extern double tileDarkness;
extern int ambientShade;
extern int roomEntryScrollX;
extern int cameraLockX;
extern int cameraLockY;
extern int arenaState;
extern int high;
extern int tCount[9];
extern int fightDamageTaken;
extern double beamDamageScale;
extern int atArea;
// Kept in the saved game: the switch of trigger codes 225 and 226, and the
// foreground planes fading out (1) with their alpha.
extern int tileSwitch;
extern int foregroundHidden;
extern int foregroundAlpha;
extern int countdownTimer;  // a running countdown (above 0) and its start value
extern int countdownStart;

void DrawRoomBackground();
void DrawDecorations(int pass);
void DrawRoomTiles();
void DrawLightSources(int pass);
void DrawForegroundTiles();
void DrawWaterSurface();
void DrawRoomForeground();
void DrawRoomColourWash();
void ClearRoomEffects();
void ClearRoomEntities();
void SpawnRoomEntities(int marginX, int marginY);
void ScatterTownEntities();
void CheckTriggerTile(int mode);
void UpdateScroll();
void UpdateZoom();
void OpenQuestionBox(int id);
