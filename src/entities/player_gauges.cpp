// The player side's share of the generic step: the jump cut, the charge
// shot, the boost gauge, the death zone and the ammunition (stage 3); the
// action frames, the companion, the side-volley flight, stamina, magic, the
// maxima and the style rank (stage 7).
#include <algorithm>

#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "entities/entity_services.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kDeathZoneTile = 109;

bool BadgeEquipped(int badge) { return GetBadgeState(badge) == 2; }

// The rank gauge's decay per step by grade.
constexpr double kRankDecay[9] = {0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5};

void FillBoostGauge(EntityRecord& e) {
  if (!ItemOwned(33)) return;
  // The gauge and the counts come from the saved game: the sums and the
  // product are taken in 64 bits and the result saturates.
  long long gauge = e.boostGauge;
  gauge += 1 + ModInt(frame, 2);
  const int pots = CountGpPots();
  // At 26 pots the period would be 0: every frame counts.
  const int period = 26 - pots == 0 ? 1 : 26 - pots;
  if (pots >= 1 && ModInt(frame, period) == 0) gauge += 1;
  if (ModInt(frame, 2) == 0 && BadgeEquipped(22)) gauge += 1;
  if (InBossRushVariant2()) gauge += 1;
  e.boostGauge = SaturateInt(std::min<long long>(gauge, 3600LL * saveRecord.items[33]));
}

void RunDeathZone(EntityRecord& e) {
  if (e.deathZone > 0) e.deathZone -= 1;
  if (e.deathZone >= 900) {
    e.hp = std::max(0, e.hp / 2 - 1);
    roomChangeEnabled = 0;
  }
  if (GetEventTileAt(TruncToInt(e.x), TruncToInt(e.y + 96)) == kDeathZoneTile && e.deathZone <= 100) {
    e.deathZone = 30;
    deathZoneCameraY = camY;
    deathZoneCameraX = camX;
  }
}

void RefillAmmunition(EntityRecord& e) {
  if (e.shotAmmo <= 0) e.shotReload = 1;
  if (e.shotAmmo < 400 && (e.shoot <= 0 || e.shoot > 111)) {
    e.shotAmmo += 18 + 22 * e.shotReload;
    if (e.shotAmmo >= 300) {
      e.shotReload = 0;
      e.shotAmmo = static_cast<int>(std::clamp(300 + 100LL * saveRecord.items[23], -2147483648LL, 2147483647LL));
    }
  }
}

// The flight of the side volley: the heroine bobs around screen y 336..341.
void FlySideVolley(EntityRecord& e) {
  e.jump = 2;
  e.air = 2;
  e.atkF = 0;
  if (e.y <= 384 - camY - 42.67) e.aiValues[0] = 1.0;
  if (e.y >= 336 - camY) e.aiValues[0] = 0;
  if (e.aiValues[0] <= 0) e.aiValues[1] -= 1.5;
  if (e.aiValues[0] >= 1) e.aiValues[1] += 1.5;
  e.y += e.aiValues[1];
}

void RestoreStamina(EntityRecord& e) {
  if (roomResetTime < 60) entityTable[HEROINE_SLOT].sp += 9000;
  e.sp = TruncToInt(e.sp + 400 + 150 * ModInt(frame, 2) + 12.5 * CountGpPots());
  if (BadgeEquipped(24)) e.sp += 67;
  if (e.spExhausted) e.sp += 1100;
  if (e.sp >= e.maxSp) {
    e.sp = e.maxSp;
    e.spExhausted = 0;
  }
}

void DecayRank(EntityRecord& e) {
  double d = kRankDecay[std::clamp(GetRankGrade(), 0, 8)];
  if (rankDecayHold > 0) d = 0;
  if (e.castTimer > 0) d /= 1.9;
  if (rankDecaySlowTimer > 0) {
    d *= 0.5;
    rankDecaySlowTimer -= 1;
  }
  if (eventId <= 0) {
    e.rankGauge -= d;
    if (e.combo <= 0) e.rankGauge -= 10;
    if (e.rankDecay > 0) {
      const double r = std::max(1.0, e.rankDecay / 14);
      e.rankDecay -= r;
      e.rankGauge -= r;
    }
  }
  e.rankGauge = std::clamp(e.rankGauge, 0.0, std::max(0.0, e.rankMax - 1));
  if (eventId >= 256) e.rankGauge = 0;
}

}  // namespace

void StepPlayerGauges(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  // Letting go of jump cuts a rising jump short.
  if (e.air > 0 && e.jump == 1 && e.ySpeed < 0 && !IsActionDown(slot, ACTION_JUMP, 0)) e.ySpeed *= 0.7;
  if (e.chargeShotTimer >= 1 && ItemOwned(7)) e.chargeShotTimer += 1;
  if (e.chargeShotTimer >= 170 - 22LL * saveRecord.items[7] || e.shoot < 300) e.chargeShotTimer = 0;
  FillBoostGauge(e);
  RunDeathZone(e);
  e.speedScale = 1.0;
  RefillAmmunition(e);
  e.solid = 0;
  if (stgTime > 0) {
    e.facing = 1;
    e.aiValues[0] += 1;
    if (IsActionDown(slot, ACTION_JUMP, 0) || IsActionDown(slot, ACTION_HAMMER, 0)) e.aiValues[0] += 1;
  }
  e.layer = 9;
  if (!ItemOwned(8)) {
    e.castGauge = 0;
    e.mp = 0;
    if (CountMagicTypes(-1) <= 1) e.rankGauge = 0;
  }
}

void StepPlayerMaxima(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  // The heroine's own moves of 1500..9999 advance in the combo code.
  if (e.atkF != 0 && !(e.typeCode == 1 && e.atkF >= 1500 && e.atkF <= 9999)) e.atkF += 1;
  if (e.staggerTimer > 0 && e.super == 0) e.atkF = 0;

  if (ItemOwned(8)) {
    if (!HasCompanionEffect(slot, 0)) SpawnEffect(1.0, slot, 0, 0, 0, 1.0, 0, 0, 255, 11, 11, 4, 5, 0, 0, 0, 0);
  } else {
    HasCompanionEffect(slot, 1);
  }

  if (e.shoot >= 1 && e.shoot <= 299) e.shoot -= 1;
  if (e.shoot < 0) e.shoot += 1;
  if (sideVolleyTimer > 0) FlySideVolley(e);
  e.maxMp = GetPlayerMaxMp();
  if (e.slideTimer <= 0 && e.atkF <= 0) RestoreStamina(e);
  if (e.mpRegenDelay <= 0) e.mp = std::min(e.mp + 8.6 + 0.5 * CountGpPots(), e.maxMp);

  e.maxHp = GetPlayerMaxHp();
  e.castGaugeMax = ItemOwned(13) ? 5250 : 7000;
  e.maxSp = 100000 + 1500 * CountMpPots();
  e.rankMax = 22500;
  DecayRank(e);

  if (ItemOwned(24) && ModInt(frame, 2) == 0) AddCastGauge(slot, 3);
  e.castGauge = std::min(e.castGauge, e.castGaugeMax);
}
