// The thrown bomb bounces and bursts into a ring of spiralling bullets at its
// first rise after 75 steps; the strike column waits harmless, strikes the
// full height of the screen for 45 steps, then maybe throws six bullets up.
#include "effect_behaviours/bomb_and_strike_column.h"

#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/timeline.h"
#include "effect_behaviours/effect_behaviours.h"
#include "entities/entities.h"

namespace {

// Below the world no floor is ever found: such a bomb would fall for ever
// holding its slot.
constexpr double kWorldBottom = 12800;

// 5, 5, 7, 8, 9, 10 bullets by difficulty.
int BombRingCount() {
  const int d = GetDifficulty();
  int n = 7;
  if (d < 2) n -= 2;
  if (d >= 3) n += 1;
  if (d >= 4) n += 1;
  if (d == 5) n += 1;
  return n;
}

// The ring hurts the heroine when a boss-class entity threw the bomb, and the
// enemies otherwise.
int BombRingSide(const EffectRecord& b) { return b.owner >= 4 && OwnerView(b).boss >= 1 ? 2 : 1; }

void BurstBomb(int slot, EffectRecord& b) {
  const int n = BombRingCount();
  EffectArgs ring;
  ring.strength = b.strength;
  ring.owner = b.owner;
  ring.side = BombRingSide(b);
  ring.x = b.x;
  ring.y = b.y;
  ring.size = 2.0;
  ring.speed = 0.1;
  ring.type = EFFECT_PATTERN;
  ring.visual = 28;
  ring.layer = 5;
  ring.pattern = 99;
  ring.paramC = 2;
  ring.paramD = slot % 2;
  for (int k = 0; k < n; ++k) {
    ring.angle = k * 360.0 / n;
    Spawn(ring);
  }
  b.life = 0;
  EffectArgs smoke;
  const int quarter = RandomInt(0, 3);
  smoke.angle = 90 * quarter;
  const int dx = RandomInt(0, 0);
  const int dy = RandomInt(0, 0);
  smoke.x = b.x + dx;
  smoke.y = b.y + dy;
  smoke.size = 3.0;
  smoke.type = 4;
  smoke.visual = 4;
  smoke.layer = 4;
  smoke.paramE = 1;
  Spawn(smoke);
}

void UpdateBomb(int slot, EffectStep& step) {
  EffectRecord& b = effectTable[slot];
  if (At(b.age, 1)) {
    b.fvals[0] = 1.4 * b.paramE;
    b.fvals[1] = -8000;
    b.fvals[2] = b.paramE < 1 ? -3 : 3;
  }
  step.motionMode = MOTION_BALLISTIC;
  if (b.y >= kWorldBottom) {
    b.life = 0;  // silently: no burst
    return;
  }
  if (b.age < 75 || b.fvals[1] >= 0 || b.fvals[4] != 0) return;
  b.fvals[4] = 1;
  PlaySoundEffect(150, 1.0);
  SpawnBouncingPieces(b, 1);
  BurstBomb(slot, b);
  step.motionMode = MOTION_POLAR;
}

// The column's bullets fly up from the owner's height, in three pairs
// fanning out ever faster.
void ThrowColumnBullets(const EffectRecord& c) {
  struct Throw {
    double speed;
    int paramC;
  };
  static constexpr Throw kThrows[6] = {{32.5, 2}, {32.5, -2}, {36.5, 5}, {36.5, -5}, {40.5, 8}, {40.5, -8}};
  EffectArgs a;
  a.strength = 66;
  a.owner = c.owner;
  a.side = 2;
  a.x = c.x;
  a.y = OwnerView(c).y;
  a.angle = 270;
  a.type = EFFECT_PATTERN;
  a.visual = 110;
  a.layer = 4;
  a.pattern = 737372;
  a.paramD = 1;
  a.paramE = 4;
  for (const Throw& t : kThrows) {
    a.speed = t.speed;
    a.paramC = t.paramC;
    Spawn(a);
  }
}

void UpdateStrikeColumn(int slot, EffectStep& step) {
  EffectRecord& c = effectTable[slot];
  c.hitWidth = c.hitHeight = -40;
  if (At(c.age, STRIKE_COLUMN_STRIKE_AGE)) {
    // Higher when the column runs several steps this frame.
    PlaySoundEffect(41, CountEffectStepsThisFrame(c) >= 2 ? 3.4 : 1.8);
  }
  if (c.age >= STRIKE_COLUMN_STRIKE_AGE && c.age < 10086) {
    c.hitWidth = 44;
    c.hitHeight = 1840;
  }
  if (c.age >= 10111) {
    if (c.paramD != 2809) ThrowColumnBullets(c);
    c.life = 0;
  }
  step.motionMode = MOTION_POLAR;
}

}  // namespace

EffectArgs StrikeColumnArgs(int owner, double x, double y, double strength, int paramD, int paramE) {
  EffectArgs a;
  a.strength = strength;
  a.owner = owner;
  a.side = 2;
  a.x = x;
  a.y = y;
  a.size = 4.75;
  a.type = EFFECT_STRIKE_COLUMN;
  a.visual = 60;
  a.layer = 4;
  a.paramD = paramD;
  a.paramE = paramE;
  return a;
}

int SpawnStrikeColumn(const EffectArgs& column, int startAge) {
  return AfterSpawn(Spawn(column), [&](EffectRecord& c) { c.age = startAge; });
}

void RegisterBombAndStrikeColumn() {
  RegisterEffectType(EFFECT_BOMB, UpdateBomb);
  RegisterEffectType(EFFECT_STRIKE_COLUMN, UpdateStrikeColumn);
}
