// Pending entries of the effects: calls into effect work not built yet
// (listed in docs/PENDING.md).
#include "effects/effects.h"
