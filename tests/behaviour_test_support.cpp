/*
 * Puts one entity into a fresh world and steps it through the dispatch; the world start comes
 * first, so that the placements after it stand. Bullets are returned as copies, which later steps
 * do not change.
 */
#include "behaviour_test_support.h"

#include "behaviours/behaviours.h"
#include "core/math_random.h"
#include "effect_test_support.h"

EntityRecord& PlaceBehaving(int type, int id, int time, double hx, double hy) {
  StartEffectWorld();
  ClearRandomIntQueue();
  entityTable[HEROINE_SLOT].x = hx;
  entityTable[HEROINE_SLOT].y = hy;
  return PlaceActor(kBehavingSlot, type, id, time);
}

void StepBehaviour(int n) {
  for (int k = 0; k < n; ++k) RunBehaviourStep(kBehavingSlot);
}

std::vector<EffectRecord> BulletsOfPattern(int pattern) {
  std::vector<EffectRecord> found;
  for (int i = 0; i < NO_EFFECT; ++i) {
    if (effectTable[i].type == EFFECT_PATTERN && effectTable[i].pattern == pattern) found.push_back(effectTable[i]);
  }
  return found;
}
