// Bullets that effects of the bosses make rather than the bosses themselves:
// the bomb's spiralling ring, the mine-dropper's bomblets, the big bomber's
// braking and plain bullets, and the ground blast of a landed mine.
#include <algorithm>

#include "effect_behaviours/bullet_scripts.h"
#include "world/world.h"

namespace {

// Opens as a double spiral: alternate bullets of a ring turn opposite ways.
void Pattern99(BulletStep& s) {
  s.b.speed += 0.265;
  s.b.angle += s.b.paramD != 0 ? -2 : 2;
}

// Falls in jumps of 42.24 px under the dropper in slot paramD, wherever it
// moves (after the dropper ends: whatever holds that slot now).
void Pattern694443(BulletStep& s) {
  EffectRecord& b = s.b;
  s.wallKillRadius = 1.0;
  b.x = EffectView(b.paramD).x;
  if (Every(b.age, 3)) {
    b.y += 42.24;
    b.size = 1.5;
  }
}

// Brakes from step 31 and flies back the way it came, at most 12 px a step;
// a curving one (paramE 1 and up) turns while it still flies forward.
void Pattern6294443(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.age >= 31) b.speed = std::max(-12.0, b.speed - 0.625);
  if (b.paramE >= 1 && b.speed > 0) b.angle += b.paramE % 2 != 0 ? -1 : 1;
  if (b.y + 128 < -camY || b.x < -camX || b.x > 1280 - camX) b.life = 0;
  s.wallKillRadius = 1.0;
}

void Pattern6294444(BulletStep& s) { s.wallKillRadius = 1.0; }

// The ground blast: debris once where it first finds the ground, then a
// flashing area that grows 3 px a step up to 120 while it fades; it ends
// above the view or more than 150 px beside it.
void PatternMinus5(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.fvals[4] == 0 && TestTileCollision(TruncToInt(b.x), TruncToInt(b.y), 1, s.slot, 0)) {
    b.fvals[4] = 1;
    SpawnBouncingPieces(b, 118);
  }
  if (b.fvals[4] <= 0) return;
  const bool inBounds = b.y >= -camY && b.x >= -150 - camX && b.x <= 1430 - camX;
  if (!inBounds) {
    b.life = 0;
    return;
  }
  const int r = std::min(120, TruncToInt(3 * b.fvals[4]));
  b.hitWidth = b.hitHeight = r;
  b.life -= 3;
  b.size = std::max(0.0, b.size - 0.15);
  b.speed = 0;
  b.fvals[4] += 1;
  if (b.fvals[4] >= 300) b.life = 0;
  EffectArgs flash;
  flash.x = b.x;
  flash.y = b.y;
  const int grow = RandomInt(0, 10 * r);
  flash.size = 1.5 + 0.01 * grow;
  const int quarter = RandomInt(0, 3);
  flash.angle = 90 * quarter;
  flash.type = 4;
  flash.visual = 4;
  flash.layer = 4;
  flash.paramE = 1;
  Spawn(flash);
}

}  // namespace

void RegisterBossEffectBullets() {
  RegisterPattern(4, 99, Pattern99);
  RegisterPattern(2, 694443, Pattern694443);
  RegisterPattern(1, 6294443, Pattern6294443);
  RegisterPattern(1, 6294444, Pattern6294444);
  RegisterPattern(3, -5, PatternMinus5);
}
