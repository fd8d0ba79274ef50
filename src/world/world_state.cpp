// Process-wide values of the world.
#include "world/world.h"

int camX = 0;
int camY = 0;
double zoom = 1.0;
double zoomViewLeft = 0.0;
double zoomViewTop = 0.0;
int roomTint[3] = {255, 255, 255};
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
int countdownTimer = 0;
int countdownStart = 0;
int darkRoom = 0;
int darkRoomAlpha = 0;
int areaWarpFade = 0;
int areaWarpActive = 0;
int roomEntryShiftY = 0;
int warpTarget = 0;
int warpTargetArea = 0;
int warpDoorCode = 0;
int enterable = 0;
