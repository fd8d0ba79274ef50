// Peaceful entities: the flying escort of the shooting stage (type 1046),
// the townsfolk (1028) and the scenery props (1017, 1124), among them the
// spring that launches the heroine.
#include <cmath>
#include <initializer_list>

#include "behaviours/behaviour_idioms.h"
#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"

namespace {

constexpr int kSparkleType = 12;
constexpr int kAllyShotType = 13;

// Two sparkles every sixth frame, one a little above and one a little below
// the escort on the same bob; each draws its colour, then its offset.
void SpawnAllySparkles(const EntityRecord& e) {
  const int w = TriangleWave(frame, 1);
  for (const int bob : {1, -1}) {
    const int c = RandomInt(0, 3);
    const int dx = RandomInt(0, 30);
    EffectArgs a;
    a.x = e.x - 15 + dx;
    a.y = e.y + bob * w * 0.01;
    a.size = 1.5;
    a.angle = 90;
    a.type = kSparkleType;
    a.visual = 1;
    a.paramC = c;
    Spawn(a);
  }
}

// The escort fires along with the heroine: the shot is hers, so it strikes
// enemies and counts toward her.
void SpawnAllyShot(const EntityRecord& e) {
  EffectArgs a;
  a.strength = bossBattle > 0 ? 3 : 4;
  a.owner = HEROINE_SLOT;
  a.side = 1;
  a.x = e.x + 9;
  a.y = e.y;
  a.size = 1.5;
  a.speed = 42;
  a.life = 128;
  a.type = kAllyShotType;
  a.visual = 82;
  a.layer = 5;
  a.paramA = e.id;
  Spawn(a);
}

// The point the escort eases toward beside the heroine: on a circle about
// her, the two escorts opposite each other, or in a slanted rank once her
// angle counter is below -10000; event 104 flies them off to the left.
void FlyInFormation(EntityRecord& e) {
  EntityRecord* heroinePtr = EntityPtr(HEROINE_SLOT);
  if (!heroinePtr) return;
  EntityRecord& heroine = *heroinePtr;
  e.facing = heroine.facing;
  e.noTerrain = 1;
  e.moveMode = 3;
  e.moveSpeed = stgTime > 0 ? 7.0 : 14.0;

  double r = 111;
  if (IsActionDown(0, ACTION_JUMP, 0) || IsActionDown(0, ACTION_HAMMER, 0)) {
    // During an event a held action leaves both the radius and her value.
    if (eventId < 1) {
      r = 40;
      heroine.aiValues[8] = 2.0;
    }
  } else {
    heroine.aiValues[8] = 0;
  }
  const double a = DegToRad(3 * heroine.aiValues[0] + (e.id == 1 ? 180 : 0));
  double pointX = TruncToInt(std::cos(a) * r + TruncToInt(heroine.x));
  double pointY = TruncToInt(std::sin(a) * r + TruncToInt(heroine.y));
  if (heroine.aiValues[0] < -10000) {
    pointX = TruncToInt(heroine.x - 90 + 80 * e.id);
    pointY = TruncToInt(heroine.y - 60 - 40 * e.id);
  }
  if (eventId == 104) {
    if (eventTime >= 350) {
      e.moveSpeed *= 3;
      e.facing = 1;
      pointX = heroine.x - 400 + 80 * e.id;
      pointY = heroine.y - 60 - 40 * e.id;
    }
    if (eventTime >= 520) {
      e.moveSpeed *= 4;
      e.facing = 0;
      pointX = heroine.x - 1800 + 80 * e.id;
      pointY = heroine.y - 60 - 40 * e.id;
    }
    if (eventTime >= 720) e.typeCode = 0;  // the escort leaves the world
  }
  e.aiValues[3] = pointX;
  e.aiValues[4] = pointY;
}

// The spring (prop kind 12): ready at 0; a heroine falling onto it starts
// the press (1..59), she rises back from 60 and is launched at 120, then 30
// steps of cooldown.
void RunSpring(const EntityRecord& prop, double& p) {
  EntityRecord* heroinePtr = EntityPtr(HEROINE_SLOT);
  if (!heroinePtr) return;
  EntityRecord& h = *heroinePtr;
  if (p < 0) p += 1;
  if (p == 0 && h.atkF <= 0 && h.air > 1 && h.ySpeed > 0 &&
      BoxesOverlap(TruncToInt(h.x), TruncToInt(h.y), 24, 4, TruncToInt(prop.x), TruncToInt(prop.y - 32), 16, 32)) {
    p = 1;
  }
  if (p <= 0) return;
  p += 6;
  h.xSpeed = 0;
  h.xKnock = 0;
  if (h.godMode == 0) h.godMode = -30;
  h.atkF = 0;
  h.noTerrain = 1;
  if (p < 60) {
    h.air = 0;
    h.jump = 1;
    h.y = prop.y - 64 + p * 0.5;
  }
  if (p >= 60) h.y = prop.y - 64 + 30 - (p - 60) * 0.5;
  if (p >= 120) {
    h.ySpeed = -38.2;
    if (saveRecord.backgroundId == 108) h.ySpeed *= 1.55;
    if (IsEntityUnderwater(HEROINE_SLOT, 1)) h.ySpeed = -30;
    p = -30;
    h.air = 2;
    h.noTerrain = 0;
    h.jump = 99;
  }
}

}  // namespace

void UpdateAlly1046(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  sizeUnit = 2.0;
  const bool quiet = e.aiValues[18] > 0;
  if (!quiet && Every(frame, 6)) SpawnAllySparkles(e);
  if (IsPlayerSlot(slot) && e.atkF > 200) e.ySpeed = 0;
  SetBodyExtents(slot);
  e.hitWidth = TruncToInt(6 * 2 * e.scale);
  e.hitHeight = TruncToInt(7 * 2 * e.scale);
  e.hurtInvincibility = 180;
  e.boss = 2;
  e.friendly = 1;
  if (e.hitCount > 0 && bossRushActive > 0) e.aiValues[18] = 0;  // a hit ends its quiet for good
  if (e.aiValues[19] == 1.0) {  // parked: it floats in place
    e.gravity = 0;
    e.ySpeed = 0;
    if (eventId < 1 && bossBattle > 0) FacePlayer(slot);
    return;
  }
  if (e.aiValues[6] == 1.0) {  // entering
    if (e.aliveFrames < 75) e.xSpeed = 6.0;
    if (EntityView(HEROINE_SLOT).xSpeed > 0) {
      e.aiValues[0] = 1.0;
      e.aiValues[6] = 0;
    }
  }
  if (e.aiValues[18] <= 0 && stgTime > 400 && eventId <= 0 && conversationId <= 0 && Every(frame, 2)) {
    SpawnAllyShot(e);
  }
  if (saveRecord.town > 0) {
    e.bodyTop = e.bodyBottom = TruncToInt(18 * sizeUnit * 3);
  } else if (e.aiValues[0] == 1.0) {
    FlyInFormation(e);
  }
  e.damageScale = 12.5;
  e.timeScale = 0.9;
  e.gravity = 0;
  e.ySpeed = 0;
}

void UpdateNpc1028(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  sizeUnit = 3 * e.scale;
  SetBodyExtents(slot);
  if (slot >= FIRST_SPAWN_SLOT && currentArea != 5) e.friendly = 1;  // area 5 has its own town rules
  e.boss = 2;
  if (e.aiValues[3] == 0 && saveRecord.town == 0) FacePlayer(slot);
}

void UpdateProp1017(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  SetBodyExtents(slot);
  e.gravity = 0.5;
  e.friendly = 2;
  e.solid = 0;
  const double kind = e.aiValues[0];
  if (kind == 14) {  // it floats where it was put
    e.gravity = 0;
    e.ySpeed = 0;
  }
  if (kind == 12) RunSpring(e, e.aiValues[6]);
  if (e.typeCode == 1124 && e.id == 10) {
    e.gravity = 0;
    e.ySpeed = 0;
  }
}

void RegisterAllyTownsfolkProps() {
  RegisterBehaviour(1046, UpdateAlly1046);
  RegisterBehaviour(1028, UpdateNpc1028);
  RegisterBehaviour(PROP_TYPE, UpdateProp1017);
  RegisterBehaviour(1124, UpdateProp1017);
}
