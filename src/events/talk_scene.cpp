// The talk scene layer of the overlay pass: it turns a conversation into a
// scene. The screen dims while a scripted scene runs, a blurred, tinted
// still of the screen lies behind an open dialogue box, and the health
// bars, the letterbox, the shop, the talk backdrop and the portraits follow
// in a fixed order.
#include <algorithm>

#include "core/diagnostics.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "devtools/devtools.h"
#include "events/events.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/graphic_slots.h"
#include "resources/settings_file.h"
#include "world/world.h"

int eventDim = 0;
int talkCaptureRequest = 0;

void DrawTalkScene() {
  // A real fourteenth: whole-number steps would stall on the way down.
  const int target = eventId > 0 && areaWarpActive == 0 ? 112 : 0;
  eventDim = TruncToInt(eventDim + (target - eventDim) / 14.0);

  if (talkBoxOpen > 1) {
    if (talkCaptureRequest > 0) {
      // The capture replaces slots 28 and 29, so no conversation keeps the
      // pictures of the one before.
      CaptureBlurredScreen(900);
      talkCaptureRequest = 0;
    }
    if (talkWithoutFreeze == 0) {
      const int a = std::min(20 * talkBoxOpen, 255) - eventCgAlpha;
      SetDrawColour(255, 255, shopOpen > 0 ? 0 : 255, 1.0);
      DrawSlotStretched(SLOT_BLURRED_CAPTURE, 0, 0, screenWidth, screenHeight, 0, 0, 1280, 720, 1, a, 1);
      SetDrawColour(talkBoxColour[0], talkBoxColour[1], talkBoxColour[2], 1.0);
      DrawSlotStretched(SLOT_PALETTE, 80, 0, 16, 16, 0, 0, 1280, 720, 2, a / 4, 1);
    }
  }

  DrawHealthBars();
  DrawLetterbox(0);
  UpdateShopScreen();
  DrawTalkBackdrop();
  if (shopOpen < 1 && editMode != 6) UpdatePortraits();
  // A cut-in whose portrait was not drawn still runs out, so the world it
  // froze resumes.
  FinishUndrawnCutIn();

  if (GetOption(5, 1) < 1) {
    standCgViewer = 0;
    return;
  }
  RunPortraitViewerStep();
}
