// Shooters and the wall trap: a sentry that watches the ground ahead and
// fires shots, a burst or an aiming line with rows of blasts; a walker that
// spouts bullets once it has been in water; a crusher that shoots out of its
// wall when the heroine passes and slowly retracts.
#include <cstdint>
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

const EntityRecord& Heroine() { return EntityView(HEROINE_SLOT); }

// World positions as the box tests take them: screen pixels, truncated.
int ScreenX(double x) { return TruncToInt(x + camX); }
int ScreenY(double y) { return TruncToInt(y + camY); }

// The sentry's braking shot from its muzzle along its facing.
void SentryShot(int slot, const EntityRecord& e, double strength, double speed) {
  const double d = FacesRight(e) ? 21 : -21;
  Spawn(EnemyBullet(slot, strength, e.x + d, e.y, 0, speed, FacesRight(e) ? 0 : 180, 47, 4, -6625));
}

// Variant 2's row of blasts along its aiming line: 15 px apart from 55 px
// out, until a solid tile or 170 blasts.
void BlastRow(int slot, const EntityRecord& e) {
  PlaySoundAtEntity(slot, 11, 2.0);
  const double step = FacesRight(e) ? 15 : -15;
  double n = FacesRight(e) ? 40 : -40;
  for (int k = 0; k < 170; ++k) {
    n += step;
    if (TestTileCollision(TruncToInt(e.x + n), TruncToInt(e.y + 14), 0, slot, TILE_SOLID)) return;
    Spawn(EnemyBullet(slot, 55, e.x + n, e.y + 14, 3.75, 0, FacesRight(e) ? 0 : 180, 123, 0, 6969414));
  }
}

// The aiming line: three beams a pixel apart that only draw.
void AimingLine(int slot, const EntityRecord& e) {
  const double heading = FacesRight(e) ? 0 : 180;
  for (double dy : {14, 15, 13}) DrawBeam(e.x, e.y + dy, 19, 135, 255, 1.0, 0, heading, 5, 1, 2, slot, 0);
}

// The wall trap by id: where it watches (centre offset and half sizes from
// its position) and how it strikes and retracts along its axis, each until
// the contact flag of its far side is set.
struct TrapRow {
  int watchDx, watchDy, watchHalfW, watchHalfH;
  bool vertical;
  double strike;
  int EntityRecord::*strikeContact;
  double retract;
  int EntityRecord::*retractContact;
};
constexpr TrapRow kTraps[] = {
    {0, 192, 91, 384, true, 1.6, &EntityRecord::grounded, -0.48, &EntityRecord::ceilingHit},    // down
    {-384, 0, 768, 91, false, -1.9, &EntityRecord::wallRight, 0.6, &EntityRecord::wallLeft},    // left
    {0, -192, 91, 384, true, -1.6, &EntityRecord::ceilingHit, 0.48, &EntityRecord::grounded},   // up
    {384, 0, 768, 91, false, 1.9, &EntityRecord::wallLeft, -0.6, &EntityRecord::wallRight},     // right
};

// The row of the trap's id; an id from the map outside 0..3 has none: such a
// trap watches nothing, never fires and never moves.
const TrapRow* FindTrapRow(int id) { return id >= 0 && id < 4 ? &kTraps[id] : nullptr; }

// Moves the trap along its axis until the contact flag is set; true then.
bool PushUntilContact(int slot, const EntityRecord& e, double v, int EntityRecord::*contact, bool vertical) {
  if (e.*contact != 0) return true;
  if (vertical) {
    AddVelocityY(slot, v);
  } else {
    AddVelocityX(slot, v);
  }
  return false;
}

}  // namespace

void UpdateEnemy1097(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  ApplyLargeForm(e);
  SetSmallBody(e);
  if (e.id > 4) {
    e.hitWidth = TruncToInt(7 * sizeUnit * e.scale);
    e.hitHeight = TruncToInt(10 * sizeUnit * e.scale);
  }
  if (IsPlayerSlot(slot)) return;

  if (e.id == 2) e.layer = 4;
  e.super = -2;
  e.hitDamageScale = 3.8;
  e.solid = 0;
  Hold(e.time, 50, 999, 50);  // watching
  if (e.id == 2 && In(e.time, 11, 44)) e.time += 8;

  // The sight box lies 208 px ahead; its height grows with the square of
  // the scale.
  const EntityRecord& heroine = Heroine();
  const double ahead = FacesRight(e) ? 208 : -208;
  const bool seen = BoxesOverlap(ScreenX(heroine.x), ScreenY(heroine.y), 25, 2, ScreenX(e.x + ahead), ScreenY(e.y),
                                 192, TruncToInt(32 * e.scale * e.scale), 3);
  if ((seen || e.id == 2) && In(e.time, 50, 999)) {
    e.time = 1000;
    e.atkF = 101;
  }
  if (At(e.time, 1045) && e.id > 4) SentryShot(slot, e, 70, 24);
  if (e.id == 2 && IsEntityOnScreen(e)) {
    if (Every(e.time, 2, 1002, 1042)) AimingLine(slot, e);
    if (At(e.time, 1045) || At(e.time, 1065) || At(e.time, 1085)) BlastRow(slot, e);
  }
  if (At(e.time, 1045) && e.id == 0) {
    PlaySoundAtEntity(slot, 65, 1.4);
    SentryShot(slot, e, 10, 12);
  }
  if (e.id == 1 && Every(e.time, 15, 1020, 1095)) {
    PlaySoundAtEntity(slot, 65, 1.8);
    SentryShot(slot, e, 36, 18);
  }
  if (At(e.time, 1180)) e.atkF = 201;
  if (e.time >= 1200) e.atkF = 0;
  if (e.time >= 1300) e.time = 0;
}

void UpdateEnemy1112(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  sizeUnit = MarkedSizeUnit(e, 3);
  SetCompactExtents(e, sizeUnit, {14, 14, 10, 10, 3, 6});
  e.super = 5;
  if (IsPlayerSlot(slot)) return;

  if (IsEntityUnderwater(slot, 1)) e.id = 1;  // for good, also on dry land later
  e.hitDamageScale = 1.0;
  if (e.time < 140 || e.xSpeed == 0) {  // armoured while it stands still
    e.hitDamageScale = 0.1;
    e.super = -2;
  }
  if (At(e.time, 140)) e.atkF = 101;
  if (At(e.time, 180)) {
    e.atkF = 201;
    FacePlayer(slot);
  }
  if (e.time > 180 && e.atkF == 201) {
    e.solid = 0;
    TurnAtWalls(slot, true);
    if (e.id == 0) {
      AddForwardVelocity(slot, 1.9);
    } else if (Every(e.time, 9)) {
      const int a = RandomInt(-30, 30);
      const int b = RandomInt(0, 600);
      const int c = RandomInt(0, 1000);
      EffectArgs spout = EnemyBullet(slot, 35, e.x, e.y, c * 0.001 + 2.4, 7.77 - b * 0.001, 270 + a, 169, 5, 6969134);
      spout.paramA = e.id;
      spout.paramC = e.id;
      spout.paramD = 5;
      spout.paramE = 5;
      Spawn(spout);
    }
  }
  if (At(e.time, 280)) e.atkF = 301;
  if (At(e.time, 300)) {
    e.atkF = 0;
    e.time = RandomInt(20, 60);
  }
}

void UpdateEnemy1116(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  sizeUnit = 2 * e.scale;
  SetBodyExtents(slot);
  e.hitWidth = TruncToInt(6 * sizeUnit * e.scale);
  e.hitHeight = TruncToInt(5 * sizeUnit * e.scale);
  if (IsPlayerSlot(slot)) return;

  e.godMode = -5;  // it cannot be hurt or targeted
  e.intangibleTimer = 5;
  e.super = -2;
  e.hitDamageScale = 3.8;
  e.facing = 0;
  e.gravity = 0;
  e.solid = 0;
  // The strike direction from the map's id, in wrapping 32-bit arithmetic.
  if (e.time < 3) e.ang = static_cast<int>(static_cast<std::uint32_t>(e.id) * 90u + 90u);
  const TrapRow* trap = FindTrapRow(e.id);
  if (In(e.time, 3, 998)) {
    e.time = 50;  // armed
    const EntityRecord& heroine = Heroine();
    if (trap && BoxesOverlap(ScreenX(heroine.x), ScreenY(heroine.y), 4, 4, ScreenX(e.x + trap->watchDx),
                             ScreenY(e.y + trap->watchDy), trap->watchHalfW, trap->watchHalfH, 3)) {
      e.atkF = 101;
      e.time = 1000;
    }
  }
  if (In(e.time, 1001, 1999)) {
    if (trap && PushUntilContact(slot, e, trap->strike, trap->strikeContact, trap->vertical)) {
      e.time = 2000;
      screenShake = 10;
      e.xSpeed = 0;
      e.ySpeed = 0;
    }
    if (screenShake == 10) PlaySoundAtEntity(slot, 150, 1.33);  // the crash, in the step of the hit
  }
  if (In(e.time, 2066, 2999)) {
    e.atkF = 201;
    if (trap && PushUntilContact(slot, e, trap->retract, trap->retractContact, trap->vertical)) {
      e.time = 3000;
      e.xSpeed = 0;
      e.ySpeed = 0;
      e.atkF = 0;
    }
  }
  if (e.time > 3066) e.time = 3;  // armed again
}

void RegisterShootersAndTraps() {
  RegisterBehaviour(1097, UpdateEnemy1097);
  RegisterBehaviour(1112, UpdateEnemy1112);
  RegisterBehaviour(1116, UpdateEnemy1116);
}
