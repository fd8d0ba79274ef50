// The items, badges and status pages of the pause screen, from the demo's HUD
// saved game (chapter 5, the companion, badges 64 and 65 owned): the items
// cursor over the grid's gaps, the badge cursor's row wraps, equipping badges
// through the menu's JUMP, the status page's move rows on the kit's trace,
// and the three pages as a player sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/sound_effects.h"
#include "core/startup.h"
#include "demo_play.h"
#include "pause_screen_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "test_support.h"

namespace {

// Opens the pause screen, walks the tab list to `tab` and enters its page.
void EnterPage(ReplaySession& session, int tab) {
  // The wait matters because PAUSE is refused early in a room. Each later wait lets a slide or
  // cool-down run out, so the next key is not swallowed. The asserts check that the tab list
  // started at 0 and lost no DOWN.
  ASSERT_TRUE(StepUntil(session, 100, [] { return roomResetTime > 60; }));
  Press(session, "PAUSE");
  ASSERT_TRUE(StepUntil(session, 120, [] { return pauseSlide >= 92; }));
  for (int i = 0; i < tab; ++i) Press(session, "DOWN");
  ASSERT_EQ(pauseSelected, tab);
  Press(session, "JUMP");
  // Fourteen steps let the cool-down started by JUMP run out, so a test's first key on the page
  // counts at once.
  session.Step(14);
  ASSERT_EQ(pauseS, tab);
  ASSERT_LT(inputCooldown, 1);
}

class PausePages : public HudSaveSession {
 protected:
  void SetUp() override {
    HudSaveSession::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so the failure has to be
    // asked for here before the save is read.
    if (HasFatalFailure()) return;
    ASSERT_EQ(saveRecord.items[8], 1) << "the companion has joined";
  }
  // The trace switch is global and some tests here leave it on, as would an ASSERT that ends a
  // test early. Turning it off here keeps it from reaching the next test.
  void TearDown() override {
    HudSaveSession::TearDown();
    SetKitTrace(false);
  }
};

TEST_F(PausePages, ItemsCursorSkipsTheGapsAndWrapsAtTheEnds) {
  ReplaySession& session = session_;
  EnterPage(session, 2);
  // Cells are row x 10 + column: the heroine's list is rows 0..6, the
  // companion's 7..11 (10 and 11 empty), the quick items 12, the upgrades 13.
  struct Case {
    const char* what;
    int from;
    const char* keys;
    int to;
    int cooldown;
  };
  // DOWN and UP go to the next or previous filled cell by number, so DOWN from 0 gives 1. The
  // RIGHT rows all fit one rule: add 70, then go on to the next filled cell, or to 0 past the end.
  // So 13 gives 83, 52 gives 122, 31 gives the empty 101 and so 120, and 120 gives 190 and so 0.
  const Case cases[] = {
      {"RIGHT from row 0 to the companion's row 7", 0, "RIGHT", 70, 14},
      {"RIGHT from row 1 to row 8", 13, "RIGHT", 83, 14},
      {"RIGHT from row 2 over the empty rows to the quick items", 22, "RIGHT", 120, 14},
      {"RIGHT from row 3 onto an empty row, on to the quick items", 31, "RIGHT", 120, 14},
      {"RIGHT from row 4 to the quick items", 43, "RIGHT", 120, 14},
      {"RIGHT from row 5 to the third quick item", 52, "RIGHT", 122, 14},
      {"RIGHT from row 6 to the second upgrade", 61, "RIGHT", 131, 14},
      {"RIGHT from the quick items wraps to the first item", 120, "RIGHT", 0, 14},
      {"RIGHT from the golden items wraps to the first item", 134, "RIGHT", 0, 14},
      {"LEFT from the first item to the golden items", 0, "LEFT", 134, 14},
      {"LEFT from the quick items back to row 5", 120, "LEFT", 50, 14},
      {"DOWN over the empty rows 10 and 11", 90, "DOWN", 120, 6},
      {"UP back over them", 120, "UP", 90, 6},
      {"DOWN past the last item wraps to the first", 134, "DOWN", 0, 6},
      {"UP from the first item to the last", 0, "UP", 134, 6},
      {"DOWN wins over UP held with it", 0, "UP,DOWN", 1, 6},
      {"RIGHT wins over LEFT held with it", 3, "LEFT,RIGHT", 73, 14},
  };
  for (const Case& c : cases) {
    // The cursor is set directly, so no case depends on the one before. The cool-down is cleared
    // to let the key act on the very next step, and the fade starts at 200 so that finding 0
    // proves the move reset it.
    pauseSelectedM[2] = c.from;
    inputCooldown = 0;
    itemInfoFade = 200;
    HoldKeys(session, c.keys);
    // A single step, so the cool-down is read at its full starting value, before later steps count
    // it down.
    session.Step(1);
    HoldKeys(session, "");
    EXPECT_EQ(pauseSelectedM[2], c.to) << c.what;
    EXPECT_EQ(inputCooldown, c.cooldown) << c.what;
    EXPECT_EQ(itemInfoFade, 0) << c.what;
    session.Step(1);
  }

  // A level beyond the marks' sizes from a save draws the three marks that
  // still have a size, however large it is.
  saveRecord.items[6] = 2000000000;
  SetKitTrace(true);
  // The page is drawn directly, without a session step, so the trace holds this page's calls
  // alone.
  const std::vector<std::string> lines = TraceSpriteCalls([] { DrawItemsPage(748, 352); });
  SetKitTrace(false);
  EXPECT_EQ(Count(lines, "SelectSpriteSource slot=123 src=(0,0 13x13)"), 3);
  saveRecord.items[6] = 0;

  // A held key repeats as the cool-down runs out.
  for (const auto& held : {std::make_pair("DOWN", 6), std::make_pair("RIGHT", 14)}) {
    // Fifteen steps with nothing held outlast the longer cool-down of 14, so both keys start from
    // rest.
    session.Step(15);
    pauseSelectedM[2] = 0;
    HoldKeys(session, held.first);
    std::vector<int> moveFrames;
    int last = pauseSelectedM[2];
    // The window has room for four moves: with a cool-down of 6 it is 20 frames, and the moves
    // fall on frames 0, 6, 12 and 18. With 14 it is 44 frames, and they fall on 0, 14, 28 and 42.
    for (int f = 0; f < 3 * held.second + 2; ++f) {
      session.Step(1);
      if (pauseSelectedM[2] != last) moveFrames.push_back(f);
      last = pauseSelectedM[2];
    }
    HoldKeys(session, "");
    ASSERT_GE(moveFrames.size(), 3u) << held.first;
    // Only the gaps between moves are compared, so the frame of the first move does not matter.
    for (std::size_t i = 1; i < moveFrames.size(); ++i) {
      EXPECT_EQ(moveFrames[i] - moveFrames[i - 1], held.second) << held.first << " move " << i;
    }
  }
}

TEST_F(PausePages, BadgeCursorWrapsInsideItsRow) {
  ReplaySession& session = session_;
  EnterPage(session, 3);
  struct Case {
    int from;
    const char* key;
    int to;
  };
  // The 31 badges lie in rows 0..9, 10..20 and 21..30. LEFT and RIGHT stay in the row, so 10 goes
  // to 20 and back. UP and DOWN move by 11 around all 31: 4 - 11 + 31 = 24 going up, 25 + 11 - 31
  // = 5 going down.
  const Case cases[] = {
      {10, "LEFT", 20}, {0, "LEFT", 9},    {21, "LEFT", 30},  {5, "LEFT", 4},  {30, "RIGHT", 21},
      {9, "RIGHT", 0},  {20, "RIGHT", 10}, {12, "RIGHT", 13}, {0, "UP", 20},   {4, "UP", 24},
      {15, "UP", 4},    {25, "DOWN", 5},   {20, "DOWN", 0},   {5, "DOWN", 16},
  };
  for (const Case& c : cases) {
    pauseSelectedM[3] = c.from;
    inputCooldown = 0;
    // Cleared for each case, or the cool-down left by an earlier sound would pass the check below.
    std::memset(soundCooldowns, 0, sizeof soundCooldowns);
    HoldKeys(session, c.key);
    session.Step(1);
    HoldKeys(session, "");
    EXPECT_EQ(pauseSelectedM[3], c.to) << c.key << " from " << c.from;
    EXPECT_EQ(inputCooldown, 8) << c.key << " from " << c.from;
    EXPECT_GT(soundCooldowns[10], 0) << "the step sound, " << c.key << " from " << c.from;
    session.Step(1);
  }
}

TEST_F(PausePages, JumpEquipsWhatThePointsCoverAndTakesBadgesOff) {
  ReplaySession& session = session_;
  // Badge 4 (cost 9) owned too; no golden items: capacity 10.
  saveRecord.items[68] = 1;
  ASSERT_EQ(GetBadgeCapacity(), 10);
  EnterPage(session, 3);
  EntityRecord& heroine = entityTable[HEROINE_SLOT];

  struct Case {
    const char* what;
    int badge;
    // Item values 64 + badge: 0 is not owned, 1 owned, 2 equipped.
    int before;
    int after;
    int sound;  // -1 none of 73, 74 and 226
    int freeAfter;
  };
  // The order matters, as each case starts from the badges the last one left on. The free points
  // run 10 - 4 = 6, 6 - 6 = 0, then 0 + 4 = 4 and 4 + 6 = 10 as badges come off, and 10 - 9 = 1
  // once badge 4 fits.
  const Case cases[] = {
      {"badge 0 (cost 4) equipped", 0, 1, 2, 73, 6},
      {"badge 4 (cost 9) does not fit in 6", 4, 1, 1, -1, 6},
      {"badge 1 (cost 6) fills the rest", 1, 1, 2, 73, 0},
      {"badge 2 is not owned", 2, 0, 0, -1, 0},
      {"badge 0 taken off", 0, 2, 1, 74, 4},
      {"badge 4 does not fit in 4 either", 4, 1, 1, -1, 4},
      {"badge 1 taken off", 1, 2, 1, 74, 10},
      {"badge 4 fits now", 4, 1, 2, 73, 1},
      {"badge 4 taken off", 4, 2, 1, 74, 10},
  };
  for (const Case& c : cases) {
    pauseSelectedM[3] = c.badge;
    session.Step(1);
    ASSERT_EQ(saveRecord.items[64 + c.badge], c.before) << c.what;
    std::memset(soundCooldowns, 0, sizeof soundCooldowns);
    Press(session, "JUMP");
    EXPECT_EQ(saveRecord.items[64 + c.badge], c.after) << c.what;
    EXPECT_EQ(GetFreeBadgePoints(), c.freeAfter) << c.what;
    // Every one of the three sounds is checked, so a wrong extra sound fails too. A badge that
    // does not fit or is not owned plays none of them; 226 is expected only in the boss battle
    // below.
    for (int sound : {73, 74, 226}) {
      EXPECT_EQ(soundCooldowns[sound] > 0, sound == c.sound) << c.what << ": sound " << sound;
    }
    EXPECT_EQ(pauseS, 3) << c.what;
  }

  // A badge value above equipped from a save counts as equipped: JUMP takes it off.
  saveRecord.items[66] = 3;
  pauseSelectedM[3] = 2;
  std::memset(soundCooldowns, 0, sizeof soundCooldowns);
  Press(session, "JUMP");
  EXPECT_EQ(saveRecord.items[66], 1);
  EXPECT_GT(soundCooldowns[74], 0);

  // The HP badge taken off lowers the maximum, and HP with it, on the next step.
  pauseSelectedM[3] = 0;
  Press(session, "JUMP");
  ASSERT_EQ(saveRecord.items[64], 2);
  session.Step(1);
  const int withBadge = heroine.maxHp;
  // HP is filled to the raised maximum, so it would stand above the lower one if taking the badge
  // off did not cut it as well.
  heroine.hp = withBadge;
  Press(session, "JUMP");
  ASSERT_EQ(saveRecord.items[64], 1);
  EXPECT_LT(heroine.maxHp, withBadge);
  EXPECT_EQ(heroine.hp, heroine.maxHp);

  // During a boss battle JUMP is refused, even for a cheap badge.
  bossBattle = 1;
  inputCooldown = 0;
  std::memset(soundCooldowns, 0, sizeof soundCooldowns);
  // Held for one step rather than pressed, so the cool-down still reads its full 14.
  HoldKeys(session, "JUMP");
  session.Step(1);
  HoldKeys(session, "");
  EXPECT_EQ(saveRecord.items[64], 1);
  EXPECT_GT(soundCooldowns[226], 0);
  EXPECT_EQ(soundCooldowns[73], 0);
  EXPECT_EQ(inputCooldown, 14);
  bossBattle = 0;

  // 23 golden items would make 102 points: the capacity stops at 99, one
  // point cell each.
  for (int id = 352; id < 352 + 23; ++id) saveRecord.items[id] = 1;
  EXPECT_EQ(GetBadgeCapacity(), 99);
  saveRecord.items[68] = 2;
  SetKitTrace(true);
  const std::vector<std::string> lines = TraceSpriteCalls([] { DrawBadgesPage(748, 256); });
  // All 99 cells are expected although badge 4 takes up 9 of the points: the count follows the
  // capacity, not what is free.
  EXPECT_EQ(Count(lines, "SelectSpriteSource slot=12 src=(150,246 5x13)"), 99);
  EXPECT_EQ(Count(lines, "SelectSpriteSource slot=4 src=(160,96 32x32)"), 1) << "badge 4's equipped mark";
}

// ---- the status page on the kit's trace ----

// What the page drew, row by row: each row label starts a row ("-" when
// grey, locked), then the button icons after it by code, with their size
// factor when it is not the plain one ("22*1.80").
struct StatusDraws {
  std::vector<std::string> leftRows;
  std::vector<std::string> rightRows;
  int headers[2] = {0, 0};
  int gaugeFills = 0;
};

// Reads the trace as pairs: a source selection says what comes next, and the following rotated
// draw says where, how large and in what colour. The label and code variables carry the selection
// over to that draw, and rows points at the column of the latest label.
StatusDraws ReadStatusDraws(const std::vector<std::string>& lines, int left) {
  StatusDraws out;
  std::vector<std::string>* rows = nullptr;
  int column = 0, row = 0, code = -1;
  bool label = false;
  for (const std::string& line : lines) {
    int sx = 0, sy = 0, w = 0, h = 0;
    if (std::sscanf(line.c_str(), "SelectSpriteSource slot=124 src=(%d,%d %dx%d)", &sx, &sy, &w, &h) == 4) {
      label = w == 1024;
      column = sx / 128, row = sy / 128;
      // The sheet has cells of 128 pixels. A source at (384,128) is column 3 below the top row, so
      // code 7; one at (128,0) is column 1 of the top row, so code 20. The top left cell is the
      // arrow, which gets its code 0..3 from its angle in quarter turns.
      code = label ? -1 : row > 0 ? column + 4 : column > 0 ? column + 19 : -2;  // -2: an arrow, by its angle
      continue;
    }
    if (line.find("SelectSpriteSource slot=125 src=(0,0 ") != std::string::npos) out.headers[0] += 1;
    if (line.find("SelectSpriteSource slot=125 src=(0,130 ") != std::string::npos) out.headers[1] += 1;
    if (line.find("SelectSpriteSource slot=202 src=(0,47 ") != std::string::npos) out.gaugeFills += 1;
    if (line.find("SelectSpriteSource") == 0) {
      // Any other source cancels the pending label or icon, so draws from other sheets are never
      // taken for part of a row.
      label = false, code = -1;
      continue;
    }
    int x = 0, y = 0, cx = 0, cy = 0;
    double scaleX = 0, scaleY = 0, angle = 0;
    if (std::sscanf(line.c_str(), "DrawImageRotated %d %d %d %d %lf %lf %lf", &x, &y, &cx, &cy, &scaleX, &scaleY,
                    &angle) != 7) {
      continue;
    }
    if (label) {
      // The x position alone tells the columns apart: with left at 420, a label at 845 or beyond
      // belongs to the companion.
      rows = x >= left + 425 ? &out.rightRows : &out.leftRows;
      rows->push_back(line.find("colour=153,153,153") != std::string::npos ? "-" : "");
      label = false;
      continue;
    }
    // Icons drawn before the first label have no row to join and are dropped.
    if (code == -1 || !rows) continue;
    const int shown = code == -2 ? static_cast<int>(std::lround(angle / (std::acos(-1.0) / 2))) : code;
    std::string& text = rows->back();
    // Icons are added to a locked row's text too, so an expected plain "-" also proves that the
    // row drew none.
    text += (text.empty() ? "" : " ") + std::to_string(shown);
    // 0.125 is the plain scale, so a button drawn at 0.225 reads as "*1.80". The small tolerance
    // below absorbs rounding in the printed numbers.
    const double factor = scaleX / 0.125;
    if (std::fabs(factor - 1) > 1e-3) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "*%.2f", factor);
      text += buffer;
    }
    // One selection counts for one icon, even if the same source is drawn again.
    code = -1;
  }
  return out;
}

void ClearProgress() {
  for (int id = 1; id <= 40; ++id) saveRecord.items[id] = 0;
  saveRecord.hexp[0] = 0;
  // The flag array starts at event 256, so event 384 is index 128 and event 307 is index 51.
  saveRecord.eventFlags[384 - 256] = 0;
  saveRecord.eventFlags[307 - 256] = 0;
  padInUse = 0;
}

// Only sets values and clears none, so it relies on ClearProgress having run first.
void LearnEverything() {
  for (int id : {2, 3, 31, 4, 36, 33, 1, 29, 28, 11, 16, 8, 34, 26, 22, 14}) saveRecord.items[id] = 1;
  saveRecord.hexp[0] = 2500;
  saveRecord.eventFlags[384 - 256] = 1;
  saveRecord.eventFlags[307 - 256] = 1;
}

const std::vector<std::string> kFirstFormAll = {"4",      "4 4", "1 20 4",    "0 21 2 20 4", "1 20 7", "1 20 7 22*1.80",
                                                "1 20 5", "7",   "7 7 7 7 7", "7",           "3 20 7", "1 20 7",
                                                "3 20 7", "7",   "7 22*1.80", "10 10"};
const std::vector<std::string> kCompanionAll = {"6", "6 22*1.80", "6 22*1.80 22*1.80", "5", "5", "8", "9", "10"};

TEST_F(PausePages, StatusPageRowsFollowTheHeroinesFormAndProgress) {
  struct Case {
    const char* what;
    int type;
    std::function<void()> setUp;
    int magicTypes;
    std::vector<std::string> left;
    std::vector<std::string> right;
  };
  // Seventeen rows, as in the other form's list; the first form has sixteen.
  const std::vector<std::string> lockedForm(17, "-");
  const Case cases[] = {
      {"first form, nothing learned, no companion",
       1,
       [] {},
       1,
       {"4", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
       {}},
      {"first form, everything learned", 1, LearnEverything, 3, kFirstFormAll, kCompanionAll},
      {"melee 1000 only, event 384 with two magic types",
       1,
       [] {
         for (int id : {8, 22}) saveRecord.items[id] = 1;
         saveRecord.hexp[0] = 1000;
         saveRecord.eventFlags[384 - 256] = 1;
       },
       2,
       {"4", "-", "-", "-", "-", "-", "-", "-", "-", "-", "3 20 7", "-", "-", "-", "-", "10"},
       {"6", "6 22*1.80", "-", "-", "-", "8", "9", "-"}},
      {"the other form: fixed rows, no connectors where the row says so",
       1013,
       [] {},
       1,
       {"4", "-", "-", "-", "1 20 7", "1 20 5", "7", "7 7", "7 7 7", "7 7 7 7", "7 7 7 3 20 7", "7 7 7 1 20 7",
        "2 1 0 7", "3 20 7", "1 20 7", "7", "10"},
       {}},
      {"any other type: all locked", 1020, LearnEverything, 3, lockedForm, kCompanionAll},
      {"a pad in use enlarges the two magic buttons",
       1,
       [] {
         LearnEverything();
         padInUse = 1;
       },
       3,
       kFirstFormAll,
       {"6", "6 22*1.80", "6 22*1.80 22*1.80", "5", "5", "8*1.25", "9*1.25", "10"}},
  };
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int savedType = heroine.typeCode;
  SetKitTrace(true);
  for (const Case& c : cases) {
    // Each case starts from nothing learned, which also takes away the companion that the saved
    // game has; a case's own setup brings the companion back through item 8.
    ClearProgress();
    c.setUp();
    heroine.typeCode = c.type;
    // Checks the setup itself first: the expected rows hold only for this number of magic types,
    // which is 1 even with nothing learned.
    ASSERT_EQ(CountMagicTypes(-1), c.magicTypes) << c.what;
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawStatusPage(420, 224); });
    const StatusDraws draws = ReadStatusDraws(lines, 420);
    EXPECT_EQ(draws.leftRows, c.left) << c.what;
    EXPECT_EQ(draws.rightRows, c.right) << c.what;
    const bool companion = saveRecord.items[8] > 0;
    EXPECT_EQ(draws.headers[0], 1) << c.what;
    EXPECT_EQ(draws.headers[1], companion ? 1 : 0) << c.what;
  }

  // No MP maximum: the MP gauge shows no fill (and nothing divides by it).
  ClearProgress();
  LearnEverything();
  heroine.typeCode = 1;
  // HP is set to its maximum so that its two fills are drawn in both readings, and the change from
  // 2 to 4 comes from MP alone.
  heroine.hp = heroine.maxHp = 50;
  heroine.mp = 300;
  heroine.maxMp = 0;
  StatusDraws draws = ReadStatusDraws(TraceSpriteCalls([] { DrawStatusPage(420, 224); }), 420);
  EXPECT_EQ(draws.gaugeFills, 2) << "the HP fill and its glow only";
  heroine.maxMp = 4000;
  draws = ReadStatusDraws(TraceSpriteCalls([] { DrawStatusPage(420, 224); }), 420);
  EXPECT_EQ(draws.gaugeFills, 4);
  heroine.typeCode = savedType;
  padInUse = 0;
}

// ---- the pages as a player sees them ----

class PausePagePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartDemoSession(session_, std::string(GAME_DEMO_DIR) + "/replays/hud.sav", 12));
    // Steps run undrawn except where a picture is wanted. The switch is global, hence the reset in
    // TearDown.
    SetDrawingSkipped(true);
  }
  void TearDown() override { SetDrawingSkipped(false); }
  // Lets the highlighted page slide in, then draws two frames to look at.
  void Look(int tab, const std::string& name) {
    // A page counts as nearly in place once its x falls below 310; the six steps after that let it
    // settle before drawing is switched on.
    ASSERT_TRUE(StepUntil(session_, 60, [tab] { return pausePageX[tab][0] < 310; }));
    session_.Step(6);
    SetDrawingSkipped(false);
    session_.Step(2);
    // The 1280x720 frame is compared after shrinking by 8, at 160x90.
    ExpectLikeReferencePicture(name, 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
    SetDrawingSkipped(true);
  }
  ReplaySession session_;
};

TEST_F(PausePagePictures, StatusItemsAndBadges) {
  ReplaySession& session = session_;
  // Quick items and upgrades, levelled items, moves of both columns, and a
  // third badge to equip.
  for (int id : {19, 18, 1, 2, 3, 31, 4, 29, 12, 26, 34}) saveRecord.items[id] = 1;
  saveRecord.items[6] = 2;
  saveRecord.items[28] = 3;
  saveRecord.items[37] = 3;
  saveRecord.items[39] = 1;
  // Item 352 is a golden item, which raises the badge capacity from 10 to 14. Badge 0 costs 4,
  // leaving 10 for badge 6, which is equipped further down.
  for (int id : {96, 97, 224, 160, 352}) saveRecord.items[id] = 1;
  saveRecord.items[70] = 1;
  saveRecord.hexp[0] = 1200;
  OpenOverDrawnWorld(session);
  if (HasFatalFailure()) return;
  Look(0, "pause_pages/status_page");

  Press(session, "DOWN");
  Press(session, "DOWN");
  Press(session, "JUMP");
  session.Step(14);
  ASSERT_EQ(pauseS, 2);
  Press(session, "RIGHT");  // onto the companion's first item
  // Twenty steps outlast the 14 of a sideways move.
  session.Step(20);
  Look(2, "pause_pages/items_page");

  // SHOOT goes back to the tab list, still on tab 2, so a single DOWN reaches the badges.
  Press(session, "SHOOT");
  session.Step(14);
  Press(session, "DOWN");
  Press(session, "JUMP");
  session.Step(14);
  ASSERT_EQ(pauseS, 3);
  for (int badge : {0, 6}) {
    pauseSelectedM[3] = badge;
    Press(session, "JUMP");
  }
  // Checked before the picture, so a badge that failed to go on is reported as such and not as a
  // picture that differs.
  ASSERT_EQ(saveRecord.items[64], 2);
  ASSERT_EQ(saveRecord.items[70], 2);
  Look(3, "pause_pages/badges_page");
}

}  // namespace
