// Small entity utilities shared by behaviours, effects and scenes.
#include "entities/entity_services.h"

#include <cstdint>

#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Most helpers read or change one entity or effect record in place, with slot 0 taken as the
// heroine. A slot is looked up in one of two ways: EntityPtr and EffectPtr results are tested for
// null and the function returns early, while EntityView gives a blank record for a bad slot, so
// the sums simply go on with zeros. Drops and bursts share one pattern: the circle is cut into
// equal sectors and each effect gets a random angle within its own sector.
constexpr int kStartTile = 34;
constexpr int kGolem = 1047;  // never a homing target
// Search limit for each direction in pixels, 40 cells of 64. A direction that gives up has a
// distance above 2560, so it loses to one that found a free point.
constexpr double kFarthestPush = 2560;

}  // namespace

int FindNearestEnemyToEffect(int e, int frontOnly) {
  // The blank slot 2999 is no effect either.
  const EffectRecord* effect = e == NO_EFFECT ? nullptr : EffectPtr(e);
  if (!effect) return 0;
  // A blank owner faces 0 (left).
  int ownerFacing = EntityView(effect->owner).facing;
  double nearest = 999999;
  int found = 0;
  // Slots 0 to 3 belong to players and are skipped, which also leaves 0 free to mean that nothing
  // was found.
  for (int i = 4; i < ENTITY_SLOTS; ++i) {
    const EntityRecord& candidate = entityTable[i];
    // A shorter intangible time does not exclude a candidate; only a timer above 1000 does.
    if (candidate.typeCode == kGolem || candidate.defeat != 0 || candidate.intangibleTimer > 1000) continue;
    if (frontOnly > 0) {
      // An enemy at exactly the effect's x counts as in front for both facings.
      if (ownerFacing == 0 && !(candidate.x <= effect->x)) continue;
      if (ownerFacing == 1 && !(candidate.x >= effect->x)) continue;
    }
    if (!IsOnScreen(1, 3, TruncToInt(candidate.x + camX), TruncToInt(candidate.y + camY))) continue;
    if (candidate.active < 1 || candidate.friendly > 0 || candidate.hp <= 0 || candidate.time <= 0 ||
        candidate.typeCode <= 0) {
      continue;
    }
    double distance = PointDistance(effect->x, effect->y, candidate.x, candidate.y);
    // The strict comparison keeps the lower slot when two enemies are equally near.
    if (distance < nearest) {
      nearest = distance;
      found = i;
    }
  }
  return found;
}

void PushEffectOutOfWalls(int e, int step) {
  EffectRecord* effect = EffectPtr(e);
  if (!effect) return;
  // A step below one pixel would never leave the wall.
  if (step < 1) step = 1;
  struct Direction {
    int dx, dy;
  };
  static const Direction kDirections[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};  // right, down, left, up
  // The search starts from whole pixels, so even an effect that was already free loses the
  // fraction of its position.
  const std::int64_t startX = TruncToInt(effect->x);
  const std::int64_t startY = TruncToInt(effect->y);
  double best = 0;
  std::int64_t bestX = startX, bestY = startY;
  bool first = true;
  for (const Direction& direction : kDirections) {
    std::int64_t px = startX, py = startY;
    double distance = 0;
    // Walked in 64 bits so no step size can overflow; far outside the map
    // the probe is free anyway.
    while (TestTileCollision(TruncToInt(static_cast<double>(px)), TruncToInt(static_cast<double>(py)), 1, e,
                             TILE_SOLID)) {
      px += static_cast<std::int64_t>(direction.dx) * step;
      py += static_cast<std::int64_t>(direction.dy) * step;
      distance += step;
      if (distance > kFarthestPush) break;
    }
    // With step 8, a wall ending 20 pixels to the right is left at 24, and one ending 8 pixels
    // below at 8, so down wins. On a tie the earlier direction stays.
    if (first || distance < best) {
      best = distance;
      bestX = px;
      bestY = py;
      first = false;
    }
  }
  effect->x = static_cast<double>(bestX);
  effect->y = static_cast<double>(bestY);
}

bool PlacePlayerAtStartTile() {
  for (int column = 0; column < AREA_COLUMNS; ++column) {
    for (int row = 0; row < AREA_ROWS; ++row) {
      if (GetEventCell(column, row) != kStartTile) continue;
      EntityRecord& heroine = entityTable[0];
      // The heroine gets the cell's top left corner: column 3 gives x 192. Only the position
      // changes, so speed and state carry over.
      heroine.x = column * 64;
      heroine.y = row * 64;
      return true;
    }
  }
  return false;
}

// Sets the hold rather than adding to it, so repeated calls restart the 45 frames and never build
// up a longer wait.
void HoldRankDecay() { rankDecayHold = 45; }

void SpawnMoneyDrops(int slot, int count) {
  // In area 8 only a negative count gets past this test; it becomes one drop further down unless
  // the type sets its own number.
  if ((currentArea == 8 && count >= 0) || saveRecord.items[8] <= 0 || stgTime > 0 || arenaState > 0 ||
      missionActive > 0 || bossRushActive > 0 || saveRecord.chapter < 4) {
    return;
  }
  const EntityRecord& p = EntityView(slot);
  switch (p.typeCode) {
    case 1114:
    case 1148:
      count = 1;
      break;
    case 1005:
    case 1006:
      count = 12;
      break;
    case 1145:
      if (bossBattle > 0) return;
      break;
    default:
      break;
  }
  if (count < 1) count = 1;
  // Twelve drops give sectors of 30 degrees, so the third one starts from 60. The division drops
  // the remainder: 7 drops use 51 degrees each.
  int step = 360 / count;
  for (int i = 0; i < count; ++i) {
    // A boss near its end in battle drops the marked kind.
    int flag = p.boss == 2 && GetHpRatio(slot) <= 0.1 ? 1 : 0;
    int angle = RandomInt(0, step) + i * step;
    double speed = 6 + 0.1 * RandomInt(0, 70);
    SpawnEffect(1.0, -1, 0, p.x, p.y, 2.0, speed, angle, 128, 66, 99, 4, 0, 0, flag, 0, 0);
  }
}

void PlayDefeatBurst(int slot) {
  EntityRecord* p = EntityPtr(slot);
  if (!p) return;
  PlaySoundAtEntity(slot, 237, 1.2);
  // The flag is not tested here, so a second call plays a second burst.
  p->burstDone = 1;
  for (int i = 0; i < 5; ++i) {
    // A sprite size of 192, which is scale 1 at sizeUnit 3, makes the first factor 1 and gives
    // sizes from about 2.66 to 3.99.
    double size = p->spriteSize / 192 * (2 + 0.1 * RandomInt(0, 10)) * 1.33;
    int angle = RandomInt(0, 72) + 72 * i;
    double speed = 5 + 0.1 * RandomInt(0, 70);
    SpawnEffect(1.0, -1, 0, p->x, p->y, size, speed, angle, 255, 21, 97, 1, 0, 99997, 1, 0, 0);
  }
}

int SpawnAttachedEffect(int slot, int sound, double frequencyScale, int dx, int dy, int p1, int p2, int p3) {
  if (sound >= 0) PlaySoundAtEntity(slot, sound, frequencyScale);
  // The effect's behaviour keeps it at (dx, dy) from the entity in pattern.
  int e = SpawnEffect(1.0, slot, 0, dx, dy, 2.25, 0, 0, 255, 71, 105, 6, 1, slot, 0, dx, dy);
  EffectRecord* effect = EffectPtr(e);
  // A failed spawn is passed back as it is, before the values are written.
  if (!effect) return e;
  effect->fvals[7] = p1;
  effect->fvals[8] = p2;
  effect->fvals[9] = p3;
  return e;
}

void SetBodyExtents(int slot) {
  EntityRecord* p = EntityPtr(slot);
  if (!p) return;
  // With sizeUnit 3 and scale 1 the sprite is 192, the body reaches 54 up and down and 24 to each
  // side, and the contact box is 12 by 15. Call it again after changing scale or sizeUnit, since
  // the results are stored.
  double u = sizeUnit;
  double s = p->scale;
  p->spriteSize = 64 * u * s;
  p->bodyTop = p->bodyBottom = TruncToInt(18 * u * s);
  p->bodyLeft = p->bodyRight = TruncToInt(8 * u * s);
  p->hitWidth = TruncToInt(4 * u * s);
  p->hitHeight = TruncToInt(5 * u * s);
}

double GetAngleToPlayer(int slot) { return GetAngleToPlayerFromOffset(slot, 0, 0); }

double GetAngleToPlayerFromOffset(int slot, int dx, int dy) {
  const EntityRecord& p = EntityView(slot);
  const EntityRecord& heroine = EntityView(0);
  // The offset moves the starting point, not the target. A heroine 100 right of and 100 below that
  // point gives 45 degrees.
  return RadToDeg(SafeAtan2(heroine.y - (p.y + dy), heroine.x - (p.x + dx)));
}

double GetAngleToPlayerFromPoint(int x, int y) {
  const EntityRecord& heroine = EntityView(0);
  return RadToDeg(SafeAtan2(heroine.y - y, heroine.x - x));
}

// Screen x is world x plus camX, so a camX of -200 puts world x 840 at the middle of the 1280 wide
// view.
double GetScreenCentreX() { return 640 - camX; }
double GetScreenCentreY() { return 360 - camY; }
