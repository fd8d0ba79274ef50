// Pending: the effect table (listed in docs/PENDING.md).
#include "effects/effects.h"

void DrawEffectLayer(int) {}
int FindEffectOfType(int) { return 2999; }
int SpawnEmoteIcon(double, double, int, int, int, int, int, int) { return -1; }
int SpawnEffect(double, int, int, double, double, double, double, double, int, int, int, int, int, int, int, int,
                int) {
  return -1;
}
