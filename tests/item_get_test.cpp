// Item get called directly: the jingle and the room mark per range, ids that
// start nothing, the popup's clocks and scales with its skip, the companion
// figure, and the item icon styles as the kit draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "entities/entities.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "play_state.h"
#include "resources/area_map.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"

namespace {

constexpr int kJumpKey = 44;

// Calls the item functions without a game loop: they pass their state through globals such as
// noBgm, itemPopupTime and saveRecord, so SetUp builds a known start and TearDown clears the
// counters a test may leave running.
class ItemGet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ASSERT_TRUE(folder_.WritePlainSheets({{4, 1024, 512}, {116, 512, 720}, {117, 576, 720},
                                          {127, 1024, 1280}}));
    // The palette picture of slot 1, with its fill cells, is a boot picture.
    folder_.Write("pack/gfx/sys/box.png", EncodePngBytes(256, 16, std::vector<std::uint8_t>(256 * 16 * 4, 255)));
    // The slot table is global and may still hold handles from an earlier test, so it is dropped
    // before the boot pictures load from this test's folder.
    ForgetGraphicSlots();
    LoadBootPictures();
    StartCleanPlayState();
    saveRecord.chapter = 5;
    frame = sFrame = 1;
    noBgm = jingleMuteTimer = gotItemId = 0;
    // The heroine in room (2, 1) of area 8.
    entityTable[0].x = 2 * 1280 + 300;
    // Dividing by the room size picks the mark: 2860 / 1280 truncates to 2 and 1120 / 720 to 1,
    // which is roomMarks[8][2][1] in the table test.
    entityTable[0].y = 720 + 400;
    entityTable[0].hp = entityTable[0].maxHp = 100;
  }
  // StartItemGet leaves roomChangeTimer negative and the two music counters at 660; uncleared they
  // would run on into the next test.
  void TearDown() override {
    SetInputFeed(false);
    noBgm = jingleMuteTimer = 0;
    roomChangeTimer = 0;
  }

  static int Count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  // Declared before kit_, so it is built first and destroyed last, once the kit has gone.
  ScratchFolder folder_;
  HeadlessKit kit_;
};

// Owning an earlier item of the kind gives class 1 in the HP, MP and golden rows, while a badge
// gives 2 either way and the story item stays at 0 although item 3 is owned.
TEST_F(ItemGet, JingleClassAndRoomMarkByRange) {
  struct Case {
    const char* name;
    std::vector<int> owned;
    int item;
    int jingleClass;  // the jingle is sound 85 + class
    // Value expected in the heroine's room of roomMarks; it follows the item's id range, not what
    // is owned.
    int mark;
  } const cases[] = {
      {"first HP up", {}, 96, 0, 8},
      {"second HP up", {100}, 97, 1, 8},
      {"a badge", {}, 70, 2, 14},
      {"a badge beside others", {64, 65}, 94, 2, 14},
      {"a story item", {3}, 12, 0, 13},
      {"first attack orb", {}, 160, 0, 11},
      {"second MP up", {224}, 287, 1, 9},
      {"first GP up", {}, 288, 0, 10},
      {"second golden item", {352}, 415, 1, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    saveRecord = SaveRecord{};
    saveRecord.chapter = 5;
    for (int id : c.owned) saveRecord.items[id] = 1;
    // These start values all differ from the ones expected after the call, so a field that
    // StartItemGet failed to reset would show.
    entityTable[0].tempScale = 2.5;
    bgmVolumeScale = 1.0;
    itemPopupTime = itemPopupCloseTime = 9;
    StartItemGet(c.item);
    EXPECT_EQ(itemJingleClass, c.jingleClass);
    EXPECT_EQ(saveRecord.roomMarks[8][2][1], c.mark);
    EXPECT_EQ(gotItemId, c.item);
    EXPECT_EQ(saveRecord.items[c.item], 0) << "granted only at the end of the jingle";
    EXPECT_EQ(noBgm, 660);
    EXPECT_EQ(jingleMuteTimer, 660);
    EXPECT_EQ(roomChangeTimer, -660);
    EXPECT_EQ(itemPopupTime + itemPopupCloseTime, 0);
    EXPECT_EQ(bgmVolumeScale, 0.0);
    EXPECT_EQ(entityTable[0].tempScale, 1.0);
  }
}

// An id outside 0 to 415 is refused before these globals are changed, whereas a place outside the
// grid only loses its mark.
TEST_F(ItemGet, IdsOutsideTheItemTableAndRoomsOutsideTheGridStartNoMark) {
  for (int id : {-1, 416, 100000}) {
    SCOPED_TRACE(id);
    gotItemId = 5;
    StartItemGet(id);
    EXPECT_EQ(noBgm, 0);
    EXPECT_EQ(roomChangeTimer, 0);
    EXPECT_EQ(gotItemId, 5);
  }
  // Rooms count by truncation toward zero: a little left of or above the
  // grid is still room 0; a whole room beyond it is outside.
  struct Place {
    // Rooms worked out: -5000 / 1280 gives -3, 25 * 1280 + 10 gives 25, -800 / 720 gives -1 and 18
    // * 720 + 1 gives 18. The next two rows have a bad area instead, and 3e12 / 1280 is about
    // 2.3e9, too large for a 32-bit int.
    int area;
    double x, y;
  } const places[] = {{8, -5000, 400}, {8, 25 * 1280 + 10, 400}, {8, 300, -800}, {8, 300, 18 * 720 + 1},
                      {16, 300, 400},  {-1, 300, 400},          {8, 3e12, 400}};
  const SaveRecord blank{};
  for (const Place& p : places) {
    SCOPED_TRACE(testing::Message() << "area " << p.area << " at " << p.x << ", " << p.y);
    saveRecord = blank;
    currentArea = p.area;
    entityTable[0].x = p.x;
    entityTable[0].y = p.y;
    StartItemGet(96);
    EXPECT_EQ(noBgm, 660) << "the fanfare runs all the same";
    EXPECT_EQ(std::memcmp(saveRecord.roomMarks, blank.roomMarks, sizeof blank.roomMarks), 0);
  }
}

// One drawn frame of the popup followed by the music update, as in play.
struct PopupRow {
  int t;
  double scaleX, scaleY;
  // Read before the draw, so it is 661 - t: UpdateMusic takes one off after each frame, and t = 30
  // reads 631.
  int noBgm;
};

TEST_F(ItemGet, PopupClocksScalesAndASkipThatWaitsForFrame91) {
  SetInputFeed(true);
  configRecord.keyCodes[ACTION_JUMP] = kJumpKey;
  std::uint8_t keys[256] = {};
  StartItemGet(96);
  // From frame 30 the panel springs: x starts at 1.175 and loses 0.025 a frame down to 0.75, y
  // starts at 0.525 and gains 0.025 until it stops at 0.75. Frame 35 thus has 1.175 - 0.125 = 1.05
  // and 0.525 + 0.125 = 0.65.
  const PopupRow expected[] = {
      {1, 0.75, 0.75, 660}, {2, 0.75, 0.75, 659}, {29, 0.75, 0.75, 632},
      {30, 1.175, 0.525, 631}, {31, 1.15, 0.55, 630}, {35, 1.05, 0.65, 626},
      {40, 0.925, 0.75, 621}, {47, 0.75, 0.75, 614}, {90, 0.75, 0.75, 571},
  };
  std::size_t row = 0;
  // Set by hand as a press nobody has taken yet; the checks below follow it until the popup clears
  // it.
  inputLatches[0][ACTION_JUMP] = 1;
  for (int t = 1; t <= 90; ++t) {
    // JUMP is held from frame 89 on: too early to skip.
    keys[kJumpKey] = t >= 89 ? 1 : 0;
    FeedKeyStates(keys);
    const int noBgmBefore = noBgm;
    DrawItemGetPopup();
    ASSERT_EQ(itemPopupTime, t);
    EXPECT_EQ(itemPopupCloseTime, 0);
    // The row index moves on only at a match, so reaching the table's size after the loop shows
    // that each row was checked.
    if (row < std::size(expected) && expected[row].t == t) {
      SCOPED_TRACE(t);
      EXPECT_NEAR(itemPopupScaleX, expected[row].scaleX, 1e-9);
      EXPECT_NEAR(itemPopupScaleY, expected[row].scaleY, 1e-9);
      EXPECT_EQ(noBgmBefore, expected[row].noBgm);
      ++row;
    }
    UpdateMusic();
  }
  EXPECT_EQ(row, std::size(expected));
  EXPECT_EQ(noBgm, 570) << "a press before frame 91 skips nothing";
  EXPECT_EQ(inputLatches[0][ACTION_JUMP], 1) << "nor is it consumed";

  DrawItemGetPopup();  // frame 91, JUMP still held and its press not taken
  // The skip cuts the 570 frames left to 20 instead of ending at once, which leaves time for the
  // closing motion.
  EXPECT_EQ(noBgm, 20);
  EXPECT_EQ(jingleMuteTimer, 20);
  EXPECT_EQ(roomChangeTimer, -20);
  EXPECT_EQ(inputLatches[0][ACTION_JUMP], 0) << "the press is consumed";
  UpdateMusic();

  int closingFrames = 0;
  double lastScaleY = itemPopupScaleY;
  // The limit of 40 turns a counter that never runs out into a failed check instead of an endless
  // loop.
  while (noBgm >= 1 && closingFrames < 40) {
    DrawItemGetPopup();
    ++closingFrames;
    EXPECT_EQ(itemPopupCloseTime, closingFrames);
    EXPECT_GT(itemPopupScaleY, lastScaleY) << "the panel stretches while it drops away";
    lastScaleY = itemPopupScaleY;
    UpdateMusic();
  }
  EXPECT_LE(closingFrames, 20);
  EXPECT_EQ(saveRecord.items[96], 1) << "granted at the end of the shortened jingle";
  EXPECT_EQ(entityTable[0].maxHp, 120);
  EXPECT_EQ(entityTable[0].hp, 120);
}

TEST_F(ItemGet, TheCompanionFigureShowsOnlyWithTheCompanion) {
  StartItemGet(70);
  SetKitTrace(true);
  const std::string figure = "src=(486,751 354x333)";
  EXPECT_EQ(Count(TraceSpriteCalls(DrawItemGetPopup), figure), 0);
  saveRecord.items[8] = 1;
  EXPECT_EQ(Count(TraceSpriteCalls(DrawItemGetPopup), figure), 1);
  SetKitTrace(false);
}

TEST_F(ItemGet, IconStylesDrawTheirCopiesCellsAndBlends) {
  SetKitTrace(true);
  frame = 1;  // glow margin TriangleWave(1, 57) mod 10 + 4 = 8; pulse TriangleWave(1, 3.3) = 24
  struct Case {
    const char* name;
    int itemId, style;
    // Side of the square in pixels for the stretched styles, but a scale factor for the rotated
    // one, as 2.0 in the style 5 row.
    double size;
    const char* cell;                // the source of every selection
    std::vector<std::string> draws;  // "rectangle or centre/scale | blend", in order
  };
  auto repeat = [](int n, const std::string& draw) { return std::vector<std::string>(static_cast<std::size_t>(n), draw); };
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The glow copies reach 8 beyond the square on each side: size 64 at 100 spans 100 to 164 and
  // grows to 92 and 172, size 54 grows to 92 and 162.
  const Case cases[] = {
      {"style 2, an HP up uses its range's cell", 150, 2, 64, "src=(0,96 32x32)",
       join(join(repeat(10, "DrawImageStretched 92 192 172 272|blend=2,255"),
                 {"DrawImageStretched 100 200 164 264|blend=0,255"}),
            repeat(2, "DrawImageStretched 100 200 164 264|blend=2,24"))},
      {"style 22, a badge", 70, 22, 54, "src=(192,64 32x32)",
       join(repeat(10, "DrawImageStretched 92 192 162 262|blend=2,255"),
            {"DrawImageStretched 100 200 154 254|blend=0,255"})},
      {"style 5, a golden item", 400, 5, 2.0, "src=(128,96 32x32)",
       {"DrawImageRotated 100 200 16 16 2.0000 2.0000 0.0000|blend=0,255"}},
      {"style 9, any other: the plain square", 12, 9, 64, "src=(384,0 32x32)",
       {"DrawImageStretched 100 200 164 264|blend=0,255"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> draws;
    for (const std::string& line : TraceSpriteCalls([&] { DrawItemIcon(100, 200, c.size, c.itemId, c.style); })) {
      if (line.rfind("SelectSpriteSource", 0) == 0) {
        EXPECT_NE(line.find(c.cell), std::string::npos) << line;
        continue;
      }
      const std::size_t t = line.find(" t=");
      const std::size_t blend = line.find("blend=");
      draws.push_back(line.substr(0, t) + "|" + line.substr(blend, line.find(' ', blend) - blend));
      EXPECT_NE(line.find("nearest=1"), std::string::npos) << line;
    }
    EXPECT_EQ(draws, c.draws);
  }

  // Style 6: ten additive copies, each with its own random growth, then the
  // icon itself; the draws are made in that order.
  const int growth[10] = {0, 150, 10, 20, 30, 40, 50, 60, 70, 80};
  for (int g : growth) QueueRandomIntResult(g);
  std::vector<std::string> draws;
  for (const std::string& line : TraceSpriteCalls([] { DrawItemIcon(640, 300, 3.0, 96, 6); })) {
    if (line.rfind("DrawImageRotated", 0) == 0) draws.push_back(line);
  }
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  ASSERT_EQ(draws.size(), 11u);
  for (int i = 0; i < 10; ++i) {
    char scale[32];
    // Growth 150 gives 3.0 + 1.575 = 4.5750; the spaces around it keep the text from matching part
    // of another number.
    std::snprintf(scale, sizeof scale, " %.4f ", 3.0 + growth[i] * 0.0105);
    EXPECT_NE(draws[i].find(scale), std::string::npos) << draws[i];
    EXPECT_NE(draws[i].find("blend=2,255"), std::string::npos) << draws[i];
  }
  EXPECT_NE(draws[10].find(" 3.0000 "), std::string::npos) << draws[10];
  EXPECT_NE(draws[10].find("blend=0,"), std::string::npos) << draws[10];

  // An id whose cell lies off the sheet draws nothing.
  for (int id : {-1, 512, 70000}) EXPECT_TRUE(TraceSpriteCalls([&] { DrawItemIcon(0, 0, 64, id, 2); }).empty()) << id;
  SetKitTrace(false);
}

}  // namespace
