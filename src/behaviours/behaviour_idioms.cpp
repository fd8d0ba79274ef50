// The shared words of the behaviours.
#include "behaviours/behaviour_idioms.h"

#include <algorithm>

#include "core/math_random.h"
#include "entities/motion_operations.h"

void SetCompactExtents(EntityRecord& e, double u, const BodyExtents& body) {
  const double s = e.scale;
  e.spriteSize = 64 * u * s;
  e.bodyTop = TruncToInt(body.top * u * s);
  e.bodyBottom = TruncToInt(body.bottom * u * s);
  e.bodyLeft = TruncToInt(body.left * u * s);
  e.bodyRight = TruncToInt(body.right * u * s);
  e.hitWidth = TruncToInt(body.width * u * s);
  e.hitHeight = TruncToInt(body.height * u * s);
}

void SetSpriteFromFactor(EntityRecord& e, double f) { e.spriteSize = 64 * (sizeUnit / 3 * f * e.scale) * e.scale; }

void ApplyLargeForm(EntityRecord& e) {
  if (e.id == 5) e.scale = 1.33;
  if (e.id == 6) e.scale = 1.66;
  if (e.id == 7) e.scale = 2.25;
}

double JumpFactor(const EntityRecord& e) { return std::max(1.0, e.scale * 0.55); }

void TurnAtWalls(int slot) {
  // Two tests in a row: between two walls an entity facing left turns twice.
  if (EntityView(slot).wallRight > 0 && EntityView(slot).facing == 0) TurnAround(slot);
  if (EntityView(slot).wallLeft > 0 && EntityView(slot).facing == 1) TurnAround(slot);
}
