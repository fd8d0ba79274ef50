// The effect table and its checked accessors.
#include "effects/effects.h"

namespace {
EffectRecord effectSlots[EFFECT_SLOTS];
const EffectRecord blankEffect{};
}  // namespace

EffectRecord* effectTable = effectSlots;

const EffectRecord& EffectView(int slot) {
  return slot >= 0 && slot < EFFECT_SLOTS ? effectTable[slot] : blankEffect;
}

EffectRecord* EffectPtr(int slot) { return slot >= 0 && slot < EFFECT_SLOTS ? &effectTable[slot] : nullptr; }
