// Visuals that draw pictures of their own before the common tail draws the
// effect's sprite: the light pillar with its lines and beam, the flash of
// visual 96, the money drop's shine, the rising light strip and the twin
// light columns. "Stretched" draws fill the staged rectangle.
#include <algorithm>
#include <initializer_list>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effects/effect_visuals.h"
#include "events/events.h"
#include "world/world.h"

namespace {

// A stretched picture of the selected source: (x, y) is its top left corner.
void DrawStretched(double x, double y, double width, double height, int blend, int alpha, bool nearest) {
  StageSprite(x, y, width, height, 0, 0, blend, alpha, nearest ? 1 : 0, 1);
  DrawStagedSprite(1, 1);
}

// The own sprite of a visual that only shows its extra pictures.
void HideOwnSprite(EffectDraw& d) { d.alpha = 0; }

// The pillar's two thin lines, while it is lit or an ambient overlay runs;
// the overlay brightens it.
void DrawPillarLines(EffectRecord& e) {
  if (!((e.life > 1 || ambientOverlay > 0) && e.age < 10055)) return;
  if (ambientOverlay > 0 && e.life < 192) e.life += 2;
  SelectSpriteSource(20 * e.paramE + 165, 72, 1, 25, 22);
  int blend = 1;
  if (IsEven(sFrame)) {
    blend = 2;
  } else if (sFrame % 5 == 0) {
    blend = 11;
  }
  for (double side : {e.fvals[3], -e.fvals[3]}) {
    DrawStretched(camX + e.x + side - 1, camY + e.y - 720, 2, 1440, blend, e.life, true);
  }
}

// The harmless beam of the pillar's strike, from its 10036th step: it
// lengthens by 3 pieces a step up to 200 and thins away after 10100.
void DrawPillarBeam(const EffectRecord& e) {
  if (e.age <= 10035) return;
  const long long age = e.age;
  const int count = static_cast<int>(std::min(3 * age - 30105, 200LL));
  double scale = 8.0;
  int alpha = 53;
  if (age > 10100) {
    scale -= (age - 10100) * 0.1;
    alpha = TruncToInt(53 - (age - 10100) * 5.4);
  }
  if (ambientOverlay > 0 && age < 10100) alpha = 200;
  const int jitter = RandomInt(0, 100);
  scale += jitter * 0.0013;
  DrawBeam(e.x, e.y - 1044, 60, count, alpha, scale, e.paramE, 90, 0, 0, 0, e.owner, 0);
}

void Visual60(int, EffectRecord& e, EffectDraw& d) {
  DrawPillarLines(e);
  DrawPillarBeam(e);
  HideOwnSprite(d);
  d.cellW = d.cellH = 1;
}

// The full-screen flash of visual 96 (paramA 45, pattern 0): full for two
// steps, gone from step 17.
void FlashOf96(int, EffectRecord& e, EffectDraw&) {
  SelectSpriteSource(80, 0, 16, 16, 1);
  const long long a = std::min(275 - 17LL * e.age, 255LL);
  if (a > 0) DrawStretched(-2, -2, 1284, 724, 13, static_cast<int>(a), true);
}

// The money drop: a cross of two light bars, each solid with a flickering
// additive copy, unless paramE is set; then its own glowing coin.
void Visual99(int, EffectRecord& e, EffectDraw& d) {
  if (e.paramE == 0) {
    const int u = RandomInt(0, 400);
    const double s = u * 0.0001 + 0.5;
    for (int k = 0; k < 2; ++k) {
      SelectSpriteSource(0, 72, 128, 72, 79);
      SetDrawColour(200, 0, 222, 1.0);
      const double angle = DegToRad(90 * k);
      StageSprite(camX + e.x, camY + e.y, s, s * 2.55, angle, 0, 1, 205, 1, 1);
      DrawStagedSprite(1, 0);
      const int flicker = RandomInt(32, 96);
      StageSprite(camX + e.x, camY + e.y, s, s * 2.55, angle, 0, 2, flicker, 1, 1);
      DrawStagedSprite(1, 0);
    }
  }
  Source(d, 342, 124, 30, 30);
  const int grow = RandomInt(0, 400);
  d.size = d.size * 0.95 + grow * 0.001;
  Colour(200, 0, 222);
  d.angle = 0;
  Add(d);
  d.glow = true;
  if (e.age % 4 == 0) d.blend = 13;
}

// The rising light strip: a column of width 14 x fvals[6] reaching 720 px
// up from just below the effect.
void Visual135(int, EffectRecord& e, EffectDraw& d) {
  SelectSpriteSource(301, 19, 18, 6, 5);
  const int width = TruncToInt(e.fvals[6] * 14);
  const int jitter = RandomInt(-3, 3);
  const double x = camX + e.x - width / 2 + jitter;
  const int alpha = RandomInt(150, 192);
  DrawStretched(x, camY + e.y + 16, width, -720, 2, alpha, false);
  HideOwnSprite(d);
}

// The twin columns of the charge column: the right half and the left half
// (drawn with a negative width) swap red and yellow every frame and span the
// whole height of the screen.
void ColumnsOf191(int, EffectRecord& e, EffectDraw&) {
  for (int half = 0; half < 2; ++half) {
    const bool yellow = half == 0 ? IsEven(sFrame) : !IsEven(sFrame);
    SetDrawColour(255, yellow ? 255 : 0, 0, 1.0);
    SelectSpriteSource(0, 0, 133, 720, 208);
    const double width = half == 0 ? e.fvals[2] : -e.fvals[2];
    DrawStretched((camX + e.x) / viewScale, 0, width, 720, 2, TruncToInt(e.fvals[4]), true);
  }
}

}  // namespace

void RegisterExtraPictureVisuals() {
  const VisualRow rows[] = {{60, Visual60}, {99, Visual99}, {135, Visual135}};
  RegisterVisualRows(rows);
  RegisterVisualExtra(96, FlashOf96);
  RegisterVisualExtra(191, ColumnsOf191);
}
