// The motion share of the generic step: velocities and knock-back with wall
// and ceiling push-out, friction (stage 9, not while stunned), gravity and
// the automatic movement modes (stage 10), and keeping entities inside the
// view (stage 11).
#include <algorithm>
#include <cmath>

#include "core/input.h"
#include "core/math_random.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kLongestPushOut = 192;

bool Solid(int slot, double x, double y) {
  return TestTileCollision(TruncToInt(x), TruncToInt(y), 0, slot, TILE_SOLID);
}

// Back out of a wall the entity moved into, one pixel at a time: moving left
// it is pushed right and touches a wall on its right, and the other way.
void PushOutOfWall(int slot, EntityRecord& e, double direction) {
  if (direction < 0) {
    for (int step = 0; step < kLongestPushOut && Solid(slot, e.x - e.bodyLeft, e.y); ++step) {
      e.x += 1;
      e.wallRight = 2;
    }
  } else if (direction > 0) {
    for (int step = 0; step < kLongestPushOut && Solid(slot, e.x + e.bodyLeft, e.y); ++step) {
      e.x -= 1;
      e.wallLeft = 2;
    }
  }
}

void MoveHorizontally(int slot, EntityRecord& e) {
  e.x += e.xSpeed;
  if (std::fabs(e.xSpeed) < 0.33) e.xSpeed = 0;
  if (e.noTerrain <= 0) PushOutOfWall(slot, e, e.xSpeed);
  e.x += SafeDivide(e.xKnock, motionDivisor);
  if (e.noTerrain <= 0) PushOutOfWall(slot, e, e.xKnock);
}

void ApplyFriction(int slot, EntityRecord& e) {
  double friction = 0.85;
  if (e.typeCode == 1 && TestActionTier(slot, 0)) friction = 0.925;
  if (HasStatusEffect(slot, 9) && e.air <= 1 && !IsActionDown(0, ACTION_LEFT, 0) && !IsActionDown(0, ACTION_RIGHT, 0)) {
    friction = 0.985;  // low-friction ground
  }
  e.xSpeed *= friction;
}

int TowardZero(int value) { return value > 0 ? value - 1 : value < 0 ? value + 1 : 0; }

void Fall(int slot, EntityRecord& e) {
  double vy = e.ySpeed, vk = e.yKnock;
  if (IsEntityUnderwater(slot, 0)) {
    vy /= 2;
    vk /= 2;
  }
  if (sideVolleyTimer <= 0) {
    e.y += vy;
    e.y += SafeDivide(vk, motionDivisor);
  }
  e.ySpeed += IsEntityUnderwater(slot, 1) ? e.gravity / 3 : e.gravity;
  // Just off a ledge and starting to fall: snap down onto the ground below.
  if (e.fallFrames < 4 && e.air <= 1 && e.jump == 0 && e.ySpeed > 0 && Solid(slot, e.x, e.y + 1.5 * e.bodyBottom)) {
    e.y += 10 * e.ySpeed;
  }
}

// Whether the entity is one of those held inside the view.
bool KeptInView(int slot, const EntityRecord& e) {
  if (e.friendly > 0) return false;
  if (slot >= 0 && slot < PLAYER_SLOTS) return true;
  if (IsBackgroundId(11)) return true;
  switch (e.typeCode) {
    case 1009: case 1015: case 1021: case 1035: case 1037: case 1045: case 1024:
    case 1011: case 1013: case 1053: case 1033: case 1039: case 1141:
      return true;
    case 1020:
      return e.mode != 2 && e.mode != 3;
    case 1031:
      return e.gravity > 0;
    case 1036:
      return !(eventId == 111 && eventTime > 200);
    case 1012:
      return e.noTerrain == 0;
    case 1038:
      return e.moveMode <= 0;
    case 1133: case 1144: case 1136: case 1126: case 1127:
      return e.boss > 0;
    case 1110: case 1117: case 1118: case 1119: case 1120:
      return e.boss > 0 && e.aliveFrames > 120 && e.mode < 100;
    default:
      return false;
  }
}

}  // namespace

void StepEntityMotion(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  if (e.hitStun <= 0) {
    if (e.aliveFrames > 1 && e.teleportTimer <= 0) MoveHorizontally(slot, e);
    if (!(Solid(slot, e.x, e.y - 1.5 * e.bodyTop) && e.slideTimer > 0)) e.y += e.yKnock;
    if (e.noTerrain <= 0 && e.yKnock < 0) {
      for (int step = 0; step < kLongestPushOut && Solid(slot, e.x, e.y - e.bodyTop); ++step) {
        e.y += 1;
        e.ceilingHit = 2;
      }
    }
    if (e.xKnock != 0) {
      e.xKnock *= 0.89;
      if (std::fabs(e.xKnock) < 1) e.xKnock = 0;
    }
    e.yKnock *= 0.89;
    ApplyFriction(slot, e);
  }

  e.pushX = TowardZero(e.pushX);
  e.pushY = TowardZero(e.pushY);
  if (std::fabs(e.xSpeed) < 0.3) e.xSpeed = 0;
  if (e.air > 0) Fall(slot, e);
  if (e.moveMode == 3) {
    e.moveSpeed = std::max(e.moveSpeed, 1.0);
    const double tx = e.aiValues[3], ty = e.aiValues[4];
    const double d = PointDistance(e.x, e.y, tx, ty);
    if (d > 2.5) {
      const double angle = std::atan2(ty - e.y, tx - e.x);
      e.x += std::cos(angle) * d / e.moveSpeed;
      e.y += std::sin(angle) * d / e.moveSpeed;
    }
  }
  if (e.moveMode == 4) {
    e.x += std::cos(DegToRad(e.ang)) * e.moveSpeed;
    e.y += std::sin(DegToRad(e.ang)) * e.moveSpeed;
  }
}

void KeepEntityInView(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity || !KeptInView(slot, *entity)) return;
  if ((bossRushActive > 0 && roomTime < 50) || eventId == 100 || eventId == 112) return;
  EntityRecord& e = *entity;
  const bool player = slot < PLAYER_SLOTS;
  const double f = player ? 0.3 : (e.typeCode == 1039 || e.typeCode == 1011 ? 1.85 : 0.85);
  // The camera in doubles: -camX of the lowest int has no int.
  const double cx = camX, cy = camY;
  const double left = -cx + 64 * f + 1, right = -cx + 1280 - 64 * f;
  const double top = -cy + 64 * f + 1, bottom = -cy + 720 - 33.6;
  const bool holdX = cameraLockX > 0 || (bossRushActive > 0 && bossBattle > 0 && bossRushStageFrame >= 60) ||
                     keepInScreen > 0;
  if (holdX) e.x = std::clamp(e.x, left, right);
  if (cameraLockY > 0) e.y = std::clamp(e.y, top, bottom);
}
