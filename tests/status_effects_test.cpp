// Status effects on real tables: badge immunities, the warning sound, when a
// notice is posted, the notice rows (refresh, first free row, full columns,
// missions), a row's slide in and out, the frozen columns and the zoom cap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "kit/kit.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "resources/resources.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"
#include "test_support.h"
#include "tile_world.h"

namespace {

// Badge n is item 64 + n, so badge 26 is items[90].
constexpr int kFirstBadgeItem = 64;
constexpr int kEnemy = 5;

// Zero is the empty state: a row stores its status plus one, so even status 0 leaves a nonzero
// value.
void ClearNotices() {
  std::memset(statusNoticeValues, 0, sizeof statusNoticeValues);
  std::memset(statusNoticeTimers, 0, sizeof statusNoticeTimers);
  std::memset(statusNoticeX, 0, sizeof statusNoticeX);
  std::memset(statusNoticeY, 0, sizeof statusNoticeY);
}

// A world in play with the heroine and an ordinary enemy in slot 5, no
// notices and no sound cooling down.
void StartStatusWorld() {
  ResetTileWorld();
  PlaceEnemy(300, 300);
  ClearNotices();
  // Cooldown 31 is how these tests tell that the warning sounded, so one left over from an earlier
  // case would pass for a new sound.
  for (int& cooldown : soundCooldowns) cooldown = 0;
  bossRushActive = missionActive = 0;
  hudBarStackY = 0;
  eventId = 0;
}

// An item value of 2 means equipped; 1 means only owned, which gives no immunity.
void EquipBadge(int badge) { saveRecord.items[kFirstBadgeItem + badge] = 2; }

// setUp runs on a fresh world, then timerBefore is written into the slot's timer, and announce,
// status and frames go to SetStatusEffect. noticeSide 0 is the heroine's column, 1 the boss's.
struct StatusCase {
  const char* name;
  int slot;
  std::function<void()> setUp;
  int announce, status, frames;
  int timerBefore;
  int timerAfter;
  bool sound;
  int noticeSide;  // -1: no notice anywhere
};

// The cases close in on each rule from both sides: status 13 with 5 frames left keeps its 5, with
// 4 left it restarts at 300. Together they show that a notice needs a timer that stood at zero, a
// positive time, and the heroine or a boss as the target.
TEST(StatusEffects, SetStatusEffectTable) {
  HeadlessKit kit;
  const auto none = [] {};
  const StatusCase cases[] = {
      {"badge 26 blocks status 0", 0, [] { EquipBadge(26); }, 1, 0, 100, 0, 0, false, -1},
      {"badge 26 blocks status 9", 0, [] { EquipBadge(26); }, 1, 9, 100, 0, 0, false, -1},
      {"badge 27 blocks status 4", 0, [] { EquipBadge(27); }, 1, 4, 100, 0, 0, false, -1},
      {"badge 28 blocks status 7", 0, [] { EquipBadge(28); }, 1, 7, 100, 0, 0, false, -1},
      {"badge 29 blocks status 10", 0, [] { EquipBadge(29); }, 1, 10, 100, 0, 0, false, -1},
      {"a badge only owned blocks nothing", 0, [] { saveRecord.items[kFirstBadgeItem + 29] = 1; }, 1, 10, 100, 0,
       100, true, 0},
      {"badge 26 leaves status 3", 0, [] { EquipBadge(26); }, 1, 3, 100, 0, 100, true, 0},
      {"an enemy has no immunities", kEnemy, [] { EquipBadge(26); }, 1, 0, 100, 0, 100, false, -1},
      {"a refresh sounds again but posts nothing", 0, none, 1, 2, 100, 50, 100, true, -1},
      {"unannounced: no sound", 0, none, 0, 2, 100, 0, 100, false, 0},
      {"a good status starts quietly", 0, none, 1, 11, 100, 0, 100, false, 0},
      {"status 13 with 5 left is not restarted", 0, none, 1, 13, 300, 5, 5, false, -1},
      {"status 13 with 4 left restarts without a notice", 0, none, 1, 13, 300, 4, 300, false, -1},
      {"negative frames: the magnitude, no notice", 0, none, 1, 2, -600, 0, 600, true, -1},
      {"a shorter time replaces a longer one", 0, none, 0, 2, 10, 500, 10, false, -1},
      {"a prop takes no status", kEnemy, [] { entityTable[kEnemy].typeCode = PROP_TYPE; }, 1, 2, 100, 0, 0, false,
       -1},
      {"a boss posts into the right column", kEnemy, [] { entityTable[kEnemy].boss = 1; }, 1, 4, 100, 0, 100, false,
       1},
      {"an ordinary enemy posts nothing", kEnemy, none, 1, 4, 100, 0, 100, false, -1},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartStatusWorld();
    c.setUp();
    // Written directly, so the earlier status leaves neither a sound nor a notice of its own.
    entityTable[c.slot].statusTimers[c.status] = c.timerBefore;
    SetStatusEffect(c.announce, c.slot, c.status, c.frames);
    EXPECT_EQ(entityTable[c.slot].statusTimers[c.status], c.timerAfter);
    EXPECT_EQ(soundCooldowns[31] > 0, c.sound);
    for (int side = 0; side < NOTICE_SIDES; ++side) {
      // Row 0 is enough to look at, since the columns start empty and a new notice takes the first
      // free row. For status 2 on side 0 it holds 3, and side 1 stays 0.
      EXPECT_EQ(statusNoticeValues[side][0], side == c.noticeSide ? c.status + 1 : 0) << "side " << side;
    }
  }
}

// Status ids run from 0 to 42, so -1 and 43 are the nearest values outside.
TEST(StatusEffects, IdsAndSlotsOutOfRangeDoNothing) {
  HeadlessKit kit;
  StartStatusWorld();
  const EntityRecord before = entityTable[0];
  for (int status : {-1, 43, 1000}) SetStatusEffect(1, 0, status, 100);
  for (int slot : {-1, 99}) SetStatusEffect(1, slot, 2, 100);
  // The whole record is compared because a write just outside the timers would land in some other
  // field.
  EXPECT_EQ(std::memcmp(&before, &entityTable[0], sizeof before), 0);
  EXPECT_EQ(soundCooldowns[31], 0);
  EXPECT_EQ(statusNoticeValues[0][0], 0);
  PostStatusNotice(2, 3);
  PostStatusNotice(-1, 3);
  PostStatusNotice(0, 43);
  PostStatusNotice(0, -1);
  for (int side = 0; side < NOTICE_SIDES; ++side) EXPECT_EQ(statusNoticeTimers[side][0], 0);
}

// A fresh stay is 420 frames less 11 for each row down: 420, 409, 398. A row keeps its value after
// its timer runs out, so status 3 finds row 0 again; status 7 then passes rows 0 and 1, both still
// shown, and takes row 2.
TEST(StatusNotices, RowsRefreshInPlaceOrTakeTheFirstFree) {
  StartStatusWorld();
  statusNoticeValues[0][0] = 4;  // status 3, run out
  statusNoticeValues[0][1] = 6;  // status 5, still shown
  statusNoticeTimers[0][1] = 100;
  PostStatusNotice(0, 3);
  EXPECT_EQ(statusNoticeTimers[0][0], 420) << "refreshed in its old row";
  PostStatusNotice(0, 7);
  EXPECT_EQ(statusNoticeValues[0][2], 8);
  EXPECT_EQ(statusNoticeTimers[0][2], 420 - 22);
  PostStatusNotice(0, 5);
  EXPECT_EQ(statusNoticeTimers[0][1], 420 - 11);
  EXPECT_EQ(statusNoticeValues[1][0], 0) << "the other column is untouched";
}

// The rows hold statuses 0 to 15, so status 30 can neither refresh a row nor find a free one, and
// no older notice gives way to it.
TEST(StatusNotices, SixteenBusyRowsShowNoSeventeenth) {
  StartStatusWorld();
  for (int row = 0; row < NOTICE_ROWS; ++row) {
    statusNoticeValues[1][row] = row + 1;
    statusNoticeTimers[1][row] = 5;
  }
  PostStatusNotice(1, 30);
  for (int row = 0; row < NOTICE_ROWS; ++row) {
    EXPECT_EQ(statusNoticeValues[1][row], row + 1);
    EXPECT_EQ(statusNoticeTimers[1][row], 5);
  }
  // The status itself still takes hold on the entity.
  entityTable[kEnemy].boss = 1;
  SetStatusEffect(1, kEnemy, 30, 100);
  EXPECT_EQ(entityTable[kEnemy].statusTimers[30], 100);
}

// Without the mission this same call would post on side 0, as the unannounced case of the table
// shows.
TEST(StatusNotices, NoneDuringAMission) {
  StartStatusWorld();
  missionActive = 1;
  SetStatusEffect(0, 0, 2, 100);
  EXPECT_EQ(entityTable[0].statusTimers[2], 100);
  EXPECT_EQ(statusNoticeValues[0][0], 0);
  EXPECT_EQ(statusNoticeTimers[0][0], 0);
}

// Where the row must stand after that many draws, counted from 1.
struct RowPlace {
  int frame;
  int x, y;
};

// One heroine-column row comes in from out of view, stays while its timer
// runs and leaves at half the speed; y falls toward its stacked place.
TEST(StatusNotices, ARowSlidesInAndOut) {
  // Coming in, x closes a sixth of its gap to -1 and drops the fraction: -256 + 255/6 = -213.5,
  // kept as -213. Going out it closes a twelfth of the gap to -256: -1 - 255/12 = -22.25, kept as
  // -22.
  HeadlessKit kit;
  StartStatusWorld();
  // ClearNotices leaves x at 0, right beside the resting place at -1, so the rows are first moved
  // out past the screen edges.
  for (int row = 0; row < NOTICE_ROWS; ++row) {
    statusNoticeX[0][row] = -256;
    statusNoticeX[1][row] = 1536;
  }
  PostStatusNotice(0, 2);
  // Set after the post, which starts the timer at 420. With 30, the row still rests at -1 after
  // draw 30 and first moves out on draw 31.
  statusNoticeTimers[0][0] = 30;  // a short stay
  // In view it stacks below the base 96 (126); out of view it takes no room.
  const RowPlace trace[] = {
      {1, -213, 16}, {2, -177, 29}, {3, -147, 45}, {4, -122, 58}, {30, -1, 126},
      {31, -22, 126}, {32, -41, 126}, {33, -58, 126}, {60, -232, 96},
  };
  int frame = 0;
  // The frame count carries over between places, so going from frame 4 to frame 30 takes 26 more
  // draws.
  for (const RowPlace& place : trace) {
    while (frame < place.frame) {
      DrawStatusNotices();
      ++frame;
    }
    EXPECT_EQ(statusNoticeX[0][0], place.x) << "frame " << place.frame;
    EXPECT_EQ(statusNoticeY[0][0], place.y) << "frame " << place.frame;
  }
}

// The rank meter already counts as showing at exactly 0.2 and pushes the boss column down by 57,
// from 94 to 151. The heroine's base stays at 96 until a boss rush puts both columns on 136.
TEST(StatusNotices, BossColumnBases) {
  HeadlessKit kit;
  struct BaseCase {
    const char* name;
    double noticeLevel;
    int rush;
    int heroineY, bossY;
  };
  // Each column's first row in view: base + 30.
  const BaseCase cases[] = {
      {"rank meter hidden", 0.1, 0, 126, 94 + 30},
      {"rank meter showing (0.2)", 0.2, 0, 126, 151 + 30},
      {"boss rush: one base for both", 0.2, 1, 136 + 30, 136 + 30},
  };
  for (const BaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartStatusWorld();
    // These values must follow StartStatusWorld, which clears the bar stack and the rush flag.
    hudBarStackY = 30;
    entityTable[HEROINE_SLOT].noticeLevel = c.noticeLevel;
    bossRushActive = c.rush;
    PostStatusNotice(0, 1);
    PostStatusNotice(1, 1);
    // Both rows start at their resting x, so they count as in view from the first draw and only y
    // has to settle.
    statusNoticeX[0][0] = -1;
    statusNoticeX[1][0] = 1090;
    for (int side = 0; side < NOTICE_SIDES; ++side) {
      for (int row = 1; row < NOTICE_ROWS; ++row) statusNoticeX[side][row] = side == 0 ? -256 : 1536;
    }
    // Long enough for y to settle, yet far short of the 420 frames after which the rows would
    // leave.
    for (int f = 0; f < 120; ++f) DrawStatusNotices();
    EXPECT_EQ(statusNoticeY[0][0], c.heroineY);
    EXPECT_EQ(statusNoticeY[1][0], c.bossY);
    EXPECT_EQ(statusNoticeX[1][0], 1090);
  }
}

// The row is caught halfway in, with y far from its base, so a single working draw would change
// the timer, x and y.
TEST(StatusNotices, HiddenHudFreezesTheColumns) {
  StartStatusWorld();
  PostStatusNotice(0, 2);
  statusNoticeX[0][0] = -100;
  configRecord.options[32] = 1;
  for (int f = 0; f < 10; ++f) DrawStatusNotices();
  // The options are shared by the whole test program, so the HUD is switched back on before the
  // checks.
  configRecord.options[32] = 0;
  EXPECT_EQ(statusNoticeTimers[0][0], 420);
  EXPECT_EQ(statusNoticeX[0][0], -100);
  EXPECT_EQ(statusNoticeY[0][0], 0);
}

// The row has nearly its full time left, so only the event can be what sends it out. Its time is
// not held for later: one draw takes the timer from 420 to 419.
TEST(StatusNotices, RowsLeaveDuringAnEventAndKeepCounting) {
  HeadlessKit kit;
  StartStatusWorld();
  PostStatusNotice(0, 2);
  statusNoticeX[0][0] = -1;
  eventId = 300;
  DrawStatusNotices();
  EXPECT_EQ(statusNoticeTimers[0][0], 419);
  EXPECT_EQ(statusNoticeX[0][0], -22) << "sliding out at a twelfth";
}

// The stamp alone decides, not which cap is tighter or lasts longer: stamp 9 loses although 0.8 is
// below 1.2, and the second stamp 10 wins with fewer frames. A request is taken or refused as a
// whole.
TEST(ZoomCap, NewerOrEqualStampWins) {
  StartStatusWorld();
  // The cap is global, and a stamp above 10 left in it would refuse the first request.
  zoomCap = ZoomCap{};
  RequestZoomCap(10, 1.2, 60);
  RequestZoomCap(9, 0.8, 30);
  EXPECT_EQ(zoomCap.stamp, 10);
  EXPECT_DOUBLE_EQ(zoomCap.zoom, 1.2);
  EXPECT_EQ(zoomCap.frames, 60);
  RequestZoomCap(10, 0.9, 20);
  EXPECT_DOUBLE_EQ(zoomCap.zoom, 0.9);
  EXPECT_EQ(zoomCap.frames, 20);
  // Even the newest stamp leaves the cap alone when it comes through this call.
  DiscardZoomRequest(99, 0.1, 5);
  EXPECT_EQ(zoomCap.stamp, 10);
}

// Both columns with three rows each, settled in view, on the demo data's
// panel and icon sheet and its fonts.
TEST(StatusNoticesReference, BothColumnsWithThreeRows) {
  ScratchFolder folder;
  ASSERT_TRUE(CopyDemoData(folder.path() + "/demo"));
  // The working directory must be the copied data before the resources load from it.
  ASSERT_EQ(chdir((folder.path() + "/demo").c_str()), 0);
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ForgetGraphicSlots();
  LoadResources(1);
  StartStatusWorld();
  screenWidth = 1280;
  screenHeight = 720;
  // Plain generated names keep the picture independent of the name texts in the data.
  for (int status = 0; status < 43; ++status) std::snprintf(statusNames[status], sizeof statusNames[status], "S%d", status);
  for (int status : {2, 4, 10}) PostStatusNotice(0, status);
  for (int status : {3, 21, 41}) PostStatusNotice(1, status);
  // The shortest stay is 398 frames (row 2), so after 80 draws all six rows are still shown.
  for (int f = 0; f < 80; ++f) DrawStatusNotices();
  // The settling draws painted the rows all along their way; clearing and drawing once more leaves
  // only the final places in the picture.
  SetClearColour(40, 40, 60);
  ClearRenderTarget();
  DrawStatusNotices();
  ExpectLikeReferencePicture("status_notices/both_columns", 1280 / 4, 720 / 4, ShrinkBackBuffer(1280, 720, 4));
}

}  // namespace
