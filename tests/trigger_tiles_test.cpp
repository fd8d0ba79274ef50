// Trigger tiles: traces of the heroine standing on codes of a map built here,
// the fades they start, and the order of the hint events.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/music.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "input_driver.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// Returns a reference into the entity table, so assigning through it changes the live heroine.
EntityRecord& Heroine() { return entityTable[0]; }

// A cleared world with the heroine in the middle of tile (column, row), which
// holds the code.
void StandOn(int column, int row, int code) {
  // The reset runs first, so a case puts its own values in after calling this. Tiles are 64 units
  // wide and the extra 32 is half a tile: tile (10, 5) puts her at (672, 352).
  ResetWorld(0);
  SetEventCell(column, row, code);
  Heroine().x = column * 64 + 32;
  Heroine().y = row * 64 + 32;
}

// Saved event flags begin at event 256, so event 286 is entry 30. A smaller event number would
// index before the array.
void Flag(int event) { saveRecord.eventFlags[event - 256] = 1; }

// One call does the work of one game step: it acts on the tile under the heroine and moves the
// running fades on, so the call counts in the tests are also fade lengths.
void Step(int calls) {
  for (int i = 0; i < calls; ++i) CheckTriggerTile(0);
}

// A case prepares the world, runs the check `calls` times and then looks at the result. Its check
// may step further itself to show that something does not happen twice.
struct TraceCase {
  const char* name;
  std::function<void()> setUp;
  int calls;
  std::function<void()> check;
};

// The cases share the game's globals and run in the order of the table, so each setUp begins with
// StandOn to start from a cleared world.
TEST(CheckTriggerTile, Traces) {
  ScratchFolder scratch;
  ResetWorld(1);
  const TraceCase cases[] = {
      {"the rest tile heals on every call",
       [] {
         // Each call gives a twentieth of the maximum: 10 of 200 HP, so 50 becomes 80 after three
         // calls, and 200 of 4000 MP, so 0 becomes 600. The boost gauge gains 14 a call.
         StandOn(10, 5, 224);
         Heroine().maxHp = 200;
         Heroine().hp = 50;
         Heroine().maxMp = 4000;
         Heroine().mp = 0;
         Heroine().hitCount = 4;
         Heroine().tempScale = 0.5;
       },
       3,
       [] {
         EXPECT_EQ(Heroine().hp, 80);
         EXPECT_EQ(Heroine().mp, 600);
         EXPECT_EQ(Heroine().boostGauge, 42);
         EXPECT_EQ(Heroine().hitCount, 0);
         EXPECT_EQ(Heroine().tempScale, 1.0);
         EXPECT_EQ(saveRecord.roomMarks[currentArea][0][0], 3);
       }},
      {"the rest tile heals at least 1 HP and 100 MP",
       [] {
         // A twentieth of 10 HP is less than one and a twentieth of 1000 MP is 50, so the minimums
         // of 1 and 100 apply: 1 HP becomes 3 and 0 MP becomes 200 in two calls.
         StandOn(30, 15, 224);
         Heroine().maxHp = 10;
         Heroine().hp = 1;
         Heroine().maxMp = 1000;
         Heroine().mp = 0;
       },
       2,
       [] {
         EXPECT_EQ(Heroine().hp, 3);
         EXPECT_EQ(Heroine().mp, 200);
         EXPECT_EQ(saveRecord.roomMarks[currentArea][1][1], 3);
       }},
      {"the rest tile holds a saved game's hit points and boost gauge at the top of the int range",
       [] {
         // Adding the usual amounts to INT_MAX would overflow a signed int, which is undefined
         // behaviour. The hit points also stay as they are rather than being cut down to maxHp.
         StandOn(10, 5, 224);
         Heroine().maxHp = 200;
         Heroine().hp = INT_MAX;
         Heroine().boostGauge = INT_MAX;
       },
       2,
       [] {
         EXPECT_EQ(Heroine().hp, INT_MAX);
         EXPECT_EQ(Heroine().boostGauge, INT_MAX);
       }},
      {"the rest tile marks no room of an area outside the table",
       [] {
         StandOn(10, 5, 224);
         // Set after StandOn, which resets the area. The room mark has no entry for area 16, but
         // the healing must go on as usual: 50 plus 10 is 60.
         currentArea = 16;
         Heroine().maxHp = 200;
         Heroine().hp = 50;
       },
       1, [] { EXPECT_EQ(Heroine().hp, 60); }},
      {"a music code equal to the track playing queues nothing",
       [] {
         // Code 133 asks for track 5, which is already playing here, so the switch timer must stay
         // at 0 and the music does not restart.
         StandOn(10, 5, 133);
         lastBgm = 5;
         bgmSwitchTimer = 0;
       },
       1, [] { EXPECT_EQ(bgmSwitchTimer, 0); }},
      {"a music code of another track switches over",
       [] {
         StandOn(10, 5, 133);
         lastBgm = 4;
         bgmSwitchTimer = 0;
       },
       1,
       [] {
         EXPECT_EQ(queuedBgm, 5);
         EXPECT_EQ(bgmSwitchTimer, 320);
       }},
      {"a second area exit while one is pending does nothing",
       [] {
         // The pending exit has target 3 while the tile asks for 2. The tile is ignored, but the
         // fade already under way still moves by its 6 a call, from 12 to 18.
         StandOn(10, 5, 162);
         areaWarpTarget = 3;
         areaWarpFade = 12;
       },
       1,
       [] {
         EXPECT_EQ(areaWarpTarget, 3);
         EXPECT_EQ(areaWarpFade, 18);
         EXPECT_EQ(eventId, 0);
       }},
      {"an area exit starts: target, event 1, music fade-out",
       [] {
         StandOn(10, 5, 162);
         // Still inside column 10, which spans 640 to 703. The fraction shows that the position is
         // stored as a whole number, cut down to 700.
         Heroine().x = 700.75;
       },
       1,
       [] {
         EXPECT_EQ(areaWarpTarget, 2);
         EXPECT_EQ(areaWarpActive, 1);
         EXPECT_EQ(areaWarpFromX, 700);
         EXPECT_EQ(eventId, 1);
         EXPECT_EQ(bgmFadeOut, 1);
         EXPECT_EQ(bgmFadeSpeed, 4);
       }},
      {"code 103 with no 104 below sets the line at row 198",
       [] { StandOn(10, 5, 103); }, 1, [] { EXPECT_EQ(saveRecord.waterLevel, 12672); }},
      {"code 105 with no 104 above sets the line at row 1",
       [] { StandOn(10, 5, 105); }, 1, [] { EXPECT_EQ(saveRecord.waterLevel, 64); }},
      {"code 103 finds the first 104 below",
       [] {
         // The search runs down the heroine's own column from her row. The 104 in row 3 lies
         // behind it and the one in row 19 is farther than the one in row 15, so the line is 15 *
         // 64 = 960.
         StandOn(10, 5, 103);
         SetEventCell(10, 3, 104);
         SetEventCell(10, 15, 104);
         SetEventCell(10, 19, 104);
       },
       1, [] { EXPECT_EQ(saveRecord.waterLevel, 960); }},
      {"code 105 finds the first 104 above",
       [] {
         // The mirror case, searching upwards: row 3 is met before row 1 and row 15 lies the wrong
         // way, which gives 3 * 64 = 192.
         StandOn(10, 5, 105);
         SetEventCell(10, 1, 104);
         SetEventCell(10, 3, 104);
         SetEventCell(10, 15, 104);
       },
       1, [] { EXPECT_EQ(saveRecord.waterLevel, 192); }},
      {"code 238 fires once",
       [] { StandOn(10, 5, 238); }, 1,
       [] {
         EXPECT_EQ(countdownTimer, 1000);
         EXPECT_EQ(countdownStart, 1000);
         // Firing marks the tile in the broken-block grid, and that mark is what the second step
         // finds. The countdown is moved to 500 first so that a restart at 1000 would show.
         EXPECT_EQ(GetBrokenBlockCell(10, 5), 1);
         countdownTimer = 500;
         Step(1);
         EXPECT_EQ(countdownTimer, 500);
       }},
      {"during a mission nothing acts and the fades stand still",
       [] {
         StandOn(10, 5, 100);
         missionActive = 1;
         // The fades start halfway, so a change in either direction over the five calls would be
         // seen.
         darkRoomAlpha = 100;
         foregroundHidden = 1;
         foregroundAlpha = 100;
         areaWarpTarget = 2;
         areaWarpFade = 30;
         entityTint[0] = 3;
       },
       5,
       [] {
         EXPECT_EQ(darkRoom, 0);
         EXPECT_EQ(darkRoomAlpha, 100);
         EXPECT_EQ(foregroundAlpha, 100);
         EXPECT_EQ(areaWarpFade, 30);
         EXPECT_EQ(entityTint[0], 3);
         // Put back to 0 so that the mission does not block the tiles of the cases that follow.
         missionActive = 0;
       }},
      {"a row of 106 up to column 499 ends where the grid ends",
       [] {
         // The codes fill columns 495 to 499, the last of the grid. The search along the row has
         // to stop at column 500 instead of reading past it, and she is put there: 500 * 64 =
         // 32000.
         StandOn(495, 5, 106);
         for (int column = 496; column < 500; ++column) SetEventCell(column, 5, 106);
       },
       1, [] { EXPECT_EQ(Heroine().x, 32000); }},
      {"a row of 106 holds nobody once event 286 is done",
       [] {
         // The same tile as in the case above, but with the flag set she stays in the middle of
         // column 495.
         StandOn(495, 5, 106);
         Flag(286);
       },
       1, [] { EXPECT_EQ(Heroine().x, 495 * 64 + 32); }},
      {"a row of 107 down to column 0 ends where the grid ends",
       [] {
         // The same limit at the other end: the row of codes runs out at column 0, so she is put
         // one column before it, at -64.
         StandOn(2, 5, 107);
         SetEventCell(0, 5, 107);
         SetEventCell(1, 5, 107);
       },
       1, [] { EXPECT_EQ(Heroine().x, -64); }},
      {"the entity tint eases one unit a call",
       [] {
         // The three channels cover rising, falling and resting: 250 climbs to 252 on its way to
         // 253, 10 sinks to 8, and 128 is already at its target.
         StandOn(10, 5, 0);
         entityTint[0] = 250;
         entityTint[1] = 10;
         entityTint[2] = 128;
         saveRecord.tintTarget[0] = 253;
         saveRecord.tintTarget[1] = 8;
         saveRecord.tintTarget[2] = 128;
       },
       2,
       [] {
         EXPECT_EQ(entityTint[0], 252);
         EXPECT_EQ(entityTint[1], 8);
         EXPECT_EQ(entityTint[2], 128);
       }},
      {"a target of black eases to white",
       [] {
         // The cleared world leaves the tint target at 0, 0, 0. That is treated as no tint set, so
         // the channels rise from 100 towards white instead of sinking.
         StandOn(10, 5, 0);
         entityTint[0] = entityTint[1] = entityTint[2] = 100;
       },
       1,
       [] {
         EXPECT_EQ(entityTint[0], 101);
         EXPECT_EQ(entityTint[2], 101);
       }},
      {"the dark room and the foreground fade",
       [] {
         StandOn(10, 5, 193);
         darkRoomAlpha = 30;
         foregroundAlpha = 255;
       },
       2,
       [] {
         EXPECT_EQ(darkRoomAlpha, 0);
         EXPECT_EQ(foregroundHidden, 1);
         EXPECT_EQ(foregroundAlpha, 240);  // hidden on the first call, faded on the second
       }},
      {"story codes start their event when none runs",
       [] { StandOn(10, 5, 300); }, 1, [] { EXPECT_EQ(eventId, 300); }},
      {"the arena fires once per room",
       [] {
         // The x of 650 is off the tile's middle, so the move to 672 shows that the arena centres
         // her. The entity code two tiles away must spawn although it is so close.
         StandOn(10, 5, 74);
         SetEventCell(12, 5, 1101);
         Heroine().x = 650;
       },
       1,
       [] {
         EXPECT_EQ(arenaState, 1);
         EXPECT_EQ(Heroine().x, 672);
         EXPECT_EQ(Heroine().y, 352);
         EXPECT_EQ(Heroine().godMode, -90);
         EXPECT_EQ(whiteF, 255);
         EXPECT_EQ(entityTable[4].typeCode, 1101);  // near entities spawn in an arena
         // The -90 is cleared by hand. A second firing in the same room would set it again, so 0
         // after another step proves that the arena fired once.
         Heroine().godMode = 0;
         Step(1);
         EXPECT_EQ(Heroine().godMode, 0);
       }},
  };
  for (const TraceCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    Step(c.calls);
    c.check();
  }
}

TEST(CheckTriggerTile, AreaExitFadesOutLoadsTheAreaAndArrivesOnTheMarker) {
  ScratchFolder scratch;
  ResetWorld(1);
  {
    // Area 2's map: the arrival marker of start point 3 at tile (40, 9).
    auto map = std::make_unique<AreaMap>();
    // The map is zero-filled by make_unique, so the cells not set here are empty. The check of
    // tile (10, 5) after the load relies on that.
    map->eventPlane[40][9] = 230;
    map->roomTypes[1][0] = 1;
    scratch.Write("data/area/area2.map", std::string(reinterpret_cast<const char*>(map.get()), sizeof(AreaMap)));
  }
  // Exit codes are 160 plus the target, and the target is the area number plus one, which leaves 0
  // free to mean no exit. Code 163 therefore gives target 3 and loads area 2.
  StandOn(10, 5, 163);
  startPointIndex = 3;
  Step(1);
  ASSERT_EQ(areaWarpTarget, 3);
  // The first call only started the exit. At 6 a call, 69 more reach 414, one call short of the
  // full 420, and the old area is still current.
  Step(69);
  EXPECT_EQ(areaWarpFade, 414);
  EXPECT_EQ(currentArea, 8);
  // The call that reaches 420 does all of the change at once: it loads the map, clears the target,
  // ends the event and puts her on the marker, while the screen is fully covered.
  Step(1);
  EXPECT_EQ(areaWarpFade, 420);
  EXPECT_EQ(currentArea, 2);
  EXPECT_EQ(areaWarpTarget, 0);
  EXPECT_EQ(roomChangeTimer, 10);
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(Heroine().x, 40 * 64);
  EXPECT_EQ(Heroine().y, 9 * 64);
  EXPECT_EQ(GetEventCell(10, 5), 0);  // the new map is in place

  // Fading back in waits for the new room to be more than 40 steps old.
  roomResetTime = 40;
  // At exactly 40 the fade must not move.
  Step(5);
  EXPECT_EQ(areaWarpFade, 420);
  roomResetTime = 41;
  // The way back runs at the same 6 a call: 420 less 69 * 6 is 6, and the exit still counts as
  // active until the last call brings it to 0.
  Step(69);
  EXPECT_EQ(areaWarpFade, 6);
  EXPECT_EQ(areaWarpActive, 1);
  Step(1);
  EXPECT_EQ(areaWarpFade, 0);
  EXPECT_EQ(areaWarpActive, 0);
}

bool HasTodo(int id) {
  for (int entry : saveRecord.todo) {
    if (entry == id) return true;
  }
  return false;
}

// The to-do list on an area exit: leaving for area 5 drops to-dos 1 and 2;
// leaving area 5 facing left trades to-do 26 for 4, and only then.
TEST(CheckTriggerTile, AreaExitUpdatesTheToDoList) {
  ScratchFolder scratch;
  ResetWorld(1);
  struct {
    const char* name;
    // The area left, the tile's code and the way she faces. Code 166 leads to area 5, since the
    // code is 161 plus the area.
    int area, code, facing;
    bool has26;
    bool todo1, todo2, todo26, todo4;
  } cases[] = {
      {"to area 5", 3, 166, 0, false, false, false, false, false},
      {"to area 4", 3, 165, 0, false, true, true, false, false},
      {"from area 5 facing left", 5, 162, 0, true, true, true, false, true},
      {"from area 5 facing right", 5, 162, 1, true, true, true, true, false},
      {"from area 5 facing left without 26", 5, 162, 0, false, true, true, false, false},
      {"from area 3 facing left", 3, 162, 0, true, true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandOn(10, 5, c.code);
    currentArea = c.area;
    Heroine().facing = c.facing;
    // To-dos 1 and 2 are listed in each case, so a removal on the wrong exit shows up. To-do 4 is
    // never listed beforehand, so finding it means that it was traded in.
    saveRecord.todo[0] = 1;
    saveRecord.todo[1] = 2;
    if (c.has26) saveRecord.todo[2] = 26;
    Step(1);
    EXPECT_EQ(areaWarpTarget, c.code - 160);
    EXPECT_EQ(HasTodo(1), c.todo1);
    EXPECT_EQ(HasTodo(2), c.todo2);
    EXPECT_EQ(HasTodo(26), c.todo26);
    EXPECT_EQ(HasTodo(4), c.todo4);
  }
}

TEST(CheckTriggerTile, DoorStartsTheTeleportOnAPressOfDown) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ScratchFolder scratch;
  // The settings start from their defaults and are then read inside the scratch folder, so a
  // player's own key bindings cannot affect the test.
  configRecord = ConfigRecord{};
  ASSERT_EQ(ReadConfig(0), 0);
  ResetWorld(1);
  struct {
    const char* name;
    int code;
    bool pressed;
    int event;
    int air;
    bool teleports;
    int enterable;
  } cases[] = {
      {"door 208 with DOWN pressed", 208, true, 0, 0, true, 5},
      {"door 240 with DOWN pressed", 240, true, 0, 0, true, 5},
      {"no press: only the prompt", 208, false, 0, 0, false, 5},
      {"during an event: only the prompt", 208, true, 300, 0, false, 5},
      {"in the air: no prompt", 208, false, 0, 2, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandOn(10, 5, c.code);
    eventId = c.event;
    Heroine().air = c.air;
    // The key goes through the real input path, which needs PumpInput to pick up the change.
    SetKey(SDL_SCANCODE_DOWN, c.pressed);
    PumpInput();
    // Both latches are set after the pump and in all cases, so the case without a press shows that
    // the latch alone does not open the door. The UP latch is there to see it used up when the
    // teleport starts.
    inputLatches[0][ACTION_DOWN] = 1;
    inputLatches[0][ACTION_UP] = 1;
    Step(1);
    EXPECT_EQ(Heroine().teleportTimer, c.teleports ? 1 : 0);
    EXPECT_EQ(warpDoorCode, c.teleports ? c.code : 0);
    EXPECT_EQ(inputLatches[0][ACTION_UP], c.teleports ? 0 : 1);
    // The prompt depends on standing on the ground and not on the press or on a running event. It
    // is cleared in the air.
    EXPECT_EQ(enterable, c.enterable);
    EXPECT_EQ(interactPromptAlpha, c.enterable != 0 ? 76 : 0);
  }
  // The key state outlives this test, so DOWN is released for whatever runs next.
  SetKey(SDL_SCANCODE_DOWN, false);
  PumpInput();
}

TEST(StartHintEvents, TheFirstRuleThatHoldsStartsItsEvent) {
  ScratchFolder scratch;
  ResetWorld(1);
  // Flags 312, 330 and 271 together satisfy more than one rule, so the rows sharing them differ by
  // area alone: area 0 gives 376, areas 1 and 4 fall through to 390, and area 8 starts nothing.
  struct {
    const char* name;
    int area;
    std::function<void()> flags;
    int event;
  } cases[] = {
      {"rule 1 in an even area", 0, [] { Flag(312), Flag(330), Flag(271); }, 376},
      {"rule 1 skips area 4: rule 2", 4, [] { Flag(312), Flag(330), Flag(271); }, 390},
      {"rule 2 in an odd area", 1, [] { Flag(312), Flag(330), Flag(271); }, 390},
      {"rule 3 once 390 is done", 1, [] { Flag(312), Flag(390), Flag(271); }, 391},
      {"rule 4 in area 5", 5, [] { Flag(347); }, 0},
      {"rule 4 elsewhere", 3, [] { Flag(347); }, 392},
      {"rule 5", 3, [] { Flag(278), Flag(358), Flag(392); }, 396},
      {"nothing in area 8", 8, [] { Flag(312), Flag(330), Flag(271); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the flags and the event of the previous row, which would otherwise decide this one.
    ResetWorld(0);
    currentArea = c.area;
    c.flags();
    StartHintEvents();
    EXPECT_EQ(eventId, c.event);
  }
}

}  // namespace
