// The small layers the play frame adds at fixed places of its world and
// overlay passes: the boss-rush danger wash and the special room's columns,
// the warm beach tint, the companion's light pillars, the upper gradient,
// the heroine's zoom aura, the view's edge bars, the game-over dimming with
// the layer that stays above it, and the room-change blackout.
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "hud/screen_fills.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kOpaque = 0, kAlpha = 1, kAdd = 2, kInverseMultiply = 9, kMultiplyAlpha = 11, kBrightAdd = 13;

struct LightColour {
  int r, g, b;
};

// The companion light's colour by the heroine's magic type.
LightColour CompanionLightColour(int magicType) {
  switch (magicType) {
    case 1: return {220, 150, 0};
    case 2: return {200, 64, 200};
    case 3: return {91, 213, 91};
    case 4: return {255, 32, 33};
    case 5: return {255, 152, 3};
    default: return {0, 150, 220};
  }
}

bool OnFrameMultipleOf(int n) { return ModInt(frame, n) == 0; }

// trunc(v x factor) of a light level.
int Scaled(int v, double factor) { return TruncToInt(v * factor); }

// One step of a side glow's brightness: tinted pairs keep it, untinted ones
// lose a third; then the cast fade and the flicker of every third frame.
int GlowStep(int b, bool tinted, const LightColour& c, double fade) {
  if (tinted) {
    SetDrawColour(c.r, c.g, c.b, 1.0);
  } else {
    b = Scaled(b, 0.66);
  }
  b = Scaled(b, fade);
  if (OnFrameMultipleOf(3)) b = Scaled(b, 1.05);
  return b;
}

// The flash of a boosted cast in the magic colour, and its fade once full.
void StepCastFlash(EntityRecord& heroine, const LightColour& c) {
  if (heroine.castBoosted >= 1) heroine.castBoosted += 1;
  const bool flash = heroine.castBoosted == 2;
  if (!flash && fhueTint.alpha < 255) return;
  fhueTint.targetR = c.r;
  fhueTint.targetG = c.g;
  fhueTint.targetB = c.b;
  fhueTint.targetAlpha = flash ? 255 : 0;
  fhueTint.blendMode = kAdd;
  if (flash) fhueTint.steps = 16;
}

// The colour the zoom aura takes: the heroine's, or in a boss battle that of
// the last boss whose fight runs with its bar filled.
int AuraColourType() {
  int type = entityTable[0].typeCode;
  if (bossBattle == 0) return type;
  for (int slot = 4; slot <= 96; ++slot) {
    const EntityRecord& e = entityTable[slot];
    if (e.typeCode > 0 && e.boss >= 2 && e.barReady) type = e.typeCode;
  }
  return type;
}

}  // namespace

void ClearEnterable() { enterable = 0; }

void DrawRushScreenEffects() {
  if (brTime < 0) {
    if (brTime < -2) CoverScreenWith(LIGHT_CELL, kInverseMultiply, 128);
    const int first = TruncToInt(5 * brTime + 255);
    if (first > 0) CoverScreenWith(DARK_CELL, kAlpha, first);
    CoverScreenWith(DARK_CELL, kAlpha, std::max(TruncToInt(2 * brTime + 255), 64));
  }
  if (!IsBackgroundId(110)) return;
  const int band = ModInt(frame / 3, 5) * 240;
  const int alpha = TruncToInt(0.325 * ambientOverlayAlpha[1]);
  for (int i = 0; i < 160; ++i) {
    const int y = TruncToInt(SineWave(3, frame + 0.45 * i, 5.49));
    DrawSlotStretched(218, 2 * i, band, 2, 240, 8 * i, y, 8, 720, kAlpha, alpha, 1);
  }
  if (tCount[4] > 0) CoverScreenWith(LIGHT_CELL, kAdd, TruncToInt(0.75 * tCount[4]));
}

void DrawBeachoTint() { CoverScreenWith(LIGHT_CELL, kMultiplyAlpha, TruncToInt(145 * beachO), Rgb(255, 221, 150)); }

void DrawCompanionLight() {
  const int companion = FindEffectOfTypeAndOwner(11, 0);
  if (companion == NO_EFFECT) return;
  EntityRecord& heroine = entityTable[0];
  const LightColour c = CompanionLightColour(heroine.magicType);
  const double companionX = EffectView(companion).x;
  const double w = heroine.lightLevel;
  const int width = TruncToInt(w);
  const int cx = TruncToInt(camX + companionX);
  StepCastFlash(heroine, c);
  const double fade = heroine.castTimer > 50 ? std::max(1 - (heroine.castTimer - 50) * 0.00825, 0.575) : 1.0;
  int light = heroine.glowAlpha;
  for (int k = 0; k < 4; ++k) {
    const bool tinted = k < 2;
    if (!tinted && OnFrameMultipleOf(5)) light = Scaled(light, 0.8);
    if (tinted) {
      SetDrawColour(c.r, c.g, c.b, 1.0);
    } else {
      light = Scaled(light, TriangleWave(frame, 1.25) * 0.001 + 0.46);
    }
    light = Scaled(light, fade);
    if (OnFrameMultipleOf(3)) light = Scaled(light, 1.05);
    DrawSlotStretched(58, 180, 60, 48, 120, cx - 4 * width, 0, 8.0 * width, 720, kAdd, light / 4, 1);
    const int blend = tinted ? kAlpha : kAdd;
    if (!tinted && OnFrameMultipleOf(3)) light = Scaled(light, 0.8);
    int b = GlowStep(light, tinted, c, fade);
    DrawSlotCentred(58, 413, 0, 90, 180, TruncToInt(camX + companionX + w), 360, 4, SQUARE_REQUEST, 0, 1, blend, b,
                    1);
    b = GlowStep(b, tinted, c, fade);
    DrawSlotCentred(58, 413, 0, 90, 180, TruncToInt(camX + companionX - w), 360, 4, SQUARE_REQUEST, 0, 0, blend, b,
                    1);
  }
}

void DrawUpperGradient() {
  upperGradientAlpha = std::clamp(upperGradientAlpha, 0, 255);
  if (bossBattle != 0 && upperGradientAlpha > 82) upperGradientAlpha -= 1;
  // An additive strip at alpha 0 adds nothing: it is left out.
  if (upperGradientAlpha > 0) DrawSlotStretched(194, 0, 0, 5, 220, -2, -2, 1284, 480, kAdd, upperGradientAlpha, 1);
}

void DrawFocusAura() {
  const EntityRecord& heroine = entityTable[0];
  const int type = AuraColourType();
  const double scale = 9.5 - 3 * zoom + RandomInt(-100, 100) * 0.003;
  const int alpha = TruncToInt(255 * zoomAuraAlpha);
  if (alpha <= 0) return;  // the random draw above is made on every frame all the same
  SetDrawColour(GetTypeColour(type, 0), GetTypeColour(type, 1), GetTypeColour(type, 2), 1.0);
  const int cell = ModInt(sFrame / 2, 6);
  DrawSlotCentred(91, 0, 480 * cell, 640, 480, heroine.x + camX, heroine.y + camY, scale, SQUARE_REQUEST, 0, 0,
                  ModInt(sFrame, 3) == 0 ? kBrightAdd : kAlpha, alpha, 0);
}

void DrawViewEdgeBars() {
  drawNoCull = 1;
  FillRectWith(DARK_CELL, -2, 712, 1284, 128, kAlpha, 255);
  FillRectWith(DARK_CELL, 1272, -2, 128, 724, kAlpha, 255);
  drawNoCull = 0;
}

void DrawFreezeOverlay() {
  if (missionActive > 0) return;
  if (gameOverTimer > 0) {
    const int dim = static_cast<int>(std::clamp(6 * (gameOverTimer - 30LL), 0LL, 225LL));
    if (dim > 0) CoverScreenWith(DARK_CELL, kAlpha, dim);
  }
  applyZoom = 1;
  DrawEntityLayer(11);
  DrawEffectLayer(11);
  applyZoom = 0;
}

void DrawRoomChangeBlackout() {
  if (roomChangeTimer <= 0 || areaWarpActive != 0) return;
  SelectSpriteSource(DARK_CELL, 0, 16, 16, 1);
  StageSprite(-2, -2, 1282, 722, 0, 0, kOpaque, 255, 1, 0);
  DrawStagedSprite(1, 1);
}
