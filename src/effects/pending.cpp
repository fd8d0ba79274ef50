// Pending entries of the effects: calls into effect work not built yet
// (listed in docs/PENDING.md).
#include "effects/effects.h"

// The companion's cast (its timeline, spells, light and glow) comes with her
// spells; until then a call of her behaviour ends with her shots.
void UpdateCompanionCast(int) {}
