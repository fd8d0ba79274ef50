// The point the event effects aim at.
#include "effect_behaviours/effect_behaviours.h"

double targetPoint[2] = {};
