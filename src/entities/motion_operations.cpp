// Motion operations on one entity slot, and the world utilities the
// behaviours share with them.
#include "entities/motion_operations.h"

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "devtools/devtools.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Which way an x velocity points.
enum class Heading { kForward, kBackward, kPlain };

// One member of the x velocity family: whether it adds to the velocity or
// sets it, its heading, whether a running knock-back stops it, and whether it
// takes the time scale's absolute value (also during events while the scale
// is negative).
struct XVelocityRule {
  bool adds;
  Heading heading;
  bool knockRule;
  bool absoluteTimeScale;
};

constexpr XVelocityRule kAddForward{true, Heading::kForward, true, true};
constexpr XVelocityRule kSetForward{false, Heading::kForward, true, false};
constexpr XVelocityRule kSetBackward{false, Heading::kBackward, false, false};
constexpr XVelocityRule kAddBackward{true, Heading::kBackward, false, false};
constexpr XVelocityRule kAddPlain{true, Heading::kPlain, false, false};

// The first story event id: from here on scripted scenes move entities at
// their own pace.
constexpr int kFirstStoryEvent = 16;

void ApplyXVelocity(int slot, double v, const XVelocityRule& rule) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  v /= motionDivisor;
  if (rule.absoluteTimeScale) {
    double scale = entity->timeScale;
    if (eventId < kFirstStoryEvent || scale < 0) v *= scale < 0 ? -scale : scale;
  } else if (eventId < kFirstStoryEvent) {
    v *= entity->timeScale;
  }
  v *= entity->speedScale;
  switch (rule.heading) {
    case Heading::kForward:
      if (entity->facing == 0) v = -v;
      break;
    case Heading::kBackward:
      if (entity->facing == 1) v = -v;
      break;
    case Heading::kPlain:
      break;
  }
  // A staggered entity on the ground, or one under a knock-back of a pixel
  // a step or more, is handed no velocity of its own.
  bool staggered = entity->air <= 1 && entity->staggerTimer > 0 && entity->super >= 0;
  bool knocked = rule.knockRule && TruncToInt(entity->xKnock) != 0;
  if (staggered || knocked) v = 0;
  if (rule.adds) {
    entity->xSpeed += v;
  } else {
    entity->xSpeed = v;
  }
  entity->moveTimer = 3;
}

void ClampSpeed(double& speed, double max) {
  if (speed > max) speed = max;
  if (speed < -max) speed = -max;
}

bool IsSolidAt(int slot, double x, double y) {
  return TestTileCollision(TruncToInt(x), TruncToInt(y), 0, slot, TILE_SOLID);
}

}  // namespace

void AddForwardVelocity(int slot, double v) { ApplyXVelocity(slot, v, kAddForward); }
void SetForwardVelocity(int slot, double v) { ApplyXVelocity(slot, v, kSetForward); }
void SetBackwardVelocity(int slot, double v) { ApplyXVelocity(slot, v, kSetBackward); }
void AddBackwardVelocity(int slot, double v) { ApplyXVelocity(slot, v, kAddBackward); }
void AddVelocityX(int slot, double v) { ApplyXVelocity(slot, v, kAddPlain); }

void AddVelocityY(int slot, double v) {
  if (EntityRecord* entity = EntityPtr(slot)) entity->ySpeed += v / motionDivisor;
}

void SetVelocityY(int slot, double v) {
  if (EntityRecord* entity = EntityPtr(slot)) entity->ySpeed = motionDivisor > 1 ? v / (1.5 * motionDivisor) : v;
}

void ClampVelocity(int slot, double max) {
  ClampVelocityX(slot, max);
  ClampVelocityY(slot, max);
}

void ClampVelocityX(int slot, double max) {
  if (EntityRecord* entity = EntityPtr(slot)) ClampSpeed(entity->xSpeed, max);
}

void ClampVelocityY(int slot, double max) {
  if (EntityRecord* entity = EntityPtr(slot)) ClampSpeed(entity->ySpeed, max);
}

void StartJump(int slot, double v) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  // An enemy cannot jump in its first 90 steps, unless a scene moves it.
  if (slot > 3 && eventId <= 0 && entity->aliveFrames < 90) return;
  entity->ySpeed = IsSilhouetteBackground() ? -v / 3 : -v;
  entity->air = 2;
  PlayJumpSound(slot);
}

void FaceScreenCentre(int slot) {
  if (EntityRecord* entity = EntityPtr(slot)) entity->facing = entity->x + camX <= 640 ? 1 : 0;
}

void TurnAround(int slot) {
  if (EntityRecord* entity = EntityPtr(slot)) entity->facing = entity->facing == 0 ? 1 : 0;
}

void FacePlayer(int slot) { FaceEntity(slot, 0); }

void FaceEntity(int slot, int other) {
  if (EntityRecord* entity = EntityPtr(slot)) entity->facing = entity->x < EntityView(other).x ? 1 : 0;
}

void MoveEntityX(int slot, double dx) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  double d = entity->knockDir == 1 ? -dx : dx;
  entity->x += d;
  if (entity->noTerrain != 0) return;
  // Both sides probe at bodyLeft; a move to the left that ends in a wall
  // raises wallRight, one to the right wallLeft.
  if (d < 0) {
    for (int step = 0; step < 192 && IsSolidAt(slot, entity->x - entity->bodyLeft, entity->y); ++step) {
      entity->x += 1;
      entity->wallRight = 2;
    }
  } else if (d > 0) {
    for (int step = 0; step < 192 && IsSolidAt(slot, entity->x + entity->bodyLeft, entity->y); ++step) {
      entity->x -= 1;
      entity->wallLeft = 2;
    }
  }
}

bool CanEntityAct(int slot) {
  const EntityRecord& entity = EntityView(slot);
  if (IsPlayerSlot(slot) && (stgTime > 0 || entity.staggerTimer > 0 || editMode == 6)) return false;
  switch (entity.typeCode) {
    case 1:
      if (TestActionTier(slot, 0) || TestActionTier(slot, 1)) return false;
      // The combo families with their finishers, and 1301..1400, run to the end.
      if (entity.atkF >= 601 && entity.atkF <= 1200) return false;
      if (entity.atkF >= 1301 && entity.atkF <= 1400) return false;
      return true;
    case 1013:
      return !(entity.atkF >= 501 && entity.atkF <= 1999);
    default:
      return true;
  }
}

int FindTalkTarget(int slot) {
  const EntityRecord& self = EntityView(slot);
  const EntityRecord& heroine = EntityView(0);
  for (int i = 0; i < ENTITY_SLOTS; ++i) {
    if (i == slot) continue;
    const EntityRecord& candidate = entityTable[i];
    if (candidate.hp <= 0 || candidate.typeCode <= 0 || candidate.active <= 0 || candidate.friendly != 1) continue;
    if (candidate.facing == self.facing) continue;
    // The talk box lies 80 pixels in front of the character.
    int boxX = TruncToInt(candidate.facing == 1 ? candidate.x + 80 : candidate.x - 80);
    int boxY = TruncToInt(candidate.y);
    if (BoxesOverlap(boxX, boxY, 110, 60, TruncToInt(heroine.x), TruncToInt(heroine.y), 2, 2, 3)) return i;
  }
  return -1;
}

void StartEntityTrail(int slot, int length, int red, int green, int blue) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  entity->trailTarget = length;
  entity->trailRed = red > 225 ? 225 : red;
  entity->trailGreen = green > 225 ? 225 : green;
  entity->trailBlue = blue > 225 ? 225 : blue;
}

void SetEntityMode(int slot, int mode) {
  if (EntityRecord* entity = EntityPtr(slot)) entity->mode = mode;
}

void StartAction201(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  entity->time = 100;
  entity->atkF = 201;
  entity->aFrame = 0;
}

void ResetActionClock(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  entity->atkF = 0;
  entity->time = 100;
}

int GetItemAt(int x, int y) { return GetItemCell(x / 64, y / 64); }

int PickRandomEffect25(int maxTag) {
  int tag = RandomInt(0, maxTag);
  const int slot = FindLiveEffect([tag](int, const EffectRecord& e) { return e.type == 25 && e.paramA == tag; });
  return slot == NO_EFFECT ? 0 : slot;
}

void SpawnAuraParticles(int slot) {
  if (currentArea == 5) return;
  const EntityRecord& entity = EntityView(slot);
  bool earlyStory = saveRecord.chapter < 3;
  int layer = entity.typeCode == 1037 ? 1 : 0;
  // One particle of the aura; paramC is drawn before any position.
  auto spawn = [&](int type, double x, double y, double size, double angle, int paramD, int paramE, int paramC) {
    SpawnEffect(1.0, slot, 0, x, y, size, 0, angle, 255, type, 164, layer, 0, 0, paramC, paramD, paramE);
  };
  // Three small particles over the body: the first two bob against each
  // other, the third starts at a random height.
  auto rising = [&](int type, int paramE) {
    int w = TriangleWave(frame, 1.0);
    for (int k = 0; k < 3; ++k) {
      int paramC = RandomInt(0, 3);
      int x = RandomInt(0, 50);
      int lift = k == 2 ? RandomInt(0, 26) : 80 / 3;
      double y = (k == 0 ? entity.y + 0.01 * w : entity.y - 0.01 * w) - lift;
      spawn(type, entity.x - 25 + x, y, 1.0, 270, 0, paramE, paramC);
    }
  };
  if (earlyStory && ModInt(frame, 32) == 0) rising(93, 1);
  if (!earlyStory && ModInt(frame, 4) == 0) rising(92, 0);
  if (ModInt(frame, 36) == 0) {
    int paramC = RandomInt(0, 3);
    spawn(92, entity.x, entity.y, 4.0, 0, 1, earlyStory ? 1 : 0, paramC);
  }
}

void OpenKeyBlocks(int, int key) {
  for (int column = 0; column < AREA_COLUMNS; ++column) {
    for (int row = 0; row < AREA_ROWS; ++row) {
      if (GetTileCell(1, column, row) != key || GetBrokenBlockCell(column, row) != 0) continue;
      BreakBlock(column, row, false);
      // The block leaves the loaded map itself, not just the broken plane.
      SetBrokenBlockCell(column, row, 0);
      if (GetCollisionShapeCell(column, row) == 1) SetCollisionShapeCell(column, row, 0);
      SetTileCell(1, column, row, 0);
    }
  }
}
