// The help card and its overlay in play, from the demo's HUD saved game: a
// card freezes play, ignores presses for its first 40 frames and closes on
// JUMP with the overlay after it; a card shows only the lines of its row;
// an event starting under a card closes it; the boss-rush briefing turns
// its pages; the start-of-game ticker and its music come only in the first
// second of play time. Card 1 with the overlay and a briefing page are
// compared with reference pictures. All of it runs in one play session, one
// part after the other, each leaving the card and the overlay closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/text_drawing.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit_core.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"
#include "test_support.h"

namespace {

class HelpPopupInPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartDemoSession(session_, std::string(GAME_DEMO_DIR) + "/replays/hud.sav", 12));
    ASSERT_EQ(gameMode, GAME_MODE_PLAY);
    // The draw passes run; nothing is rasterised but the frames of the
    // reference pictures.
    SetDrawingSkipped(true);
    for (int f = 0; f < 120 && roomResetTime <= 70; ++f) session_.Step(1);
  }
  void TearDown() override {
    bossRushActive = 0;
    SetKitTrace(false);
    SetDrawingSkipped(false);
  }
  // Steps until the overlay is off; the frames it took, each lowering it by one.
  int CloseOverlay() {
    int frames = 0;
    while (helpPopupTimer > 0 && frames < 60) {
      const int before = helpPopupTimer;
      session_.Step(1);
      // From its rest at 28 the first closing frame takes it to 26.
      if (helpPopupTimer > 0) {
        EXPECT_EQ(helpPopupTimer, before == 28 ? 26 : before - 1);
      }
      ++frames;
    }
    return frames;
  }
  ReplaySession session_;

  // The parts of the one session.
  void TheCardIgnoresEarlyPressesClosesOnJumpAndTheOverlayFollows();
  void ACardShowsTheLinesOfItsRowAndAnUnknownCardItsTitleAlone();
  void AnEventStartingUnderACardClosesIt();
  void TheBossRushBriefingTurnsFourPagesOrEndsOnPause();
  void TheTickerAndItsMusicOnlyInTheFirstSecondOfPlay();
};

void HelpPopupInPlay::TheCardIgnoresEarlyPressesClosesOnJumpAndTheOverlayFollows() {
  SetDrawingSkipped(false);
  OpenHelpPopup(1);
  ASSERT_EQ(helpCardId, 1);
  const int heldFrame = frame;
  session_.Step(5);
  PressKey(session_, "JUMP");
  session_.Step(5);
  PressKey(session_, "BOOST");
  for (int f = 0; f < 40 && helpCardTime < 40; ++f) session_.Step(1);
  EXPECT_EQ(helpCardTime, 40) << "presses in the first 40 frames do nothing";
  EXPECT_EQ(menuItem, 0);
  session_.Step(1);
  EXPECT_EQ(helpCardTime, 130) << "held at 130 once past 40";
  EXPECT_EQ(helpPopupTimer, 28) << "the overlay rests at 28";
  EXPECT_EQ(frame, heldFrame) << "play is frozen under the card";
  EXPECT_GT(helpCardFade, 0.95);
  ExpectLikeReferencePicture("help_popup/card_1", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
  SetDrawingSkipped(true);

  PressKey(session_, "JUMP");
  EXPECT_EQ(helpCardTime, -1);
  EXPECT_EQ(menuItem, 4);
  EXPECT_GT(soundCooldowns[230], 0);
  int frames = 0;
  for (; frames < 30 && helpCardId > 0; ++frames) session_.Step(1);
  EXPECT_EQ(helpCardId, 0);
  EXPECT_LE(frames, 10) << "the card is gone once its fade is below 0.05";
  EXPECT_EQ(helpCardFade, 0.0);
  EXPECT_GT(CloseOverlay(), 10) << "the overlay falls one a frame";
  EXPECT_EQ(helpPopupTimer, 0);
  session_.Step(2);
  EXPECT_GT(frame, heldFrame) << "play goes on";
  EXPECT_EQ(buttonIconOffsetX, 0);
  EXPECT_EQ(buttonIconScaleOffset, 0.0);
}

void HelpPopupInPlay::ACardShowsTheLinesOfItsRowAndAnUnknownCardItsTitleAlone() {
  struct Case {
    int card;
    std::set<int> rows;
  };
  const Case cases[] = {{1, {3, 4, 5, 6, 7}}, {7, {33, 34, 35}}, {25, {3}}};
  // Each row one glyph of its own (the font draws a glyph a call).
  const int kRows[] = {3, 4, 5, 6, 7, 8, 33, 34, 35, 36};
  const char kGlyphs[] = "{}[]<>~^|$";
  for (int i = 0; i < 10; ++i) std::snprintf(sysTexts[kRows[i]], TEXT_ROW_BYTES, "%c", kGlyphs[i]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    OpenHelpPopup(c.card);
    for (int f = 0; f < 60 && helpCardTime < 130; ++f) session_.Step(1);
    SetKitTrace(true);
    TakeKitTrace();
    session_.Step(1);
    std::set<int> seen;
    for (const std::string& line : TakeKitTrace()) {
      if (line.rfind("DrawTextWithFont", 0) != 0) continue;
      const std::string text = line.substr(line.rfind(' ') + 1);
      for (int i = 0; i < 10; ++i) {
        if (text == std::string(1, kGlyphs[i])) seen.insert(kRows[i]);
      }
    }
    SetKitTrace(false);
    EXPECT_EQ(seen, c.rows);
    PressKey(session_, "JUMP");
    for (int f = 0; f < 60 && (helpCardId > 0 || helpPopupTimer > 0); ++f) session_.Step(1);
  }
}

void HelpPopupInPlay::AnEventStartingUnderACardClosesIt() {
  OpenHelpPopup(2);
  session_.Step(50);
  ASSERT_EQ(helpCardTime, 130);
  const int heldFrame = frame;
  // As the warp point does from a draw pass while the world is frozen.
  StartEvent(292);
  ASSERT_EQ(eventId, 292);
  session_.Step(1);
  EXPECT_EQ(helpCardId, 0);
  EXPECT_EQ(helpCardTime, 0);
  EXPECT_EQ(helpCardFade, 0.0);
  EXPECT_EQ(menuItem, 4) << "the overlay closes with the card";
  for (int f = 0; f < 10 && eventId > 0; ++f) session_.Step(1);
  EXPECT_EQ(eventId, 0) << "the event ran";
  EXPECT_GT(frame, heldFrame) << "play goes on";
  EXPECT_GT(CloseOverlay(), 0);
}

void HelpPopupInPlay::TheBossRushBriefingTurnsFourPagesOrEndsOnPause() {
  for (const bool pause : {false, true}) {
    SCOPED_TRACE(pause ? "PAUSE" : "JUMP held");
    bossRushActive = 1;
    helpPopupTimer = 1;
    menuItem = mainMenuPage = menuSlot = 0;
    frontEndClock = 0;
    const int heldFrame = frame;
    session_.Step(30);
    EXPECT_EQ(mainMenuPage, 0) << "no turn in the page's first 30 frames";
    EXPECT_EQ(frame, heldFrame) << "the briefing freezes play";
    int turns = 0;
    if (pause) {
      session_.Step(1);
      PressKey(session_, "PAUSE");
      EXPECT_EQ(menuSlot, 1);
      EXPECT_EQ(mainMenuPage, 2);
      session_.Step(31);
      EXPECT_EQ(menuItem, 0);
      session_.Step(1);
      EXPECT_EQ(menuItem, 5) << "the turn ends the briefing";
    } else {
      // The first page once its three panels have slid in and turned opaque.
      SetDrawingSkipped(false);
      session_.Step(70);
      EXPECT_EQ(mainMenuPage, 0);
      ExpectLikeReferencePicture("help_popup/briefing_page_1", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
      SetDrawingSkipped(true);
      HoldKeys(session_, "JUMP");
      for (int f = 0; f < 400 && menuItem < 4; ++f) {
        const int before = menuItem;
        session_.Step(1);
        if (menuItem != before) {
          ++turns;
          EXPECT_EQ(frontEndClock, 0);
        }
      }
      HoldKeys(session_, "");
      EXPECT_EQ(turns, 4);
      EXPECT_EQ(menuItem, 4);
    }
    EXPECT_GT(CloseOverlay(), 0);
    bossRushActive = 0;
    session_.Step(2);
  }
}

void HelpPopupInPlay::TheTickerAndItsMusicOnlyInTheFirstSecondOfPlay() {
  for (const int playTime : {0, 60}) {
    SCOPED_TRACE(playTime);
    saveRecord.playTime = playTime;
    helpTickerOffset = 0;
    helpPopupTimer = 1;
    menuItem = 0;
    const int bgm = currentBgm;
    ASSERT_NE(bgm, 72);
    session_.Step(24);
    EXPECT_EQ(helpTickerOffset, 0) << "not before the overlay passes 25";
    session_.Step(4);
    if (playTime < 60) {
      EXPECT_GE(helpTickerOffset, 9);
      EXPECT_EQ(currentBgm, 72);
    } else {
      EXPECT_EQ(helpTickerOffset, 0);
      EXPECT_EQ(currentBgm, bgm);
    }
    menuItem = 4;
    CloseOverlay();
    PlayMusic(bgm);
  }
}

TEST_F(HelpPopupInPlay, CardsTheOverlayTheBriefingAndTheTickerInOnePlaySession) {
  // The ticker first: the overlays after it open with the first second of
  // play time over, so none of them starts the ticker's music.
  {
    SCOPED_TRACE("TheTickerAndItsMusicOnlyInTheFirstSecondOfPlay");
    TheTickerAndItsMusicOnlyInTheFirstSecondOfPlay();
  }
  {
    SCOPED_TRACE("TheCardIgnoresEarlyPressesClosesOnJumpAndTheOverlayFollows");
    TheCardIgnoresEarlyPressesClosesOnJumpAndTheOverlayFollows();
  }
  {
    SCOPED_TRACE("ACardShowsTheLinesOfItsRowAndAnUnknownCardItsTitleAlone");
    ACardShowsTheLinesOfItsRowAndAnUnknownCardItsTitleAlone();
  }
  {
    SCOPED_TRACE("AnEventStartingUnderACardClosesIt");
    AnEventStartingUnderACardClosesIt();
  }
  {
    SCOPED_TRACE("TheBossRushBriefingTurnsFourPagesOrEndsOnPause");
    TheBossRushBriefingTurnsFourPagesOrEndsOnPause();
  }
}

}  // namespace
