// The vertical passage in play, from the demo's HUD saved game: she walks
// west onto the passage, DOWN starts the square wipe, and while the squares
// cover the screen she is moved two rooms down with her companion; the wipe
// then runs out and she can walk again.
#include <gtest/gtest.h>

#include <string>

#include "core/frame_dispatcher.h"
#include "demo_play.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "hud/hud.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

TEST(PassageInPlay, DownOnThePassageWipesAndMovesHerTwoRoomsDown) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/hud.sav", 12));
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  ASSERT_NE(FindEffectOfType(11), NO_EFFECT) << "the companion has joined";
  HoldKeys(session, "LEFT");
  for (int f = 0; f < 60 && heroine.x >= 176; ++f) session.Step(1);
  HoldKeys(session, "");
  ASSERT_LT(heroine.x, 192);
  ASSERT_GE(heroine.x, 128) << "on the passage";
  // DOWN works once she stands still.
  for (int f = 0; f < 60 && (heroine.xSpeed != 0 || heroine.slideTimer > 0); ++f) session.Step(1);
  session.Step(1);
  const double y = heroine.y;
  ASSERT_EQ(enterable, 1) << "standing on the passage at x " << heroine.x << ", y " << heroine.y;
  HoldKeys(session, "DOWN");
  int frames = 0;
  for (; frames < 5 && floorWipeState == 0; ++frames) session.Step(1);
  HoldKeys(session, "");
  ASSERT_EQ(floorWipeState, 2) << "DOWN starts the downward wipe";
  frames = 1;  // the wipe's first frame was drawn with the press
  while (floorWipeState == 2 && frames < 100) {
    session.Step(1);
    ++frames;
  }
  EXPECT_EQ(frames, 68) << "moved on the wipe's 68th frame";
  EXPECT_DOUBLE_EQ(heroine.y, y + 1440);
  EXPECT_DOUBLE_EQ(effectTable[FindEffectOfType(11)].y, heroine.y) << "the companion with her";
  // Her input is off while the squares cover the screen.
  const double x = heroine.x;
  HoldKeys(session, "RIGHT");
  session.Step(10);
  EXPECT_DOUBLE_EQ(heroine.x, x);
  HoldKeys(session, "");
  for (int f = 0; f < 100 && floorWipeState != 0; ++f) session.Step(1);
  EXPECT_EQ(floorWipeState, 0);
  EXPECT_DOUBLE_EQ(floorWipeProgress, 0);
  EXPECT_EQ(GetPlayerRoomCoord(0), 6) << "in room row 6";
  HoldKeys(session, "RIGHT");
  session.Step(20);
  EXPECT_GT(heroine.x, x) << "she walks again";
}

}  // namespace
