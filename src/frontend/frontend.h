// Front end and game modes: the screens outside play, missions and boss rush.
#pragma once

extern int menuPage;
extern int bossRushActive;
extern int menuTimer;
extern int menuCursor;
extern int mainMenuPage;
extern int missionNumber;
extern int selectedMission;
extern int titleSeen;
extern int pendingTotalPlayTime;
extern int pendingTotalRunTime;
extern int missionActive;
// [0] the time limit, [1..4] the medal times, in frames.
extern int missionTimes[5];
// Above 0 while the title menu is open.
extern int titleMenuState;
// The magic type a mission forces (below 0: none).
extern int missionMagicType;
// The heroine's maximum HP during a mission.
extern int missionMaxHp;
// The boss rush's variant (0, 1, 2) and the index of its current stage.
extern int bossRushKind;
extern int bossRushStage;
// Frames since the boss-rush stage began.
extern int bossRushStageFrame;
extern int missionNoSpawn;
extern double missionEnemyHpFactor;  // factor on enemy maximum HP during a mission
extern int remapAction;
extern int loadSaveOnStart;
// The front end's frame clock: 0 at each mode start (the mode change runs the
// world reset), stepped by the title, the menus and the HUD's halo.
extern int frontEndClock;

// A running boss rush or mission ends with the world reset: its running flag,
// the stage reached and the mission's spawn rule go back to 0. What the menu
// chose before entering play (the play mode, the rush's variant, the mission)
// and the reload carriers stay.
void ResetFrontendState();

// The boot modes. The cursor, the loading index and the movie's fade values
// start at 0 whenever their mode begins.
extern int languageCursor;     // 0 Chinese, 1 Japanese
extern int modeAfterLoading;   // the opening movie, never changed
extern int loadIndex;          // next graphic slot the loading screen considers
extern unsigned char realtimeFileLoad;  // always 0: when set, the loading screen loads no pictures
extern int movieHandle;
extern int moviePlays;         // showings of the opening movie since the program started
extern int movieAlpha;         // 0..255 fade-in of the movie picture
extern int movieEnd;           // 0 while the movie runs; then frames of its end sequence

void RunLogoScreen();
void RunTitleScreen();
void RunLoadingScreen();
void RunOpeningMovie();
void RunMainMenu();
void RunLanguageChoice();
void RunStartMenu();
void CaptureRemap();
void LoadTextAssets();
// Player 0's new press of the action, taken: its latch is cleared so no
// later reader sees the same press.
bool TakeActionPress(int action);

// Leaving the start menu for play. A new game: the difficulty 0..5 and the
// play mode (0 story, 2 boss rush), with the saved game blank. LOAD GAME:
// the in-game mode reads save slot 0 at its fifth mode frame.
void StartNewGame(int difficulty, int mode);
void StartLoadGame();
void LoadSoundEffects();
