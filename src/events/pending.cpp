// Pending: events and dialogue (listed in docs/PENDING.md).
#include "events/events.h"

void RunEventScript() {}
void UpdateStageRules() {}
void UpdateTownMembers() {}
void UpdateTalk() {}
void DrawFadeOverlays() {}
void DrawEventCg() {}
int GetTypeColour(int, int) { return 100; }

int autoTalkMode = 0;
int whiteEndFade = 0;
// Stand-in until the event director: a start while no event runs takes the id.
void StartEvent(int id) {
  if (eventId > 0) return;
  eventId = id;
  eventTime = 0;
}
void EndEvent() {
  eventId = 0;
  eventTime = 0;
}
void SetEventFlag(int) {}
void ClearAllEventFlags() {}
