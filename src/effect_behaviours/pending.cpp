// Pending: the effect update (listed in docs/PENDING.md).
#include "effect_behaviours/effect_behaviours.h"

void UpdateEffects() {}
