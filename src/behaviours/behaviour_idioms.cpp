// The shared words of the behaviours.
#include "behaviours/behaviour_idioms.h"

#include <algorithm>

#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/motion_operations.h"
#include "world/world.h"

// The scale is read from the entity and multiplied in here, so a unit that already contains it
// applies it twice. Unit 3 at scale 1 turns a top of 14 into 42.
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

void SetSmallBody(EntityRecord& e) {
  // The unit passed already holds the scale, so the extents grow with its square: with sizeUnit 3
  // and scale 2 the top is 14 x 6 x 2 = 168.
  SetCompactExtents(e, sizeUnit / 3 * 3 * e.scale, {14, 14, 10, 10, 3, 6});
  // Has to come second, because it replaces the spriteSize just set: at scale 1 and sizeUnit 3,
  // 128 instead of 192.
  SetSpriteFromFactor(e, 2);
}

// Other ids keep their scale. Call it before the extents are computed, since those read the scale.
void ApplyLargeForm(EntityRecord& e) {
  if (e.id == 5) e.scale = 1.33;
  if (e.id == 6) e.scale = 1.66;
  if (e.id == 7) e.scale = 2.25;
}

// The floor holds up to a scale of about 1.8; the 2.25 form gets 1.2375.
double JumpFactor(const EntityRecord& e) { return std::max(1.0, e.scale * 0.55); }

void TurnAtWalls(int slot, bool reverseSpeed) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  // Two tests in a row: between two walls an entity facing left turns twice.
  if (e->wallRight > 0 && e->facing == 0) {
    if (reverseSpeed) e->xSpeed = -e->xSpeed;
    TurnAround(slot);
  }
  if (e->wallLeft > 0 && e->facing == 1) {
    if (reverseSpeed) e->xSpeed = -e->xSpeed;
    TurnAround(slot);
  }
}

int DistanceXToHeroine(const EntityRecord& e) {
  return AbsDiff(TruncToInt(e.x), TruncToInt(EntityView(HEROINE_SLOT).x));
}

bool IsEntityOnScreen(const EntityRecord& e) {
  return IsOnScreen(1, 1, TruncToInt(e.x + camX), TruncToInt(e.y + camY));
}

// Only fills in the arguments; no bullet exists until the caller spawns them.
EffectArgs EnemyBullet(int slot, double strength, double x, double y, double size, double speed, double angle,
                       int visual, int layer, int pattern) {
  EffectArgs a;
  a.strength = strength;
  a.owner = slot;
  a.side = 2;
  a.x = x;
  a.y = y;
  a.size = size;
  a.speed = speed;
  a.angle = angle;
  a.type = EFFECT_PATTERN;
  a.visual = visual;
  a.layer = layer;
  a.pattern = pattern;
  return a;
}
