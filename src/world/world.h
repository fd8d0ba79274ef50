// World: area planes, rooms, room drawing, the camera and trigger tiles.
#pragma once

extern int camX;
extern int camY;
// The camera zoom and the zoomed view's left and top edge in logical pixels.
extern double zoom;
extern double zoomViewLeft;
extern double zoomViewTop;
extern double zoomTarget;
extern double zoomCentreX;
extern double zoomCentreY;
extern double zoomCentreTargetX;
extern double zoomCentreTargetY;
extern double zoomViewLeftTarget;
extern double zoomViewTopTarget;
// World-to-screen scale of the main sprite and the tiles (1.0 in play).
extern double viewScale;

// The colour laid over every tile while on is above 0, at a brightness
// from level.
struct RoomTint {
  int r, g, b;
  int on;
  int level;
};
extern RoomTint roomTint;
// The tile overlay: every tile drawn a second time in this colour at this
// alpha; alpha and colour ease toward their targets by speed steps a frame.
struct ScreenTint {
  int alpha;
  int targetAlpha;
  int r, g, b;
  int targetR, targetG, targetB;
  int speed;
};
extern ScreenTint screenTint;
// The colour every entity is drawn with (r, g, b).
extern int entityTint[3];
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
