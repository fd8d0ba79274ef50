// Walking and leaping enemies: ground enemies that walk at the heroine and
// attack with a leap, a glide and drop, or a charge; the giant 1141 of a
// random size hops back and takes long leaps.
#include "behaviours/behaviour_idioms.h"
#include "behaviours/behaviours.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"

namespace {

// The landing burst of a 1130 of variant 1: seven fan shots thrown up, each
// with its sound (a repeat within four frames is refused) and its own draws.
void BurstOnLanding(int slot, const EntityRecord& e) {
  for (int k = 0; k < 7; ++k) {
    PlaySoundEffect(151, 1.75);
    const int angle = RandomInt(218, 322);
    const int speedDraw = RandomInt(0, 250);
    const int sizeDraw = RandomInt(0, 100);
    const int dx = RandomInt(-25, 25);
    Spawn(EnemyBullet(slot, 21, e.x + dx, e.y - 15, 0.365 - sizeDraw * 0.001, speedDraw * 0.004 + 8, angle, 42, 5,
                      -9213));
  }
}

}  // namespace

void UpdateEnemy1104(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  e.solid = 0;
  if (IsPlayerSlot(slot)) return;

  e.gravity = 0.5;
  // An enemy met late in the room skips its first wait, once.
  if (e.time < 40 && roomResetTime > 900 && e.aiValues[5] == 0) {
    e.time = 43;
    e.aiValues[5] = 1.0;
  }
  if (At(e.time, 10)) FacePlayer(slot);
  if (In(e.time, 41, 139)) AddForwardVelocity(slot, 1.0);
  if (At(e.time, 145)) FacePlayer(slot);
  if (At(e.time, 150)) StartJump(slot, 12.3);
  if (e.time >= 151 && e.air > 1) SetForwardVelocity(slot, 13);
  if (e.time >= 160 && e.air == 0) e.time = 0;
}

void UpdateEnemy1107(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  sizeUnit = MarkedSizeUnit(e, 3);
  SetCompactExtents(e, sizeUnit, {14, 14, 10, 10, 3, 6});
  e.solid = 0;
  if (IsPlayerSlot(slot)) return;

  AddForwardVelocity(slot, 0.36);
  if (Every(e.time, 66)) FacePlayer(slot);
}

void UpdateEnemy1130(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  sizeUnit = 2 * e.scale;
  SetCompactExtents(e, sizeUnit, {14, 14, 10, 10, 3, 6});
  if (IsPlayerSlot(slot)) return;

  // The rules run in this order, not in the order of the clock.
  Hold(e.time, 51, 99, 60);
  if (In(e.time, 41, 99)) {
    e.hitDamageScale = 0.1;  // armoured while it waits
    if (DistanceXToHeroine(e) < (0.33 * e.id + 5) * 64) e.time = 100;
  }
  if (At(e.time, 101)) {
    e.atkF = 101;
    e.aFrame = 0;
    e.hitDamageScale = 0.8;
  }
  if (At(e.time, 1051)) {
    e.atkF = 201;
    e.aFrame = 0;
  }
  if (At(e.time, 1101)) {
    e.time = 0;
    FacePlayer(slot);
  }
  if (At(e.time, 197)) {
    e.gravity = 0.88;
    e.xSpeed = 0;
  }
  if (In(e.time, 198, 999) && e.air == 0) {
    e.time = 1047;
    if (e.id == 1) BurstOnLanding(slot, e);
  }
  if (In(e.time, 121, 146)) StartJump(slot, ById(3, e.id, 4));  // renewed every step: a steady rise
  if (In(e.time, 147, 196)) {
    AddForwardVelocity(slot, 1.25 * e.id + 1.2);
    e.ySpeed = 0;
    if (DistanceXToHeroine(e) < 32) e.time = 196;  // above her: drop
  }
  if (In(e.time, 121, 196)) {
    e.super = -2;
    e.gravity = 0;
  }
}

void UpdateEnemy1138(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  SetSmallBody(e);
  e.solid = 0;
  if (IsPlayerSlot(slot)) return;

  if ((e.wallRight > 0 || e.wallLeft > 0) && e.time > 190) e.time = 1;
  if (In(e.time, 21, 149) && e.air == 0) {
    AddForwardVelocity(slot, 1.7);
    e.time += RandomInt(0, 3);
  }
  if (At(e.time, 170)) FacePlayer(slot);
  if (At(e.time, 190)) {
    StartJump(slot, 11.8);
    e.gravity = 0.3;
  }
  if (e.time >= 191 && e.air > 1) AddForwardVelocity(slot, 1.0);
  if (e.time > 290) {
    FacePlayer(slot);
    e.time = 0;
  }
}

// Every rule of the giant applies to any slot.
void UpdateEnemy1141(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  if (IsPlayerSlot(slot) && e.atkF > 200) e.ySpeed = 0;
  SetBodyExtents(slot);
  e.solid = 0;
  e.gravity = 0.75;
  e.timeScale = 0.9;
  e.rankGainScale = 0.01;
  e.super = 0;

  if (At(e.time, 2)) {
    e.aiValues[14] = RandomInt(-125, 125) * 0.005;
  } else {
    e.scale = 1 + e.aiValues[14];  // 0.375 to 1.625
  }
  if (At(e.time, 20)) e.time = 100;
  if (At(e.time, 135)) {  // the hop back
    e.aiValues[15] += 1;
    StartJump(slot, 6);
  }
  if (In(e.time, 136, 999)) {
    AddBackwardVelocity(slot, 1.69);
    if (e.air == 0 && e.time > 138) e.time = 1000;
  }
  if (At(e.time, 1008)) {  // the long leap
    const int lighter = RandomInt(0, 15);
    e.gravity = 0.5 - lighter * 0.01;
    StartJump(slot, 17);
    e.atkF = 0;
  }
  if (At(e.time, 1032)) e.atkF = 701;
  if (At(e.time, 1038)) e.atkF = 801;
  if (In(e.time, 1009, 1127) && e.air > 1) AddForwardVelocity(slot, 1.1);
  if (e.time > 2000 && e.time != 2458 && e.air > 1) AddForwardVelocity(slot, 0.5);
  if (In(e.time, 1013, 1999) && e.air <= 1) {  // landed after the long leap
    e.time = 3400;
    e.gravity = 0.75;
  }
  if (At(e.time, 3458)) {
    e.gravity = 0.75;
    StartJump(slot, 13);
    e.atkF = 0;
  }
  if (e.time > 3545 && RandomInt(0, 30) == 4) {  // now and then the cycle starts again
    FacePlayer(slot);
    SetEntityMode(slot, 0);
    ResetActionClock(slot);
  }
}

void RegisterWalkingEnemies() {
  RegisterBehaviour(1104, UpdateEnemy1104);
  RegisterBehaviour(1107, UpdateEnemy1107);
  RegisterBehaviour(1130, UpdateEnemy1130);
  RegisterBehaviour(1138, UpdateEnemy1138);
  RegisterBehaviour(1141, UpdateEnemy1141);
}
