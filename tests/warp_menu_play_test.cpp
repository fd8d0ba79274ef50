// The warp screen in play, from the demo's warp saved game: DOWN on warp
// point 3 opens the screen on it, and held on it moves nothing; the edges of
// the grid do nothing; the point she stands on and a locked one are refused
// with sound 228 for 28 frames; point 7 is chosen and the teleport beam
// starts toward it with the loaded area's own room tables back. The opened
// screen is compared with its reference picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/sound_effects.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "hud/hud.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

void Hold(ReplaySession& session, const std::string& keys) {
  std::string error;
  const std::string text = keys.empty() ? "" : std::to_string(session.frame()) + "-99999 " + keys + "\n";
  EXPECT_TRUE(session.SetScript(text, error)) << error;
}

// One frame with the key held, then frames until the screen takes input again.
void Press(ReplaySession& session, const std::string& key) {
  std::memset(soundCooldowns, 0, sizeof soundCooldowns);
  Hold(session, key);
  session.Step(1);
  Hold(session, "");
}

void WaitForInput(ReplaySession& session) {
  for (int f = 0; f < 40 && (inputCooldown > 0 || warpMenuTimer <= 49); ++f) session.Step(1);
}

bool SameRoomTypes(int area) {
  return std::memcmp(areaMap.roomTypes, storedRoomTypes[area], sizeof(RoomTable)) == 0;
}

TEST(WarpMenuInPlay, OpensOnThePointRefusesAndWarps) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/warp.sav", 12));
  ASSERT_EQ(gameMode, GAME_MODE_PLAY);
  ASSERT_GT(saveRecord.warpsFound[7], 0);
  for (int f = 0; f < 120 && roomResetTime <= 70; ++f) session.Step(1);

  Hold(session, "DOWN");
  for (int f = 0; f < 30 && warpMenuOpen == 0; ++f) session.Step(1);
  ASSERT_EQ(warpMenuOpen, 1) << "DOWN on the warp point opens the screen";
  // A long press: the screen takes input again after 8 frames, and the DOWN
  // still held from before it opened moves nothing.
  session.Step(20);
  EXPECT_EQ(warpMenuCursor, 3) << "the opening DOWN, held on, does not move the cursor";
  Hold(session, "");
  session.Step(1);
  EXPECT_EQ(warpMenuCursor, 3) << "nor does letting it go";
  EXPECT_EQ(warpPointIndex, 3);
  EXPECT_EQ(mapShownArea, 4) << "the preview shows point 3's area";
  // Faded in, the tile grid scrolled to the chosen point, the area preview at
  // full strength: the screen as a player sees it.
  session.Step(20);
  ASSERT_EQ(warpMenuFade, 244);
  ASSERT_DOUBLE_EQ(mapReveal, 1.0);
  ExpectLikeReferencePicture("area_map/warp_screen", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
  WaitForInput(session);

  Press(session, "UP");
  EXPECT_EQ(warpMenuCursor, 3) << "UP on the top row";
  EXPECT_EQ(soundCooldowns[224], 0) << "no move, no sound";
  Press(session, "RIGHT");
  EXPECT_EQ(warpMenuCursor, 4);
  WaitForInput(session);
  Press(session, "RIGHT");
  EXPECT_EQ(warpMenuCursor, 4) << "RIGHT on the last column";
  Press(session, "LEFT");
  WaitForInput(session);

  // The point she stands on: refused, and input waits 28 frames.
  Press(session, "JUMP");
  EXPECT_GT(soundCooldowns[228], 0);
  EXPECT_EQ(inputCooldown, 28);
  EXPECT_EQ(warpMenuOpen, 1);
  Hold(session, "DOWN");
  session.Step(27);
  EXPECT_EQ(warpMenuCursor, 3) << "nothing is read while refused";
  session.Step(1);
  EXPECT_EQ(warpMenuCursor, 8);
  Hold(session, "");
  WaitForInput(session);
  Press(session, "JUMP");
  EXPECT_GT(soundCooldowns[228], 0) << "point 8 is locked";
  EXPECT_EQ(warpMenuOpen, 1);
  WaitForInput(session);

  Press(session, "LEFT");
  EXPECT_EQ(warpMenuCursor, 7);
  WaitForInput(session);
  EXPECT_FALSE(SameRoomTypes(8)) << "the preview of area 2 lies over the loaded tables";
  Press(session, "JUMP");
  EXPECT_EQ(warpMenuOpen, 0);
  EXPECT_GT(soundCooldowns[225], 0);
  EXPECT_EQ(warpTarget, 5007);
  EXPECT_EQ(warpTargetArea, 3);
  EXPECT_EQ(warpPointIndex, 7);
  EXPECT_GE(entityTable[0].teleportTimer, 1);
  EXPECT_LE(entityTable[0].teleportTimer, 2);
  EXPECT_EQ(currentArea, 8);
  EXPECT_TRUE(SameRoomTypes(8)) << "closing reloads the area's own tables";
}

}  // namespace
