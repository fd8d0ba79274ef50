// Pending: the entity draw dispatcher (listed in docs/PENDING.md).
#include "entities/entities.h"
#include "entity_render/entity_render.h"

void DrawEntityLayer(int) {}
// Until the common sprite steps arrive: the tiers as the behaviours ask them.
bool TestActionTier(int slot, int tier) {
  if (tier < 0 || tier > 2) return false;
  int atkF = EntityView(slot).atkF;
  return atkF > 100 * tier && atkF < 100 * tier + 100;
}
