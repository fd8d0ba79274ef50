// Pending: the HUD, overlays and in-game screens (listed in docs/PENDING.md).
#include <algorithm>

#include "core/math_random.h"
#include "core/music.h"
#include "entities/entities.h"
#include "hud/hud.h"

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
void DrawHud() {}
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

void DrawLightGlow(int, int) {}
void DrawItemIcon(int, int, double, int, int) {}
void DrawAmbientOverlay(int) {}
void DrawAmbientShade() {}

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

// Read by the debug panel until their screens are built: the HUD's slide-out
// offset and the pause menu's highlighted tab and per-tab cursors.
int shiftHud = 0;
int pauseSelected = 0;
int pauseSelectedM[7] = {};
