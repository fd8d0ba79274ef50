// The story talks among the early boss introductions, played from
// StartEvent through their talk scene rows: each one's conversations, end
// step and flag, read through and skipped; the marks that the rows added
// to the talk scenes (jumps, balloons with their own durations, the actor
// walked by its type, the held pose and the heroine's beam).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "entities/boss_defeat_sequence.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "story_scene_checks.h"
#include "world/world.h"

namespace {

using StoryTalks = EventTraceTest;
using Chats = std::vector<std::pair<int, int>>;


struct Talk {
  int id;
  Chats chats;
  int end;
};

const Talk kTalks[] = {
    {258, {{60, 550}}, 65},
    {275, {{400, 203}}, 415},
    {276, {{66, 130}}, 111},
    {277, {{66, 135}}, 101},
    {279, {{30, 52}, {166, 53}}, 173},
    {280, {{22, 95}, {85, 96}, {275, 97}}, 500},
    {281, {{60, 180}, {340, 181}}, 361},
    {282, {{52, 451}, {92, 452}}, 111},
    {283, {{52, 453}}, 111},
    {287, {{142, 1400}}, 151},
    {288, {{53, 1401}}, 61},
};

TEST_F(StoryTalks, EveryTalkPlaysItsConversationsToItsEnd) {
  for (const Talk& talk : kTalks) {
    for (const bool skip : {false, true}) {
      SCOPED_TRACE(std::to_string(talk.id) + (skip ? " skipped" : " read through"));
      PrepareEventWorld();
      MeetStartRules(talk.id);
      EventTraceOptions options;
      options.holdPauseFrom = skip ? 6 : -1;
      EventTrace trace(options);
      const int opened = conversationsOpened;
      StartEvent(talk.id);
      ASSERT_EQ(eventId, talk.id) << "its start refused";
      for (int f = 0; f < 3000 && eventId > 0; ++f) trace.Frame();
      ASSERT_EQ(eventId, 0) << "it never ended";
      EXPECT_EQ(trace.caseSteps().back(), talk.end);
      EXPECT_EQ(trace.caseSteps().size(), static_cast<std::size_t>(talk.end + 1)) << "every step once";
      EXPECT_EQ(GetEventFlag(talk.id), talk.id == 276 ? 0 : 1) << "276 plays again";
      EXPECT_EQ(ChatsStarted(trace), talk.chats);
      EXPECT_EQ(conversationsOpened - opened, skip ? 0 : static_cast<int>(talk.chats.size()));
    }
  }
}

// The marks of the rows, each on its step and no other.
TEST_F(StoryTalks, TheMarksLandOnTheirSteps) {
  const struct {
    int id;
    std::vector<std::string> marks;
    std::vector<std::string> absent;
  } rows[] = {
      {258, {"t=10 EmoteCompanion(0, -70)"}, {}},
      {276, {"t=20 EmoteCompanion(0, -90)", "t=67 Turn(0)", "t=67 Emote(4, 0, -90, 0)", "t=68 Walk(0, 0.8)",
             "t=111 Walk(0, 0.8)", "t=111 EndEvent()"},
       {"t=67 Walk("}},
      {277, {"t=68 BackStep(0, 0.5)", "t=101 EndEvent()"}, {"t=67 BackStep("}},
      // The balloons that name their own duration.
      {279, {"t=50 FaceRight(0)", "t=50 Emote(1, 0, -90, 100)", "t=110 FaceRight(0)",
             "t=110 EmoteCompanion(5, -90, 80)"}, {}},
      {280, {"t=23 FaceRight(0)", "t=23 EmoteCompanion(5, -90, 60)", "t=99 Walk(0, 1.1)", "t=219 Walk(0, 1.1)",
             "t=301 Walk(10, 1)", "t=500 Walk(10, 1)", "t=500 EndEvent()"},
       {"t=98 Walk(", "t=220 Walk(", "t=300 Walk("}},
      {281, {"t=30 FaceRight(0)", "t=66 Walk(0, 0.9)", "t=100 Walk(0, 0.9)", "t=100 Jump(0, 17)",
             "t=129 Walk(0, 0.9)", "t=150 Jump(0, 17)", "t=200 Jump(0, 17)", "t=260 FaceRight(0)",
             "t=260 Emote(1, 0, -90, 100)", "t=261 BackStep(0, 1.1)", "t=267 BackStep(0, 1.1)"},
       {"t=65 Walk(", "t=130 Walk(", "t=260 BackStep(", "t=268 BackStep("}},
      {282, {"t=53 FaceLeft(0)", "t=95 FaceRight(0)"}, {}},
      {283, {"t=66 FaceLeft(0)", "t=67 Walk(0, 0.77)", "t=111 Walk(0, 0.77)"}, {"t=66 Walk("}},
      {287, {"t=43 Turn(0)", "t=103 Turn(0)"}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    PrepareEventWorld();
    MeetStartRules(row.id);
    if (row.id == 280) PlaceActor(10, 1018, 1500);
    EventTrace trace;
    StartEvent(row.id);
    ASSERT_EQ(eventId, row.id);
    trace.StepUntilEnded(5000);
    EXPECT_EQ(eventId, 0);
    EXPECT_TRUE(HasMarksLeading(trace, row.marks));
    for (const std::string& line : row.absent) EXPECT_EQ(trace.LinesStartingWith(line).size(), 0u) << line;
  }
}

// 275 holds the one who waits in one pose while it is there, and beams the
// heroine to the partner door of pair 2 without loading an area either way.
TEST_F(StoryTalks, TheBeamSceneHoldsItsActorOnlyWhileItIsThere) {
  for (const bool actor : {true, false}) {
    SCOPED_TRACE(actor ? "with the actor" : "without it");
    PrepareEventWorld();
    if (actor) PlaceActor(10, 1021, 1500);
    const EventCase real = FindEventCase(275);
    EventTrace trace;
    int held = 0;
    int steps = 0;
    int beam = -1;
    ProbeCase(trace, 275, real, nullptr, [&](int t) {
      steps += 1;
      if (entityTable[10].typeCode == 1021 && entityTable[10].time == 101 && entityTable[10].atkF == 101) held += 1;
      if (t == 60) beam = entityTable[HEROINE_SLOT].teleportTimer;
    });
    StartEvent(275);
    ASSERT_EQ(eventId, 275);
    trace.StepUntilEnded(3000);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(held, actor ? steps : 0) << "held on every step it is there";
    EXPECT_EQ(beam, 1) << "the beam starts at 60 either way";
    EXPECT_MARKS(trace, {"t=60 BeamOut(0)", "t=60 warpTarget=2", "t=60 warpDoorCode=208", "t=60 warpTargetArea=-1",
                         "t=319 Turn(0)", "t=355 Turn(0)", "t=400 StartChat(203)", "t=415 EndEvent()"});
    EXPECT_EQ(currentArea, 8) << "no area loaded";
  }
}

}  // namespace
