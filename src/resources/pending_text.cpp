// Pending: fonts and text tables (listed in docs/PENDING.md).
#include "resources/resources.h"

int LoadFontGroup() { return 0; }
int LoadTextGroup() { return ReadLoopPoints(); }
