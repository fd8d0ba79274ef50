// Small services over single entities: the level on health bars, the
// after-image trail history and the under-water test.
#include <algorithm>
#include <cstring>

#include "core/math_random.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/save_files.h"

int GetEntityLevel(int slot) {
  const EntityRecord& entity = EntityView(slot);
  // Held well inside the int range first, so that a huge factor cannot
  // overflow the sums below; the result is held within 1..99 anyway.
  int level = std::clamp(TruncToInt(entity.levelFactor * 10), -1000, 1000) + 1;
  if (bossRushActive > 0) {
    level = std::max(1, level - 25) + bossRushStage;
    level = TruncToInt(level / (2.5 - 0.3 * GetDifficulty()));
  }
  return std::clamp(level, 1, 99);
}

void ShiftEntityTrail(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  for (int* history : {entity->trailX, entity->trailY, entity->trailCell, entity->trailFlip})
    std::memmove(history + 1, history, 39 * sizeof *history);
}

void RecordEntityTrail(int slot, int cell) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  if (entity->trailTarget > 0) entity->trailTarget -= 1;
  // Once the wanted length is used up the newest entries fall off the view,
  // so the drawn trail empties as the older ones shift out.
  const bool recording = entity->trailTarget > 0;
  entity->trailX[0] = recording ? TruncToInt(entity->x) : -300;
  entity->trailY[0] = recording ? TruncToInt(entity->y) : -300;
  entity->trailCell[0] = cell;
  entity->trailFlip[0] = entity->facing;
}

bool IsEntityUnderwater(int slot, int ignoreGear) {
  const EntityRecord& entity = EntityView(slot);
  if (entity.typeCode == 1030 && bossBattle > 0) return true;
  if (saveRecord.waterLevel <= 0) return false;
  const bool playerSlot = slot >= 0 && slot <= 3;
  if (!playerSlot && entity.typeCode != 1112) return false;
  // The diving gear (item 18) keeps a player slot out of the water's slowing.
  if (ignoreGear == 0 && playerSlot && saveRecord.items[18] > 0) return false;
  return entity.y > saveRecord.waterLevel;
}
