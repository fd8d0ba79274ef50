// Debris, puffs and flashes: effects that only decorate. Debris bounces on
// the terrain, puffs drift and fade, sparks and streaks grow and shrink,
// flashes end after a few steps, and a defeated boss's light stays on.
#include "core/math_random.h"
#include "core/timeline.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"

namespace {

// Accelerating puffs: on step 1 an acceleration seed 0..m and maybe half a
// size more; from step a the life fades by f a step.
void AcceleratingPuff(int slot, EffectStep& step, int m, int a, int f) {
  EffectRecord& e = effectTable[slot];
  if (At(e.age, 1)) {
    const int seed = RandomInt(0, m);
    e.fvals[0] = seed;
    const int grow = RandomInt(0, 1);
    e.size += 0.5 * grow;
  }
  if (e.age >= a) e.life -= f;
  e.speed += e.fvals[0] * 0.001 + 0.01;
  step.motionMode = MOTION_POLAR;
}

void Puff1(int slot, EffectStep& step) { AcceleratingPuff(slot, step, 50, 51, 4); }
void Puff12(int slot, EffectStep& step) { AcceleratingPuff(slot, step, 30, 31, 35); }
void Puff19(int slot, EffectStep& step) { AcceleratingPuff(slot, step, 50, 11, 37); }

// Bouncing debris: on step 1 a throw of -X..X across, -(Y - 1)..-3000 up,
// a spin of -4..4 degrees (never 0: odd slots +1, even -1) and maybe a
// g larger size; from step a the life fades by f a step.
void BouncingDebris(int slot, EffectStep& step, int x, int y, double g, int a, int f) {
  EffectRecord& e = effectTable[slot];
  if (At(e.age, 1)) {
    const int vx = RandomInt(-x, x);
    e.fvals[0] = vx;
    const int vy = RandomInt(-3000, -y);
    e.fvals[1] = vy;
    const int spin = RandomInt(-4, 4);
    e.fvals[2] = spin != 0 ? spin : (slot % 2 == 1 ? 1 : -1);
    const int grow = RandomInt(0, 1);
    e.size += g * grow;
  }
  if (e.age >= a) e.life -= f;
  step.motionMode = MOTION_BALLISTIC;
}

void Debris2(int slot, EffectStep& step) { BouncingDebris(slot, step, 8000, 8000, 0.5, 51, 5); }
void Debris101(int slot, EffectStep& step) { BouncingDebris(slot, step, 6000, 11000, 0.35, 3, 12); }

void FallingDebris14(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.age >= 10) {
    e.life -= 51;
    e.speed *= 0.95;
    if (e.size <= 0) e.life = 0;
  }
  step.motionMode = MOTION_POLAR_BALLISTIC;
}

void ShrinkingChip40(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  e.size -= 0.09;
  if (e.size <= 0) e.life = 0;
  step.motionMode = MOTION_POLAR;
}

// A flash that ends once its age reaches `last`.
void EndAt(int slot, EffectStep& step, int last) {
  EffectRecord& e = effectTable[slot];
  if (e.age >= last) e.life = 0;
  step.motionMode = MOTION_POLAR;
}

void Flash4(int slot, EffectStep& step) { EndAt(slot, step, 6); }
void Flash22(int slot, EffectStep& step) { EndAt(slot, step, 86); }

void Flash100(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.age >= 20) e.life -= 55;
  e.speed *= 0.8;
  step.motionMode = MOTION_POLAR;
}

// The hit streak flies out along its angle, then thins away.
void HitStreak38(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.age <= 1) {
    e.size = 0;
    e.sizeY = 0;
  } else if (In(e.age, 2, 5)) {
    e.size += 1.1;
    e.sizeY += 0.08;
  } else {
    e.size *= 0.999;
    e.sizeY *= 0.6;
  }
  e.life -= 25;
  step.motionMode = MOTION_POLAR;
}

void HitSpark89(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.age < 2) {
    const int a = RandomInt(0, 9);
    e.fvals[8] = a;
    const int b = RandomInt(0, 9);
    e.fvals[9] = b;
  }
  e.speed = 0;
  e.size += 0.46;
  if (e.age >= 5) e.size -= 0.92;
  if (e.size < 0) e.life = 0;
  step.motionMode = MOTION_POLAR;
}

void Pulse72(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  e.speed = 0;
  e.size += 0.66 * e.fvals[9];
  if (e.age >= 5) e.size -= 1.32 * e.fvals[9];
  if (e.size < 0) e.life = 0;
  step.motionMode = MOTION_POLAR;
}

// The two light bars of a defeated entity's fly-off: both open to 200 wide
// and grow tall; then the upright one (angle above 0) ends at once and the
// level one fades.
void FlyOffBar62(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.age < 2) {
    e.sizeY = 0;
    e.size = 200;
  } else if (In(e.age, 2, 89)) {
    e.sizeY += 1.88;
  } else if (e.angle > 0) {
    e.life = 0;
  } else {
    e.life -= 1;
  }
  step.motionMode = MOTION_POLAR;
}

// A defeated boss's light: full from step 11 until the room's effects go.
void DefeatLight105(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  const long long light = 24LL * e.age + 1;
  e.life = light > 255 ? 255 : static_cast<int>(light);
  step.motionMode = MOTION_POLAR;
}

}  // namespace

void SpawnBouncingPieces(const EffectRecord& from, int visual) {
  for (int k = 0; k < 16; ++k) {
    EffectArgs a;
    a.owner = from.owner;
    a.x = from.x;
    a.y = from.y;
    a.angle = RandomInt(0, 360);
    a.life = 225;
    a.type = 2;
    a.visual = visual;
    a.paramC = 1;
    Spawn(a);
  }
}

void RegisterDebrisAndFlashes() {
  const struct {
    int type;
    EffectTypeStep fn;
  } rows[] = {
      {1, Puff1},           {2, Debris2},       {4, Flash4},         {12, Puff12},     {14, FallingDebris14},
      {19, Puff19},         {22, Flash22},      {38, HitStreak38},   {40, ShrinkingChip40}, {62, FlyOffBar62},
      {72, Pulse72},        {89, HitSpark89},   {100, Flash100},     {101, Debris101}, {105, DefeatLight105},
  };
  for (const auto& row : rows) RegisterEffectType(row.type, row.fn);
}
