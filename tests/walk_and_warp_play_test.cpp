// The town scene in real play on the demo data: started in the demo area
// and skipped with PAUSE, its beam carries the heroine to the town (area 5)
// by door code 109, the scene goes on there from its arrival step and ends
// with help card 11 open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "hud/hud.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

TEST(WalkAndWarpPlay, TheTownSceneSkippedBeamsHerToDoor109AndOpensItsCard) {
  std::ifstream in(DemoSaveBeforeEnemy(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), sizeof(SaveRecord));
  SaveRecord record;
  std::memcpy(&record, bytes.data(), sizeof record);
  record.eventFlags[280 - 256] = 1;  // the town's later days
  record.eventFlags[357 - 256] = 1;
  record.en = 95000;

  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, record, 12));
  ASSERT_EQ(gameMode, GAME_MODE_PLAY);
  ASSERT_NE(currentArea, 5);
  EventTraceOptions options;
  options.feedInput = false;  // the session feeds the keys
  EventTrace trace(options);
  StartEvent(330);
  ASSERT_EQ(eventId, 330);
  HoldKeys(session, "PAUSE");
  for (int f = 0; f < 600 && eventId == 330; ++f) session.Step(1);
  HoldKeys(session, "");
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(GetEventFlag(330), 1);
  EXPECT_EQ(currentArea, 5);
  const std::vector<int>& steps = trace.caseSteps();
  const auto arrived = std::find(steps.begin(), steps.end(), 10000);
  ASSERT_NE(arrived, steps.end()) << "the scene went on from its arrival step";
  EXPECT_GT(*(arrived - 1), 290) << "the beam moved her once its hold was over";
  EXPECT_LT(*(arrived - 1), 9999);
  EXPECT_EQ(trace.caseSteps().back(), 10710);
  // Door code 109 lies in column 235 of the town: she stands on it.
  EXPECT_EQ(static_cast<int>(entityTable[HEROINE_SLOT].x) / 64, 235);
  EXPECT_EQ(helpCardId, 11);
  EXPECT_EQ(saveRecord.en, 99999);
  EXPECT_MARKS(trace, {"t=190 BeamOut(0)", "t=10710 EndEvent()"});
}

}  // namespace
