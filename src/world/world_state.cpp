// Process-wide values of the world.
#include "world/world.h"

// Holds the world's shared camera, zoom, tint and area-exit state, starting unzoomed, untinted and
// with no exit running.
int camX = 0;
int camY = 0;
double zoom = 1.0;
double zoomViewLeft = 0.0;
double zoomViewTop = 0.0;
double zoomTarget = 1.0;
double zoomCentreX = 0.0;
double zoomCentreY = 0.0;
double zoomCentreTargetX = 0.0;
double zoomCentreTargetY = 0.0;
double zoomViewLeftTarget = 0.0;
double zoomViewTopTarget = 0.0;
double viewScale = 1.0;
RoomTint roomTint{255, 255, 255, 0, 0};
// Zeroed alpha and target agree, so there is nothing to ease toward.
ScreenTint screenTint{};
int entityTint[3] = {255, 255, 255};
double tileDarkness = 0.0;
int ambientShade = 0;
int roomEntryScrollX = 0;
int cameraLockX = 0;
int cameraLockY = -1;
int arenaState = 0;
int high = 0;
int tCount[9] = {};
int fightDamageTaken = 0;
double beamDamageScale = 1.0;
int atArea = 0;
int tileSwitch = 0;
int foregroundHidden = 0;
int foregroundAlpha = 255;
// Stored as area + 1, so a warp to area 0 reads 1.
int areaWarpTarget = 0;
int areaWarpFromX = 0;
int areaWarpFromY = 0;
int startPointIndex = 0;
