// Pickups, icons and attached markers: emote icons (type 20) and floating
// notices (type 41) that follow an entity or an effect, markers held at an
// entity (type 71), the money drops that spiral to the companion (type 66)
// with their trail sparkles (pattern 138) and pickup sparkles (pattern 139).
#include <algorithm>

#include "core/math_random.h"
#include "core/timeline.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effects/effects.h"
#include "entities/entities.h"

namespace {

// The point of the followed slot: an entity (0..98) or an effect (0..2999;
// "none", 2999, reads as the world origin). A slot outside its table gives
// none, and the follower stays where it is.
bool FollowedPoint(bool effect, int slot, double& x, double& y) {
  if (effect) {
    if (!In(slot, 0, EFFECT_SLOTS - 1)) return false;
    const EffectRecord& e = EffectView(slot);
    x = e.x;
    y = e.y;
  } else {
    if (!In(slot, 0, ENTITY_SLOTS - 1)) return false;
    const EntityRecord& e = EntityView(slot);
    x = e.x;
    y = e.y;
  }
  return true;
}

// Icons and notices fade in over their duration (130 steps when 0) and out
// after it; icon -999 keeps the life it was made with.
void Fade(EffectRecord& e) {
  if (e.paramE == -999) return;
  int duration = TruncToInt(e.fvals[6]);
  if (duration == 0) duration = 130;
  if (e.age < duration) {
    e.life += 30;
  } else {
    e.life -= 35;
  }
  e.life = std::min(e.life, 255);
}

void Follow(EffectRecord& e) {
  double x = 0, y = 0;
  if (!FollowedPoint(e.paramA == 1, e.pattern, x, y)) return;
  e.x = x + e.paramC;
  e.y = y + e.paramD;
}

void StepEmoteIcon(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  Follow(e);
  Fade(e);
  step.motionMode = MOTION_POLAR;
}

// A notice rises 6 px a step until its offset is -84.
void StepFloatingNotice(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  Follow(e);
  if (e.paramD >= -79) e.paramD -= 6;
  Fade(e);
  step.motionMode = MOTION_POLAR;
}

// Held at an entity; its visual's animation ends it.
void StepHeldMarker(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  e.speed = 0;
  double x = 0, y = 0;
  if (FollowedPoint(false, e.pattern, x, y)) {
    e.x = x + e.paramD;
    e.y = y + e.paramE;
  }
  step.motionMode = MOTION_POLAR;
}

// A money drop brakes in its first step, then circles in on the companion
// (entity slot 97); its age is held at 90 and fvals[7] is its own clock.
void StepMoneyDrop(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.age < 25) e.speed = std::max(e.speed * 0.975, 2.0);
  if (e.age >= 56) {
    e.fvals[2] = 97;
    int rate = 3;
    if (e.fvals[7] > 25) {
      rate = 5;
    } else {
      e.speed -= 0.45;
    }
    TurnEffectTowardEntity(slot, rate, 97);
  }
  if (e.paramC == 0) {
    EffectArgs sparkle;
    sparkle.owner = e.owner;
    sparkle.x = e.x;
    sparkle.y = e.y;
    sparkle.size = e.size * 0.5;
    sparkle.type = EFFECT_PATTERN;
    sparkle.visual = 99;
    sparkle.layer = 4;
    sparkle.pattern = 138;
    sparkle.paramE = 1;
    Spawn(sparkle);
  }
  e.age = 90;
  e.fvals[7] += 1;
  const bool aimed = IsEffectAimedAtEntity(slot, 10, TruncToInt(e.fvals[2])) || e.fvals[7] >= 300;
  e.speed += aimed ? 0.65 : -0.238;
  e.speed = std::max(e.speed, 1.0);
  if (e.fvals[7] < 300) e.speed = std::min(e.speed, 25.0);
  if (e.fvals[7] >= 360 && !IsEffectOnScreen(e, 1, 1)) e.life = 0;
  step.motionMode = MOTION_POLAR;
}

// The trail sparkle shrinks where it was left.
void Pattern138(BulletStep& s) {
  s.b.size -= 0.15;
  if (s.b.size <= 0) s.b.life = 0;
}

// The pickup sparkle flies out, slowing and shrinking from its third step.
void Pattern139(BulletStep& s) {
  if (s.b.age >= 3) {
    s.b.size -= 0.016;
    s.b.speed *= 0.9;
  }
  if (s.b.size <= 0) s.b.life = 0;
}

}  // namespace

void RegisterPickupsAndIcons() {
  RegisterEffectType(20, StepEmoteIcon);
  RegisterEffectType(41, StepFloatingNotice);
  RegisterEffectType(71, StepHeldMarker);
  RegisterEffectType(66, StepMoneyDrop);
  RegisterPattern(4, 138, Pattern138);
  RegisterPattern(4, 139, Pattern139);
}
