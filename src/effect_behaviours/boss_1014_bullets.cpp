// Boss 1014's bullets: the mortar shells of the shell rain with their trail
// puffs, its ring shots, the laser segments and side shots of the laser fan,
// and the curling rings, scatter spirals, volleys and aimed shots of the long
// barrage.
#include "effect_behaviours/bullet_scripts.h"
#include "entities/entities.h"

namespace {

// A mortar shell: rises along 270, stalls after about 21 steps and falls ever
// faster, drifting sideways and leaving a puff each step; walls destroy it
// only once it falls fast.
void Pattern73737(BulletStep& s) {
  EffectRecord& b = s.b;
  b.speed -= 0.7;
  b.x += b.paramC;
  EffectArgs puff = BulletFrom(b);
  puff.size = 0.7 * b.size;
  puff.visual = 109;
  puff.layer = 5;
  puff.pattern = 128;
  puff.paramD = 10;
  puff.paramE = 1;
  Spawn(puff);
  if (b.speed < -6) s.wallKillRadius = 1.0;
}

// Straight shots that walls destroy; the aimed shot keeps a square box.
void Pattern5571(BulletStep& s) { s.wallKillRadius = 1.0; }
void Pattern5572(BulletStep& s) {
  s.b.hitHeight = s.b.hitWidth = 15;
  s.wallKillRadius = 1.0;
}

// Bursts out, brakes through a stop into -6.88 backward, curls one degree a
// step (the pair of a heading opposite ways) until 90; walls only from 101.
void Pattern9944999(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.age < 60) b.speed -= 0.32;
  if (b.age < 90) b.angle += b.paramE;
  if (b.age >= 101) s.wallKillRadius = 1.0;
}

// Slows to a stop and creeps back, then at 55 bursts up (or down, in a slot
// divisible by 12) within 53 degrees of the vertical and speeds up.
void Pattern9945499(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.speed < 0) b.speed = 0;
  b.speed -= 0.22;
  s.wallKillRadius = 1.0;
  if (At(b.age, 55)) {
    const int spread = RandomInt(-53, 53);
    b.angle = 90 + spread;
    if (s.slot % 12 != 0) b.angle += 180;
  }
  if (b.age >= 56) b.speed += 0.333;
}

void Pattern994499(BulletStep& s) {
  s.b.speed += 0.01;
  s.wallKillRadius = 1.0;
}

// A link of a laser ray, redrawn every step: it lasts two steps, or, spawned
// on the fan's last fire step, fades by 33 a step.
void Pattern543345(BulletStep& s) {
  EffectRecord& b = s.b;
  s.wallKillRadius = 1.0;
  if (b.age < 2) return;
  if (b.paramD != 45) {
    b.life = 0;
  } else {
    b.life -= 33;
  }
}

// Hangs beside the ray, then flies off at right angles, faster with the
// difficulty.
void Pattern543344(BulletStep& s) {
  s.wallKillRadius = 1.0;
  if (s.b.age >= 32) s.b.speed += 0.04 + 0.025 * GetDifficulty();
}

}  // namespace

void RegisterBoss1014Bullets() {
  RegisterPattern(1, -5571, Pattern5571);
  RegisterPattern(1, -5572, Pattern5572);
  RegisterPattern(1, 994499, Pattern994499);
  RegisterPattern(1, 9944999, Pattern9944999);
  RegisterPattern(1, 9945499, Pattern9945499);
  RegisterPattern(2, 543344, Pattern543344);
  RegisterPattern(2, 543345, Pattern543345);
  RegisterPattern(4, 73737, Pattern73737);
}
