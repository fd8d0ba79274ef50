// Pending: the entity draw dispatcher (listed in docs/PENDING.md).
#include "entity_render/entity_render.h"

void DrawEntityLayer(int) {}
