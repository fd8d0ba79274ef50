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
void DrawHelpPopup() {}
void DrawFreezeOverlay() {}
void DrawPauseScreen() {}
void DrawRoomChangeBlackout() {}
void DrawWipesAndFlashes() {}
void UpdateQuestionBox() {}
void DrawNotificationBanner() {}
void UpdateHelpOverlay() {}
void UpdatePauseMenu() {}

int pauseS = -1;

// Read by the debug panel until their screens are built: the HUD's slide-out
// offset and the pause menu's highlighted tab and per-tab cursors.
int shiftHud = 0;
int pauseSelected = 0;
int pauseSelectedM[7] = {};

// Stand-ins until the message box is built: the box is opened with its text
// and size (without its sound) and never drawn; it counts down, so that the
// world it freezes plays on once its time is over.
void ShowMessageBox(const char* text, int width, int height, int time) {
  std::snprintf(messageBox.text, sizeof messageBox.text, "%s", text);
  messageBox.timer = time + 40;
  messageBox.width = width;
  messageBox.height = height;
}
void UpdateMessageBox() {
  if (messageBox.timer > 0) messageBox.timer -= 1;
}
// The time left of a mission, until missions are built.
int missionTimeLeft = 0;
