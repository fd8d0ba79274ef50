// Shots, fields, rings and blasts: the common shot (type 13), the side
// projectile with its warning marker and trail (type 28, pattern 7), the slow
// field (type 34), the beam hit boxes (type 48, pattern -97), the rings
// (types 65 and 77) and the screen blast (type 97).
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_services.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

void SetHitBox(EffectRecord& e, int halfWidth, int halfHeight) {
  e.hitWidth = halfWidth;
  e.hitHeight = halfHeight;
}

// ---- the common shot ----

// Whether a probe point stops the shot: a block that its weapon kind breaks
// (broken here), or solid terrain where solid counts.
bool ProbeStopsShot(int slot, int x, int y, bool solidCounts, int weaponKind) {
  const bool broke = TestTileCollision(x, y, 1, weaponKind, TILE_WEAPON_HIT);
  const bool solid = solidCounts && TestTileCollision(x, y, 1, slot, TILE_SOLID);
  return broke || solid;
}

}  // namespace

bool ProbeShotTerrain(int slot, const EffectRecord& e, int weaponKind) {
  bool hit = false;
  for (double d : {45.0, 135.0, 225.0, 315.0}) {
    const double a = DegToRad(d);
    int x = TruncToInt(e.x);
    int y = TruncToInt(e.y);
    for (int n = 0; n < 3; ++n) {
      x = TruncToInt(x + std::cos(a) * 11.52);
      y = TruncToInt(y + std::sin(a) * 11.52);
      hit = ProbeStopsShot(slot, x, y, n < 2, weaponKind) || hit;
    }
  }
  for (int n = 0; n < 3; ++n) hit = ProbeStopsShot(slot, TruncToInt(e.x), TruncToInt(e.y), true, weaponKind) || hit;
  return hit;
}

namespace {

void StepShot(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.visual == -1 && e.age >= 2) e.life = 0;  // a one-step invisible strike
  if (e.visual == 70 && e.paramA == 28502580 && e.age >= 13) e.side = e.owner < 4 ? 1 : 2;
  if (e.visual == 82 && e.age < 3 && bossBattle >= 1) {
    const EntityRecord& target = EntityView(FindNearestEnemyToEffect(slot, 0));
    AimEffectAtPoint(slot, TruncToInt(target.x), TruncToInt(target.y));
  }
  if (e.side == 1) {
    SetHitBox(e, 25, 25);
    if (e.visual == 71 && e.age >= 24) {
      e.speed -= 1.9;
      e.size -= 0.3;
      if (e.size <= 0) e.life = -555;  // fades out without debris
    }
  }
  if (e.side == 2 && OwnerView(e).typeCode == 1014) SetHitBox(e, 12, 12);
  const bool blocked = ProbeShotTerrain(slot, e, 4);
  if (blocked || !IsEffectOnScreen(e, 1, 1)) e.life = 0;
  if (e.visual == -1) SetHitBox(e, 95, 95);
  step.motionMode = MOTION_POLAR;
}

// ---- the side projectile ----

// The warning marker blinks at the edge of the view it comes from, drawn
// from the update itself.
void DrawSideProjectileMarker(const EffectRecord& e) {
  const double screenX = e.x <= 640 - camX ? 32 : 1248;
  const int blink = frame % 2 == 0 ? 255 : 0;
  for (int blend : {1, 2}) {
    SelectSpriteSource(341, 31, 31, 31, 5);
    StageSprite(screenX, e.y + camY, 2.0, SQUARE_REQUEST, 0, 0, blend, blink, 1, 1);
    DrawStagedSprite(1, 0);
  }
}

void StepSideProjectile(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  SetHitBox(e, 8, 16);
  if (e.age >= 61) e.speed = 9;  // waits 60 steps, then flies
  if (e.age < 80) DrawSideProjectileMarker(e);
  if (IsEffectOnScreen(e, 1, 1)) {
    EffectArgs a = BulletFrom(e);
    a.size = 1.25;
    a.visual = 17;
    a.layer = 5;
    a.pattern = 7;
    a.paramD = 5;
    a.paramE = 13;
    Spawn(a);
  }
  step.motionMode = MOTION_POLAR;
}

void Pattern7(BulletStep& s) {
  s.b.size -= 0.02;
  s.b.life -= 65;
  if (s.b.size <= 0) s.b.life = 0;
}

// ---- the slow field ----

void StepSlowField(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  double minimum = 0.62;
  double power = 5.0;
  double radius = 205;
  double divisor = 1.0;
  int duration = saveRecord.items[5] >= 1 ? 292 : 210;
  if (e.paramA == 1) {
    divisor = 1.5;
    duration = 80;
    power = 3.75;
    radius = 205.0 * 2 / 3;
    minimum = 0.42;
  }
  // An owner that runs several steps a frame keeps it longer.
  const double stepFactor = OwnerView(e).stepFactor;
  if (stepFactor >= 2) duration = TruncToInt(duration * (stepFactor - 1));
  if (e.age <= duration) {
    if (e.size >= minimum) {
      ApplyAreaSlow(TruncToInt(e.x), TruncToInt(e.y), e.side, power, radius);
    } else {
      e.size += 0.05 / divisor;  // it opens first
    }
  } else {
    e.size -= 0.19 / divisor;
    if (e.size <= 0) e.life = 0;
  }
  step.motionMode = MOTION_POLAR;
}

// ---- beam hit boxes ----

void EndBeamHitBox(EffectRecord& e) {
  if (e.age >= 2 || !IsEffectOnScreen(e, 1, 1)) e.life = 0;
}

void StepBeamHitBox(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  SetHitBox(e, 16, 16);
  EndBeamHitBox(e);
  step.motionMode = MOTION_POLAR;
}

void PatternMinus97(BulletStep& s) {
  SetHitBox(s.b, 1, 1);
  EndBeamHitBox(s.b);
}

// ---- rings and the screen blast ----

void StepExpandingRing(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  const int box = TruncToInt(e.size * 35.5);
  SetHitBox(e, box, box);
  e.life += 15;
  if (e.age >= 5) {
    e.size *= 1.2;
  } else {
    e.size += 0.275;
    SetHitBox(e, -33, -33);  // no hits while it opens
  }
  if (e.age >= 13) e.life -= 33;
  step.motionMode = MOTION_POLAR;
}

void StepEventRing(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  const int box = TruncToInt(e.size * 33.5);
  SetHitBox(e, box, box);
  e.size *= 0.98;
  if (e.age >= 31) e.size *= 0.98;
  if (e.age >= 157) e.life -= 17;
  if (eventTime >= 1680) e.life = 0;
  step.motionMode = MOTION_POLAR;
}

// At its fourth step it strikes every living enemy once, on screen or not.
void StepScreenBlast(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.age < 20) e.life += 20;
  if (e.age >= 21) e.life -= 20;
  e.life = std::min(e.life, 255);
  if (At(e.age, 4)) {
    PlaySoundEffect(71, 3.0);
    for (int victim = FIRST_SPAWN_SLOT; victim <= LAST_SPAWN_SLOT; ++victim) {
      const EntityRecord& target = entityTable[victim];
      if (target.typeCode <= 0 || target.defeat != 0 || target.active == 0 || target.hp < 1) continue;
      ResolveHit(victim, slot, 1);
    }
  }
  step.motionMode = MOTION_POLAR;
}

}  // namespace

void RegisterShotsAndFields() {
  RegisterEffectType(13, StepShot);
  RegisterEffectType(28, StepSideProjectile);
  RegisterEffectType(34, StepSlowField);
  RegisterEffectType(48, StepBeamHitBox);
  RegisterEffectType(65, StepExpandingRing);
  RegisterEffectType(77, StepEventRing);
  RegisterEffectType(97, StepScreenBlast);
  RegisterPattern(1, 7, Pattern7);
  RegisterPattern(3, -97, PatternMinus97);
}
