// The effects of the companion's spells: the homing missile (type 39), the
// needle (46), the stun circle (45), the strike with its reticle and
// lightning column (43) and the spell blast (44, also thrown by a boss and
// an event scene). All of them move along their heading.
#include <algorithm>

#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/timeline.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_services.h"
#include "events/events.h"
#include "world/world.h"

namespace {

void SetBox(EffectRecord& e, int half) { e.hitWidth = e.hitHeight = half; }

// The target slot a missile, needle or strike chose (0: none).
int TargetOf(const EffectRecord& e) { return TruncToInt(e.fvals[2]); }

// ---- the homing missile ----

// Fired upward, it turns onto the nearest enemy; without one it turns back
// once and slows. It keeps its age at 10 and counts its flight in fvals[7].
void StepMissile(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  step.motionMode = MOTION_POLAR;
  SetBox(e, e.fvals[7] < 6 ? -40 : 20);
  if (e.age <= 1) {
    e.fvals[2] = FindNearestEnemyToEffect(slot, 0);
    return;
  }
  // With no target the aim test below looks at slot 0, the heroine.
  const int target = TargetOf(e);
  if (target == 0) {
    e.fvals[7] += 3;
    e.speed *= 0.94;
    if (e.age <= 9) e.angle += 180;
  } else {
    int turn = 3;
    if (e.fvals[7] > 25) {
      turn = 5;
    } else {
      e.speed -= 0.45;
    }
    TurnEffectTowardEntity(slot, turn, target);
  }
  LeaveTrailPuff(e, 1);
  e.age = 10;
  e.fvals[7] += 1;
  if (IsEffectAimedAtEntity(slot, 10, target) || e.fvals[7] >= 60) {
    e.speed += 0.65;
  } else {
    e.speed -= 0.238;
  }
  e.speed = std::max(e.speed, 1.0);
  if (e.fvals[7] < 60) e.speed = std::min(e.speed, 25.0);
  if (e.fvals[7] >= 120 && !IsEffectOnScreen(e, 1, 1)) e.life = 0;
}

// ---- the needle ----

// Aimed once at the nearest enemy (anywhere without one), it slows to 8;
// after a hit it stops, swells and fades.
void StepNeedle(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  step.motionMode = MOTION_POLAR;
  SetBox(e, 20);
  if (e.age <= 1) {
    const int target = FindNearestEnemyToEffect(slot, 0);
    e.fvals[2] = target;
    e.angle = AngleEffectToEntity(slot, target);
    if (target == 0) e.angle = RandomInt(0, 359);
    return;
  }
  if (e.size < 0.1) e.size += 0.05;
  if (e.fvals[1] >= 1) {
    SetBox(e, -20);
    e.size += 0.05;
    e.life -= 33;
    e.speed = 0;
  }
  if (e.speed > 8) e.speed -= 0.08;
}

// ---- the stun circle ----

constexpr double kStunCircleSize = 55.0 / 24;

// Grows while its owner's cast runs and then stuns every enemy within 475
// pixels each step; shrinks away once the cast is over.
void StepStunCircle(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  step.motionMode = MOTION_POLAR;
  const EntityRecord& o = OwnerView(e);
  if (o.hp < 1 || o.castTimer < 1 || o.active < 1 || o.typeCode < 1) {
    e.size -= 0.4 / 3;
    if (e.size <= 0) e.life = 0;
  } else if (e.size < kStunCircleSize) {
    e.size += 0.1;
  } else {
    ApplyAreaSlow(TruncToInt(e.x), TruncToInt(e.y), e.side, -4, 475);
  }
}

// ---- the strike ----

constexpr int kStrikeSettled = 10000;
constexpr int kStrikeColumn = 10041;

// One swing sub-step of the reticle: it swings about the target, turning
// at the amplitude, which shrinks by a quarter at each turn; it settles
// once the amplitude is gone and the reticle is back on the centre.
void SwingReticle(EffectRecord& e) {
  if (At(e.age, 161)) PlaySoundEffect(40, 1.0);
  if (e.age >= 151) e.life = std::min(e.life + 8, 255);
  const int lim = TruncToInt(e.fvals[4] / 2);
  const bool plus = e.fvals[1] == 1;
  e.fvals[5] += plus ? 1 : -1;
  e.fvals[3] += 2 * e.fvals[5];
  // The velocity is held on the side it swings to only.
  e.fvals[5] = plus ? std::min(e.fvals[5], static_cast<double>(lim)) : std::max(e.fvals[5], static_cast<double>(-lim));
  if ((!plus && e.fvals[3] < -e.fvals[4]) || (plus && e.fvals[3] > e.fvals[4])) {
    e.fvals[1] = plus ? 0 : 1;
    e.fvals[4] *= 0.75;
  }
  if (e.fvals[4] <= 1 && e.fvals[3] >= -2 && e.fvals[3] <= 2) {
    e.age = kStrikeSettled;
    e.fvals[3] = 0;
  }
}

// Every enemy can be struck at once by the column.
void OpenEnemiesToTheColumn() {
  for (int slot = FIRST_SPAWN_SLOT; slot <= 98; ++slot) {
    EntityRecord& other = entityTable[slot];
    if (other.active <= 0) continue;
    other.hitStun = other.staggerTimer = other.comboV = other.godMode = 0;
    other.hitCooldownA = other.hitCooldownB = 0;
  }
}

void StepStrike(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  step.motionMode = MOTION_POLAR;
  SetBox(e, -40);
  if (At(e.age, 161)) PlaySoundEffect(40, 1.0);
  if (e.age <= 1) {
    e.fvals[3] = 320;
    e.fvals[4] = 160;
    e.fvals[2] = FindNearestEnemyToEffect(slot, 0);
    if (TargetOf(e) == 0) {
      const int column = RandomInt(0, 980);
      e.x = column + 150 - camX;
    }
  } else if (ambientOverlay == 6) {
    if (e.age < 112) e.x = EntityView(0).x;
  } else if (e.age < 10035 && TargetOf(e) != 0) {
    e.x = EntityView(TargetOf(e)).x;
  }
  if (e.age < kStrikeSettled) {
    const int subSteps = e.age < 130 ? 42 : 2;
    for (int k = 0; k < subSteps && e.age < kStrikeSettled; ++k) {
      if (k > 0) e.age += 1;
      SwingReticle(e);
    }
  }
  if (In(e.age, 9001, kStrikeSettled) && ambientOverlay >= 1) {
    e.fvals[3] = 1;
    if (e.life < 192) e.life += 14;
  }
  if (e.age >= kStrikeColumn) {
    if (At(e.age, kStrikeColumn)) {
      PlaySoundEffect(41, 1.8);
      OpenEnemiesToTheColumn();
    }
    e.hitWidth = 51;
    e.hitHeight = 1840;
  }
  if (e.age >= 10111) e.life = 0;
}

// ---- the spell blast ----

// Grows and brightens until it has struck or grown past 512 pixels, then
// fades by 45 a step.
void StepSpellBlast(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  step.motionMode = MOTION_POLAR;
  const bool struck = e.fvals[1] >= 1;
  const int half = TruncToInt(e.size * 33.5);
  SetBox(e, struck ? -33 : half);
  e.life += 15;
  e.size *= 1.05;
  if (e.age >= 31) e.size *= 1.03;
  if (e.paramD == 58 && eventTime > 1560) e.life = 0;
  if (struck || half > 512) e.life -= 60;
}

}  // namespace

void RegisterCompanionSpellEffects() {
  RegisterEffectType(39, StepMissile);
  RegisterEffectType(46, StepNeedle);
  RegisterEffectType(45, StepStunCircle);
  RegisterEffectType(43, StepStrike);
  RegisterEffectType(44, StepSpellBlast);
}
