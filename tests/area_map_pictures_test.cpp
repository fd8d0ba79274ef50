// The area map as a player sees it, on the demo's sheets: the corner map
// around the heroine and the overview a save point shows in play (the warp
// screen's picture is taken in the warp screen's own play session).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "play_state.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

void Hold(ReplaySession& session, const std::string& keys) {
  std::string error;
  const std::string text = keys.empty() ? "" : std::to_string(session.frame()) + "-99999 " + keys + "\n";
  EXPECT_TRUE(session.SetScript(text, error)) << error;
}

TEST(AreaMapPictures, TheCornerMapAroundTheHeroine) {
  HeadlessKit kit;
  ScratchFolder folder;
  ASSERT_TRUE(kit.ok());
  ASSERT_TRUE(EnterDemoPictures(folder));
  StartCleanPlayState();
  ResetHudState();
  currentArea = 3;
  sFrame = 1;
  eventId = 0;
  worldHeld = 0;
  // A corridor into a shaft, a room of its own kind below, an item's icon and
  // a to-do marker; the heroine in the corridor's middle.
  struct Room {
    int x, y, type, music;
  } const rooms[] = {{0, 1, 2, 1}, {1, 1, 2, 1}, {2, 1, 2, 1}, {3, 1, 2, 1},
                     {4, 0, 3, 9}, {4, 1, 3, 9}, {4, 2, 3, 9}, {1, 2, 5, 5}};
  for (const Room& r : rooms) {
    areaMap.roomTypes[r.x][r.y] = static_cast<std::int16_t>(r.type);
    areaMap.roomMusic[r.x][r.y] = static_cast<std::int16_t>(r.music);
    saveRecord.roomMarks[3][r.x][r.y] = 1;
  }
  saveRecord.roomMarks[3][3][1] = 2;
  saveRecord.markerArea[0] = 3;
  saveRecord.markerRoomX[0] = 4;
  saveRecord.markerRoomY[0] = 2;
  entityTable[0].x = 2 * 1280 + 300;
  entityTable[0].y = 1 * 720 + 400;
  SetClearColour(40, 40, 60);
  ClearRenderTarget();
  DrawAreaMap(1000, 560, 2, 1, 44.0, 0, 0);
  ExpectLikeReferencePicture("area_map/corner_map", 1280 / 4, 720 / 4, ShrinkBackBuffer(1280, 720, 4));
}

TEST(AreaMapPictures, ASavePointShowsTheOverviewInPlay) {
  ReplaySession session;
  // The story under way on the start tile: a chapter-0 save would start the
  // opening, and past a minute of play the first help card would cover it.
  ASSERT_TRUE(StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/story_start.sav", 12));
  ASSERT_EQ(gameMode, GAME_MODE_PLAY);
  // East onto the save point of the start room (x 448..511).
  Hold(session, "RIGHT");
  for (int f = 0; f < 120 && entityTable[0].x < 440; ++f) session.Step(1);
  Hold(session, "");
  for (int f = 0; f < 120 && savePointMapFade < 0.665; ++f) session.Step(1);
  ASSERT_GE(entityTable[0].x, 448);
  ASSERT_LT(entityTable[0].x, 512);
  ASSERT_DOUBLE_EQ(savePointMapFade, 0.665) << "standing on the save point fades the overview in";
  SetKitTrace(true);
  const std::vector<std::string> lines = TraceSpriteCalls([&] { session.Step(1); });
  SetKitTrace(false);
  // The dark backing under the whole area, 26 x 18 cells of 26 pixels from (305, 35).
  // (The same dark cell also draws the letterbox bars: the backing is the
  // draw of it over the area's cells.)
  bool backingDrawn = false;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].find("slot=1 src=(64,0 16x16)") != std::string::npos &&
        lines[i + 1].rfind("DrawImageStretched 305 35 981 503 ", 0) == 0) {
      backingDrawn = true;
    }
  }
  EXPECT_TRUE(backingDrawn);
  EXPECT_EQ(mapShownArea, 8);
  ExpectLikeReferencePicture("area_map/save_point_overview", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
}

}  // namespace
