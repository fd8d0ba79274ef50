// Pending: the front-end screens (listed in docs/PENDING.md).
#include "frontend/frontend.h"

// The missions' forced magic type: none until missions are built.
int missionMagicType = -1;

// The running mission's time limit and medal times, read by the debug panel:
// none until missions are built.
int missionTimes[5] = {};

// No mission is ever cleared until missions are built.
int missionCleared = 0;

// The mission driver: no mission runs until missions are built.
void ReadMissionStart() {}

// The mission overlay (time, score and result of a running mission): draws
// nothing until missions are built.
void DrawMissionOverlay() {}

// The mission start the world rules call at mode frame 5 of a mission game:
// does nothing until missions are built.
void StartMission() {}

// Frames since the mission began: 0 until missions are built.
int missionFrame = 0;
