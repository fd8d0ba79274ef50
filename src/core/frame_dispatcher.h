// The frame dispatcher over the nine game modes, the in-game sub-steps, the
// room-change countdown, the game-over sequence and the function keys.
#pragma once

#include <cstdint>

constexpr int GAME_MODE_LOGOS = 0;
constexpr int GAME_MODE_TITLE = 1;
constexpr int GAME_MODE_PLAY = 2;
constexpr int GAME_MODE_LOADING = 3;
constexpr int GAME_MODE_MOVIE = 4;
constexpr int GAME_MODE_QUIT = 5;
constexpr int GAME_MODE_MAIN_MENU = 6;
constexpr int GAME_MODE_LANGUAGE = 7;
constexpr int GAME_MODE_START_MENU = 8;

extern int gameMode;
extern int quitFlag;

extern int passCounter;
extern int modeTimer;
extern int frame;
extern int sFrame;
extern int drawCount;
extern int gameSpeed;
extern int speedFrozen;
extern int worldHeld;
extern int roomChangeTimer;
extern std::uint8_t drawSubStep;
extern std::uint8_t applyZoom;
extern int gameOverTimer;
extern int continuePromptTimer;
extern double savePointMapFade;
extern int inputCooldown;
extern int inputLockFrames;
extern int drawingEntity;
extern std::uint8_t showFps;
extern int windowScaleIndex;
extern int debugMessageTimer;
extern int mouseX, mouseY, mouseWheel;
extern int prevMouseX, prevMouseY, prevMouseWheel;

// Measuring for the replay tool's report: while on, each main-loop turn adds
// the time of its draw passes (the world and overlay passes and the present)
// and of the whole turn. Nothing the game does depends on it.
struct PassTiming {
  bool on;
  std::int64_t drawNs;
  std::int64_t frameNs;
};
extern PassTiming passTiming;

// The running counters and timers of play back to 0 (world reset); the game
// mode, the speed, the always-running clock, the menu input cooldown and the
// window values stay.
void ResetDispatcherState();

void RunFrame();
void SetGameMode(int mode);

// The frame prologue, in the order RunFrame calls it.
void UpdateGameOver();
void HandleFunctionKeys();
void UpdateInputLatches();
void ReadMouseState();

// One in-game pass: the sub-step count and the sub-steps.
void RunPlayPass();
// The number of sub-steps of this pass; sets speedFrozen.
int CountPlaySubSteps();
// Only the last sub-step at a fast speed draws; every one at speed 0 or slower.
bool IsDrawingSubStep(int j);
void RunPlaySubStep(int j);
// The logic of one sub-step while the world is not frozen: the counters, the
// trigger tiles, the event director, the world rules and the entity driver.
void RunLogicPass();
void RunRoomChangeCountdown();
// The margins the room spawner gets on entering the heroine's room, chosen by
// the room's scroll type.
struct RoomSpawnMargins {
  int x;
  int y;
};
RoomSpawnMargins GetRoomSpawnMargins();
void RunWorldDrawPass();
void RunOverlayPass();
