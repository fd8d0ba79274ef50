// Pending: the world's Parts (listed in docs/PENDING.md).
#include "world/background_painters.h"
#include "world/world.h"
