// The effect table and its checked accessors.
#include "effects/effects.h"

namespace {
EffectRecord effectSlots[EFFECT_SLOTS];
const EffectRecord blankEffect{};
}  // namespace

EffectRecord* effectTable = effectSlots;

// Slot 2999 is never filled: it reads as the blank record it is and takes no
// writes.
const EffectRecord& EffectView(int slot) { return slot >= 0 && slot < EFFECT_SLOTS ? effectTable[slot] : blankEffect; }

EffectRecord* EffectPtr(int slot) { return slot >= 0 && slot < NO_EFFECT ? &effectTable[slot] : nullptr; }

std::int32_t companionBeamCounter = 0;
int companionGlow = 0;

void ResetEffectState() {
  companionBeamCounter = 0;
  companionGlow = 0;
}
