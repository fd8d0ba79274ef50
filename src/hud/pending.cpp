// Pending: the HUD, overlays and in-game screens (listed in docs/PENDING.md).
#include <algorithm>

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
// Stand-in until the HUD pass: of its steps, only those built, from
// chapter 3 on: the iris closing over an area exit (shut from a fade of 255
// on), the action prompt and the item-get popup.
void DrawHud() {
  if (warpMenuOpen > 0 || saveRecord.chapter <= 2) return;
  if (areaWarpFade > 0 && areaWarpActive >= 1) {
    const int a = std::min(7 * std::min(areaWarpFade, 1785), 1785);
    DrawIrisWipe(screenWidth / 2, screenHeight / 2, 1785 - a, 0);
  }
  DrawInteractPrompt();
  if (noBgm > 0) DrawItemGetPopup();
}
void DrawFreezeOverlay() {}
void DrawRoomChangeBlackout() {}
void DrawWipesAndFlashes() {}
void UpdateQuestionBox() {}
void DrawComboMeter(int, int) {}
void DrawNotificationBanner() {}

// Read by the debug panel until the HUD pass is built: the HUD's slide-out offset.
int shiftHud = 0;

// ---- Pause pages still to come: the status, items and badges pages and the
// badge toggle draw and do nothing until their pages are built. ----
void DrawStatusPage(double, double) {}
void DrawItemsPage(double, double) {}
void DrawBadgesPage(double, double) {}
void ToggleBadgeUnderCursor() {}
// ---- end of the pause page stand-ins ----
