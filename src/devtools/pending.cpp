// Pending: the developer tools (listed in docs/PENDING.md).
#include "devtools/devtools.h"
#include "events/events.h"

// Until the portrait layer is built: a running cut-in counts its drawn
// frames and is over after 72, so the world it froze runs on.
void DrawTalkScene() {
  if (cutInTimer > 0 && ++cutInTimer > 72) cutInTimer = 0;
}

int standCgViewer = 0;
int viewerPackedBgm = 0;
