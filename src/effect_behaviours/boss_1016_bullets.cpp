// Boss 1016's bullets and the bullets they make: the beam and ray pieces,
// the straight shots, the growing bomb-shot that bursts at walls, the homing
// lance with its trail, the homing fan, the orbs of the ring that eat the
// spiral bullets, the dashing spark with its trail, and the falling burst
// with its spinners and their residue.
#include <algorithm>
#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/sound_effects.h"
#include "effect_behaviours/bullet_scripts.h"
#include "entities/entities.h"
#include "entities/entity_services.h"
#include "events/events.h"
#include "world/world.h"

namespace {

// ---- beam pieces: each lives one step, the boss lays them anew ----

void Pattern543346(BulletStep& s) {
  s.b.hitWidth = 22;
  s.b.hitHeight = 22;
  if (s.b.age >= 2) s.b.life = 0;
}

void Pattern543347(BulletStep& s) {
  if (s.b.age >= 2) s.b.life = 0;
}

// ---- straight shots ----

void PatternMinus6(BulletStep& s) {
  s.wallKillRadius = 1.0;
  RemoveWhenOffScreen(s.b, 1);
}

// The spiral bullet; the orbs destroy it too.
void PatternMinus934(BulletStep& s) { s.wallKillRadius = 1.0; }

// A piece of the bomb-shot's burst: walls stop it from its fourth step.
void PatternMinus10WallKill(BulletStep& s) {
  if (s.b.age >= 4) s.wallKillRadius = 1.0;
}

void PatternMinus10Removal(BulletStep& s) { RemoveWhenOffScreen(s.b, 2); }

// ---- the bomb-shot ----

// A solid tile 6.4 or 12.8 px from the whole-pixel position along one of
// the four headings.
bool IsWallNear(int slot, const EffectRecord& b) {
  const int x = TruncToInt(b.x);
  const int y = TruncToInt(b.y);
  for (int k = 0; k < 4; ++k) {
    const double a = DegToRad(90 * k);
    for (double reach : {6.4, 12.8}) {
      if (TestTileCollision(TruncToInt(x + std::cos(a) * reach), TruncToInt(y + std::sin(a) * reach), 1, slot, 0)) {
        return true;
      }
    }
  }
  return false;
}

// Grows, then speeds up; near a wall it bursts into 24 pieces.
void PatternMinus7(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.age < 25) {
    b.size += 0.091;
  } else {
    b.speed += 0.45;
  }
  if (!IsWallNear(s.slot, b)) return;
  b.life = 0;
  PlaySoundEffect(152, 1.0);
  EffectArgs a = BulletFrom(b);
  a.strength = 24;
  a.side = b.side;
  a.size = 1.33;
  a.speed = 6.15 + 2.85 * GetDifficulty();
  a.visual = 27;
  a.layer = 5;
  a.pattern = -10;
  a.paramC = 10;
  SpawnRing(a, 24, 0, 15);
}

// ---- homing lance and trails ----

// Brakes while turning on the heroine, then speeds at her; leaves a trail.
void Pattern52(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.age < 28) {
    b.speed = std::max(0.0, b.speed - 0.5);
    TurnEffectTowardPlayer(s.slot, 5);
  } else {
    b.speed += 0.3;
    TurnEffectTowardPlayer(s.slot, b.paramC + 2);
    if (b.age >= 61) s.wallKillRadius = 1.5;
  }
  s.step.killFlash = true;
  if (Every(b.age, 3)) {
    EffectArgs a = BulletFrom(b);
    a.size = 2.2;
    a.visual = 35;
    a.pattern = 111;
    Spawn(a);
  }
}

void Pattern111(BulletStep& s) {
  if (s.b.age >= 30) s.b.life = 0;
}

// The homing fan: a fading image each step; the boss's lances brake and turn
// on the heroine, then accelerate at her.
void PatternMinus12357(BulletStep& s) {
  EffectRecord& b = s.b;
  const bool stage = stgTime >= 1;
  EffectArgs image = BulletFrom(b);
  image.strength = b.strength;
  image.side = 2;
  image.size = b.size;
  image.angle = b.angle;
  image.visual = OwnerView(b).typeCode == 1016 ? 128 : 49;
  image.layer = 5;
  image.pattern = -1237;
  image.paramC = 10;
  image.paramE = b.paramE;
  Spawn(image);
  if (b.paramD == 270 || stage) {
    if (At(b.age, 2)) PlaySoundEffect(12, 2.0);
    if (b.age < 37) {
      TurnEffectTowardPlayer(s.slot, stage ? 2 : 4);
      b.speed = std::max(0.4, b.speed - 0.7);
    } else {
      TurnEffectTowardPlayer(s.slot, 2);
      b.speed += 0.5;
      RemoveWhenOffScreen(b, 1);
    }
  } else if (b.age >= 8) {
    TurnEffectTowardPlayer(s.slot, stage ? 2 : 3);
    b.speed += 0.4;
    RemoveWhenOffScreen(b, 1);
  }
}

// ---- the orb ring ----

// Eases out to radius 160 around the boss and turns with the ring; fades
// once the boss has left the ring action, reached 721 or is down. Every
// spiral bullet within its reach is destroyed.
void PatternMinus933(BulletStep& s) {
  EffectRecord& b = s.b;
  const EntityRecord& boss = OwnerView(b);
  if (b.fvals[1] < 160) b.fvals[1] += (160 - b.fvals[1]) * 0.125;
  b.angle += b.paramE == 1 ? 1 : -1;
  PlaceAboutOwner(b, boss, b.fvals[1]);
  if (b.age > 300) b.age = 300;
  b.fvals[4] += 1;
  if (boss.mode != 112 || boss.time >= 721 || boss.typeCode < 1 || boss.hp < 1 || boss.deathCounter >= 1) {
    b.life -= 14;
  }
  for (int i = 0; i < NO_EFFECT; ++i) {
    EffectRecord& other = effectTable[i];
    if (other.type != EFFECT_PATTERN || other.pattern != -934) continue;
    if (PointDistance(b.x, b.y, other.x, other.y) >= 32.40506329) continue;
    Destroy(other);
    PlaySoundEffect(137, 0.5);
  }
}

// ---- the dashing spark ----

// The dash's base heading: toward the heroine's side and the screen's middle
// height (a spark at her x counts as left of her).
int DashHeading(const EffectRecord& b) {
  const bool left = b.x <= EntityView(HEROINE_SLOT).x;
  if (GetScreenCentreY() > b.y) return left ? 45 : 135;
  return left ? 335 : 225;
}

// Flies 19 steps, rests, dashes 20 steps, rests, then flies at the heroine;
// it flickers red and leaves a trail every step.
void Pattern1500000(BulletStep& s) {
  EffectRecord& b = s.b;
  b.visual = Every(frame, 3) ? 123 : 118;
  if (At(b.age, 1)) b.fvals[6] = 20;
  if (b.fvals[6] > 0) {
    b.fvals[6] -= 1;
    if (b.fvals[6] == 0) b.speed = 0;
  }
  if (b.speed <= 0) b.fvals[7] += 1;
  if (b.fvals[7] == 22) {
    b.angle = DashHeading(b) + RandomInt(-45, 45);
    b.fvals[7] = 0;
    b.fvals[8] += 1;
    b.fvals[6] = 20;
    b.speed = 13;
    PlaySoundEffect(234, 1.4 + 0.3 * b.fvals[8]);
    if (b.fvals[8] > 1) {
      b.fvals[6] = 999;
      b.speed = 22;
      AimEffectAtPlayer(s.slot);
    }
  }
  EffectArgs trail = BulletFrom(b);
  trail.strength = 23;
  trail.side = 2;
  trail.size = b.size;
  trail.visual = b.visual;
  trail.layer = 4;
  trail.pattern = 22223422;
  Spawn(trail);
}

// The spark's trail: harmful for a while by difficulty, then fading harmless.
void Pattern22223422(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.age <= 19 + 2.75 * GetDifficulty()) return;
  b.life -= 55;
  b.side = 0;
  if (b.life < 1) b.life = 0;
}

// ---- the falling burst ----

// Fades in, releases d + 2 harmless spinners at step 30, fades out from 66.
void Pattern22243420(BulletStep& s) {
  EffectRecord& b = s.b;
  b.life = std::min(255, b.life + 40);
  if (b.age >= 66) b.life -= 55;
  if (b.life < 1) b.life = 0;
  if (!At(b.age, 30)) return;
  PlaySoundEffect(234, 1.8);
  const int s01 = RandomInt(0, 1);
  const int turn = s01 == 0 ? -1 : s01;
  const int n = GetDifficulty() + 2;
  EffectArgs a = BulletFrom(b);
  a.strength = 23;
  a.size = 1.5;
  a.speed = 1.0;
  a.visual = -1;
  a.layer = 4;
  a.pattern = 22243421;
  a.paramE = turn;
  SpawnRing(a, n, frame, 360.0 / n);
}

// Spirals outward faster and faster, leaving harmful residue.
void Pattern22243421(BulletStep& s) {
  EffectRecord& b = s.b;
  b.angle += 2 * b.paramE;
  b.speed += 0.2;
  if (!Every(frame, 3)) return;
  EffectArgs a = BulletFrom(b);
  a.strength = 23;
  a.side = 2;
  a.size = 3.0;
  a.angle = frame;
  a.visual = 201;
  a.layer = 4;
  a.pattern = 22243422;
  Spawn(a);
}

// The residue shrinks: harmful down to size 1, gone at 0.
void Pattern22243422(BulletStep& s) {
  EffectRecord& b = s.b;
  b.size -= 0.1;
  if (b.size <= 1) b.side = 0;
  if (b.size <= 0) b.life = 0;
}

}  // namespace

void RegisterBoss1016Bullets() {
  RegisterPattern(1, -10, PatternMinus10WallKill);
  RegisterPattern(2, 543346, Pattern543346);
  RegisterPattern(2, 543347, Pattern543347);
  RegisterPattern(3, -6, PatternMinus6);
  RegisterPattern(3, -7, PatternMinus7);
  RegisterPattern(3, -10, PatternMinus10Removal);
  RegisterPattern(3, 52, Pattern52);
  RegisterPattern(3, 111, Pattern111);
  RegisterPattern(3, -933, PatternMinus933);
  RegisterPattern(3, -934, PatternMinus934);
  RegisterPattern(3, -12357, PatternMinus12357);
  RegisterPattern(5, 1500000, Pattern1500000);
  RegisterPattern(5, 22243420, Pattern22243420);
  RegisterPattern(5, 22243421, Pattern22243421);
  RegisterStandAlonePattern(22223422, Pattern22223422);
  RegisterStandAlonePattern(22243422, Pattern22243422);
}
