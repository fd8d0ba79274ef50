// Window mode and size, the always-run setting, the screen capture that
// serves as a backdrop, and the diagnostics channels (off by default).
#include "core/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/frame_dispatcher.h"
#include "core/startup.h"
#include "kit/kit.h"
#include "resources/resources.h"
#include "resources/settings_file.h"

std::uint8_t windowed = 0;
char debugMessages[20][1024] = {};

namespace {
constexpr double kWindowSizeFactors[8] = {1.0, 1.25, 1.5, 1.75, 2.0, 0.25, 0.5, 0.75};
}  // namespace

double WindowSizeFactor(int index) {
  if (index < 0 || index > 7) return 0;
  return kWindowSizeFactors[index];
}

void SetWindowedMode(int windowedFlag) {
  ChangeWindowMode(windowedFlag);
  if (windowedFlag == 1) ApplyWindowScale();
  windowed = static_cast<std::uint8_t>(windowedFlag);
}

void ApplyWindowScale() {
  int index = configRecord.options[OPTION_WINDOW_SIZE];
  if (index < 0 || index > 7) return;  // an index out of range changes nothing
  windowScaleIndex = index;
  SetWindowScale(kWindowSizeFactors[index], -1);
}

void ApplyAlwaysRun() { SetRunWhileInactive(configRecord.options[OPTION_ALWAYS_RUN] == 1 ? 1 : 0); }

void CaptureScreen() {
  SaveDrawScreen(0, 0, screenWidth, screenHeight, "save/temp.bmp", 0, 80, 1, -1);
  // The slot releases the previous capture, or every capture would leak a
  // full-screen picture.
  StoreGraphicSlot(SLOT_SCREEN_CAPTURE, LoadImageFile("save/temp.bmp"));
  graphicSlotState[SLOT_SCREEN_CAPTURE] = SLOT_LOADED;
}

bool FileExists(const char* path) {
  std::ifstream stream(path, std::ios::binary);
  return stream.good();
}

void ClearLogFile() { std::remove("dLog.txt"); }

bool debugLogEnabled = false;

// Off in play: the game's log calls then write nothing. A developer build
// may switch it on to append to "dLog.txt".
int WriteLog(int, const char* format, ...) {
  if (!debugLogEnabled || !format) return 1;
  std::FILE* file = std::fopen("dLog.txt", "a");
  if (!file) return 1;
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
  std::fclose(file);
  return 1;
}

void PostDebugMessage(const char*, ...) {}

void ClearDebugMessages() { std::memset(debugMessages, 0, sizeof debugMessages); }

void UnlockAchievement(int) {}
