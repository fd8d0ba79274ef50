// Damage numbers and the gauge marker: the heroine's damage tossed up
// (type 5), an enemy's damage riding above it (type 73) and the marker glued
// to the companion (type 70).
#include <algorithm>

#include "core/math_random.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effects/effects.h"
#include "entities/entities.h"

namespace {

// Tossed up (larger amounts higher) and falling; it keeps running in a game
// over, where RandomInt follows the frame.
void StepPlayerDamageNumber(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (At(e.age, 1)) {
    e.fvals[0] = RandomInt(-5000, 5000);
    const int d = std::min(e.paramA, 3000);
    e.fvals[1] = RandomInt(-9000, -11500) - 3.0 * d;
  }
  if (e.size < 75) e.size += 6;
  if (e.age > 240) e.life = 0;
  step.motionMode = MOTION_FREE_FALL;
}

struct Colour {
  int r, g, b;
};

// The colour the number cycles toward at phase p (0..59).
Colour CycleColour(int p) {
  if (p > 50 || p == 0) return {255, 0, 255};
  if (p > 40) return {0, 0, 255};
  if (p > 30) return {0, 255, 255};
  if (p > 20) return {0, 255, 0};
  if (p > 10) return {255, 255, 0};
  return {255, 0, 0};
}

int Toward(int value, int target) {
  return value < target ? std::min(value + 20, target) : std::max(value - 20, target);
}

void StepEnemyDamageNumber(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  const double target = std::min(0.2 * e.paramA + 33, 69.0);
  e.fvals[0] += 1;
  if (e.fvals[4] == 0) {  // placed again while its jitter comes out 0
    e.fvals[8] = RandomInt(0, 60);
    e.fvals[4] = RandomInt(-20, 20);
    e.size = 2.99 * target;
  }
  e.speed = 0;
  const EntityRecord& owner = OwnerView(e);
  e.x = owner.x + 30 + e.fvals[4];
  e.y = owner.y - 40 - 3 * e.fvals[0] + e.pattern;
  if (e.age <= 50) {
    if (e.size > target) {
      e.size -= 10;
      if (e.size < target) e.size = target;
    }
  } else {
    e.size -= 6;
    if (e.size < 0) {
      e.size = 0;
      e.life = 0;
    }
  }
  const int phase = (TruncToInt(e.fvals[8]) + 2) % 60;
  e.fvals[8] = phase;
  const Colour c = CycleColour(phase);
  e.paramC = Toward(e.paramC, c.r);
  e.paramD = Toward(e.paramD, c.g);
  e.paramE = Toward(e.paramE, c.b);
  step.motionMode = MOTION_POLAR;
}

// Follows whatever effect holds the slot it was given; the renderer ends it.
void StepGaugeMarker(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  e.speed = 0;
  const EffectRecord& followed = EffectView(e.pattern);
  e.x = followed.x;
  e.y = followed.y;
  step.motionMode = MOTION_POLAR;
}

}  // namespace

void RegisterDamageNumbers() {
  RegisterEffectType(5, StepPlayerDamageNumber);
  RegisterEffectType(73, StepEnemyDamageNumber);
  RegisterEffectType(70, StepGaugeMarker);
}
