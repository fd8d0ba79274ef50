// Pending: the behaviour table (listed in docs/PENDING.md).
#include "behaviours/behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/player.h"

// Until the behaviour table arrives: only the heroine has a behaviour; the
// speed unit and the clocks move as they will around a real one.
void RunBehaviourStep(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  sizeUnit = 3.0;
  if (entity->typeCode == 1) UpdateHeroine(slot);
  entity->time += 1;
  entity->aliveFrames += 1;
}

bool HasCompanionEffect(int ownerSlot, int remove) {
  for (int i = 0; i < NO_EFFECT; ++i) {
    EffectRecord& effect = effectTable[i];
    if (effect.type != EFFECT_COMPANION || effect.owner != ownerSlot) continue;
    if (remove != 0) effect.life = 0;
    return true;
  }
  return false;
}
