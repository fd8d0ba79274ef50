// The arrival in town in real play on the demo data: she walks onto the
// road's event tile, PAUSE skips the meeting, the passage and the welcome,
// and the scene ends with her in the town and its help card open.
#include <gtest/gtest.h>

#include <string>

#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

TEST(ArrivalInTownPlay, TheRoadTileSkippedThroughEndsInTownWithTheHelpCardOpen) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/arrival_in_town.sav", 12));
  ASSERT_EQ(currentArea, 8);
  ASSERT_EQ(GetEventFlag(261), 0);
  std::string error;
  // Nobody looks at these frames: their draw passes run, nothing is rasterised.
  SetDrawingSkipped(true);

  // East onto the code-261 tile, a few tiles ahead of her.
  const int from = session.frame();
  ASSERT_TRUE(session.SetScript(std::to_string(from) + "-" + std::to_string(from + 150) + " RIGHT", error)) << error;
  int frames = 0;
  while (eventId != 261 && frames < 150) {
    session.Step(1);
    frames += 1;
  }
  ASSERT_EQ(eventId, 261) << "she never reached the tile";

  // PAUSE once the scene has run a few steps: the skip races all three parts.
  const int pressAt = session.frame() + 10;
  ASSERT_TRUE(session.SetScript(std::to_string(pressAt) + "-" + std::to_string(pressAt + 2) + " PAUSE", error))
      << error;
  bool passed139 = false;
  frames = 0;
  while (eventId != 0 && frames < 400) {
    session.Step(1);
    frames += 1;
    passed139 = passed139 || eventId == 139;
  }
  SetDrawingSkipped(false);
  EXPECT_TRUE(passed139) << "the passage ran between the two halves";
  EXPECT_EQ(eventId, 0);
  EXPECT_LT(frames, 120) << "a skip races some 3500 steps in a few dozen frames";
  EXPECT_EQ(GetEventFlag(261), 1);
  EXPECT_EQ(currentArea, 5) << "in the town";
  EXPECT_NEAR(entityTable[HEROINE_SLOT].x, 14700, 64) << "where the welcome stood her";
  EXPECT_EQ(entityTable[HEROINE_SLOT].burstDone, 0) << "shown";
  EXPECT_EQ(helpCardId, 12);
  EXPECT_GT(helpPopupTimer, 0) << "the card is open";
}

}  // namespace
