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

// ---- Pause pages still to come: the status, items and badges pages and the
// badge toggle draw and do nothing until their pages are built. ----
void DrawStatusPage(double, double) {}
void DrawItemsPage(double, double) {}
void DrawBadgesPage(double, double) {}
void ToggleBadgeUnderCursor() {}
// ---- end of the pause page stand-ins ----

// The time left of a mission, until missions are built.
int missionTimeLeft = 0;
