// The burst of a scripted bullet destroyed by a script, a wall or a hit: a
// flash when asked for, debris pieces and one burst effect, with a sound for
// some kinds.
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"

namespace {

// The pieces and the burst effect take the bullet's integer parameters.
void CopyParameters(const EffectRecord& from, EffectRecord& to) {
  to.paramA = from.paramA;
  to.pattern = from.pattern;
  to.paramC = from.paramC;
  to.paramD = from.paramD;
  to.paramE = from.paramE;
}

// Makes four copies of the explosion visual 29 at the bullet's point, with speeds 0, 0.4, 0.8 and
// 1.2, so the first stays put while the others drift apart. EffectArgs' defaults leave them
// ownerless and harmless.
void SpawnFlash(const EffectRecord& b) {
  const int pitch = RandomInt(0, 100);
  PlaySoundEffect(153, 1.0 + pitch * 0.0015);
  for (int k = 0; k < 4; ++k) {
    const int angle = RandomInt(0, 359);
    const int shrink = RandomInt(0, 100);
    EffectArgs a;
    a.x = b.x;
    a.y = b.y;
    a.angle = angle;
    a.size = 3.56 - shrink * 0.01;
    a.speed = 0.4 * k;
    a.type = 22;
    a.visual = 29;
    a.layer = 5;
    Spawn(a);
  }
}

struct Debris {
  int count = 5;
  int pieceVisual;
  double sizeFactor = 1.0;
};

// The tests run in order and later ones overwrite or scale earlier ones, so moving a line changes
// the result. Pattern 40 with paramC 5 gives 5 - 3 - 1 = 1 in an even slot and 0 in an odd one.
// The count can even fall below zero, which SpawnDebris treats as none.
Debris ChooseDebris(const EffectRecord& b, int slot) {
  Debris d;
  d.pieceVisual = b.visual;
  if (b.pattern == 40) d.count -= 3;
  if (b.pattern == -10) d.count = 1;
  if (b.visual == 27) d.count = 2;
  if (b.paramC == 5) d.count -= (slot % 2 == 0) ? 1 : 2;
  // Integer division: a plain bullet younger than ten steps leaves 2 pieces instead of 5, and with
  // visual 49 the next line turns those 2 into 0.
  if (b.age < 10) d.count /= 2;
  if (b.visual == 49) d.count /= 3;
  if (b.visual == 48) d.sizeFactor = 0.65;
  if (b.visual == 118) d.count = 1;
  if (b.visual == 193) d.pieceVisual = 118;
  if (b.visual == 28 && b.size >= 2.9) d.count = 0;
  if (b.visual == 163) d.sizeFactor = 0.5;
  if (b.visual == 192) d.pieceVisual = 123;
  if (b.pattern == 543345) d.count = 0;
  if (b.visual == 27 && b.age < 10) d.count = 0;
  if (b.visual == 27 && (b.paramC == 15 || b.paramC == 9 || b.paramC == 8)) d.sizeFactor *= 0.45;
  return d;
}

void SpawnDebris(const EffectRecord& b, const Debris& d) {
  for (int k = 0; k < d.count; ++k) {
    const int angle = RandomInt(0, 359);
    const int speed = RandomInt(0, 300);
    const int size = RandomInt(0, 500);
    EffectArgs a = PieceFrom(b, angle, speed);
    // With a bullet size of 1.1 and factor 1 the pieces measure 0.1 to 0.6, so the random part
    // outweighs the bullet's own size for small bullets.
    a.size = (size * 0.001 + b.size / 11) * d.sizeFactor;
    a.type = 14;
    a.visual = d.pieceVisual;
    AfterSpawn(Spawn(a), [&](EffectRecord& piece) { CopyParameters(b, piece); });
  }
}

// The factor is both the burst's size and its switch: 0 means no burst effect at all. It is also
// kept in fvals[9] of the new effect.
void SpawnBurstEffect(const EffectRecord& b, int pieceVisual) {
  double factor = 1.0;
  int sound = -1;
  const EntityRecord& owner = OwnerView(b);
  if (b.visual == 74) factor = 0.2;
  if (b.visual == 108 || b.visual == 73) factor = 0;
  if (b.visual == 49 && b.pattern == 524524 && b.paramE == 1) sound = 136;
  if ((b.visual == 27 || b.visual == 118) && owner.typeCode == 1016 && owner.mode > 100) sound = 136;
  if (b.visual == 14) sound = 137;
  if (b.visual == 163) factor = 0.5;
  if (b.visual == 28 && b.size >= 2.9) factor = 0;
  if (b.visual == 51) factor = 0.33;
  if (b.visual == 49) {
    factor = 0.7;
    pieceVisual = 27;
  }
  if (b.visual == 42) factor = 0.02;
  // Placed after the visual 49 case so that this pattern's picture wins over 27. The same pattern
  // has no debris, so the burst effect is all it leaves besides a flash.
  if (b.pattern == 543345) pieceVisual = 109;

  if (sound >= 0) PlaySoundEffect(sound, 1.0);
  if (factor <= 0) return;
  const int angle = RandomInt(0, 359);
  const int speed = RandomInt(0, 300);
  EffectArgs a = PieceFrom(b, angle, speed);
  a.size = factor;
  a.type = 72;
  a.visual = pieceVisual;
  AfterSpawn(Spawn(a), [&](EffectRecord& burst) {
    CopyParameters(b, burst);
    burst.fvals[9] = factor;
  });
}

}  // namespace

void SpawnKillBurst(int slot, bool flash) {
  const EffectRecord* bullet = EffectPtr(slot);
  if (bullet == nullptr || bullet->type != EFFECT_PATTERN || bullet->life != -128) return;
  // Spawns below may not move the table, but copy the bullet so that nothing
  // the burst writes can change what it reads.
  const EffectRecord b = *bullet;
  // An off-screen bullet leaves nothing, not even a sound.
  if (!IsEffectOnScreen(b, 1, 1)) return;
  if (flash) SpawnFlash(b);
  const Debris debris = ChooseDebris(b, slot);
  SpawnDebris(b, debris);
  // Takes the picture ChooseDebris settled on, so visuals 192 and 193 are replaced in the burst as
  // well as in the pieces.
  SpawnBurstEffect(b, debris.pieceVisual);
}
