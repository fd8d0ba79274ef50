// The words every behaviour is written in: body set-ups, the large forms,
// the jump factor, turning at walls and the timeline words on the clock
// (At, In, Every of core/timeline.h read EntityRecord.time the same way).
#pragma once

#include <cstdint>

#include "core/timeline.h"
#include "effects/effects.h"
#include "entities/entities.h"

// The six numbers of a compact body: top, bottom, left, right, and the
// contact box's half width and height, each times unit x scale.
struct BodyExtents {
  double top, bottom, left, right, width, height;
};

// Compact extents with unit u: spriteSize 64 u scale, the body and contact
// box each trunc(n x u x scale).
void SetCompactExtents(EntityRecord& e, double u, const BodyExtents& body);
// The unit n x scale, or 1 x scale for an entity marked small (aiValues[4]
// exactly 1.0).
inline double MarkedSizeUnit(const EntityRecord& e, double n) { return (e.aiValues[4] == 1.0 ? 1 : n) * e.scale; }
// The common small body: compact extents of unit sizeUnit / 3 x 3 x scale
// with (14, 14, 10, 10, 3, 6), the sprite from factor 2.
void SetSmallBody(EntityRecord& e);
// "Sprite from factor f": the drawn size again, as 64 x (sizeUnit / 3 x f x
// scale) x scale.
void SetSpriteFromFactor(EntityRecord& e, double f);
// Variants 5, 6 and 7 are the large forms: scale 1.33, 1.66 and 2.25.
void ApplyLargeForm(EntityRecord& e);
// The hoppers' jump factor: scale x 0.55, at least 1.0.
double JumpFactor(const EntityRecord& e);
// A walker turns at a wall ahead: wallRight while facing left is tested
// before wallLeft while facing right, both in the same step. With
// reverseSpeed each turn first sends xSpeed the other way.
void TurnAtWalls(int slot, bool reverseSpeed = false);
// The horizontal distance to the heroine in whole pixels (both positions
// truncated; a position far off saturates instead of wrapping).
int DistanceXToHeroine(const EntityRecord& e);
// The entity is on screen (the 1 x 1 screen test at its truncated screen
// position).
bool IsEntityOnScreen(const EntityRecord& e);
// A scripted bullet (type 21) of the entity's, harmful to the heroine (side
// 2), life 255; the parameters A, C, D and E 0 unless the caller sets them.
EffectArgs EnemyBullet(int slot, double strength, double x, double y, double size, double speed, double angle,
                       int visual, int layer, int pattern);
// a x id + b in wrapping 32-bit arithmetic: an id from the map may lie far
// outside its few variants.
inline int ById(int a, int id, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(id) +
                          static_cast<std::uint32_t>(b));
}
// Holding: while the clock is within a..b it is put back to n, so the entity
// waits there (the clock reads n + 1 at its next step and is put back).
inline void Hold(int& clock, int a, int b, int n) {
  if (In(clock, a, b)) clock = n;
}
// The entity faces right.
inline bool FacesRight(const EntityRecord& e) { return e.facing == 1; }
