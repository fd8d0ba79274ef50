// The terrain pass: after an entity's behaviour has moved it, the tile world
// picks up items, grounds and lands it, pushes it out of solid tiles, hurts it
// on hazard tiles, stops its head under ceilings, runs the slide timer and
// turns a slide that is blocked under a low ceiling.
#include "entities/terrain_pass.h"

#include <cmath>
#include <cstdint>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Event codes the pass reads.
constexpr int kStrongHazardMark = 77;  // on the tile above the one under the feet
constexpr int kDeathZone = 109;        // no hazard damage with the centre on it

constexpr int kLastPickableItem = 415;

// A probe: the world pixel truncated toward zero, tested for this entity.
bool Probe(int slot, double x, double y, int mode) {
  return TestTileCollision(TruncToInt(x), TruncToInt(y), 0, slot, mode);
}

// The three probes along the body's width at height y: a third of the body
// to the left, a third to the right, and the centre (x truncated first).
bool ProbeAcross(int slot, const EntityRecord& p, double y, int mode) {
  double x = TruncToInt(p.x);
  bool left = Probe(slot, x - p.bodyLeft / 3, y, mode);
  bool right = Probe(slot, x + p.bodyRight / 3, y, mode);
  bool centre = Probe(slot, x, y, mode);
  return left || right || centre;
}

int FloorDiv64(double value) { return TruncToInt(std::floor(value / 64)); }

// 32-bit integer steps that wrap instead of overflowing.
int MoveFurtherFromZero(int value) {
  std::uint32_t step = value > 0 ? 1u : value < 0 ? 0xFFFFFFFFu : 0u;
  return static_cast<int>(static_cast<std::uint32_t>(value) + step);
}

int Negate(int value) { return static_cast<int>(0u - static_cast<std::uint32_t>(value)); }

void PickUpItem(const EntityRecord& p) {
  int id = GetItemAt(TruncToInt(p.x), TruncToInt(p.y + p.bodyBottom / 2));
  // Only real item ids are picked up: the plane holds any 16-bit value.
  if (id < 1 || id > kLastPickableItem) return;
  if (saveRecord.items[id] <= 0) StartItemGet(id);
}

void Land(int slot, EntityRecord& p) {
  if (p.air > 1 && p.friendly == 0 && (p.boss > 0 || IsPlayerSlot(slot))) {
    PlaySoundEffect(2, 1.0);
    if (p.scale == 1.0 && (GetEventFlag(311) > 0 || bossRushActive > 0 || missionActive > 0)) {
      for (int puff = 0; puff < 7; ++puff) {
        int angle = RandomInt(0, 360);
        double size = 0.7 + 0.002 * RandomInt(0, 100);
        SpawnEffect(1.0, slot, 0, p.x, p.y + 32, size, 0, angle, 255, 101, 187, 0, 0, 0, 1, 0, 0);
      }
    }
  }
  p.air = 0;
  if (IsPlayerSlot(slot)) p.popupOffset = 0;  // the bounce of a falling hit may be used again
  p.jump = 0;
  p.ySpeed = 0;
}

void PushUpOutOfGround(int slot, EntityRecord& p) {
  for (int third = 0; third < 3; ++third) {
    for (int step = 0; step < 64; ++step) {
      double x = TruncToInt(p.x);
      if (third == 1) x -= p.bodyLeft / 3;
      if (third == 2) x += p.bodyRight / 3;
      if (!Probe(slot, x, p.y + p.bodyBottom, TILE_ENTITY_PROBE)) break;
      p.y -= 1;
    }
  }
}

bool TouchesHazard(int slot, const EntityRecord& p) {
  bool contact = false;
  if (p.air <= 1) {
    double feet = p.y + 1.01 * p.bodyBottom;
    contact |= Probe(slot, p.x, feet, TILE_HAZARD);
    contact |= Probe(slot, p.x + 16, feet, TILE_HAZARD);
    contact |= Probe(slot, p.x - 16, feet, TILE_HAZARD);
  }
  if (p.ySpeed < 0) contact |= Probe(slot, p.x, p.y - 1.005 * p.bodyTop, TILE_HAZARD);
  if (p.xSpeed < 0) contact |= Probe(slot, p.x - 1.025 * p.bodyLeft, p.y, TILE_HAZARD);
  if (p.xSpeed > 0) contact |= Probe(slot, p.x + 1.025 * p.bodyRight, p.y, TILE_HAZARD);
  return contact;
}

// The hazard damage as a negative number, truncated after every factor.
int HazardDamage(int slot, const EntityRecord& p) {
  int column = FloorDiv64(p.x);
  int rowAbove = FloorDiv64(p.y + 1.25 * p.bodyBottom) - 1;
  int d = GetEventCell(column, rowAbove) == kStrongHazardMark ? -120 : -50;
  switch (saveRecord.backgroundId) {
    case 14:
      d = TruncToInt(d * 2.5);
      break;
    case 84:
    case 89:
      d = -2500;
      break;
    case 104:
      d = -9999;
      break;
    default:
      break;
  }
  // The easier the game, the more two-thirds factors apply.
  for (int level = 0; level <= 2; ++level) {
    if (saveRecord.difficulty <= level) d = d * 2 / 3;
  }
  if (slot >= 4) d = TruncToInt(d * 0.4);
  int n = saveRecord.items[32];
  if (n > 0) d = TruncToInt(d * (1 - 0.2 * n));
  return d;
}

void ApplyHazard(int slot, EntityRecord& p) {
  if (!TouchesHazard(slot, p)) return;
  if (GetEventTileAt(TruncToInt(p.x), TruncToInt(p.y)) == kDeathZone) return;
  if (p.godMode > 0) return;
  int d = HazardDamage(slot, p);
  if (p.typeCode == 1 && p.atkF >= 401 && p.atkF <= 500) return;
  // Enough of item 32 leaves nothing to take; a hit of 0 or more is no
  // terrain hit at all.
  if (d >= 0) return;
  if (IsPlayerSlot(slot)) {
    // A stored counter may hold anything: it wraps like the 32-bit value it is.
    std::int32_t& counter = saveRecord.achievementCounters[1];
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) - static_cast<std::uint32_t>(d));
  }
  ResolveHit(slot, d, 0);
}

void StopHeadUnderCeiling(int slot, EntityRecord& p) {
  double head = p.y - p.bodyTop;
  if (ProbeAcross(slot, p, head, TILE_SOLID)) p.ceilingHit = 1;
  if (p.ceilingHit == 1 && p.air >= 1 && p.ySpeed < 0) {
    p.ySpeed = 0;
    int r = FloorDiv64(TruncToInt(head));
    p.y = p.bodyTop + 64.0 * (r + 1);
  }
}

void RunSlideTimer(EntityRecord& p) {
  if (p.slideTimer < 0) p.slideTimer += 1;
  if (p.wallKickLock > 0) p.wallKickLock -= 1;
  if (p.slideTimer > 0) {
    p.slideTimer -= 1;
    if (p.slideTimer == 0) p.slideTimer = -6;  // the cooldown
    if (p.slideTimer <= 5) p.xSpeed *= 0.6;
    // Held against the generic step's easing by one per step.
    p.pushY = MoveFurtherFromZero(p.pushY);
    p.pushX = MoveFurtherFromZero(p.pushX);
  }
  if (p.ceilingHit == 1 && p.slideTimer == 6) p.slideTimer = 7;  // no slide ends under a ceiling
}

// One side's wall probe and push-out: side -1 is the left (body edge
// x - bodyLeft, pushed right), +1 the right (x + bodyRight, pushed left).
// Only the right side stops its last two loops after 64 steps; on the left
// they run until the map edge.
bool PushOutOfWall(int slot, EntityRecord& p, int side, bool pushOut) {
  int& wall = side < 0 ? p.wallLeft : p.wallRight;
  auto edge = [&] { return side < 0 ? p.x - p.bodyLeft : p.x + p.bodyRight; };
  if (p.altWallProbe == 0 && Probe(slot, edge(), p.y + p.bodyBottom / 1.35, TILE_SOLID)) wall = 2;
  if (!pushOut) return false;
  bool blocked = false;
  for (int step = 0; step < 64 && Probe(slot, edge(), p.y, TILE_SOLID); ++step) {
    p.x -= side;
    if (p.altWallProbe == 1) wall = 2;
    if (p.slideTimer > 0 && Probe(slot, p.x, p.y - p.bodyTop / 2, TILE_SOLID)) blocked = true;
  }
  // The tile test finds no wall past the map's edge, so the left loops end.
  const bool limited = side > 0;
  for (int step = 0; (!limited || step < 64) && Probe(slot, edge(), p.y + 0.2 * p.spriteSize, TILE_SOLID); ++step) {
    p.x -= side;
  }
  for (int step = 0;
       (!limited || step < 64) && Probe(slot, edge(), p.y - 0.2 * p.spriteSize, TILE_SOLID) && p.slideTimer <= 0;
       ++step) {
    p.x -= side;
  }
  return blocked;
}

}  // namespace

void RunTerrainPass(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& p = *entity;
  bool pushOut = p.noTerrain != 2;

  if (slot == 0 && roomChangeTimer == 0 && missionActive <= 0) PickUpItem(p);

  if (ProbeAcross(slot, p, p.y + p.bodyBottom, TILE_ENTITY_PROBE)) p.grounded = 1;
  if (p.grounded == 1 && p.ySpeed >= 0) Land(slot, p);
  if (p.grounded == 0 && p.air == 0) {
    p.air = 1;  // walked off a ledge
    p.ySpeed = 0;
  }
  if (p.fallFrames > 3 && p.jump == 0) p.jump = 1;
  if (pushOut) PushUpOutOfGround(slot, p);
  if (Probe(slot, p.x, p.y + 1.25 * p.bodyBottom, TILE_ENTITY_PROBE) && p.ySpeed > 0 && p.air > 0) p.jump = 0;

  ApplyHazard(slot, p);
  StopHeadUnderCeiling(slot, p);
  RunSlideTimer(p);

  bool blocked = PushOutOfWall(slot, p, -1, pushOut);
  blocked |= PushOutOfWall(slot, p, +1, pushOut);
  if (p.slideTimer > 0 && Probe(slot, p.x, p.y - p.bodyTop / 2, TILE_SOLID) && p.air <= 0 &&
      (p.wallLeft >= 2 || p.wallRight >= 2)) {
    blocked = true;
  }
  if (blocked) {
    // A slide that runs into a wall under a low ceiling turns around.
    p.facing = p.facing == 0 ? 1 : 0;
    p.xSpeed = 0;
    p.pushX = Negate(p.pushX);
    p.pushY = Negate(p.pushY);
  }
  p.y = TruncToInt(p.y);
}
