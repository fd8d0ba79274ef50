// Pending: actions through the bindings (listed in docs/PENDING.md).
#include "core/input.h"

int inputLatches[INPUT_DEVICES][INPUT_ACTIONS] = {};

bool IsActionDown(int, int, int) { return false; }
