// The short special events traced through the real director: the walk out
// through an area exit (1) until the area change drops it, the music lift
// while a boss falls (5), the walks into an arena (10, 11) that end in a
// forced boss battle, the story ids that only end (270, 273) and an id
// without a case (285).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using ShortEvents = EventTraceTest;


TEST_F(ShortEvents, TheExitWalkGoesOnAt08UntilTheAreaChangeDropsIt) {
  EventTrace trace;
  StartEvent(1);
  trace.Step(40);
  EXPECT_EQ(eventId, 1) << "no end of its own";
  EXPECT_EQ(trace.CountLines(" Walk(0, 0.8)"), 40);
  EXPECT_EQ(roomChangeEnabled, 0);
  EXPECT_GT(entityTable[HEROINE_SLOT].x, 640 + 20) << "she walked right";
  // The trigger tiles start the area change: the director drops the event
  // before its case runs, without ending it.
  roomChangeEnabled = 1;
  roomChangeTimer = 5;
  trace.Step(1);
  EXPECT_MARKS(trace, {"t=0 Walk(0, 0.8)", "t=0 roomChangeEnabled=0", "t=39 Walk(0, 0.8)", "t=40 eventId=0"});
  EXPECT_TRUE(trace.LinesStartingWith("t=40 Walk").empty());
  EXPECT_TRUE(trace.LinesStartingWith("t=40 EndEvent").empty());
  EXPECT_EQ(roomChangeEnabled, 1) << "dropped, not ended: nothing reset";
}

TEST_F(ShortEvents, TheMusicLiftPeaksAt024WhileTheFadeRunsAndLandsOnExactly0) {
  struct Row {
    const char* what;
    int fade;
    double pitch;
    int steps;
    std::vector<std::string> marks;
  };
  const Row rows[] = {
      {"the fade running",
       1,
       0.0,
       84,
       {"t=0 bgmPitchOffset=0.003", "t=79 bgmPitchOffset=0.24", "t=80 bgmPitchOffset=0.14",
        "t=81 bgmPitchOffset=0.04", "t=82 bgmPitchOffset=0"}},
      {"no fade", 0, 0.25, 4, {"t=0 bgmPitchOffset=0.15", "t=1 bgmPitchOffset=0.05", "t=2 bgmPitchOffset=0"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    bgmFadeOut = row.fade;
    bgmPitchOffset = row.pitch;
    EventTrace trace;
    StartEvent(5);
    trace.Step(row.steps);
    EXPECT_MARKS(trace, row.marks);
    EXPECT_EQ(bgmPitchOffset, 0.0) << "exactly 0, not a rounding below it";
    EXPECT_EQ(eventId, 5) << "the defeat sequence ends it";
    EXPECT_EQ(roomChangeEnabled, 0);
    EXPECT_EQ(trace.CountLines("bgmPitchOffset="), row.fade == 1 ? 83 : 3) << "still from then on";
  }
}

TEST_F(ShortEvents, TheArenaWalkOfEvent10EndsInAForcedBattle) {
  EventTrace trace;
  StartEvent(10);
  trace.StepUntilEnded(100);
  EXPECT_EQ(trace.CountLines(" Walk(0, 1)"), 50) << "t 0..49";
  EXPECT_MARKS(trace, {"t=49 Walk(0, 1)", "t=55 EndEvent()", "t=55 StartBossBattle(1)", "t=55 eventId=0",
                       "t=55 bossBattle=1"});
  EXPECT_EQ(trace.caseSteps().back(), 55);
}

TEST_F(ShortEvents, TheArenaRoomWalkOfEvent11HoldsInScrollingRooms) {
  struct Row {
    const char* what;
    int roomType;  // at the heroine's room (0, 1)
    double x;      // her place
    int walks;
  };
  const Row rows[] = {
      {"a held room", 1, 640, 50},
      {"a room scrolling up and down", 4, 640, 0},
      {"a room scrolling across", 2, 640, 0},
      {"outside the room grid (reads 0)", 4, -2000, 50},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    areaMap.roomTypes[0][1] = static_cast<std::int16_t>(row.roomType);
    entityTable[HEROINE_SLOT].x = row.x;
    entityTable[HEROINE_SLOT].facing = 0;  // the screen centre is to her right
    camX = -200;
    EventTrace trace;
    StartEvent(11);
    trace.Step(1);
    EXPECT_EQ(entityTable[HEROINE_SLOT].facing, row.walks > 0 ? 1 : 0) << "she faces the screen centre as she walks";
    trace.StepUntilEnded(100);
    EXPECT_EQ(trace.CountLines(" Walk(0, 0.8)"), row.walks);
    EXPECT_MARKS(trace, {"t=55 EndEvent()", "t=55 StartBossBattle(1)", "t=55 eventId=0", "t=55 bossBattle=1",
                         "t=55 cameraLockX=840"});
    EXPECT_EQ(cameraLockX, 840) << "locked after EndEvent released it";
  }
}

TEST_F(ShortEvents, StoryIdsWithoutATimelineEndOnTheirFirstStepMarkedDone) {
  for (int id : {270, 273, 285}) {
    SCOPED_TRACE(id);
    PrepareEventWorld();
    EventTrace trace;
    StartEvent(id);
    trace.Step(3);
    const std::string flag = "t=0 flag(" + std::to_string(id) + ")=1";
    EXPECT_MARKS(trace, {"t=0 EndEvent()", "t=0 eventId=0", flag});
    EXPECT_EQ(trace.caseSteps(), std::vector<int>{0});
  }
}

}  // namespace
