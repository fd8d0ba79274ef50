// Pending: the HUD, overlays and in-game screens (listed in docs/PENDING.md).
#include "hud/hud.h"

// The time left of a mission, until missions are built.
int missionTimeLeft = 0;
