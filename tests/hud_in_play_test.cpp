// The HUD pass in play on the demo area: the chapter-5 HUD of the HUD room
// (corner map with its backing, money, the rank meter and the enemy panel)
// as a reference picture, and the corner map marking rooms as the heroine
// walks into them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "trace_lines.h"
#include "world/world.h"

namespace {

TEST(HudInPlay, ChapterFiveShowsTheCornerMapMoneyAndTheMeter) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/hud.sav", 12));
  ASSERT_EQ(saveRecord.chapter, 5);
  ASSERT_EQ(saveRecord.en, 1500);
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  // A fight under way: the gauge at grade 2 brings the meter in.
  heroine.rankGauge = 2500 * 2 + 400;
  heroine.combo = 12;
  session.Step(12);
  EXPECT_GT(heroine.noticeLevel, 0.9);
  EXPECT_EQ(saveRecord.roomMarks[8][0][4], 1) << "the corner map marked her room";

  // The picture is of the HUD, not of play's opening fade from black: the
  // fade-in is taken as run through.
  menuTimer = 26;
  SetKitTrace(true);
  const std::vector<std::string> lines = TraceSpriteCalls([&] { session.Step(1); });
  SetKitTrace(false);
  EXPECT_EQ(CountTraceLines(lines, "slot=2 src=(0,32 120x76)"), 1) << "the map's backing";
  EXPECT_EQ(CountTraceLines(lines, "slot=139 src="), 4) << "1500 in four digits";
  EXPECT_EQ(CountTraceLines(lines, "slot=8 src=(1599,28 130x10)"), 1) << "the meter's frame";
  EXPECT_EQ(CountTraceLines(lines, "slot=8 src=(1147,57 79x24)"), 1) << "the enemy panel (faded out)";
  ExpectLikeReferencePicture("hud_pass/chapter_5", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
}

// From the field's saved game (chapter 3) the heroine walks west out of the
// field into the room before it: the corner map marks that room visited on
// her way in, and the area's explored share grows.
TEST(HudInPlay, CornerMapMarksTheRoomsSheEnters) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, DemoSaveBeforeEnemy(), 12));
  ASSERT_EQ(saveRecord.chapter, 3);
  ASSERT_EQ(GetPlayerRoomCoord(1), 5);
  const int row = GetPlayerRoomCoord(0);
  EXPECT_EQ(saveRecord.roomMarks[8][5][row], 1) << "her own room, marked on the first frames";
  ASSERT_EQ(saveRecord.roomMarks[8][4][row], 0);
  const int explored = saveRecord.mapPercent[8];
  std::string error;
  ASSERT_TRUE(session.SetScript(std::to_string(session.frame()) + "-" + std::to_string(session.frame() + 120) +
                                    " LEFT\n",
                                error))
      << error;
  int entered = -1;
  for (int f = 0; f < 120 && entered < 0; ++f) {
    session.Step(1);
    if (GetPlayerRoomCoord(1) == 4) entered = f;
  }
  ASSERT_GE(entered, 0) << "she reached the room to the west";
  session.Step(2);
  EXPECT_EQ(saveRecord.roomMarks[8][4][row], 1) << "marked as she entered";
  EXPECT_GT(saveRecord.mapPercent[8], explored);
}

}  // namespace
