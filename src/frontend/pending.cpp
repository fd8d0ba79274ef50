// Pending: the front-end screens (listed in docs/PENDING.md).
#include "core/diagnostics.h"
#include "core/input.h"
#include "frontend/frontend.h"

// Stand-in until the title and the start menu are built: JUMP leaves as the
// start menu does for a new story game at NORMAL, SHOOT as its LOAD GAME
// does when the first slot's file exists.
void RunTitleScreen() {
  if (TakeActionPress(ACTION_JUMP)) {
    StartNewGame(2, 0);
  } else if (FileExists("save/save0.sav") && TakeActionPress(ACTION_SHOOT)) {
    StartLoadGame();
  }
}
void RunMainMenu() {}
void RunStartMenu() {}
void CaptureRemap() {}

// The missions' forced magic type: none until missions are built.
int missionMagicType = -1;

// The title menu's state: the title screen is not built, so its menu never opens.
int titleMenuState = 0;

// The running mission's time limit and medal times, read by the debug panel:
// none until missions are built.
int missionTimes[5] = {};
