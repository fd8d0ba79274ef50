// The shared end of every effect step: motion by the step's mode, then the
// death of an effect whose life has fallen below 1 (debris, the kill burst)
// and the freeing of its slot.
#include <cmath>

#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_services.h"
#include "world/world.h"

namespace {

// Effects probe the plain solid test at whole pixels; outside the world is free.
bool IsSolid(int slot, double x, double y) { return TestTileCollision(TruncToInt(x), TruncToInt(y), 1, slot, 0); }

void MovePolar(EffectRecord& e, const EffectStep& step, double t) {
  const double a = DegToRad(e.angle);
  e.x += std::cos(a) * e.speed * step.speedScaleX * t;
  e.y += std::sin(a) * e.speed * step.speedScaleY * t;
}

// Whole-pixel steps that slide along walls and never enter one from the side
// they move toward: each axis moves, then backs out pixel by pixel.
void SlideAxis(int slot, EffectRecord& e, double& axis, double step) {
  axis += step;
  if (step == 0) return;
  const double back = step > 0 ? -1 : 1;
  while (IsSolid(slot, e.x, e.y)) axis += back;
}

void MovePolarPixel(int slot, EffectRecord& e, const EffectStep& step, double t) {
  const double a = DegToRad(e.angle);
  SlideAxis(slot, e, e.x, std::trunc(std::cos(a) * e.speed * step.speedScaleX * t));
  SlideAxis(slot, e, e.y, std::trunc(std::sin(a) * e.speed * step.speedScaleY * t));
}

void MoveBallistic(int slot, EffectRecord& e, const EffectStep& step, double t) {
  if (e.age == 1) PushEffectOutOfWalls(slot, 5);
  e.x += e.fvals[0] * 0.001 * t;
  e.y += e.fvals[1] * 0.001 * t;
  e.fvals[0] *= step.friction;
  e.fvals[1] += step.gravity;
  e.angle += e.fvals[2];

  // Floor and ceiling count only while the velocity points at them.
  const int r = step.probeDistance;
  bool vertical = false;
  bool horizontal = false;
  while (e.fvals[1] > 0 && IsSolid(slot, e.x, e.y + r)) {
    e.y -= 1;
    vertical = true;
  }
  while (e.fvals[1] < 0 && IsSolid(slot, e.x, e.y - r)) {
    e.y += 1;
    vertical = true;
  }
  while (IsSolid(slot, e.x + r, e.y)) {
    e.x -= 1;
    horizontal = true;
  }
  while (IsSolid(slot, e.x - r, e.y)) {
    e.x += 1;
    horizontal = true;
  }
  if (horizontal) {
    e.fvals[0] = -(e.fvals[0] / step.bounceDivisorX);
    e.fvals[9] = 1.0;
  }
  if (vertical && !step.landOnContact) {
    e.fvals[1] = -(e.fvals[1] / step.bounceDivisorY);
    if (step.bounceSound) PlaySoundEffect(30, 0.5);
  }
  if (vertical && step.landOnContact) e.fvals[7] = 1.0;
}

void MoveFreeFall(EffectRecord& e, double t) {
  e.x += e.fvals[0] * 0.001 * t;
  e.y += e.fvals[1] * 0.001 * t;
  e.fvals[0] *= 0.99;
  e.fvals[1] += 400;
}

// Each step covers t / speed of the way left, stopping within 2.5 pixels.
void EaseToPoint(EffectRecord& e, double t) {
  if (e.speed < 1) e.speed = 1;
  const double d = PointDistance(e.x, e.y, e.fvals[3], e.fvals[4]);
  if (d <= 2.5) return;
  const double a = SafeAtan2(e.fvals[4] - e.y, e.fvals[3] - e.x);
  e.x += std::cos(a) * d / (e.speed / t);
  e.y += std::sin(a) * d / (e.speed / t);
}

// The anchor is a screen position: the effect keeps its place on the screen
// however the camera scrolls.
void MoveScreenAnchored(EffectRecord& e, const EffectStep& step, double t) {
  if (e.age == 1 || e.age == 2) {
    e.fvals[3] = e.x;
    e.fvals[4] = e.y;
    return;
  }
  const double a = DegToRad(e.angle);
  e.fvals[3] += std::cos(a) * e.speed * step.speedScaleX * t;
  e.fvals[4] += std::sin(a) * e.speed * step.speedScaleY * t;
  e.x = e.fvals[3] - camX;
  e.y = e.fvals[4] - camY;
}

// ---- death debris ----

struct DebrisRow {
  int type;  // 0: types 13 and 27 alike
  int visual;
  int count;
  int pieceVisual;
  double sizeOffset;
  int lifeLoss;
};

// Shots and shock waves (types 13 and 27) by their visual; the first
// matching row holds, the last row is the default.
const DebrisRow kShotDebris[] = {
    {0, -1, 0, 0, 0, 0},         {0, 82, 2, 12, 0, 0},       {13, 65, 4, 65, -0.1, 50},
    {13, 68, 6, 68, -0.1, 30},   {13, 71, 5, 71, -0.1, 40},  {13, 70, 3, 12, -0.1, 40},
    {13, 100, 5, 101, -0.175, -20}, {0, 0, 12, 12, 0, 0},
};

const DebrisRow& ShotDebrisOf(const EffectRecord& e) {
  const int rows = sizeof kShotDebris / sizeof kShotDebris[0];
  for (int i = 0; i < rows - 1; ++i) {
    const DebrisRow& row = kShotDebris[i];
    if (e.visual == row.visual && (row.type == 0 || row.type == e.type)) return row;
  }
  return kShotDebris[rows - 1];
}

// Pieces fly out at random: per piece the angle, the speed, then the size.
void SpawnDebrisPieces(const EffectRecord& e, int count, int type, int visual, int life, int paramE, int lo, int hi,
                       double sizeOffset) {
  if (e.angle == 180) {
    lo = 240;
    hi = 480;
  }
  for (int k = 0; k < count; ++k) {
    const int angle = RandomInt(lo, hi);
    const int speed = RandomInt(0, 300);
    const int size = RandomInt(0, 500);
    EffectArgs a = PieceFrom(e, angle, speed);
    a.owner = -1;
    a.size = size * 0.001 + 0.2 + sizeOffset;
    a.life = life;
    a.type = type;
    a.visual = visual;
    a.paramE = paramE;
    Spawn(a);
  }
}

// Companion shots (type 16) and spell bolts (type 39) burst by their kind.
int BoltPieceVisual(int paramA) {
  switch (paramA) {
    case 2: return 41;
    case 1: return 66;
    case 4: return 12;
    case 5: return 101;
    default: return 9;
  }
}

void SpawnDeathDebris(const EffectRecord& e) {
  if (e.type == 13 || e.type == 27) {
    const DebrisRow& row = ShotDebrisOf(e);
    SpawnDebrisPieces(e, row.count, 14, row.pieceVisual, 200 - row.lifeLoss, 0, 60, 300, row.sizeOffset);
  } else if (e.type == 16 || e.type == 39) {
    double sizeOffset = e.paramA == 4 ? -0.15 : 0;
    if (e.type == 39) {
      const int shared = RandomInt(0, 999);
      sizeOffset = shared * 0.001 + 1.6;
    }
    SpawnDebrisPieces(e, 16, e.type == 16 ? 14 : 40, BoltPieceVisual(e.paramA), 255, 2, 0, 359, sizeOffset);
  }
}

}  // namespace

void MoveEffect(int slot, const EffectStep& step) {
  EffectRecord* effect = EffectPtr(slot);
  if (effect == nullptr) return;
  EffectRecord& e = *effect;
  const double t = 1 / motionDivisor;
  switch (step.motionMode) {
    case MOTION_POLAR:
      MovePolar(e, step, t);
      break;
    case MOTION_POLAR_BALLISTIC:
      MovePolar(e, step, t);
      MoveBallistic(slot, e, step, t);
      break;
    case MOTION_POLAR_PIXEL:
      MovePolarPixel(slot, e, step, t);
      break;
    case MOTION_BALLISTIC:
      MoveBallistic(slot, e, step, t);
      break;
    case MOTION_FREE_FALL:
      MoveFreeFall(e, t);
      break;
    case MOTION_EASE_TO_POINT:
      EaseToPoint(e, t);
      break;
    case MOTION_SCREEN_ANCHORED:
      MoveScreenAnchored(e, step, t);
      break;
    default:
      break;
  }
}

void RetireEffectIfDead(int slot, const EffectStep& step) {
  EffectRecord* effect = EffectPtr(slot);
  if (effect == nullptr || effect->life >= 1) return;
  // Below -255 the effect vanishes without a trace.
  if (effect->life >= -255) {
    SpawnDeathDebris(*effect);
    SpawnKillBurst(slot, step.killFlash);
  }
  effect->type = 0;
  NoteEffectFreed(slot);
}
