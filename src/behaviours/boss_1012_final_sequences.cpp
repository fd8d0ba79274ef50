// Boss 1012: the two final sequences. The boss hops away to the edge of the
// screen, turns back, darkens the screen and fills it with turrets: aimed
// turrets in sequence A (777, first form), a star of bullets and rotating
// turrets in sequence B (987). Both end the damage reduction for good and
// hand over to the recovery after a final sequence (877).
//
// The rules test t, the clock at the start of the step: a rule that moves
// the clock does not change what the later rules of the same step see.
#include <cmath>

#include "behaviours/behaviour_idioms.h"
#include "behaviours/boss_1012.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "entities/player.h"
#include "events/events.h"
#include "world/world.h"

namespace {

// The hop away and the turn back of a sequence.
struct Retreat {
  int nearLeft;   // it stops hopping at x < nearLeft - camX facing right
  int nearRight;  // or at x > nearRight - camX facing left
  double back;
  double jump;
  double forward;
};

constexpr Retreat kRetreatA{128, 1152, 1.55, 8, 1.53};
constexpr Retreat kRetreatB{192, 1088, 1.35, 9, 1.83};

// Steps 1 to 6 of both sequences: armour, the hops backward across the
// screen to its far edge, the turn back and the casting pose.
void HopAway(int slot, EntityRecord& e, int t, const Retreat& r) {
  e.super = -5;
  if (At(t, 120)) {
    FaceScreenCentre(slot);
    TurnAround(slot);
  }
  if (t > 130 && t < 1000) {
    if ((FacesRight(e) && e.x < r.nearLeft - camX) || (!FacesRight(e) && e.x > r.nearRight - camX)) e.time = 1000;
    AddBackwardVelocity(slot, r.back);
    if (e.air < 1) StartJump(slot, r.jump);
  }
  if (At(t, 1008)) {
    e.castGauge = 0;
    FaceScreenCentre(slot);
  }
  if (t > 1013 && t <= 1020) AddForwardVelocity(slot, r.forward);
  if (At(t, 1022)) e.atkF = 101;
}

// The dark tint under the entities, eased in or out.
void SetFinalTint(int alpha) {
  hueTint.targetR = 55;
  hueTint.targetG = 55;
  hueTint.targetB = 55;
  hueTint.targetAlpha = alpha;
  hueTint.steps = 6;
  hueTint.blendMode = 11;
  hueTintUnderEntities = 1;
}

// The end of a sequence: the tint off and the damage reduction over.
void EndFinalSequence(EntityRecord& e) {
  SetFinalTint(0);
  e.aiValues[15] = 5;
}

// A turret of the kind, numbered by the boss's turret count.
void SpawnTurret(int slot, EntityRecord& e, int visual, int pattern) {
  e.glowAlpha += 1;
  EffectArgs a = Boss1012BulletArgs(slot, {16, 2, 0.75, 7.25, visual, pattern, 0}, e.x, e.y - 24, 0);
  a.life = 1;
  a.paramA = e.glowAlpha;
  a.paramC = 2;
  Spawn(a);
}

// The star cursor (mp, maxMp) makes three 6 px moves a step, turning 144
// degrees after every 60 (sp counts the moves, maxSp is the heading); on
// every m-th frame each move leaves a star bullet numbered by sp.
void DrawStarSteps(int slot, EntityRecord& e) {
  const int m = GetDifficulty() >= 2 ? 1 : 2;
  for (int k = 0; k < 3; ++k) {
    e.sp += 1;
    if (Every(e.sp, 60)) e.maxSp += 144;
    if (Every(frame, m)) {
      const Boss1012Bullet star{19, 2, 1.0, 0, 163, -15550, e.sp};
      FireBoss1012Bullet(slot, star, TruncToInt(e.mp), TruncToInt(e.maxMp), 48.0 * frame + 16 * k);
    }
    const double heading = DegToRad(e.maxSp);
    e.mp += 6 * std::cos(heading);
    e.maxMp += 6 * std::sin(heading);
  }
}

}  // namespace

void Boss1012FinalA(int slot, EntityRecord& e) {
  const int t = e.time;
  HopAway(slot, e, t, kRetreatA);
  if (At(t, 1040)) SetFinalTint(255);
  if (At(t, 1100)) e.time = 1945;  // it skips ahead
  if (t > 1799 && t <= 2550 && Every(t, 200)) {
    beamDamageScale = 0.5;
    PlaySoundEffect(59, 2.4);
    inputCooldown = 40;
    SpawnTurret(slot, e, 154, 18904);
  }
  if (At(t, 2930)) {
    StartAction201(slot);
    e.mode = 877;
  }
  if (At(t, 2850)) EndFinalSequence(e);
}

void Boss1012FinalB(int slot, EntityRecord& e) {
  const int t = e.time;
  HopAway(slot, e, t, kRetreatB);
  if (At(t, 1040)) {
    if (e.cutInCount < 1) StartPortraitCutIn(slot);
    SetFinalTint(255);
  }
  if (At(t, 1100)) {
    e.mp = GetScreenCentreX() - 192;
    e.maxMp = GetScreenCentreY() - 156.8;
    e.maxSp = 0;
    e.sp = 0;
    PlaySoundEffect(59, 1.4);
  }
  if (t > 1099 && t <= 1199) DrawStarSteps(slot, e);
  if (t > 1849 && t <= 2750 && Every(t, 170)) SpawnTurret(slot, e, 197, 18903);
  if (At(t, 3280)) {
    StartAction201(slot);
    e.mode = 877;
  }
  if (At(t, 3200)) EndFinalSequence(e);
}
