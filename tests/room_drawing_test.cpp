// Room drawing on fixture maps: the kit trace of the room passes (block
// outlines, save-point and portal markers, decorations, the water band),
// what the passes change (items, warp points, block triggers, crumbling
// chains), a map edge full of every code, and one reference picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "input_driver.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "play_state.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// A play frame with nothing running, the camera on room (0, 0), a blank map
// and the heroine away from every marker.
void StartCleanRoom() {
  // Runs first because the lines below overwrite parts of what it leaves. Tests call this again
  // between cases and place their map codes, flags and timers after it.
  StartCleanPlayState();
  entityTable[0].x = -5000;
  entityTable[0].y = -5000;
  // Frame 1 is off the sparkle frame 8 used further down, and an odd sFrame leaves out the one
  // extra rotated draw of the big portal. Tests that need another frame set it after this call.
  frame = sFrame = 1;
  countdownTimer = 0;
  closeGateTiles = 0;
  arenaState = 0;
  prepare = 0;
  mapModified = 0;
  interactPromptAlpha = 0;
  enterable = 0;
  bgCaptureRequest = 0;
  atArea = 0;
  roomTint = RoomTint{};
  screenTint = ScreenTint{};
  tileDarkness = 0;
  foregroundAlpha = 255;
  // The plain room look the background sets every frame.
  waterBlendMode = 11;
  waterAlpha = 200;
  waterAlphaScale = 1.0;
}

// Indexed column first, then row, like the other planes. The codes used here go up to 5568, so the
// narrowing to 16 bits loses nothing.
void SetEvent(int column, int row, int code) { areaMap.eventPlane[column][row] = static_cast<std::int16_t>(code); }
// Fills tile plane 1 alone. The collision plane and brokenBlocks stay as they were, so a test that
// needs a solid or a broken block sets those itself.
void SetBlock(int column, int row) { areaMap.tilePlanes[1][column][row] = 1; }

// Plain white sheets for the slots the passes cut, as large as their cells need.
struct Sheet {
  // Sizes are in pixels.
  int slot, width, height;
};
constexpr Sheet kSheets[] = {{2, 512, 32},  {3, 1024, 64}, {5, 192, 128},   {16, 2112, 64}, {25, 300, 28},
                             {35, 192, 32}, {43, 1024, 840}, {74, 1088, 256}, {78, 1920, 64}, {79, 128, 72},
                             {221, 240, 600}, {18, 3840, 756}};

// Gives each test a folder of white sheets, a headless kit and a clean room. The tests then read
// the recorded call lines, or the play state that a pass has changed, instead of pixels.
class RoomDrawing : public ::testing::Test {
 protected:
  // The sheets are written before the graphic slots are forgotten, and tracing goes on last, once
  // the room state stands.
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    for (const Sheet& sheet : kSheets) {
      char path[256];
      ASSERT_TRUE(GetGraphicSlotPath(sheet.slot, path, sizeof path));
      // Four bytes of 255 per pixel make opaque white. The cast comes first so the product is
      // computed in size_t: slot 18 needs 3840 x 756 x 4 = 11,612,160 bytes.
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 255);
      folder_.Write(path, EncodePngBytes(sheet.width, sheet.height, pixels));
    }
    ForgetGraphicSlots();
    StartCleanRoom();
    SetKitTrace(true);
  }
  // The trace switch outlives the fixture object, so it is put back here for the tests that
  // follow.
  void TearDown() override { SetKitTrace(false); }

  // The trace of one call: selections and draws only.
  static std::vector<std::string> Trace(const std::function<void()>& pass) { return TraceSpriteCalls(pass); }
  // Matches at the start of a line, so the length of the prefix sets how wide the count is:
  // "DrawImage" takes in stretched and rotated draws alike, while "DrawImageStretched 386 256 "
  // pins one position.
  static int Count(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  // The draw that follows the first selection of a slot.
  static std::string DrawAfter(const std::vector<std::string>& lines, int slot) {
    // The closing space ends the number; without it a search for slot 2 would also match slot 25
    // or slot 221.
    const std::string selection = "SelectSpriteSource slot=" + std::to_string(slot) + " ";
    // Writing the bound as i + 1 keeps an empty trace from underflowing and skips a selection on
    // the last line, which has no successor.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].rfind(selection, 0) == 0) return lines[i + 1];
    // An empty result makes the callers' rfind return npos, so their comparison with 0 fails
    // instead of passing by accident.
    return "";
  }

  // Declared before the kit, so it is built first and destroyed last: the folder still exists
  // while the kit shuts down.
  ScratchFolder folder_;
  HeadlessKit kit_;
};

// A 3 x 3 square of blocks leaves just its centre enclosed on eight sides. The test watches one
// outline copy, 2 pixels right of the centre block's edge at 6 x 64 = 384, and changes one
// neighbour at a time.
TEST_F(RoomDrawing, AnEnclosedBlockGetsItsOutlineWhenANeighbourBreaks) {
  for (int c = 5; c <= 7; ++c)
    for (int r = 3; r <= 5; ++r) SetBlock(c, r);
  // The centre block (6, 4) is at (384, 256); its right outline copy at 386
  // comes from no other block.
  const std::string rightCopy = "DrawImageStretched 386 256 ";
  EXPECT_EQ(Count(Trace(DrawRoomTiles), rightCopy), 0);
  // This is the block directly below the centre, a side neighbour, so breaking it opens the
  // centre.
  brokenBlocks[6][5] = 1;
  EXPECT_EQ(Count(Trace(DrawRoomTiles), rightCopy), 1);
  // A corner neighbour broken keeps it enclosed.
  brokenBlocks[6][5] = 0;
  // Removing the tile is not the same as breaking it: the diagonal cell now holds no block at all,
  // and that does open the centre.
  areaMap.tilePlanes[1][7][5] = 0;
  EXPECT_EQ(Count(Trace(DrawRoomTiles), rightCopy), 1) << "an empty corner is not a block";
  // The tile goes back first, so that the broken state is the one difference from the full square.
  SetBlock(7, 5);
  brokenBlocks[7][5] = 1;
  EXPECT_EQ(Count(Trace(DrawRoomTiles), rightCopy), 0) << "a broken corner still encloses";
}

// A second 224 two rows below the first makes a double, unless a 5001 stands directly above.
// Column 10 starts at 640 and the marker's centre is 64 further, giving 704 for a single and 676
// for a double.
TEST_F(RoomDrawing, SavePointMarkersShiftForTheDoubleAndOnlyOneIsDrawn) {
  struct Case {
    const char* name;
    std::function<void()> map;
    int centreX;  // of the rotated marker
  };
  const Case cases[] = {
      {"a single save point", [] { SetEvent(10, 5, 224); }, 640 + 64},
      {"the double shifts 28 pixels left", [] { SetEvent(10, 5, 224); SetEvent(10, 7, 224); }, 640 - 28 + 64},
      {"not under a 5001", [] { SetEvent(10, 4, 5001); SetEvent(10, 5, 224); SetEvent(10, 7, 224); }, 640 + 64},
      {"the first in scan order of many", [] { for (int c = 8; c <= 14; ++c) SetEvent(c, 5, 224); }, 512 + 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wipes the previous case's codes; a leftover save point earlier in the scan would be drawn in
    // place of this one.
    StartCleanRoom();
    c.map();
    const std::vector<std::string> lines = Trace(DrawForegroundTiles);
    EXPECT_EQ(Count(lines, "SelectSpriteSource slot=16 "), 1);
    // The centre height of 192 is 128 above the top of row 5, which lies at 5 x 64 = 320.
    EXPECT_EQ(DrawAfter(lines, 16).rfind("DrawImageRotated " + std::to_string(c.centreX) + " 192 ", 0), 0u)
        << DrawAfter(lines, 16);
  }
}

// The scan runs down each column before moving right. The small portal at (4, 6) therefore comes
// before the big one at (14, 2), though the latter is in a higher row.
TEST_F(RoomDrawing, OnePortalPerFrameAndTheBigOneDrawsItsOwnPicture) {
  for (int c = 4; c <= 12; c += 2) SetEvent(c, 6, 32);
  SetEvent(14, 2, 112);
  const std::vector<std::string> lines = Trace(DrawForegroundTiles);
  EXPECT_EQ(Count(lines, "SelectSpriteSource slot=78 "), 1);
  EXPECT_EQ(Count(lines, "SelectSpriteSource slot=221 "), 0) << "the first portal in scan order was small";
  // The small portal's centre is 256 - 28 + 64 = 292, with the same 28 pixel shift to the left as
  // a double save point.
  EXPECT_EQ(DrawAfter(lines, 78).rfind("DrawImageRotated " + std::to_string(4 * 64 - 28 + 64) + " ", 0), 0u);
  StartCleanRoom();
  SetEvent(3, 2, 112);
  const std::vector<std::string> big = Trace(DrawForegroundTiles);
  EXPECT_EQ(Count(big, "SelectSpriteSource slot=221 "), 1);
  // StartCleanRoom left sFrame at 1, so the conditional draw adds 0 and the sum is 2 + 1 + 1 + 0 +
  // 7 = 11.
  EXPECT_EQ(Count(big, "DrawImageRotated"), 2 + 1 + 1 + (sFrame % 2 == 0 ? 1 : 0) + 7) << "seven rings";
}

// The cell above a portal holds 5000 plus its number, and the table has entries 0 to 35. So 5007
// counts entry 7, while 5036 would be entry 36, one past the end.
TEST_F(RoomDrawing, WarpPortalsCountWhereTheHeroineStands) {
  // A portal number outside the table counts nothing but still prompts.
  for (const int number : {5007, 5036}) {
    SCOPED_TRACE(number);
    StartCleanRoom();
    // The flag array starts at event id 256, so event 298 is element 42.
    saveRecord.eventFlags[298 - 256] = 1;
    SetEvent(10, 4, number);
    SetEvent(10, 5, 32);
    // Puts the heroine at the middle of the portal's column, x 672, and 128 below the top of its
    // row, y 448.
    entityTable[0].x = 10 * 64 + 32;
    entityTable[0].y = 5 * 64 + 128;
    DrawForegroundTiles();
    // For 5036 the comparison never holds, so 36 zeros are expected. That relies on StartCleanRoom
    // clearing the count left by the 5007 run.
    for (int w = 0; w < 36; ++w) EXPECT_EQ(saveRecord.warpsFound[w], w == number - 5000 ? 1 : 0) << w;
    EXPECT_EQ(enterable, 3);
    EXPECT_EQ(interactPromptAlpha, 76);
    EXPECT_EQ(saveRecord.roomMarks[8][0][0], 7);
  }
}

// Holds the down key on a portal and checks which entry the warp screen opens on. The number in
// the table and the room to be marked are judged separately: a bad number still marks the room,
// and a room outside the grid still opens the screen.
TEST_F(RoomDrawing, APortalOpensTheWarpScreenOnlyForANumberInTheTable) {
  struct Case {
    const char* name;
    int number;      // the code above the portal
    int fromRoomX;   // the room an area exit leaves from (-1: none pending)
    int index;       // warpPointIndex and warpMenuCursor after the frame
    int mark;        // the mark of room (0, 0)
  };
  const Case cases[] = {
      {"number 7 opens the screen on it", 5007, -1, 7, 7},
      {"number 36 is past the table", 5036, -1, -1, 7},
      {"a code below the numbers", 4999, -1, -1, 7},
      {"a room outside the grid is not marked", 5007, 40, 7, 0},
  };
  // The key bindings must be loaded before the key goes down, as the action is looked up through
  // them.
  configRecord = ConfigRecord{};
  ASSERT_EQ(ReadConfig(0), 0);  // the default keys
  SetKey(SDL_SCANCODE_DOWN, true);
  PumpInput();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCleanRoom();
    saveRecord.eventFlags[298 - 256] = 1;
    SetEvent(10, 4, c.number);
    SetEvent(10, 5, 32);
    entityTable[0].x = 10 * 64 + 32;
    entityTable[0].y = 5 * 64 + 128;
    roomResetTime = 66;
    // Starting from -1 tells a screen that never opened apart from one opened on entry 0.
    warpPointIndex = warpMenuCursor = -1;
    if (c.fromRoomX >= 0) {
      areaWarpTarget = 1;
      // Room 40 starts at 51200 pixels, beyond the map's 500 x 64 = 32000, which is 25 rooms
      // across.
      areaWarpFromX = c.fromRoomX * 1280;
      areaWarpFromY = 0;
    }
    // Checks the key first, so that an unchanged index in the cases below cannot come from input
    // that never arrived.
    ASSERT_TRUE(IsActionDown(0, ACTION_DOWN, 0));
    DrawForegroundTiles();
    // Withdraws the pending area exit so that it does not reach the next case.
    areaWarpTarget = 0;
    EXPECT_EQ(warpPointIndex, c.index);
    EXPECT_EQ(warpMenuCursor, c.index);
    EXPECT_EQ(saveRecord.roomMarks[8][0][0], c.mark);
  }
  // Key state is kept outside the fixture, so the key is released and the input pumped once more
  // before the next test.
  SetKey(SDL_SCANCODE_DOWN, false);
  PumpInput();
}

TEST_F(RoomDrawing, ItemsInsideIntactBlocksNeitherShowNorSparkle) {
  frame = 8;  // a sparkle frame
  areaMap.itemPlane[8][4] = 5;
  areaMap.collisionPlane[8][4] = 1;
  SetBlock(8, 4);
  // The queued number serves as a detector: a sparkle takes one random draw, so a queue still
  // holding 1 means none was made, and 0 means one was.
  QueueRandomIntResult(7);
  DrawRoomTiles();
  EXPECT_EQ(QueuedRandomIntResults(), 1) << "no sparkle drawn";
  brokenBlocks[8][4] = 1;
  DrawRoomTiles();
  EXPECT_EQ(QueuedRandomIntResults(), 0) << "the sparkle's draw once the block is gone";
  // Owned items and ids past the table stay hidden.
  QueueRandomIntResult(7);
  // The block at (8, 4) is still broken here, so it is ownership that hides item 5. The id 600
  // beside it must be rejected before it is used as an index.
  saveRecord.items[5] = 1;
  areaMap.itemPlane[9][4] = 600;
  DrawRoomTiles();
  EXPECT_EQ(QueuedRandomIntResults(), 1);
}

// The cell (8, 4) has its centre at (544, 288). Code 5515 adds its offset of 42 and -15 to reach
// (586, 273), while 5540 stays on the centre.
TEST_F(RoomDrawing, DecorationsByCodeAndLook) {
  struct Case {
    const char* name;
    int code;
    int background;
    std::vector<std::string> draws;  // prefixes after the selection
  };
  const Case cases[] = {
      {"5563 draws nothing", 5563, 0, {}},
      {"5540 is at alpha 0 outside background 84", 5540, 0, {"DrawImageRotated 544 288 158 126 6.0000 6.0000 0.0000 t=1 turn=0 blend=1,0 colour=0,0,0 nearest=0"}},
      {"5540 darkens background 84", 5540, 84, {"DrawImageRotated 544 288 158 126 6.0000 6.0000 0.0000 t=1 turn=0 blend=1,255 colour=0,0,0"}},
      {"5515 plain, offset 42, -15", 5515, 0, {"DrawImageRotated 586 273 44 13 2.0000 2.0000 0.0000 t=1 turn=0 blend=1,255 colour=255,255,255 nearest=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCleanRoom();
    saveRecord.backgroundId = c.background;
    SetEvent(8, 4, c.code);
    std::vector<std::string> lines = Trace([] { DrawDecorations(0); });
    std::vector<std::string> draws;
    for (const std::string& line : lines)
      if (line.rfind("DrawImage", 0) == 0) draws.push_back(line);
    // Stops the test on a mismatch, since the loop below indexes both lists with one counter.
    ASSERT_EQ(draws.size(), c.draws.size());
    for (std::size_t i = 0; i < draws.size(); ++i) EXPECT_EQ(draws[i].rfind(c.draws[i], 0), 0u) << draws[i];
  }
  // The pass is chosen by the cell above: 5002 sends it to pass 2.
  StartCleanRoom();
  // The code goes into the cell directly above the decoration, so the same 5515 that pass 0 drew
  // before must now be absent there and appear in pass 2.
  SetEvent(8, 3, 5002);
  SetEvent(8, 4, 5515);
  EXPECT_EQ(Count(Trace([] { DrawDecorations(0); }), "DrawImage"), 0);
  EXPECT_EQ(Count(Trace([] { DrawDecorations(2); }), "DrawImage"), 1);
}

// The top on the screen is the water level plus camY, held at 0 or more: 100 + 0 = 100, 100 - 1000
// gives 0, and 1300 - 1000 = 300.
TEST_F(RoomDrawing, TheWaterTopFollowsTheViewTop) {
  struct Case {
    int camY, waterLevel, top;
  } cases[] = {{0, 100, 100}, {-1000, 100, 0}, {-1000, 1300, 300}};
  for (const Case& c : cases) {
    StartCleanRoom();
    camY = c.camY;
    saveRecord.waterLevel = c.waterLevel;
    const std::vector<std::string> lines = Trace(DrawWaterSurface);
    // Two layers, and the edge pieces from x = -24 to 1272 (the others lie
    // off the screen).
    ASSERT_EQ(Count(lines, "DrawImageStretched"), 2 + 55);
    EXPECT_EQ(DrawAfter(lines, 18).rfind("DrawImageStretched 0 " + std::to_string(c.top) + " 1280 ", 0), 0u)
        << DrawAfter(lines, 18);
  }
}

// Sets up a portal, a countdown marker, a crumbling chain and plain tiles in one room, then runs
// three passes during a skip. Drawing must stop while counting, random draws and crumbling
// continue, so that the state afterwards does not depend on whether the scene was skipped.
TEST_F(RoomDrawing, ACutsceneSkipDrawsNothingButTheWorldStillChanges) {
  saveRecord.eventFlags[298 - 256] = 1;
  SetEvent(10, 4, 5007);
  SetEvent(10, 5, 32);
  SetEvent(3, 3, 238);  // the countdown marker's random sizes
  for (int c = 5; c <= 6; ++c) {
    SetBlock(c, 8);
    SetEvent(c, 8, 3);
  }
  // Stage 6 is one step before the end. The next pass moves it to 7 and starts the neighbour,
  // which lies later in the scan and so goes from 1 to 2 at once.
  brokenBlocks[5][8] = 6;
  SetBlock(7, 2);
  areaMap.tilePlanes[0][7][3] = 1;
  entityTable[0].x = 10 * 64 + 32;
  entityTable[0].y = 5 * 64 + 128;
  eventId = 300;
  skipRamp = 300;
  // Without a skip in progress the zero draw count below would be tested against the wrong
  // condition.
  ASSERT_TRUE(IsSkippingCutscene());
  for (int i = 0; i < 8; ++i) QueueRandomIntResult(0);
  const std::vector<std::string> lines = Trace([] {
    DrawRoomTiles();
    DrawDecorations(2);
    DrawForegroundTiles();
  });
  EXPECT_EQ(Count(lines, "DrawImage"), 0);
  EXPECT_EQ(QueuedRandomIntResults(), 0) << "the marker's eight draws are made";
  EXPECT_EQ(saveRecord.warpsFound[7], 1);
  EXPECT_EQ(brokenBlocks[5][8], 7);
  EXPECT_EQ(brokenBlocks[6][8], 2) << "the crumbling chain goes on";
  // Ends the skip so that later tests draw again.
  skipRamp = 0;
}

// ---- block triggers ----

struct TriggerCase {
  // One block with one code: its broken state beforehand, an optional change to the play state,
  // and whether it should be broken after a single pass. Broken means open and intact means shut.
  const char* name;
  int code;
  bool broken;
  std::function<void()> setup;
  bool brokenAfter;
};

TEST_F(RoomDrawing, BlockTriggersOpenAndCloseByFlagsTimersAndBattles) {
  // Builds a setup that marks the given events as done. The inner lambda copies the ids because it
  // is called after this function has returned.
  auto flags = [](std::vector<int> ids) {
    return [ids] {
      for (int id : ids) saveRecord.eventFlags[id - 256] = 1;
    };
  };
  // Cases said to be left alone start broken and must stay so, which tells them apart from a
  // close. Code 10 shows this: the same start with event 405 done stays open in area 7, but closes
  // in the clean state's area.
  const TriggerCase cases[] = {
      {"235 stays shut before event 266", 235, false, nullptr, false},
      {"235 opens after event 266", 235, false, flags({266}), true},
      {"236 needs both 270 and 269", 236, false, flags({270}), false},
      {"236 opens after 270 and 269", 236, false, flags({270, 269}), true},
      {"111 opens outside missions", 111, false, nullptr, true},
      {"111 stays shut in a mission", 111, false, [] { missionActive = 1; }, false},
      {"239 after 286", 239, false, flags({286}), true},
      {"43 after 261 and 256", 43, false, flags({261, 256}), true},
      {"108 after 345 outside a battle", 108, false, flags({345}), true},
      {"108 shut in a battle", 108, false, [flags] { flags({345})(); bossBattle = 1; }, false},
      {"110 early in the room after 372", 110, false, flags({372}), true},
      {"110 shut from frame 60", 110, false, [flags] { flags({372})(); roomTime = 60; }, false},
      {"10 outside area 8 is left alone", 10, true, [flags] { flags({405})(); currentArea = 7; }, true},
      {"10 opens in background 104", 10, false, [flags] { flags({405})(); saveRecord.backgroundId = 104; }, true},
      {"10 closes elsewhere", 10, true, flags({405}), false},
      {"237 opens without a countdown", 237, false, nullptr, true},
      {"237 closes while it runs", 237, true, [] { countdownTimer = 5; }, false},
      {"238 closes when the countdown is over", 238, true, nullptr, false},
      {"238 stays open while it runs", 238, true, [] { countdownTimer = 5; }, true},
      {"176 closes while asked", 176, true, [] { closeGateTiles = 1; }, false},
      {"176 is left alone otherwise", 176, true, nullptr, true},
      {"160 opens outside battles", 160, false, nullptr, true},
      {"160 opens once the arena is won", 160, false, [] { arenaState = 100; }, true},
      {"160 closes in a battle", 160, true, [] { bossBattle = 1; }, false},
      {"160 closes while the arena runs", 160, true, [] { arenaState = 99; }, false},
      {"nothing while the world is held", 235, false, [flags] { flags({266})(); worldHeld = 1; }, false},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartCleanRoom();
    entityTable[0].y = 900;
    SetBlock(5, 5);
    SetEvent(5, 5, c.code);
    brokenBlocks[5][5] = c.broken ? 1 : 0;
    // Calling an empty std::function throws, and several cases have no setup. It runs after the
    // block is placed, so it can override anything the clean start set.
    if (c.setup) c.setup();
    RunBlockTriggers();
    // Compares against zero because the value is a stage, not a plain yes or no: crumbling blocks
    // count up to 7.
    EXPECT_EQ(brokenBlocks[5][5] > 0, c.brokenAfter);
  }
  // The closing gate becomes solid and marks the map changed; the closing
  // shutter lifts the heroine above the screen's last rows.
  StartCleanRoom();
  SetEvent(5, 5, 176);
  closeGateTiles = 1;
  RunBlockTriggers();
  EXPECT_EQ(areaMap.collisionPlane[5][5], 1);
  EXPECT_EQ(mapModified, 1);
  StartCleanRoom();
  saveRecord.eventFlags[405 - 256] = 1;
  SetEvent(5, 5, 10);
  brokenBlocks[5][5] = 1;
  // With this camera the heroine at 900 is at 800 on the screen, below its 720 rows. The lift to
  // 660 puts her at 560.
  camY = -100;
  entityTable[0].y = 900;
  RunBlockTriggers();
  EXPECT_EQ(entityTable[0].y, 660);
}

// A row of code 3 and a column of code 6 each start from their middle block. A block gains one
// stage per pass, and on moving from 6 to 7 it starts its intact neighbours at 1.
TEST_F(RoomDrawing, CrumblingRunsOnInBothScanDirections) {
  for (int c = 10; c <= 14; ++c) {
    SetBlock(c, 5);
    SetEvent(c, 5, 3);
  }
  for (int r = 3; r <= 7; ++r) {
    SetBlock(20, r);
    SetEvent(20, r, 6);
  }
  brokenBlocks[12][5] = 1;
  brokenBlocks[20][5] = 1;
  // Five passes bring the middle blocks from 1 to 6, the last stage at which the neighbours are
  // still untouched.
  for (int pass = 0; pass < 5; ++pass) RunBlockTriggers();
  EXPECT_EQ(brokenBlocks[12][5], 6);
  EXPECT_EQ(brokenBlocks[11][5], 0);
  RunBlockTriggers();
  // The neighbour later in the scan (right, below) moves on in the same pass.
  EXPECT_EQ(brokenBlocks[12][5], 7);
  EXPECT_EQ(brokenBlocks[11][5], 1);
  EXPECT_EQ(brokenBlocks[13][5], 2);
  EXPECT_EQ(brokenBlocks[20][5], 7);
  EXPECT_EQ(brokenBlocks[20][4], 1);
  EXPECT_EQ(brokenBlocks[20][6], 2);
  // Twelve is what the slower side needs: column 11 takes six passes from 1 to 7 and starts column
  // 10 at 1, which takes six more. The side later in the scan gains a stage at each start and is
  // done after ten.
  for (int pass = 0; pass < 12; ++pass) RunBlockTriggers();
  for (int c = 10; c <= 14; ++c) EXPECT_EQ(brokenBlocks[c][5], 7) << c;
  for (int r = 3; r <= 7; ++r) EXPECT_EQ(brokenBlocks[20][r], 7) << r;
  // The cells just past both ends carry no code, so the chain must stop there.
  EXPECT_EQ(brokenBlocks[15][5], 0);
  EXPECT_EQ(brokenBlocks[20][8], 0);
}

// ---- the map's edges ----

TEST_F(RoomDrawing, EveryCodeAtTheMapEdgesStaysInsideTheGrid) {
  std::vector<int> codes = {3,   6,   7,   10,  32,  39,  40,  41,  43,  64,  65,  66,  67,  68,  71,  77,
                            108, 110, 111, 112, 160, 176, 224, 235, 236, 237, 238, 239, 5000, 5001, 5002,
                            5003, 5004, 5005};
  for (int code = 5500; code <= 5568; ++code) codes.push_back(code);
  SetKitTrace(false);
  const int columns[] = {0, 499};
  const int rows[] = {0, 1, 2, 197, 198, 199};
  // The camera at the four corners of the map.
  const int cameras[4][2] = {{0, 0}, {-(500 * 64 - 1280), 0}, {0, -(200 * 64 - 720)}, {-(500 * 64 - 1280), -(200 * 64 - 720)}};
  for (int code : codes) {
    StartCleanRoom();
    saveRecord.eventFlags[298 - 256] = 1;
    saveRecord.eventFlags[405 - 256] = 1;
    for (int column : columns) {
      for (int row : rows) {
        SetEvent(column, row, code);
        for (auto& plane : areaMap.tilePlanes) plane[column][row] = 1;
        areaMap.collisionPlane[column][row] = 1;
        // An id past the item table, in a broken block, so that the item lookup is reached and has
        // to refuse it.
        areaMap.itemPlane[column][row] = 600;
        brokenBlocks[column][row] = 1;
      }
    }
    for (const auto& camera : cameras) {
      camX = camera[0];
      camY = camera[1];
      // World position is screen position minus the camera, so this keeps the heroine at (32, 256)
      // on the screen in each corner.
      entityTable[0].x = 32 - camX;
      entityTable[0].y = 256 - camY;
      frame += 1;
      DrawRoomTiles();
      DrawDecorations(2);
      DrawLightSources(2);
      DrawForegroundTiles();
      DrawLightSources(1);
      DrawDecorations(3);
    }
  }
  // The portals at the edges, with their numbers above them: only the one
  // in the table counts.
  StartCleanRoom();
  saveRecord.eventFlags[298 - 256] = 1;
  // 5035 is entry 35, the last of the table, and 5040 would be entry 40. The portals sit in the
  // cells directly below, at the top left and the bottom right of the map.
  SetEvent(0, 1, 5035);
  SetEvent(0, 2, 32);
  SetEvent(499, 198, 5040);
  SetEvent(499, 199, 32);
  for (const auto& camera : cameras) {
    camX = camera[0];
    camY = camera[1];
    for (const int tile : {0, 1}) {
      // On the top-left portal, then on the bottom-right one.
      const int column = tile ? 499 : 0, row = tile ? 199 : 2;
      entityTable[0].x = column * 64 + 32;
      entityTable[0].y = row * 64 + 128;
      DrawForegroundTiles();
    }
  }
  for (int w = 0; w < 36; ++w) EXPECT_EQ(saveRecord.warpsFound[w], w == 35 ? 1 : 0) << w;
}

}  // namespace

namespace {

// A room of the demo data: a wall of tiles behind, a floor of blocks with
// its outline, a decoration standing on it, a save point and a portal.
TEST(RoomDrawingReference, ADemoRoomMatchesTheReference) {
  // Works in its own copy of the demo data instead of the fixture's white sheets, since here the
  // pixels themselves are compared. The folder is changed before the slots are forgotten, so later
  // loads find the demo pictures.
  ScratchFolder folder;
  ASSERT_TRUE(CopyDemoData(folder.path() + "/demo"));
  ASSERT_EQ(chdir((folder.path() + "/demo").c_str()), 0);
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ForgetGraphicSlots();
  StartCleanRoom();
  // Set after StartCleanRoom, which puts both counters at 1. The picture depends on these values,
  // so a change here calls for a new reference.
  frame = 40;
  sFrame = 40;
  for (int c = 0; c < 20; ++c) {
    // Tiles 2, 3 and 4 repeat along the diagonals, so a swapped column and row or a shifted cell
    // is easier to see. Twenty columns of 64 fill the 1280 pixel width.
    for (int r = 0; r < 9; ++r) areaMap.tilePlanes[0][c][r] = static_cast<std::int16_t>(2 + (c + r) % 3);
    for (int r = 9; r < 12; ++r) SetBlock(c, r);
  }
  for (int r = 6; r < 9; ++r) areaMap.tilePlanes[1][19][r] = 1;  // a step with an outline on three sides
  SetEvent(4, 8, 5515);
  SetEvent(8, 8, 224);
  SetEvent(14, 8, 32);
  // Queued results are taken in order, so the flare's number must come before the haze's. Fixed
  // numbers keep the picture the same from run to run.
  QueueRandomIntResult(750);   // the portal's flare
  QueueRandomIntResult(1150);  // and its haze
  SetClearColour(40, 40, 60);
  ClearRenderTarget();
  DrawRoomTiles();
  DrawForegroundTiles();
  // Shrinking by 8 compares a 160 x 90 picture.
  ExpectLikeReferencePicture("room_drawing/demo_room", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
}

}  // namespace
