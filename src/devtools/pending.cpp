// Pending: the developer tools (listed in docs/PENDING.md).
#include "devtools/devtools.h"

void DrawTalkScene() {}
void DrawSpeedLabel() {}
void DrawDebugPanel() {}

int standCgViewer = 0;
int viewerPackedBgm = 0;
