// What effects do to the entities around them (slow fields, stun bursts,
// status columns) and the aiming of an effect's heading at an entity.
#include <cmath>
#include <cstdint>

#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"

namespace {

constexpr int kStunBurst = -4;
// turnSide after a turn toward growing angles (a radian's whole degrees);
// 0 after a turn the other way.
constexpr int kTurnedClockwise = 57;

struct SlotRange {
  int first;
  int last;
};

SlotRange SlotsOfSide(int side) {
  if (side == 1) return {4, 98};
  if (side == 0) return {0, 98};
  return {0, 3};
}

bool EventRunning() { return eventId > 0; }

// The heading in whole degrees folded by (h + 720) mod 360 with C's sign;
// headings are never wrapped, so the sum is taken in 64 bits.
std::int64_t FoldedDegrees(double degrees) { return (static_cast<std::int64_t>(TruncToInt(degrees)) + 720) % 360; }

bool TurnEffectTowardPoint(int effect, int degrees, double targetX, double targetY) {
  EffectRecord* e = EffectPtr(effect);
  if (e == nullptr) return false;
  const double c = std::cos(DegToRad(e->angle));
  const double s = std::sin(DegToRad(e->angle));
  const double k = (targetX - e->x) * s - (targetY - e->y) * c;
  // k below 0: the target lies clockwise of the heading.
  e->angle += k < 0 ? static_cast<double>(degrees) : -static_cast<double>(degrees);
  const int side = k < 0 ? kTurnedClockwise : 0;
  if (side == e->turnSide) return false;
  e->turnSide = side;
  return true;
}

}  // namespace

void ApplyAreaSlow(int x, int y, int side, double power, double radius) {
  if (EventRunning()) return;
  const SlotRange slots = SlotsOfSide(side);
  // Empty slots are visited too: only the distance decides.
  for (int slot = slots.first; slot <= slots.last; ++slot) {
    EntityRecord& entity = entityTable[slot];
    const double d = PointDistance(x, y, entity.x, entity.y);
    if (!(d < radius)) continue;
    if (power == kStunBurst) {
      SetStatusEffect(0, slot, 0, 5);
      SetStatusEffect(0, slot, 5, slot >= 4 ? 1400 : 250);
    } else if (power > 0 && entity.teleportTimer < 69 && entity.slowMo >= 0) {
      // power + 2 at the centre down to 2 at the rim; the factor only rises.
      const double slow = power + 2 - power * d / radius;
      if (entity.slowMo < slow) entity.slowMo = slow;
    }
  }
}

void ApplyColumnStatus(int x, int status, int halfWidth, int frames) {
  if (EventRunning()) return;
  for (int slot = 0; slot <= 3; ++slot) {
    if (halfWidth > std::fabs(x - entityTable[slot].x)) SetStatusEffect(1, slot, status, frames);
  }
  if (stgTime <= 0) return;
  FindLiveEffect([&](int, EffectRecord& e) {
    if (e.owner >= 4 && halfWidth > std::fabs(x - e.x) && e.speed > 2.75) e.speed -= 0.65;
    return false;
  });
}

bool IsEffectAimedAtEntity(int effect, int tolerance, int entity) {
  const std::int64_t toward = FoldedDegrees(AngleEffectToEntity(effect, entity));
  const std::int64_t heading = FoldedDegrees(EffectView(effect).angle);
  const std::int64_t d = toward - heading;
  return -static_cast<std::int64_t>(tolerance) <= d && d <= tolerance;
}

bool TurnEffectTowardEntity(int effect, int degrees, int entity) {
  const EntityRecord& target = EntityView(entity);
  return TurnEffectTowardPoint(effect, degrees, target.x, target.y);
}

bool TurnEffectTowardPlayer(int effect, int degrees) { return TurnEffectTowardEntity(effect, degrees, 0); }
