// Boss 1012's plain and accelerating shots: they fly straight along their
// heading and at most change speed, bounce once or turn on the heroine once.
#include "effect_behaviours/bullet_scripts.h"
#include "entities/entities.h"

namespace {

// A straight shot that walls destroy.
void Pattern524524(BulletStep& s) { s.wallKillRadius = 1.0; }

// The level shots of the triple burst have a wide box, the tilted ones a
// tiny one.
void Pattern5245240(BulletStep& s) {
  s.b.hitHeight = 2;
  s.b.hitWidth = (s.b.angle == 0 || s.b.angle == 180) ? 12 : 2;
  s.wallKillRadius = 1.0;
}

// Spawned moving backward, it stops and then speeds up along its heading
// without limit; walls do not stop it.
void Pattern524525(BulletStep& s) {
  s.b.speed += 0.5;
  if (GetDifficulty() <= 2) s.b.speed -= 0.3;
}

void Pattern5245245(BulletStep& s) {
  if (s.b.age >= 41) {
    s.b.speed += 0.12;
    s.wallKillRadius = 1.0;
  }
}

// Coasts to a stop, backs off toward the heroine at step 80, then dives.
void Pattern585877(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.age < 80) {
    b.speed -= 0.58;
    if (b.speed < 0) b.speed = 0;
  }
  if (At(b.age, 80)) {
    AimEffectAtPlayer(s.slot);
    b.speed = -8;
  }
  if (b.age > 80) b.speed += 0.989;
  s.wallKillRadius = 1.0;
}

void Pattern5544(BulletStep& s) {
  s.b.speed += 0.1;
  s.wallKillRadius = 1.0;
}

// A ring spreads out backward, stops, falls back through the mouth and
// flies out along its headings.
void Pattern46(BulletStep& s) {
  s.b.speed += 0.59;
  if (s.b.speed > 22) s.b.speed = 22;
  if (!IsEffectOnScreen(s.b, 3, 2)) s.b.life = 0;
}

// Bounces back from the first wall it meets; ten steps later walls destroy it.
void Pattern44(BulletStep& s) {
  EffectRecord& b = s.b;
  int wall = -1;
  for (int d = 0; d < 4; ++d) {
    if (IsTerrainAlong(s.slot, b, d * 90, 6.4)) wall = d;
  }
  if (wall >= 0 && b.fvals[3] == 0) {
    b.fvals[3] = 1;
    b.angle = RandomInt(0, 60) + 90 * wall + 150;
  }
  if (b.fvals[3] > 0) b.fvals[3] += 1;
  if (b.fvals[3] > 10) s.wallKillRadius = 1.0;
  RemoveWhenOffScreen(b, 2);
}

void Pattern40(BulletStep& s) {
  s.wallKillRadius = 1.0;
  RemoveWhenOffScreen(s.b, 1);
}

}  // namespace

void RegisterBoss1012Bullets() {
  RegisterPattern(3, 524524, Pattern524524);
  RegisterPattern(3, 5245240, Pattern5245240);
  RegisterPattern(3, 524525, Pattern524525);
  RegisterPattern(3, 5245245, Pattern5245245);
  RegisterPattern(3, 585877, Pattern585877);
  RegisterPattern(3, 5544, Pattern5544);
  RegisterPattern(4, 46, Pattern46);
  RegisterPattern(4, 44, Pattern44);
  RegisterPattern(4, 40, Pattern40);
}
