// The camera: scroll rules of each room type on fixture maps, room crossings,
// shake and the death-zone fall, the room change's shift and marks, and the
// zoom over a minute of frames.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "play_state.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Runs UpdateScroll, TriggerRoomChange and UpdateZoom directly on the global play state, without a
// game loop. Each case resets that state, writes the rooms, heroine, camera and flags it needs,
// calls the function for one or more frames and compares the globals it leaves. Rooms are 1280 by
// 720 pixels and the camera is the negated view offset, so room column 3 is held at camX -3840.
// The tables keep their setups as closures, which must run after the reset because they write only
// what differs from it.
constexpr int kAny = INT_MIN + 1;  // a camera value the case does not check

void StartCleanPlay() { StartCleanPlayState(); }

// The column comes first, then the row. This fills only the map; roomType is a separate global,
// which some setups below set to match and others leave as the reset left it.
void SetRoom(int x, int y, int type) { areaMap.roomTypes[x][y] = static_cast<std::int16_t>(type); }

void PlaceHeroine(double x, double y) {
  entityTable[0].x = x;
  entityTable[0].y = y;
}

struct ScrollCase {
  const char* name;
  std::function<void()> setup;
  int camX, camY;        // after one frame (kAny: not checked)
  int targetX, targetY;  // scrollTargetX, scrollTargetY (kAny: not checked)
  int roomChangeTimer;
};

TEST(UpdateScroll, RoomRulesEasingCrossingsAndFalls) {
  // Puts the heroine inside column 3 of the given row and leaves the camera where the reset put
  // it. The expected timer of 10 shows that the camera's jump to the room counts as a room change.
  auto heldRoom = [](int row) {
    return [row] {
      SetRoom(3, row, 1);
      roomType = 1;
      PlaceHeroine(3 * 1280 + 600, row * 720 + 300);
    };
  };
  // The camera starts centred on the heroine, 640 - 2280 = -1640. Where both rooms scroll as one,
  // this is already the target, so one frame must leave it still. Where a neighbour limits the
  // view, the target differs and camX is still on its way, hence kAny.
  auto twoWide = [](int right, double x) {
    return [right, x] {
      SetRoom(1, 0, 2);
      SetRoom(2, 0, right);
      roomType = 2;
      PlaceHeroine(x, 300);
      camX = TruncToInt(640 - x);
      camY = 8;
    };
  };
  // The heroine stands at x 3560, so the centred camera is 640 - 3560 = -2920 and x is already on
  // target. Only startY varies: -2040 is the row's resting place, and any other start tests the
  // snap.
  auto freeRow = [](int startY) {
    return [startY] {
      SetRoom(2, 3, -1);
      SetRoom(3, 3, -1);
      PlaceHeroine(2 * 1280 + 1000, 3 * 720 + 100);
      camX = -2920;
      camY = startY;
    };
  };
  // Two type-2 rooms, the target -1640 and the camera at startX.
  auto easeFrom = [twoWide](int startX, bool standingRush) {
    // twoWide must run first, because it also sets camX and would overwrite startX.
    return [twoWide, startX, standingRush] {
      twoWide(2, 2280)();
      camX = startX;
      if (standingRush) {
        bossRushActive = 1;
        roomTime = 200;
      }
    };
  };
  // The easing rows fit a step of an eighth of the gap with the sum cut toward zero. From -1641
  // the gap of 1 gives -1640.875, kept as -1640. From -1633 the gap of -7 gives -1633.875, kept as
  // -1633, so the camera rests short of its target on that side.
  const ScrollCase cases[] = {
      {"held type 1, row 0", heldRoom(0), -3840, 8, -3840, 8, 10},
      {"held type 1, row 1", heldRoom(1), -3840, -760, -3840, -760, 10},
      {"held type 1, row 2", heldRoom(2), -3840, -1464, -3840, -1464, 10},
      {"held type 1, row 4", heldRoom(4), -3840, -2872, -3840, -2872, 10},
      {"two type-2 rooms scroll as one", twoWide(2, 2280), -1640, 8, -1640, 8, 0},
      {"a type-2 room stops at a type-1 neighbour", twoWide(1, 2280), kAny, 8, -1280, 8, 0},
      {"a type-5 room continues a type-2 room", twoWide(5, 2280), -1640, 8, -1640, 8, 0},
      {"in the type-5 room the view stops at the grid's empty room", twoWide(5, 3560), kAny, 8, -2560, 8, 0},
      {"type 4 follows its type-4 neighbours",
       [] {
         // The heroine at (1580, 1420) centres the view at 640 - 1580 = -940 and 360 - 1420 =
         // -1060. The three rooms form an L, which leaves space for both values without a limit.
         SetRoom(0, 1, 4);
         SetRoom(1, 1, 4);
         SetRoom(1, 2, 4);
         roomType = 4;
         PlaceHeroine(1280 + 300, 720 + 700);
         camX = -940;
         camY = -1060;
       },
       -940, -1060, -940, -1060, 0},
      {"type -1 follows x and keeps y on the grid", freeRow(-2040), -2920, -2040, -2920, -2040, 0},
      {"type -1 snaps a camera off the grid and that starts a room change", freeRow(-2000), -2920, -2040, -2920,
       -2040, 10},
      {"type -2 follows y and keeps x",
       [] {
         SetRoom(2, 3, -2);
         PlaceHeroine(2 * 1280 + 640, 3 * 720 + 400);
         camX = -2560;
         camY = -2168;
       },
       -2560, -2168, -2560, -2168, 0},
      {"easing toward zero moves a whole pixel", easeFrom(-1641, false), -1640, 8, -1640, 8, 0},
      {"easing away from zero stops 7 pixels short", easeFrom(-1633, false), -1633, 8, -1640, 8, 0},
      {"the boss rush's standing camera still creeps toward zero", easeFrom(-1700, true), -1699, 8, -1640, 8, 0},
      {"a heroine outside the grid is held on her room, without a change",
       [] {
         // -5000 / 1280 is about -3.9, and cutting toward zero gives column -3, so the held camera
         // is 3 * 1280 = 3840. Starting there keeps the timer at 0.
         PlaceHeroine(-5000, 300);
         camX = 3840;
         camY = 8;
       },
       3840, 8, 3840, 8, 0},
      {"a heroine far outside the grid saturates the camera",
       [] {
         // Neither the position nor the gap to a camera at the ends of int fits in an int. The
         // case checks only that the call gets through and starts a room change.
         PlaceHeroine(1e12, -1e12);
         camX = INT_MIN;
         camY = INT_MAX;
       },
       kAny, kAny, kAny, kAny, 10},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartCleanPlay();
    c.setup();
    UpdateScroll();
    if (c.camX != kAny) {
      EXPECT_EQ(camX, c.camX);
    }
    if (c.camY != kAny) {
      EXPECT_EQ(camY, c.camY);
    }
    if (c.targetX != kAny) {
      EXPECT_EQ(scrollTargetX, c.targetX);
    }
    if (c.targetY != kAny) {
      EXPECT_EQ(scrollTargetY, c.targetY);
    }
    EXPECT_EQ(roomChangeTimer, c.roomChangeTimer);
  }
}

TEST(UpdateScroll, ShakeHoldsTheRoomChangeAndEndsOnTheTarget) {
  StartCleanPlay();
  SetRoom(1, 0, 1);
  roomType = 1;
  PlaceHeroine(1280 + 600, 300);
  // The target is -1280, a gap that would start a room change without the shake. An eighth of it
  // gives the -160 checked below.
  camX = camY = 0;
  screenShake = 2;
  UpdateScroll();
  EXPECT_EQ(roomChangeTimer, 0) << "no room change while a shake runs";
  EXPECT_EQ(screenShake, 1);
  EXPECT_LE(std::abs(camX - (-160)), 2) << "eased by an eighth, then shaken by at most 2";
  UpdateScroll();
  EXPECT_EQ(screenShake, 0);
  EXPECT_EQ(camX, -1280) << "the last shake frame jumps to the target";
  EXPECT_EQ(camY, 8);
}

TEST(UpdateScroll, ShakeDrawsTheXOffsetBeforeTheY) {
  StartCleanPlay();
  SetRoom(1, 0, 1);
  roomType = 1;
  PlaceHeroine(1280 + 600, 300);
  // Starting on the target leaves easing nothing to add, so the camera's movement is the shake
  // alone.
  camX = -1280;
  camY = 8;
  screenShake = 3;
  // The two draws differ so that the order shows: x gets 3 - 0 = 3 and y gets 3 - 6 = -3. Drawn
  // the other way round, the signs would swap.
  QueueRandomIntResult(0);
  QueueRandomIntResult(6);
  UpdateScroll();
  EXPECT_EQ(camX, -1280 + 3 - 0);
  EXPECT_EQ(camY, 8 + 3 - 6);
  EXPECT_EQ(screenShake, 2);
}

TEST(UpdateScroll, FallingOutOfTheRoomInADeathZoneFreezesTheCamera) {
  StartCleanPlay();
  SetRoom(1, 0, 1);
  SetRoom(1, 1, 1);
  roomType = 1;
  PlaceHeroine(1280 + 600, 720 + 100);
  camX = -1280;
  camY = 8;
  // The heroine is in row 1 while the camera still shows row 0. A nonzero deathZone turns this
  // crossing into a fall: it goes to 999 and room changes are switched off.
  entityTable[0].deathZone = 5;
  UpdateScroll();
  EXPECT_EQ(roomChangeEnabled, 0);
  EXPECT_EQ(entityTable[0].deathZone, 999);
  EXPECT_EQ(roomChangeTimer, 0);
  EXPECT_EQ(camY, -760) << "the computed target stays, without easing";
  // These differ from the row 1 target of -760, so the second call shows which of the two the
  // camera obeys.
  deathZoneCameraX = -1280;
  deathZoneCameraY = 8;
  UpdateScroll();
  EXPECT_EQ(camX, -1280);
  EXPECT_EQ(camY, 8) << "from then on the death-zone camera holds";
  EXPECT_EQ(roomChangeTimer, 0);
}

TEST(TriggerRoomChange, ShiftsTheHeroineAndMarksTheRoomBelowInsideTheGrid) {
  struct Case {
    const char* name;
    double y;
    int chapter;
    int resetTime;
    int markRow;  // -1: no mark anywhere
  };
  // Times 60 and 61 straddle the limit for a mark, and row 17 would mark row 18, outside the grid.
  // The shift of -40 leaves y 60 pixels inside the same row, so it cannot change which room is
  // marked.
  const Case cases[] = {
      {"chapter 1 marks the room below", 3 * 720 + 100, 1, 61, 4},
      {"no mark below row 17", 17 * 720 + 100, 1, 61, -1},
      {"no mark early in the room", 3 * 720 + 100, 1, 60, -1},
      {"no mark after chapter 1", 3 * 720 + 100, 2, 61, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCleanPlay();
    saveRecord.chapter = c.chapter;
    roomResetTime = c.resetTime;
    PlaceHeroine(5 * 1280 + 10, c.y);
    roomEntryShiftY = -40;
    TriggerRoomChange(0);
    EXPECT_EQ(roomChangeTimer, 10);
    EXPECT_EQ(entityTable[0].y, c.y - 40);
    EXPECT_EQ(roomEntryShiftY, 0);
    int marks = 0;
    // Summing the whole grid also catches a mark written to a wrong room, which checking the
    // expected cell alone would miss.
    for (auto& column : saveRecord.roomMarks[8])
      for (int mark : column) marks += mark;
    if (c.markRow < 0) {
      EXPECT_EQ(marks, 0);
    } else {
      EXPECT_EQ(saveRecord.roomMarks[8][5][c.markRow], 1);
      EXPECT_EQ(marks, 1);
      EXPECT_EQ(saveRecord.chapter, 2);
    }
  }
  StartCleanPlay();
  entityTable[0].deathZone = 900;
  TriggerRoomChange(0);
  EXPECT_EQ(roomChangeTimer, 0) << "nothing during the final fall";
}

struct ZoomCase {
  const char* name;
  std::function<void()> setup;
  double target;  // zoomTarget after 60 frames
  double zoom;    // zoom after 60 frames, within 0.02
};

TEST(UpdateZoom, TargetsCapsAndFallOffOverAMinute) {
  auto focusAt = [](double distance, int atkF) {
    // The distance is measured from x 2000, where the test loop places the heroine before it runs
    // the setup. Distance 0 covers the case where 1280 / distance has no value and the cap
    // applies.
    return [distance, atkF] {
      bossBattle = 1;
      entityTable[0].atkF = atkF;
      zoomFocus = ZoomFocus{1, 2000 + distance, 400};
    };
  };
  // The quotient is a whole number: 1280 / 500 = 2, times 0.6, is 1.2. The last two rows expect
  // zoomTarget at 1.7 but zoom at 1, so backgrounds and overlays hold back the zoom itself and not
  // its target.
  const ZoomCase cases[] = {
      {"focus at the heroine's x gives the cap", focusAt(0, 1), 1.7, 1.69},
      {"focus 300 away: 1280 / 300 = 4, x 0.6, capped", focusAt(300, 1), 1.7, 1.69},
      {"focus 500 away: 1280 / 500 = 2, x 0.6", focusAt(500, 1), 1.2, 1.2},
      {"focus 900 away: 0.6 is raised to 1", focusAt(900, 1), 1.0, 1.0},
      {"without an action the cap is 1.35", focusAt(0, 0), 1.35, 1.345},
      {"a zoom cap holds it lower", [focusAt] {
         focusAt(0, 1)();
         zoomCap = ZoomCap{1.25, 7, 100};
       }, 1.25, 1.25},
      {"outside a battle it falls back by 0.15 a frame", [] {
         // bossBattle stays unset here. From 1.7, steps of 0.15 reach the floor of 1 in five
         // frames, well within the 60.
         entityTable[0].atkF = 1;
         zoomTarget = 1.7;
         zoom = 1.7;
       }, 1.0, 1.0},
      {"backgrounds without zoom", [focusAt] {
         focusAt(0, 1)();
         saveRecord.backgroundId = 104;
         zoom = 1.5;
       }, 1.7, 1.0},
      {"an ambient overlay holds the zoom at 1", [focusAt] {
         focusAt(0, 1)();
         ambientOverlay = 3;
       }, 1.7, 1.0},
  };
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartCleanPlay();
    PlaceHeroine(2000, 400);
    camX = -1280;
    camY = 8;
    c.setup();
    // The zoom nears its target gradually, so 60 frames bring it close without having to match
    // exactly, hence the 0.02 tolerance against 1e-9 for the target.
    for (int i = 0; i < 60; ++i) UpdateZoom();
    EXPECT_NEAR(zoomTarget, c.target, 1e-9);
    EXPECT_NEAR(zoom, c.zoom, 0.02);
    EXPECT_GE(zoom, 1.0);
    EXPECT_LE(zoom, 1.7);
  }
}

TEST(UpdateZoom, CentreEndsJustPastTheScreenCentreAtZoomOne) {
  StartCleanPlay();
  PlaceHeroine(640, 400);
  for (int i = 0; i < 60; ++i) UpdateZoom();
  // The eased centre keeps its fraction: it ends within a pixel past 640.
  EXPECT_GT(zoomCentreX, 640);
  EXPECT_LE(zoomCentreX, 641);
  EXPECT_EQ(zoomCentreY, 361);
  EXPECT_NEAR(zoomViewLeft, zoomCentreX - 640, 1e-9);
  EXPECT_EQ(zoomViewTop, 1);
  // A heroine far off the map keeps the view on the screen.
  PlaceHeroine(1e15, -1e15);
  // One call is enough because the targets are checked, not the eased centre, which may still be
  // moving.
  UpdateZoom();
  EXPECT_EQ(zoomCentreTargetX, 641);
  EXPECT_EQ(zoomCentreTargetY, 361);
}

TEST(UpdateZoom, TheAuraRisesAtFullZoomAndNothingMovesWhileFrozen) {
  StartCleanPlay();
  PlaceHeroine(640, 400);
  bossBattle = 1;
  entityTable[0].atkF = 1;
  zoomFocus = ZoomFocus{1, 640, 400};
  // Three frames at 0.15 each give the 0.45 below.
  for (int i = 0; i < 3; ++i) UpdateZoom();
  EXPECT_NEAR(zoomAuraAlpha, 0.45, 1e-9);
  const double held = zoom;
  // The exact comparison of zoom with the held copy would show even a tiny easing step, and
  // another aura step of 0.15 would give 0.60.
  questionBox.id = 3;  // the world is frozen
  UpdateZoom();
  EXPECT_EQ(zoom, held);
  EXPECT_NEAR(zoomAuraAlpha, 0.45, 1e-9);
}

}  // namespace
