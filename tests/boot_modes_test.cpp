// The boot road on the demo data, headless on the real kit: language choice,
// loading screen, opening movie, title; the logos; reference screenshots.
// Set REWRITE_REFERENCE_IMAGES=1 to rewrite the screenshots after an intended
// change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/startup.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "input_driver.h"
#include "kit/image_decode.h"
#include "kit/kit.h"
#include "movie_writer.h"
#include "picture_files.h"
#include "resources/fonts.h"
#include "resources/graphic_slots.h"
#include "resources/text_tables.h"
#include "test_support.h"

namespace {

// The demo data in the scratch folder, the game started on it.
class BootRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyDemoData(scratch_.path()));
  }
  void Start() {
    SetWindowTitle(TestWindowTitle().c_str());
    SetFramePacing(false);
    ASSERT_EQ(InitialiseKit(), 0);
    ASSERT_EQ(StartGame(nullptr), 0);
    started_ = true;
  }
  void TearDown() override {
    if (started_) EndGame();
  }
  // Runs frames of the main loop; stops early when the mode leaves `mode`.
  // The frames run.
  int RunWhileMode(int mode, int limit) {
    int frames = 0;
    while (gameMode == mode && frames < limit) {
      EXPECT_TRUE(RunMainLoopTurn());
      ++frames;
    }
    return frames;
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) EXPECT_TRUE(RunMainLoopTurn());
  }

  ScratchFolder scratch_;
  bool started_ = false;
};

TEST_F(BootRoad, LanguageChoiceLoadingMovieTitle) {
  Start();
  ASSERT_EQ(gameMode, GAME_MODE_LANGUAGE);
  RunFrames(3);
  SetKey(SDL_SCANCODE_DOWN, true);
  RunFrames(1);
  SetKey(SDL_SCANCODE_DOWN, false);
  EXPECT_EQ(languageCursor, 1);
  EXPECT_EQ(language, LANGUAGE_CHINESE) << "nothing chosen yet";
  // The cursor's cool-down of 14 falls by 2 a frame (the screen and the
  // prologue, the screen only while it is above 0): JUMP held from now is
  // taken on the eighth frame.
  SetKey(SDL_SCANCODE_Z, true);
  EXPECT_EQ(RunWhileMode(GAME_MODE_LANGUAGE, 20), 8);
  SetKey(SDL_SCANCODE_Z, false);
  ASSERT_EQ(gameMode, GAME_MODE_LOADING);
  EXPECT_EQ(language, LANGUAGE_JAPANESE);
  EXPECT_EQ(std::string(sysTexts[0], 6), "sys \x83\x66") << "the Japanese table (Shift-JIS)";
  EXPECT_GT(fontHandles[0], 0) << "the Japanese fonts";

  // 70 frames of waiting, one slot a frame until loadIndex is 289 (frame
  // 358), ten jumps of 900 to 10000 and 61 frames of fading out.
  EXPECT_EQ(RunWhileMode(GAME_MODE_LOADING, 1000), 429);
  ASSERT_EQ(gameMode, GAME_MODE_MOVIE);
  EXPECT_EQ(CountGraphicSlots(SLOT_DEFERRED), 50) << "the deferred slots wait for their first use";
  EXPECT_EQ(graphicSlotState[0], SLOT_LOADED);

  RunFrames(10);
  ASSERT_EQ(gameMode, GAME_MODE_MOVIE);
  EXPECT_EQ(moviePlays, 1);
  EXPECT_EQ(GetMovieImageState(movieHandle), 1) << "the demo movie plays";
  SetKey(SDL_SCANCODE_Z, true);
  // The press ends it: the title follows 100 frames later.
  EXPECT_EQ(RunWhileMode(GAME_MODE_MOVIE, 200), 100);
  EXPECT_FALSE(IsActionDown(0, ACTION_JUMP, 1)) << "the press that ended the movie is not a new press for the title";
  SetKey(SDL_SCANCODE_Z, false);
  EXPECT_EQ(gameMode, GAME_MODE_TITLE);
  EXPECT_EQ(movieHandle, 0) << "the movie was released";
}

TEST_F(BootRoad, AMissingMovieEndsInTheTitleAfterAHundredFrames) {
  std::filesystem::remove(scratch_.path() + "/data/movie/op.mpg");
  Start();
  SetGameMode(GAME_MODE_MOVIE);
  // Opened on its fifth frame, the end sequence starts there at once.
  EXPECT_EQ(RunWhileMode(GAME_MODE_MOVIE, 300), 104);
  EXPECT_EQ(gameMode, GAME_MODE_TITLE);
}

// The frames of the next 60 on which the movie's prompt is drawn (centred at
// 640, 538), and the alphas it was drawn with.
std::vector<int> PromptAlphas(int frames) {
  std::vector<int> alphas;
  SetKitTrace(true);
  for (int i = 0; i < frames; ++i) {
    EXPECT_TRUE(RunMainLoopTurn());
    for (const std::string& line : TakeKitTrace()) {
      if (line.rfind("DrawImageRotated 640 538 ", 0) != 0) continue;
      const size_t blend = line.find("blend=1,");
      if (blend != std::string::npos) alphas.push_back(std::atoi(line.c_str() + blend + 8));
    }
  }
  SetKitTrace(false);
  return alphas;
}

TEST_F(BootRoad, TheMoviePromptPulsesOnTheFirstShowingAndBlinksOnTheNext) {
  // A long, tiny movie: it still plays however slowly the frames run.
  MovieRecipe recipe;
  recipe.width = 64;
  recipe.height = 48;
  recipe.frames = 25 * 30;
  ASSERT_TRUE(WriteTestMovie(scratch_.path() + "/data/movie/op.mpg", recipe));
  Start();
  SetGameMode(GAME_MODE_MOVIE);
  RunFrames(5);  // opened and playing
  ASSERT_EQ(moviePlays, 1);
  const std::vector<int> first = PromptAlphas(60);
  EXPECT_GT(first.size(), 40u) << "the pulse is above 0 most of the time";
  int distinct = 0;
  for (size_t i = 1; i < first.size(); ++i) distinct += first[i] != first[i - 1];
  EXPECT_GT(distinct, 20) << "a pulse, not a blink";

  SetGameMode(GAME_MODE_MOVIE);
  RunFrames(5);
  ASSERT_EQ(moviePlays, 2);
  const std::vector<int> second = PromptAlphas(60);
  EXPECT_EQ(second.size(), 30u) << "30 frames on, 30 off";
  for (int alpha : second) EXPECT_EQ(alpha, 255);
}

TEST_F(BootRoad, HoldingJumpHurriesTheLogosAndIsNotTakenAfterThem) {
  Start();
  SetGameMode(GAME_MODE_LOGOS);
  SetKey(SDL_SCANCODE_Z, true);
  // 42 or 43 timer units a frame with the prologue's: past 1425 on frame 34.
  EXPECT_EQ(RunWhileMode(GAME_MODE_LOGOS, 1000), 34);
  EXPECT_EQ(gameMode, GAME_MODE_LOADING) << "before the first title the loading screen follows";
  EXPECT_EQ(inputCooldown, 42);
  SetKey(SDL_SCANCODE_Z, false);
}

TEST_F(BootRoad, TheLoadingFigureFillsFromTheBottom) {
  Start();
  SetGameMode(GAME_MODE_LOADING);
  RunFrames(1);
  const struct {
    int loadIndex;
    int top, bottom;  // back-buffer rows of the filled part (the full cell spans 594..674);
                      // a staged top with a fraction rounds both edges up
  } kCases[] = {{4, 673, 675}, {111, 634, 674}, {200, 603, 675}, {222, 594, 674}, {300, 594, 674}};
  for (const auto& c : kCases) {
    modeTimer = 99;  // the frame runs at t 100, past the waiting
    loadIndex = c.loadIndex;
    SetKitTrace(true);
    RunFrames(1);
    const std::vector<std::string> trace = TakeKitTrace();
    SetKitTrace(false);
    std::vector<std::string> figure;
    for (const std::string& line : trace) {
      if (line.rfind("DrawImageStretched 1179 ", 0) == 0) figure.push_back(line);
    }
    ASSERT_EQ(figure.size(), 2u) << "loadIndex " << c.loadIndex;
    std::istringstream fields(figure[1]);
    std::string name;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    fields >> name >> x1 >> y1 >> x2 >> y2;
    EXPECT_EQ(y1, c.top) << "loadIndex " << c.loadIndex;
    EXPECT_EQ(y2, c.bottom) << "loadIndex " << c.loadIndex;
  }
}

TEST_F(BootRoad, TheLanguageCursorOutOfRangeOnAConfirmKeepsTheLanguage) {
  Start();
  RunFrames(3);
  language = LANGUAGE_CHINESE;
  languageCursor = 1;
  SetKey(SDL_SCANCODE_DOWN, true);  // 1 -> 2 on the confirming frame
  SetKey(SDL_SCANCODE_Z, true);
  RunFrames(1);
  SetKey(SDL_SCANCODE_DOWN, false);
  SetKey(SDL_SCANCODE_Z, false);
  EXPECT_EQ(gameMode, GAME_MODE_LOADING);
  EXPECT_EQ(language, LANGUAGE_CHINESE);
}

// ---- reference screenshots, compared at an eighth of the size ----

void CompareWithReference(const std::string& name, const std::vector<std::uint8_t>& pixels) {
  ExpectLikeReferencePicture("boot_modes/" + name, 1280 / 8, 720 / 8, pixels);
}

std::vector<std::uint8_t> ShrunkBackBuffer() { return ShrinkBackBuffer(1280, 720, 8); }

TEST_F(BootRoad, ScreenshotsOfTheLanguageChoiceAndTheLoadingScreen) {
  // The loading screen takes one of its two backdrops at random: the same
  // picture under both names keeps the screenshot stable.
  std::filesystem::copy_file(scratch_.path() + "/pack/gfx/sys/loadcg/loadcg0_a.png",
                             scratch_.path() + "/pack/gfx/sys/loadcg/loadcg1_a.png",
                             std::filesystem::copy_options::overwrite_existing);
  Start();
  RunFrames(40);  // faded in
  ASSERT_EQ(gameMode, GAME_MODE_LANGUAGE);
  CompareWithReference("language_choice", ShrunkBackBuffer());
  SetGameMode(GAME_MODE_LOADING);
  RunFrames(150);  // backdrop at full brightness, the figure half filled
  ASSERT_EQ(gameMode, GAME_MODE_LOADING);
  CompareWithReference("loading_screen", ShrunkBackBuffer());
}

}  // namespace
