// The generic entity step: the part of every entity's sub-step that all
// types share, after its behaviour and before the terrain pass. This file
// holds the step's order and its shared stages: timers, boss drains, town
// talk events, healing, item use and the boost (stages 1 and 2), upkeep
// (stage 4), invincibility (stage 6) and the hit points with the bars and the
// boss intro (stage 8).
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kTownArea = 5;
// Upper bound for the ids UseItem may use as an index into saveRecord.items.
constexpr int kLastItem = 415;


// hp + amount without leaving the int range.
int AddClamped(int value, long long amount) {
  return static_cast<int>(std::clamp(static_cast<long long>(value) + amount, static_cast<long long>(INT_MIN),
                                     static_cast<long long>(INT_MAX)));
}

void StepPlayerStart(EntityRecord& e) {
  if (e.sp > e.maxSp) e.sp = e.maxSp;
  // This 415 is an event flag and has nothing to do with kLastItem. While it is 1, shoot and
  // castGauge are cleared again on every call.
  if (GetEventFlag(415) == 1) {
    e.shoot = 0;
    e.castGauge = 0;
  }
}

// A boss loses hit points while the heroine fights without her gear, and
// faster in the hardest boss rush.
void DrainBoss(int slot, EntityRecord& e) {
  if (bossBattle > 0 && e.aliveFrames <= 120) fightDamageTaken = 0;
  const bool unarmed = !ItemOwned(1) && !ItemOwned(8);
  // The drain waits for time 100, which StepHitPointBars sets once the intro has filled the bar.
  // It also pauses while the boss is in an action or at or above the top edge given by camY.
  if (!(unarmed || InBossRushVariant2()) || e.time < 100 || bossBattle <= 0 || e.boss <= 0 || e.atkF > 0 ||
      !(e.y > -camY)) {
    return;
  }
  // The unarmed drain alone takes 1 hit point on every second frame. The lines after the next
  // return add to it only in the second boss rush variant.
  e.hp -= ModInt(frame, 2);
  if (!InBossRushVariant2()) return;
  e.hp -= 1;
  if (e.typeCode == 1012) {
    // For type 1012 the parts add up: called once in each of six successive frames, one with an id
    // above 0 loses 3 + 6 + 2 + 3 = 14, before the difficulty share on every seventh frame.
    if (FrameDivisibleBy(3)) e.hp -= 1;
    if (e.id > 0 && FrameDivisibleBy(2)) e.hp -= 1;
  }
  if (e.typeCode == 1016) e.hp -= ModInt(frame, 2);
  if (FrameDivisibleBy(7)) e.hp -= GetDifficulty();
  if (GetHpRatio(slot) <= 0.98) SetStatusEffect(0, slot, 18, 600);
}

// The paid services the town's members offer once the town has grown.
struct TownService {
  int type;
  int price;
  int longStatus;  // the long-lasting status that must not be running; -1: see item
  int item;        // the item whose count is checked, for the two services that sell one
  int fewerThan;   // the item's count must stay below this
};
// Type 1015, for example, makes its offer while the player has 6000 money and fewer than 4 of item
// 40. Type 1023 needs 2750 and status timer 36 run out.
constexpr TownService kTownServices[] = {
    {1015, 6000, -1, 40, 4},  {1023, 2750, 36, 0, 0}, {1024, 2750, 35, 0, 0}, {1018, 3000, 29, 0, 0},
    {1012, 4000, 15, 0, 0},   {1033, 3000, 30, 0, 0}, {1032, 3000, 31, 0, 0}, {1025, 3000, 33, 0, 0},
    {1031, 3000, 34, 0, 0},   {1013, 2500, 12, 0, 0}, {1030, 3750, 11, 0, 0}, {1020, 2000, 16, 0, 0},
    {1036, 3000, 32, 0, 0},   {1021, 15000, -1, 30, 1},
};

struct TripOffer {
  int variant;
  int talkEvent;
};
constexpr TripOffer kTripOffers[] = {{348, 121}, {312, 122}, {347, 123}, {349, 124}};

void SetTownTalkEvent(const EntityRecord& e, int& talkEventId) {
  // The id is rebuilt from nothing on each call, so an offer disappears as soon as its price or
  // condition no longer holds.
  talkEventId = 0;
  if (e.typeCode == 1011) {
    for (const TripOffer& offer : kTripOffers) {
      if (offer.variant == e.id) talkEventId = offer.talkEvent;
    }
  }
  // The trip offers above do not depend on the size of the town, which is why this test comes
  // after them. Type 1011 has no row in the service table, so the two kinds of offer cannot
  // overwrite each other.
  if (CountNpcsInTown() < 7) return;
  for (const TownService& service : kTownServices) {
    if (service.type != e.typeCode || saveRecord.en < service.price) continue;
    const bool available = service.longStatus >= 0 ? saveRecord.statusTimers[service.longStatus] <= 0
                                                   : saveRecord.items[service.item] < service.fewerThan;
    if (available) talkEventId = 133;
  }
}

void HealPending(EntityRecord& e) {
  // Each call pays out a thirty-third of what is left, so 3300 pending heals 100 first and then
  // less and less. For entities with boss above 1 in a boss battle it is a tenth.
  int amount = e.healPending / 33;
  if (e.boss > 1 && bossBattle > 0) {
    amount = TruncToInt(e.healPending * 0.1);
    if (FrameDivisibleBy(4)) PlaySoundEffect(138, 1.0);
  }
  // The minimum lets the last few points run out instead of truncating to 0 forever. It relies on
  // the caller having checked that healPending is above 0.
  amount = std::max(amount, 1);
  e.healPending -= amount;
  e.hp = AddClamped(e.hp, amount);
}

// The item of aiValues[18] takes effect at the end of the item-use action.
void UseItem(int slot, EntityRecord& e) {
  const int id = TruncToInt(e.aiValues[18]);
  const double x = TruncToInt(e.x), y = TruncToInt(e.y);
  e.super = 0;
  int kind = 0;
  switch (id) {
    case 37:
      // Items 37, 38 and 39 only queue their healing, 30, 75 and 100 percent of the maximum;
      // HealPending then hands it out over later calls. Whatever is already pending is kept and
      // added to.
      e.healPending = TruncToInt(e.healPending + 0.3 * e.maxHp);
      break;
    case 38:
      e.healPending = TruncToInt(e.healPending + 0.75 * e.maxHp);
      kind = 1;
      break;
    case 39:
      e.healPending = AddClamped(e.healPending, e.maxHp);
      kind = 2;
      break;
    default:
      break;
  }
  if (id == 40) {
    SpawnEffect(425.0, slot, 0, x, y, 200.0, 0, 0, 1, 97, 176, 6, 0, slot, 0, 0, -1);  // the bomb
  } else {
    SpawnEffect(1.0, slot, 0, x, y, 1.0, 0, 0, 255, 41, 174, 6, 0, slot, 0, 0, kind);
    SpawnEffect(1.0, slot, 0, x, y, 2.25, 0, 0, 200, 71, 175, 6, 0, slot, 0, 0, 0);
  }
  // The id is read from a value other entities use for their level: only a
  // real item id is used up.
  if (id >= 1 && id <= kLastItem) {
    // A stored count: it wraps like the 32-bit number it is.
    saveRecord.items[id] = static_cast<std::int32_t>(static_cast<std::uint32_t>(saveRecord.items[id]) - 1u);
  }
  e.aiValues[18] = 0;
}

void RunBoost(int slot, EntityRecord& e) {
  if (e.atkF >= 15001 && e.atkF <= 15050) e.xSpeed = e.ySpeed = 0;
  // The three effects come out on this one code, with strength 40, or 240 in the second boss rush
  // variant.
  if (e.atkF == 15005) {
    const double strength = 40.0 * (InBossRushVariant2() ? 6 : 1);
    const double sizes[3] = {0.25, 0.15, 0.05};
    const int patterns[3] = {0, 1, 1};
    for (int k = 0; k < 3; ++k) {
      SpawnEffect(strength, slot, 1, e.x, e.y, sizes[k], 0, 0, 255, 65, 96, 4, 45, patterns[k], 0, 0, 0);
    }
  }
  if (e.atkF == 15040) {
    e.atkF = 0;
    e.aFrame = 0;
  }
}

void CountDown(int& timer) {
  if (timer > 0) timer -= 1;
}

}  // namespace

// The timers stage changes hit points through drains, healing and pending damage without holding
// them to the maximum. StepHitPointBars must therefore come later, so that it trims the excess and
// moves the trailing bar in the same sub-step.
void StepEntity(int slot, int subStep) {
  if (!EntityPtr(slot)) return;
  StepEntityTimers(slot, subStep);
  if (IsPlayerSlot(slot)) StepPlayerGauges(slot);
  StepEntityUpkeep(slot);
  StepStatusEffects(slot);
  StepInvincibility(slot);
  if (IsPlayerSlot(slot)) StepPlayerMaxima(slot);
  StepHitPointBars(slot, subStep);
  StepEntityMotion(slot);
  KeepEntityInView(slot);
}

void StepEntityTimers(int slot, int) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  const bool player = IsPlayerSlot(slot);
  if (player) {
    StepPlayerStart(e);
  } else {
    DrainBoss(slot, e);
  }

  CountDown(e.bounceTimer);
  // The extra charge leaks one point on every sixth frame, and only while no charge is being
  // built. ThrowBomb sets it to 260, so a full leak takes 260 such ticks.
  if (e.hammerChargeExtra > 0 && FrameDivisibleBy(6) && e.hammerCharge <= 0) e.hammerChargeExtra -= 1;
  if (e.air <= 0) e.wallKickState = 0;
  if (e.atkF <= 0) e.hammerCharge = 0;

  if (e.orbitAlpha > 0) e.orbitAngle += e.facing == 1 ? 6 : -6;
  // While the timer runs the orbit fades in by 15 a call, reaching 240 after 16 calls; afterwards
  // it fades out at the same rate. The angle above keeps turning until the fade is complete.
  if (e.orbitTimer > 0) {
    e.orbitTimer -= 1;
    if (e.orbitAlpha < 240) e.orbitAlpha += 15;
  } else if (e.orbitAlpha > 0) {
    e.orbitAlpha -= 15;
  }
  if (e.reactTimer > -10) e.reactTimer -= 1;

  if (!player) {
    if (e.burstDone) {
      e.godMode = 0;
      e.intangibleTimer = 0;
    }
    if (e.boss >= 2 && e.barReady && (e.atkF > 0 || e.y < -camY)) RequestZoomCap(roomTime, 1.0, 90);
    if (e.boss > 0 && e.time >= 100 && (e.y < 228 - camY || e.burstDone)) HoldRankDecay();
  }

  if (e.mp < 0) e.mp = 0;
  if (e.sp < 0) e.sp = 0;
  if (e.castGauge < 0) e.castGauge = 0;
  if (eventId > 0) e.shoot = 0;

  if (e.friendly > 0 && !player && currentArea == kTownArea) SetTownTalkEvent(e, e.talkEventId);

  if (e.tempScale < 1.0) {
    if (e.tempScale < 0.15) e.tempScale = 0.15;
    // A negative timer climbs twice as fast: from -900 it takes 450 calls to reach 0 and 901 more
    // to pass 900, when the scale returns to 1.
    e.tempScaleTimer += e.tempScaleTimer < 0 ? 2 : 1;
    if (e.tempScaleTimer > 900) {
      e.tempScale = 1.0;
      e.tempScaleTimer = 0;
    }
  }

  if (e.hpTrail2 > e.maxHp) e.hpTrail2 = e.maxHp;
  if (e.hpTrail2 < e.hp) e.hpTrail2 = e.hp;
  // This trailing value waits until hit-stun is over, then closes 4 percent of the gap per call,
  // at least 1: a gap of 200 shrinks by 8.
  if (e.hpTrail2 > e.hp && e.hitStun <= 0) {
    const long long gap = static_cast<long long>(e.hpTrail2) - e.hp;
    e.hpTrail2 = AddClamped(e.hpTrail2, -std::max(1LL, static_cast<long long>(0.04 * gap)));
  }

  if (e.boss >= 2 && e.time >= 100) zoomFocus = ZoomFocus{1, e.x, e.y};

  if (player || e.time >= 100) {
    // The statuses are renewed on each call with a very short time, so they follow damageScale and
    // lapse soon after it returns to 1. At 0.25 or below both 42 and 22 are set.
    if (e.damageScale <= 0.25) SetStatusEffect(0, slot, 42, 3);
    if (e.damageScale < 1.0) SetStatusEffect(0, slot, 22, 3);
    if (e.damageScale > 1.0) SetStatusEffect(0, slot, 23, 3);
  }

  if (e.air > 1) e.attackFlag = 0;
  for (int* timer : {&e.hitCooldownA, &e.hitCooldownB, &e.moveTimer, &e.flashTimer, &e.actionDelay}) {
    CountDown(*timer);
  }
  if (e.atkF == 0) e.comboBuffer = 0;

  // The player's healing is held back while an event runs; other entities go on healing.
  if (e.healPending > 0 && (!player || eventId <= 0)) HealPending(e);

  if (e.atkF >= 16001 && e.atkF <= 16100) e.xSpeed = e.ySpeed = 0;
  // The item-use action holds the entity still from 16001 to 16100, applies the item on 16099
  // alone and ends at 16116. A code that skipped 16099 would end without using the item.
  if (e.atkF == 16099) UseItem(slot, e);
  if (e.atkF >= 16116) {
    e.atkF = 0;
    e.aFrame = 0;
  }
  RunBoost(slot, e);

  if (e.time >= 100 && e.damagePending > 0) {
    // An eighth of the pending damage lands per call, at least 1: 100 pending takes 12, then 11 of
    // the remaining 88. Damage received before time 100 waits.
    const int amount = std::max(1, e.damagePending / 8);
    e.hp = AddClamped(e.hp, -static_cast<long long>(amount));
    e.damagePending -= amount;
  }

  if (!player) {
    if (e.buildUp > 525) {
      e.buildUp = 0;
      SetStatusEffect(0, slot, 25, 750);
    }
    if (e.hitStun > 0) {
      e.xSpeed *= 0.95;
      // Hit-stun stops the entity's own speed at once. It comes back in steps of 0.05, about 20
      // calls, and only after the stagger timer has run out too.
      e.speedScale = 0;
    } else if (e.staggerTimer <= 0 && e.speedScale < 1.0) {
      e.speedScale = std::min(1.0, e.speedScale + 0.05);
    }
  }
}

void StepEntityUpkeep(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  e.sizeCells = TruncToInt(e.spriteSize / 64);
  if (e.boss > 1) {
    if (e.friendly <= 0) e.layer = 1;
    // A boss near its end at the hardest difficulties hurries and glows.
    if (e.time >= 100 && GetHpRatio(slot) < 0.15 && GetDifficulty() >= 4 && e.typeCode != 1038 &&
        e.typeCode != 1037 && eventId <= 0 && (bossBattle > 0 || saveRecord.town == 1)) {
      // The trail uses the type's own colours at one and a half times their value. The three
      // statuses below last 5 frames and are renewed for as long as the condition holds.
      StartEntityTrail(slot, 31, TruncToInt(1.5 * GetTypeColour(e.typeCode, 0)),
                       TruncToInt(1.5 * GetTypeColour(e.typeCode, 1)), TruncToInt(1.5 * GetTypeColour(e.typeCode, 2)));
      SetStatusEffect(1, slot, 18, 5);
      SetStatusEffect(1, slot, 11, 5);
      SetStatusEffect(1, slot, 12, 5);
      // From 0 the pitch needs 500 such calls to reach 0.125. Nothing in this function lowers it
      // again.
      if (bossRushActive <= 0 && bgmPitchOffset < 0.125) bgmPitchOffset += 0.00025;
    }
  }
  CountDown(e.noMpLock);
  CountDown(e.mpRegenDelay);
  // The drain is paid in portions of up to 25 a call, so 60 takes three calls, and it waits while
  // castTimer is between 1 and 50. A gauge pushed below 0 is raised to 0 by StepEntityTimers.
  if (e.castTimer > 50 || e.castTimer <= 0) {
    for (int unit = 0; unit < 25 && e.castGaugeDrain > 0; ++unit) {
      e.castGauge -= 1;
      e.castGaugeDrain -= 1;
    }
  }
  if (e.wallKickTimer > 0) StartEntityTrail(slot, 39, 0, 255, 255);
  for (int twice = 0; twice < 2; ++twice) {
    if (e.trailLength < e.trailTarget) e.trailLength += 1;
    if (e.trailLength > e.trailTarget) e.trailLength -= 1;
  }
  if (e.air <= 1) {
    e.wallKickTimer = 0;
    if (e.land > 0) {
      // Being in the air reloads land to 6, so airSkillUsed is cleared on the fourth grounded
      // call, when land has gone 5, 4, 3, 2.
      e.land -= 1;
      if (e.land <= 2) e.airSkillUsed = 0;
    }
  } else {
    e.land = 6;
  }
  if (e.staggerTimer > 300) SetStatusEffect(1, slot, 6, 5);
  if (e.castTimer > 50) SetStatusEffect(1, slot, 18, 5);
}

void StepInvincibility(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  if (IsPlayerSlot(slot)) {
    e.mode = -1;
  } else if (atArea == 6) {
    e.boss = e.typeCode == 1010 ? 1 : 2;
  }
  CountDown(e.intangibleTimer);
  if (e.godMode > 0) {
    // A meleeK other than 0 freezes the countdown. The hit rules write that field: a launch sets
    // it to -10, and some melee sub-kinds put it back to 0 so that the invincibility can run out.
    if (e.meleeK == 0) e.godMode -= 1;
    // Slow motion also runs the invincibility down faster.
    if (!IsPlayerSlot(slot) && e.stepFactor >= 2) e.godMode -= TruncToInt(e.stepFactor - 1);
    if (e.godMode <= 0) {
      e.comboV = 0;
      e.godMode = 0;
    }
  } else if (e.godMode < 0) {
    // Negative values, such as the -6 the ground spin sets, count up to 0. Either direction clears
    // comboV on arrival.
    e.godMode += 1;
    if (e.godMode == 0) e.comboV = 0;
  }
  CountDown(e.staggerTimer);
}

void StepHitPointBars(int slot, int subStep) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  const bool player = IsPlayerSlot(slot);
  if (e.hp > e.maxHp) e.hp = e.maxHp;
  // The delay runs on the first sub-step only, so extra sub-steps in a frame do not shorten it.
  if (e.hpTrailDelay > 0 && subStep == 0 && rankDecayHold <= 0) e.hpTrailDelay -= 1;
  if (e.hpTrail < e.hp) e.hpTrail = e.hp;
  if (e.hpTrail > e.hp && e.hpTrailDelay <= 0) {
    const long long gap = static_cast<long long>(e.hpTrail) - e.hp;
    // A gap of 420 closes by 28 a call for a boss and by 10 for others, and by at least 1 so that
    // it always ends.
    e.hpTrail = AddClamped(e.hpTrail, -std::max(1LL, gap / (e.boss != 0 ? 15 : 42)));
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    // An enemy's bar running down ends the heroine's combo.
    if (!player && stgTime <= 0 && heroine.combo > 0) {
      const int grade = std::clamp(GetRankGrade(), 0, 8);
      heroine.rankDecay = std::min(10000, 750 * grade);
      heroine.combo = 0;
    }
  }
  if (!player && e.aliveFrames <= 2) {
    e.hp = e.maxHp;
    e.scale = 1.0;
  }
  // Time is held at 10 until the behaviour moves it past 50, where the next block takes over.
  if (e.boss > 0 && e.time > 10 && e.time < 50) e.time = 10;  // its behaviour moves it on
  if (e.boss > 0 && e.time > 50 && e.time < 100) {
    // The bar fills at the end of the intro.
    e.time = 60;
    const int rate = bossRushActive > 0 ? TruncToInt(71 * 0.8) : 71;
    if (missionActive <= 0 && FrameDivisibleBy(4) && e.aliveFrames > 30 && !(e.typeCode == 1037 && IsBackgroundId(9))) {
      PlaySoundEffect(138, 1.0);
    }
    // With 7100 maximum hit points the bar gains 100 a call. In a boss rush the divisor is 56
    // instead of 71, so it fills sooner.
    e.hp = AddClamped(e.hp, std::max(1, e.maxHp / rate));
    e.hpTrail = e.hp;
    if (e.hp >= e.maxHp) {
      // Time 100 marks the end of the intro and releases the stages that wait for it, among them
      // the boss drain and the pending damage.
      e.time = 100;
      e.hpTrail2 = e.maxHp;
      e.barReady = 1;
      e.super = 0;
      e.hp = e.maxHp;
    }
  }
  if (e.ySpeed > 25.6) e.ySpeed = 25.6;
  e.aFrame += 1;
  e.fallFrames = e.ySpeed > 0 ? e.fallFrames + 1 : 0;
}
