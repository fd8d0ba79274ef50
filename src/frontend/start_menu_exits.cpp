// The start menu's two ways into play: a new game (story or boss rush) and
// LOAD GAME. Both leave through the game-mode switch, whose world reset
// blanks the saved-game block; the in-game world rules take over from there.
#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "frontend/frontend.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"

void StartNewGame(int difficulty, int mode) {
  chosenDifficulty = difficulty;
  playMode = mode;
  loadSaveOnStart = 0;
  SetGameMode(GAME_MODE_PLAY);
  // Again after the reset, which restored the blank saved-game block.
  saveRecord.difficulty = difficulty;
}

void StartLoadGame() {
  loadSaveOnStart = 1;
  playMode = 0;
  saveSlot = 0;
  SetGameMode(GAME_MODE_PLAY);
  // The saved game's read, a few frames into play, preloads these pictures:
  // their decoding starts now, off the frame that reads it.
  DecodeGraphicGroupAhead(0);
}
