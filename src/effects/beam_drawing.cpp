// Beams: rows of one upright cell of the large effect sheet laid along a
// heading, with the invisible hit boxes of a damaging beam.
#include <cmath>
#include <cstdint>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "world/world.h"

namespace {

constexpr int kBeamSheet = 22;

// The colours stand side by side, 20 pixels apart (wrapping like the
// 32-bit sum it is for any colour a caller passes).
int CellX(int colour, int first) {
  return static_cast<int>(static_cast<std::uint32_t>(colour) * 20u + static_cast<std::uint32_t>(first));
}

void SelectBeamCell(int style, int colour) {
  if (style <= 0) {
    SelectSpriteSource(CellX(colour, 162), 64, 20, 50, kBeamSheet);  // a thick piece
  } else {
    SelectSpriteSource(CellX(colour, 165), 72, 1, 25, kBeamSheet);  // a thin line piece
  }
}

// An enemy's beam strikes the player side every step; a beam of the player
// side strikes once every 26 frames.
EffectArgs BeamHitBox(int owner, double x, double y) {
  EffectArgs a;
  a.owner = owner;
  a.x = x;
  a.y = y;
  a.life = 255;
  a.visual = -1;
  a.layer = 6;
  a.pattern = -97;
  a.paramC = -1;
  a.paramD = 1;
  if (owner >= 4) {
    a.type = EFFECT_PATTERN;
    a.side = 2;
    a.strength = TruncToInt(45 * beamDamageScale);
  } else {
    a.type = 48;
    a.side = 1;
    a.strength = ModInt(frame, 26) == 0 ? 1 : 0;
  }
  return a;
}

}  // namespace

void DrawBeam(double x, double y, int step, int count, int alpha, double scale, int colour, double heading,
              int style, int jitter, int firstPiece, int owner, int power) {
  SelectBeamCell(style, colour);
  const bool damaging = style == 0 && power > 0 && jitter <= 0;
  const double dx = std::cos(DegToRad(heading)) * step;
  const double dy = std::sin(DegToRad(heading)) * step;
  for (int i = 0; i < count; ++i) {
    // The widening and the flicker carry over, skipped pieces included.
    if (style == 0 && jitter == 1) {
      const int grow = RandomInt(0, 300);
      scale += grow * 0.001;
    }
    if (style == 0 && jitter == 2) {
      const int grow = RandomInt(0, 70);
      scale *= 1 + grow * 0.00045;
    }
    if (style == 1) alpha = RandomInt(192, 255);
    if (i >= firstPiece) {
      StageSprite(camX + x, camY + y, scale, SQUARE_REQUEST, DegToRad(heading + 90), 0, 2, alpha, 0, 1);
      if (damaging && i > 1 && IsOnScreen(1, 1, TruncToInt(camX + x), TruncToInt(camY + y))) {
        Spawn(BeamHitBox(owner, x, y));
      }
      DrawStagedSprite(1, 0);
    }
    x += dx;
    y += dy;
  }
}
