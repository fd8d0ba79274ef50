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
extern int missionNoSpawn;
extern int remapAction;
extern int loadSaveOnStart;

void RunLogoScreen();
void RunTitleScreen();
void RunLoadingScreen();
void RunOpeningMovie();
void RunMainMenu();
void RunLanguageChoice();
void RunStartMenu();
void CaptureRemap();
void LoadTextAssets();
void LoadSoundEffects();
