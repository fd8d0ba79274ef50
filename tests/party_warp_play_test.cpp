// The party warp in real play on the demo data: event 347 started in the
// gathering room, PAUSE skips the whole scene, and she ends on arrival
// marker 6 of area 8 with item 33 raised.
#include <gtest/gtest.h>

#include <fstream>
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

// Marker 6 of the demo's area 8 (code 176) lies at x 19840..19903.
constexpr double kMarker6X = 19840;

TEST(PartyWarpPlay, PauseSkips347ToItsArrivalOnMarker6) {
  SaveRecord record{};
  std::ifstream file(std::string(GAME_DEMO_DIR) + "/replays/party_warp.sav", std::ios::binary);
  ASSERT_TRUE(file.read(reinterpret_cast<char*>(&record), sizeof record)) << "the demo's party warp save";
  record.items[33] = 1;  // owned: no item get holds the world
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, record, 12));
  ASSERT_EQ(currentArea, 8);
  SetDrawingSkipped(true);

  StartEvent(347);
  ASSERT_EQ(eventId, 347);
  std::string error;
  const int pressAt = session.frame() + 10;
  ASSERT_TRUE(session.SetScript(std::to_string(pressAt) + "-" + std::to_string(pressAt + 2) + " PAUSE", error))
      << error;
  int frames = 0;
  bool arrived = false;
  while (eventId == 347 && frames < 300) {
    session.Step(1);
    frames += 1;
    const EntityRecord& heroine = entityTable[HEROINE_SLOT];
    if (!arrived && heroine.atkF == 1801) {
      arrived = true;
      EXPECT_EQ(startPointIndex, 6);
      EXPECT_DOUBLE_EQ(heroine.x, kMarker6X + 99.2) << "on the marker, moved on";
      EXPECT_EQ(heroine.facing, 1);
      EXPECT_EQ(heroine.burstDone, 0) << "shown";
    }
  }
  SetDrawingSkipped(false);
  EXPECT_TRUE(arrived);
  EXPECT_EQ(eventId, 0);
  EXPECT_LT(frames, 80) << "a skip races 2530 steps in a few dozen frames";
  EXPECT_EQ(GetEventFlag(347), 1);
  EXPECT_EQ(currentArea, 8);
  EXPECT_NEAR(entityTable[HEROINE_SLOT].x, kMarker6X + 99.2, 64);
  EXPECT_EQ(saveRecord.returnPoint[2], 8) << "the place she left";
  EXPECT_EQ(saveRecord.items[33], 2);
  EXPECT_EQ(conversationId, 0);
}

}  // namespace
