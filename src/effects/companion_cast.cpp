// The companion's cast: the second half of each call of her behaviour. The
// heroine starts a cast (castTimer 1); from then on the companion counts the
// cast clock, hovers above where it began, casts the spell of the magic type
// on its beats while paying magic points, blesses the player slots below
// her, and at the end lets her glow fade and closes the cast. Her light and
// glow ease every call, cast or not.
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/timeline.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/player.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// What one magic type's cast is: its full (boosted) duration, the factor
// num/den on it when not boosted, its light target and its blessing
// (status 0: none).
struct CastKind {
  int fullDuration;
  int num, den;
  int light;
  int blessStatus, blessFrames;
};
constexpr CastKind kCastKinds[6] = {
    {640, 4, 11, 60, 12, 5}, {725, 4, 15, 60, 11, 5}, {850, 4, 13, 55, 0, 0},
    {650, 2, 5, 50, 13, 11}, {666, 2, 5, 65, 11, 11}, {650, 2, 5, 50, 14, 5},
};
// A magic type out of 0..5 (it comes from the saved game) casts nothing:
// no spell, no blessing, no light and no duration.
constexpr CastKind kNoCast = {0, 1, 1, 0, 0, 0};

const CastKind& KindOf(int magicType) { return In(magicType, 0, 5) ? kCastKinds[magicType] : kNoCast; }

// The cast's length N: shortened when not boosted, a tenth longer for each
// of the three magic-experience steps.
int CastDuration(const CastKind& kind, bool boosted) {
  int n = boosted ? kind.fullDuration : kind.fullDuration * kind.num / kind.den;
  for (int exp : {1100, 2800, 4500}) {
    if (HasMagicExp(exp)) n = TruncToInt(n * 1.1);
  }
  return n;
}

// One call's view of the cast for the spells.
struct Cast {
  int ownerSlot;
  EntityRecord& o;
  EffectRecord& c;
  int t;  // the cast clock
  int n;  // the duration
  bool boosted;
  double aimAngle;
};

// A spell effect at her position, hers, life 255, integers 0.
EffectArgs SpellAt(const Cast& k, int type, double strength, int side, double size, double speed, int visual,
                   int layer) {
  EffectArgs a;
  a.strength = strength;
  a.owner = k.ownerSlot;
  a.side = side;
  a.x = k.c.x;
  a.y = k.c.y;
  a.size = size;
  a.speed = speed;
  a.type = type;
  a.visual = visual;
  a.layer = layer;
  return a;
}

double& Stock(const Cast& k) { return k.c.fvals[9]; }

// ---- the spells of the magic types, in the order they apply ----

void ReloadMissiles(const Cast& k) {
  Stock(k) = k.boosted ? 4 : 3;
  k.o.mpRegenDelay = 200;
}

void FireMissile(const Cast& k) {
  PlaySoundEffect(36, 1.0);
  EffectArgs a = SpellAt(k, 39, 15 - Stock(k), 1, 4.75, 25, 9, 4);
  a.angle = RandomInt(192, 348);  // upward
  a.paramE = 1;
  Spawn(a);
  Stock(k) -= 1;
}

void CastStunCircle(const Cast& k) { Spawn(SpellAt(k, 45, 0, 1, 0, 0, 63, 4)); }

void FireNeedle(const Cast& k) {
  Spawn(SpellAt(k, 46, 3 + TruncToInt(Stock(k)) % 2, 1, 0, 15, 64, 4));
  PlaySoundEffect(36, 2.3);
  Stock(k) -= 1;
}

void ReloadNeedles(const Cast& k) {
  Stock(k) = k.boosted ? 6 : 5;
  k.o.mpRegenDelay = 90;
}

void CastStrike(const Cast& k) {
  PlaySoundEffect(42, 1.8);
  EffectArgs a = SpellAt(k, 43, saveRecord.items[17] > 0 ? 109 : 96, 1, 4.75, 0, 60, 4);
  a.angle = k.aimAngle;
  a.life = 1;
  a.paramE = 2;
  Spawn(a);
  k.o.mpRegenDelay = 270;
}

// Volleys alternate two bombs (odd counts) and three (even ones).
void DropBombs(const Cast& k) {
  Stock(k) += 1;
  PlaySoundEffect(112, 1.0);
  const bool even = IsEven(TruncToInt(Stock(k)));
  EffectArgs a = SpellAt(k, 3, even ? 24 : 22, 0, 0.75, 0, 3, 5);
  a.pattern = 6665;
  a.paramC = 6665;
  static constexpr int kEvenPushes[] = {2000, 0, -2000};
  static constexpr int kOddPushes[] = {1000, -1000};
  auto drop = [&](int push) {
    a.paramE = push;
    Spawn(a);
  };
  if (even) {
    for (int push : kEvenPushes) drop(push);
  } else {
    for (int push : kOddPushes) drop(push);
  }
  k.o.mpRegenDelay = 35;
}

void FireStarRing(const Cast& k) {
  int b = TruncToInt(0.5 * frame);
  if (k.c.x > 640 - camX) b = -b;
  PlaySoundEffect(43, 3.4);
  EffectArgs a = SpellAt(k, 13, 15, 0, 0.75, 18, 70, 4);
  a.life = 220;
  a.paramA = 28502580;
  a.paramE = 2;
  for (int j = 0; j < 6; ++j) {
    a.angle = b + 60 * j;
    a.pattern = 180 + 60 * j;
    Spawn(a);
  }
  k.o.mpRegenDelay = 130;
}

void CastBlast(const Cast& k) {
  PlaySoundEffect(43, 1.0);
  EffectArgs a = SpellAt(k, 44, 11, 1, 1.1, 0, 62, 4);
  a.angle = k.aimAngle;
  a.life = 1;
  a.paramE = 2;
  Spawn(a);
  k.o.mpRegenDelay = 60;
}

struct Spell {
  int magicType;
  bool (*beat)(const Cast&);
  int cost;  // 0: free
  void (*cast)(const Cast&);
};
const Spell kSpells[] = {
    {0, [](const Cast& k) { return k.t >= 50 && Every(k.t, 90); }, 800, ReloadMissiles},
    {0, [](const Cast& k) { return Stock(k) > 0 && Every(k.t, 8); }, 0, FireMissile},
    {2, [](const Cast& k) { return At(k.t, 88); }, 0, CastStunCircle},
    {2, [](const Cast& k) { return Stock(k) > 0 && Every(k.t, 4); }, 0, FireNeedle},
    {2, [](const Cast& k) { return k.t >= 100 && Every(k.t, 74); }, 444, ReloadNeedles},
    {1,
     [](const Cast& k) {
       return k.t >= 50 && ((k.t % 240 == 65 && k.t < k.n - 150) || (!k.boosted && At(k.t, 70)));
     },
     1900, CastStrike},
    {5, [](const Cast& k) { return k.t >= 100 && k.t % 100 == 50 && k.t < k.n - 25; }, 1003, DropBombs},
    {4,
     [](const Cast& k) {
       const int r = k.t % 25;
       return k.t >= 50 && (r == 7 || r == 10 || r == 13 || r == 16 || r == 19);
     },
     70, FireStarRing},
    {3, [](const Cast& k) { return k.t >= 50 && Every(k.t, k.boosted ? 35 : 39); }, 245, CastBlast},
};

// The spells of the magic type due on this beat. A cost is asked first and
// paid with the same amount; a refusal skips the spell. A spell whose effect
// is not made has still been paid for.
void CastSpells(const Cast& k) {
  for (const Spell& spell : kSpells) {
    if (spell.magicType != k.o.magicType || !spell.beat(k)) continue;
    if (spell.cost > 0) {
      if (!CanPayMp(k.ownerSlot, spell.cost)) continue;
      PayMp(k.ownerSlot, spell.cost);
    }
    spell.cast(k);
  }
}

}  // namespace

void UpdateCompanionCast(EffectRecord& c, EntityRecord& o, double aimAngle) {
  const CastKind& kind = KindOf(o.magicType);
  if (eventId > 0) o.castTimer = 0;
  int lightTarget = 0;
  bool ending = false;
  if (o.castTimer <= 0) {
    o.glowAlpha -= 42;
  } else {
    o.glowAlpha += 9;
    o.castTimer += 1;
    if (o.castTimer <= 45 && !IsEven(frame)) o.castTimer += 1;
    o.castGauge = std::max(o.castGauge, 0);
    const bool boosted = o.castBoosted > 0;
    const int n = CastDuration(kind, boosted);
    if (o.castTimer < n && kind.blessStatus > 0) {
      ApplyColumnStatus(TruncToInt(c.x), kind.blessStatus, TruncToInt(4 * o.lightLevel), kind.blessFrames);
    }
    // A spell refused for lack of magic points, with no free cast left,
    // cuts the cast short.
    if (o.noMpLock > 0 && o.freeCasts <= 0 && o.castTimer > 60 && o.castTimer < n) o.castTimer = n + 1;
    ending = o.castTimer > n;
    const Cast k{c.owner, o, c, o.castTimer, n, boosted, aimAngle};
    if (o.castTimer > 80 && Every(o.castTimer, 30)) Spawn(SpellAt(k, 22, 1, 0, 3.26, 0, 23, 5));  // a flash
    if (o.castTimer < n) CastSpells(k);
    lightTarget = kind.light;
  }

  o.lightLevel += (lightTarget - o.lightLevel) / (ending ? 7 : 14);
  if (ending) o.glowAlpha -= 12;
  if (ending && o.glowAlpha <= 5) {
    c.fvals[9] = 0;
    o.castTimer = 0;
  }
  // She hovers at screen height 240 above where the cast began.
  if (o.glowAlpha > 0) {
    c.fvals[3] = o.castX;
    c.fvals[4] = 240 - camY;
  }
  o.glowAlpha = std::clamp(o.glowAlpha, 0, 255);
}
