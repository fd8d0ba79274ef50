// Hopping enemies: small ground enemies that move in a series of hops; two
// of them throw lobbed bullets.
#include <initializer_list>

#include "behaviours/behaviour_idioms.h"
#include "behaviours/behaviours.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "world/world.h"

namespace {

// What a thrower's lobbed bullets share: 13 px ahead of it (a negative ahead:
// behind it), 5 px below its centre, speed 1.0 at 270 degrees.
struct LobbedThrow {
  double ahead;
  double strength;
  double size;
  int visual;
  int layer;
  int pattern;
  int paramD;
};

// paramE is the horizontal throw, already signed.
void ThrowLobbedBullet(int slot, const EntityRecord& e, const LobbedThrow& t, int paramE) {
  EffectArgs a;
  a.strength = t.strength;
  a.owner = slot;
  a.side = 2;
  a.x = FacesRight(e) ? e.x + t.ahead : e.x - t.ahead;
  a.y = e.y + 5;
  a.size = t.size;
  a.speed = 1.0;
  a.angle = 270;
  a.type = EFFECT_PATTERN;
  a.visual = t.visual;
  a.layer = t.layer;
  a.pattern = t.pattern;
  a.paramD = t.paramD;
  a.paramE = paramE;
  Spawn(a);
}

// The throw of a bullet thrown forward: positive facing right.
int Forward(const EntityRecord& e, int v) { return FacesRight(e) ? v : -v; }

void Shoot1111(int slot, EntityRecord& e) {
  if (e.id < 2 && At(e.time, 211)) {
    PlaySoundAtEntity(slot, 65, 1.0);
    ThrowLobbedBullet(slot, e, {13, 8, 2.0, 91, 4, 4546, 0}, Forward(e, 2700 + RandomInt(0, 1500)));
  }
  if (e.id == 2 && At(e.time, 204)) {
    PlaySoundAtEntity(slot, 65, 1.0);
    for (int k = 0; k < 4; ++k) {
      ThrowLobbedBullet(slot, e, {13, 17, 2.0, 91, 4, 4547, 0}, Forward(e, 3500 + RandomInt(0, 3500)));
    }
  }
}

// Type 1098 throws behind itself while it walks: single bullets (variant 1)
// or bursts of four, one burst per 30 steps (variant 2).
void Shoot1098(int slot, EntityRecord& e) {
  const int t = e.time;
  if (e.id == 1 && Every(t, 16)) {
    PlaySoundAtEntity(slot, 65, 1.5);
    ThrowLobbedBullet(slot, e, {-13, 18, 2.5, 95, 2, 4546, 999}, Forward(e, -1500));
  }
  if (e.id == 2 && t % 30 <= 10 && Every(t, 3) && t > 83) {
    PlaySoundAtEntity(slot, 65, 1.75);
    ThrowLobbedBullet(slot, e, {-13, 28, 0.25, 42, 2, 4546, 9993}, Forward(e, -1500));
  }
}

}  // namespace

void UpdateEnemy1096(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  ApplyLargeForm(e);
  SetCompactExtents(e, sizeUnit / 3 * 3 * e.scale, {14, 14, 10, 10, 3, 3});
  if (e.id > 4) {
    e.hitWidth = TruncToInt(10 * sizeUnit * e.scale);
    e.hitHeight = TruncToInt(8 * sizeUnit * e.scale);
    e.hitOffsetY = 12 * e.id;
    e.solid = 0;
  }
  SetSpriteFromFactor(e, 2);
  if (IsPlayerSlot(slot)) return;

  const double j = JumpFactor(e);
  if (At(e.time, 10)) {
    FacePlayer(slot);
    if (e.id2 == 1 && e.air <= 1) {
      StartJump(slot, j * 10);
    } else if (e.air <= 1) {
      StartJump(slot, (RandomInt(0, 400) * 0.01 + 10) * j);
    }
  }
  if (In(e.time, 11, 39) && e.air > 1) SetForwardVelocity(slot, 2.7);
  if (e.time >= 41 && e.air > 1) SetForwardVelocity(slot, 1.0);
  if (In(e.time, 41, 189)) {
    e.time += RandomInt(0, 2);
    if (e.air <= 1 && Every(e.time, 5)) StartJump(slot, 7);
  }
  if (e.typeCode != 1111) {
    if (At(e.time, 200)) e.time = RandomInt(0, 3) == 3 ? -50 : 0;  // now and then a longer rest
    return;
  }
  if (At(e.time, 190)) FacePlayer(slot);
  if ((e.id < 2 && At(e.time, 200)) || (e.id == 2 && At(e.time, 193))) e.atkF = 101;
  Shoot1111(slot, e);
  if (At(e.time, 238)) e.atkF = 0;
  if (At(e.time, 245)) e.time = RandomInt(0, 50);
}

void UpdateEnemy1098(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  ApplyLargeForm(e);
  sizeUnit = 3 * e.scale;
  SetBodyExtents(slot);
  if (e.id > 4) {
    e.hitWidth = TruncToInt(8 * sizeUnit * e.scale);
    e.hitHeight = TruncToInt(4 * sizeUnit * e.scale);
    e.hitOffsetY = 130;
  }
  sizeUnit = 2.5 * e.scale;
  e.spriteSize = 64 * sizeUnit * e.scale;
  e.gravity = 0.33;
  e.altWallProbe = 1;
  if (e.id == 2) e.super = -2;
  if (IsPlayerSlot(slot)) return;

  const double j = JumpFactor(e);
  e.solid = 1;  // it pushes the others while it waits and jumps
  if (e.time < 75) e.time += RandomInt(1, 5);
  if (At(e.time, 80) && e.air <= 1) StartJump(slot, j * 7.5);
  if (In(e.time, 80, 999) && e.air > 1) SetForwardVelocity(slot, e.id == 2 ? 0.33 : 0.5);
  if (e.time > 87 && e.air <= 1) e.atkF = 101;
  if (In(e.time, 85, 999) && e.atkF > 100) {
    e.solid = 0;
    TurnAtWalls(slot);
    AddForwardVelocity(slot, 1.9);
    Shoot1098(slot, e);
  }
  if (In(e.time, 250, 999) && e.air == 0) {
    StartJump(slot, j * 10);
    e.atkF = 0;
    e.time = 1000;
  }
  if (e.time >= 250 && e.air > 1) SetForwardVelocity(slot, 3.85);
  if (e.time >= 1011) {
    e.solid = 0;
    e.atkF = 201;
    if (e.air == 0 && e.time > 1150) {
      e.time = 0;
      e.atkF = 0;
      FacePlayer(slot);
    }
  }
}

void UpdateEnemy1103(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  // The unit comes from the scale before the large form sets it.
  sizeUnit = MarkedSizeUnit(e, 2);
  ApplyLargeForm(e);
  SetCompactExtents(e, sizeUnit, {15, 15, 10, 10, 6, 6});
  if (e.id > 4) {
    e.hitWidth = TruncToInt(10 * sizeUnit * e.scale);
    e.hitHeight = TruncToInt(3 * sizeUnit * e.scale);
    e.hitOffsetY = 24;
    e.solid = 0;
  }
  if (IsPlayerSlot(slot)) return;

  // A 1105 near defeat splits in two once: the other half and itself stay
  // small; a full table still refills and marks it.
  if (e.typeCode == 1105 && e.id == 0 && e.aiValues[4] <= 0 && GetHpRatio(slot) < 0.1) {
    const int half = SpawnEntity(1105, TruncToInt(e.x), TruncToInt(e.y), 4);
    if (half >= 4) {
      if (EntityRecord* other = EntityPtr(half)) other->aiValues[4] = 1.0;
    }
    e.aiValues[4] = 1.0;
    e.hp = e.maxHp;
  }
  if (e.aiValues[4] == 1.0) e.gravity = 0.5;
  if (e.id == 2) e.gravity = 0.41;
  if (e.time >= 11 && e.air > 1) {
    const double v = e.typeCode == 1105 ? 4.9 : (e.id == 2 ? 1.3 : 4.0);
    SetForwardVelocity(slot, v);
  }
  if (Every(e.time, 5, 11, 149) && e.air == 0) {
    const bool wall = e.wallRight > 0 || e.wallLeft > 0;  // a higher hop clears it
    StartJump(slot, JumpFactor(e) * (wall ? 19 : 10));
    FacePlayer(slot);
  }
  if (e.time > 200) e.time = RandomInt(0, 9);
}

void UpdateEnemy1102(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  e.layer = 8;
  if (IsPlayerSlot(slot)) return;

  if (At(e.time, 10)) FacePlayer(slot);
  if (e.time >= 11 && e.air > 1) SetForwardVelocity(slot, 1.0);
  if (Every(e.time, 5, 11, 109) && e.air <= 1) StartJump(slot, 6);
  if (e.time >= 140) {
    e.noTerrain = 1;  // from here on it flies through walls
    e.gravity = 0;
  }
  if (At(e.time, 149)) e.ySpeed = 0;
  if (In(e.time, 150, 999)) {
    AddVelocityY(slot, -1);
    AddForwardVelocity(slot, 1);
    e.atkF = 1;
    if (e.time > 159) e.time = 999;
  }
  if (e.time >= 1000) {
    ClampVelocity(slot, 15);
    if (IsOnScreen(1, 1, TruncToInt(e.x + camX), TruncToInt(e.y + camY))) {
      AddVelocityY(slot, e.y < EntityView(HEROINE_SLOT).y ? 1 : -1);
    }
    AddVelocityX(slot, FacesRight(e) ? 1.25 : -1.25);
  }
}

void UpdateEnemy1145(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  SetSmallBody(e);
  if (IsPlayerSlot(slot)) return;

  if (At(e.time, 10)) FacePlayer(slot);
  if (In(e.time, 11, 39)) {
    Hold(e.time, 11, 39, 35);
    // It lurks until the heroine is in the air above it or far above it.
    const EntityRecord& heroine = EntityView(HEROINE_SLOT);
    if ((heroine.air > 1 && heroine.y < e.y) || e.y > heroine.y + 96) {
      StartJump(slot, ById(4, e.id, 16));
      e.time = 100;
    }
  }
  if (e.time > 150) e.time = 0;
}

void RegisterHoppingEnemies() {
  for (int type : {1001, 1096, 1111}) RegisterBehaviour(type, UpdateEnemy1096);
  RegisterBehaviour(1098, UpdateEnemy1098);
  RegisterBehaviour(1103, UpdateEnemy1103);
  RegisterBehaviour(1105, UpdateEnemy1103);
  RegisterBehaviour(1102, UpdateEnemy1102);
  RegisterBehaviour(1145, UpdateEnemy1145);
}
