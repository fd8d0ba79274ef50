// Pending: the front-end screens (listed in docs/PENDING.md).
#include "frontend/frontend.h"
