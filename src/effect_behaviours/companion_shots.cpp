// The companion's shots: the companion herself (type 11, whose step runs her
// behaviour and collects money), her beam pieces (type 37), her charged
// shots (type 16, also boss 1014's shot) and homing shots (type 42), and the
// trail puff (pattern 128) the homing shots, the spell bolts and boss 1014's
// shells leave.
#include <algorithm>
#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/timeline.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_services.h"
#include "entities/hits.h"
#include "world/world.h"

namespace {

// ---- the companion ----

// Her behaviour runs once a step, more often early in a cast and with the
// magic experience.
int CompanionCallsThisStep(const EntityRecord& o) {
  int n = 1;
  if (In(o.castTimer, 1, 124)) n += Every(frame, 2) ? 2 : 1;
  if (o.castTimer > 0) {
    if (HasMagicExp(1100) && Every(frame, 8)) {
      n += 1;
    } else if (HasMagicExp(2800) && Every(frame, 7)) {
      n += 1;
    } else if (HasMagicExp(4500) && Every(frame, 6)) {
      n += 1;
    }
  }
  return n;
}

void StepCompanion(int slot, EffectStep& step) {
  EffectRecord& c = effectTable[slot];
  // Slot 97 is never spawned: it stands for her wherever an entity
  // position is needed (money drops home on it).
  if (In(c.owner, 0, 3)) {
    CollectMoneyDrops(TruncToInt(c.x), TruncToInt(c.y));
    EntityRecord& stand = *EntityPtr(97);
    stand.x = c.x;
    stand.y = c.y;
  }
  const int calls = CompanionCallsThisStep(EntityView(c.owner));
  for (int k = 0; k < calls; ++k) UpdateCompanion(slot);
  step.motionMode = MOTION_EASE_TO_POINT;
}

// ---- the beam piece ----

// A wide, thin box that strikes in its first step and fades over six more.
void StepBeamPiece(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  e.hitHeight = 26;
  e.hitWidth = 680;
  if (e.age >= 2) {
    e.life -= 50;
    e.side = 0;
  }
  step.motionMode = MOTION_POLAR;
}

// ---- the charged shot ----

// A trail piece behind a charged shot, drifting at the trail speed.
EffectArgs TrailPiece(const EffectRecord& e, double trailSpeed, int visual) {
  EffectArgs a;
  a.x = e.x;
  a.speed = trailSpeed;
  a.angle = 180;
  a.type = 19;
  a.visual = visual;
  a.layer = 2;
  a.paramE = 2;
  return a;
}

double ScatteredY(const EffectRecord& e) {
  const int dy = RandomInt(0, 20);
  return e.y - 10 + dy;
}

// The sticky bomb's blast where it stopped, stuck or struck; it ends at once
// when the view scrolls it out of its band.
void Blast(EffectRecord& e) {
  const double sx = e.x + camX;
  if (sx < 50 || sx > 1230 || e.y + camY < 0) {
    e.life = 0;
    return;
  }
  e.strength = TruncToInt(e.fvals[4]) % 3 + 3;
  e.hitWidth = e.hitHeight = 50;
  e.visual = 70;
  e.life -= 3;
  e.size = std::max(0.0, e.size - 0.15);
  e.speed = 0;
  e.fvals[4] += 1;
  int length = 80;
  if (e.paramE >= 500) {
    length = 180;
    if (Every(frame, 2)) {
      e.strength -= 1;
      e.life += 1;
    } else {
      e.life += 2;
    }
    e.size += 0.16;
    e.hitWidth = e.hitHeight = 85;
  }
  if (e.fvals[4] == length) e.life = 0;
  EffectArgs flame;
  flame.x = e.x;
  flame.y = e.y;
  const int grow = RandomInt(0, 120);
  flame.size = 1 + 0.01 * grow;
  const int quarter = RandomInt(0, 3);
  flame.angle = 90 * quarter;
  flame.type = 4;
  flame.visual = 70;
  flame.layer = 4;
  flame.paramE = 1;
  Spawn(flame);
}

// Variant 4 flies, brakes, and blasts once stopped or stuck.
void StepStickyBomb(int slot, EffectRecord& e, double trailSpeed) {
  if (e.speed > 0) {
    e.speed -= 2.1;
    if (e.speed <= 0) e.fvals[4] = 1;
  }
  if (e.fvals[4] == 0) {
    EffectArgs piece = TrailPiece(e, trailSpeed, 41);
    piece.y = ScatteredY(e);
    piece.paramD = 999;
    Spawn(piece);
    if (TestTileCollision(TruncToInt(e.x), TruncToInt(e.y), 1, slot, TILE_SOLID)) e.fvals[4] = 1;
  }
  if (e.fvals[4] > 0) Blast(e);
}

void LeaveChargedTrail(const EffectRecord& e, double trailSpeed) {
  switch (e.paramA) {
    case 1:
    case 2: {
      EffectArgs piece = TrailPiece(e, trailSpeed, e.paramA == 1 ? 66 : 41);
      piece.y = ScatteredY(e);
      Spawn(piece);
      break;
    }
    case 0:
    case 5: {
      EffectArgs piece = TrailPiece(e, trailSpeed, e.paramA == 5 ? 101 : 9);
      piece.size = e.paramA == 5 ? 0.55 : 1.0;
      const double wave = 0.11 * TriangleWave(frame, 3.0);
      piece.y = e.y + wave;
      Spawn(piece);
      piece.y = ScatteredY(e);
      Spawn(piece);
      piece.y = e.y - wave;
      Spawn(piece);
      break;
    }
    default:
      break;
  }
}

// The other variants fly until a wall, a breakable block or the screen edge
// (variant 2 weaves through walls).
void StepFlyingCharge(int slot, EffectRecord& e, double trailSpeed) {
  if (e.paramA == 2 && e.paramD != 0) {
    const double phase = e.paramD == -1 ? -9.0 * e.age : 9.0 * e.age;
    e.y = e.paramC + TruncToInt(100 * std::sin(DegToRad(phase)));
  }
  if (e.visual == 49 && e.size < 4.75) e.size += 0.28;
  bool finished = !IsEffectOnScreen(e, 1, 1);
  if (e.paramA != 2 && ProbeShotTerrain(slot, e, 5)) finished = true;
  LeaveChargedTrail(e, trailSpeed);
  if (finished) e.life = 0;
}

void StepChargedShot(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  int halfWidth = 45;
  int halfHeight = 55;
  if (e.paramA == 0 && e.paramE >= 500) {
    halfWidth = TruncToInt(halfWidth * 1.2);
    halfHeight = TruncToInt(halfHeight * 1.2);
  }
  if (e.owner >= 4) {
    halfWidth /= 2;
    halfHeight /= 2;
  }
  e.hitWidth = halfWidth;
  e.hitHeight = halfHeight;
  const double trailSpeed = e.angle == 180 ? 3.0 : -3.0;
  if (e.paramA == 4) {
    StepStickyBomb(slot, e, trailSpeed);
  } else {
    StepFlyingCharge(slot, e, trailSpeed);
  }
  // A boss struck is struck again every 6 frames at most.
  if (e.owner < 4 && frame % 6 == 2) e.target = -1;
  step.motionMode = MOTION_POLAR;
}

// ---- the homing shot ----

void StepHomingShot(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  step.motionMode = MOTION_POLAR;
  const int box = e.fvals[7] < 3 ? -40 : 20;
  e.hitWidth = e.hitHeight = box;
  if (e.age == 1) {
    e.fvals[2] = FindNearestEnemyToEffect(slot, 1);
    return;
  }
  LeaveTrailPuff(e, 5);
  int turn = 4;
  if (e.fvals[7] > 20) {
    turn = 3;
  } else if (e.fvals[7] > 13) {
    turn = 6;
  } else {
    e.speed -= 0.225;
  }
  const int target = TruncToInt(e.fvals[2]);
  if (e.fvals[2] >= 4) TurnEffectTowardEntity(slot, turn, target);
  e.age = 10;
  e.fvals[7] += 1;
  if (e.fvals[7] == 1) e.strength -= 6;
  if (IsEffectAimedAtEntity(slot, 10, target) || e.fvals[7] >= 30) {
    e.speed += 0.71;
  } else {
    e.speed -= 0.2;
  }
  e.speed = std::max(e.speed, 1.0);
  if (e.fvals[7] < 30) e.speed = std::min(e.speed, 35.0);
  if (e.fvals[7] >= 90 && !IsEffectOnScreen(e, 1, 1)) e.life = 0;
}

// ---- the trail puff ----

// A standing puff that fades by 22 - paramD a step, harmless once faint.
void Pattern128(BulletStep& s) {
  s.b.life += s.b.paramD - 22;
  if (s.b.life < 150) s.b.side = 0;
}

}  // namespace

void LeaveTrailPuff(const EffectRecord& e, int paramE) {
  EffectArgs puff;
  puff.owner = e.owner;
  puff.x = e.x;
  puff.y = e.y;
  puff.size = e.size;
  puff.type = EFFECT_PATTERN;
  puff.visual = e.visual;
  puff.layer = 5;
  puff.pattern = 128;
  puff.paramE = paramE;
  Spawn(puff);
}

void RegisterCompanionShots() {
  RegisterEffectType(EFFECT_COMPANION, StepCompanion);
  RegisterEffectType(37, StepBeamPiece);
  RegisterEffectType(16, StepChargedShot);
  RegisterEffectType(42, StepHomingShot);
  RegisterPattern(4, 128, Pattern128);
}
