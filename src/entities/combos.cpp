// Hammer, jump and direction input turned into action codes: the special
// moves, the hammer combos with their buffered presses and widening windows,
// the stamina that pays for them, the companion's cast and the wall-kick
// feats.
#include <cmath>

#include "core/diagnostics.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "entities/motion_operations.h"
#include "entities/player.h"
#include "entities/player_input.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

int MeleeExp() { return saveRecord.hexp[0]; }

// From melee experience 5500 most moves cost less.
double Cost(double plain, double reduced) { return MeleeExp() >= 5500 ? reduced : plain; }

bool OnGround(const EntityRecord& e) { return e.air <= 1; }
bool In(int c, int from, int to) { return c >= from && c <= to; }

// A new move: its first code, with the animation restarted.
void StartMove(EntityRecord& e, int code) {
  e.atkF = code;
  e.aFrame = 0;
}

// A chain step turns her toward the held direction.
void TurnByHeldDirection(int slot, EntityRecord& e) {
  if (IsHeld(slot, ACTION_LEFT)) e.facing = 0;
  if (IsHeld(slot, ACTION_RIGHT)) e.facing = 1;
}

// The window widening of the ground combo: 0, 1, 3 or 5 codes earlier.
int ComboWidening() {
  const int e = MeleeExp();
  return (e >= 2050 ? 1 : 0) + (e >= 3750 ? 2 : 0) + (e >= 6450 ? 2 : 0);
}

void UpdateHeroineCombos(int slot, EntityRecord& e) {
  const int exp = MeleeExp();
  const bool combos = ItemOwned(1);

  // 1. Hammer charge: the bomb throw waits at 114 while the hammer is held.
  if (ItemOwned(36) && e.hammerCharge < 9999 && e.airSkillUsed == 0 && HasStamina(slot, 0) &&
      IsHeld(slot, ACTION_HAMMER) && (e.atkF == 114 || e.atkF == 115)) {
    e.atkF = 114;
    e.aFrame -= 1;
    e.hammerCharge += 1;
    if (e.hammerCharge == 4) PlaySoundAtEntity(slot, 197, 1.0);
    if (e.hammerCharge > static_cast<long long>(e.hammerChargeExtra) + 38) e.hammerCharge = 9999;
  }
  // 2. Air dash, once per flight.
  if (ItemOwned(28) && e.airSkillUsed == 0 && HasStamina(slot, 0) && IsHeld(slot, ACTION_UP) &&
      IsPressed(slot, ACTION_HAMMER) && combos && e.jump > 0 && e.atkF == 0) {
    SpendStamina(slot, Cost(0.2, 0.15));
    ClearPress(slot, ACTION_HAMMER);
    e.airSkillUsed = 1;
    StartMove(e, 1301);
    PlaySoundAtEntity(slot, 8, 2.0);
  }
  // 3. Rising attack, from a fresh press or one buffered during the finisher.
  const bool upHammer = IsHeld(slot, ACTION_UP) && IsPressed(slot, ACTION_HAMMER);
  if (exp >= 1000 && HasStamina(slot, 0) && (upHammer || e.comboBuffer > 0) && combos && e.jump <= 0 &&
      e.atkF == 0) {
    SpendStamina(slot, Cost(0.35, 0.28));
    if (upHammer) ClearPress(slot, ACTION_HAMMER);
    e.comboBuffer = 0;
    StartMove(e, 10001);
    PlaySoundEffect(8, 1.5);
  }
  // 4. Dash attack.
  if (HasStamina(slot, 0) && (IsHeld(slot, ACTION_LEFT) || IsHeld(slot, ACTION_RIGHT)) &&
      IsPressed(slot, ACTION_HAMMER) && combos && e.jump <= 0 && e.atkF == 0) {
    SpendStamina(slot, Cost(0.3, 0.24));
    ClearPress(slot, ACTION_HAMMER);
    e.comboBuffer = 0;
    StartMove(e, 11001);
    PlaySoundAtEntity(slot, 8, 1.5);
  }
  // 5. Down thrust, also out of a late air spin or the air dash.
  if (exp >= 2500 && HasStamina(slot, 0) && IsHeld(slot, ACTION_DOWN) && IsPressed(slot, ACTION_HAMMER) && combos &&
      e.jump > 0 && (e.atkF == 0 || In(e.atkF, 211, 300) || In(e.atkF, 1301, 1400))) {
    SpendStamina(slot, Cost(0.4, 0.32));
    ClearPress(slot, ACTION_HAMMER);
    StartMove(e, 1401);
    PlaySoundAtEntity(slot, 8, 1.5);
  }
  // 6. The air spin drains stamina and stops without it.
  if (In(e.atkF, 201, 299)) {
    SpendStamina(slot, 0.003);
    if (!HasStamina(slot, 0)) StartMove(e, 0);
  }
  // 7. A spin that lands (or a ground spin at its last codes) ends, and goes
  // on as a ground spin while the hammer is held.
  if (HasStamina(slot, 0) && (In(e.atkF, 201, 299) || In(e.atkF, 433, 499)) && OnGround(e)) {
    const bool groundSpin = In(e.atkF, 433, 499);
    e.atkF = 0;
    if (ItemOwned(16) && IsHeld(slot, ACTION_HAMMER)) {
      const double share = Cost(0.2, 0.18);
      SpendStaminaShare(slot, groundSpin ? share / 5 : share);
      StartMove(e, 401);
    }
  }
  // 8. Air spin.
  if (ItemOwned(11) && HasStamina(slot, 0) && IsPressed(slot, ACTION_HAMMER) && e.air >= 2 && e.atkF == 0) {
    SpendStamina(slot, Cost(0.1, 0.085));
    ClearPress(slot, ACTION_HAMMER);
    StartMove(e, 201);
  }
  // 9. Slide: no stamina asked.
  if (ItemOwned(3) && IsPressed(slot, ACTION_JUMP) && e.ySpeed == 0 && e.jump == 0 && e.atkF == 0 &&
      IsHeld(slot, ACTION_DOWN)) {
    const int h = e.facing == 1 ? 1 : -1;
    PlaySoundAtEntity(slot, 7, 1.0);
    e.slideTimer = 30;
    SpendStamina(slot, 0.3);
    e.aFrame = 0;
    e.pushX = -4 * h;
    e.pushY = 4 * h;
    ClearPress(slot, ACTION_JUMP);
  }
  // 10. Bomb throw.
  if (ItemOwned(4) && HasStamina(slot, 0) && IsPressed(slot, ACTION_HAMMER) && IsHeld(slot, ACTION_DOWN) &&
      e.atkF == 0 && OnGround(e) && e.jump <= 0) {
    SpendStamina(slot, 0.275);
    ClearPress(slot, ACTION_HAMMER);
    ClearPress(slot, ACTION_DOWN);
    StartMove(e, 101);
  }
  // 11. The ground combo's first hit.
  if (HasStamina(slot, 0) && IsPressed(slot, ACTION_HAMMER) && combos && OnGround(e) && e.atkF == 0 &&
      e.actionDelay <= 0) {
    SpendStamina(slot, Cost(0.2, 0.15));
    ClearPress(slot, ACTION_HAMMER);
    StartMove(e, 701);
    PlaySoundAtEntity(slot, 8, 2.0);
  }
  // 12. A press during a hit waits for the next window.
  if (HasStamina(slot, 0) && IsPressed(slot, ACTION_HAMMER) && combos && OnGround(e)) {
    const int c = e.atkF;
    if (In(c, 701, 800) || In(c, 801, 900) || In(c, 11001, 12000) || (In(c, 1, 100) && exp >= 1650) ||
        (In(c, 901, 1000) && exp >= 3100) || (In(c, 1001, 1200) && IsHeld(slot, ACTION_UP) && exp >= 1000)) {
      ClearPress(slot, ACTION_HAMMER);
      e.comboBuffer = 1;
    }
  }
  // 13. Chaining once the window of the current hit opens.
  if (e.comboBuffer > 0) {
    const int w = ComboWidening();
    const int c = e.atkF;
    int next = 0;
    double pitch = 1.0;
    if (In(c, 717 - w, 760) || In(c, 11007 - w, 11060)) {
      next = 801, pitch = 1.5;
    } else if (In(c, 817 - w, 860)) {
      next = 1, pitch = 1.0;
    } else if (In(c, 20, 100)) {
      next = 901, pitch = 2.0;
    } else if (In(c, 917 - w, 1000)) {
      next = 1001, pitch = 2.0;
    }
    if (next != 0) {
      e.comboBuffer = 0;
      TurnByHeldDirection(slot, e);
      SpendStamina(slot, Cost(0.225, 0.18));
      PlaySoundEffect(8, pitch);
      StartMove(e, next);
    }
  }
}

// The character who takes the heroine's slot for one part of the story.
void UpdateType1013Combos(int slot, EntityRecord& e) {
  const int exp = MeleeExp();
  const int m = 12 + (exp >= 2050 ? 1 : 0) + (exp >= 3750 ? 2 : 0) + (exp >= 6450 ? 2 : 0);
  if (HasStamina(slot, 0) && IsHeld(slot, ACTION_DOWN) && IsPressed(slot, ACTION_HAMMER) && e.atkF <= 0) {
    SpendStamina(slot, Cost(0.43, 0.344));
    ClearPress(slot, ACTION_HAMMER);
    e.atkF = 1901;
    StartJump(slot, 13);
    PlaySoundAtEntity(slot, 8, 1.5);
  }
  if (HasStamina(slot, 0) && IsHeld(slot, ACTION_UP) && IsPressed(slot, ACTION_HAMMER) && e.jump <= 0 &&
      e.atkF == 0) {
    SpendStamina(slot, Cost(0.35, 0.28));
    ClearPress(slot, ACTION_HAMMER);
    e.comboBuffer = 0;
    e.atkF = 1101;
    PlaySoundAtEntity(slot, 8, 1.5);
  }
  if (HasStamina(slot, 0) && IsPressed(slot, ACTION_HAMMER) && e.air >= 2 && e.atkF == 0) {
    SpendStamina(slot, Cost(0.35, 0.25725));
    ClearPress(slot, ACTION_HAMMER);
    e.attackFlag = 1;
    e.atkF = 1001;
    PlaySoundAtEntity(slot, 8, 2.5);
    StartJump(slot, 9);
  }
  if (HasStamina(slot, 0) && IsPressed(slot, ACTION_HAMMER) && e.atkF == 0) {
    PlaySoundAtEntity(slot, 8, 2.0);
    SpendStamina(slot, Cost(0.2, 0.15));
    ClearPress(slot, ACTION_HAMMER);
    e.attackFlag = 1;
    e.atkF = 601;
  }
  if (HasStamina(slot, 0) && IsPressed(slot, ACTION_HAMMER) && OnGround(e) &&
      (In(e.atkF, 601, 700) || In(e.atkF, 701, 800) || In(e.atkF, 801, 900))) {
    ClearPress(slot, ACTION_HAMMER);
    e.comboBuffer = 1;
  }
  if (e.comboBuffer <= 0) return;
  const int c = e.atkF;
  int next = 0;
  double extra = 0;  // a further payment, as a multiple of the chain's cost
  if (In(c, 630 - m, 660)) {
    next = 701;
  } else if (In(c, 731 - m, 760)) {
    next = 801;
  } else if (In(c, 836 - m, 860)) {
    next = 901;
    if (IsHeld(slot, ACTION_UP)) {
      next = 1101, extra = 0.5;
    } else if (IsHeld(slot, ACTION_DOWN)) {
      next = 1201, extra = 4.0;
    }
  }
  if (next == 0) return;
  e.comboBuffer = 0;
  TurnByHeldDirection(slot, e);
  const double cost = Cost(0.2, 0.15);
  SpendStamina(slot, cost);
  if (extra > 0) SpendStamina(slot, cost * extra);
  PlaySoundEffect(8, 1.5);
  e.atkF = next;
}

}  // namespace

void CountFeat(std::int32_t& counter, bool atCap, int achievement) {
  if (atCap) {
    UnlockAchievement(achievement);
  } else {
    counter += 1;
  }
}

bool HasStamina(int slot, double) { return EntityView(slot).spExhausted < 1; }

void SpendStamina(int slot, double cost) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  double amount = std::trunc(cost * 100000);
  if (HasStatusEffect(slot, 24)) amount *= 4.25;
  entity->sp = TruncToInt(entity->sp - amount);
  if (entity->sp <= 0) {
    entity->sp = 0;
    entity->spExhausted = 1;
    if (IsPlayerSlot(slot) && ItemOwned(19)) entity->orbitTimer = 80;
  }
}

void SpendStaminaShare(int slot, double share) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  double amount = std::trunc(entity->maxSp * share);
  if (HasStatusEffect(slot, 24)) amount *= 4.25;
  entity->sp = TruncToInt(entity->sp - amount);
  if (entity->sp < 1) {
    entity->sp = 0;
    entity->spExhausted = 1;
  }
}

void UpdateSpecialMoves(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity || entity->typeCode != 1) return;
  EntityRecord& e = *entity;
  if (TestTileCollision(TruncToInt(e.x), TruncToInt(e.y - 1.5 * e.bodyTop), 0, slot, TILE_SOLID)) return;
  if (HasStamina(slot, 0) && ItemOwned(29) && IsPressed(slot, ACTION_HAMMER) && e.atkF <= 0 && e.slideTimer > 0) {
    SpendStamina(slot, Cost(0.45, 0.36));
    ClearPress(slot, ACTION_HAMMER);
    e.slideTimer = 0;
    e.atkF = 12001;
    StartJump(slot, 13);
    e.aFrame = 0;
    PlaySoundAtEntity(slot, 8, 1.5);
  }
}

void UpdateCombos(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  if (entity->typeCode == 1) UpdateHeroineCombos(slot, *entity);
  if (entity->typeCode == 1013) UpdateType1013Combos(slot, *entity);
}

void StartCast(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity || eventId > 0) return;
  EntityRecord& e = *entity;
  e.castTimer = 1;
  e.noMpLock = 0;
  static constexpr int kFreeCasts[5] = {2, 1, 3, 4, 2};  // by magic type 0..4; type 5 keeps its count
  if (e.magicType >= 0 && e.magicType <= 4) e.freeCasts = kFreeCasts[e.magicType];
  PlaySoundAtEntity(slot, 46, 1.0);
  if (!IsPlayerSlot(slot) || e.castGauge < e.castGaugeMax || !ItemOwned(26)) {
    e.castGaugeDrain = e.castGaugeMax / 2;
    e.castBoosted = 0;
    PlaySoundAtEntity(slot, 47, 1.85);
  } else {
    e.castGaugeDrain = e.castGaugeMax;
    e.castBoosted = 1;
    PlaySoundAtEntity(slot, 48, 1.85);
  }
  e.sp = TruncToInt(e.sp + std::trunc(4.0 / 9 * e.maxSp));
  e.castX = e.x;
}

void CountWallKickFeats(int slot) {
  const EntityRecord& e = EntityView(slot);
  if (ItemOwned(31)) return;
  std::int32_t* counters = saveRecord.achievementCounters;
  if (e.wallKickState >= 2 && e.wallKickState <= 98) CountFeat(counters[2], counters[2] >= 3, 70);
  if (e.wallKickTimer > 0 && e.wallKickState == 99) CountFeat(counters[4], counters[4] >= 3, 72);
}
