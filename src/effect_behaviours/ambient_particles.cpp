// Ambient and aura particles: the drifting streaks of the windy and falling
// backgrounds, the rising bubbles, the motes that shine with the upper light
// strip and the aura of powered-up characters. All harmless; the slot index
// varies the particles of one burst.
#include "core/math_random.h"
#include "core/timeline.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// The backgrounds whose streaks live on; a streak of any other room ends.
bool IsStreakBackground(int id) { return id == 65 || id == 66 || id == 77 || id == 81; }

// A streak moves on the screen, not in the world: its spawner passes screen
// points, which the first two steps only take as the anchor.
void Streak64(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.age < 3) {
    const int height = RandomInt(0, 15);
    e.sizeY = 0.9 + 0.1 * height;
    const int r = RandomInt(64, 255);
    e.fvals[5] = r;
    const int g = RandomInt(64, 255);
    e.fvals[6] = g;
    const int b = RandomInt(64, 255);
    e.fvals[7] = b;
  }
  e.size += 0.01 * (slot % 9) + 0.005;
  e.speed += 0.01 * ((11 * slot) % 8) + 0.05;
  if (e.age >= 201 || !IsStreakBackground(saveRecord.backgroundId)) e.life = 0;
  step.motionMode = MOTION_SCREEN_ANCHORED;
}

// A bubble rises at its spawn speed plus twice its size and wobbles about
// its first column by 20..49 px, by slot.
void Bubble68(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.age < 3) {
    e.fvals[5] = e.x;
    const int rate = RandomInt(15, 30);
    e.fvals[6] = 0.1 * rate;
    e.speed += e.size;
  } else {
    e.x = e.fvals[5] + SineWave(slot % 30 + 20, e.age, e.fvals[6]);
  }
  if (e.y < -64 - camY) e.life = 0;
  step.motionMode = MOTION_POLAR;
}

// One kind of aura particle: after age (i mod 10) + fadeFrom it fades by 25
// and shrinks by shrink a step, and it speeds up by rise a step.
struct AuraKind {
  int fadeFrom;
  double shrink;
  double rise;
};

// A held particle (paramD 1) sits on its owner and goes when the owner is
// beamed away.
void AuraParticle(int slot, EffectStep& step, const AuraKind& kind) {
  EffectRecord& e = effectTable[slot];
  if (At(e.age, 1)) {
    const int grow = RandomInt(0, 1);
    e.size += 0.5 * grow;
  }
  if (e.age > slot % 10 + kind.fadeFrom) {
    e.life -= 25;
    e.size -= kind.shrink;
  }
  if (e.size < 0) e.life = 0;
  const int flicker = RandomInt(-50, 50);
  e.size += 0.0001 * flicker;
  e.speed += kind.rise;
  if (e.paramD == 1) {
    e.speed = 0;
    const int heldFlicker = RandomInt(-50, 50);
    e.size += 0.0006 * heldFlicker;
    const EntityRecord& owner = OwnerView(e);
    e.x = owner.x;
    e.y = owner.y;
    if (owner.teleportTimer >= 16) e.life = 0;
  }
  step.motionMode = MOTION_POLAR;
}

void Aura92(int slot, EffectStep& step) { AuraParticle(slot, step, {25, 0.0033, 0.109}); }
void Aura93(int slot, EffectStep& step) { AuraParticle(slot, step, {69, 0.002, 0.0218}); }

// A mote shines with the upper light strip for 182 steps, then fades alone.
void Mote95(int slot, EffectStep& step) {
  EffectRecord& e = effectTable[slot];
  if (e.age < 183) {
    e.life = upperGradientAlpha;
  } else {
    e.life -= 8;
  }
  step.motionMode = MOTION_POLAR;
}

}  // namespace

void RegisterAmbientParticles() {
  const struct {
    int type;
    EffectTypeStep fn;
  } rows[] = {{64, Streak64}, {68, Bubble68}, {92, Aura92}, {93, Aura93}, {95, Mote95}};
  for (const auto& row : rows) RegisterEffectType(row.type, row.fn);
}
