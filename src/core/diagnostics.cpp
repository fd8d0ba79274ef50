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
  // A capture that could not be written leaves the slot empty rather than
  // showing the file an earlier capture left behind.
  const bool written = SaveDrawScreen(0, 0, screenWidth, screenHeight, "save/temp.bmp", 0, 80, 1, -1) == 0;
  // The slot releases the previous capture, or every capture would leak a
  // full-screen picture.
  StoreGraphicSlot(SLOT_SCREEN_CAPTURE, written ? LoadImageFile("save/temp.bmp") : -1);
  graphicSlotState[SLOT_SCREEN_CAPTURE] = SLOT_LOADED;
}

bool CaptureBlurredScreen(int blurStrength) {
  CaptureScreen();
  // Stored through the slot, so the still of the last opening is released.
  StoreGraphicSlot(SLOT_BLURRED_CAPTURE, CreateDrawableImage(screenWidth, screenHeight, 0));
  graphicSlotState[SLOT_BLURRED_CAPTURE] = SLOT_LOADED;
  if (ApplyImageFilter(graphicHandles[SLOT_SCREEN_CAPTURE], graphicHandles[SLOT_BLURRED_CAPTURE], 1, 2,
                       blurStrength) == 0) {
    return true;
  }
  // Nothing usable: the backdrop is simply not shown.
  StoreGraphicSlot(SLOT_BLURRED_CAPTURE, -1);
  return false;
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
