// Pending: the effect renderer (listed in docs/PENDING.md).
#include "effects/effects.h"

void DrawEffectLayer(int) {}
