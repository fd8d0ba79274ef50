// The town members in real play: a saved game whose roster holds a member
// and an entry that is no member, with the flags of two members set; the
// upkeep runs in every sub-step of play and keeps the roster to the flags.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/frame_dispatcher.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "replay_session.h"
#include "resources/save_files.h"

namespace {

TEST(TownMembersInPlay, TheRosterOfASavedGameFollowsItsFlags) {
  SaveRecord record{};
  std::ifstream file(DemoSaveBeforeEnemy(), std::ios::binary);
  ASSERT_TRUE(file.read(reinterpret_cast<char*>(&record), sizeof record)) << "the demo's saved game";
  record.eventFlags[412 - 256] = 1;  // member 1 has joined
  record.eventFlags[262 - 256] = 1;  // member 2 has joined
  record.roster[0] = 2;
  record.roster[1] = 33;  // no member: cleared
  record.roster[2] = 0;

  ReplaySession session;
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  setup.saveRecord = &record;
  setup.drawFrames = false;  // nothing here is looked at
  std::string error;
  ASSERT_TRUE(session.Start(setup, error)) << error;
  for (int f = 0; f < 60 && modeTimer < 12; ++f) session.Step(1);
  ASSERT_GE(modeTimer, 12);
  ASSERT_EQ(saveRecord.eventFlags[412 - 256], 1) << "the saved game was loaded";

  EXPECT_EQ(saveRecord.roster[0], 2) << "the saved member keeps his place";
  EXPECT_EQ(saveRecord.roster[1], 1) << "the new member after him";
  EXPECT_EQ(saveRecord.roster[2], 0);
  EXPECT_EQ(CountNpcsInTown(), 2);
  EXPECT_EQ(bossTypes[1], 1045);
  EXPECT_EQ(eventId, 0) << "area 8 starts none of the town's events";
}

}  // namespace
