// Pending: events and dialogue (listed in docs/PENDING.md).
#include "core/call_trace.h"
#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/save_files.h"

int talkBoxY = 0;

// Stand-in until the world rules are built: of their steps, the rank hold's
// countdown, the challenge driver, the boss rush's start at mode frame 3,
// the room counters and, at mode frame 5, the saved game read or the heroine
// placed on her start tile.
void UpdateStageRules() {
  if (rankDecayHold > 0) rankDecayHold -= 1;
  UpdateChallengeMode();
  if (playMode == 2 && modeTimer == 3) StartBossRush();
  roomResetTime += 1;
  roomTime += 1;
  if (eventId <= 0) pmap += 1;
  if (modeTimer == 5) {
    talkBoxY = 900;
    if (loadSaveOnStart != 0 && ReadSaveSlot(1, saveSlot) != 0) return;
    PlacePlayerAtStartTile();
  }
}
void UpdateTalk() {}
// The world rules own the tile fade; until they step it, only the side
// volleys' end writes its target.
int tileFadeTarget = 0;
// The talk backdrop keeps this; until then no conversation backdrop zooms in.
double talkBackdropZoom = 150.0;

int autoTalkMode = 0;
// Stand-in until the conversations: the conversation counts as open, and
// every opening is counted. A skipped scene and boss rush open none.
int conversationsOpened = 0;
void StartChat(int id) {
  TraceCall("StartChat", {static_cast<double>(id)});
  if (skipRamp > 0 || bossRushActive > 0) return;
  conversationId = id;
  conversationsOpened += 1;
}

void StartNpcTalk(int) {}
// Until the conversations: the speaker's slot, set by the portrait viewer
// and by nothing else yet.
int talkingPortrait = 0;

// Until the dialogue box and the typewriter are built: the box colour (the
// debug panel draws its messages in it), the typewriter's line-complete
// counter and its reveal period.
int talkBoxColour[3] = {0, 0, 0};
int endChat = 0;
int msgSpd = 0;
// Until the typewriter is built: the shop jumps its line here, nothing types it.
int dialogueLine = 0;
int dialogueCursor = 0;
int commandMarks[TYPEWRITER_CHARS] = {};
int charAlpha[TYPEWRITER_CHARS] = {};
// Until the talk backdrop is built: no backdrop behind the conversations.
void DrawTalkBackdrop() {}
