// Pending: the front-end screens (listed in docs/PENDING.md).
#include "core/diagnostics.h"
#include "core/input.h"
#include "frontend/frontend.h"

namespace {
bool TakePress(int action) {
  if (!IsActionDown(0, action, 1)) return false;
  inputLatches[0][action] = 0;
  return true;
}
}  // namespace

// Stand-in until the title and the start menu are built: JUMP leaves as the
// start menu does for a new story game at NORMAL, SHOOT as its LOAD GAME
// does when the first slot's file exists.
void RunTitleScreen() {
  if (TakePress(ACTION_JUMP)) {
    StartNewGame(2, 0);
  } else if (FileExists("save/save0.sav") && TakePress(ACTION_SHOOT)) {
    StartLoadGame();
  }
}
void RunMainMenu() {}
void RunStartMenu() {}
void CaptureRemap() {}
