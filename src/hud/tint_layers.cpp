// The full-screen tint layers (the HUE1 layers, the HUE layer with the room
// lighting of the early chapters, the FHUE layer) and the rainbow light
// streaks of a boss's fall. These draws never ease a layer toward its
// targets: the world rules do that once per unfrozen step.
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "hud/screen_fills.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kAdd = 2, kMultiplyAlpha = 11;

// One layer's fill: nothing unless its blend mode and alpha are both on.
void DrawTintFill(int r, int g, int b, int blendMode, int alpha) {
  if (blendMode < 1 || alpha < 1) return;
  CoverScreenWith(LIGHT_CELL, blendMode, std::clamp(alpha, 0, 255), TintColour(r, g, b));
}

void SetFhueTargets(int r, int g, int b, int alpha, int blendMode, int steps) {
  fhueTint.targetR = r;
  fhueTint.targetG = g;
  fhueTint.targetB = b;
  fhueTint.targetAlpha = alpha;
  fhueTint.blendMode = blendMode;
  fhueTint.steps = steps;
}

void SetEntityTint(int r, int g, int b) {
  entityTint[0] = r;
  entityTint[1] = g;
  entityTint[2] = b;
}

// The night lighting of the early chapters: a cold tint on every entity,
// a warm wash in the shore rooms and a faint flicker everywhere else.
void ApplyRoomLighting() {
  if (modeTimer >= 11 && IsBackgroundId(64)) bgmPitchScale = 0.8;
  if (saveRecord.chapter >= 3) return;
  SetEntityTint(128, 128, 150);
  if (modeTimer < 11 || eventId == 311) return;
  if (GetEventFlag(415) <= 0) bgmPitchScale = 0.8;
  const int bg = saveRecord.backgroundId;
  if (bg == 26 || bg == 27 || bg == 53) {
    SetEntityTint(211, 211, 215);
    SetFhueTargets(226, 226, 156, 50, 3, 255);
    return;
  }
  SetFhueTargets(246, 246, 246, 40, 3, 255);
  if (ModInt(frame, 4) == 0) CoverScreenWith(LIGHT_CELL, kAdd, TriangleWave(frame, 0.8) / 12);
}

}  // namespace

void DrawHue1Layer(int layer) {
  if (layer < 0 || layer > 2) return;
  const TintFade& t = hue1Tint[layer];
  DrawTintFill(t.r, t.g, t.b, t.blendMode, t.alpha);
}

void DrawHueOverlay() {
  ApplyRoomLighting();
  DrawTintFill(hueTint.r, hueTint.g, hueTint.b, hueTint.blendMode, hueTint.alpha);
}

void DrawFhueLayer() { DrawTintFill(fhueTint.r, fhueTint.g, fhueTint.b, fhueTint.blendMode, fhueTint.alpha); }

void DrawLightStreaks() {
  const double level = lightStreakLevel;
  if (!(level > 0)) return;
  CoverScreenWith(LIGHT_CELL, kMultiplyAlpha, TruncToInt(252 * level), Rgb(32, 32, 64));
  for (int i = 1; i <= 4; ++i) {
    for (int c = i - 6; c <= 29; c += 3) {
      const int k = 77 * i + 33 * c + 627;
      const double* colour = RainbowEntry(static_cast<long long>(77.0 * k + 1.2 * frame));
      SetDrawColour(TruncToInt(colour[0]), TruncToInt(colour[1]), TruncToInt(colour[2]), 1.0);
      const double angle = SineWave(40 - k % 12, sFrame + 199.0 * k, 1.2 + 0.1 * (k % 7));
      const int alpha = TruncToInt((225 - k % 19) * 0.4291845493562232 / i * level);
      DrawSlotCentred(173, 1280, 0, 87, 724, 64 * c, 64 * i - 128, 3 + 0.16 * (k % 8), SQUARE_REQUEST,
                      DegToRad(angle), 0, kAdd, alpha, 0);
    }
  }
}
