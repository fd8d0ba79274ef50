// The status effects' share of the generic step (stage 5): the timers run
// down, then each running status acts. Status tests go through
// HasStatusEffect, so no status acts while an event runs.
#include <algorithm>

#include "core/input.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "entities/motion_operations.h"
#include "events/events.h"

namespace {

// The regeneration of status 13 ticks every 10th frame of its timer; its
// tick counter lives, negative, in the timer of status 27. The fuller the
// bar, the fewer ticks restore a hit point.
void Regenerate(int slot, EntityRecord& e) {
  if (ModInt(e.statusTimers[13], 10) != 0) return;
  e.statusTimers[27] -= 1;
  const int c = -e.statusTimers[27];
  const double ratio = GetHpRatio(slot);
  bool cancelled = c % 2 != 0;
  if (ratio > 0.2 && c % 3 != 0) cancelled = true;
  if (ratio > 0.4 && c % 4 != 0) cancelled = true;
  if (ratio > 0.6 && c % 5 != 0) cancelled = true;
  if (ratio > 0.8 && c % 6 != 0) cancelled = true;
  if (e.hp > 1 && !cancelled) e.hp += 1;
}

// Poison and burning hurt the player side but never take the last hit point.
void HurtOverTime(int slot, EntityRecord& e, int damage, int power, int durationMs, int kind) {
  VibratePlayerPad(slot, power, durationMs);
  ApplyDamage(slot, std::max(1, damage), true, kind, 0);
  if (e.hp < 1) e.hp = 1;
}

void ResizeByStatus(int slot, EntityRecord& e) {
  if (HasStatusEffect(slot, 15)) {
    if (e.scale > 0.77) e.scale -= 0.003;
  } else if (HasStatusEffect(slot, 16)) {
    if (e.scale < 2.0) e.scale += 0.005;
  } else if (e.scale > 1.0) {
    e.scale = std::max(1.0, e.scale - 0.08);
  } else if (e.scale < 1.0) {
    e.scale = std::min(1.0, e.scale + 0.07);
  }
}

}  // namespace

void StepStatusEffects(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  const bool player = IsPlayerSlot(slot);
  for (int& timer : e.statusTimers) {
    if (timer > 0) timer -= 1;
    if (timer < -99999) timer = -1;
  }
  if (e.teleportTimer > 0) {
    if (e.godMode == 0) e.godMode = -30;
    e.teleportTimer += 1;
    if (bossBattle <= 0 && e.teleportTimer == 10) PlaySoundEffect(34, 2.5);
  }
  if (HasStatusEffect(slot, 38)) e.castGauge = std::max(0, e.castGauge - 100);
  if (HasStatusEffect(slot, 13)) Regenerate(slot, e);
  if (HasStatusEffect(slot, 14)) e.sp += 1250;
  if (player && HasStatusEffect(slot, 2) && ModInt(e.statusTimers[2], 33) == 0) {
    HurtOverTime(slot, e, TruncToInt(1.5 * GetDifficulty() + 1), 333, 150, 2);
  }
  ResizeByStatus(slot, e);
  if (HasStatusEffect(slot, 41)) {
    e.staggerTimer = 0;
    e.hitStun = 0;
  }
  if (HasStatusEffect(slot, 33) && ModInt(e.statusTimers[33], 100) == 0) {
    e.healPending = player ? 1 : TruncToInt(e.healPending + 0.025 * e.maxHp);
  }
  if (HasStatusEffect(slot, 34)) e.mp += 1.0;
  if (player && HasStatusEffect(slot, 10) && ModInt(e.statusTimers[10], 100) == 0) {
    HurtOverTime(slot, e, e.hp / (15 - GetDifficulty()), 475, 300, 4);
  }
  if (e.godMode == 0 && e.dotTimer > 0) {
    e.dotTimer -= 1;
    if (ModInt(e.dotTimer, 33) == 0) ApplyDamage(slot, std::max(1, TruncToInt(0.34 * CountAtkOrbs())), true, 2, 0);
  }
}
