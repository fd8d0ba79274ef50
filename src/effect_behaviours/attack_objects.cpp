// The heroine's attack objects: the hammer's hit box (type 10), the bomb
// (type 3), the shock wave (type 27) and the charge column (type 103).
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// The hammer's attack kinds: half width and height before the owner's scale.
struct HammerBox {
  int kind;
  int halfWidth, halfHeight;
};
constexpr HammerBox kHammerBoxes[] = {
    {1, 90, 85}, {5, 30, 10}, {6, 40, 40}, {7, 66, 50}, {10, 60, 70}, {11, 87, 66}, {13, 80, 105},
};

void StepHammerBox(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.age > e.paramA) e.life = 0;
  e.hitHeight = 50;
  e.hitWidth = 40;
  for (const HammerBox& box : kHammerBoxes) {
    if (box.kind != e.pattern) continue;
    e.hitWidth = box.halfWidth;
    e.hitHeight = box.halfHeight;
  }
  if (e.pattern == 1 && e.side == 2) {  // an enemy-side copy swings a smaller sweep
    e.hitHeight /= 2;
    e.hitWidth /= 2;
  }
  if (e.owner >= 0) {
    const double s = OwnerView(e).scale;
    e.hitWidth = TruncToInt(e.hitWidth * s);
    e.hitHeight = TruncToInt(e.hitHeight * s);
  }
  e.speed = 0;
  step.motionMode = MOTION_POLAR;
}

// ---- the bomb ----

// Blocks break at 32, 64 and 96 px in the eight directions and at the centre.
void BreakBlocksAroundBlast(const EffectRecord& e) {
  for (int k = 0; k <= 8; ++k) {
    const double r = k == 8 ? 0 : 32;
    const double a = DegToRad(k * 45);
    int x = TruncToInt(e.x);
    int y = TruncToInt(e.y);
    for (int n = 0; n < 3; ++n) {
      x = TruncToInt(x + std::cos(a) * r);
      y = TruncToInt(y + std::sin(a) * r);
      TestTileCollision(x, y, 0, 2, TILE_WEAPON_HIT);  // weapon kind 2
    }
  }
}

void Detonate(EffectRecord& e) {
  PlaySoundEffect(0, 1.0);
  if (e.strength > 10) {
    PlaySoundEffect(42, 1.8);
  } else {
    PlaySoundEffect(0, 1.0);
  }
  if (e.paramC != 6665) SpawnBouncingPieces(e, 1);
  BreakBlocksAroundBlast(e);
}

void StepBlast(EffectRecord& e, EffectStep& step) {
  const bool enemyBomb = e.owner >= 4;
  const bool quiet = e.paramC == 6665;
  if (e.strength > 10) {
    e.size += 0.35;
    e.life -= 9;
    e.visual = 96;
  }
  if (!enemyBomb) {
    e.side = 1;
    const bool big = HasBombExp(100);
    e.hitWidth = big ? 178 : 130;
    e.hitHeight = big ? 116 : 85;
  } else {
    e.side = 2;
    e.hitWidth = 77;
    e.hitHeight = 70;
  }
  e.life -= 3;
  e.size = std::max(0.0, e.size - 0.15);
  e.speed = 0;
  e.fvals[4] += 1;
  int length = 20;
  if (saveRecord.items[5] > 0) length += 25;
  if (enemyBomb) length = 25;
  if (quiet) length = 28;
  if (e.fvals[4] == length) e.life = 0;
  int spread = 80;
  if (!enemyBomb && HasBombExp(100)) spread = 110;
  if (quiet) spread = 80;
  if (e.strength < 10) {
    const int dx = RandomInt(-spread, spread);
    const int dy = RandomInt(-spread, spread);
    const int quarter = RandomInt(0, 3);
    EffectArgs a;
    a.x = e.x + dx;
    a.y = e.y + dy;
    a.size = 3.0;
    a.angle = 90 * quarter;
    a.type = 4;
    a.visual = 4;
    a.layer = 4;
    a.paramE = enemyBomb ? 1 : 0;
    Spawn(a);
  }
  step.motionMode = MOTION_POLAR;
}

// The slow bomb leaves a slow field in place of the first one standing: the
// field a hit leaves, but full size.
void LeaveSlowField(int slot, EffectRecord& e) {
  KillEffectOfType(34);
  AfterSpawn(SpawnSlowFieldAtEffect(slot), [](EffectRecord& field) { field.paramA = 0; });
  e.life = 0;
}

void StepBomb(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.size < 1.0) e.size *= 1.15;
  if (At(e.age, 1)) {
    e.fvals[0] = 1.4 * e.paramE;
    e.fvals[1] = -10000;
    e.fvals[2] = e.paramE > 0 ? 3.0 : -3.0;
  }
  int fuse = 105;
  if (e.paramA == 2) fuse = 40;
  if (e.owner >= 4) fuse = 105;
  step.bounceSound = true;
  // It goes off only while moving up: a falling bomb waits for its bounce.
  if (e.age >= fuse && e.fvals[1] < 0 && e.fvals[4] == 0) {
    e.fvals[4] = 1;
    if (e.paramA == 0) Detonate(e);
  }
  if (e.fvals[4] == 0) {
    step.motionMode = MOTION_BALLISTIC;
    return;
  }
  if (e.paramA == 0) StepBlast(e, step);
  if (e.paramA == 2) LeaveSlowField(slot, e);
}

// ---- the shock wave and the charge column ----

void StepShockWave(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  e.hitHeight = e.side == 2 ? 3 : 35;
  e.hitWidth = e.side == 2 ? 3 : 25;
  bool blocked = false;
  for (double d : {45.0, 135.0, 225.0}) blocked = IsTerrainAlong(slot, e, d, 11.52) || blocked;
  if (!IsEffectOnScreen(e, 2, 1)) e.life = -2000;  // gone without a burst
  step.motionMode = MOTION_POLAR;
  if (blocked) e.life = 0;
}

void StepChargeColumn(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  step.motionMode = MOTION_POLAR;
  e.speed = 0;
  e.size += 0.012;
  if (At(e.age, 1)) e.fvals[0] = 16;
  if (e.fvals[0] > 0) e.fvals[0] -= 1;
  e.y -= e.fvals[0];
  if (At(e.age, 5)) PlaySoundEffect(198, 1.0);
  if (e.age <= 5) return;  // still rising, harmless
  if (e.age <= 32) {
    e.fvals[4] += 25;
  } else {
    e.fvals[4] -= 33;
    e.life -= 27;
    e.size += 1.32;
  }
  e.fvals[4] = std::clamp(e.fvals[4], 0.0, 200.0);
  const double goal = 1.425 * e.paramD + 160;
  if (goal > e.fvals[2]) e.fvals[2] = (e.fvals[2] + 1) * 2;
  e.side = 1;
  e.hitHeight = 720;
  e.hitWidth = TruncToInt(e.fvals[2]);
}

}  // namespace

void RegisterAttackObjects() {
  RegisterEffectType(10, StepHammerBox);
  RegisterEffectType(3, StepBomb);
  RegisterEffectType(27, StepShockWave);
  RegisterEffectType(103, StepChargeColumn);
}
