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
void StartEvent(int) {}
void DismissEnemies(int) {}
