// The side volleys and the ambush in real play on the demo area's field: a
// test timeline starts both clocks, and the world rules run their steps (the
// clock first, then the shots; the ambush while high is 1 or more) in every
// unfrozen step, right after the timeline.
#include <gtest/gtest.h>

#include <string>

#include "demo_play.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/timelines.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// The test timeline: both clocks started on its first step, and it ends.
void StartStageScripts(int t) {
  if (t == 0) {
    sideVolleyTimer = 1;
    high = 1;
    EndEvent();
  }
}

int CountAmbushers() { return CountEntitiesOfType(1126, 4, 0); }

TEST(StageScriptsInPlay, TheVolleysFlyAndTheWavesComeAsSheCrossesTheField) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, DemoSaveBeforeEnemy(), 12));
  ASSERT_EQ(GetPlayerRoomCoord(1), 5) << "in the field's west half";
  ASSERT_EQ(saveRecord.difficulty, 2);

  const EventCase held = SetEventCase(120, StartStageScripts);
  StartEvent(120);
  ASSERT_EQ(eventId, 120);
  session.Step(1);
  SetEventCase(120, held);
  ASSERT_EQ(eventId, 0) << "the timeline ended on its first step";
  ASSERT_EQ(sideVolleyTimer, 2) << "the rules' first step came right after the start";

  // Her room column is past 1: the first wave (four at difficulty 2) at once.
  EXPECT_EQ(high, 5);
  EXPECT_EQ(CountAmbushers(), 4);

  // The first shot 119 steps after the start, from the left into row 0.
  for (int step = 3; step <= 119; ++step) session.Step(1);
  ASSERT_EQ(sideVolleyTimer, 119);
  EXPECT_EQ(FindEffectOfType(28), NO_EFFECT);
  session.Step(1);
  ASSERT_EQ(sideVolleyTimer, 120);
  const int shot = FindEffectOfType(28);
  ASSERT_NE(shot, NO_EFFECT);
  EXPECT_EQ(effectTable[shot].x + camX, -64);
  EXPECT_EQ(effectTable[shot].y + camY, 104);
  EXPECT_EQ(effectTable[shot].side, 2);

  // East into room 6: the second wave (two more at difficulty 2).
  std::string error;
  const int from = session.frame();
  ASSERT_TRUE(session.SetScript(std::to_string(from) + "-" + std::to_string(from + 600) + " RIGHT", error)) << error;
  for (int f = 0; f < 600 && high < 6; ++f) {
    session.Step(1);
  }
  EXPECT_EQ(high, 6);
  EXPECT_EQ(GetPlayerRoomCoord(1), 6);
  EXPECT_EQ(CountAmbushers(), 6);
  EXPECT_GT(sideVolleyTimer, 120) << "the flight goes on meanwhile";
}

}  // namespace
