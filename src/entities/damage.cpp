// Damage: hit points and the show of a hurt, the damage a player slot takes,
// the companion's cast gauge, damage numbers and the hit history.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/diagnostics.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "entities/hits.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {
// Changes hit points, gauges and hit history in the shared entity table. ApplyDamage scales a hurt
// by the target's own factor, takes the hit points and counts the loss before it decides what to
// show, then splits into an enemy branch and a player branch. ScaleDamageTaken writes no entity
// field, so its caller has to apply the result. Functions that write do nothing for a slot outside
// the table, while pure readers see a blank record there.
bool BadgeEquipped(int badge) { return GetBadgeState(badge) == 2; }

// Counters of the saved game wrap as 32-bit values.
int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// One hit-history entry: the effect's visual + 10000 x its type, as 32 bits.
int HistoryValue(int visual, int type) {
  // Visual 61 with type 41 becomes 410061. Two pairs stay distinct only while visual keeps within
  // 0..9999.
  return WrapAdd(visual, static_cast<int>(10000u * static_cast<std::uint32_t>(type)));
}

// The colour of a player's damage number by the kind of hurt.
void HurtColour(int kind, int rgb[3]) {
  static constexpr int kColours[5][3] = {
      {207, 75, 94}, {207, 75, 94}, {103, 177, 84}, {175, 84, 177}, {224, 146, 15}};
  const int row = kind >= 0 && kind <= 4 ? kind : 0;
  std::copy(kColours[row], kColours[row] + 3, rgb);
}

// The two rings around the companion when the cast gauge reaches a mark.
void RingCompanion(int slot, int visual) {
  const int companion = FindEffectOfType(EFFECT_COMPANION);
  if (companion == NO_EFFECT) return;
  const EffectRecord& c = EffectView(companion);
  EffectArgs ring;
  ring.owner = slot;
  ring.x = TruncToInt(c.x);
  ring.y = TruncToInt(c.y);
  ring.layer = 6;
  ring.paramA = 1;
  ring.pattern = companion;
  ring.type = 41;
  ring.visual = visual;
  ring.size = 1.0;
  Spawn(ring);
  ring.type = 70;
  ring.visual = 104;
  ring.size = 2.25;
  ring.life = 200;
  Spawn(ring);
}
}  // namespace

void ApplyDamage(int slot, double damage, bool show, int kind, int soundVariant) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  if (eventId > 0) damage = 1.0;
  double k = e->damageScale;
  // A boss rush doubles a protective scale but holds it to 0.8: 0.3 becomes 0.6, while 0.5 and 0.9
  // both become 0.8.
  if (bossRushActive && k < 1.0) k = std::min(0.8, k * 2);
  damage *= k;
  const int hpBefore = e->hp;
  const bool wasAboveLow = GetHpRatio(slot) > 0.2;
  const int d = std::max(0, TruncToInt(damage));
  // A boss whose bar is not ready loses no hit points here. The subtraction is done in 64 bits so
  // it cannot overflow.
  if (!(e->boss > 0 && !e->barReady)) e->hp = static_cast<int>(std::max(0LL, static_cast<long long>(e->hp) - d));
  if (e->boss > 0 && e->friendly <= 0 && e->time < 100) e->damagePending = WrapAdd(e->damagePending, d);
  if (e->hp < 0) e->hp = 0;
  if (e->hp < 1 && e->cannotDie) e->hp = 1;
  if (slot == HEROINE_SLOT) {
    saveRecord.damageTaken = WrapAdd(saveRecord.damageTaken, d);
    fightDamageTaken = WrapAdd(fightDamageTaken, d);
    if (bossRushActive && bossRushKind == 2) e->boostGauge = TruncToInt(e->boostGauge + 7.0 * d);
  }
  double shown = d;
  if (e->damageScale > 1) shown = d / e->damageScale;
  else if (e->damageScale < 1) shown = d * e->damageScale;
  // A hidden hurt has already cost its hit points and entered the counters; everything below is
  // skipped, the badge 25 rescue included.
  if (!show) return;
  e->damageTotal = TruncToInt(e->damageTotal + shown);
  if (kind == 1) {
    e->hurtFlash = 120;
    e->hpTrailDelay = 200;
  }
  if (slot >= PLAYER_SLOTS) {
    PostDebugMessage("TEST DD");
    ShowEnemyDamageNumber(slot, TruncToInt(damage));
    if (e->boss <= 0 && ItemOwned(9)) {
      enemyPanelTimer = 300;
      enemyPanelEntity = slot;
    }
    return;
  }
  if (kind == 1) {
    VibratePlayerPad(slot, 800, 380);
    if (damage > 0) {
      e->rankDecay = e->rankMax / 9 * 0.85;
      PlaySoundAtEntity(slot, soundVariant == 1 ? 25 : 3, 1.0);
    }
    // Badge 25 turns a fatal hit into 1 hit point left, but not when the hit began at 1, so the
    // next one can still kill.
    if (hpBefore > 1 && BadgeEquipped(25) && e->hp == 0) e->hp = 1;
  }
  if (damage >= 0) {
    int rgb[3];
    HurtColour(kind, rgb);
    ShowPlayerDamageNumber(slot, TruncToInt(damage), rgb[0], rgb[1], rgb[2]);
  }
  // Sounds only on the crossing from above 0.2 to 0.2 or less, which is why the ratio was also
  // read before the loss.
  if (GetHpRatio(slot) <= 0.2 && e->hp > 0 && wasAboveLow) PlaySoundEffect(6, 1.0);
}

// Worked in doubles truncated at every step, so the badge-30 growth ends and
// a huge value only saturates at the end.
int ScaleDamageTaken(int slot, int damage) {
  const EntityRecord& e = EntityView(slot);
  const double o = damage;
  double d = damage;
  // Each of these four badges works on the original damage, not the running value: 100 with badges
  // 5 and 7 gives 120, then 170 rather than 180.
  if (BadgeEquipped(5)) d = std::trunc(d + 0.2 * o);
  if (BadgeEquipped(7)) d = std::trunc(d + 0.5 * o);
  if (BadgeEquipped(6)) d = std::trunc(d - 0.1 * o);
  if (BadgeEquipped(8)) d = std::trunc(d - 0.2 * o);
  // Multiplies until the damage reaches 1.5 times the current hit points: with 100 left, 20 grows
  // to 75, then 281 and stops. The test above 0 is needed because 0 would never grow.
  if (BadgeEquipped(30)) {
    while (d > 0 && 1.5 * e.hp > d) d = std::trunc(d * 3.75);
  }
  static constexpr double kDifficulty[6] = {0.33, 0.67, 0.8, 1.25, 1.75, 2.25};
  const int difficulty = GetDifficulty();
  d = std::trunc(d * kDifficulty[std::clamp(difficulty, 0, 5)]);
  const bool storyPast261 = GetEventFlag(261) > 0;
  if (bossBattle > 0) {
    d = std::trunc(d - 0.225);
  } else if (storyPast261) {
    d = std::trunc(d * 1.15);
  }
  if (difficulty < 4 && currentArea > 0) d = std::trunc(d * 1.35);
  if (difficulty == 4) d = std::trunc(d * 0.75);
  if (bossRushActive) d = std::trunc(d * 0.66);
  if (stgTime == 0 && bossBattle <= 0 && storyPast261) d = std::trunc(d * (1.5 + 0.25 * CountNpcsInTown()));
  if (stgTime > 0 && bossBattle > 0) d = std::trunc(d * 0.8);
  if (e.hammerCharge > 0) d = std::trunc(d * 1.5);
  // A hitCount of 0, 6 or 12 passes, and the zero replaces everything worked out above.
  if (BadgeEquipped(15) && ModInt(e.hitCount, 6) == 0) {
    d = 0;
    PostDebugMessage("6 BOOST");
  }
  return TruncToInt(d);
}

void AddCastGauge(int slot, int amount) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  const double a = amount;
  double g = std::trunc(a - 0.15 * a);
  if (eventId > 0 || companionMode > 0 || (bossBattle <= 0 && currentArea == 5) || GetEventFlag(307) <= 0) return;
  // Each mark adds a tenth of the raw amount, so 100 starts at 85 and reaches 115 with all three.
  for (int mark : {3800, 5800, 7000}) {
    if (HasMagicExp(mark)) g = std::trunc(g + 0.1 * a);
  }
  g = std::trunc(g * (0.67 + 0.03 * CountMpPots()));
  if (e->castTimer > 0) g = std::trunc(g * 0.25);
  if (stgTime > 0) g = std::trunc(g * 0.2);
  g = std::trunc(g * 0.4);
  // Before the first generic step the maximum is 0: the gauge counts as empty.
  auto fill = [e] { return e->castGaugeMax > 0 ? static_cast<double>(e->castGauge) / e->castGaugeMax : 0.0; };
  if (fill() <= 0.5) g = std::trunc(g * 1.35);
  // Both flags must be read before the gauge grows, so each signal fires once on the crossing.
  // With a maximum of 0 the gauge counts as full here, which keeps the full signal silent.
  const bool wasFull = e->castGauge >= e->castGaugeMax;
  const bool wasHalf = fill() >= 0.5;
  if (e->castGaugeDrain <= 0) e->castGauge = TruncToInt(e->castGauge + g);
  if (!wasFull && e->castGauge >= e->castGaugeMax && ItemOwned(26)) {
    PlaySoundEffect(37, 1.0);
    RingCompanion(slot, 61);
  }
  if (!wasHalf && fill() >= 0.5) {
    PlaySoundEffect(38, 1.0);
    RingCompanion(slot, 59);
  }
}

void RestoreMpFraction(int slot, double fraction) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  // Gives at least 1 point short of the maximum, so a maxMp of 5 at 0.1 still gains 1.
  e->mp = std::min(e->maxMp, e->mp + std::max(1.0, e->maxMp * fraction));
}

int ShowPlayerDamageNumber(int slot, int amount, int red, int green, int blue) {
  const EntityRecord& e = EntityView(slot);
  EffectArgs number;
  number.x = e.x;
  number.y = e.y - 40;
  number.size = 6.0;
  number.type = 5;
  number.visual = 5;
  number.layer = 10;
  number.paramA = amount;
  number.paramC = red;
  number.paramD = green;
  number.paramE = blue;
  return Spawn(number);
}

void ShowEnemyDamageNumber(int slot, int amount) {
  EntityRecord* e = EntityPtr(slot);
  if (!e || e->typeCode == 1047) return;
  if (e->damageScale > 1000) e->popupOffset = TruncToInt(e->popupOffset - 198.4);
  if (amount > 0) {
    EffectArgs number;
    number.owner = slot;
    number.x = e->x;
    number.y = e->y - 40;
    number.size = 6.0;
    number.type = 73;
    number.visual = 107;
    number.layer = 10;
    number.paramA = amount;
    number.pattern = e->popupOffset;
    number.paramC = number.paramD = number.paramE = 255;
    Spawn(number);
  }
  // Runs even when no number was spawned, and shifts the next one by 25 to 40 from the last.
  const int rise = RandomInt(25, 40);
  e->popupOffset = WrapAdd(e->popupOffset, -rise);
}

void RecordHitHistory(int slot, int visual, int type) {
  EntityRecord* e = EntityPtr(slot);
  // One pair may fill at most 15 of the 30 entries; further ones are dropped without shifting.
  if (!e || CountHitHistory(slot, visual, type) >= 15) return;
  ShiftHitHistory(slot);
  e->hitHistory[0] = HistoryValue(visual, type);
}

int CountHitHistory(int slot, int visual, int type) {
  const EntityRecord& e = EntityView(slot);
  return static_cast<int>(std::count(e.hitHistory, e.hitHistory + 30, HistoryValue(visual, type)));
}

void ShiftHitHistory(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  // Copies from the old end because the ranges overlap; a forward copy could spread entry 0 over
  // the whole list. Entry 29 is lost and entry 0 stays doubled until the caller overwrites it.
  std::copy_backward(e->hitHistory, e->hitHistory + 29, e->hitHistory + 30);
}

void ClearMeleeKnockback(int slot) {
  if (EntityRecord* e = EntityPtr(slot)) e->meleeK = 0.0;
}
