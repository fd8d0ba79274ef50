// Item get in play, from the demo's HUD saved game: walking over the HP up
// holds the world for the fanfare, shows the popup (a reference picture at
// its frame 120), marks the room, and a JUMP press past frame 90 closes the
// popup with the item granted.
#include <gtest/gtest.h>

#include <string>

#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "hud/hud.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "test_support.h"

namespace {

// Holds the keys from the session's next frame on ("" for none).
void Hold(ReplaySession& session, const std::string& keys) {
  std::string error;
  const std::string text = keys.empty() ? "" : std::to_string(session.frame()) + "-99999 " + keys + "\n";
  EXPECT_TRUE(session.SetScript(text, error)) << error;
}

TEST(ItemGetInPlay, TheHpUpHoldsPlayShowsThePopupAndIsGrantedAtItsEnd) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/hud.sav", 12));
  // The popup's picture is compared below: the frames are drawn.
  SetDrawingSkipped(false);
  ASSERT_EQ(gameMode, GAME_MODE_PLAY);
  ASSERT_EQ(saveRecord.chapter, 5);
  const int maxHpBefore = entityTable[0].maxHp;

  Hold(session, "RIGHT");
  for (int f = 0; f < 300 && noBgm == 0; ++f) session.Step(1);
  ASSERT_GT(noBgm, 0) << "she never reached the HP up (x " << entityTable[0].x << ")";
  EXPECT_EQ(gotItemId, 96);
  EXPECT_EQ(itemJingleClass, 0) << "the first HP up plays the first jingle";
  EXPECT_EQ(saveRecord.roomMarks[8][0][4], 8);
  EXPECT_EQ(saveRecord.items[96], 0);

  // Play is held: RIGHT still down, she does not move.
  session.Step(2);
  const double heldX = entityTable[0].x;
  const int heldFrame = frame;
  for (int f = 0; f < 200 && itemPopupTime < 120; ++f) session.Step(1);
  ASSERT_EQ(itemPopupTime, 120);
  EXPECT_EQ(entityTable[0].x, heldX);
  EXPECT_EQ(frame, heldFrame) << "no logic step runs during the fanfare";
  EXPECT_GT(worldHeld, 0);
  // The HUD slides out of the way of the fanfare; sixteenths of the gap stop
  // 15 short of 900 (a gap of 15 moves it nothing, and only 6 snaps).
  EXPECT_EQ(shiftHud, 885);
  ExpectLikeReferencePicture("item_get/popup_t120", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));

  // A JUMP press closes the popup; the item is granted before play resumes.
  Hold(session, "JUMP");
  session.Step(1);
  Hold(session, "");
  EXPECT_EQ(noBgm, 19);
  int frames = 0;
  while (noBgm > 0 && frames < 40) {
    session.Step(1);
    ++frames;
  }
  EXPECT_LE(frames, 20);
  EXPECT_EQ(saveRecord.items[96], 1);
  EXPECT_EQ(entityTable[0].maxHp, maxHpBefore + 20);
  session.Step(3);
  EXPECT_EQ(worldHeld, 0) << "play goes on";
  EXPECT_GT(frame, heldFrame);
}

}  // namespace
