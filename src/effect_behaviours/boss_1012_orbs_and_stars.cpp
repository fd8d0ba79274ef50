// Boss 1012's bullets with a life of their own: the shield orb that circles
// the boss, the star bullet laid down along the star of its final sequence,
// and the rainbow orb that drifts, cycles its colour, grows and bursts, with
// the shards of an orb whose boss is gone.
#include <algorithm>
#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/sound_effects.h"
#include "effect_behaviours/bomb_and_strike_column.h"
#include "effect_behaviours/bullet_scripts.h"
#include "entities/entities.h"
#include "world/world.h"

namespace {

// Boxes of 10 x 10, 1 x 1 while the heroine slides under them; the orbit
// eases out to just past 80 px; it fades over 19 steps after 350 steps or
// once its boss is down.
void PatternMinus924(BulletStep& s) {
  EffectRecord& b = s.b;
  const EntityRecord& boss = OwnerView(b);
  const bool sliding = EntityView(0).slideTimer >= 1;
  b.hitHeight = b.hitWidth = sliding ? 1 : 10;
  if (b.fvals[1] < 80) b.fvals[1] += (89.6 - b.fvals[1]) / 14;
  b.angle += boss.facing == 1 ? 3 : -3;
  PlaceAboutOwner(b, boss, b.fvals[1]);
  if (b.age > 300) b.age = 300;
  b.fvals[4] += 1;
  if (b.fvals[4] > 350 || boss.typeCode < 1 || boss.hp < 1 || boss.deathCounter >= 1) b.life -= 14;
}

// The star's groups, by paramE: 0 drifts off, 1 jumps back and dives at the
// heroine, 2 curls away, 3 and 4 fade out each at its own time. No age
// limit: it ends after 1200 steps.
void PatternMinus15550(BulletStep& s) {
  EffectRecord& b = s.b;
  s.wallKillRadius = 1.0;
  b.fvals[5] += 1;
  const int d = GetDifficulty();
  const int k = d <= 2 ? 5 : d == 3 ? 4 : 3;
  switch (b.paramE % k) {
    case 0:
      if (b.age >= 131) b.speed += 0.06;
      break;
    case 1:
      if (At(b.age, 300)) {
        PlaySoundEffect(119, 1.5);
        AimEffectAtPlayer(s.slot);
        b.speed = -6.5;
      }
      if (b.age >= 301) b.speed += 0.32;
      break;
    case 2:
      if (At(b.age, 410)) PlaySoundEffect(119, 2.8);
      if (b.age >= 411) {
        b.speed += 0.025;
        b.angle += s.slot % 2 != 0 ? -1 : 1;
      }
      break;
    case 3:
    case 4:
      if (b.age > s.slot * 33 % 300 + 210) b.life -= 6;
      break;
    default:
      break;
  }
  if (b.fvals[5] > 1200) b.life = 0;
}

struct Colour {
  int r, g, b;
};

// The rainbow's target at a phase 1..59, six bands of ten; none at phase 0.
bool RainbowTarget(int phase, Colour& target) {
  static constexpr Colour kBands[6] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},
                                       {0, 255, 255}, {0, 0, 255},   {255, 0, 255}};
  if (phase <= 0) return false;
  target = kBands[std::min((phase - 1) / 10, 5)];
  return true;
}

// At phase 0 an orb keeps the target the last orb chose in the same pass of
// the effect update; the first of a pass has none and keeps its colour.
struct LastTarget {
  bool chosen = false;
  unsigned int pass = 0;
  Colour colour{};
};
LastTarget lastTarget;

int MoveToward(int v, int target) {
  if (v < target) return std::min(v + 20, target);
  return std::max(v - 20, target);
}

void CycleRainbow(EffectRecord& b) {
  if (b.age < 21) b.fvals[8] = RandomInt(0, 58);
  b.fvals[8] = PosMod(TruncToInt(b.fvals[8] + 3), 60);
  Colour target;
  if (RainbowTarget(TruncToInt(b.fvals[8]), target)) {
    lastTarget = {true, effectPassNumber, target};
  } else if (lastTarget.chosen && lastTarget.pass == effectPassNumber) {
    target = lastTarget.colour;
  } else {
    return;
  }
  b.paramC = MoveToward(b.paramC, target.r);
  b.paramD = MoveToward(b.paramD, target.g);
  b.paramE = MoveToward(b.paramE, target.b);
}

// Four shards fly off, mostly upward.
void SpawnShards(const EffectRecord& orb) {
  EffectArgs a = BulletFrom(orb);
  a.strength = 90;
  a.side = 2;
  a.size = 0.5;
  a.speed = 6.0;
  a.life = 255;
  a.visual = 110;
  a.layer = 4;
  a.pattern = 737377;
  a.paramE = 1;
  for (int i = 0; i < 4; ++i) {
    int h = RandomInt(0, 359);
    if (h >= 181) h = RandomInt(235, 305);
    a.angle = h;
    Spawn(a);
  }
}

// It slows to a stop and bursts: a living boss's orb grows as it goes and
// bursts at 75; an orphan waits until 175 and throws four shards.
void Pattern1245245(BulletStep& s) {
  EffectRecord& b = s.b;
  b.hitHeight = b.hitWidth = 6;
  b.speed -= 0.08;
  if (b.speed < 0) b.speed = 0;
  if (OwnerView(b).typeCode == 1012) {
    const int jitter = RandomInt(-50, 100);
    b.size += jitter * 0.00015 + 0.0065;
    if (At(b.age, 74)) b.size += 0.5065;
    if (At(b.age, 75)) {
      PlaySoundEffect(117, 1.0);
      Destroy(b);
    }
  } else {
    if (At(b.age, 174)) b.size += 0.5035;
    if (At(b.age, 175)) {
      PlaySoundEffect(117, 1.0);
      Destroy(b);
      SpawnShards(b);
    }
  }
  CycleRainbow(b);
}

// A shard that leaves through the top edge of the screen bursts into two
// strike columns there; one that leaves beside it just ends.
void Pattern737377(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.y >= -camY) return;
  b.life = 0;
  if (b.x <= -camX || b.x >= 1280 - camX) return;
  Destroy(b);
  EffectArgs column = StrikeColumnArgs(b.owner, b.x, b.y, 145, 0, 0);
  column.life = 1;
  SpawnStrikeColumn(column, 9841);
  // The second column's delay is drawn only when it was made.
  AfterSpawn(Spawn(column), [](EffectRecord& c) { c.age = 9631 + RandomInt(0, 111); });
}

}  // namespace

void RegisterBoss1012OrbsAndStars() {
  RegisterPattern(3, -924, PatternMinus924);
  RegisterPattern(1, -15550, PatternMinus15550);
  RegisterPattern(4, 1245245, Pattern1245245);
  RegisterPattern(6, 737377, Pattern737377);
}
