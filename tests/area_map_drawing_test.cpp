// The area map called directly on fixture room tables: the shape of every
// rule (also at the grid's edges), the room bookkeeping the corner map does,
// browsing other areas with the world held, the markers with their labels,
// and the warp screen's input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "play_state.h"
#include "resources/area_map.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// Calls the area map on small room tables written straight into the globals, then checks what it
// left there. The fixture makes a headless kit with plain sheets, resets the shared state and puts
// the heroine in room (2, 1) of area 3. A test lays rooms, draws, and reads the save record, the
// loaded tables or a trace of the sprite calls. The warp tests derive from the same fixture and
// run their screen frame by frame from key states. Because this state is global, setup and
// teardown have to clear what an earlier test left.
struct Room {
  int x, y, type;
};

class AreaMapDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    // The traced draws must fit their sheets: slot 2 is read up to x 800 of 1024, and slot 126
    // with a 453x62 rectangle out of 512x64.
    ASSERT_TRUE(folder_.WritePlainSheets(
        {{2, 1024, 128}, {7, 512, 512}, {126, 512, 64}, {164, 1465, 804}, {214, 288, 144}, {215, 640, 360}}));
    ForgetGraphicSlots();
    StartCleanPlayState();
    currentArea = 3;
    // The browsing and warp tests write into these stored tables, so without the reset their rooms
    // would still be there for a later test.
    std::memset(storedRoomTypes, 0, sizeof storedRoomTypes);
    std::memset(storedRoomMusic, 0, sizeof storedRoomMusic);
    ResetHudState();
    sFrame = 1;
    eventId = 0;
    lastBgm = 0;
    atArea = 0;
    bossRushActive = missionActive = 0;
    SetKitTrace(true);
    std::memset(soundCooldowns, 0, sizeof soundCooldowns);
    PlaceHeroine(2, 1);
  }
  // Switches off what would reach into later tests: fed input, the kit trace, a held world and a
  // running input pause.
  void TearDown() override {
    SetInputFeed(false);
    SetKitTrace(false);
    worldHeld = 0;
    inputCooldown = 0;
  }

  // A room is 1280 x 720 pixels and the added 300 and 400 keep her inside it: room (2, 1) puts her
  // at (2860, 1120).
  static void PlaceHeroine(int roomX, int roomY) {
    entityTable[0].x = roomX * 1280 + 300;
    entityTable[0].y = roomY * 720 + 400;
  }
  // Writes the listed cells and leaves the others alone, so a test that needs an empty grid clears
  // it first. The coordinates must lie inside the grid.
  static void Lay(const std::vector<Room>& rooms, int music = 1) {
    for (const Room& r : rooms) {
      areaMap.roomTypes[r.x][r.y] = static_cast<std::int16_t>(r.type);
      areaMap.roomMusic[r.x][r.y] = static_cast<std::int16_t>(music);
    }
  }
  // lastRoomMusic is read afresh at each call, so a second draw is handed whatever the first one
  // left there.
  static void SmallMap() { DrawAreaMap(1154, 638, 2, 1, 22.0, lastRoomMusic, 0); }

  HeadlessKit kit_;
  ScratchFolder folder_;
};

struct ShapeCase {
  const char* name;
  std::vector<Room> rooms;
  int x, y;
  int cell;
};

TEST_F(AreaMapDrawing, EachShapeRuleGivesItsCellAlsoAtTheGridEdges) {
  // A 3 x 3 block holds all nine positions of an open room: four corners (cells 5 to 8), four
  // edges (11 to 14) and the inside (15).
  const std::vector<Room> block = {{10, 5, 4}, {11, 5, 4}, {12, 5, 4}, {10, 6, 4}, {11, 6, 4},
                                   {12, 6, 4}, {10, 7, 4}, {11, 7, 4}, {12, 7, 4}};
  // Open rooms in a single line take the same cells as a corridor (1, 9, 3) or, stacked, as a
  // shaft (2, 10, 4).
  const std::vector<Room> row = {{10, 10, 4}, {11, 10, 4}, {12, 10, 4}};
  const std::vector<Room> column = {{20, 10, 4}, {20, 11, 4}, {20, 12, 4}};
  const ShapeCase cases[] = {
      {"corridor left end", {{0, 5, 2}, {1, 5, 2}}, 0, 5, 1},
      {"corridor right end", {{3, 5, 2}, {4, 5, 2}}, 4, 5, 3},
      {"corridor middle", {{3, 5, 2}, {4, 5, 2}, {5, 5, 2}}, 4, 5, 9},
      {"corridor end on column 24", {{23, 8, 2}, {24, 8, 2}}, 24, 8, 3},
      {"shaft top", {{5, 0, 3}, {5, 1, 3}}, 5, 0, 2},
      {"shaft bottom", {{5, 0, 3}, {5, 1, 3}}, 5, 1, 4},
      {"shaft middle on column 0", {{0, 3, 3}, {0, 4, 3}, {0, 5, 3}}, 0, 4, 10},
      {"shaft bottom on row 17", {{6, 16, 3}, {6, 17, 3}}, 6, 17, 4},
      {"open room top edge", block, 11, 5, 12},
      {"open room bottom edge", block, 11, 7, 14},
      {"open room left edge", block, 10, 6, 11},
      {"open room right edge", block, 12, 6, 13},
      {"open room top-left", block, 10, 5, 5},
      {"open room top-right", block, 12, 5, 6},
      {"open room bottom-right", block, 12, 7, 7},
      {"open room bottom-left", block, 10, 7, 8},
      {"open room inside", block, 11, 6, 15},
      {"open row left end", row, 10, 10, 1},
      {"open row right end", row, 12, 10, 3},
      {"open row middle", row, 11, 10, 9},
      {"open column top", column, 20, 10, 2},
      {"open column bottom", column, 20, 12, 4},
      {"open column middle", column, 20, 11, 10},
      {"open room alone", {{15, 15, 4}}, 15, 15, 4},
      {"open room in the corner (24, 17)", {{24, 17, 4}}, 24, 17, 4},
      {"own type alone", {{1, 1, 5}}, 1, 1, 22},
      {"own type beside a room", {{2, 1, 2}, {3, 1, 5}}, 3, 1, 23},
      {"own type in column 1 beside a room", {{0, 2, 2}, {1, 2, 5}}, 1, 2, 22},
      {"no room", {}, 7, 7, 0},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Lay does not erase, so rooms of the previous case would count as neighbours in this one.
    std::memset(areaMap.roomTypes, 0, sizeof areaMap.roomTypes);
    Lay(c.rooms);
    EXPECT_EQ(RoomShape(c.x, c.y), c.cell);
  }
  // Rooms along the last column and row on the whole map read nothing past the grid.
  std::memset(areaMap.roomTypes, 0, sizeof areaMap.roomTypes);
  for (int y = 0; y < ROOM_ROWS; ++y) areaMap.roomTypes[24][y] = 4;
  for (int x = 0; x < ROOM_COLUMNS; ++x) areaMap.roomTypes[x][17] = 4;
  for (int x = 0; x < ROOM_COLUMNS; ++x) saveRecord.roomMarks[3][x][17] = 1;
  worldHeld = 1;
  storedRoomTypes[3][24][0] = 4;
  // No value is checked here. The draw has to get through open rooms in column 24 and row 17,
  // whose neighbours would lie in column 25 and row 18.
  DrawAreaMap(0, 0, 0, 0, 17.0, 0, 0);
}

TEST_F(AreaMapDrawing, TheCornerMapKeepsTheHeroinesRoom) {
  // Music 0 in her room (2, 1) leaves a gap for lastBgm to fill; room (1, 1) gets a code of its
  // own on the next line.
  Lay({{1, 1, 2}, {2, 1, 2}, {3, 1, 2}}, 0);
  areaMap.roomMusic[1][1] = 7;
  areaMap.roomBackgrounds[2][1] = 28;
  areaMap.roomMusic[9][9] = 12;  // an empty cell far from the window
  areaMap.roomBackgrounds[3][2] = 40;  // an empty cell in the window
  areaMap.roomMusic[3][2] = 9;
  lastBgm = 33;

  // Held: nothing is zeroed or marked.
  worldHeld = 1;
  SmallMap();
  EXPECT_EQ(areaMap.roomMusic[3][2], 9);
  EXPECT_EQ(saveRecord.roomMarks[3][2][1], 0);
  worldHeld = 0;

  SmallMap();
  EXPECT_EQ(saveRecord.roomMarks[3][2][1], 1) << "entering marks the room";
  // One visited room of three is 33.3 percent, stored as 33.
  EXPECT_EQ(saveRecord.mapPercent[3], 33) << "one of three rooms";
  EXPECT_EQ(areaMap.roomMusic[2][1], 33) << "lastBgm fills a music code of 0";
  EXPECT_EQ(areaMap.roomMusic[3][2], 0) << "an empty cell in the window loses its music";
  EXPECT_EQ(areaMap.roomBackgrounds[3][2], 0) << "and its backdrop";
  EXPECT_EQ(areaMap.roomMusic[9][9], 12) << "cells outside the window stay";
  EXPECT_EQ(saveRecord.backgroundId, 28);
  EXPECT_EQ(soundCooldowns[81], 4) << "background 28 starts loop 81";
  // Zeroing the cooldown makes a restart visible: a second start of the loop would set it to 4
  // again.
  soundCooldowns[81] = 0;
  SmallMap();
  EXPECT_EQ(soundCooldowns[81], 0) << "and only once";
  EXPECT_EQ(mapShownArea, 3);
  EXPECT_EQ(atArea, 33);
  EXPECT_EQ(lastRoomMusic, 33);
  EXPECT_EQ(configRecord.options[32], 0);

  // Area 8: music above 54 stays hidden, and the room's colour is not published.
  currentArea = 8;
  // Music 55 is the first code above the limit of 54. The room is marked as visited on the next
  // line, so a missing mark cannot be what hides it.
  Lay({{2, 1, 2}}, 55);
  saveRecord.roomMarks[8][2][1] = 1;
  // The 7 is a value the draw has to replace, so the 255 below proves a write.
  roomMapColour[0] = roomMapColour[1] = roomMapColour[2] = 7;
  const std::vector<std::string> calls = TraceSpriteCalls([] { SmallMap(); });
  EXPECT_EQ(roomMapColour[0], 255) << "a hidden room is white";
  for (const std::string& line : calls) {
    EXPECT_EQ(line.find("slot=2 src=(544,0 32x32)"), std::string::npos) << "no highlight on a hidden room: " << line;
  }
}

TEST_F(AreaMapDrawing, AHeroineOutsideTheGridWritesNothing) {
  // Column 24 is the last one. Its music of 0 and background of 28 would show up in the tables or
  // the save record if column 26 were pulled back onto it.
  Lay({{24, 3, 2}}, 0);
  saveRecord.roomMarks[3][24][3] = 1;
  areaMap.roomBackgrounds[24][3] = 28;
  PlaceHeroine(26, 3);
  lastBgm = 44;
  // Comparing a copy of the whole record catches a write to any field, not just to the room marks.
  const SaveRecord before = saveRecord;
  SmallMap();
  EXPECT_EQ(std::memcmp(&before, &saveRecord, sizeof before), 0);
  EXPECT_EQ(areaMap.roomMusic[24][3], 0);
  EXPECT_EQ(atArea, 0);
  // A shown area outside the sixteen draws and writes nothing.
  PlaceHeroine(24, 3);
  // The areas run from 0 to 15, so 16 is the first one outside. She is back in a valid room, which
  // leaves the area as the sole reason to write nothing.
  currentArea = 16;
  SmallMap();
  EXPECT_EQ(std::memcmp(&before, &saveRecord, sizeof before), 0);
}

TEST_F(AreaMapDrawing, BrowsingOtherAreasLeavesTheCurrentAreaAsItWas) {
  Lay({{1, 1, 2}, {2, 1, 2}, {4, 6, 3}, {4, 7, 3}}, 6);
  // The stored tables of area 3 are made equal to the loaded ones, so returning to area 3 must
  // bring back exactly these bytes.
  std::memcpy(storedRoomTypes[3], areaMap.roomTypes, sizeof(RoomTable));
  std::memcpy(storedRoomMusic[3], areaMap.roomMusic, sizeof(RoomTable));
  // The cell has the coordinates of her own room, so bookkeeping applied to the browsed area would
  // find a room here.
  storedRoomTypes[5][2][1] = 4;  // another area with a room beside the heroine's
  storedRoomMusic[5][2][1] = 20;
  saveRecord.roomMarks[3][1][1] = 1;
  saveRecord.markerArea[0] = 3;
  saveRecord.markerRoomX[0] = 2;
  saveRecord.markerRoomY[0] = 1;
  saveRecord.markerArea[1] = 3;
  saveRecord.markerRoomX[1] = 4;
  saveRecord.markerRoomY[1] = 7;
  RoomTable types;
  std::memcpy(types, areaMap.roomTypes, sizeof types);

  worldHeld = 1;
  // Area 7 comes last because it has no rooms: the 0 checked at (2, 1) can then come neither from
  // area 5 (4) nor from area 3 (2).
  for (int area : {5, 0, 7}) {
    viewMap = area;
    DrawAreaMap(300, 180, 0, 0, 17.0, 0, 0);
    EXPECT_EQ(mapShownArea, area);
  }
  EXPECT_EQ(areaMap.roomTypes[2][1], 0) << "area 7's tables are the loaded ones while browsing";
  EXPECT_EQ(saveRecord.markerRoomX[0], 2) << "browsing leaves the marker of her room";
  viewMap = 3;
  DrawAreaMap(300, 180, 0, 0, 17.0, 0, 0);
  EXPECT_EQ(std::memcmp(types, areaMap.roomTypes, sizeof types), 0);
  EXPECT_EQ(std::memcmp(storedRoomMusic[3], areaMap.roomMusic, sizeof(RoomTable)), 0);
  EXPECT_EQ(saveRecord.roomMarks[3][2][1], 0) << "a held world marks nothing";
  EXPECT_EQ(saveRecord.markerRoomX[1], 4) << "nor moves a marker";
  EXPECT_EQ(saveRecord.markerRoomY[1], 7);
  // Four draws at 0.065 each give 0.26, so a change of area does not start the reveal over.
  EXPECT_DOUBLE_EQ(mapReveal, 0.26);
}

TEST_F(AreaMapDrawing, MarkersAreClearedWhereSheStandsAndLabelledOncePerId) {
  Lay({{1, 1, 2}, {2, 1, 2}, {3, 1, 2}, {5, 5, 3}});
  for (int x : {1, 2, 3}) saveRecord.roomMarks[3][x][1] = 1;
  saveRecord.roomMarks[3][5][5] = 1;
  std::snprintf(todoTexts[9], TEXT_ROW_BYTES, "FIND THE KEY");
  // Row 60 has a text too, so its missing label below is not due to an empty row.
  std::snprintf(todoTexts[60], TEXT_ROW_BYTES, "FAR ID");
  // The columns are area, room x, room y and to-do id. The first marker is in her room, the next
  // two share id 9, and the last belongs to area 4.
  const int markers[][4] = {{3, 2, 1, 9}, {3, 3, 1, 9}, {3, 1, 1, 9}, {3, 5, 5, 60}, {4, 3, 1, 9}};
  for (int k = 0; k < 5; ++k) {
    saveRecord.markerArea[k] = markers[k][0];
    saveRecord.markerRoomX[k] = markers[k][1];
    saveRecord.markerRoomY[k] = markers[k][2];
    saveRecord.markerTodo[k] = markers[k][3];
  }
  // The overview at full strength shows the three left and labels id 9 once.
  savePointMapFade = 1.0;
  const std::vector<std::string> calls = TraceSpriteCalls([] { DrawAreaMap(305, 35, 0, 0, 26.0, 0, 1); });
  EXPECT_EQ(saveRecord.markerRoomX[0], 0) << "the marker of her room is reached";
  EXPECT_EQ(saveRecord.markerRoomX[1], 3);
  int markerCells = 0, plates = 0;
  for (const std::string& line : calls) {
    markerCells += line.find("slot=2 src=(768,0 32x32)") != std::string::npos ? 1 : 0;
    plates += line.find("slot=126 src=(0,0 453x62)") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(markerCells, 3) << "rooms (3, 1), (1, 1) and (5, 5); not the other area's";
  // A label for both remaining id 9 markers would give 4 plates, and one for id 60 would add 2.
  EXPECT_EQ(plates, 2) << "one label (plate and its glow) for id 9; id 60 has none";
}

// The warp screen fed through the keyboard: one frame per call.
class WarpMenu : public AreaMapDrawing {
 protected:
  // The base setup has to run first: it zeroes the stored room tables, which would wipe the room
  // laid here for area 4.
  void SetUp() override {
    AreaMapDrawing::SetUp();
    SetInputFeed(true);
    const int keys[] = {0, 82, 81, 80, 79, 29, 27, 7};  // UP DOWN LEFT RIGHT JUMP HAMMER SHOOT
    for (int a = 1; a <= 7; ++a) configRecord.keyCodes[a] = keys[a];
    roomResetTime = 100;
    // Points 3, 4 and 7 are open, so point 8, reached with DOWN from point 3, is a locked one.
    for (int i : {3, 4, 7}) saveRecord.warpsFound[i] = 1;
    Lay({{2, 1, 2}});
    storedRoomTypes[4][4][4] = 2;  // point 3's area
  }
  // The order matters: the latches need the fed keys and the menu needs the latches. The pause is
  // counted down last, so a pause of 28 set by the menu reads 27 afterwards.
  void Frame(int action) {
    std::uint8_t keys[256] = {};
    if (action > 0) keys[configRecord.keyCodes[action]] = 1;
    FeedKeyStates(keys);
    UpdateInputLatches();
    UpdateWarpMenu();
    if (inputCooldown > 0) --inputCooldown;
  }
  // Opens the screen and waits out the pause the opening press takes.
  void Open() {
    ASSERT_FALSE(OpenWarpMenu());
    EXPECT_EQ(inputCooldown, 8);
    Frame(0);
    EXPECT_EQ(warpMenuFade, 16);
    while (inputCooldown > 0) Frame(0);
  }
};

TEST_F(WarpMenu, EdgesLocksAndAWarp) {
  warpPointIndex = warpMenuCursor = 4;
  Open();
  EXPECT_EQ(mapShownArea, 7) << "the preview shows point 4's area";
  Frame(ACTION_RIGHT);
  EXPECT_EQ(warpMenuCursor, 4) << "RIGHT on the last column";
  Frame(ACTION_UP);
  EXPECT_EQ(warpMenuCursor, 4) << "UP on the top row";
  Frame(ACTION_JUMP);
  EXPECT_EQ(inputCooldown, 27) << "the point she stands on is refused for 28 frames";
  EXPECT_EQ(warpMenuOpen, 1);
  while (inputCooldown > 0) Frame(0);
  Frame(ACTION_LEFT);
  EXPECT_EQ(warpMenuCursor, 3);
  // A move sets the timer to 40, and the tests let empty frames pass until it is above 49 before
  // pressing the next key.
  EXPECT_EQ(warpMenuTimer, 40);
  EXPECT_DOUBLE_EQ(mapReveal, 0.13) << "from 0, raised by both previews of the frame";
  while (warpMenuTimer <= 49 || inputCooldown > 0) Frame(0);
  Frame(ACTION_DOWN);
  // DOWN adds five, so the top row holds points 0 to 4.
  EXPECT_EQ(warpMenuCursor, 8);
  while (warpMenuTimer <= 49 || inputCooldown > 0) Frame(0);
  Frame(ACTION_JUMP);
  EXPECT_EQ(inputCooldown, 27) << "a locked point is refused";
  while (inputCooldown > 0) Frame(0);
  Frame(ACTION_UP);
  while (warpMenuTimer <= 49 || inputCooldown > 0) Frame(0);
  EXPECT_EQ(areaMap.roomTypes[4][4], 2) << "the preview replaced the loaded tables";
  Frame(ACTION_JUMP);
  EXPECT_EQ(areaMap.roomTypes[4][4], 0) << "closing reloads the current area";
  EXPECT_EQ(warpMenuOpen, 0);
  // The target is 5000 plus the point, and the target area is the point's area plus one: point 3
  // lies in area 4 and gives 5.
  EXPECT_EQ(warpTarget, 5003);
  EXPECT_EQ(warpTargetArea, 5);
  EXPECT_EQ(warpPointIndex, 3);
  EXPECT_EQ(entityTable[0].teleportTimer, 1);
  // Closing just records the target and starts the teleport timer; the current area has not
  // changed yet.
  EXPECT_EQ(currentArea, 3);
}

TEST_F(WarpMenu, APortalIndexPastTheDestinationsWrapsAndIsNotHere) {
  // The cursor wraps to 0 while the point she stands on stays 30, so point 0 is not refused as her
  // own.
  warpPointIndex = warpMenuCursor = 30;
  saveRecord.warpsFound[0] = 1;
  Open();
  EXPECT_EQ(warpMenuCursor, 0);
  Frame(ACTION_HAMMER);
  EXPECT_EQ(warpMenuOpen, 1) << "HAMMER is only swallowed";
  Frame(ACTION_JUMP);
  EXPECT_EQ(warpTarget, 5000) << "point 0 is found and she does not stand on it";
  EXPECT_EQ(warpTargetArea, 1);
}

TEST_F(WarpMenu, NothingIsReadRightAfterARoomResetAndCancelCloses) {
  Open();
  roomResetTime = 10;
  Frame(ACTION_SHOOT);
  EXPECT_EQ(warpMenuOpen, 1);
  roomResetTime = 60;
  // SHOOT was already down in the frame before and is not released in between, yet it closes the
  // screen once the reset is far enough back.
  Frame(ACTION_SHOOT);
  EXPECT_EQ(warpMenuOpen, 0);
  EXPECT_EQ(inputCooldown, 7);
  // The menu update must go on running after the close, since that is what brings the fade down to
  // 0.
  for (int f = 0; f < 20; ++f) Frame(0);
  EXPECT_EQ(warpMenuFade, 0);
}

}  // namespace
