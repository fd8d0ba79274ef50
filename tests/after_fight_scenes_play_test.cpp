// The companion's scene in real play on the demo area: boss 1014 (below
// variant 5) fallen at the end of its defeat sequence saves the game with
// the companion, resets the world into that save and writes event 127,
// which plays on the reloaded world to its end and opens the help card.
#include <gtest/gtest.h>

#include <string>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "hud/hud.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

TEST(AfterFightScenesInPlay, Boss1014sDefeatEndsIntoTheCompanionsSceneOnTheReloadedSave) {
  ReplaySession session;
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  setup.saveFile = DemoSaveBeforeEnemy();
  setup.drawFrames = false;  // nothing here is looked at; the draw passes still run
  std::string error;
  ASSERT_TRUE(session.Start(setup, error)) << error;
  for (int f = 0; f < 60 && modeTimer < 12; ++f) session.Step(1);
  EventTraceOptions options;
  options.feedInput = false;  // the session feeds the keys
  EventTrace trace(options);

  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int slot = SpawnEntity(1014, TruncToInt(heroine.x + 300), TruncToInt(heroine.y), FIRST_SPAWN_SLOT);
  ASSERT_GE(slot, FIRST_SPAWN_SLOT);
  EntityRecord& boss = entityTable[slot];
  boss.boss = 2;
  boss.hp = 1;
  boss.deathCounter = 2850;  // its sequence at T 1850: the save is ten frames off
  for (int f = 0; f < 60 && eventId != 127; ++f) session.Step(1);
  ASSERT_EQ(eventId, 127) << "the sequence did not hand over";
  EXPECT_EQ(bfade, 255);

  // The reloaded world plays the scene; the player reads its word through.
  bool sawCompanionSide = false;
  for (int f = 0; f < 1200 && eventId == 127; ++f) {
    if (conversationId > 0 && f % 2 == 0) {
      PressKey(session, "JUMP");
    } else {
      session.Step(1);
    }
    sawCompanionSide = sawCompanionSide || companionSide == 1;
  }
  EXPECT_EQ(eventId, 0);
  ASSERT_FALSE(trace.caseSteps().empty());
  EXPECT_EQ(trace.caseSteps().front(), 0) << "from eventTime 0";
  EXPECT_EQ(trace.caseSteps().back(), 230);
  EXPECT_MARKS(trace, {"t=20 DismissEnemies(0)", "t=20 DismissEnemies(1)", "t=190 StartChat(73)",
                       "t=230 EndEvent()"});
  EXPECT_TRUE(sawCompanionSide);
  EXPECT_EQ(companionSide, 0);
  EXPECT_EQ(helpCardId, 6);
  EXPECT_EQ(bfade, 0) << "the veil lifted";
  EXPECT_EQ(saveRecord.items[8], 1) << "the reloaded save holds her";
  EXPECT_EQ(saveRecord.en, 2500);
}

}  // namespace
