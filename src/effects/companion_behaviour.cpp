// The companion's behaviour: one call of UpdateCompanion places her (parked
// while away, hidden in the heroine's teleport, snapped at area warps,
// otherwise easing toward a point beside the heroine), answers the heroine's
// shot counter with her shots, her beam and her charged release, and then
// runs the cast. The heroine's player control owns the counters; she reads
// them and writes back only the release, the cap and the cooldown's end.
#include <algorithm>
#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/input.h"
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

bool Owns(int item) { return saveRecord.items[item] > 0; }

// Her aim in this call: base angle B, aim angle A (tilted by up or down
// while a shot is fresh; never wrapped), the muzzle offset M and the idle
// follow offset F.
struct Aim {
  double base;
  double angle;
  int muzzle;
  int follow;
  int beam;
};

Aim AimOf(int ownerSlot, const EntityRecord& o) {
  const bool right = companionSide != 1 && (o.facing == 1 || companionSide == 2);
  int tilt = 0;
  if (o.shoot > 0 && o.shoot < 50) {
    if (IsActionDown(ownerSlot, ACTION_UP, 0)) tilt += 30;
    if (IsActionDown(ownerSlot, ACTION_DOWN, 0)) tilt -= 30;
  }
  const int beam = TruncToInt(645 / motionDivisor);
  if (right) return {0, 0.0 - tilt, 35, -70, beam};
  return {180, 180.0 + tilt, -35, 70, -beam};
}

// The heroine's own shot of the companion: type, owner, side 1, from the
// muzzle, life 255, integers 0.
EffectArgs ShotFrom(const EffectRecord& c, int ownerSlot, const Aim& aim, int type) {
  EffectArgs a;
  a.owner = ownerSlot;
  a.side = 1;
  a.x = c.x + aim.muzzle;
  a.y = c.y;
  a.type = type;
  return a;
}

// ---- the target lock ----

bool IsLockable(const EntityRecord& e) {
  return e.friendly <= 0 && e.typeCode > 0 && e.active > 0 && e.intangibleTimer < 500 && e.defeat <= 0 &&
         e.aliveFrames >= 20;
}

// A full charge held with the lock item: the first enemy in a band 1408
// pixels long ahead of her starts the heroine's charge-shot timer.
void LockTarget(const EffectRecord& c, int ownerSlot, EntityRecord& o) {
  if (eventId > 0 || o.shoot <= 300 || !Owns(7) || o.chargeShotTimer > 0) return;
  const int sx = TruncToInt(c.x + camX);
  const int sy = TruncToInt(c.y + camY);
  const int bandX = o.facing == 1 ? sx + 704 : sx - 704;
  for (int slot = 4; slot <= 98; ++slot) {
    if (slot == ownerSlot) continue;
    const EntityRecord& e = EntityView(slot);
    if (!IsLockable(e)) continue;
    const int ex = TruncToInt(e.x + camX);
    const int ey = TruncToInt(e.y + camY);
    if (!IsOnScreen(1, 1, ex, ey) || !BoxesOverlap(ex, ey, 64, 64, bandX, sy, 704, 32, 0)) continue;
    o.chargeShotTimer = 1;
    return;
  }
}

// ---- the shots ----

bool IsReady(int ownerSlot, const EntityRecord& o) {
  return o.hitStun == 0 && o.staggerTimer <= 0 && o.slowMo <= 0 && !HasStatusEffect(ownerSlot, 0) &&
         !HasStatusEffect(ownerSlot, 1) && o.hp >= 0;
}

// While a full charge is held the charge-shot timer opens windows of
// automatic fire: three, and one more for each level of item 23 up to 3.
// The rapid shot's windows are five steps wide every 11, the others' single
// steps every 9.
bool IsAutoFireStep(const EntityRecord& o) {
  if (o.shoot <= 300 || eventId > 0) return false;
  const bool rapid = o.magicType == 3;
  const int spacing = rapid ? 11 : 9;
  const int width = rapid ? 5 : 1;
  const int windows = 3 + std::clamp(saveRecord.items[23], 0, 3);
  for (int k = 0; k < windows; ++k) {
    if (In(o.chargeShotTimer, 5 + spacing * k, 5 + spacing * k + width - 1)) return true;
  }
  return false;
}

// The beam's strength by the count of pieces: every 4th piece 2, every
// 12th one more, every 32nd 2.65 times that (and 2 more with item 17).
int BeamStrength(std::int32_t n) {
  int s = 0;
  if (n % 4 == 0) s = 2;
  if (n % 12 == 0) s += 1;
  if (n % 32 == 0) {
    s = TruncToInt(2.65 * s);
    if (Owns(17)) s += 2;
  }
  return std::max(s, 0);
}

void FireBeam(const EffectRecord& c, int ownerSlot, const Aim& aim) {
  if (Every(frame, 8)) PlaySoundAtEntity(ownerSlot, 162, 0.8);
  companionBeamCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(companionBeamCounter) + 1u);
  EffectArgs a = ShotFrom(c, ownerSlot, aim, 37);
  a.strength = BeamStrength(companionBeamCounter);
  a.x = c.x + aim.beam;
  a.y = c.y - 4;
  a.size = 2.0;
  a.angle = aim.base;
  a.visual = 52;
  a.layer = 4;
  Spawn(a);
}

void FireRapidShot(const EffectRecord& c, int ownerSlot, const Aim& aim, double power, double pitch) {
  EffectArgs a = ShotFrom(c, ownerSlot, aim, 13);
  a.strength = 5 * power;
  a.size = 2.0;
  a.speed = 33;
  const int spread = RandomInt(-20, 20);
  a.angle = aim.base - spread;
  a.visual = 68;
  a.layer = 5;
  Spawn(a);
  if (Every(frame, 3)) PlaySoundEffect(51, 2.25 * pitch);
}

// Magic type 5 grows stronger as the heroine's health falls.
int LowHealthFactor(int ownerSlot, int full, int floor) {
  return std::max(floor, TruncToInt(full * std::max(0.0, 1 - 1.5 * GetHpRatio(ownerSlot))));
}

// The single shots by magic type (type 5's strength is its health rule).
struct SingleShot {
  int magicType;
  double strength;
  double size;
  double speed;  // added to the heroine's run speed
  int visual;
};
constexpr SingleShot kSingleShots[] = {
    {0, 12, 2.0, 23.5, 10}, {5, 0, 1.25, 16.6, 100}, {2, 8, 1.5, 27.5, 65}, {4, 10, 1.35, 30.5, 71}};

void FireSingleShots(const EffectRecord& c, int ownerSlot, const EntityRecord& o, const Aim& aim, double power,
                     double pitch) {
  PlaySoundEffect(51, 1.75 * pitch);
  for (const SingleShot& row : kSingleShots) {
    if (row.magicType != o.magicType) continue;
    EffectArgs a = ShotFrom(c, ownerSlot, aim, 13);
    a.layer = 5;
    a.strength = row.magicType == 5 ? power * LowHealthFactor(ownerSlot, 18, 6) : row.strength * power;
    a.size = row.size;
    a.speed = std::fabs(o.xSpeed) + row.speed;
    a.visual = row.visual;
    auto fire = [&](double angle) {
      a.angle = angle;
      Spawn(a);
    };
    if (row.magicType == 2) {
      // A fan of 17 about the base angle (the tilt does not turn it).
      for (int k = -8; k <= 8; ++k) fire(aim.base + 7 * k);
    } else if (row.magicType == 4) {
      // Three forward and three back.
      for (int k = -1; k <= 1; ++k) {
        fire(aim.base + 8 * k);
        fire(aim.base + 8 * k + 180);
      }
    } else {
      fire(aim.angle);
    }
  }
}

void RunShotRules(const EffectRecord& c, int ownerSlot, const EntityRecord& o, const Aim& aim) {
  const bool ready = IsReady(ownerSlot, o);
  const bool autoFire = IsAutoFireStep(o);
  double power = autoFire ? 0.8 : 1.0;
  const double pitch = autoFire ? 1.5 : 0.75;
  if (bossBattle > 0) power *= 0.67;
  if (o.magicType == 1) {
    if (CanPayMp(ownerSlot, 0) && Every(frame, 2) && In(o.shoot, 1, 999) && eventId <= 0) FireBeam(c, ownerSlot, aim);
    return;
  }
  if (o.magicType == 3) {
    if (ready && (In(o.shoot, 24, 28) || autoFire)) FireRapidShot(c, ownerSlot, aim, power, pitch);
    return;
  }
  if (ready && (o.shoot == 27 || autoFire)) FireSingleShots(c, ownerSlot, o, aim, power, pitch);
}

// ---- the charged release ----

// The homing shots of magic type 3, by their offset from A: the outer pair
// (270 and 90, only with power) and the inner pairs.
struct HomingShot {
  int offset;
  int strength;
  double size;
  double speed;
};
constexpr HomingShot kPoweredHoming[] = {{270, 16, 3.0, 14.95}, {260, 15, 2.5, 12.35}, {90, 16, 3.0, 14.95},
                                         {100, 15, 2.5, 12.35}};
constexpr HomingShot kHoming[] = {{30, 16, 3.0, 28}, {50, 15, 2.5, 24}, {-30, 16, 3.0, 28}, {-50, 15, 2.5, 24}};

void ReleaseHoming(const EffectRecord& c, int ownerSlot, const EntityRecord& o, const Aim& aim, bool powered) {
  EffectArgs a = ShotFrom(c, ownerSlot, aim, 42);
  a.visual = 9;
  a.layer = 4;
  a.paramA = o.magicType;
  a.pattern = 1;
  a.paramE = 3;
  auto fire = [&](const HomingShot& h) {
    a.strength = h.strength;
    a.size = h.size;
    a.speed = h.speed;
    a.angle = aim.angle + h.offset;
    Spawn(a);
  };
  if (powered) {
    for (const HomingShot& h : kPoweredHoming) fire(h);
  }
  for (const HomingShot& h : kHoming) fire(h);
}

// The charged shots (type 16) of the other magic types.
void ReleaseCharged(const EffectRecord& c, int ownerSlot, EntityRecord& o, const Aim& aim, bool powered) {
  const double v = std::fabs(0.7 * o.xSpeed);
  EffectArgs a = ShotFrom(c, ownerSlot, aim, 16);
  a.paramA = o.magicType;
  a.pattern = 1;
  a.paramE = o.shotPower;
  a.angle = aim.angle;
  a.layer = 5;
  switch (o.magicType) {
    case 2:
      o.mpRegenDelay = 75;
      a.strength = powered ? 74 : 34;
      a.size = 3.25;
      a.speed = v + 19.5;
      a.visual = 67;
      a.layer = 4;
      a.paramC = TruncToInt(c.y);
      for (int sign : {1, -1}) {
        a.paramD = sign;
        Spawn(a);
      }
      if (powered) {
        a.size = 2.5;
        a.speed = v + 22.5;
        a.paramD = 0;
        Spawn(a);
      }
      break;
    case 1: {
      a.strength = powered ? 51 : 30;
      if (Owns(17)) a.strength = TruncToInt(a.strength * 1.25);
      a.size = 0;
      a.speed = v + 29.5;
      a.visual = 49;
      a.paramD = 2;
      const int reach = powered ? 3 : 1;
      for (int k = -reach; k <= reach; ++k) {
        a.angle = aim.base + 7 * k;
        Spawn(a);
      }
      break;
    }
    case 4:
      a.strength = powered ? 16 : 14;
      a.size = 2.25;
      a.speed = v + 50.5;
      a.visual = 69;
      Spawn(a);
      break;
    case 5:
      a.strength = LowHealthFactor(ownerSlot, powered ? 93 : 60, 25);
      a.size = powered ? 3.75 : 2.5;
      a.speed = v + 19.5;
      a.visual = 100;
      Spawn(a);
      break;
    case 0: {
      const double f = powered ? 1.66 : 1.0;
      a.strength = powered ? 65 : 40;
      a.size = 3.25 * f;
      a.speed = (v + 21.5) * f;
      a.visual = 10;
      Spawn(a);
      break;
    }
    default:
      break;
  }
}

// A full charge let go: she pays for it even with no magic points left,
// fires by the magic type and starts the cooldown.
void Release(EffectRecord& c, int ownerSlot, EntityRecord& o, const Aim& aim) {
  c.fvals[1] = 0;
  const bool powered = o.shotPower >= 500;
  PayMp(ownerSlot, 1250);
  o.mpRegenDelay = 35;
  if (o.magicType == 3) {
    ReleaseHoming(c, ownerSlot, o, aim, powered);
  } else {
    ReleaseCharged(c, ownerSlot, o, aim, powered);
  }
  PlaySoundEffect(32, 1.2);
  o.shoot = o.magicType == 1 ? -2030 : -2015;
  o.mpRegenDelay = TruncToInt(2.5 * o.mpRegenDelay);
  if (powered) {
    o.mpRegenDelay = TruncToInt(1.5 * o.mpRegenDelay);
    PlaySoundAtEntity(ownerSlot, 111, 1.0);
  }
  o.shotPower = 0;
}

// ---- her place ----

double FollowSpeed(const EntityRecord& o) {
  if (o.castTimer > 0) return 16;
  double speed = 10;
  if (HasMagicExp(200)) speed -= 2;
  if (HasMagicExp(750)) speed -= 1.5;
  if (HasMagicExp(1250)) speed -= 1.25;
  if (HasMagicExp(5000)) speed -= 0.75;
  return speed;
}

// Two sparkles drift from her every sixth frame, mirrored about her y.
void SpawnSparkles(const EffectRecord& c) {
  const double wave = 0.01 * TriangleWave(frame, 1.0);
  for (double side : {1.0, -1.0}) {
    EffectArgs a;
    const int dx = RandomInt(0, 30);
    a.x = c.x - 15 + dx;
    a.y = c.y + side * wave;
    a.size = 1.5;
    a.angle = 90;
    a.type = 12;
    a.visual = 1;
    a.layer = 2;
    a.paramC = RandomInt(0, 3);
    Spawn(a);
  }
}

}  // namespace

void UpdateCompanion(int slot) {
  EffectRecord* self = EffectPtr(slot);
  if (self == nullptr) return;
  EffectRecord& c = *self;
  const int ownerSlot = c.owner;
  EntityRecord* owner = EntityPtr(ownerSlot);
  if (owner == nullptr) return;
  EntityRecord& o = *owner;

  // Away: parked at a fixed screen point, draining the heroine's gauges.
  if (companionMode > 0) {
    c.x = 768 - camX;
    c.y = 640 - camY;
    o.shoot = 0;
    o.castGauge -= 10;
    o.mp -= 0.005 * o.maxMp;
    return;
  }
  c.layer = companionBackLayer ? 5 : 4;
  LockTarget(c, ownerSlot, o);
  if (In(o.teleportTimer, 65, 169)) {
    c.x = -40;
    c.y = -40;
  }
  if ((areaWarpFade > 0 && roomChangeTimer > 0 && areaWarpTarget == 0) || o.teleportTimer == 171) {
    c.x = o.x;
    c.y = o.y;
  }
  c.fvals[4] = o.y;
  const Aim aim = AimOf(ownerSlot, o);

  const bool idle = o.shoot == 0 || o.castTimer > 0 || (o.atkF > 0 && stgTime <= 0);
  int followOffset = aim.follow;
  if (idle) {
    if (!companionStay) c.fvals[4] -= 128.0 / 3;
  } else {
    RunShotRules(c, ownerSlot, o, aim);
    followOffset = TruncToInt(-1.25 * aim.follow);
  }
  if (!companionStay) c.fvals[3] = o.x + followOffset;
  c.speed = FollowSpeed(o);
  if (companionMode == -5) {
    c.fvals[3] = targetPoint.x;
    c.fvals[4] = targetPoint.y;
  }
  if (!o.burstDone && Every(frame, 6)) SpawnSparkles(c);

  if (o.shoot >= 300) c.fvals[0] += 1;
  if (o.shoot == 0) c.fvals[0] = c.fvals[1] = 0;
  o.shoot = std::min(o.shoot, 396);

  // The player control counts a released charge up from -999..-500 and the
  // cooldown from -2015 (-2030) to -2001, where she ends it.
  if (o.shoot == -2001 || In(o.shoot, -1999, -1000)) {
    o.shoot = 0;
  } else if (In(o.shoot, -999, -500)) {
    Release(c, ownerSlot, o, aim);
  }
  UpdateCompanionCast(c, o, aim.angle);
}
