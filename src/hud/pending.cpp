// Pending: the HUD, overlays and in-game screens (listed in docs/PENDING.md).
#include <algorithm>

#include "core/math_random.h"
#include "core/music.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "hud/hud.h"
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
// A stand-in until the HUD pass is built: only the iris closing over an
// area exit (the hole shuts at a fade of 255 and stays shut).
void DrawHud() {
  if (areaWarpFade <= 0 || areaWarpActive < 1) return;
  const int a = std::min(7 * std::min(areaWarpFade, 1785), 1785);
  DrawIrisWipe(screenWidth / 2, screenHeight / 2, 1785 - a, 0);
}
void DrawPlayerGauge() {}
void DrawAreaMap(int, int, int, int, double, int, int) {}
void DrawHelpPopup() {}
void DrawFreezeOverlay() {}
void DrawPauseScreen() {}
void UpdateWarpMenu() {}
void DrawLetterbox(int) {}
void DrawRoomChangeBlackout() {}
void DrawWipesAndFlashes() {}
void UpdateQuestionBox() {}
void DrawComboMeter(int, int) {}
void DrawNotificationBanner() {}
void UpdateHelpOverlay() {}
void UpdatePauseMenu() {}
// Until the item-get popup arrives: only the item being got is noted.
void StartItemGet(int itemId) { gotItemId = itemId; }

int pauseS = -1;

void DrawItemIcon(int, int, double, int, int) {}

void DrawMiniGauge(double, double, int, double, double, double) {}
int shopOpen = 0;
int shopClosing = 0;
int floorWipeState = 0;
int talkPrompt = 0;
int talkPromptMode = 0;
int viewMap = 0;
int pauseSlide = 0;
int pauseExit = 0;
int pauseTab = 0;
int warpMenuTimer = 0;
