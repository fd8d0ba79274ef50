// A boss introduction in real play on the demo data: she walks onto the
// tile of event 344, PAUSE skips the scene, and the fight with 1038 starts
// in the room with the camera held.
#include <gtest/gtest.h>

#include <string>

#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

TEST(BossIntroductionInPlay, TheTileSkippedThroughStartsTheFight) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/boss_introduction.sav", 12));
  ASSERT_EQ(currentArea, 8);
  ASSERT_EQ(GetEventFlag(344), 0);
  // Nobody looks at these frames: their draw passes run, nothing is rasterised.
  SetDrawingSkipped(true);
  // East onto the code-344 tile, two tiles ahead of her, then PAUSE held
  // once the scene has begun: the skip races it to the fight.
  HoldKeys(session, "RIGHT");
  for (int f = 0; f < 120 && eventId != 344; ++f) session.Step(1);
  ASSERT_EQ(eventId, 344) << "she never reached the tile";
  HoldKeys(session, "");
  session.Step(10);
  HoldKeys(session, "PAUSE");
  int frames = 0;
  for (; frames < 200 && eventId != 0; ++frames) session.Step(1);
  HoldKeys(session, "");
  SetDrawingSkipped(false);
  EXPECT_EQ(eventId, 0);
  EXPECT_LT(frames, 60) << "a skip races the scene's 215 steps in a few frames";
  EXPECT_EQ(GetEventFlag(344), 1);
  EXPECT_EQ(bossBattle, 1);
  int boss = -1;
  for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) {
    if (entityTable[slot].typeCode == 1038) boss = slot;
  }
  ASSERT_GE(boss, 0) << "1038 stands in the room";
  EXPECT_EQ(entityTable[boss].id, 1);
  EXPECT_EQ(entityTable[boss].boss, 2);
  EXPECT_EQ(cameraLockX, 640 - camX) << "the camera held where it stands";
}

}  // namespace
