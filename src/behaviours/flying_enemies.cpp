// Flying enemies: they ignore gravity and either set their velocities every
// step or hand their motion to the generic step (move mode 4: along ang at
// moveSpeed). A diver that also comes as a fire dropper, a bouncer, a
// swooper, a bobber and a homing floater.
#include <cstdint>

#include "behaviours/behaviour_idioms.h"
#include "behaviours/behaviours.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "world/world.h"

namespace {

const EntityRecord& Heroine() { return EntityView(HEROINE_SLOT); }

// The swooper and the bobber float through walls, armoured but hit hard.
void Float(EntityRecord& e) {
  e.gravity = 0;
  e.super = -2;
  e.hitDamageScale = 3.0;
  e.noTerrain = 1;
}

// Variant 0 hovers beside and above the heroine, then dives diagonally
// until it meets terrain.
void Dive1099(int slot, EntityRecord& e) {
  const EntityRecord& heroine = Heroine();
  e.moveMode = 0;
  e.gravity = 0;
  if (e.time < 2) {
    e.ySpeed = 0;
    e.aiValues[6] = RandomInt(0, 1);
  }
  if (e.time <= 100) {
    e.aiValues[3] = e.aiValues[6] == 1 ? heroine.x - 192 : heroine.x + 192;
    e.aiValues[4] = heroine.y - 192;
    ClampVelocity(slot, 4);
    if (e.aiValues[3] < e.x) AddVelocityX(slot, -2);
    if (e.aiValues[3] > e.x) AddVelocityX(slot, 2);
    if (e.aiValues[4] < e.y) AddVelocityY(slot, -2);
    if (e.aiValues[4] > e.y) AddVelocityY(slot, 2);
    FacePlayer(slot);
  }
  if (e.time < 101) return;
  e.xSpeed = 0;
  e.ySpeed = 0;
  if (At(e.time, 105)) {
    // Already touching terrain: no room to dive, approach again.
    const bool touching = e.wallLeft != 0 || e.wallRight != 0 || e.ceilingHit != 0 || e.grounded != 0;
    if (touching) {
      e.time = 0;
    } else {
      e.atkF = 101;
    }
  }
  if (In(e.time, 123, 998)) {
    AddVelocityY(slot, 8);
    AddVelocityX(slot, FacesRight(e) ? 8 : -8);
    if (e.wallLeft > 0 || e.wallRight > 0 || e.ceilingHit == 1 || e.grounded == 1) {
      e.time = 999;  // it stops where it hit
      e.atkF = 0;
    }
  }
  if (At(e.time, 1010)) e.time = 0;
}

// Variant 1 steers by two decaying drives to a line high above the heroine
// and pours a column of fire.
void FireColumn1099(int slot, EntityRecord& e) {
  const EntityRecord& heroine = Heroine();
  e.moveMode = 0;
  e.gravity = 0;
  e.ySpeed = e.aiValues[4] / 3;
  AddVelocityX(slot, e.aiValues[5] * 0.0625);
  if (e.time < 220) e.time += RandomInt(0, 2);
  if (e.time < 270) {
    if (e.x < heroine.x && e.aiValues[5] < 100) e.aiValues[5] += 1;
    if (e.x > heroine.x && e.aiValues[5] > -100) e.aiValues[5] -= 1;
    const double line = heroine.y - 239.36;
    if (e.y < line && e.aiValues[4] < 170) e.aiValues[4] += 1.4;
    if (e.y > line && e.aiValues[4] > -170) e.aiValues[4] -= 1.4;
  }
  if (In(e.time, 221, 309)) {
    EffectArgs fire = EnemyBullet(slot, 23, e.x, e.y + 6, 1.6, 18, 90, 45, 4, 3447710);
    fire.paramA = 1;
    fire.paramC = 255;
    fire.paramD = 133;
    fire.paramE = 6;
    Spawn(fire);
  }
  if (At(e.time, 325)) {
    e.aiValues[0] += 1;
    e.time = 0;
  }
  e.aiValues[5] *= 0.966;
  e.aiValues[4] *= 0.8;
}

// A solid tile at the truncated point, or the point past a view edge.
bool SolidAt(int slot, double x, double y) { return TestTileCollision(TruncToInt(x), TruncToInt(y), 0, slot, TILE_SOLID); }
// The view edges are world coordinates; a far-off point saturates, so the
// comparisons run in 64 bits.
bool PastRight(double x) { return std::int64_t{TruncToInt(x)} >= std::int64_t{1280} - camX; }
bool PastLeft(double x) { return std::int64_t{TruncToInt(x)} <= -std::int64_t{camX}; }
bool PastBottom(double y) { return std::int64_t{TruncToInt(y)} >= std::int64_t{720} - camY; }
bool PastTop(double y) { return std::int64_t{TruncToInt(y)} <= -std::int64_t{camY}; }

// The two bounce tests of a diagonal heading, 22 px out: the horizontal one
// first, then the vertical one; each hit turns the heading and starts the
// cooldown, and when both hit the second heading stays.
struct BounceRow {
  int heading;
  int dx;
  int turnX;  // the heading after a hit to the side
  int dy;
  int turnY;  // the heading after a hit above or below
};
constexpr BounceRow kBounces[] = {
    {45, 22, 135, 22, 315},
    {135, -22, 45, 22, 225},
    {225, -22, 315, -22, 135},
    {315, 22, 225, -22, 45},
};

void Bounce1146(int slot, EntityRecord& e) {
  for (const BounceRow& row : kBounces) {
    if (row.heading != e.ang) continue;
    const double x = e.x + row.dx, y = e.y + row.dy;
    if (SolidAt(slot, x, e.y) || (row.dx > 0 ? PastRight(x) : PastLeft(x))) {
      e.aiValues[0] = 10;
      e.ang = row.turnX;
    }
    if (SolidAt(slot, e.x, y) || (row.dy > 0 ? PastBottom(y) : PastTop(y))) {
      e.aiValues[0] = 10;
      e.ang = row.turnY;
    }
    return;
  }
}

}  // namespace

void UpdateEnemy1099(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  SetCompactExtents(e, sizeUnit / 3 * 2 * e.scale, {14, 14, 10, 10, 3, 6});
  e.solid = 0;
  if (IsPlayerSlot(slot)) return;
  if (e.id == 0) Dive1099(slot, e);
  if (e.id == 1) FireColumn1099(slot, e);
}

void UpdateEnemy1146(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  SetSmallBody(e);
  if (IsPlayerSlot(slot)) return;

  e.moveMode = 4;
  e.facing = 0;
  e.gravity = 0;
  e.solid = 0;
  e.ySpeed = 0;
  e.noTerrain = 1;
  if (e.id == 0) e.moveSpeed = 4.75;
  if (e.id == 1) e.moveSpeed = 7.0;
  if (e.id == 2) e.moveSpeed = 3.5;
  if (e.id == 3 && e.time <= 4) e.moveSpeed = 5.5;
  if (At(e.time, 2)) {
    // A diagonal toward the heroine's side.
    if (e.x > Heroine().x) {
      e.ang = RandomInt(1, 2) * 90 + 45;
    } else {
      e.ang = RandomInt(0, 1) == 1 ? 45 : 315;
    }
  }
  if (In(e.time, 11, 39)) {
    Hold(e.time, 11, 39, 35);
    if (e.aiValues[0] > 0) {
      if (e.id == 3) e.moveSpeed = RandomInt(400, 800) * 0.01;
      e.aiValues[0] -= 3;
    } else {
      Bounce1146(slot, e);
    }
    if (e.aiValues[0] > 0 && e.aiValues[0] < 4) e.noTerrain = 0;
  }
}

void UpdateEnemy1108(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  sizeUnit = MarkedSizeUnit(e, 3);
  SetCompactExtents(e, sizeUnit, {15, 15, 10, 10, 2, 4});
  e.layer = 8;
  if (IsPlayerSlot(slot)) return;

  const EntityRecord& heroine = Heroine();
  Float(e);
  e.layer = 7;
  if (e.time < 2) {
    e.aiValues[4] = e.y;
    e.ySpeed = 0;
    e.time = RandomInt(5, 30);
  }
  if (e.atkF < 100) SetForwardVelocity(slot, 11);
  if (e.atkF > 100) SetForwardVelocity(slot, 5);
  if (DistanceXToHeroine(e) < 320 && heroine.y > e.y) e.atkF = 101;  // she is below: swoop
  if (e.time < 1000 && e.atkF > 100) {
    e.aiValues[5] += 0.95;
    if (e.y + 192 > heroine.y && e.aiValues[5] > 16) e.time = 1000;
  }
  if (e.time > 1000) {  // pulling up, and climbing on for good
    e.aiValues[5] -= 0.95;
    e.atkF = 201;
  }
  e.y += e.aiValues[5];
}

void UpdateEnemy1106(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  sizeUnit = MarkedSizeUnit(e, 2);
  SetCompactExtents(e, sizeUnit, {15, 15, 10, 10, 2, 4});
  e.solid = 0;
  if (IsPlayerSlot(slot)) return;

  Float(e);
  e.ySpeed = 0;
  e.layer = 4;
  if (e.time < 2) {
    e.aiValues[4] = e.y;
    e.time = RandomInt(5, 30);
  }
  if (At(e.time, 4)) FacePlayer(slot);
  const double rise = In(e.time, 5, 169) ? -97 : 0;
  if (At(e.time, 70)) e.atkF = 101;
  e.y += (e.aiValues[4] + rise - e.y) * 0.1;  // 10 % of the way a step
  if (e.time > 262) {  // the next cycle, without the spawn wait
    e.time = 3;
    e.atkF = 0;
  }
}

void UpdateEnemy1101(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  sizeUnit = 2.5 * e.scale;
  SetCompactExtents(e, sizeUnit, {15, 15, 2, 2, 2, 2});
  e.super = -2;
  if (IsPlayerSlot(slot)) return;

  e.noTerrain = 1;
  e.solid = 0;
  e.moveMode = 4;
  e.ySpeed = 0;
  e.gravity = 0;
  e.ang = TruncToInt(GetAngleToPlayer(slot));
  e.moveSpeed = 3.0;
}

void RegisterFlyingEnemies() {
  RegisterBehaviour(1099, UpdateEnemy1099);
  RegisterBehaviour(1146, UpdateEnemy1146);
  RegisterBehaviour(1108, UpdateEnemy1108);
  RegisterBehaviour(1106, UpdateEnemy1106);
  RegisterBehaviour(1101, UpdateEnemy1101);
}
