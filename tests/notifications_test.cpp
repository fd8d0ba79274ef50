// The notification banner, the HUD slide, the message box and the question
// box's own clock, run frame by frame on the headless kit: the queue shows
// its notices in turn, a freeze holds a banner, the box grows and holds the
// world, and the question box eases, closes and takes its continue look.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/sound_effects.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "kit/kit_draw_skip.h"
#include "picture_files.h"
#include "play_state.h"
#include "resources/resources.h"
#include "resources/text_tables.h"
#include "test_support.h"

namespace {

class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ASSERT_TRUE(folder_.WritePlainSheets({{7, 512, 768}, {8, 1120, 160}, {12, 768, 420}}));
    // The palette picture of slot 1 and the question box's picture are boot pictures.
    folder_.Write("pack/gfx/sys/box.png", EncodePngBytes(256, 16, std::vector<std::uint8_t>(256 * 16 * 4, 255)));
    folder_.Write("pack/gfx/sys/gameover_a.png",
                  EncodePngBytes(640, 640, std::vector<std::uint8_t>(640 * 640 * 4, 255)));
    ForgetGraphicSlots();
    LoadBootPictures();
    StartCleanPlayState();
    ResetHudState();
    frame = sFrame = 1;
    roomResetTime = 100;
    shiftHud = 0;
  }
  void TearDown() override {
    SetKitTrace(false);
    shiftHud = 0;
    worldHeld = roomChangeTimer = continuePromptTimer = 0;
    autoTalkMode = 0;
    ResetHudState();
  }

  static std::vector<std::string> Draws(const std::function<void()>& call) {
    SetKitTrace(true);
    std::vector<std::string> draws;
    for (const std::string& line : TraceSpriteCalls(call)) {
      if (line.rfind("Draw", 0) == 0) draws.push_back(line);
    }
    SetKitTrace(false);
    return draws;
  }

  ScratchFolder folder_;
  HeadlessKit kit_;
};

// One banner frame with the world unfrozen; the current entry and whether a
// banner runs after it.
struct BannerFrame {
  int current;
  bool running;
};

BannerFrame StepBanner() {
  DrawNotificationBanner();
  sFrame += 1;
  return {popupQueue.current, popupQueue.time > 0};
}

TEST_F(Notifications, TwelveNoticesShowInEntryOrder295FramesEachWithOneFreeFrameBetween) {
  for (int i = 0; i < POPUP_ENTRIES; ++i) EXPECT_EQ(QueueNotification(i % 4, 1 + i), i);
  EXPECT_EQ(QueueNotification(2, 5), 4) << "an id already queued is not added again";
  EXPECT_EQ(QueueNotification(0, 99), POPUP_ENTRIES) << "a full queue takes no more";

  // Runs of frames: (entry, running) and how long each lasted.
  struct Run {
    int current;
    bool running;
    int frames;
  };
  std::vector<Run> runs;
  SetDrawingSkipped(true);  // the banner's clock is the point, not its pictures
  for (int f = 0; f < POPUP_ENTRIES * 296 + 3; ++f) {
    const BannerFrame b = StepBanner();
    const int current = b.running ? b.current : -1;
    const bool same = !runs.empty() && runs.back().current == current && runs.back().running == b.running;
    if (!same) runs.push_back({current, b.running, 0});
    runs.back().frames += 1;
  }
  SetDrawingSkipped(false);
  ASSERT_EQ(runs.size(), 2u * POPUP_ENTRIES) << "a run per notice, a free frame after each";
  for (int i = 0; i < POPUP_ENTRIES; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[2 * i].current, i);
    EXPECT_EQ(runs[2 * i].frames, 295);
    EXPECT_FALSE(runs[2 * i + 1].running);
    if (i + 1 < POPUP_ENTRIES) {
      EXPECT_EQ(runs[2 * i + 1].frames, 1);
    }
    EXPECT_EQ(popupQueue.id[i], 0) << "freed once shown";
  }
}

TEST_F(Notifications, AFreezeDropsTheBannerAndHoldsItsClockUntilPlayResumes) {
  QueueNotification(0, 7);
  for (int f = 0; f < 100; ++f) StepBanner();
  ASSERT_EQ(popupQueue.time, 460);
  const int shownY = popupQueue.y;
  EXPECT_EQ(shownY, 644 - 5) << "risen by sixths until a sixth of the gap is under one pixel";

  questionBox.id = 1;  // any open question freezes the world
  for (int f = 0; f < 400; ++f) {
    DrawNotificationBanner();
    EXPECT_GE(popupQueue.time, 189);
  }
  EXPECT_EQ(popupQueue.time, 189) << "held at 190, then the second fall";
  EXPECT_GT(popupQueue.y, 1000) << "dropped below the screen";
  EXPECT_EQ(popupQueue.id[0], 7) << "not freed while frozen";

  questionBox.id = 0;
  DrawNotificationBanner();
  EXPECT_EQ(popupQueue.time, 187) << "two a frame again";
  for (int f = 0; f < 60 && popupQueue.time > 0; ++f) DrawNotificationBanner();
  EXPECT_EQ(popupQueue.time, 0);
  EXPECT_EQ(popupQueue.id[0], 0);
}

TEST_F(Notifications, TheHudSlidesBySixthsOrSixteenthsAndSnapsWithinSix) {
  struct Case {
    const char* name;
    int from;
    int held, roomChange, talk, bannerTime;
    std::vector<int> steps;
  } const cases[] = {
      {"out for a conversation", 0, 0, 0, 10, 0, {100, 183, 252, 310, 358, 398}},
      {"out while a banner shows", 0, 0, 0, 0, 300, {100, 183, 252}},
      {"back in", 600, 0, 0, 0, 0, {500, 417, 348}},
      {"far out while the world is held", 0, 1, 0, 0, 0, {56, 108, 157}},
      // The item get holds the world while the room-change countdown climbs to 0.
      {"far out during an item get", 0, 1, -600, 0, 0, {56, 108, 157}},
      {"a room change keeps it", 0, 1, 5, 0, 0, {0, 0, 0}},
      {"snaps within six", 595, 0, 0, 10, 0, {600, 600}},
      {"snaps from below", 8, 0, 0, 0, 0, {7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shiftHud = c.from;
    worldHeld = c.held;
    roomChangeTimer = c.roomChange;
    autoTalkMode = c.talk;
    std::vector<int> seen;
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      popupQueue.time = c.bannerTime;
      popupQueue.current = -1;
      DrawNotificationBanner();
      seen.push_back(shiftHud);
    }
    EXPECT_EQ(seen, c.steps);
  }
}

TEST_F(Notifications, IdsPastTheTextTablesShowNoTextAndTheBannerStillRuns) {
  std::strcpy(popupTexts[40], "NEW TO-DO: ");
  for (int id : {70, 1070, 1005, -3 + 1000}) {
    SCOPED_TRACE(id);
    ResetHudState();
    QueueNotification(1, id);
    for (int f = 0; f < 60; ++f) StepBanner();
    const std::vector<std::string> draws = Draws([] { StepBanner(); });
    // The icon with its outline, the strip with its outline and its glow.
    EXPECT_GE(draws.size(), 11u);
    EXPECT_GT(popupQueue.time, 0);
  }
}

TEST_F(Notifications, TheBannerDrawsItsIconStripAndGlowInTheKindsColour) {
  QueueNotification(2, 3);
  for (int f = 0; f < 60; ++f) StepBanner();
  roomResetTime = 59;
  EXPECT_TRUE(Draws([] { StepBanner(); }).empty()) << "nothing in a room younger than 60 frames";
  roomResetTime = 60;
  const std::vector<std::string> draws = Draws([] { StepBanner(); });
  ASSERT_GE(draws.size(), 11u);
  // The icon: outline first (four sides), then the cell in white at 3.75.
  EXPECT_NE(draws[4].find("DrawImageRotated 216 "), std::string::npos) << draws[4];
  EXPECT_NE(draws[4].find("3.7500"), std::string::npos) << draws[4];
  // The strip, scaled 1.5 about the screen centre, after its outline.
  EXPECT_NE(draws[9].find("DrawImageRotated 640 "), std::string::npos) << draws[9];
  EXPECT_NE(draws[9].find("1.5000 1.5000"), std::string::npos) << draws[9];
  EXPECT_NE(draws[10].find("blend=2,"), std::string::npos) << "the glow is additive: " << draws[10];
}

// The banner of a kind-0 notice with its icon, over the message box, on
// plain white sheets: the shapes, places and tints.
TEST_F(Notifications, TheBannerWithItsIconAndTheMessageBoxLookAsTheyShould) {
  QueueNotification(0, 3);
  for (int f = 0; f < 60; ++f) StepBanner();
  ShowMessageBox("SAVE COMPLETED", 320, 80, 99);
  for (int f = 0; f < 5; ++f) UpdateMessageBox();
  SetClearColour(40, 40, 60);
  ClearRenderTarget();
  UpdateMessageBox();
  StepBanner();
  ExpectLikeReferencePicture("question_box/banner_and_box", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
}

// ---- the message box ----

TEST_F(Notifications, AnEightyPixelBoxGrowsShowsItsTextFrom75AndHoldsTheWorld) {
  ShowMessageBox("SAVE COMPLETED", 320, 80, 99);
  EXPECT_EQ(messageBox.timer, 139);
  std::vector<int> sizes;
  int frozen = 0, firstTextSize = -1;
  for (int f = 0; f < 200; ++f) {
    if (IsWorldFrozen()) ++frozen;
    bool text = false;
    for (const std::string& line : Draws([] { UpdateMessageBox(); })) {
      if (line.rfind("DrawImageStretched 430 ", 0) != 0) text = true;
    }
    if (sizes.size() < 8) sizes.push_back(messageBox.size);
    if (text && firstTextSize < 0) firstTextSize = messageBox.size;
  }
  EXPECT_EQ(sizes, (std::vector<int>{15, 30, 45, 60, 75, 90, 90, 90}));
  EXPECT_EQ(firstTextSize, 75) << "75 > 0.9 x 80";
  // 99 frames growing and standing, then it shrinks by 15 a frame and is gone
  // the frame its size falls below 0.
  EXPECT_EQ(frozen, 99 + 7);
  EXPECT_EQ(messageBox.timer, 0);
  EXPECT_EQ(messageBox.size, 0);
}

TEST_F(Notifications, TheBoxIsCentredUnderItsTargetHeightAndKeeps127Characters) {
  ShowMessageBox("SAVE COMPLETED", 320, 80, 99);
  const std::vector<std::string> draws = Draws([] { UpdateMessageBox(); });
  ASSERT_FALSE(draws.empty());
  // Left 640 - 160 - 50, top 360 - 40 - 7 + 50, 420 wide, 15 high, opaque.
  EXPECT_EQ(draws[0].substr(0, draws[0].find(" t=")), "DrawImageStretched 430 363 850 378");
  EXPECT_NE(draws[0].find("t=0 blend=0"), std::string::npos) << draws[0];

  const std::string longText(300, 'A');
  ShowMessageBox(longText.c_str(), 320, 80, 99);
  EXPECT_EQ(std::strlen(messageBox.text), 127u);
  ShowMessageBox(nullptr, 320, 80, 2147483647);
  EXPECT_STREQ(messageBox.text, "");
  EXPECT_EQ(messageBox.timer, 2147483647) << "a huge time saturates";
}

// ---- the question box's clock and looks ----

TEST_F(Notifications, TheClosingBoxShrinksByTheConstantAndClosesPast0025) {
  questionBox = {6, 0, 1010, 1.5};
  const double expected[] = {0.856223, 0.488745, 0.278983, 0.159248, 0.090901, 0.051888, 0.029618};
  for (double scale : expected) {
    SCOPED_TRACE(scale);
    EXPECT_FALSE(Draws([] { UpdateQuestionBox(); }).empty()) << "still drawn";
    EXPECT_NEAR(questionBox.scale, scale, 0.000001);
    EXPECT_EQ(questionBox.id, 6);
  }
  // What the pause menu's system page waits for: open, closed after a
  // confirm, and small.
  EXPECT_LE(questionBox.scale, 0.03);
  EXPECT_TRUE(Draws([] { UpdateQuestionBox(); }).empty()) << "closed without drawing";
  EXPECT_EQ(questionBox.id, 0);
  EXPECT_EQ(questionBox.time, 1010);
}

TEST_F(Notifications, AnOpeningBoxCountsItsFramesAndEasesToOneAndAHalf) {
  questionBox = {2, 0, 0, 0.0};
  for (int f = 1; f <= 100; ++f) UpdateQuestionBox();
  EXPECT_EQ(questionBox.time, 80) << "held at 80 while waiting";
  EXPECT_NEAR(questionBox.scale, 1.5, 1e-9);
  questionBox.time = 1000;
  for (int f = 0; f < 10; ++f) UpdateQuestionBox();
  EXPECT_EQ(questionBox.time, 1010);
  EXPECT_NEAR(questionBox.scale, 1.5, 1e-9) << "the panel stays while the bars fade";
}

TEST_F(Notifications, ACutsceneSkipClosesTheBoxAtOnce) {
  questionBox = {2, 0, 40, 1.2};
  gameMode = GAME_MODE_PLAY;
  skipRamp = 300;
  eventId = 5;
  EXPECT_TRUE(IsSkippingCutscene());
  const int timeBefore = eventTime;
  EXPECT_TRUE(Draws([] { UpdateQuestionBox(); }).empty());
  EXPECT_EQ(questionBox.id, 0);
  EXPECT_EQ(eventTime, timeBefore) << "no answer";
  skipRamp = 0;
  eventId = 0;
}

TEST_F(Notifications, TheContinueLookShowsOnlyTheBarsInTheLowerRight) {
  struct Case {
    const char* name;
    int continueTimer;
    int barsY[2];
    const char* barColour;
    int draws;
  } const cases[] = {
      // Bars at y 623.44 and 668.88, and 373.44 and 418.88, as the kit places
      // them in whole pixels.
      {"continue look", 60, {624, 669}, "colour=228,118,125", 3},
      {"normal look", 0, {374, 419}, "colour=94,156,205", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    continuePromptTimer = c.continueTimer;
    questionBox = {1, 0, 80, 1.5};
    std::vector<std::string> images;
    for (const std::string& line : Draws([] { UpdateQuestionBox(); })) {
      if (line.rfind("DrawImageRotated", 0) == 0) images.push_back(line);
    }
    // Panel and title bar in the normal look only; then per choice the bar,
    // and the highlight on YES.
    ASSERT_EQ(static_cast<int>(images.size()), c.draws) << testing::PrintToString(images);
    const std::size_t first = images.size() - 3;
    const int centreX = c.continueTimer > 0 ? 1040 : 640;
    for (int i = 0; i < 2; ++i) {
      const std::string& bar = images[first + (i == 0 ? 0 : 2)];
      const std::string at = "DrawImageRotated " + std::to_string(centreX) + " " + std::to_string(c.barsY[i]) + " ";
      EXPECT_EQ(bar.rfind(at, 0), 0u) << bar;
      EXPECT_NE(bar.find("1.3300"), std::string::npos) << bar;
      EXPECT_NE(bar.find(c.barColour), std::string::npos) << bar;
    }
    EXPECT_NE(images[first + 1].find("blend=13,"), std::string::npos) << "the highlight: " << images[first + 1];
  }
}

}  // namespace
