// Hit resolution: every hit (an effect, a body, a hazard tile) sets the
// victim's hit-stun, invincibility, stagger and knock-back, computes the
// damage and hands it to ApplyDamage.
#include <algorithm>
#include <cmath>

#include "core/diagnostics.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "devtools/devtools.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "entities/hits.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {
bool BadgeEquipped(int badge) { return GetBadgeState(badge) == 2; }

// The working values of one hit, set up by the preparation.
struct Hit {
  int victim;
  EntityRecord* v;
  const EffectRecord* effect;  // null for a body contact
  int ownerSlot;               // the effect's owner or the touching entity; -1 none
  EntityRecord* o;             // null when there is none
  // Starts from the victim's hurtInvincibility and is scaled by the rules. PrepareHit compares it
  // with 5 to decide on hit-stun; the length of the invincibility is worked out separately.
  double stunGate;             // H
  int stagger = 10;            // v
  double knock = 10.0;         // X
  double stunFactor = 1.0;     // S
  double invincibleFactor = 1.0;  // C
  int soundVariant = 0;        // F
  // Leaves the victim's godMode as it was, for effects with a hitRule of -1 or below.
  bool keepInvincibility = false;
  bool selfContact = false;
};

bool OwnerIs(const Hit& h, int type) { return h.o && h.o->typeCode == type; }
// Answers false for a hit without an owner, so callers need no null test of their own.
bool OwnerHas(const Hit& h, int status) { return h.o && HasStatusEffect(h.ownerSlot, status); }
bool PlayerSideOwner(const Hit& h) { return h.o && IsPlayerSlot(h.ownerSlot); }
bool EnemySideOwner(const Hit& h) { return h.o && h.ownerSlot >= PLAYER_SLOTS; }
bool IsPatternBullet(const EffectRecord& f, int pattern) { return f.type == EFFECT_PATTERN && f.pattern == pattern; }

// The melee box's sub-kinds: each sets the stun gate to 2 and scales the stun.
struct MeleeStun {
  int subKind;
  double stun;
};
// A gate of 2 fails the test for 5 in PrepareHit, but every factor here is above 1 and passes the
// alternative test, so these boxes stun even at low strength. Sub-kinds without a row keep the
// ordinary gate.
constexpr MeleeStun kMeleeStun[] = {{0, 2.6}, {1, 2},    {2, 2.6},  {3, 2.6},  {4, 4},  {7, 12.5},
                                    {8, 2.6}, {10, 6},   {11, 7.25}, {13, 6.5}, {16, 6.5}};

void ApplyMeleeSubKind(Hit& h) {
  const int subKind = h.effect->pattern;
  for (const MeleeStun& row : kMeleeStun) {
    if (row.subKind != subKind) continue;
    h.stunGate = 2;
    h.stunFactor *= row.stun;
  }
  // Sub-kind 7 triples the invincibility given. Clearing meleeK matters because StepInvincibility
  // counts godMode down only while it is 0.
  if (subKind == 7) {
    h.invincibleFactor *= 3;
    h.v->meleeK = 0.0;
  }
  if (subKind == 11) h.knock = 1;
  if (subKind == 16) {
    h.knock = 0;
    h.v->meleeK = 0.0;
  }
}

// The stun gate and knock-back rules of an effect hit on an enemy, in order.
void ApplyEffectHitRules(Hit& h) {
  const EffectRecord& f = *h.effect;
  EntityRecord& v = *h.v;
  const int t = f.type;
  const bool ownerCasting = h.o && h.o->castTimer > 0;
  // The rules multiply or overwrite what earlier ones left, so their order is part of the result.
  // An ordinary enemy with hurtInvincibility 40 starts at 20; type 3 lowers that to 1.25, too
  // little for stun by the gate.
  if (t == 3) h.stunGate /= 16;
  if (IsPatternBullet(f, -6)) h.stunGate /= 8;
  if (t == 13) {
    h.stunGate /= 3;
    if (f.visual == 65) h.stunGate *= 2.0 / 3;
    if (f.visual == 68) {
      h.stunGate = 1;
      h.stagger = 0;
      h.knock = 0;
    }
  }
  if (t == 39) {
    h.stunGate /= 64;
    h.knock = 0;
  }
  if (t == 10 && ownerCasting) h.stunGate *= 0.8;
  if (t == 27 && ownerCasting) {
    h.stunGate /= 2;
    h.knock = 0;
  }
  if (stgTime > 0) {
    h.stagger = TruncToInt(h.stagger * 2.0 / 3);
    // A factor of 0 also cancels the melee and type rules below, since they only multiply it.
    h.stunFactor = 0;
    h.knock = 0;
  }
  // A melee box from a grounded owner launches an idle victim. This has to run before
  // ApplyMeleeSubKind and the rule for type 1014, which take the -10 back to 0 where the countdown
  // should not freeze.
  if (t == 10 && v.super == 0 && h.o && h.o->air <= 1 && v.atkF <= 0) {
    v.meleeK = -10;
    v.air = 2;
    v.knockDir = v.x < h.o->x ? 1 : 0;
  }
  if (t == 67) {
    h.stunGate = 2;
    h.knock = 0;
    h.stunFactor *= 3;
  }
  if (t == 103) {
    h.stunGate = 2;
    h.knock *= 2;
    h.stunFactor *= 1.5;
  }
  if (t == 10) ApplyMeleeSubKind(h);
  if (t == 65) {
    h.stunFactor *= 2.5;
    h.knock *= 1.5;
  }
  if (t == 43) {
    h.stunGate *= 2;
    h.knock = 0;
  }
  if (t == 48) {
    h.stunGate /= 9;
    h.stagger = 0;
    h.knock = 0;
  }
  if (t == 42) h.stunGate = 0;
  if (t == 16) {
    h.stunGate *= 4.0 / 9;
    if (f.strength < 10) {
      h.stunGate *= 20.0 / 51;
      // A weak hit of this type staggers only while hitCount is a multiple of 3. PrepareHit does
      // not raise hitCount for a hit without stagger.
      if (ModInt(v.hitCount, 3) != 0) h.stagger = 0;
    }
  }
  if (t == 37) {
    h.stunGate /= 25;
    h.stagger = 0;
    h.knock = 0;
  }
  // With a casting owner this is the second halving, after the one further up, so the gate ends at
  // a quarter.
  if (t == 27) h.stunGate /= 2;
  if (t == 44 || t == 46) {
    h.stunGate /= 128;
    h.knock = 0;
  }
  if (t == 13) h.knock = 0;
  if (IsPatternBullet(f, -96) && f.side == 1) h.stunGate /= 8;
  if (v.typeCode == 1014) v.meleeK = 0.0;
}

// Stun, invincibility, stagger and the hit counters shared by effect and
// contact hits.
void PrepareHit(Hit& h) {
  EntityRecord& v = *h.v;
  const bool playerVictim = IsPlayerSlot(h.victim);
  // The gate begins anew from the victim's own value on every hit, and is halved for enemies that
  // are not bosses.
  h.stunGate = v.hurtInvincibility;
  if (v.boss <= 0 && !playerVictim) h.stunGate /= 2;
  if (playerVictim && BadgeEquipped(13)) h.knock = 0;
  // FillRankGauge later counts the history by the same visual and type to reward variety.
  if (h.effect) RecordHitHistory(h.victim, h.effect->visual, h.effect->type);
  if (h.effect && !playerVictim) {
    if (BadgeEquipped(17)) v.dotTimer = 120;
    if (h.effect->hitRule <= -1) h.keepInvincibility = true;
    // Only enemies go through these rules, so for a player victim the stun factor stays 1 and the
    // stagger stays 10.
    ApplyEffectHitRules(h);
  }
  if (h.effect) {
    if (playerVictim) {
      h.stunGate *= 1.33;
      if (BadgeEquipped(12)) {
        h.stunGate *= 1.25;
        PostDebugMessage("GODMODE2 BOOST");
      }
    }
    if (OwnerIs(h, 1035) && h.o->mode == 10) {
      // Such a short invincibility lets the next hit land quickly: a player with hurtInvincibility
      // 100 gets 15 frames, or 8 from time 193 on.
      h.invincibleFactor = h.o->time >= 193 ? 0.08 : 0.15;
      h.soundVariant = 1;
      if (h.effect->type == 10) SetStatusEffect(0, h.victim, 6, 40);
    }
  }
  v.staggerTimer = h.stagger;
  // A body contact counts as strength 5. With a factor of 1 it passes neither side of the test
  // below, so contacts leave hitStun unchanged.
  const int s = h.effect ? TruncToInt(h.effect->strength) : 5;
  if ((h.stunGate >= 5 && h.stagger > 0 && s >= 10) || h.stunFactor > 1) {
    // The strength is halved as an integer: 25 gives 12. A player victim gets at least 26, while
    // an enemy hit by sub-kind 0 gets 12 x 2.6 = 31. The result replaces the old hit-stun and
    // never exceeds 90.
    double stun = s / 2;
    if (playerVictim) stun = std::max(26, TruncToInt(stun * 1.25));
    v.hitStun = std::min(90, TruncToInt(stun * h.stunFactor));
  }
  if (!h.keepInvincibility) {
    int frames = TruncToInt(v.hurtInvincibility * h.invincibleFactor);
    if (!playerVictim) {
      // Each cut truncates separately: 100 frames become 80, and 64 with badge 11.
      frames = TruncToInt(frames * 0.8);
      if (BadgeEquipped(11)) frames = TruncToInt(frames * 0.8);
    }
    v.godMode = frames;
  }
  if (h.effect && h.effect->type == 10) v.flashTimer = 100;
  if (h.stagger > 0 && !h.selfContact) v.hitCount += 1;
  v.hitCountAll += 1;
  // Hits of strength 0 or below do not build a combo, nor do those of 5 or below while stgTime
  // runs.
  if (h.effect && h.effect->strength > 0 && !(h.effect->strength <= 5 && stgTime > 0)) {
    if (h.o) h.o->combo += 1;
    comboHitFlash = 7;
  }
  // The usual stagger of 10 becomes 1000. StepEntityUpkeep renews status 6 for as long as the
  // timer is above 300.
  if (h.effect && IsPatternBullet(*h.effect, -682)) v.staggerTimer = TruncToInt(v.staggerTimer * 100.0);
}

// What an effect of the player side gives: the orb factor of its damage, the
// cast gauge and the hit sound.
struct PlayerHitGain {
  // Share of the damage added per attack orb: with 0.05, two orbs add a tenth.
  double orbFactor = 0.05;
  int sound = 4;
  double frequency = 1.0;
};

// Besides returning the gain, this fills the owner's gauges, so it must run exactly once per hit.
// The caller has to make sure the hit has an owner, because h.o is used without a test.
PlayerHitGain PlayerSideGains(const Hit& h) {
  const EffectRecord& f = *h.effect;
  const int o = h.ownerSlot;
  PlayerHitGain gain;
  switch (f.type) {
    case 103:
      gain = {0.05, 222, 1.0};
      break;
    case 3:
      gain.orbFactor = 0.2;
      // A paramC of 6665 earns a smaller gauge gain and no stamina. Other hits of this type return
      // a fifth of the maximum stamina, capped at that maximum.
      if (f.paramC == 6665) {
        AddCastGauge(o, 15);
      } else {
        AddCastGauge(o, 60);
        h.o->sp = std::min(h.o->maxSp, TruncToInt(h.o->sp + std::trunc(0.2 * h.o->maxSp)));
      }
      break;
    case 27:
      gain.orbFactor = 0.1;
      AddCastGauge(o, 300);
      break;
    case 67:
      gain = {0.1, 25, 1.0};
      AddCastGauge(o, 300);
      break;
    case 10:
      gain.orbFactor = f.pattern == 16 ? 0.05 : 0.1;
      if (f.paramA == 0) AddCastGauge(o, 150);
      if (f.paramA == 1) AddCastGauge(o, 100);
      gain.sound = f.strength > 12 ? 158 : 25;
      gain.frequency = f.paramA == 1 ? 2.28 : 1.0;
      break;
    case 48:
      // A sound of -1 means silence: this effect is heard only when the victim's total hit count
      // is a multiple of 40.
      gain = {0.05, ModInt(h.v->hitCountAll, 40) == 0 ? 49 : -1, 0.75};
      break;
    case 13:
      gain.sound = 115;  // drawn when the sound plays
      AddCastGauge(o, 10);
      // Visual 68 takes 10 gauge and some magic, the other visuals 100 gauge in all.
      if (f.visual == 68) {
        RestoreMpFraction(o, 0.02);
      } else {
        AddCastGauge(o, 90);
      }
      break;
    case 65:
      gain = {0.025, 107, 1.0};
      AddCastGauge(o, 133);
      break;
    case 44:
      gain = {0.05, 44, 1.75};
      AddCastGauge(o, 20);
      break;
    case 43:
      gain = {0.05, 29, 0.75};
      AddCastGauge(o, 80);
      break;
    case 16:
      gain = f.strength > 10 ? PlayerHitGain{0.05, 29, 1.1} : PlayerHitGain{0.05, 49, 1.33};
      // The lines add up: paramA 1 earns 375 + 175 = 550, paramA 4 only 28, and other values 375.
      if (f.paramA != 4) AddCastGauge(o, 375);
      if (f.paramA == 1) AddCastGauge(o, 175);
      if (f.paramA == 4) AddCastGauge(o, 28);
      break;
    case 42:
      gain = {0.05, 29, 2.5};
      AddCastGauge(o, 60);
      break;
    case 46:
      gain = {0.05, 29, 2.25};
      AddCastGauge(o, 15);
      break;
    case 39:
      AddCastGauge(o, 10);
      break;
    case 37:
      gain = {0.05, ModInt(h.v->hitCountAll, 4) == 0 ? 24 : -1, 1.35};
      AddCastGauge(o, 18);
      break;
    default:
      AddCastGauge(o, 250);
      break;
  }
  return gain;
}

void PlayPlayerHitSound(const Hit& h, const PlayerHitGain& gain) {
  const EffectRecord& f = *h.effect;
  if (f.type == 13) {
    // In a boss battle while stgTime runs these hits make no sound at all.
    if (bossBattle > 0 && stgTime > 0) return;
    const int pitch = RandomInt(0, 50);
    const double frequency = 0.95 + 0.1 * pitch;
    int id = 223;
    if (f.visual != -1) id = RandomInt(115, 116);
    PlaySoundEffect(id, frequency);
    return;
  }
  if (gain.sound == -1) return;
  PlaySoundEffect(gain.sound, gain.frequency);
  if (f.type == 10 && f.strength <= 12) PlaySoundEffect(157, 2.0);
}

// Damage step 4: the player side's own modifiers.
double AddPlayerSideDamage(const Hit& h, double d) {
  const EffectRecord& f = *h.effect;
  const PlayerHitGain gain = PlayerSideGains(h);
  if (f.type == 42 && h.ownerSlot == HEROINE_SLOT && f.strength >= 14 && saveRecord.achievementCounters[7] < 10) {
    saveRecord.achievementCounters[7] += 1;
  }
  d *= 1 + gain.orbFactor * CountAtkOrbs();
  // The bonuses below are all shares of this one truncated base, so they add and do not compound.
  // From 100, badges 5 and 7 give 110 and then 135, not 137.5.
  const int b = TruncToInt(d);
  d += TruncToInt(GetRankGrade() * 0.05 * b);
  if (BadgeEquipped(5)) d += 0.1 * b;
  if (BadgeEquipped(7)) d += 0.25 * b;
  if (BadgeEquipped(4) && GetHpRatio(HEROINE_SLOT) <= 0.2) d += 0.25 * b;
  if (BadgeEquipped(9) && f.type == 10) d += 0.15 * b;
  if (BadgeEquipped(10) && f.type == 3) d += 1;
  if (BadgeEquipped(14)) {
    // Multiples of 14 must be tested first, as they are multiples of 7 too and would otherwise get
    // the small bonus. PrepareHit has already counted this hit if it staggered.
    if (ModInt(h.v->hitCount, 14) == 0) {
      d += 0.77 * b;
    } else if (ModInt(h.v->hitCount, 7) == 0) {
      d += 0.07 * b;
    }
  }
  if (BadgeEquipped(30)) d += b;
  if (BadgeEquipped(6)) d -= 0.1 * b;
  if (BadgeEquipped(8)) d -= 0.2 * b;
  PlayPlayerHitSound(h, gain);
  return d;
}

// Damage step 5: the statuses of both sides and the victim's scales.
double ApplyStatusModifiers(const Hit& h, double d) {
  const EffectRecord& f = *h.effect;
  const int victim = h.victim;
  // A new base, taken after the player side's bonuses, so the status shares grow with them.
  const int b = TruncToInt(d);
  if (OwnerHas(h, 3)) {
    d -= 0.25 * b;
    PostDebugMessage("SDOWN DROP");
  }
  if (OwnerHas(h, 11)) {
    d += 0.25 * b;
    PostDebugMessage("AUP ADD");
  }
  if (OwnerHas(h, 40) && ModInt(h.v->hitCount, 7) == 0) d += 1.77 * b;
  // This clears what has been added so far, but the status lines after it can still change the
  // damage.
  if (HasStatusEffect(victim, 39) && ModInt(h.v->hitCount, 6) == 0) d = 0;
  if (HasStatusEffect(victim, 4)) {
    d += 0.25 * b;
    PostDebugMessage("DDOWN ADD");
  }
  if (HasStatusEffect(victim, 12)) {
    d -= 0.333 * b;
    PostDebugMessage("DUP DROP");
  }
  if (HasStatusEffect(victim, 21)) {
    if (f.type == 10) d = 0;
    if (f.type == 3) d *= 1.625;
  }
  // The floor of 1 applies only when a scale differs from 1; it also lifts a hit that a status
  // above reduced to 0.
  if (h.v->hitDamageScale != 1) d = std::max(1.0, d * h.v->hitDamageScale);
  // A scale of 0 (or below) divides nothing.
  if (h.v->scale != 1 && h.v->scale > 0) d = std::max(1.0, d / h.v->scale);
  return d;
}

// Damage step 10: the player's rank gauge grows by the variety of her hits.
void FillRankGauge(const Hit& h) {
  const EffectRecord& f = *h.effect;
  const int n = CountHitHistory(h.victim, f.visual, f.type);
  // Up to five equal hits in the history earn the full 5. After that the value falls from 4 by a
  // half each time: 2 at ten, and 0 from fourteen on.
  double p = n <= 5 ? 5 : std::max(0.0, 4 - 0.5 * (n - 6));
  if (f.type == 97) p = 0;
  p += h.o->combo * 0.0009;
  double g = h.v->rankGainScale * p * 4.67;
  PostDebugMessage("%.2f COMBODIFF,MULT %.2f", h.v->rankGainScale, g);
  if (f.type == 48) g *= 0.15;
  if (stgTime > 0) g *= 0.33;
  const double g1 = g;
  if (HasStatusEffect(h.victim, 19)) g += 0.35 * g1;
  if (HasStatusEffect(h.victim, 20)) g += 0.1 * g1;
  if (f.type == 16) g *= 1.33;
  if (f.type == 43) g *= 0.775;
  EntityRecord& o = *h.o;
  // A fresh hit of strength 10 with gain scale 1 and no combo adds 233. Each hit adds at least 5,
  // and the gauge stops at nine times rankMax.
  o.rankGauge = std::min(9 * o.rankMax, o.rankGauge + std::max(5, TruncToInt(f.strength * g)));
}

// Damage step 11: the statuses an effect hit inflicts, every row that holds.
void InflictStatuses(const Hit& h) {
  const EffectRecord& f = *h.effect;
  const int victim = h.victim;
  auto give = [victim](int status, int frames) { SetStatusEffect(1, victim, status, frames); };
  auto giveQuietly = [victim](int status, int frames) { SetStatusEffect(0, victim, status, frames); };
  // Negative strengths are codes for a status, not damage; ResolveEffectHit sets the damage to 0
  // for them. With -17 the effect itself carries the status in paramA and its frames in paramE.
  if (f.strength == -1) give(0, 200);
  if (f.strength == -15) give(15, 10000);
  if (f.strength == -16) give(f.paramA, 1000);
  if (f.strength == -17) give(f.paramA, f.paramE);
  if (OwnerIs(h, 1010)) {
    give(7, 900);
    give(8, 900);
  }
  if (atArea == 6 && EnemySideOwner(h) && !OwnerIs(h, 1035) && !OwnerIs(h, 1010)) {
    static constexpr int kAreaSixStatuses[8][2] = {{7, 5}, {3, 2}, {4, 10}, {0, 8},
                                                   {7, 2}, {4, 1}, {0, 8},  {3, 10}};
    // The owner's type picks the row: 1012 leaves 4 when divided by 8 and so gives statuses 7 and
    // 2. Types 1035 and 1010 are left out because they have rules of their own.
    const int row = ModInt(h.o->typeCode, 8);
    if (row >= 0) {
      give(kAreaSixStatuses[row][0], 240);
      give(kAreaSixStatuses[row][1], 240);
    }
  }
  if (IsPatternBullet(f, -680) || IsPatternBullet(f, -678)) give(3, 825);
  if (IsPatternBullet(f, -1234)) give(10, 405);
  if (IsPatternBullet(f, -1959)) {
    if (f.size > 1.25) {
      give(16, 750);
    } else {
      give(15, 900);
    }
  }
  if (IsPatternBullet(f, -1233)) {
    const int difficulty = GetDifficulty();
    // The statuses accumulate with difficulty: at 3 the victim gets 0, 24 and 1.
    give(0, 570);
    if (difficulty >= 2) give(24, 1500);
    if (difficulty >= 3) give(1, 330);
    if (difficulty >= 4) give(2, 390);
    if (difficulty >= 5) give(10, 390);
  }
  if (OwnerIs(h, 1035)) {
    giveQuietly(3, 500);
    giveQuietly(4, 500);
    if (atArea == 6) giveQuietly(37, 350);
  }
  if (OwnerIs(h, 1037) && h.o->mode >= 600) {
    if (ModInt(f.pattern, 3) == 0) giveQuietly(5, 90);
    if (ModInt(f.pattern, 3) == 1) giveQuietly(2, 90);
  }
  if (OwnerIs(h, 1119)) {
    static constexpr int kById[4][2] = {{4, 1200}, {3, 900}, {2, 210}, {1, 270}};
    const int id = h.o->id;
    if (id >= 0 && id < 4) give(kById[id][0], kById[id][1]);
  }
  if (f.type == 13 && f.visual == 70) give(10, 120);
  const bool playerVictim = IsPlayerSlot(victim);
  // The remainder makes this periodic: it holds when hitCount is 4, 42, 80 and so on, and the next
  // rule at 24, 64, 104.
  if (!playerVictim && OwnerHas(h, 35) && ModInt(h.v->hitCount, 38) == 4) give(3, 1200);
  if (!playerVictim && OwnerHas(h, 36) && ModInt(h.v->hitCount, 40) == 24) give(4, 600);
}

void ResolveEffectHit(Hit& h) {
  const EffectRecord& f = *h.effect;
  EntityRecord& v = *h.v;
  const bool playerVictim = IsPlayerSlot(h.victim);
  double d = f.strength;
  if (OwnerHas(h, 27)) d *= 4;
  if (OwnerHas(h, 28)) d *= 2;
  if (h.o && h.o->boss > 0 && !IsPlayerSlot(h.ownerSlot)) {
    const int level = GetEntityLevel(h.ownerSlot);
    // Integer division, so levels 2 and 3 add nothing, and level 7 adds 2.
    if (level > 1) d += (level - 1) / 3;
  }
  // Knock-back.
  double x = h.knock;
  if (playerVictim) x *= 1.5;
  if (f.type == 10 && f.pattern == 0) x *= 1.55;
  if (f.type == 49) x = 0;
  if (f.type == 16) {
    if (f.paramA == 2) x /= 6;
    if (f.paramA == 4) {
      x /= 16;
      if (f.strength < 10) x = 0;
    }
    if (f.paramA == 1) x = 0;
  }
  if (f.type == 3) {
    x /= 3;
    if (f.paramC == 6665) x = 0;
  }
  if (f.type == 13 && v.super == 5) x = 0;
  if (v.super < 0 || stgTime > 0) x = 0;
  if (x != 0) {
    // A melee box sits in front of its owner, so the push is measured from the owner; otherwise a
    // victim standing behind the box's centre would be pulled in. Other effects push away from
    // their own position.
    const double from = f.type == 10 && h.o ? h.o->x : f.x;
    v.xKnock = v.x >= from ? x : -x;
  }
  // Enemy damage is scaled before the status shares are taken, so those are shares of the reduced
  // amount.
  if (EnemySideOwner(h) && playerVictim) d = ScaleDamageTaken(h.victim, TruncToInt(d));
  if (PlayerSideOwner(h)) d = AddPlayerSideDamage(h, d);
  if (h.o) d = ApplyStatusModifiers(h, d);
  if (!playerVictim && v.super <= -1 && v.xSpeed == 0 && f.type == 3) d *= 0.5;
  if (playerVictim && ItemOwned(20) && GetHpRatio(h.victim) < 0.5) d *= 0.66;
  // Status 5 turns part of the damage on the owner: half for a player, and for an enemy the whole
  // plus a share of its maximum hit points, up to 999. The line after keeps the owner at 1 hit
  // point or more.
  if (OwnerHas(h, 5)) {
    if (IsPlayerSlot(h.ownerSlot)) {
      ApplyDamage(h.ownerSlot, 0.5 * d, true, 3, 0);
    } else {
      ApplyDamage(h.ownerSlot, std::min(999, TruncToInt(d + h.o->maxHp / 175)), true, 1, 0);
    }
    h.o->hp = std::max(1, h.o->hp);
  }
  // Placed after the modifiers so that none of them can give a status code any damage.
  if (f.strength < 0) d = 0;
  if (PlayerSideOwner(h)) FillRankGauge(h);
  InflictStatuses(h);
  ApplyDamage(h.victim, d, true, 1, h.soundVariant);
}

// The damage of one entity's body touching another (or itself), as whole numbers.
void ResolveContactHit(Hit& h) {
  EntityRecord& v = *h.v;
  const EntityRecord& a = *h.o;
  const int source = h.ownerSlot;
  const bool playerVictim = IsPlayerSlot(h.victim);
  double x = h.knock;
  if (v.super < 0 || stgTime > 0) x = 0;
  if (x > 0) {
    // A contact writes the speed directly, where an effect hit uses xKnock. Two bodies at the same
    // x are not pushed.
    if (v.x > a.x) v.xSpeed = x;
    if (v.x < a.x) v.xSpeed = -x;
  }
  v.yKnock = 0;
  double n = a.attackPower;
  if (HasStatusEffect(source, 27)) n *= 4;
  if (HasStatusEffect(source, 28)) n *= 2;
  if (!IsPlayerSlot(source) && n > 0) n += GetEntityLevel(source) / 4;
  if (h.selfContact) {
    // Touching oneself costs half the attack power plus 5 percent per orb, truncated at each step:
    // 40 becomes 20, and 22 with two orbs.
    n = std::trunc(n * 0.5);
    n = std::trunc(n * (1 + 0.05 * CountAtkOrbs()));
  }
  if (playerVictim && ItemOwned(20) && GetHpRatio(h.victim) < 0.5) n = std::trunc(n * 0.66);
  // The status shares are all taken from this value: 40 with statuses 11 on the source and 4 on
  // the victim becomes 60, not 62.
  const double n0 = n;
  // The slide of type 1035 hits for four times the value, yet the shares below still refer to the
  // value before it.
  if (!h.selfContact && a.typeCode == 1035 && a.slideTimer > 0) n += 3 * n0;
  if (HasStatusEffect(source, 3)) {
    n = std::trunc(n - 0.25 * n0);
    PostDebugMessage("SDOWN DROP");
  }
  if (HasStatusEffect(source, 11)) {
    n = std::trunc(n + 0.25 * n0);
    PostDebugMessage("AUP ADD");
  }
  if (HasStatusEffect(h.victim, 4)) {
    n = std::trunc(n + 0.25 * n0);
    PostDebugMessage("DDOWN ADD");
  }
  if (HasStatusEffect(h.victim, 12)) {
    n = std::trunc(n - 0.333 * n0);
    PostDebugMessage("DUP DROP");
  }
  if (playerVictim && BadgeEquipped(13)) n = std::trunc(n * 0.75);
  int damage = TruncToInt(n);
  if (!h.selfContact) damage = ScaleDamageTaken(h.victim, damage);
  ApplyDamage(h.victim, damage, true, 1, 0);
  if (!h.selfContact) {
    if (a.typeCode == 1035) {
      SetStatusEffect(1, h.victim, 3, 500);
      SetStatusEffect(1, h.victim, 4, 500);
      SetStatusEffect(1, h.victim, 4, 500);
    }
    if (a.typeCode == 1105 && a.id == 2) SetStatusEffect(1, h.victim, 0, 165);
  }
  // Self-contact can wound but not kill.
  if (h.selfContact) v.hp = std::max(1, v.hp);
}

// A hazard tile: pushed backwards, invincible for the usual frames.
void ResolveTerrainHit(int victim, EntityRecord& v, int source) {
  const double knock = v.super < 0 ? 0 : 10;
  if (knock > 0) v.xSpeed = v.facing == 0 ? knock : -knock;
  v.godMode = v.hurtInvincibility;
  v.yKnock = 0;
  // For terrain the source is the damage with its sign turned: -25 deals 25. No statuses, badges
  // or stagger apply on this path.
  ApplyDamage(victim, -static_cast<double>(source), true, 1, 0);
}
}  // namespace

void ResolveHit(int victim, int source, int fromEffect) {
  if (editMode != -2) return;
  EntityRecord* v = EntityPtr(victim);
  if (!v) return;
  // A negative source means a hazard tile only for contacts. It has to be sorted out before the
  // source is used as an entity slot further down.
  if (fromEffect == 0 && source < 0) {
    ResolveTerrainHit(victim, *v, source);
    return;
  }
  Hit h{};
  h.victim = victim;
  h.v = v;
  h.stagger = 10;
  h.knock = 10.0;
  h.stunFactor = h.invincibleFactor = 1.0;
  if (fromEffect != 0) {
    const EffectRecord* effect = EffectPtr(source);
    if (!effect) return;
    h.effect = effect;
    h.ownerSlot = effect->owner;
    // An owner outside the table (-1, none) takes part in nothing.
    h.o = EntityPtr(effect->owner);
    if (!h.o) h.ownerSlot = -1;
    PrepareHit(h);
    ResolveEffectHit(h);
    return;
  }
  h.ownerSlot = source;
  h.o = EntityPtr(source);
  if (!h.o) return;
  // Must be known before PrepareHit, which does not raise hitCount for a self-contact.
  h.selfContact = source == victim;
  PrepareHit(h);
  ResolveContactHit(h);
}
