// The first guardian's introduction in real play on the demo data: she
// walks onto the tile of 256, PAUSE skips the scene, and the fight starts
// with the guardian awake and the battle music on.
#include <gtest/gtest.h>

#include <string>

#include "core/music.h"
#include "demo_play.h"
#include "entities/boss_defeat_sequence.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

TEST(BossIntrosPlay, TheGuardiansTileSkippedThroughStartsTheFight) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/boss_intros.sav", 12));
  ASSERT_EQ(currentArea, 8);
  ASSERT_EQ(GetEventFlag(256), 0);
  // Nobody looks at these frames: their draw passes run, nothing is rasterised.
  SetDrawingSkipped(true);

  // East onto the tile of 256, a few tiles ahead of her.
  HoldKeys(session, "RIGHT");
  int frames = 0;
  while (eventId != 256 && frames < 200) {
    session.Step(1);
    frames += 1;
  }
  HoldKeys(session, "");
  ASSERT_EQ(eventId, 256) << "she never reached the tile";

  // PAUSE once the scene has run a few steps: the skip races the rest.
  session.Step(10);
  PressKey(session, "PAUSE");
  frames = 0;
  while (eventId != 0 && frames < 200) {
    session.Step(1);
    frames += 1;
  }
  session.Step(2);
  SetDrawingSkipped(false);
  EXPECT_EQ(eventId, 0);
  EXPECT_LT(frames, 60) << "a skip races the scene's 500 steps in a few frames";
  EXPECT_EQ(GetEventFlag(256), 1);
  EXPECT_EQ(bossBattle, 1);
  EXPECT_EQ(currentBgm, 84);
  const int guardian = FindPartner(1009);
  ASSERT_GE(guardian, 4) << "the guardian is in the room";
  EXPECT_EQ(entityTable[guardian].boss, 2);
  EXPECT_EQ(entityTable[guardian].active, 1) << "awake";
  EXPECT_GT(cameraLockX, 0) << "the camera stays where the scene left it";
}

}  // namespace
