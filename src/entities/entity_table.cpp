// The entity table: its slots, the checked accessors, spawning, despawning,
// the lookups by type and the heroine's defaults.
#include <cstring>

#include "core/math_random.h"
#include "entities/entities.h"
#include "entity_render/entity_render.h"

namespace {
// All entities live in one fixed array, and a typeCode above 0 marks a slot as taken. Spawning
// scans upward for a free slot, wipes it and fills in defaults that callers then adjust. Reading
// through EntityView needs no check, since a bad slot gives a shared blank record, but a pointer
// from EntityPtr must be tested for null before writing. Searches return the lowest matching slot
// or NO_ENTITY.
EntityRecord entitySlots[ENTITY_SLOTS];
const EntityRecord blankEntity{};

// These types appear 32 pixels higher than asked and facing left.
bool SpawnsRaisedFacingLeft(int type) { return type == 1005 || type == 1006 || type == 1007 || type == 1019; }

template <typename Match>
int FindLowestSlot(Match match) {
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) {
    if (match(entityTable[slot])) return slot;
  }
  return NO_ENTITY;
}
}  // namespace

EntityRecord* entityTable = entitySlots;

const EntityRecord& EntityView(int slot) {
  return slot >= 0 && slot < ENTITY_SLOTS ? entityTable[slot] : blankEntity;
}

EntityRecord* EntityPtr(int slot) { return slot >= 0 && slot < ENTITY_SLOTS ? &entityTable[slot] : nullptr; }

int SpawnEntity(int type, int x, int y, int firstSlot) {
  int slot = firstSlot < 0 ? 0 : firstSlot;
  while (slot <= LAST_SPAWN_SLOT && entityTable[slot].typeCode > 0) ++slot;
  // Slots below firstSlot are not tried, so spawning can fail while lower ones are free.
  if (slot > LAST_SPAWN_SLOT) return -1;

  EntityRecord& e = entityTable[slot];
  // Fields not set below stay 0. That includes active, which the caller has to set.
  std::memset(&e, 0, sizeof e);
  ForgetEntityBeam(slot);
  e.typeCode = type;
  e.x = x;
  e.y = y;
  e.scale = e.speedScale = e.hitDamageScale = e.moveSpeed = e.timeScale = e.damageScale = 1.0;
  e.rankGainScale = 0.8;
  e.barOffset = -128.0;
  e.gravity = 0.75;
  // A fixed size, independent of sizeUnit: the sprite is 128, the body reaches 36 up and down and
  // 16 to each side, and the contact box is 6 by 12.
  const double spawnSize = 2.0;
  e.spriteSize = 64 * spawnSize;
  e.bodyTop = e.bodyBottom = TruncToInt(18 * spawnSize);
  e.bodyLeft = e.bodyRight = TruncToInt(8 * spawnSize);
  e.hitWidth = TruncToInt(e.bodyLeft * 0.4);
  e.hitHeight = e.bodyBottom / 3;
  e.sizeCells = 3;
  e.hp = e.maxHp = 500;
  e.attackPower = 5;
  e.hurtInvincibility = 80;
  e.solid = 1;
  // An entity at exactly the heroine's x faces left.
  e.facing = e.x < entityTable[HEROINE_SLOT].x ? 1 : 0;
  if (SpawnsRaisedFacingLeft(type)) {
    e.facing = 0;
    e.y = y - 32;
  }
  return slot;
}

int SpawnEntityVariant(int type, int x, int y, int firstSlot, int variant, int active) {
  const int slot = SpawnEntity(type, x, y, firstSlot);
  // A failed spawn gives -1, which would pass the first test when firstSlot is negative, so the
  // second is needed as well.
  if (slot >= firstSlot && slot >= 0) {
    entityTable[slot].id = variant;
    entityTable[slot].active = active;
  }
  return slot;
}

void DespawnEntitiesExceptProps() {
  for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) {
    EntityRecord& e = entityTable[slot];
    // Only the spawn range is walked, so entities in slots outside it survive along with the
    // props.
    if (e.typeCode > 0 && e.typeCode != PROP_TYPE) std::memset(&e, 0, sizeof e);
  }
}

int FindEntityByType(int type) {
  return FindLowestSlot([type](const EntityRecord& e) { return e.typeCode == type; });
}

int FindEntityByTypeVariant(int type, int variant) {
  return FindLowestSlot([=](const EntityRecord& e) { return e.typeCode == type && e.id == variant; });
}

int FindActiveEntityByTypeVariant(int type, int variant) {
  return FindLowestSlot(
      [=](const EntityRecord& e) { return e.typeCode == type && e.id == variant && e.active > 0; });
}

// Written over the slot as it stands: every other field keeps its value.
void InitPlayerEntity(int slot) {
  EntityRecord* heroine = EntityPtr(slot);
  if (!heroine) return;
  EntityRecord& e = *heroine;
  e.typeCode = 1;
  e.scale = 1.0;
  // Sizes follow sizeUnit as it is now; 3 gives a sprite of 192. A later change needs
  // SetBodyExtents.
  e.spriteSize = 64 * sizeUnit;
  e.bodyTop = e.bodyBottom = TruncToInt(18 * sizeUnit);
  e.bodyLeft = e.bodyRight = TruncToInt(8 * sizeUnit);
  e.hitWidth = TruncToInt(4 * sizeUnit);
  e.hitHeight = TruncToInt(5 * sizeUnit);
  e.sizeCells = 3;
  e.gravity = 0.75;
  e.hp = e.maxHp = 50;
  e.active = 1;
  e.damageScale = e.hitDamageScale = e.timeScale = 1.0;
  e.attackPower = 0;
  e.godMode = 0;
  e.facing = 1;
  e.hurtInvincibility = 120;
}
