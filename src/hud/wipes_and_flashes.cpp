// What covers the whole picture late in the overlay pass: the square wipe of
// a vertical passage (which moves the heroine while the screen is covered),
// the flashes of area exits and teleports, the black first frames, the
// cutscene-skip darkening, the game-over screen behind the continue
// question, the boss-rush flashes and stage bars, the silhouette room's
// fade-in, the scripted black and white fades and the fade-in of play. It
// all shows even while a cutscene is being skipped.
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "hud/screen_fills.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kAlpha = 1, kAdd = 2, kBrightAdd = 13;

void CoverDark(int alpha) { CoverScreenWith(DARK_CELL, kAlpha, alpha); }

// The heroine goes one floor up (state 1) or down (state 2) while the squares
// cover the screen; her companion follows her. Going down in the town's area
// starts track 12: the area she is in, not the music zone of her room.
void MoveThroughPassage() {
  EntityRecord& heroine = entityTable[0];
  const bool down = floorWipeState == 2;
  heroine.y += down ? 1440 : -1440;
  if (down && currentArea == 5 && lastBgm != 12) PlayMusic(12);
  if (EffectRecord* companion = EffectPtr(FindEffectOfType(11))) companion->y = heroine.y;
  floorWipeState = 3;
}

// The scale and angle (degrees) of square (i, j) at progress p: they grow
// and turn in from the left, and past 280 shrink away from the left.
void WipeSquare(double p, int i, int j, double& scale, int& angle) {
  if (p <= 280) {
    scale = std::min(0.1 * p - 0.5 * i - 0.05 * j, 4.0);
    angle = std::max(TruncToInt(90 - 3 * p + 22 * i), 0);
  } else {
    scale = std::min(4 - 0.1 * (p - 280) + 0.5 * i, 4.0);
    angle = std::clamp(TruncToInt(90 + 2 * (p - 280) - 10 * i), 90, 180);
  }
  scale = std::max(scale, 0.0);
}

void RunPassageWipe() {
  if (floorWipeState <= 0) return;
  floorWipeProgress += 3.25;
  const double p = floorWipeProgress;
  if (p > 220 && (floorWipeState == 1 || floorWipeState == 2)) MoveThroughPassage();
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 14; ++j) {
      double scale = 0;
      int angle = 0;
      WipeSquare(p, i, j, scale, angle);
      if (scale <= 0) continue;  // a square of no size shows nothing
      DrawSlotCentred(1, DARK_CELL, 0, 16, 16, 64 * i + 32, 64 * j + 32, scale, SQUARE_REQUEST, DegToRad(angle), 0,
                      kAlpha, 255, 1);
    }
  }
  if (p > 294) floorWipeState = 4;
  if (p > 462) {
    floorWipeState = 0;
    floorWipeProgress = 0;
  }
}

// The teleport beam's flash over its first and last nine steps.
int TeleportFlash(int t) {
  static const int kRamp[9] = {40, 80, 120, 160, 200, 160, 120, 80, 40};
  if (t >= 63 && t <= 71) return kRamp[t - 63];
  if (t >= 168 && t <= 176) return kRamp[t - 168];
  return 0;
}

// Moves a scale toward 1.0 by 0.005 a step, at most `steps` steps, without
// passing it.
double EaseToOne(double s, int steps) {
  for (int n = 0; n < steps; ++n) s = s < 1.0 ? std::min(s + 0.005, 1.0) : std::max(s - 0.005, 1.0);
  return s;
}

void DrawGameOverScreen(int h) {
  const int backdrop = static_cast<int>(std::clamp(18 * (h - 30LL), 0LL, 255LL));
  DrawSlotStretched(204, 0, 0, 1280, 720, 0, 0, 1280, 720, kAlpha, backdrop, 1);
  roomTime += 1;
  if (ModInt(roomTime, 3) == 0) roomTime += 1;
  // The figure falls in, lands, squashes and springs back.
  if (h % 110 == 0) {
    itemPopupScaleX = 1.2;
    itemPopupScaleY = 0.9;
  }
  if (h < 3) itemPopupScaleX = itemPopupScaleY = 1.0;
  if (h == 30) {
    itemPopupScaleX = 1.2;
    itemPopupScaleY = 0.5;
  }
  const int steps = h <= 140 ? 6 : 4;
  itemPopupScaleX = EaseToOne(itemPopupScaleX, steps);
  itemPopupScaleY = EaseToOne(itemPopupScaleY, steps);
  const double fall = 1.05 * h * h - 480;
  const int y0 = fall >= 360 ? 360 : TruncToInt(fall);
  DrawSlotCentred(203, 0, 0, 1280, 720, 640, TruncToInt((1 - itemPopupScaleY) * 423 + y0), itemPopupScaleX,
                  itemPopupScaleY, 0, 0, kAlpha, 255, 0);
  // The ten letters bob and pulse; they fade out as the black fade rises.
  const int letters = backdrop - std::min(TruncToInt(fadeAlpha * 2.255), 255);
  for (int k = 0; k < 10; ++k) {
    const int bob = std::min(TruncToInt(SineWave(14, roomTime + 3.0 * k, 5)), 0);
    const double scale = std::max(2 + 0.01 * SineWave(100, roomTime + 6.0 * k, 4), 2.0) * 2 / 3;
    DrawSlotCentred(82, 68 * k, 0, 68, 98, 73 * k + 72, 91 + bob, scale, SQUARE_REQUEST, 0, 0, kAlpha, letters, 0);
  }
}

// The flash of a boss's arrival in boss rush, in its type's colour.
void DrawRushBossFlash() {
  const int m = static_cast<int>(std::min(305 - 5LL * roomTime, 255LL));
  if (m <= 0) return;
  const int type = entityTable[4].typeCode;
  const StripColour colour = TintColour(GetTypeColour(type, 0), GetTypeColour(type, 1), GetTypeColour(type, 2));
  FillRectWith(LIGHT_CELL, 0, 0, 1280, 720, kBrightAdd, m, colour);
  FillRectWith(LIGHT_CELL, 0, 0, 1280, 720, kBrightAdd, TruncToInt(m * 0.05405405405405406), colour);
}

// The two bars that close from above and below at a stage's start, hold and
// open again; the HUE layer is off meanwhile.
void DrawRushStageBars(int f) {
  hueTint.targetR = hueTint.targetG = 0;
  hueTint.targetB = 255;
  hueTint.targetAlpha = 0;
  hueTint.blendMode = 0;
  int o = std::min(35 * f, 704);
  if (f >= 45) o -= 35 * (f - 44);
  o = std::max(o, 0);
  FillRectWith(DARK_CELL, -2, o - 722, 1284, 720, kAlpha, 255);
  FillRectWith(DARK_CELL, -2, 722 - o, 1284, 720, kAlpha, 255);
}

}  // namespace

void DrawWipesAndFlashes() {
  drawDuringSkip = 1;
  RunPassageWipe();
  if (missionActive > 0) DrawMissionOverlay();
  if (areaWarpFade > 0 && areaWarpActive == 0) CoverScreenWith(LIGHT_CELL, kAlpha, std::min(areaWarpFade, 255));
  if (const int flash = TeleportFlash(entityTable[0].teleportTimer)) CoverScreenWith(LIGHT_CELL, kAdd, flash);
  if ((modeTimer <= 5 || (modeTimer <= 11 && saveRecord.chapter == 0)) && areaWarpActive == 0) CoverDark(255);
  if (skipRamp > 0) CoverDark(std::min(skipRamp, 255));
  if (continuePromptTimer > 0) DrawGameOverScreen(continuePromptTimer);
  if (bossRushActive != 0 && roomTime < 150) DrawRushBossFlash();
  if (bossRushStageFrame >= 1 && bossRushStageFrame <= 79) DrawRushStageBars(bossRushStageFrame);
  if (IsSilhouetteBackground() && roomTime < 180) {
    const int a = static_cast<int>(std::min(750 - 25LL * roomTime, 255LL));
    if (a > 0) CoverDark(a);
  }
  if (bfade > 0) CoverDark(std::min(bfade, 255));
  if (bfade < 0) bfade = 0;
  if (whiteF > 0) {
    const StripColour colour =
        stgTime > 0 ? TintColour(backgroundTint[0], backgroundTint[1], backgroundTint[2]) : StripColour{};
    CoverScreenWith(LIGHT_CELL, kAlpha, std::min(whiteF, 255), colour);
  }
  if (whiteF < 0) whiteF = 0;
  const long long fadeIn = 255 - 10LL * menuTimer;
  if (fadeIn > 0) CoverDark(static_cast<int>(std::min(fadeIn, 255LL)));
  drawDuringSkip = 0;
  if (IsBackgroundId(104)) DrawEffectLayer(13);
}
