// The circular light picture drawn additively: the glows of the bosses'
// muzzles and of the glowing enemies.
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "hud/hud.h"
#include "world/world.h"

namespace {

constexpr int kGlowSlot = 102;
constexpr int kBlendAdd = 2;

}  // namespace

void DrawLightPicture(double x, double y, int r, int g, int b, double scale, int alpha) {
  SetDrawColour(r, g, b, 1.0);
  SelectSpriteSource(0, 0, 256, 256, kGlowSlot);
  StageSprite(x, y, scale, scale, 0, 0, kBlendAdd, alpha, 0, 1);
  DrawStagedSprite(1, 0);
}

void DrawGlowSprite(int x, int y, double scale, int jitter, int r, int g, int b, int alpha) {
  DrawLightPicture(x + camX, y + camY, r, g, b, scale + RandomInt(0, jitter) * 0.001, alpha);
}
