// Pending: the effect renderer and the aiming helpers (listed in docs/PENDING.md).
#include "core/math_random.h"
#include "effects/effects.h"

void DrawEffectLayer(int) {}
double AngleEffectToPlayer(int) { return 0; }
double AngleEffectToEntity(int, int) { return 0; }
double AngleEffectToPoint(int, int, int) { return 0; }
void AimEffectAtPlayer(int) {}
void AimEffectAtPoint(int, int, int) {}
