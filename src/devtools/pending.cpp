// Pending: the developer tools (listed in docs/PENDING.md).
#include "devtools/devtools.h"
#include "events/events.h"
#include "hud/hud.h"

// Until the portrait layer is built: a running cut-in counts its drawn
// frames and is over after 72, so the world it froze runs on; the health
// bars and the shop the layer draws are drawn already.
void DrawTalkScene() {
  if (cutInTimer > 0 && ++cutInTimer > 72) cutInTimer = 0;
  DrawHealthBars();
  UpdateShopScreen();
}

int standCgViewer = 0;
int viewerPackedBgm = 0;
