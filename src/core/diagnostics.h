// Window mode, screen capture and diagnostics.
#pragma once

#include <cstdint>

extern std::uint8_t windowed;
extern char debugMessages[20][1024];
// The developer switch of the log file "dLog.txt"; off by default.
extern bool debugLogEnabled;

void SetWindowedMode(int windowedFlag);
void ApplyWindowScale();
void ApplyAlwaysRun();
void CaptureScreen();
// The blurred still behind the pause screen and the talk scenes: the screen
// captured into graphic slot 28, a fresh opaque picture of the back buffer's
// size in slot 29 (the previous one released) and the Gaussian blur of the
// capture written into it at that strength. False when the capture or the
// blur failed: slot 29 then holds nothing and draws nothing.
bool CaptureBlurredScreen(int blurStrength);
bool FileExists(const char* path);
void ClearLogFile();
int WriteLog(int level, const char* format, ...);
void PostDebugMessage(const char* format, ...);
void ClearDebugMessages();
void UnlockAchievement(int id);
// The window size factor of options value 15, or 0 for an index out of 0..7.
double WindowSizeFactor(int index);
