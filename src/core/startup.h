// Start-up, the main loop and shut-down.
#pragma once

extern int screenWidth;
extern int screenHeight;
extern int resolutionWidths[3];
extern int resolutionHeights[3];
extern char difficultyNames[6][24];
extern char difficultyShortNames[6][16];
extern int badgeCosts[31];
extern int fps;

// The whole program: start-up, the loop, shut-down. 0 after a normal end,
// -1 when the kit could not start.
int GameMain(const char* executablePath);

// The same in three steps, so a test can run the real loop for some frames.
int StartGame(const char* executablePath);
// StartGame in two halves: everything before the kit starts (the settings,
// the window title and mode), then the kit and the first world reset; a
// replay sets up the kit's replay hooks in between.
void PrepareGameStart(const char* executablePath);
int FinishGameStart();
bool RunMainLoopTurn();
void EndGame();

void SetWorkingDirectory(const char* executablePath);
// Writes one line to the standard error when the working folder holds
// neither "pack" nor "pack.murlen"; true when it did.
bool ReportMissingData();
void SetupGame();
// Forms the game's 12-character archive key into key (13 bytes with the
// terminating 0), one character at a time; our packer uses it too.
void FormArchiveKey(char* key);
int HandleGraphicsReload();
int FlipAndCountFps();
void DeleteCaptureFiles();
// The resolution index in force: out-of-range values take the default 0.
int ResolutionIndex();
