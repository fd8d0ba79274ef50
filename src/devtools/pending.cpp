// Pending: the developer tools (listed in docs/PENDING.md).
#include "devtools/devtools.h"
#include "events/events.h"
#include "hud/hud.h"

// Until the portrait viewer is built: it shows nothing and picks no slot.
void RunPortraitViewerStep() {}
int standCgViewerPick = -1;

int standCgViewer = 0;
int viewerPackedBgm = 0;
