// The shop in play, from the demo's shop saved game (near the shopkeeper,
// his first talk done, 7000 en): UP beside him opens the shop; its music and talk start
// at its frame 3 and the talk line follows the cursor from 160; the cursor
// wraps; an HP upgrade is bought; every refusal says its line; the buy box
// (a reference picture of the screen with it open) closes before the shop;
// closing starts event 374, then 378 once item 3 is owned, and nothing in
// the phase of event 411.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "test_support.h"

namespace {

void WaitForInput(ReplaySession& session) {
  session.Step(1);
  for (int f = 0; f < 20 && inputCooldown > 0; ++f) session.Step(1);
}

// Walks up to the shopkeeper and talks to him with UP held until the shop opens.
bool OpenShop(ReplaySession& session) {
  HoldKeys(session, "RIGHT");
  for (int f = 0; f < 90 && talkPrompt == 0; ++f) session.Step(1);
  HoldKeys(session, "UP");
  for (int f = 0; f < 40 && shopOpen == 0; ++f) session.Step(1);
  HoldKeys(session, "");
  return shopOpen > 0;
}

void CloseShop(ReplaySession& session) {
  if (shopConfirm > 0) {
    PressKey(session, "SHOOT");
    WaitForInput(session);
  }
  PressKey(session, "SHOOT");
  for (int f = 0; f < 80 && shopOpen > 0; ++f) session.Step(1);
}

void SetEventDone(int id, int done) { saveRecord.eventFlags[id - 256] = done; }

class ShopInPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartDemoSession(session_, std::string(GAME_DEMO_DIR) + "/replays/shop.sav", 12));
    ASSERT_EQ(gameMode, GAME_MODE_PLAY);
    // The draw passes run; nothing is rasterised but the frames of the test
    // that compares the screen with its reference picture.
    SetDrawingSkipped(true);
    for (int f = 0; f < 120 && roomResetTime <= 70; ++f) session_.Step(1);
    ASSERT_LT(FindEntityByType(1039), 98) << "the shopkeeper stands in the room";
    ASSERT_GT(GetEventFlag(373), 0);
  }
  void TearDown() override { SetDrawingSkipped(false); }
  // Opens the shop and steps until it takes input with its talk following the cursor.
  void OpenAndSettle() {
    ASSERT_TRUE(OpenShop(session_));
    for (int f = 0; f < 200 && shopOpen < 170; ++f) session_.Step(1);
    WaitForInput(session_);
  }
  // Highlights an entry and presses JUMP; the line the shopkeeper says then.
  int Refused(int entry) {
    shopCursor = entry;
    session_.Step(1);
    PressKey(session_, "JUMP");
    EXPECT_GT(soundCooldowns[226], 0) << "entry " << entry << " refused";
    EXPECT_EQ(shopConfirm, 0);
    session_.Step(1);
    WaitForInput(session_);
    return shopTalkLine;
  }
  ReplaySession session_;
};

TEST_F(ShopInPlay, OpensBrowsesBuysAndCloses) {
  // What the screen shows behind the open shop is the world as it was drawn
  // through the opening and the browsing: every frame of this test is drawn.
  SetDrawingSkipped(false);
  ASSERT_TRUE(OpenShop(session_));
  const double x = entityTable[0].x;
  EXPECT_EQ(shopClosing, 0);
  EXPECT_EQ(shopConfirmX, -500);
  for (int f = 0; f < 5 && shopOpen < 3; ++f) session_.Step(1);
  ASSERT_EQ(shopOpen, 3);
  EXPECT_EQ(currentBgm, 52) << "the shop's music starts at its frame 3";
  EXPECT_LE(sFrame, 1) << "the drawn-frame clock restarts with the talk";
  EXPECT_EQ(shopTalkLine, 0);
  EXPECT_EQ(shopStock[11], 6);

  // The talk line follows the cursor from frame 160; a jump starts it anew.
  commandMarks[7] = 3;
  charAlpha[7] = 200;
  dialogueCursor = 12;
  for (int f = 0; f < 200 && shopOpen < 159; ++f) session_.Step(1);
  EXPECT_EQ(shopTalkLine, 0) << "no line before frame 160";
  session_.Step(1);
  ASSERT_EQ(shopOpen, 160);
  EXPECT_EQ(shopTalkLine, 1);
  EXPECT_EQ(dialogueLine, 1);
  EXPECT_LE(dialogueCursor, 1) << "from 0; the typewriter may type a byte in the same frame";
  EXPECT_EQ(commandMarks[7], 0);
  EXPECT_EQ(charAlpha[7], 0);
  EXPECT_EQ(msgSpd, 1);
  EXPECT_EQ(entityTable[0].x, x) << "she stands while the shop is open";
  WaitForInput(session_);

  // UP from the first entry wraps to the last, DOWN back.
  PressKey(session_, "UP");
  EXPECT_EQ(shopCursor, 19);
  EXPECT_GT(soundCooldowns[224], 0);
  EXPECT_EQ(inputCooldown, 6);
  session_.Step(1);
  EXPECT_EQ(shopTalkLine, 20);
  WaitForInput(session_);
  PressKey(session_, "DOWN");
  EXPECT_EQ(shopCursor, 0);
  WaitForInput(session_);

  // The HP upgrade: the buy box on YES, then the purchase.
  PressKey(session_, "JUMP");
  EXPECT_EQ(shopConfirm, 1);
  EXPECT_GT(soundCooldowns[225], 0);
  WaitForInput(session_);
  PressKey(session_, "RIGHT");
  EXPECT_EQ(shopConfirm, 2) << "RIGHT selects NO";
  WaitForInput(session_);
  PressKey(session_, "LEFT");
  EXPECT_EQ(shopConfirm, 1);
  WaitForInput(session_);
  PressKey(session_, "JUMP");
  EXPECT_GT(soundCooldowns[227], 0);
  EXPECT_EQ(saveRecord.en, 1000);
  EXPECT_EQ(saveRecord.items[155], 1);
  EXPECT_EQ(saveRecord.items[156], 0);
  EXPECT_EQ(shopConfirm, 0);
  // 25 from the purchase, less the 1.5 the HUD pass of the same frame counts down.
  EXPECT_EQ(enShowTime, 23.5);
  session_.Step(125);
  EXPECT_EQ(shopTalkLine, 27) << "the thanks for 125 frames";
  session_.Step(1);
  EXPECT_EQ(shopTalkLine, 1);

  // SHOOT closes the buy box first, then the shop.
  WaitForInput(session_);
  saveRecord.en = 9000;
  PressKey(session_, "JUMP");
  ASSERT_EQ(shopConfirm, 1) << "the second HP upgrade for 9000";
  // Once the buy box has slid up beside its entry: the whole screen.
  session_.Step(20);
  EXPECT_EQ(shopOpen, 170);
  ExpectLikeReferencePicture("shop/buy_box", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
  SetDrawingSkipped(true);
  WaitForInput(session_);
  PressKey(session_, "SHOOT");
  EXPECT_EQ(shopConfirm, 0);
  EXPECT_EQ(shopClosing, 0);
  EXPECT_GT(soundCooldowns[228], 0);
  WaitForInput(session_);
  PressKey(session_, "SHOOT");
  EXPECT_EQ(shopClosing, 1);
  EXPECT_EQ(shopOpen, 70);
  int frames = 0;
  for (; frames < 80 && shopOpen > 0; ++frames) {
    pauseState = 5;
    const bool listGone = shopEntryX[0] < -420;
    session_.Step(1);
    if (listGone && shopOpen > 0) {
      EXPECT_EQ(pauseState, 0) << "the pause cannot open while the shop closes";
      EXPECT_EQ(conversationId, -1);
    }
  }
  EXPECT_EQ(shopOpen, 0);
  EXPECT_LT(frames, 60);
  EXPECT_EQ(worldHeld, 0);
  EXPECT_EQ(eventId, 374) << "the first closing starts event 374";
  EXPECT_EQ(saveRecord.items[156], 0) << "nothing more was bought";
}

// The shopkeeper's first talk is event 373, which opens the shop itself at
// its step 20: the buy box comes in from x -500 as when he opens it.
TEST_F(ShopInPlay, TheFirstTalksEventOpensItWithTheBuyBoxOutOfView) {
  SetEventDone(373, 0);
  HoldKeys(session_, "RIGHT");
  for (int f = 0; f < 90 && talkPrompt == 0; ++f) session_.Step(1);
  HoldKeys(session_, "UP");
  for (int f = 0; f < 40 && eventId != 373; ++f) session_.Step(1);
  HoldKeys(session_, "");
  ASSERT_EQ(eventId, 373);
  for (int f = 0; f < 600 && shopOpen <= 0; ++f) {
    if (conversationId > 0 && endChat > 0) {
      PressKey(session_, "JUMP");
    } else {
      session_.Step(1);
    }
  }
  ASSERT_GT(shopOpen, 0);
  EXPECT_EQ(GetEventFlag(373), 1);
  EXPECT_EQ(shopClosing, 0);
  EXPECT_EQ(shopConfirmX, -500) << "the buy box out of view, as when he opens it";
}

TEST_F(ShopInPlay, EveryRefusalSaysItsLine) {
  OpenAndSettle();
  saveRecord.items[6] = 3;
  EXPECT_EQ(Refused(11), 21) << "a level-up at level 3";
  saveRecord.items[29] = 0;
  EXPECT_EQ(Refused(12), 22) << "a level-up not owned";
  for (int id = 155; id <= 159; ++id) saveRecord.items[id] = 1;
  EXPECT_EQ(Refused(0), 23) << "all five upgrades";
  saveRecord.items[9] = 1;
  EXPECT_EQ(Refused(7), 24) << "a one-off owned";
  saveRecord.en = 0;
  EXPECT_EQ(Refused(8), 25) << "0 en";
  saveRecord.en = 7000;
  saveRecord.difficulty = 2;
  saveRecord.items[37] = 3;
  EXPECT_EQ(Refused(5), 26) << "as many quick items as difficulty 2 allows";

  // On difficulty 4 one quick item may be held: the first is sold, the second refused.
  saveRecord.difficulty = 4;
  saveRecord.items[37] = 0;
  shopCursor = 5;
  session_.Step(1);
  PressKey(session_, "JUMP");
  ASSERT_EQ(shopConfirm, 1);
  WaitForInput(session_);
  PressKey(session_, "JUMP");
  EXPECT_EQ(saveRecord.items[37], 1);
  EXPECT_EQ(saveRecord.en, 5500);
  WaitForInput(session_);
  EXPECT_EQ(Refused(5), 26);

  // DOWN and JUMP in one frame: the cursor moves first, and JUMP asks about
  // the entry it moved to (level-up 29, not owned), not the one it left
  // (level-up 6 at level 1, affordable).
  saveRecord.items[6] = 1;
  saveRecord.en = 7000;
  shopCursor = 11;
  session_.Step(1);
  WaitForInput(session_);
  PressKey(session_, "DOWN,JUMP");
  EXPECT_EQ(shopCursor, 12);
  EXPECT_EQ(shopConfirm, 0) << "no buy box on an entry that cannot be bought";
  EXPECT_GT(soundCooldowns[226], 0);
  session_.Step(1);
  EXPECT_EQ(shopTalkLine, 22);
}

TEST_F(ShopInPlay, ClosingFollowUps) {
  struct Case {
    const char* what;
    int done374, done378, item3, phase411;
    int event;
  };
  const Case cases[] = {
      {"374 not done", 0, 0, 0, 0, 374},
      {"374 done, item 3 owned", 1, 0, 1, 0, 378},
      {"374 done, no item 3", 1, 0, 0, 0, 0},
      {"both done", 1, 1, 1, 0, 0},
      {"in the phase of event 411", 0, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eventId = 0;
    SetEventDone(374, c.done374);
    SetEventDone(378, c.done378);
    saveRecord.items[3] = c.item3;
    SetEventDone(411, c.phase411);
    SetEventDone(296, 0);
    SetEventDone(412, 0);
    ASSERT_EQ(IsEventPhase411(), c.phase411 == 1);
    session_.Step(2);
    ASSERT_TRUE(OpenShop(session_));
    for (int f = 0; f < 80 && shopOpen <= 50; ++f) session_.Step(1);
    WaitForInput(session_);
    CloseShop(session_);
    ASSERT_EQ(shopOpen, 0);
    EXPECT_EQ(eventId, c.event);
    // The event (without a timeline) ends on its first step.
    for (int f = 0; f < 10 && eventId > 0; ++f) session_.Step(1);
  }
}

}  // namespace
