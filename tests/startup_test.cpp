// Start-up, the main loop on the real kit, and the executable itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/startup.h"
#include "kit/kit.h"
#include "resources/settings_file.h"
#include "test_support.h"

namespace {

TEST(Startup, ResolutionIndexOutOfRangeTakesTheDefault) {
  for (int index : {-1, 3, 1000}) {
    configRecord.options[OPTION_RESOLUTION] = index;
    EXPECT_EQ(ResolutionIndex(), 0);
  }
  configRecord.options[OPTION_RESOLUTION] = 2;
  EXPECT_EQ(ResolutionIndex(), 2);
  configRecord.options[OPTION_RESOLUTION] = 0;
}

TEST(Startup, WorkingDirectoryMovesOnlyForTheDeveloperName) {
  ScratchFolder scratch;
  std::filesystem::create_directories("game");
  const std::string start = std::filesystem::current_path().string();
  SetWorkingDirectory("/nowhere/velmora");
  EXPECT_EQ(std::filesystem::current_path().string(), start);
  SetWorkingDirectory("TELSK.exe");  // no folder part: stays
  EXPECT_EQ(std::filesystem::current_path().string(), start);
  SetWorkingDirectory((start + "/game/TELSK.EXE").c_str());  // the name is case-sensitive
  EXPECT_EQ(std::filesystem::current_path().string(), start);
  SetWorkingDirectory((start + "/game/TELSK.exe").c_str());
  EXPECT_EQ(std::filesystem::current_path().string(), start + "/game");
}

TEST(Startup, WindowSizeFactorsAndOutOfRangeIndex) {
  EXPECT_DOUBLE_EQ(WindowSizeFactor(0), 1.0);
  EXPECT_DOUBLE_EQ(WindowSizeFactor(4), 2.0);
  EXPECT_DOUBLE_EQ(WindowSizeFactor(6), 0.5);
  EXPECT_DOUBLE_EQ(WindowSizeFactor(8), 0.0);
  SetKitTrace(true);
  configRecord.options[OPTION_WINDOW_SIZE] = 9;
  windowScaleIndex = 2;
  ApplyWindowScale();
  EXPECT_EQ(windowScaleIndex, 2) << "an index out of range changes nothing";
  EXPECT_TRUE(TakeKitTrace().empty());
  configRecord.options[OPTION_WINDOW_SIZE] = 6;
  ApplyWindowScale();
  EXPECT_EQ(windowScaleIndex, 6);
  auto trace = TakeKitTrace();
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0], "SetWindowScale 0.50 0.50");
  SetKitTrace(false);
  configRecord.options[OPTION_WINDOW_SIZE] = 0;
}

TEST(MainLoop, RunsFramesOnTheRealKitAndShutsDown) {
  ScratchFolder scratch;
  SetWindowTitle(TestWindowTitle().c_str());
  SetFramePacing(false);
  // StartGame sets the game's own title; a test keeps its own by starting
  // the kit under it first, which StartGame then finds running.
  ASSERT_EQ(InitialiseKit(), 0);
  ASSERT_EQ(StartGame(nullptr), 0);
  EXPECT_TRUE(std::filesystem::is_directory("save"));
  EXPECT_EQ(screenWidth, 1280);
  EXPECT_EQ(screenHeight, 720);
  // The kit's clock on presented frames: the counter's second (from the
  // first presented frame) is sixty frames on any machine.
  SetFrameClock(true);
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(RunMainLoopTurn());
  EXPECT_EQ(fps, 0) << "fps counts whole seconds only";
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(RunMainLoopTurn());
  EXPECT_EQ(fps, 60) << "a second of sixty frames";
  SetFrameClock(false);
  quitFlag = 1;
  EXPECT_FALSE(RunMainLoopTurn());
  EndGame();
  quitFlag = 0;
  EXPECT_FALSE(IsKitRunning());
}

TEST(MainLoop, CaptureScreenWritesTheBackBufferAndDeleteRemovesIt) {
  ScratchFolder scratch;
  HeadlessKit headless;
  ASSERT_TRUE(headless.ok());
  std::filesystem::create_directories("save");
  screenWidth = 1280;
  screenHeight = 720;
  CaptureScreen();
  ASSERT_TRUE(FileExists("save/temp.bmp"));
  EXPECT_GT(std::filesystem::file_size("save/temp.bmp"), 1280u * 720u * 3u);
  EXPECT_FALSE(FileExists("save/temp.bmp.tmp"));
  DeleteCaptureFiles();
  EXPECT_FALSE(FileExists("save/temp.bmp"));
}

// Runs the shipped executable in the scratch folder with the headless drivers.
pid_t StartExecutable() {
  pid_t pid = fork();
  if (pid == 0) {
    // The executable of the test build carries the sanitizers; its exit code
    // is what this test reads, so the leak report of the GL drivers is off.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    // The instance lock lives in the runtime folder: a private one keeps a
    // game the developer is playing from counting as the first instance.
    setenv("XDG_RUNTIME_DIR", std::filesystem::current_path().c_str(), 1);
    execl(GAME_EXECUTABLE, GAME_EXECUTABLE, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int WaitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// True once the process catches SIGTERM: the video system is up (and with it
// the window system's close request), so the instance lock, taken before it,
// is held. Waits on what the process has done, never on the time it took.
bool WaitUntilCatchingTerm(pid_t pid) {
  const std::string status = "/proc/" + std::to_string(pid) + "/status";
  for (;;) {
    std::ifstream in(status);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("State:", 0) == 0 && line.find('Z') != std::string::npos) return false;  // it ended
      if (line.rfind("SigCgt:", 0) != 0) continue;
      const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
      if (caught & (1ull << (SIGTERM - 1))) return true;
    }
    std::this_thread::yield();
  }
}

TEST(Executable, RunsHeadlessRefusesASecondInstanceAndExitsZero) {
  ScratchFolder scratch;
  pid_t first = StartExecutable();
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitUntilCatchingTerm(first)) << "the first instance started its video system";
  pid_t second = StartExecutable();
  EXPECT_EQ(WaitExit(second), 255) << "a second instance exits with -1";
  kill(first, SIGTERM);  // the window system's close request
  EXPECT_EQ(WaitExit(first), 0);
}

}  // namespace
