// The heroine's behaviour step (type 1): her body measures, the walk out of
// an area exit, the shooting stage, the block-breaking aura, and the attack
// timeline of her action code: on which steps attack boxes come out, which
// tiles are probed for breakable blocks, how she moves and when the move
// ends. The combos start the moves; the generic step advances the code.
#include <algorithm>
#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "entities/motion_operations.h"
#include "entities/player.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int EFFECT_BOMB = 3;
constexpr int EFFECT_CHARGE_BLAST = 103;
constexpr int EFFECT_WAVE = 27;

bool In(int c, int from, int to) { return c >= from && c <= to; }

// What every step of the timeline reads.
struct Stance {
  int slot;
  EntityRecord& e;
  double S;    // sprite size
  double r;    // reach: 0.75 below melee experience 600
  int h;       // +1 facing right, -1 left
  int exp;     // melee experience
};

void Sound(const Stance& s, int id, double pitch = 1.0) { PlaySoundAtEntity(s.slot, id, pitch); }
void CyanTrail(const Stance& s, int length) { StartEntityTrail(s.slot, length, 0, 255, 255); }
// A probe on codes whose step is not a multiple of 10 is low, on the others high.
void ProbeByTens(const Stance& s, int c) { ProbeBreakableAhead(s.slot, c % 10 == 0); }
// The melee strength of the air dash and the down thrust: one less below
// experience 2750 and one more less below 7500.
double WeakenedBelowExp(const Stance& s, double strength) {
  return strength - (s.exp < 2750 ? 1 : 0) - (s.exp < 7500 ? 1 : 0);
}
// The box in front of her at a reach of fraction x S.
double Ahead(const Stance& s, double fraction) { return s.e.x + std::trunc(s.r * s.h * std::trunc(fraction * s.S)); }

// Ends the move: after a combo hit, a finisher or a short move she waits
// before the next ground combo.
void EndAction(EntityRecord& e) {
  const int c = e.atkF;
  if (c < 100 || In(c, 801, 899) || In(c, 1001, 1199)) e.actionDelay = 18;
  e.atkF = 0;
  e.aFrame = 0;
}

void ThrowBomb(const Stance& s) {
  EntityRecord& e = s.e;
  double d = HasBombExp(25) ? 3.5 : 3;
  if (HasBombExp(175)) d += 0.75;
  if (HasBombExp(500)) d += 1;
  if (e.hammerCharge > 9998) {
    if (In(e.godMode, 0, 45)) e.godMode = 45;
    SpendStamina(s.slot, 1.0);
    SpawnEffect(7.77 * d + e.hammerChargeExtra / 8.88, s.slot, 0, e.x + s.h * 2.0 / 39 * s.S, e.y - 2.0 / 13 * s.S,
                3.0, 0, 0, 255, EFFECT_CHARGE_BLAST, 191, 5, 0, 0, 0, e.hammerChargeExtra, 500 * s.h);
    e.hammerChargeExtra = 260;
  } else {
    SpawnEffect(d, s.slot, 0, e.x + s.h * s.S / 22, e.y + 2.0 / 11 * s.S, 0.25, 0, 0, 255, EFFECT_BOMB, 3, 5, 0, 0,
                0, 0, 500 * s.h);
  }
  e.hammerCharge = 0;
}

// The rising attack's box after a ground-spin hit bounced her: stamina and
// magic back, and a stronger box.
double BounceBonus(const Stance& s, double strength) {
  EntityRecord& e = s.e;
  if (e.bounceTimer <= 0) return strength;
  const int q = std::max(1, 55 - CountGpPots());
  e.sp = TruncToInt(e.sp + static_cast<double>(e.maxSp / q));
  e.mp += e.maxMp / q;
  e.hitStun = 0;
  if (e.mpRegenDelay > 1) e.mpRegenDelay -= ModInt(frame, 2) == 0 ? 1 : 2;
  std::int32_t& counter = saveRecord.achievementCounters[6];
  CountFeat(counter, counter >= 30, 74);
  return strength * 2;
}

void RunGroundSpin(const Stance& s, int& c) {
  EntityRecord& e = s.e;
  e.pushY = e.pushX != 0 ? 0 : 4 * s.h;
  if (c == 435) {
    EndAction(e);
    return;
  }
  if (In(e.godMode, -6, 6)) e.godMode = -6;
  if (c % 9 == 0) Sound(s, 9);
  ProbeBreakableSpin(s.slot);
  SpawnHammerBox(s.slot, 14, e.x, e.y, 2, 6);
}

void RunAirSpin(const Stance& s, int& c) {
  if (c > 250) c = 250;
  if (c % 9 == 0) Sound(s, 9);
  ProbeBreakableSpin(s.slot);
  SpawnHammerBox(s.slot, 21, s.e.x, s.e.y, 2, 1, -12);
}

void RunAirDash(const Stance& s, int c) {
  EntityRecord& e = s.e;
  if (c == 1302) Sound(s, 89, 1.2);
  if (c > 1301 && c % 9 == 0) Sound(s, 9);
  if (c <= 1320) {
    const int level = saveRecord.items[28];
    const double factor = level <= 1 ? 0.475 : (level == 2 ? 0.775 : 1.0);
    AddForwardVelocity(s.slot, (4.4 - 0.1 * (c - 1300)) * factor);
    CyanTrail(s, 39);
  }
  e.ySpeed = 0;
  if (c > 1300 && c % 3 == 0) {
    ProbeByTens(s, c);
    SpawnHammerBox(s.slot, WeakenedBelowExp(s, 8), Ahead(s, 50.0 / 111), e.y, 12, 11);
  }
}

void RunDownThrust(const Stance& s, int& c) {
  EntityRecord& e = s.e;
  if (c > 1490) c = 1403;  // the fall loops until she lands
  if (c == 1402) {
    Sound(s, 91, 1.1);
    Sound(s, 92, 1.6);
  }
  if (c % 9 == 0) Sound(s, 9);
  CyanTrail(s, 39);
  if (e.air < 1) EndAction(e);
  e.xSpeed = 0;
  e.xKnock = 0;
  SetForwardVelocity(s.slot, 2);
  e.yKnock = 6;
  e.ySpeed = std::min(e.ySpeed, 4.5);
  if (c > 1400 && c % 4 == 2) {
    ProbeByTens(s, c);
    const double below = std::trunc(std::trunc(s.r * std::trunc(50.0 / 61 * s.S)) / 2);
    SpawnHammerBox(s.slot, WeakenedBelowExp(s, 6), e.x, e.y + below, 4, 10);
  }
}

void RunSlideAttack(const Stance& s, int& c) {
  EntityRecord& e = s.e;
  if (c == 12002) {
    Sound(s, 90, 1.0);
    Sound(s, 91, 1.5);
  }
  if (c > 12000 && c % 7 == 0) Sound(s, 9);
  if (c < 12007) CyanTrail(s, 39);
  e.xSpeed = 0;
  e.jump = 1;
  e.xKnock = 0;
  SetForwardVelocity(s.slot, c >= 12031 ? 8 - 0.1 * (c - 12030) : 8);
  // -4 up to 12006, then one more each six steps, +3 above 12042.
  e.ySpeed = c <= 12006 ? -4 : (c > 12042 ? 3 : -3 + (c - 12007) / 6);
  if (c > 12055) {
    EndAction(e);
    return;
  }
  if (c > 12000 && c % 4 == 1 && e.hitStun == 0) {
    ProbeByTens(s, c);
    const double strength = std::max(5.0, (65 + 5.0 * saveRecord.items[29]) * e.tempScale);
    SpawnHammerBox(s.slot, strength, e.x + 1.125 * s.h * std::trunc(10.0 / 37 * s.S), e.y, 3, 16);
  }
}

void RunRisingAttack(const Stance& s, int& c) {
  EntityRecord& e = s.e;
  if (c == 10002) {
    Sound(s, 90, 1.0);
    Sound(s, 91, 1.5);
  }
  if (c % 9 == 0) Sound(s, 9);
  if (c < 10007) CyanTrail(s, 39);
  e.xSpeed = 0;
  e.jump = 1;
  e.xKnock = 0;
  SetForwardVelocity(s.slot, 2);
  if (c > 10022) {
    e.ySpeed = 1;
    EndAction(e);
    return;
  }
  e.ySpeed = c <= 10006 ? -16 : (c <= 10012 ? -11 : (c <= 10018 ? -6 : -1));
  if (c > 10000 && c % 2 == 1) {
    ProbeByTens(s, c);
    double strength = (s.exp >= 2750 ? 6.5 : 5.5) + (s.exp >= 7500 ? 1 : 0);
    strength = BounceBonus(s, strength);
    const double rise = 2.0 / 7 * std::trunc(s.r * std::trunc(50.0 / 61 * s.S));
    SpawnHammerBox(s.slot, strength, e.x + s.h * std::trunc(10.0 / 37 * s.S), e.y - rise + 20, 3, 13);
  }
}

// The timeline rows with a box on a few fixed codes: the combo hits and the
// dash attack.
void RunComboHits(const Stance& s, int c) {
  EntityRecord& e = s.e;
  if (c == 2 || c == 4 || c == 6 || c == 9 || c == 11 || c == 12) {
    ProbeBreakableAhead(s.slot, c >= 11);
    const double b = c == 2 ? -std::trunc(0.4 * s.S) : (c == 4 ? 0 : std::trunc(0.4 * s.S));
    SpawnHammerBox(s.slot, c == 2 ? 56 : 32, e.x + std::trunc(s.h * b * s.r), e.y, 5, 0);
  }
  if (c == 703 || c == 704 || c == 706) {
    ProbeBreakableAhead(s.slot, c != 703);
    SpawnHammerBox(s.slot, 20, Ahead(s, 0.4), e.y, 5, 2);
  }
  if (c == 903 || c == 904 || c == 906) {
    ProbeBreakableAhead(s.slot, c != 903);
    SpawnHammerBox(s.slot, 13, Ahead(s, 0.4), e.y, 5, 8);
  }
  if (c == 11004 || c == 11008 || c == 11012 || c == 11014) {
    ProbeBreakableAhead(s.slot, c >= 11006);
    SpawnHammerBox(s.slot, 23, Ahead(s, 20.0 / 47), e.y, 5, 15);
  }
}

void RunSecondHit(const Stance& s, int c) {
  if (!(c == 803 || c == 805 || c == 807 || c == 809 || c == 812 || c == 815)) return;
  EntityRecord& e = s.e;
  ProbeBreakableAhead(s.slot, c != 803);
  const double p = s.h * std::trunc(0.5 * s.S);
  const double offset = c == 812 ? 0 : std::trunc(s.r * (c == 815 ? -p : p));
  SpawnHammerBox(s.slot, c == 815 ? 42 : 24, e.x + offset, e.y, 5, 3);
}

void RunAttackTimeline(const Stance& s) {
  EntityRecord& e = s.e;
  int& c = e.atkF;
  if (In(c, 401, 500)) RunGroundSpin(s, c);
  if (In(c, 201, 300)) RunAirSpin(s, c);
  if (c == 110) e.hammerCharge = 0;
  if (c == 116) ThrowBomb(s);
  if (c == 607) {
    SpawnEffect(3, s.slot, 0, e.x + s.h * s.S / 22, e.y + 2.0 / 11 * s.S, 0.25, 0, 0, 255, EFFECT_BOMB, 3, 5, 2, 0,
                0, 0, 1500 * s.h);
  }
  if ((c == 712 || c == 912 || c == 11012) && ItemOwned(15)) {
    SpawnEffect(c == 11012 ? 9 : 16, s.slot, 1, e.x + 110 * s.h, e.y, 2.66, 20.1, e.facing == 1 ? 0 : 180, 255,
                EFFECT_WAVE, 30, 5, 0, 0, 0, 0, 0);
  }
  RunComboHits(s, c);
  if (c == 11023) c = -6;  // a six-step recovery the generic step counts back up
  if (In(c, 1300, 1399)) RunAirDash(s, c);
  if (In(c, 1400, 1499)) RunDownThrust(s, c);
  if (In(c, 12000, 12099)) RunSlideAttack(s, c);
  if (In(c, 10000, 10099)) RunRisingAttack(s, c);
  if (In(c, 1004, 1099) && c % 10 == 0) {
    Sound(s, 9, 1.35);
    ProbeBreakableAhead(s.slot, true);
    const double strength = (s.exp >= 2750 ? 3.25 : 2.25) + (s.exp >= 7500 ? 1 : 0);
    SpawnHammerBox(s.slot, strength, Ahead(s, 50.0 / 111), e.y, 12, 7);
  }
  RunSecondHit(s, c);

  static constexpr int kLastCodes[] = {25, 136, 636, 732, 832, 932, 1109, 1324};
  bool ends = c == 22 && ItemOwned(1) && ItemOwned(15);
  for (int last : kLastCodes) ends = ends || c == last;
  if (ends) EndAction(e);
}

}  // namespace

void SpawnHammerBox(int slot, double strength, double x, double y, int life, int subKind, int visual) {
  SpawnEffect(strength, slot, 1, x, y, 1.0, 0, 0, 255, EFFECT_HAMMER_BOX, visual, 4, life, subKind, 0, 0, 0);
}

void ProbeBreakableAhead(int slot, bool high) {
  const EntityRecord& e = EntityView(slot);
  const double x = e.facing == 1 ? e.x + 2.5 * e.bodyRight : e.x - 2.5 * e.bodyLeft;
  const double lift = std::trunc(0.2 * e.spriteSize);
  TestTileCollision(TruncToInt(x), TruncToInt(high ? e.y - lift : e.y + lift), 0, 1, TILE_WEAPON_HIT);
}

void ProbeBreakableSpin(int slot) {
  const EntityRecord& e = EntityView(slot);
  const double angle = DegToRad(e.aFrame * 36.0);
  double x = e.x, y = e.y;
  for (int step = 0; step < 4; ++step) {
    x = TruncToInt(x + 28.8 * std::cos(angle));
    y = TruncToInt(y + 28.8 * std::sin(angle));
    TestTileCollision(TruncToInt(x), TruncToInt(y), 0, 1, TILE_WEAPON_HIT);
  }
}

void UpdateHeroine(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  const double u = sizeUnit, scale = e.scale;

  if (e.slideTimer > 0) StartEntityTrail(slot, 26, 0, 255, 255);
  e.spriteSize = 64 * u * scale;
  e.bodyBottom = e.bodyTop = TruncToInt(18 * u * scale);
  e.bodyLeft = e.bodyRight = TruncToInt(8 * u * scale);
  e.hitWidth = TruncToInt(4 * u * scale);
  e.hitHeight = TruncToInt(5 * u * scale);
  e.super = 0;
  e.gravity = 0.75;

  // The walk out of an area exit, once the new area has loaded.
  if (areaWarpFade > 30 && areaWarpTarget == 0) {
    AddForwardVelocity(HEROINE_SLOT, 0.8);
    eventId = 2;
  } else if (areaWarpFade > 0 && areaWarpFade <= 30 && areaWarpTarget == 0) {
    eventId = 0;
  }
  e.hp = std::min(e.hp, e.maxHp);
  e.time = 0;

  if (stgTime > 0) {
    if (!In(e.atkF, 15001, 15101)) e.atkF = 1331;
    e.xSpeed = e.ySpeed = 0;
  }

  // The block-breaking aura: eight rays around her and her own point.
  if (ItemOwned(19)) {
    for (int i = 0; i < 9; ++i) {
      const double angle = DegToRad(45.0 * i);
      const double step = i == 8 ? 0 : 20.8;
      double x = e.x, y = e.y;
      for (int k = 0; k < 3; ++k) {
        x += step * std::cos(angle);
        y += step * std::sin(angle);
        TestTileCollision(TruncToInt(x), TruncToInt(y), 0, 7, TILE_WEAPON_HIT);
      }
    }
  }

  const Stance stance{slot, e, e.spriteSize, saveRecord.hexp[0] < 600 ? 0.75 : 1.1, e.facing == 1 ? 1 : -1,
                      saveRecord.hexp[0]};
  if (e.slideTimer > 0) {
    const double strength = 15 + 5.0 * saveRecord.items[29];
    SpawnHammerBox(slot, strength, e.x + stance.h * std::trunc(2.0 / 9 * stance.S), e.y + 16, 5, 5);
  }
  if (e.atkF != 0) RunAttackTimeline(stance);
}
