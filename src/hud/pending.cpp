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
// Stand-in until the HUD pass: of its steps, only those built: the message
// box in every chapter (a save confirmed at a save point must not leave the
// world frozen), and from chapter 3 on the iris closing over an area exit
// (shut from a fade of 255 on), the action prompt and the item-get popup.
void DrawHud() {
  if (warpMenuOpen <= 0 && savePromptState == 0) UpdateMessageBox();
  if (warpMenuOpen > 0 || saveRecord.chapter <= 2) return;
  if (areaWarpFade > 0 && areaWarpActive >= 1) {
    const int a = std::min(7 * std::min(areaWarpFade, 1785), 1785);
    DrawIrisWipe(screenWidth / 2, screenHeight / 2, 1785 - a, 0);
  }
  DrawInteractPrompt();
  if (noBgm > 0) DrawItemGetPopup();
}
void DrawHelpPopup() {}
void DrawFreezeOverlay() {}
void DrawPauseScreen() {}
void DrawRoomChangeBlackout() {}
void DrawWipesAndFlashes() {}
void DrawComboMeter(int, int) {}
void UpdateHelpOverlay() {}
void UpdatePauseMenu() {}

int pauseS = -1;

// Read by the debug panel until their screens are built: the pause menu's
// highlighted tab and per-tab cursors.
int pauseSelected = 0;
int pauseSelectedM[7] = {};
