// The objects of boss 1009: the fire bomb that lands, burns and stands as a
// column of flame (type 78, with its sparks, pattern -91), the mine-dropper
// that hovers over the heroine and lets strings of bomblets fall (79), the
// falling mine that sinks onto the ground and blasts (80), and the big
// bomber that sweeps the screen sending out rings of bullets (104).
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/timeline.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_services.h"
#include "events/events.h"
#include "world/world.h"

namespace {

constexpr int EFFECT_FIRE_BOMB = 78;
constexpr int EFFECT_MINE_DROPPER = 79;
constexpr int EFFECT_FALLING_MINE = 80;
constexpr int EFFECT_BIG_BOMBER = 104;

// ---- the fire bomb ----

// A spark of the burning column: shoots up and out, slowing, and is gone in
// a few steps or as soon as it leaves the screen.
void PatternMinus91(BulletStep& s) {
  s.b.speed -= 0.6;
  const int fade = RandomInt(0, 3);
  s.b.life -= 37 + fade;
  RemoveWhenOffScreen(s.b, 1);
}

// The puff where a bomb lights or a mine lands (angle and size drawn by the
// caller, in its order).
void SpawnPuff(const EffectRecord& at, double size, int quarter, int paramE) {
  EffectArgs puff;
  puff.x = at.x;
  puff.y = at.y;
  puff.size = size;
  puff.angle = 90 * quarter;
  puff.type = 4;
  puff.visual = 4;
  puff.layer = 4;
  puff.paramE = paramE;
  Spawn(puff);
}

void SpawnSpark(const EffectRecord& b) {
  EffectArgs a;
  a.owner = b.owner;
  const int heading = RandomInt(180, 360);
  const int speed = RandomInt(0, 5000);
  const int size = RandomInt(0, 200);
  const int dx = RandomInt(-28, 28);
  a.angle = heading;
  a.speed = 13 + 0.001 * speed;
  a.size = 3.74 + 0.01 * size;
  a.x = b.x + dx;
  a.y = b.y + 6;
  a.type = EFFECT_PATTERN;
  a.visual = 134;
  a.layer = 6;
  a.pattern = -91;
  a.paramC = -1;
  a.paramD = 1;
  Spawn(a);
}

// fvals[4] is the burn clock (0 unlit), fvals[6] the flame height, fvals[9]
// the fuse count (the bouncing motion sets it to 1 at a wall).
void UpdateFireBomb(int slot, EffectStep& step) {
  EffectRecord& b = effectTable[slot];
  if (b.age >= 21 && b.size < 2.5) b.size += 0.0075;
  if (b.age >= 285) b.age -= 100;
  if (At(b.age, 1)) {
    b.fvals[0] = b.paramE;
    b.fvals[1] = -10000;
    b.fvals[2] = b.paramE > 0 ? 3 : -3;
  }
  if (b.age >= 76) {
    step.landOnContact = true;
    b.fvals[0] *= 0.95;
  }
  if (b.age >= 85 && b.fvals[4] <= 0 && Every(b.age, 6)) b.fvals[9] += 1;
  if (b.fvals[9] >= 4 && b.fvals[4] == 0) {
    b.fvals[4] = 1;
    b.fvals[9] = 0;
  }
  if (b.fvals[4] == 1) {
    PlaySoundEffect(142, 1.0);
    const int quarter = RandomInt(0, 3);
    SpawnPuff(b, 3.0, quarter, 0);
    b.fvals[4] = 2;
    b.visual = 135;
  }
  if (b.fvals[4] <= 1) {
    step.motionMode = MOTION_BALLISTIC;
    return;
  }
  step.motionMode = MOTION_POLAR;
  b.speed = 0;
  b.fvals[4] += 1;
  if (b.fvals[4] > 10) {
    if (b.fvals[6] < 16) {
      b.fvals[6] += 1;
    } else {
      b.side = 2;
      b.hitHeight = 1840;
      b.hitWidth = 51;
    }
    SpawnSpark(b);
    SpawnSpark(b);
  }
  const double ownerSpeed = OwnerView(b).xSpeed;
  if (ownerSpeed > 1 || ownerSpeed < -1) b.fvals[4] = 99999;
  if (b.fvals[4] > 200) {
    b.side = 0;
    b.fvals[6] -= 2 + b.age % 2;
    if (b.fvals[6] <= 0) b.life = 0;
  }
}

// ---- the hovering objects ----

// The three hovering objects rise on fvals[0], follow on fvals[1] and bob
// about the anchor height fvals[2] on the clock fvals[3].

// Rises faster until age 150, then ever slower.
void Rise(EffectRecord& h) {
  if (h.age > 20 && h.age < 150) h.fvals[0] += 1;
  if (h.age >= 151) h.fvals[0] *= 0.925;
}

// Anchored at age 180, bobbing 25 px about the anchor from 181.
void Bob(EffectRecord& h, double speed) {
  if (At(h.age, 180)) h.fvals[2] = h.y;
  if (h.age >= 181) {
    h.fvals[3] += 1;
    h.y = h.fvals[2] + SineWave(25, h.fvals[3], speed);
  }
}

// Leaves (from age 3150 on) once the boss starts its fire bombs.
void LeaveWhenOwnerThrowsFire(EffectRecord& h) {
  const int mode = OwnerView(h).mode;
  if ((mode == 4 || mode == 21) && h.age < 3150) h.age = 3150;
}

// The follow speed one step to the right or left, within -limit..limit.
void Follow(EffectRecord& h, bool toTheRight, double limit) {
  h.fvals[1] += toTheRight ? 1 : -1;
  h.fvals[1] = std::clamp(h.fvals[1], -limit, limit);
}
void FollowHeroine(EffectRecord& h) { Follow(h, !(h.x > EntityView(0).x), 100); }

// Up by the rise speed, forward the way the boss faces, sideways by the
// follow speed over the divisor.
void Drift(EffectRecord& h, double divisor) {
  h.y -= h.fvals[0] / 30;
  const double forward = h.fvals[0] * 0.0125;
  h.x += OwnerView(h).facing == 1 ? forward : -forward;
  h.x += h.fvals[1] / divisor;
}

// A value by difficulty band: 0..2, 3 and 4, 5.
double ByBand(double easy, double hard, double hardest) {
  const int d = GetDifficulty();
  return d <= 2 ? easy : d <= 4 ? hard : hardest;
}

void SpawnBomblet(int slot, const EffectRecord& h) {
  EffectArgs a;
  a.strength = h.strength - 4;
  a.owner = h.owner;
  a.side = 2;
  a.x = h.x;
  a.y = h.y + 12;
  a.size = 0.25;
  a.angle = 90;
  a.type = EFFECT_PATTERN;
  a.visual = 137;
  a.layer = -1;
  a.pattern = 694443;
  a.paramC = -1;
  a.paramD = slot;
  Spawn(a);
}

// fvals[5] is the leave counter, fvals[7] the drop counter (185 down).
void UpdateMineDropper(int slot, EffectStep& step) {
  EffectRecord& h = effectTable[slot];
  if (h.age >= 26) RequestZoomCap(roomTime, 1.0, 90);
  Rise(h);
  if (h.age >= 51 && h.size < 3) h.size += 0.005;
  Bob(h, 1.4);
  if (h.fvals[7] <= 0) LeaveWhenOwnerThrowsFire(h);
  if (h.age >= 3151) {
    h.fvals[5] += 1;
    h.fvals[2] -= h.fvals[5] / 33;
  }
  if (h.age >= 3251) h.life = 0;
  const int period = TruncToInt(ByBand(353, 320, 270));
  if (h.age > 250 && h.age < 3100 && h.age % period == 0) h.fvals[7] = 185;
  if (h.fvals[7] > 30 && h.fvals[7] < 100 && TruncToInt(h.fvals[7]) % 6 == 0) {
    PlaySoundEffect(191, 1.0);
    SpawnBomblet(slot, h);
  }
  if (h.fvals[7] > 0) {
    h.fvals[7] -= 1;
    h.fvals[1] *= 0.975;
  } else if (h.age >= 131) {
    FollowHeroine(h);
  }
  Drift(h, ByBand(40, 27, 15));
  step.motionMode = MOTION_POLAR;
}

// fvals[5] is the fall counter; paramA the fall delay, paramE the start age.
void UpdateFallingMine(int slot, EffectStep& step) {
  EffectRecord& h = effectTable[slot];
  if (h.age < 3) h.age = h.paramE;
  Rise(h);
  if (h.age >= 51 && h.size < 3) h.size += 0.01;
  Bob(h, 1.4);
  if (h.age > h.paramA + 220) {
    h.fvals[5] += 1;
    h.fvals[2] += h.fvals[5] / 53;
  }
  if (h.age >= 3251) h.life = 0;
  if (h.age >= 131) FollowHeroine(h);
  Drift(h, ByBand(45, 37, 29));
  // The plain solid test: a one-way floor does not stop a falling mine.
  if (TestTileCollision(TruncToInt(h.x), TruncToInt(h.y), 1, slot, TILE_SOLID)) {
    h.age = 0;
    h.type = EFFECT_PATTERN;
    h.pattern = -5;
    const int quarter = RandomInt(0, 3);
    const int grow = RandomInt(0, 320);
    SpawnPuff(h, 1.5 + 0.01 * grow, quarter, 1);
    PlaySoundEffect(140, 1.0);
  }
  step.motionMode = MOTION_POLAR;
}

// ---- the big bomber's rings ----

// One bullet of a ring from the bomber, its owner's.
EffectArgs RingBullet(int slot, const EffectRecord& h, double strength, int visual, int pattern) {
  EffectArgs a;
  a.strength = strength;
  a.owner = h.owner;
  a.side = 2;
  a.x = h.x;
  a.y = h.y + 12;
  a.size = 1.5;
  a.type = EFFECT_PATTERN;
  a.visual = visual;
  a.pattern = pattern;
  a.paramC = 1;
  a.paramD = slot;
  return a;
}

// The reach of a great ring: 5, 10, 17, 22, 29, 35 by difficulty.
int GreatRingReach(int d) {
  int reach = 5 * d + 7;
  if (d >= 4) reach = TruncToInt(1.1 * reach);
  if (d <= 1) reach -= 2;
  return reach;
}

// Rings of headings about fvals[9], one ring for every other r up to the
// reach, each a little faster; doubled (every r, two bullets) past age 600.
void FireGreatRing(int slot, EffectRecord& h) {
  static constexpr int kHeadings[6] = {6, 6, 9, 11, 14, 16};
  PlaySoundEffect(122, 1.622);
  const int d = GetDifficulty();
  const int reach = GreatRingReach(d);
  const bool doubled = h.age > 600;
  const int n = doubled ? 9 : kHeadings[d];
  EffectArgs a = RingBullet(slot, h, 6, 192, 6294443);
  for (int r = 0; r <= reach; r += doubled ? 1 : 2) {
    a.speed = 3.355 + 0.08 * r;
    for (int k = 0; k <= n; ++k) {
      a.angle = h.fvals[9] + k * 360.0 / (n + 1);
      a.paramE = doubled ? r : 0;
      Spawn(a);
      if (!doubled) continue;
      a.paramE = r + 1;
      Spawn(a);
    }
  }
  h.fvals[9] += RandomInt(20, 45);
}

struct SpeedRing {
  int phase;  // age mod 360
  double pitch;
  double speed;
  int headings[6];  // n by difficulty
};
constexpr SpeedRing kSpeedRings[] = {
    {265, 1.042, 2.0, {6, 6, 11, 14, 19, 22}},
    {295, 1.142, 4.0, {6, 6, 11, 14, 18, 21}},
    {325, 1.242, 6.0, {4, 4, 9, 12, 15, 18}},
    {355, 1.342, 8.0, {2, 2, 7, 10, 12, 15}},
};

void FireSpeedRing(int slot, const EffectRecord& h, const SpeedRing& ring) {
  PlaySoundEffect(23, ring.pitch);
  const int n = ring.headings[GetDifficulty()];
  EffectArgs a = RingBullet(slot, h, 7, 193, 6294444);
  a.speed = ring.speed;
  for (int k = 0; k <= n; ++k) {
    a.angle = 4.0 * frame + k * 360.0 / (n + 1);
    Spawn(a);
  }
}

// fvals[5] is the leave counter, fvals[9] the base heading of the great rings.
void UpdateBigBomber(int slot, EffectStep& step) {
  EffectRecord& h = effectTable[slot];
  Rise(h);
  if (h.age >= 51 && h.size < 3) h.size += 0.06;
  Bob(h, 0.7);
  LeaveWhenOwnerThrowsFire(h);
  if (h.age >= 951) {
    h.fvals[5] += 1;
    h.fvals[2] -= h.fvals[5] / 33;
  }
  if (h.age >= 971 && h.y < -192 - camY) h.life = 0;
  if (At(h.age, 100)) h.fvals[9] = RandomInt(0, 359);
  const int phase = h.age % 360;
  if (h.age >= 231 && (phase == 95 || phase == 135 || phase == 175)) FireGreatRing(slot, h);
  if (h.age >= 131) {
    for (const SpeedRing& ring : kSpeedRings) {
      if (phase == ring.phase) FireSpeedRing(slot, h, ring);
    }
    const double target = GetScreenCentreX() + SineWave(192, frame, 1.0);
    Follow(h, target >= h.x, 30);
  }
  Drift(h, 6);
  step.motionMode = MOTION_POLAR;
}

}  // namespace

void RegisterBoss1009Objects() {
  RegisterEffectType(EFFECT_FIRE_BOMB, UpdateFireBomb);
  RegisterEffectType(EFFECT_MINE_DROPPER, UpdateMineDropper);
  RegisterEffectType(EFFECT_FALLING_MINE, UpdateFallingMine);
  RegisterEffectType(EFFECT_BIG_BOMBER, UpdateBigBomber);
  RegisterPattern(3, -91, PatternMinus91);
}
