// The scripted bullets of the common enemies: lobbed bullets, the fire drop,
// the curving fan shot, the spout, the row blast and the braking shot.
#include "effect_behaviours/bullet_scripts.h"
#include "entities/entities.h"

namespace {

// These bullets read their owner as the heroine's slot when it is none.
const EntityRecord& OwnerOrHeroine(const EffectRecord& b) { return EntityView(b.owner < 0 ? 0 : b.owner); }

// A lobbed bullet arcs under gravity, spins toward its drift and bounces.
void Lob(BulletStep& s, double rise) {
  EffectRecord& b = s.b;
  if (At(b.age, 1)) {
    b.fvals[0] = b.paramE * 1.4;
    b.fvals[1] = rise;
    b.fvals[2] = b.paramE > 0 ? 3.0 : -3.0;
  }
  b.hitWidth = b.hitHeight = 2;
  if (b.age >= 3) s.wallKillRadius = 1.0;
  s.step.friction = 0.999;
  s.step.bounceDivisorY = 1.1;
  s.step.bounceDivisorX = 1.21;
  s.step.motionMode = MOTION_BALLISTIC;
}

void Pattern4546(BulletStep& s) {
  double rise = -7250;
  if (s.b.paramD == 999) rise = -13500;
  if (s.b.paramD == 9993) rise = -16000;
  Lob(s, rise);
}

// The throw height is drawn at the first step only.
void Pattern4547(BulletStep& s) { Lob(s, At(s.b.age, 1) ? -7250 - RandomInt(-500, 2250) : 0); }

// The fire drop keeps to its owner's column while the owner stands.
void Pattern3447710(BulletStep& s) {
  const EntityRecord& owner = OwnerOrHeroine(s.b);
  if (owner.typeCode > 0) s.b.x = owner.x;
  s.wallKillRadius = 1.0;
}

void PatternMinus9213(BulletStep& s) {
  s.wallKillRadius = 0;
  s.b.fvals[4] += 1;
  s.b.y += s.b.fvals[4] * 0.25;
  if (s.b.age >= 61) s.wallKillRadius = 1.0;
}

void Pattern6969134(BulletStep& s) {
  s.b.fvals[1] += 1;
  s.b.y += s.b.fvals[1] * 0.1;
  if (s.b.age >= 121) s.wallKillRadius = 1.0;
}

void Pattern6969414(BulletStep& s) {
  s.b.hitWidth = s.b.hitHeight = 9;
  if (s.b.age >= 5) Destroy(s.b);
}

// Brakes to 1 px a step and swells toward full (by grow a step); below
// 2.5 px a step it floats up faster and faster.
void PatternMinus6625(BulletStep& s) {
  EffectRecord& b = s.b;
  const EntityRecord& owner = OwnerOrHeroine(b);
  const bool large = owner.id > 4;
  if (large) b.hitWidth = b.hitHeight = TruncToInt(20 * owner.scale * owner.scale);
  if (b.speed > 1.0) b.speed -= 0.5;
  const double full = (large ? 5.35 : 1.5) * owner.scale;
  if (b.size < full) b.size += (large ? 0.55 : 0.15) * owner.scale;
  if (b.speed < 2.5) {
    b.fvals[1] += 1;
    b.y -= b.fvals[1] * 0.2;
  }
}

}  // namespace

void RegisterCommonEnemyBullets() {
  RegisterPattern(4, 4546, Pattern4546);
  RegisterPattern(4, 4547, Pattern4547);
  RegisterPattern(3, 3447710, Pattern3447710);
  RegisterPattern(1, -9213, PatternMinus9213);
  RegisterPattern(1, 6969134, Pattern6969134);
  RegisterPattern(1, 6969414, Pattern6969414);
  RegisterPattern(1, -6625, PatternMinus6625);
}
