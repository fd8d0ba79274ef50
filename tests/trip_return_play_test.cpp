// The return from a town trip in real play on the demo data: back from the
// trip of 347, the heroine brings the trip's boss (a type-1035) down before
// the gate stone; its fall hands over to the departure, PAUSE races the
// departure, the gathering and the homecoming, and she stands in the town
// with the trip's to-dos.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/math_random.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

bool TodoListed(int id) {
  for (int v : saveRecord.todo) {
    if (v == id) return true;
  }
  return false;
}

TEST(TripReturnPlay, TheTripsBossFallsAndTheSkippedReturnEndsAtHomeWithTheTripsTodos) {
  SaveRecord record{};
  std::ifstream file(std::string(GAME_DEMO_DIR) + "/replays/trip_return.sav", std::ios::binary);
  ASSERT_TRUE(file.read(reinterpret_cast<char*>(&record), sizeof record)) << "the demo's gate room save";
  record.chainedEvent = 347;
  record.eventFlags[347 - 256] = 1;  // the trip's story event, done
  record.eventFlags[353 - 256] = 1;  // the town's first milestone scene, seen
  // Five members (numbers 3..7): the trip's party has two empty entries,
  // and the town is too small for its flashback to start.
  for (int k = 0; k < 5; ++k) record.roster[k] = k + 3;

  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, record, 12));
  ASSERT_EQ(currentArea, 8);
  SetDrawingSkipped(true);  // the draw passes run (the gate stone sets its point), nothing is rasterised

  // The boss, a little ahead of her, brought to 0 HP.
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int slot = SpawnEntity(1035, TruncToInt(heroine.x + 300), TruncToInt(heroine.y), FIRST_SPAWN_SLOT);
  ASSERT_GE(slot, FIRST_SPAWN_SLOT);
  EntityRecord& boss = entityTable[slot];
  boss.boss = 2;
  boss.active = 1;
  boss.hp = 0;
  int frames = 0;
  while (eventId != 118 && frames < 900) {
    session.Step(1);
    frames += 1;
  }
  ASSERT_EQ(eventId, 118) << "the fall never handed over";
  // The departure goes on from the music lift's clock, below its first mark.
  EXPECT_GT(eventTime, 2);
  EXPECT_LT(eventTime, 190);
  EXPECT_GT(targetPoint.x, heroine.x) << "the gate stone, drawn, set the point ahead of her";

  std::string error;
  const int pressAt = session.frame() + 5;
  ASSERT_TRUE(session.SetScript(std::to_string(pressAt) + "-" + std::to_string(pressAt + 2) + " PAUSE", error))
      << error;
  bool saw119 = false, saw120 = false;
  frames = 0;
  while (eventId != 0 && frames < 600) {
    session.Step(1);
    frames += 1;
    saw119 = saw119 || eventId == 119;
    saw120 = saw120 || eventId == 120;
  }
  SetDrawingSkipped(false);
  EXPECT_EQ(eventId, 0);
  EXPECT_TRUE(saw119);
  EXPECT_TRUE(saw120);
  EXPECT_LT(frames, 200) << "some 3200 steps raced at 100 a frame";
  EXPECT_EQ(currentArea, 5) << "home in the town";
  EXPECT_EQ(entityTable[HEROINE_SLOT].burstDone, 0) << "shown";
  EXPECT_EQ(FindEntityByType(1035), NO_ENTITY) << "the boss has left";
  EXPECT_TRUE(TodoListed(13));
  EXPECT_TRUE(TodoListed(15));
  EXPECT_FALSE(TodoListed(27));
}

}  // namespace
