// The boss rush: the stage-list reader on its own, and the rush played on
// the demo arenas as the start menu enters it (a new game in play mode 2).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/call_trace.h"
#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "demo_play.h"
#include "list_test_support.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "frontend/stage_lists.h"
#include "kit/kit_draw_skip.h"
#include "kit/kit_text.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

// ---- the reader on its own ----

bool DemoBoss(int type) { return type == 1009 || type == 1012 || type == 1014 || type == 1016; }

// A whole record, its lines 2..12 given (line 1 is the label).
std::string Record(const std::vector<std::string>& numbers, const std::string& label = "stage") {
  std::string text = label + "\n";
  for (const std::string& n : numbers) text += n + "\n";
  return text;
}
const std::vector<std::string> kGood = {"8", "10", "2", "1009", "5", "8", "14", "6", "0", "1", "-10"};

TEST(StageListReader, ReadsLeadingNumbersOfThirtyTwoBits) {
  struct Case {
    const char* line;
    bool fits;
    std::int32_t value;
  };
  const Case cases[] = {
      {"12abc", true, 12},        {"-3", true, -3},          {"  7", true, 7},
      {"\t+5 units", true, 5},    {"", true, 0},             {"abc", true, 0},
      {"-", true, 0},             {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},   {"-2147483649", false, 0}, {"99999999999", false, 0},
      {"000000000000000000042", true, 42},
  };
  for (const Case& c : cases) {
    std::int32_t value = -1;
    EXPECT_EQ(ReadListNumber(c.line, value), c.fits) << '"' << c.line << '"';
    EXPECT_EQ(value, c.value) << '"' << c.line << '"';
  }
}

TEST(StageListReader, TakesWholeRecordsOnlyAndSkipsEarlierOnes) {
  struct Case {
    const char* name;
    std::string text;
    int index;
    int problemLine;  // 0: read
  };
  std::string crlf;
  for (const std::string& n : kGood) crlf += n + "\r\n";
  std::vector<std::string> elevenLines(kGood.begin(), kGood.end() - 1);
  std::vector<std::string> huge = kGood;
  huge[8] = "99999999999";
  const std::string longLabel(300, 'L');
  std::vector<std::string> longNumber = kGood;
  longNumber[0] = "8" + std::string(299, ' ') + "5";  // the rest of the line is dropped
  const Case cases[] = {
      {"whole record", Record(kGood), 0, 0},
      {"second record after the first", Record(kGood) + Record(kGood), 1, 0},
      {"a missing line", Record(elevenLines), 0, 12},
      {"a short file", "stage\n8\n10\n", 0, 4},
      {"an empty file", "", 0, 1},
      {"a record past the end", Record(kGood), 1, 1},
      {"a number over 32 bits", Record(huge), 0, 10},
      {"CRLF lines", "stage\r\n" + crlf, 0, 0},
      {"a 300-character label", Record(kGood, longLabel), 0, 0},
      {"a 300-character number line", Record(longNumber), 0, 0},
  };
  for (const Case& c : cases) {
    TextSource source{c.text};
    StageRecord record{};
    const ListProblem problem = ReadStageRecord(NextLine, &source, c.index, DemoBoss, record);
    EXPECT_EQ(problem.line, c.problemLine) << c.name << ": " << (problem.what ? problem.what : "");
    if (c.problemLine != 0) continue;
    EXPECT_EQ(record.area, 8) << c.name;
    EXPECT_EQ(record.roomX, 10) << c.name;
    EXPECT_EQ(record.bossType, 1009) << c.name;
    EXPECT_EQ(record.bossTileY, 6) << c.name;
    EXPECT_EQ(record.cameraLockX, -10) << c.name;
  }
  // A mission record is 8 lines.
  TextSource missions{"m0\n1\n2\n3\n4\n5\n6\n7\nm1\n11\n12\n13\n14\n15\n16\n17\n"};
  std::int32_t values[LIST_RECORD_LINES_MAX] = {};
  EXPECT_EQ(ReadListRecord(NextLine, &missions, 1, MISSION_RECORD_LINES, values).what, nullptr);
  EXPECT_EQ(values[1], 11);
  EXPECT_EQ(values[7], 17);
}

TEST(StageListReader, ChecksEveryFieldAtBothEndsOfItsRange) {
  struct Case {
    int line;  // of the record, 2..12
    const char* value;
    bool ok;
  };
  const Case cases[] = {
      {2, "0", true},   {2, "15", true},  {2, "-1", false},  {2, "16", false},    // area
      {3, "0", true},   {3, "24", true},  {3, "-1", false},  {3, "25", false},    // room x
      {4, "0", true},   {4, "17", true},  {4, "-1", false},  {4, "18", false},    // room y
      {6, "0", true},   {6, "19", true},  {6, "-1", false},  {6, "20", false},    // heroine tile x
      {7, "0", true},   {7, "11", true},  {7, "-1", false},  {7, "12", false},    // heroine tile y
      {8, "0", true},   {8, "19", true},  {8, "-1", false},  {8, "20", false},    // boss tile x
      {9, "0", true},   {9, "11", true},  {9, "-1", false},  {9, "12", false},    // boss tile y
      {5, "1016", true}, {5, "0", false}, {5, "1234", false},                      // boss type
      // The lock (room x 10): 12800 + 32 x units + 320 inside 0..31999.
      {12, "-410", true}, {12, "-411", false}, {12, "589", true}, {12, "590", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> numbers = kGood;
    numbers[c.line - 2] = c.value;
    TextSource source{Record(numbers)};
    StageRecord record{};
    const ListProblem problem = ReadStageRecord(NextLine, &source, 0, DemoBoss, record);
    EXPECT_EQ(problem.what == nullptr, c.ok) << StageFieldName(c.line) << " " << c.value;
    if (!c.ok) {
      EXPECT_EQ(problem.line, c.line) << StageFieldName(c.line) << " " << c.value;
    }
  }
  // Without the lock its position is not looked at.
  std::vector<std::string> unlocked = kGood;
  unlocked[9] = "0";
  unlocked[10] = "2000000000";
  TextSource source{Record(unlocked)};
  StageRecord record{};
  EXPECT_EQ(ReadStageRecord(NextLine, &source, 0, DemoBoss, record).what, nullptr);
}

// The demo lists are what the play tests and the replay tool play.
TEST(StageListReader, DemoListsEndWithTheLastBoss) {
  for (const char* list : {"bossrush_demo.txt", "bossrush_demoex.txt"}) {
    std::ifstream in(std::string(GAME_DEMO_DIR) + "/pack/stat/" + list, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<int> bosses;
    StageRecord record{};
    for (int index = 0;; ++index) {
      TextSource source{text.str()};
      if (ReadStageRecord(NextLine, &source, index, HasMaxHpRow, record).what != nullptr) break;
      bosses.push_back(record.bossType);
    }
    ASSERT_EQ(bosses.size(), 4u) << list;
    EXPECT_EQ(bosses.back(), 1012) << list;
    EXPECT_EQ(record.variant, 1) << list << ": the last boss";
  }
}

// ---- the rush in play ----

// What the driver and the battle calls did, with the stage frame they came on.
struct Call {
  std::string name;
  double arg;
  int stageFrame;
};
std::vector<Call> calls;
// The boss as StartBossBattle found it, and the heroine then.
EntityRecord bossAtBattle{}, heroineAtBattle{};
int bossSlotAtBattle = -1;

void RecordCall(const char* name, const double* args, int count, bool, double) {
  calls.push_back({name, count > 0 ? args[0] : 0.0, bossRushStageFrame});
  if (std::string(name) == "StartBossBattle" && bossRushStageFrame == 36) {
    for (int slot = 4; slot < 97; ++slot) {
      if (entityTable[slot].typeCode > 0 && entityTable[slot].boss == 2) {
        bossSlotAtBattle = slot;
        bossAtBattle = entityTable[slot];
      }
    }
    heroineAtBattle = entityTable[HEROINE_SLOT];
  }
}

int CountCalls(const std::string& name, int stageFrame = -1) {
  int n = 0;
  for (const Call& c : calls) n += c.name == name && (stageFrame < 0 || c.stageFrame == stageFrame);
  return n;
}

std::string DemoList(const char* name) { return std::string(GAME_DEMO_DIR) + "/pack/stat/" + name; }

bool IsRushList(const std::string& name) { return name.rfind("bossrush", 0) == 0; }

// One game for the suite; each test enters the rush as the start menu
// leaves for it.
class BossRush : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_ = new ReplaySession;
    ReplaySetup setup;
    setup.dataFolder = GAME_DEMO_DIR;
    setup.bossRushKind = 0;
    std::string error;
    started_ = shared_->Start(setup, error) && UnshareStatFiles(IsRushList);
    if (!started_) ADD_FAILURE() << error << " (or the lists could not be copied)";
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_);
    calls.clear();
    bossSlotAtBattle = -1;
    callTraceHook = RecordCall;
    SetDrawingSkipped(true);  // the draw passes run; nothing here looks at pictures
  }
  void TearDown() override {
    callTraceHook = nullptr;
    SetDrawingSkipped(false);
    debugLogEnabled = false;
    std::error_code failed;
    if (started_) {
      fs::copy_file(DemoList("bossrush_demo.txt"), "pack/stat/bossrush_demo.txt", fs::copy_options::overwrite_existing,
                    failed);
    }
    EXPECT_FALSE(failed) << "the list is put back";
  }
  // Into the rush of a variant; steps until it runs.
  void EnterRush(int kind) {
    bossRushKind = kind;
    StartNewGame(2, 2);
    for (int f = 0; f < 60 && bossRushActive == 0; ++f) session_.Step(1);
    ASSERT_EQ(bossRushActive, 1);
  }
  // Steps until the stage frame is `frame` at the end of a step; false after `most` frames.
  bool StepToStageFrame(int frame, int most = 200) {
    for (int f = 0; f < most && bossRushStageFrame != frame; ++f) session_.Step(1);
    return bossRushStageFrame == frame;
  }
  static ReplaySession* shared_;
  static bool started_;
  ReplaySession& session_ = *shared_;
};
ReplaySession* BossRush::shared_ = nullptr;
bool BossRush::started_ = false;

TEST_F(BossRush, StartTakesTheStoryToItsEndAndRefillsTheHeroine) {
  EnterRush(0);
  EXPECT_EQ(modeTimer, 3);
  EXPECT_EQ(bossRushStage, 0);
  EXPECT_EQ(bossRushStageFrame, 0);
  for (int flag : {307, 346, 362}) EXPECT_EQ(GetEventFlag(flag), 1) << "flag " << flag;
  EXPECT_EQ(saveRecord.chapter, 5);
  for (int counter : saveRecord.hexp) EXPECT_EQ(counter, 999999);
  EXPECT_EQ(saveRecord.items[40], 1);
  EXPECT_EQ(CountCalls("PlayMusic"), 1);
  EXPECT_EQ(calls.front().arg, 84);

  // Again by hand: HP and MP to their maxima, the lock released; the music
  // only for the first stage.
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.hp = 1;
  heroine.mp = 0;
  cameraLockX = 777;
  bossRushStage = 1;
  calls.clear();
  StartBossRush();
  EXPECT_EQ(heroine.hp, GetPlayerMaxHp());
  EXPECT_EQ(heroine.mp, GetPlayerMaxMp());
  EXPECT_GT(heroine.hp, 1);
  EXPECT_EQ(cameraLockX, 0);
  EXPECT_EQ(CountCalls("PlayMusic"), 0) << "no music for a later stage";
}

TEST_F(BossRush, PlaysTwoStagesOfTheListInOrder) {
  EnterRush(0);
  currentArea = 7;  // so the stage's area loads, once
  std::vector<int> frames;
  double placedX[2] = {}, placedY[2] = {};
  for (int f = 0; f < 200 && bossRushStageFrame < 38; ++f) {
    const int before = bossRushStageFrame;
    session_.Step(1);
    if (bossRushStageFrame == before) continue;
    frames.push_back(bossRushStageFrame);
    if (bossRushStageFrame == 30 || bossRushStageFrame == 35) {
      const int i = bossRushStageFrame == 30 ? 0 : 1;
      placedX[i] = entityTable[HEROINE_SLOT].x;
      placedY[i] = entityTable[HEROINE_SLOT].y;
      EXPECT_EQ(roomChangeEnabled, 1);
      entityTable[HEROINE_SLOT].x -= 100;  // moved away: frame 35 places her again
    }
  }
  const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 29, 30, 35, 37, 38};
  EXPECT_EQ(frames, expected) << "36 is passed within the step that places the boss";
  EXPECT_EQ(currentArea, 8);
  EXPECT_EQ(CountCalls("LoadArea"), 1);
  // Where the list's first stage puts her, before the world stepped her.
  EXPECT_NEAR(placedX[0], 1280 * 10 + 64 * 5 + 32, 0.0 + 1e-9);
  EXPECT_NEAR(placedX[1], 1280 * 10 + 64 * 5 + 32, 20);
  EXPECT_NEAR(placedY[0], 720 * 10 + 64 * 8, 20);
  EXPECT_NEAR(placedY[1], 720 * 10 + 64 * 8, 20);
  // The boss at 36: in from slot 4, where the list puts it, facing her.
  EXPECT_EQ(CountCalls("DismissEnemies", 36), 2);
  EXPECT_EQ(CountCalls("StartBossBattle", 36), 1);
  ASSERT_GE(bossSlotAtBattle, 4);
  EXPECT_EQ(bossAtBattle.typeCode, 1009);
  EXPECT_EQ(bossAtBattle.x, 1280 * 10 + 64 * 14 + 32);
  EXPECT_EQ(bossAtBattle.y, 720 * 10 + 64 * 6);
  EXPECT_EQ(bossAtBattle.id, 0);
  EXPECT_EQ(bossAtBattle.facing, 0) << "she is to its left";
  EXPECT_EQ(heroineAtBattle.facing, 1);
  EXPECT_EQ(cameraLockX, 1280 * 10);
  EXPECT_EQ(bossRushStage, 1);
  EXPECT_EQ(entityTable[bossSlotAtBattle].boss, 2);

  ASSERT_TRUE(StepToStageFrame(46));
  EXPECT_EQ(CountCalls("StartBossBattle", 46), 1);

  // Its defeat ends the stage; the next record plays.
  const int bossSlot = bossSlotAtBattle;
  DefeatEntity(bossSlot);
  EXPECT_EQ(bossRushStageFrame, 0);
  EXPECT_EQ(cameraLockX, -1);
  bossSlotAtBattle = -1;
  ASSERT_TRUE(StepToStageFrame(37));
  ASSERT_GE(bossSlotAtBattle, 4);
  EXPECT_EQ(bossAtBattle.typeCode, 1014);
  EXPECT_EQ(bossAtBattle.x, 1280 * 12 + 64 * 14 + 32);
  EXPECT_EQ(bossAtBattle.y, 720 * 10 + 64 * 4 + 23.272727272727273) << "1014 stands lower than its tile";
  EXPECT_EQ(entityTable[bossSlot].typeCode == 1009, false) << "the fallen boss went with the room's clearing";
  EXPECT_EQ(bossRushStage, 2);
  EXPECT_EQ(CountCalls("LoadArea"), 1) << "the same area is not loaded again";
}

TEST_F(BossRush, VariantsOneAndTwoShareTheirListAndTwoAddsBoost) {
  struct Case {
    int kind;
    int firstBoss;
    int boost;
  };
  for (const Case& c : {Case{0, 1009, 0}, Case{1, 1016, 0}, Case{2, 1016, 7200}}) {
    EnterRush(c.kind);
    // Straight to the boss's frame of the first stage.
    bossRushStageFrame = 35;
    bossSlotAtBattle = -1;
    const int boost = entityTable[HEROINE_SLOT].boostGauge;
    ReadBossRushStage();
    EXPECT_EQ(bossRushStageFrame, 37);
    ASSERT_GE(bossSlotAtBattle, 4) << "variant " << c.kind;
    EXPECT_EQ(bossAtBattle.typeCode, c.firstBoss) << "variant " << c.kind;
    EXPECT_EQ(entityTable[HEROINE_SLOT].boostGauge - boost, c.boost) << "variant " << c.kind;
  }
}

// Every stage of a list played, each boss felled as it stands: the last
// one's fall starts the finale and no record past the list is asked for.
TEST_F(BossRush, EachListPlaysToTheFinale) {
  struct Case {
    int kind;
    std::vector<int> bosses;
  };
  const Case cases[] = {{0, {1009, 1014, 1016, 1012}}, {1, {1016, 1009, 1014, 1012}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("variant " + std::to_string(c.kind));
    EnterRush(c.kind);
    std::vector<int> met;
    for (std::size_t stage = 0; stage < c.bosses.size(); ++stage) {
      bossSlotAtBattle = -1;
      ASSERT_TRUE(StepToStageFrame(37, 300)) << "stage " << stage;
      ASSERT_GE(bossSlotAtBattle, 4) << "stage " << stage;
      met.push_back(bossAtBattle.typeCode);
      // Out of hit points as a fight leaves it: the arena's zone decides
      // whether the stage ends (in the arena zone of the story a defeated
      // boss loses its mark and the rush would wait for ever).
      entityTable[bossSlotAtBattle].hp = 0;
      const int stageBefore = bossRushStage;
      for (int f = 0; f < 30 && bossRushStageFrame >= 37 && menuPage == 0; ++f) session_.Step(1);
      if (stage + 1 < c.bosses.size()) {
        EXPECT_LT(bossRushStageFrame, 37) << "stage " << stage << " ends with its boss";
      }
      EXPECT_EQ(bossRushStage, stageBefore);
    }
    EXPECT_EQ(met, c.bosses);
    EXPECT_EQ(menuPage, 1) << "the last boss starts the finale";
    EXPECT_EQ(bossRushStage, 4);
    const int frame = bossRushStageFrame;
    session_.Step(40);
    EXPECT_EQ(gameMode, GAME_MODE_PLAY) << "the list is not read past its end";
    EXPECT_EQ(bossRushActive, 1);
    EXPECT_GT(bossRushStageFrame, frame);
    EXPECT_GT(menuPage, 1);
    menuPage = 0;
  }
}

TEST_F(BossRush, FinaleSlowsTheWorldDownToAStandstillWithItem42) {
  EnterRush(0);
  DismissEnemies(4);
  bossRushStageFrame = 100;  // between stages' placements
  menuPage = 1;              // as the last boss's fall sets it
  struct Rise {
    int pass, from, to;
  };
  std::vector<Rise> rises;
  for (int f = 0; f < 600 && menuPage < 10; ++f) {
    const int before = menuPage;
    session_.Step(1);
    if (menuPage != before) rises.push_back({passCounter, before, menuPage});
  }
  ASSERT_EQ(rises.size(), 9u);
  for (std::size_t i = 0; i < rises.size(); ++i) {
    const Rise& r = rises[i];
    EXPECT_EQ(r.from, static_cast<int>(i) + 1);
    EXPECT_EQ(r.to, r.from + 1);
    EXPECT_EQ(r.pass % (r.from <= 7 ? 20 : 5), 0) << "rise from " << r.from;
    EXPECT_EQ(r.pass % r.from, 0) << "rise from " << r.from << " on a pass the world ran";
    if (i > 0) {
      EXPECT_GT(r.pass, rises[i - 1].pass);
    }
  }
  EXPECT_EQ(CountCalls("StartItemGet"), 1);
  const int frozenAt = bossRushStageFrame;
  session_.Step(60);
  EXPECT_EQ(menuPage, 10);
  EXPECT_EQ(bossRushStageFrame, frozenAt) << "the world stands still";
  for (const Call& c : calls) {
    if (c.name == "StartItemGet") {
      EXPECT_EQ(c.arg, 42);
    }
  }
}

TEST_F(BossRush, BadListEndsTheRushAtTheLogosWithOneLogLine) {
  std::ifstream in(DemoList("bossrush_demo.txt"), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 12u);
  struct Case {
    const char* name;
    int line;           // of the first record to spoil (1-based), 0 to keep
    const char* value;  // nullptr: the file ends before that line
    const char* field;  // what the log line names
  };
  const Case cases[] = {
      {"missing file", 0, nullptr, "the file is missing"},
      {"short file", 6, nullptr, "(heroine tile x): missing"},
      {"area 16", 2, "16", "(area): area outside 0..15"},
      {"room x 25", 3, "25", "(room x): room x outside 0..24"},
      {"tile y 12", 7, "12", "(heroine tile y): tile y outside 0..11"},
      {"boss type 0", 5, "0", "(boss type)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("pack/stat/bossrush_demo.txt");
    if (c.line > 0) {
      std::ofstream out("pack/stat/bossrush_demo.txt", std::ios::binary);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 == static_cast<std::size_t>(c.line) && c.value == nullptr) break;
        out << (i + 1 == static_cast<std::size_t>(c.line) ? std::string(c.value) + "\r" : lines[i]) << "\n";
      }
    }
    // Said on the standard error with the debug log off, as a player runs.
    debugLogEnabled = false;
    testing::internal::CaptureStderr();
    EnterRush(0);
    calls.clear();
    for (int f = 0; f < 80 && gameMode == GAME_MODE_PLAY; ++f) session_.Step(1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameMode, GAME_MODE_LOGOS);
    EXPECT_EQ(bossRushActive, 0);
    EXPECT_EQ(CountCalls("LoadArea"), 0);
    EXPECT_EQ(CountCalls("DismissEnemies"), 0) << "no boss placed";
    EXPECT_EQ(CountCalls("StartBossBattle"), 0);
    std::vector<std::string> refusals;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("refused") != std::string::npos) refusals.push_back(line);
    }
    ASSERT_EQ(refusals.size(), 1u) << said;
    EXPECT_EQ(refusals[0].rfind("\"pack/stat/bossrush_demo.txt\" refused: boss rush record 0", 0), 0u) << refusals[0];
    EXPECT_NE(refusals[0].find(c.field), std::string::npos) << refusals[0];
  }
}

// The replay tool enters the rush as the start menu does, and plays it the
// same way twice.
TEST(BossRushReplay, SameTraceTwice) {
  std::string traces[2];
  ASSERT_TRUE(ReplayTwice("--frames 60 --start-mode bossrush:0", traces));
  EXPECT_EQ(traces[0], traces[1]);
  // By frame 59 she stands in the first arena (room x 10).
  const std::size_t last = traces[0].rfind("\n59,");
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(traces[0].compare(last + 1, 10, "59,2,8,10,"), 0) << traces[0].substr(last + 1, 40);
}

}  // namespace
