// Pending: portrait sets (listed in docs/PENDING.md).
#include "resources/resources.h"

int standCgHandles[26][100] = {};

void LoadSpeakerCg(int) {}
