// The circular light picture drawn additively at a world position: the
// glows of the bosses' muzzles.
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "hud/hud.h"
#include "world/world.h"

namespace {

constexpr int kGlowSlot = 102;
constexpr int kBlendAdd = 2;

}  // namespace

void DrawGlowSprite(int x, int y, double scale, int jitter, int r, int g, int b, int alpha) {
  const double size = scale + RandomInt(0, jitter) * 0.001;
  SetDrawColour(r, g, b, 1.0);
  SelectSpriteSource(0, 0, 256, 256, kGlowSlot);
  StageSprite(x + camX, y + camY, size, size, 0, 0, kBlendAdd, alpha, 0, 1);
  DrawStagedSprite(1, 0);
}
