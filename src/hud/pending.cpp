// Pending: the HUD, overlays and in-game screens (listed in docs/PENDING.md).
#include <algorithm>
#include <cstdio>

#include "core/math_random.h"
#include "core/music.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

void ClearEnterable() {}
void DrawRushScreenEffects() {}
void DrawLightStreaks() {}
void DrawHue1Layer(int) {}
void DrawHueOverlay() {}
void DrawFhueLayer() {}
void DrawBeachoTint() {}
void DrawCompanionLight() {}
void DrawUpperGradient() {}
void DrawFocusAura() {}
void DrawViewEdgeBars() {}
void DrawFreezeOverlay() {}
void DrawRoomChangeBlackout() {}
void DrawWipesAndFlashes() {}

// The time left of a mission, until missions are built.
int missionTimeLeft = 0;
