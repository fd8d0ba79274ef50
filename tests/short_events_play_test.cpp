// The short special events in real play on the demo area: walking onto the
// first arena's start tile (the demo arenas are zone 6) starts event 11,
// which walks her in (the room is held) and ends in a forced battle at
// t 55; the boss brought to 0 HP in a room of another zone then starts
// event 5, which
// holds the room and lifts the music until the defeat sequence ends it.
#include <gtest/gtest.h>

#include <string>

#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "world/world.h"

namespace {


TEST(ShortEventsInPlay, TheArenaTileStartsEvent11AndTheBossFallStartsEvent5) {
  ReplaySession session;
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  setup.saveFile = std::string(GAME_DEMO_DIR) + "/replays/arena_door.sav";
  setup.drawFrames = false;  // nothing here is looked at
  std::string error;
  ASSERT_TRUE(session.Start(setup, error)) << error;
  for (int f = 0; f < 60 && modeTimer < 12; ++f) session.Step(1);
  EventTraceOptions options;
  options.feedInput = false;  // the session feeds its script
  EventTrace trace(options);

  // East through the open gate onto the arena tile.
  const int from = session.frame();
  ASSERT_TRUE(session.SetScript(std::to_string(from) + "-" + std::to_string(from + 240) + " RIGHT", error)) << error;
  for (int f = 0; f < 240 && eventId != 11; ++f) session.Step(1);
  ASSERT_EQ(eventId, 11) << "the arena tile started no event 11";
  EXPECT_EQ(atArea, 6) << "the corner map keeps her room's zone: the arena's";
  ASSERT_TRUE(session.SetScript("", error)) << error;
  for (int f = 0; f < 120 && eventId == 11; ++f) session.Step(1);
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(trace.CountLines(" Walk(0, 0.8)"), 50) << "the arena room is held: she walks in, t 0..49";
  EXPECT_MARKS(trace, {"t=55 EndEvent()", "t=55 StartBossBattle(1)"});
  EXPECT_EQ(trace.caseSteps().back(), 55);
  EXPECT_EQ(bossBattle, 1);
  EXPECT_NE(cameraLockX, 0) << "the view is locked where it stood";

  // The boss falls: the entity driver starts event 5. In a zone-6 arena a
  // boss at 0 HP falls as an ordinary enemy, without the defeat sequence:
  // her room is given the field's music code (20), and the corner map then
  // keeps that zone, so the boss runs its sequence.
  areaMap.roomMusic[GetPlayerRoomCoord(1)][GetPlayerRoomCoord(0)] = 20;
  session.Step(1);
  ASSERT_EQ(atArea, 20);
  const int boss = FindEntityByType(1009);
  ASSERT_EQ(EntityView(boss).typeCode, 1009) << "the first arena's boss is there";
  entityTable[boss].hp = 0;
  for (int f = 0; f < 30 && eventId != 5; ++f) session.Step(1);
  ASSERT_EQ(eventId, 5) << "no music lift started";
  roomChangeEnabled = 1;
  const std::size_t before = trace.caseSteps().size();
  session.Step(10);
  EXPECT_EQ(roomChangeEnabled, 0) << "the lift holds the room on every step";
  EXPECT_EQ(eventId, 5);
  EXPECT_EQ(trace.caseSteps().size(), before + 10) << "one step a frame";
}

}  // namespace
