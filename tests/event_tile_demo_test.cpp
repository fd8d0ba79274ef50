// Events in real play on the demo area: a trigger tile starts a story event
// without a timeline, which ends on its first step marked done; PAUSE races
// a long timeline to its end in a few frames; a frozen world runs no step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/frame_dispatcher.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/timelines.h"
#include "hud/hud.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// A test timeline 600 steps long: it notes the last t it ran.
int raceLastStep = -1;
void RaceCase(int t) {
  raceLastStep = t;
  if (t == 600) EndEvent();
}

bool Flagged(int id) { return saveRecord.eventFlags[id - 256] > 0; }

TEST(EventsInPlay, ATileStartsItsEventAndPauseRacesATimelineToItsEnd) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/event_tile.sav", 12));
  ASSERT_EQ(currentArea, 8);
  ASSERT_EQ(GetPlayerRoomCoord(1), 15) << "in the event room";
  ASSERT_FALSE(Flagged(292));
  std::string error;

  // She walks east onto the code-292 tile (x 19648..19711): 292 has no
  // timeline, so it starts and ends in that same step, marked done.
  const int walkFrom = session.frame();
  ASSERT_TRUE(session.SetScript(std::to_string(walkFrom) + "-" + std::to_string(walkFrom + 150) + " RIGHT", error))
      << error;
  int onTileFrame = -1;
  for (int f = 0; f < 150 && onTileFrame < 0; ++f) {
    session.Step(1);
    if (battleEventId == 292) onTileFrame = f;
  }
  ASSERT_GE(onTileFrame, 0) << "she never reached the tile";
  EXPECT_TRUE(Flagged(292));
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(eventTime, 1) << "one step ran, the default case's";
  ASSERT_TRUE(session.SetScript("", error)) << error;
  session.Step(1);
  EXPECT_EQ(eventTime, 0);

  // A 600-step timeline: PAUSE, pressed briefly once it has run 5 steps,
  // races it to its end within a few frames.
  const EventCase held = SetEventCase(256, RaceCase);
  StartEvent(256);
  ASSERT_EQ(eventId, 256);
  const int pressAt = session.frame() + 8;
  ASSERT_TRUE(session.SetScript(std::to_string(pressAt) + "-" + std::to_string(pressAt + 2) + " PAUSE", error))
      << error;
  int frames = 0;
  int veilUpAt = -1;  // the first frame after which the skip races
  int longestFrame = 0;
  while (eventId == 256 && frames < 200) {
    const int passes = passCounter;
    session.Step(1);
    longestFrame = std::max(longestFrame, passCounter - passes);
    frames += 1;
    if (veilUpAt < 0 && IsSkippingCutscene()) veilUpAt = frames;
  }
  SetEventCase(256, held);
  EXPECT_EQ(raceLastStep, 600) << "the timeline ran to its end";
  EXPECT_EQ(eventId, 0);
  EXPECT_TRUE(Flagged(256));
  EXPECT_GT(veilUpAt, 0);
  EXPECT_LE(frames - veilUpAt, 7) << "the rest of 600 steps in a few frames";
  EXPECT_EQ(longestFrame, 100) << "100 passes in a skipped frame";
  EXPECT_GT(skipRamp, 260) << "the veil is up as the scene ends";
  // The veil clears by a step a frame once the scene is over.
  session.Step(6);
  EXPECT_LT(skipRamp, 260);
  EXPECT_FALSE(IsSkippingCutscene());

  // A frozen world runs no step: neither the running event's clock nor the
  // veil moves.
  eventId = 291;
  eventTime = 50;
  const int veil = skipRamp;
  questionBox.id = 1;
  session.Step(3);
  EXPECT_EQ(eventTime, 50);
  EXPECT_EQ(skipRamp, veil);
  questionBox.id = 0;
  session.Step(1);
  EXPECT_EQ(eventTime, 51);
  EXPECT_EQ(skipRamp, veil - 7) << "and the empty case lets the veil clear";
  eventId = 0;
}

}  // namespace
