// Pending: archive access (listed in docs/PENDING.md).
#include "archive/archive.h"

void SetArchiveExtension(const char*) {}
void SetArchiveKey(const char*) {}
