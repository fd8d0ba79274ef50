// The player side's attacks against entities: hit rules, landed hits with
// their sparks, boss reactions and the attacker's hit-stop, and what touching
// does to the attack itself.
#include <algorithm>
#include <iterator>

#include "core/input.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "entities/motion_operations.h"
#include "world/world.h"

namespace {
// Screen boxes, positions truncated to whole pixels.
bool TouchesEntity(const EntityRecord& e, const EffectRecord& f) {
  // The entity's hitWidth and hitHeight are doubled here while the effect's sizes go in as stored,
  // so the two records keep their box sizes on different scales.
  return BoxesOverlap(TruncToInt(e.x + camX), TruncToInt(e.y + camY + e.hitOffsetY), 2 * e.hitWidth,
                      2 * e.hitHeight, TruncToInt(f.x + camX), TruncToInt(f.y + camY), f.hitWidth, f.hitHeight);
}

// rule is CheckHitRule's answer: 1 lands without asking godMode, 0 lands only while godMode is 0,
// and -1 is refused. Rule 1 has to skip the godMode test because CheckHitRule may just have set
// godMode to 105 for this very hit.
bool HitLands(int slot, int rule) {
  if (EntityView(slot).intangibleTimer > 0) return false;
  return rule == 1 || (rule == 0 && !IsInvincible(slot));
}

// A spark at the entity's position, spread by up to spread pixels each way
// (y drawn before x), after its angle is drawn.
EffectArgs SparkAround(const EntityRecord& e, int spread, EffectArgs spark) {
  const int y = RandomInt(0, spread);
  const int x = RandomInt(0, spread);
  // The halving is an integer division: spread 9 gives draws of 0 to 9 less 4, so offsets from -4
  // to 5.
  spark.y = e.y + y - spread / 2;
  spark.x = e.x + x - spread / 2;
  return spark;
}

// The impact spark of a landed hit that is not a melee box.
void ThrowImpactSpark(const EntityRecord& e, int owner, int k, double j, int angle) {
  const int size = RandomInt(0, 100);
  const int y = RandomInt(0, k);
  const int x = RandomInt(0, k);
  EffectArgs spark;
  spark.owner = owner;
  spark.x = e.x - k / 2 + x;
  spark.y = e.y - k / 2 + y;
  // The draw of 0 to 100 makes 2.5 to 3.0 before scaling; with j at 1.25 the size runs from 3.125
  // to 3.75.
  spark.size = (2.5 + 0.005 * size) * j;
  spark.angle = angle;
  spark.life = 120;
  spark.type = 102;
  spark.visual = 189;
  spark.layer = 4;
  Spawn(spark);
}

// The sparks of a landed companion shot or spell.
void ThrowMagicSparks(const EntityRecord& e, const EffectRecord& f, int owner) {
  double base = 0;
  if (f.type == 16) base = f.strength < 10 ? 0.75 : 5;
  if (f.type == 39) base = 2;
  if (f.type == 42) base = 1;
  // Halved after the type has chosen its base: a type-16 shot of strength 10 with visual -1 ends
  // at 2.5, so its first spark measures 6.5 to 7.0.
  if (f.visual == -1) base /= 2;
  EffectArgs spark;
  spark.owner = owner;
  spark.x = (f.x + e.x) / 2;
  spark.y = f.y;
  spark.type = EFFECT_PATTERN;
  spark.pattern = -1;
  spark.paramE = f.type;
  spark.visual = 56;
  spark.layer = 4;
  spark.size = base + 4 + 0.001 * RandomInt(0, 500);
  Spawn(spark);
  if (f.visual <= 0) return;
  spark.type = 89;
  spark.visual = 155;
  spark.size = base + 2 + 0.001 * RandomInt(0, 500);
  Spawn(spark);
}

// What a landed melee box of each sub-kind does to its attacker.
void MeleeRecoil(int subKind, int owner, EffectRecord& box) {
  EntityRecord* o = EntityPtr(owner);
  if (!o) return;
  struct Rumble {
    int subKind, power, ms, hitStop;
  };
  // A sub-kind without a row returns before the switch, so a new case there takes effect only if
  // its sub-kind is listed here too. A hitStop of 0 leaves hitStun as it is.
  static constexpr Rumble kRumble[] = {{0, 800, 300, 0},  {1, 700, 200, 0},  {2, 600, 250, 0},   {3, 700, 300, 0},
                                       {5, 700, 200, 0},  {6, 700, 200, 0},  {7, 300, 100, 0},   {10, 700, 200, -10},
                                       {11, 700, 200, -5}, {13, 700, 200, -13}, {16, 700, 200, -16}, {20, 700, 200, -15}};
  const Rumble* row = std::find_if(std::begin(kRumble), std::end(kRumble),
                                   [subKind](const Rumble& r) { return r.subKind == subKind; });
  if (row == std::end(kRumble)) return;
  VibratePlayerPad(owner, row->power, row->ms);
  if (row->hitStop != 0) o->hitStun = row->hitStop;
  const bool left = o->facing == 0;
  switch (subKind) {
    case 1:
      // Downward speed is positive. A fall of 6 becomes -6 and is replaced by a request for -11,
      // while a fall of 15 becomes -15 and stays. Setting popupOffset bars another bounce until it
      // is back at 0.
      if (o->popupOffset == 0 && o->ySpeed > 0) {
        o->jump = std::max(o->jump, 2);
        o->popupOffset = 1;
        o->ySpeed = -o->ySpeed;
        if (o->ySpeed > -11) SetVelocityY(owner, -11);
      }
      break;
    case 5:
      o->slideTimer = 0;
      o->tempScaleTimer = -36;
      SetVelocityY(owner, -14);
      o->air = 2;
      o->jump = 1;
      o->xKnock = left ? 25 : -25;
      // Walk takes its left branch only while pushX is 0 or more and its right branch only while
      // it is 0 or less, so -25 keeps a player who faces left from walking left until it has run
      // out.
      o->pushX = left ? -25 : 25;
      break;
    case 6:
      o->bounceTimer = 16;
      o->yKnock = -12;
      o->xKnock = left ? 25 : -25;
      o->pushX = left ? -27 : 27;
      o->atkF = 0;
      break;
    case 16:
      o->tempScale *= 0.4;
      // box must be an element of effectTable itself, not a copy, because its index comes from the
      // pointer difference. With type 0, the WearAttack call that follows in TouchEntity leaves it
      // alone.
      box.type = 0;
      NoteEffectFreed(static_cast<int>(&box - effectTable));
      break;
    default:
      break;
  }
}

// A landed or refused melee box: the boss's reaction, the hit sound, the
// experience, the sparks and the attacker's recoil.
void MeleeBoxTouch(int slot, EffectRecord& box, bool landed, int owner, int sparkOwner, int amount) {
  // Called before the landed test, so that a refused blow still gets the boss's blocked reaction.
  PlayBossHitReaction(slot, !landed, owner);
  if (!landed) return;
  const EntityRecord& e = EntityView(slot);
  if (IsPlayerSlot(owner)) {
    const bool busy = e.boss >= 1 && e.super == 0 && (e.moveTimer > 0 || e.atkF > 0);
    if (busy && RandomInt(0, 1) == 1) {
      PlaySoundAtEntity(slot, 93, 1.5);
    } else {
      PlaySoundAtEntity(slot, RandomInt(159, 160), 1.0);
    }
    if (box.pattern != 5) AddMeleeExp(amount, slot);
  }
  int spread = TruncToInt(e.spriteSize * 4 / 7);
  // A spriteSize of 70 gives a spread of 40, which sub-kind 7 cuts to 16.
  if (box.pattern == 7) spread = TruncToInt(spread * 0.4);
  EffectArgs spark;
  spark.owner = sparkOwner;
  spark.layer = 4;
  for (int piece = 0; piece < 2; ++piece) {
    spark.angle = RandomInt(0, 359);
    const int x = RandomInt(0, spread);
    const int y = RandomInt(0, spread);
    spark.x = e.x + x - spread / 2;
    spark.y = e.y + y - spread / 2;
    spark.type = piece == 0 ? 38 : 102;
    spark.visual = piece == 0 ? 55 : 188;
    spark.life = piece == 0 ? 255 : 160;
    spark.size = piece == 0 ? 0 : 2.0;
    Spawn(spark);
  }
  // This comes last because sub-kind 16 frees the box, and the lines above still read its pattern.
  MeleeRecoil(box.pattern, owner, box);
}

// A slowing bomb of a spell with paramA 5: the weaker the caster, the stronger.
void ExplodeSpell(const EffectRecord& f, int owner) {
  // The strength is 1.0 until the caster's HP ratio falls below 0.3, then climbs: a ratio of 0.1
  // gives 2.5 * 0.8 = 2.0, and a ratio of 0 gives 2.5.
  const double s = std::max(1.0, 2.5 * std::max(0.0, 1 - 2 * GetHpRatio(owner)));
  EffectArgs blast;
  blast.strength = s;
  blast.owner = owner;
  blast.x = f.x;
  blast.y = f.y;
  blast.size = 0.25;
  blast.type = 3;
  blast.visual = 3;
  blast.layer = 5;
  blast.paramC = 6665;
  Spawn(blast);
  if (f.paramE < 500) return;
  blast.paramE = 1290;
  Spawn(blast);
  blast.paramE = -1290;
  Spawn(blast);
}

// What touching an entity does to the attack itself, landed or not.
void WearAttack(int index, EffectRecord& f) {
  switch (f.type) {
    case 13:
    case 42:
    case 17:
    case 39:
      f.life = 0;
      break;
    case EFFECT_PATTERN:
      f.life = -128;
      break;
    case 44:
    case 46:
      f.fvals[1] += 1;
      break;
    case 16:
      switch (f.paramA) {
        case 0:
          // From paramE 500 upwards this spell keeps its life and strength and goes on through
          // what it touches.
          if (f.paramE < 500) {
            f.life = 0;
            f.strength *= 0.75;
          }
          break;
        case 5:
          PlaySoundEffect(112, 1.0);
          ExplodeSpell(f, f.owner);
          f.life = 0;
          break;
        case 1:
          break;
        case 2:
          SpawnSlowFieldAtEffect(index);
          f.life = 0;
          break;
        // This kind stays alive but halts where it touched.
        case 4:
          f.fvals[4] = 1.0;
          f.speed = 0;
          break;
        default:
          f.life = 0;
          break;
      }
      break;
    default:
      break;
  }
}

// Everything after one effect touched the entity.
void TouchEntity(int slot, int index) {
  EffectRecord& f = effectTable[index];
  EntityRecord& e = entityTable[slot];
  const int owner = f.owner;
  // CheckHitRule writes cooldowns and combo state as it answers, so it is asked once per touch and
  // its result is kept.
  const int rule = CheckHitRule(slot, index);
  const bool landed = HitLands(slot, rule);
  if (landed) {
    ResolveHit(slot, index, 1);
    // A hit on type 1048 is resolved a second time on the type-1047 entity, if one stands in a
    // spawn slot; the sparks and experience below still use the entity that was touched.
    if (e.typeCode == 1048) {
      const int golem = FindEntityByType(1047);
      if (golem >= FIRST_SPAWN_SLOT && golem != NO_ENTITY) ResolveHit(golem, index, 1);
    }
  }
  const int sparkOwner = e.boss >= 2 ? slot : owner;
  const int k = TruncToInt(TruncToInt(e.spriteSize * 4 / 7) * 0.33);
  // Read before WearAttack, which can cut the strength of a type-16 shot by a quarter.
  const int amount = TruncToInt(f.strength);
  if (landed) {
    if (HasStatusEffect(slot, 19)) rankDecaySlowTimer = 20;
    // Tested second so that status 20 wins with 70 when both are present.
    if (HasStatusEffect(slot, 20)) rankDecaySlowTimer = 70;
    // HitEntityWithAttacks reads this mark to keep a single-target attack from touching the same
    // boss again.
    if (e.boss > 0 && slot >= FIRST_SPAWN_SLOT) f.target = slot;
    const double j = f.type == 37 ? 1.25 * 0.67 : 1.25;
    const int angle = RandomInt(-25, 25);
    // Melee boxes, type 10, get their sparks from MeleeBoxTouch instead.
    if (f.type != 10) ThrowImpactSpark(e, sparkOwner, k, j, angle);
    if (f.type == 3) AddBombExp(amount, slot);
    if (f.type == 13 || f.type == 16 || f.type == 37 || f.type == 39 || (f.type >= 42 && f.type <= 48)) {
      AddMagicExp(amount, slot);
    }
    if (f.type == 13 || f.type == 16 || f.type == 39 || f.type == 42) ThrowMagicSparks(e, f, sparkOwner);
    if (f.type == 67) {
      EffectArgs spark;
      spark.owner = sparkOwner;
      spark.type = 38;
      spark.visual = 55;
      spark.layer = 4;
      spark.size = 0;
      spark.angle = RandomInt(0, 359);
      Spawn(SparkAround(e, k, spark));
    }
  }
  // Outside the landed block: the attacker feels this even when the hit is refused.
  if (f.type == 103) {
    VibratePlayerPad(owner, 700, 200);
    if (EntityRecord* o = EntityPtr(owner)) o->hitStun = -13;
  }
  if (f.type == 10) MeleeBoxTouch(slot, f, landed, owner, sparkOwner, amount);
  WearAttack(index, f);
}
}  // namespace

bool IsInvincible(int slot) { return EntityView(slot).godMode != 0; }

// Answers 1 for a hit that goes through godMode, 0 to leave the decision to godMode, and -1 for a
// refusal.
int CheckHitRule(int slot, int effect) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return -1;
  const EffectRecord& f = EffectView(effect);
  const int r = f.hitRule;
  if (r == 999) return 0;
  if (r >= 1 && r <= 998) {
    // A rule above comboV lands and becomes the new comboV, so rising combo steps get through
    // invincibility. Rule 10 may also repeat while hitStun is 0 or less: from comboV 10 it lands
    // three more times, at 11, 12 and 13, and then falls back to 0.
    const bool chain = e->hitStun <= 0 && r == 10 && e->comboV >= 10 && e->comboV <= 12;
    if (r > e->comboV || chain) {
      e->comboV = chain ? e->comboV + 1 : r;
      return 1;
    }
    return 0;
  }
  switch (r) {
    case 0:
      if (e->godMode > 0) return 0;
      e->godMode = 105;
      e->comboV = 0;
      return 1;
    case -1:
      return 1;
    case -1000:
      // The cooldown belongs to the entity, not the effect, so one hit under this rule holds off
      // other effects with the same rule.
      if (e->hitCooldownA > 0) return -1;
      e->hitCooldownA = 3;
      return 1;
    case -1001:
      return e->hitStun > 2 ? -1 : 1;
    case -1002:
      if (e->hitCooldownB > 0) return -1;
      e->hitCooldownB = f.type == 67 ? 6 : 10;
      return 1;
    default:
      break;
  }
  // The negative rule is a period in the effect's age: -8 lands at ages 8, 16 and 24. Age 0 is
  // excluded because its remainder would be 0 as well.
  if (r <= -2 && r >= -998) return f.age > 0 && f.age % -r == 0 ? 1 : -1;
  return 0;
}

void HitEntityWithAttacks(int slot) {
  const EntityRecord* e = EntityPtr(slot);
  // An intangibleTimer of 1 to 1000 passes here: HitLands refuses the damage, but the attack is
  // still worn by the touch.
  if (!e || e->intangibleTimer > 1000 || e->burstDone || e->teleportTimer > 0) return;
  // Only the slots that may hold a player-side attack, in slot order; each
  // is tested for side and type as a walk of the whole table would.
  for (int index = NextPlayerSideCandidate(-1); index < NO_EFFECT; index = NextPlayerSideCandidate(index)) {
    const EffectRecord& f = effectTable[index];
    if (f.side != 1 || f.type <= 0) continue;
    // An effect without a living owner (none, -1) never hits.
    const EntityRecord* o = EntityPtr(f.owner);
    if (!o || o->hp <= 0 || o->typeCode <= 0) continue;
    const bool singleTarget = f.type == 16 || f.type == 43 || f.type == 65 || (f.type == 10 && f.pattern == 16);
    if (singleTarget && f.target == slot && f.target > 0) continue;
    if (!TouchesEntity(*e, f)) continue;
    TouchEntity(slot, index);
  }
}

void PlayBossHitReaction(int victim, bool blocked, int attacker) {
  EntityRecord* e = EntityPtr(victim);
  if (!e || e->boss < 2 || e->reactTimer > 0) return;
  if (blocked) {
    PlaySoundAtEntity(victim, 195, 1.0);
    if (EntityRecord* o = EntityPtr(attacker)) o->hitStun = -4;
    if (e->atkF <= 0) {
      e->hitStun = -4;
      e->xSpeed = 0;
      e->speedScale *= 0.5;
    }
    const int g = TruncToInt(e->spriteSize * 20 / 31);
    // The first pass always throws a spark, the second does so on a draw of 1, and the third
    // always stops, which makes one or two sparks.
    for (int count = 0;; ++count) {
      if (count > RandomInt(0, 1)) break;
      EffectArgs spark;
      spark.owner = victim;
      spark.angle = RandomInt(0, 359);
      spark.speed = 10 - 0.001 * RandomInt(0, 200);
      spark.size = 0.7 - 0.001 * RandomInt(0, 200);
      spark.type = 100;
      spark.visual = 186;
      spark.layer = 4;
      Spawn(SparkAround(*e, g, spark));
    }
  }
  // While this runs, further reactions are skipped; a landed hit sets it without any other effect
  // here.
  e->reactTimer = blocked ? 4 : 30;
}

int SpawnSlowFieldAtEffect(int effect) {
  const EffectRecord& f = EffectView(effect);
  EffectArgs field;
  field.owner = f.owner;
  field.x = f.x;
  field.y = f.y;
  field.size = 0;
  field.type = 34;
  field.visual = 38;
  field.layer = 4;
  field.paramA = 1;
  return Spawn(field);
}
