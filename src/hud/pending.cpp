// Pending: the HUD, overlays and in-game screens (listed in docs/PENDING.md).
#include "hud/hud.h"
