// The scene veils over everything else: the black fade, the white fade that
// ends boss rush (and one story scene) in the title, and the full-screen
// event picture. Scripts only set their values; these draws ease them.
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"

namespace {

// Toward opaque while raised, else toward clear, by speed a frame; the alpha
// stays inside 0..255 whatever the speed a script set.
void StepAlpha(int& alpha, bool raised, int speed) {
  const long long step = raised ? speed : -static_cast<long long>(speed);
  if (raised ? alpha >= 255 : alpha <= 0) return;
  alpha = static_cast<int>(std::clamp(alpha + step, 0LL, 255LL));
}

// A palette cell of slot 1 (the dark one at x 64, the light one at x 80)
// stretched over the screen.
void DrawScreenFill(int paletteX, int alpha) {
  SelectSpriteSource(paletteX, 0, 16, 16, SLOT_PALETTE);
  StageSprite(0, 0, 1280, 720, 0, 0, 1, alpha, 1, 1);
  DrawStagedSprite(1, 1);
}

// The white end fade waits in the story until the journey is well under way.
bool WhiteEndFadeRuns() {
  return bossRushActive > 0 || (saveRecord.playTime >= 3600 && currentArea >= 2);
}

}  // namespace

void DrawFadeOverlays() {
  StepAlpha(fadeAlpha, fadeOn > 0, fadeSpeed);
  if (fadeAlpha > 0) DrawScreenFill(64, fadeAlpha);

  if (whiteEndFade <= 0 || !WhiteEndFadeRuns()) return;
  whiteEndFade += 1;
  const int a = TruncToInt(whiteEndFade * 3.5);
  // The title comes once the screen has stood white a while; this frame
  // still draws white over the reset world.
  if (a > 520) {
    worldHeld = 0;
    SetGameMode(GAME_MODE_TITLE);
  }
  if (a > 0) DrawScreenFill(80, std::min(a, 255));
}

void DrawEventCg() {
  StepAlpha(eventCgAlpha, eventCgShown > 0, eventCgFadeSpeed);
  if (eventCgAlpha <= 0) return;
  // The gallery counts a picture seen once it stood out clearly, and not
  // while a skip races past it; it keeps 32 entries.
  if (eventCgAlpha > 200 && !IsSkippingCutscene() && shownEventCg >= 0 && shownEventCg < 32) {
    systemRecord.cgSeen[shownEventCg] = 1;
  }
  SelectSpriteSource(0, 0, 1280, 720, SLOT_EVENT_CG);
  StageSprite(0, 0, 1280, 720, 0, 0, 1, eventCgAlpha, 0, 1);
  DrawStagedSprite(1, 1);
}
