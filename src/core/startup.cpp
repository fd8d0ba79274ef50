// Start-up, the main loop and shut-down.
#include "core/startup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/archive.h"
#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"

// Takes the program from process start to exit. PrepareGameStart settles the working folder, reads
// the settings and chooses the screen mode; FinishGameStart then starts the kit, resets the world
// and loads the first resources. RunMainLoopTurn is repeated until it returns false, and EndGame
// cleans up. The steps share configRecord, which has to be read before the screen size is derived
// from it, and relative paths, which count from the folder settled first.
int screenWidth = 1280;
int screenHeight = 720;
int resolutionWidths[3] = {1280, 1600, 1920};
int resolutionHeights[3] = {720, 900, 1080};
char difficultyNames[6][24] = {};
char difficultyShortNames[6][16] = {};
int badgeCosts[31] = {};
// Holds the frame count of the last finished counting period, so it stays 0 until the first second
// is over.
int fps = 0;

namespace {

// The archive key is a setting of the game, not a secret; it is still formed
// one character at a time and never kept whole in the program's data.
constexpr unsigned char kArchiveKeyBytes[12] = {0x7c, 0x6b, 0x83, 0x72, 0x6e, 0x78,
                                                0x39, 0x3b, 0x3a, 0x7d, 0x6e, 0x74};
constexpr int kArchiveKeyAdjust = 9;

// Counts presented frames over periods of at least one second. The first flip starts the period,
// so time spent on loading before it is not counted.
struct FpsCounter {
  bool started = false;
  int secondStart = 0;
  int frames = 0;
  int lastSecond = 0;
};
FpsCounter fpsCounter;

}  // namespace

void FormArchiveKey(char* key) {
  for (int i = 0; i < 12; ++i) key[i] = static_cast<char>(kArchiveKeyBytes[i] - kArchiveKeyAdjust);
  key[12] = '\0';
}

// Guards the lookups in resolutionWidths and resolutionHeights against a bad settings value. The
// stored option is left as it is; only the returned index changes, for example 7 gives 0 and so
// 1280 x 720.
int ResolutionIndex() {
  int index = configRecord.options[OPTION_RESOLUTION];
  return (index >= 0 && index < 3) ? index : 0;
}

// Without a path from the caller, the running executable's own path is read from /proc. Every
// failure returns early and leaves the working folder unchanged.
void SetWorkingDirectory(const char* executablePath) {
  char path[261] = {};
  if (executablePath) {
    std::strncpy(path, executablePath, 260);
  } else {
    // readlink adds no terminator. At most 260 bytes are read so that path[n] still lies inside
    // the 261-byte array.
    ssize_t n = readlink("/proc/self/exe", path, 260);
    if (n <= 0) return;
    path[n] = '\0';
  }
  // Only the developer build's executable name moves the working directory
  // beside it; any other name keeps the folder the game was started from.
  static const char kDeveloperName[] = "TELSK.exe";
  size_t length = std::strlen(path);
  // The developer name is 9 characters long. A path of 9 or fewer has no folder part to change to,
  // so it is turned away before the pointer arithmetic could step in front of the array.
  if (length <= 9 || std::strcmp(path + length - 9, kDeveloperName) != 0) return;
  // Cutting at the name keeps the slash before it: "/games/TELSK.exe" has 16 characters, is cut at
  // 7 and leaves "/games/".
  path[length - 9] = '\0';
  if (chdir(path) != 0) return;
}

// One of the two names is enough to count as present. PrepareGameStart ignores the result, so a
// missing archive gives a message and does not stop the start.
bool ReportMissingData() {
  struct stat info;
  if (stat(DataPathOnDisk("pack").c_str(), &info) == 0 || stat(DataPathOnDisk("pack.murlen").c_str(), &info) == 0) {
    return false;
  }
  // A newcomer who starts the game from the wrong folder would otherwise see
  // only empty screens; the game still runs, on its defaults.
  char folder[PATH_MAX] = {};
  if (!getcwd(folder, sizeof folder)) std::strcpy(folder, ".");
  std::fprintf(stderr,
               "velmora: no game data: neither \"pack\" nor \"pack.murlen\" in %s "
               "(start the game from the folder that holds \"pack\" and \"data\")\n",
               folder);
  return true;
}

// Order matters here: ReadConfig fills configRecord, which ResolutionIndex and the window mode
// choice at the end read. Everything in it runs before InitialiseKit.
void SetupGame() {
  mkdir("save", 0755);  // failure (for example: it exists) is ignored
  ClearLogFile();
  ReadConfig(0);
  SetWindowTitle("Velmora Demo");
  SetArchiveExtension("murlen");
  static const char* kNames[6] = {"VERY EASY", "EASY", "NORMAL", "HARD", "VERY HARD", "BUNNY EXTINCTION"};
  static const char* kShortNames[6] = {"VEASY", "EASY", "NORMAL", "HARD", "VHARD", "BEX"};
  for (int i = 0; i < 6; ++i) {
    // Copying one byte less than the array size leaves the last byte at the 0 it had from static
    // initialisation, so a name that fills its array would still be terminated.
    std::strncpy(difficultyNames[i], kNames[i], sizeof difficultyNames[i] - 1);
    std::strncpy(difficultyShortNames[i], kShortNames[i], sizeof difficultyShortNames[i] - 1);
  }
  char key[13];
  FormArchiveKey(key);
  SetArchiveKey(key);
  std::memset(key, 0, sizeof key);
  InitialiseArchiveLayer();
  CacheAreaRoomTables();
  BuildRainbowTable();
  static const int kBadgeCosts[31] = {4, 6, 3, 5, 9, 5, 3, 6, 4, 5, 4, 4, 4, 4, 7, 6,
                                      6, 5, 7, 4, 4, 7, 8, 8, 8, 2, 8, 8, 8, 8, 9};
  std::memcpy(badgeCosts, kBadgeCosts, sizeof badgeCosts);
  static const int kWidths[3] = {1280, 1600, 1920};
  static const int kHeights[3] = {720, 900, 1080};
  std::memcpy(resolutionWidths, kWidths, sizeof resolutionWidths);
  std::memcpy(resolutionHeights, kHeights, sizeof resolutionHeights);
  // screenWidth and screenHeight are the back-buffer size; the drawing code divides them by 1280
  // and 720 to scale logical positions. Both use the same index so that the pair stays matched.
  screenWidth = resolutionWidths[ResolutionIndex()];
  screenHeight = resolutionHeights[ResolutionIndex()];
  SetScreenMode(screenWidth, screenHeight, 32, 60);
  if (configRecord.options[OPTION_SCREEN_MODE] == 0) SetWindowedMode(1);
  else ChangeWindowMode(0);
}

int HandleGraphicsReload() { return ReloadAllGraphics(); }

// Presents the frame and returns the rate of the last finished period, not of the running one. The
// value therefore changes about once a second.
int FlipAndCountFps() {
  if (!fpsCounter.started) {
    fpsCounter.started = true;
    fpsCounter.secondStart = GetMillisecondCount();
  }
  PresentBackBuffer();
  fpsCounter.frames += 1;
  int now = GetMillisecondCount();
  // The millisecond count wraps (it counts from system start); the elapsed
  // time is taken modulo 2^32 so the count goes on across the wrap.
  if (static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(fpsCounter.secondStart) >= 1000u) {
    // The new period starts at the current time, not exactly 1000 ms after the old start. A long
    // stall is thus counted as one period: 30 frames over 2500 ms are reported as 30, without
    // scaling to a second.
    fpsCounter.secondStart = now;
    fpsCounter.lastSecond = fpsCounter.frames;
    fpsCounter.frames = 0;
  }
  return fpsCounter.lastSecond;
}

void DeleteCaptureFiles() {
  if (FileExists("save/bg.bmp")) std::remove("save/bg.bmp");
  if (FileExists("save/temp.bmp")) std::remove("save/temp.bmp");
}

// The working folder is set first because the data check and the "save" folder made by SetupGame
// use relative paths. The antialiasing option is read last, once SetupGame has loaded the
// settings.
void PrepareGameStart(const char* executablePath) {
  SetKitLogEnabled(0);
  SetWorkingDirectory(executablePath);
  ReportMissingData();
  SetupGame();
  SetWindowIconResource(101);
  SetRunWhileInactive(1);
  if (configRecord.options[OPTION_MMD_MODEL_TEST] > 0) SetMultisampleAntiAliasing(16, 2);
}

int StartGame(const char* executablePath) {
  PrepareGameStart(executablePath);
  return FinishGameStart();
}

// Returns -1 before touching the world or any resource when the kit does not start; GameMain then
// ends without calling EndGame.
int FinishGameStart() {
  if (InitialiseKit() == -1) return -1;
  ShowMouseCursor(0);
  RegisterGraphicsReloadCallback(HandleGraphicsReload);
  ResetWorld(1);
  if (configRecord.options[OPTION_RESTART_PENDING] == 1) {
    // Restart after a display change: straight to the title screen.
    LoadSoundEffects();
    LoadTextAssets();
    for (int slot = 0; slot < GRAPHIC_SLOTS; ++slot) {
      // LoadResources takes the slot from this global, so it must be set before each call. Loading
      // every slot here spares the title screen the loading on first use.
      requestedGraphicSlot = slot;
      LoadResources(0);
    }
    gameMode = GAME_MODE_TITLE;
    // The flag is cleared and written back at once, so that the next ordinary start does not take
    // this path again.
    configRecord.options[OPTION_RESTART_PENDING] = 0;
    WriteConfig(0);
    // The main loop stops only on a value above 0, so -1 lets it run.
    quitFlag = -1;
  }
  SetClearColour(0, 0, 0);
  SetRenderTarget(-2);
  LoadResources(2);
  return 0;
}

// Runs one frame and returns false when a window message or a positive quitFlag ends the loop;
// that turn then draws and presents nothing.
bool RunMainLoopTurn() {
  if (ProcessWindowMessages() != 0 || quitFlag > 0) return false;
  const std::int64_t start = passTiming.on ? GetMonotonicNanoseconds() : 0;
  // With background 110 the previous picture is left in place and the new frame is drawn over it.
  if (saveRecord.backgroundId != 110) ClearRenderTarget();
  RunFrame();
  const std::int64_t presenting = passTiming.on ? GetMonotonicNanoseconds() : 0;
  fps = FlipAndCountFps();
  if (passTiming.on) {
    const std::int64_t end = GetMonotonicNanoseconds();
    // drawNs takes the time of the flip alone, while frameNs covers the whole turn including the
    // clear and RunFrame.
    passTiming.drawNs += end - presenting;
    passTiming.frameNs += end - start;
  }
  return true;
}

void EndGame() {
  DeleteCaptureFiles();
  ShutDownKit();
  ShutDownArchiveLayer();
}

int GameMain(const char* executablePath) {
  if (StartGame(executablePath) == -1) return -1;
  while (RunMainLoopTurn()) {
  }
  EndGame();
  return 0;
}
