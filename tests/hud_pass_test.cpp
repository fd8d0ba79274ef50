// The in-game HUD pass called directly: which pieces each kind of play
// draws, and the state it keeps while drawing (the shown HP, the to-do
// list, the money digits, the timers with their run-out statuses, the corner
// map's place in a boss battle) and the switched-off save prompt.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "devtools/devtools.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "play_state.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"
#include "trace_lines.h"
#include "world/world.h"

namespace {

struct Text {
  std::string text;
  std::string colour;  // "r,g,b" of the glyphs' own draws
};
// The glyphs of a 64-pixel-cell sprite font in drawing order; with an
// outline each glyph is drawn nine times, its own draw last.
Text TextOf(const std::vector<std::string>& lines, int fontSlot, bool outlined) {
  Text t;
  const std::string head = "SelectSpriteSource slot=" + std::to_string(fontSlot) + " src=(";
  int seen = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind(head, 0) != 0) continue;
    if (outlined && ++seen % 9 != 0) continue;
    int x = 0, y = 0;
    std::sscanf(lines[i].c_str() + head.size(), "%d,%d", &x, &y);
    t.text += static_cast<char>(32 + x / 64 + 8 * (y / 64));
    const std::size_t c = lines[i + 1].find("colour=");
    if (c != std::string::npos) t.colour = lines[i + 1].substr(c + 7, lines[i + 1].find(' ', c) - c - 7);
  }
  return t;
}

class HudPass : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ASSERT_TRUE(folder_.WritePlainSheets(
        {{2, 1024, 128}, {7, 512, 512}, {8, 1800, 160}, {18, 256, 256}, {38, 512, 512}, {42, 32, 32},
         {139, 64, 16}, {170, 512, 512}}));
    ForgetGraphicSlots();
    LoadBootPictures();
    StartCleanPlayState();
    ResetHudState();
    frame = sFrame = 1;
    saveRecord.chapter = 5;
    saveRecord.en = 150;
    saveRecord.items[8] = saveRecord.items[22] = saveRecord.items[14] = 1;
    options_[0] = configRecord.options[32];
    options_[1] = configRecord.options[33];
    configRecord.options[32] = configRecord.options[33] = 0;
    for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
    EntityRecord& h = entityTable[HEROINE_SLOT];
    h.hp = h.maxHp = h.hpTrail = 100;
    h.rankMax = 22500;
    hudShownHp = 100;
    enShowTime = 0;
    brTime = 0;
    missionTimeLeft = 0;
    stgTime = 0;
    noBgm = 0;
    darkRoom = darkRoomAlpha = 0;
    areaWarpFade = areaWarpActive = 0;
    standCgViewer = 0;
    eventDim = 0;
    shiftHud = 0;
  }
  void TearDown() override {
    SetKitTrace(false);
    ClearRandomIntQueue();
    configRecord.options[32] = options_[0];
    configRecord.options[33] = options_[1];
    bossRushActive = missionActive = 0;
    bossBattle = 0;
    brTime = 0;
    missionTimeLeft = 0;
    savePromptState = savePromptSize = 0;
    messageBox = MessageBox{};
    drawUnscaled = 0;
  }
  static std::vector<std::string> TracedHud() {
    SetKitTrace(true);
    std::vector<std::string> lines = TraceSpriteCalls([] { DrawHud(); });
    SetKitTrace(false);
    sFrame += 1;
    return lines;
  }

  ScratchFolder folder_;
  HeadlessKit kit_;
  int options_[2] = {};
};

constexpr const char* kBacking = "slot=2 src=(0,32 120x76)";
constexpr const char* kMeterFrame = "slot=8 src=(1599,28 130x10)";
constexpr const char* kEnemyPanel = "slot=8 src=(1147,57 79x24)";
constexpr const char* kCurrency = "slot=42 src=(0,0 32x32)";

TEST_F(HudPass, PiecesByKindOfPlay) {
  struct Case {
    const char* name;
    int chapter, rush, mission;
    int backing, money, rushTimer, missionTimer, meter;
  } cases[] = {
      {"story, chapter 0", 0, 0, 0, 0, 0, 0, 0, 0},
      {"story, chapter 1", 1, 0, 0, 0, 0, 0, 0, 0},
      {"story, chapter 2: the corner map only", 2, 0, 0, 1, 0, 0, 0, 0},
      {"story, chapter 3", 3, 0, 0, 1, 3, 0, 0, 1},
      {"story, chapter 5", 5, 0, 0, 1, 3, 0, 0, 1},
      {"boss rush: its timer, no money, no backing", 5, 1, 0, 0, 0, 5, 0, 1},
      {"mission: its timer, no money, no backing", 5, 0, 1, 0, 0, 0, 5, 1},
  };
  for (const Case& c : cases) {
    saveRecord.chapter = c.chapter;
    bossRushActive = c.rush;
    missionActive = c.mission;
    brTime = 75.5;
    missionTimeLeft = 600;
    const std::vector<std::string> lines = TracedHud();
    EXPECT_EQ(CountTraceLines(lines, kBacking), c.backing) << c.name;
    const int digits = CountTraceLines(lines, "slot=139 src=");
    EXPECT_EQ(c.mission ? 0 : digits, c.money) << c.name << ": the money's digits";
    EXPECT_EQ(CountTraceLines(lines, kCurrency), c.money > 0 ? 2 : 0) << c.name << ": the currency sign";
    EXPECT_EQ(TextOf(lines, 170, true).text.size(), static_cast<std::size_t>(c.rushTimer)) << c.name;
    EXPECT_EQ(c.mission ? digits / 9 : 0, c.missionTimer) << c.name << ": the mission timer, outlined";
    EXPECT_EQ(CountTraceLines(lines, kMeterFrame), c.meter) << c.name << ": the meter";
    EXPECT_EQ(CountTraceLines(lines, kEnemyPanel), c.meter) << c.name << ": the enemy panel";
    if (c.chapter <= 1) {
      EXPECT_TRUE(lines.empty()) << c.name;
    }
  }
}

TEST_F(HudPass, StateKeptWhileDrawing) {
  EntityRecord& h = entityTable[HEROINE_SLOT];

  // The shown HP: a heal shows at once, damage runs down by the gap's 2/33.
  struct Hp {
    const char* name;
    int shown, hp, after;
  } hps[] = {
      {"a heal jumps", 50, 80, 80},
      {"a gap of 33 falls 2", 100, 67, 98},
      {"a gap of 32 falls 1", 99, 67, 98},
      {"above the maximum it is capped first", 150, 100, 100},
  };
  for (const Hp& c : hps) {
    hudShownHp = c.shown;
    h.hp = c.hp;
    DrawHud();
    EXPECT_EQ(hudShownHp, c.after) << c.name;
  }
  h.hp = 100;

  // The to-do list: ids at 3 and 5 move one place a frame.
  for (int& id : saveRecord.todo) id = 0;
  saveRecord.todo[3] = 1003;
  saveRecord.todo[5] = 1005;
  auto entryOf = [](int id) {
    for (int i = 0; i < 100; ++i) {
      if (saveRecord.todo[i] == id) return i;
    }
    return -1;
  };
  std::vector<int> first, second;
  for (int f = 0; f < 5; ++f) {
    DrawHud();
    first.push_back(entryOf(1003));
    second.push_back(entryOf(1005));
  }
  EXPECT_EQ(first, (std::vector<int>{2, 1, 0, 0, 0})) << "the first reaches entry 0 after 3 frames";
  EXPECT_EQ(second, (std::vector<int>{4, 3, 2, 1, 1})) << "the second reaches entry 1 after 4";

  // Money: one digit draw per digit.
  struct Money {
    int en, digits;
  } moneys[] = {{150, 3}, {99999, 5}, {99, 0}, {-1, 0}};
  for (const Money& c : moneys) {
    saveRecord.en = c.en;
    EXPECT_EQ(CountTraceLines(TracedHud(), "slot=139 src="), c.digits) << "money " << c.en;
  }
  saveRecord.en = 150;
}

TEST_F(HudPass, BossRushTimerAndItsRunOut) {
  bossRushActive = 1;
  EntityRecord& boss = entityTable[20];
  boss.typeCode = 1012;
  boss.boss = 2;
  boss.active = 1;
  struct Case {
    const char* name;
    double time;
    int roomTime;
    int frame;
    const char* text;
    const char* colour;
    bool statuses;
  } cases[] = {
      {"over a minute: minutes and seconds in blue", 75.5, 0, 1, "01:15", "72,151,210", false},
      {"below ten: yellow with a leading 0", 9.5, 0, 1, "09.50", "255,255,0", false},
      {"run out, on a frame divisible by 4: red", -1, 100, 4, "00.00", "255,0,0", false},
      {"run out, otherwise yellow; statuses once the room is old", -1, 121, 5, "00.00", "255,255,0", true},
  };
  for (const Case& c : cases) {
    brTime = c.time;
    roomTime = c.roomTime;
    sFrame = c.frame;
    entityTable[HEROINE_SLOT].statusTimers[28] = 0;
    boss.statusTimers[27] = 0;
    const Text t = TextOf(TracedHud(), 170, true);
    EXPECT_EQ(t.text, c.text) << c.name;
    EXPECT_EQ(t.colour, c.colour) << c.name;
    EXPECT_EQ(entityTable[HEROINE_SLOT].statusTimers[28], c.statuses ? 10 : 0) << c.name;
    EXPECT_EQ(boss.statusTimers[27], c.statuses ? 10 : 0) << c.name;
  }
  // Renewed every frame, not only set once.
  entityTable[HEROINE_SLOT].statusTimers[28] = 3;
  TracedHud();
  EXPECT_EQ(entityTable[HEROINE_SLOT].statusTimers[28], 10);
}

// In a boss battle the map and the money move to the top right.
TEST_F(HudPass, BossBattleMovesTheMapAndTheMoneyUp) {
  struct Case {
    int battle;
    int backingTop, digitTop;
  } cases[] = {{0, 720 - 82 - 5, 720 - 82 - 34}, {1, 38 - 5, 38 - 34}};
  for (const Case& c : cases) {
    bossBattle = c.battle;
    const std::vector<std::string> lines = TracedHud();
    int x1 = 0, y1 = 0;
    std::sscanf(DrawAfterSelection(lines, kBacking).c_str(), "DrawImageStretched %d %d", &x1, &y1);
    EXPECT_EQ(x1, 1280 - 126 - 5) << "battle " << c.battle;
    EXPECT_EQ(y1, c.backingTop) << "battle " << c.battle;
    std::sscanf(DrawAfterSelection(lines, "slot=139 src=").c_str(), "DrawImageStretched %d %d", &x1, &y1);
    // The digit font draws at half size, moved in by a quarter of it (8.5).
    EXPECT_EQ(x1, 1280 - 126 - 10 + 9) << "battle " << c.battle;
    EXPECT_EQ(y1, c.digitTop + 9) << "battle " << c.battle;
  }
}

// A save confirmed at a save point opens the message box, and the world
// stays frozen while it shows: in the early chapters too, where the pass
// draws nothing else, the box must run its course and let play go on.
TEST_F(HudPass, MessageBoxRunsOutInEveryChapter) {
  for (int chapter : {0, 1, 2, 3, 5}) {
    saveRecord.chapter = chapter;
    messageBox = MessageBox{};
    ShowMessageBox("SAVE COMPLETED", 320, 80, 99);
    ASSERT_TRUE(IsWorldFrozen()) << "chapter " << chapter;
    DrawHud();
    EXPECT_EQ(messageBox.timer, 99 + 40 - 1) << "chapter " << chapter << ": counted down from the first frame";
    for (int f = 1; f < 99 + 40 && messageBox.timer > 0; ++f) DrawHud();
    EXPECT_EQ(messageBox.timer, 0) << "chapter " << chapter;
    EXPECT_FALSE(IsWorldFrozen()) << "chapter " << chapter << ": play goes on after the box";
  }
}

// The save prompt, which nothing opens in play, as built: it grows to 165,
// closes 15 a frame after a YES and then writes the game; a write that fails
// says so instead of claiming the save.
TEST_F(HudPass, SavePromptGrowsClosesAndSaysWhetherTheGameWasWritten) {
  struct Case {
    const char* name;
    bool folderBlocked;
    const char* message;
  } cases[] = {
      {"the save folder unwritable", true, "SAVE FAILED"},
      {"the save written", false, "SAVE COMPLETED"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("save");
    if (c.folderBlocked) folder_.Write("save", "a file where the save folder should be");
    else std::filesystem::create_directory("save");
    messageBox = MessageBox{};
    saveSlot = 2;
    savePromptSize = 0;
    savePromptState = 500;
    for (int f = 0; f < 20; ++f) DrawHud();
    EXPECT_EQ(savePromptSize, 165) << c.name << ": it stops growing past 160";
    savePromptState = 30;  // YES confirmed
    savePromptChoice = 0;
    int frames = 0;
    while (savePromptState > 0 && frames < 40) {
      DrawHud();
      ++frames;
    }
    EXPECT_EQ(frames, 12) << c.name << ": 165 down to below 0";
    EXPECT_EQ(savePromptSize, 0) << c.name;
    EXPECT_STREQ(messageBox.text, c.message) << c.name;
    EXPECT_EQ(messageBox.timer, 99 + 40) << c.name;
  }
}

}  // namespace
