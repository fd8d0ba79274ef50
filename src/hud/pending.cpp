// Pending: the HUD, overlays and in-game screens (listed in docs/PENDING.md).
#include <algorithm>

#include "core/math_random.h"
#include "core/music.h"
#include "entities/entities.h"
#include "hud/hud.h"
#include "resources/save_files.h"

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
// chapter 3 on: the action prompt and the item-get popup.
void DrawHud() {
  if (warpMenuOpen > 0 || saveRecord.chapter <= 2) return;
  DrawInteractPrompt();
  if (noBgm > 0) DrawItemGetPopup();
}
void DrawAreaMap(int, int, int, int, double, int, int) {}
void DrawHelpPopup() {}
void DrawFreezeOverlay() {}
void DrawPauseScreen() {}
void UpdateWarpMenu() {}
void DrawRoomChangeBlackout() {}
void DrawWipesAndFlashes() {}
void UpdateQuestionBox() {}
void DrawComboMeter(int, int) {}
void DrawNotificationBanner() {}
void UpdateHelpOverlay() {}
void UpdatePauseMenu() {}

int pauseS = -1;

void DrawLightGlow(int, int) {}
void DrawAmbientOverlay(int) {}
void DrawAmbientShade() {}

// Read by the debug panel until their screens are built: the HUD's slide-out
// offset and the pause menu's highlighted tab and per-tab cursors.
int shiftHud = 0;
int pauseSelected = 0;
int pauseSelectedM[7] = {};
