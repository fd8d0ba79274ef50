// Missions: the table, the list's records, the clear time's text and
// medals on their own; then missions played on the demo arenas, entered as
// a new game in play mode 3 with the mission started at mode frame 5 as the
// world rules start it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "hud/hud.h"
#include "kit/kit_core.h"
#include "kit/kit_draw_skip.h"
#include "kit/kit_text.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

// ---- on their own ----

struct Spawned {
  int type;
  int x, y;
  int id, id2;
};

std::vector<Spawned> SpawnedEnemies() {
  std::vector<Spawned> out;
  for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) {
    const EntityRecord& e = entityTable[slot];
    if (e.typeCode > 0) {
      out.push_back({e.typeCode, static_cast<int>(e.x), static_cast<int>(e.y), e.id, e.id2});
    }
  }
  return out;
}

TEST(MissionTables, PartsSetTheConditionsAndSpawnTheFight) {
  struct Case {
    int mission;
    int times[MISSION_MEDALS];
    int maxHp, difficulty, magic;
    double factor;
    int noSpawn, allowance;
    std::vector<Spawned> spawns;  // offsets from the heroine
  };
  const Case cases[] = {
      {0, {1500, 525, 291, 237, 217}, 55, 3, 0, 1.75, 0, 0, {{1117, 256, 0, 0, 0}, {1117, 384, 0, 0, 0}}},
      {7,
       {600, 135, 129, 122, 117},
       125, 5, -2, 0.155, 0, 2,
       {{1038, 640, 0, 0, 1},
        {1011, -640, 0, 0, 1},
        {1096, -192, 0, 0, 1},
        {1096, -320, 0, 0, 1},
        {1096, -448, 0, 0, 1},
        {1096, 192, 0, 0, 1},
        {1096, 320, 0, 0, 1},
        {1096, 448, 0, 0, 1}}},
      {12, {2880, 1878, 1605, 1350, 1257}, 99999, 5, 4, 155.0, 0, 0,
       {{1021, 512, 0, 0, 3}, {1021, -512, 0, 1, 3}}},
      {20, {24000, 216000, 216000, 216000, 216000}, 50, 2, -1, 1.0, 0, 0, {}},
      {39, {43200, 42000, 40800, 39600, 38400}, 999, 0, 0, 1.0, 0, 0, {{1038, 512, 0, 0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission));
    // MissionTable part 2: the table values only, not the maximum HP or the difficulty.
    std::memset(missionTimes, 0, sizeof missionTimes);
    missionMaxHp = 7;
    chosenDifficulty = saveRecord.difficulty = 9;
    missionEnemyHpFactor = -1;
    missionMagicType = 99;
    missionNoSpawn = 5;
    missionBossAllowance = 5;
    missionTimeLeft = 1;
    MissionTable(c.mission, 2);
    for (int m = 0; m < MISSION_MEDALS; ++m) EXPECT_EQ(missionTimes[m], c.times[m]) << "time " << m;
    EXPECT_EQ(missionLimit, c.times[0]);
    EXPECT_EQ(missionEnemyHpFactor, c.factor);
    EXPECT_EQ(missionMagicType, c.magic);
    EXPECT_EQ(missionNoSpawn, c.noSpawn);
    EXPECT_EQ(missionBossAllowance, c.allowance);
    EXPECT_EQ(missionMaxHp, 7);
    EXPECT_EQ(saveRecord.difficulty, 9);
    EXPECT_EQ(missionTimeLeft, 1);
    // MissionTable part 0: the same and the maximum HP, the difficulty, the time left.
    MissionTable(c.mission, 0);
    EXPECT_EQ(missionMaxHp, c.maxHp);
    EXPECT_EQ(chosenDifficulty, c.difficulty);
    EXPECT_EQ(saveRecord.difficulty, c.difficulty);
    EXPECT_EQ(missionTimeLeft, 3600);
    EXPECT_EQ(missionTimes[4], c.times[4]);
    EXPECT_EQ(missionBossAllowance, c.allowance);
    // MissionTable part 1: the room emptied, then the fight beside her.
    std::memset(entityTable, 0, sizeof(EntityRecord) * ENTITY_SLOTS);
    entityTable[HEROINE_SLOT].typeCode = 1;
    entityTable[HEROINE_SLOT].x = 10000.75;
    entityTable[HEROINE_SLOT].y = 1500;
    entityTable[40].typeCode = 1009;  // left over from the room
    entityTable[40].boss = 2;
    MissionTable(c.mission, 1);
    const std::vector<Spawned> got = SpawnedEnemies();
    ASSERT_EQ(got.size(), c.spawns.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].type, c.spawns[i].type) << "spawn " << i;
      EXPECT_EQ(got[i].x, 10000 + c.spawns[i].x) << "spawn " << i;
      EXPECT_EQ(got[i].y, 1500 + c.spawns[i].y) << "spawn " << i;
      EXPECT_EQ(got[i].id, c.spawns[i].id) << "spawn " << i;
      EXPECT_EQ(got[i].id2, c.spawns[i].id2) << "spawn " << i;
    }
    if (!got.empty()) {
      EXPECT_EQ(entityTable[FIRST_SPAWN_SLOT].typeCode, c.spawns[0].type) << "from slot 4";
    }
  }
  // Outside 0..39 nothing is touched.
  missionLimit = 123;
  MissionTable(40, 2);
  MissionTable(-1, 0);
  EXPECT_EQ(missionLimit, 123);
}

TEST(MissionTables, TimesReadAsMinutesSecondsAndHundredths) {
  struct Case {
    int frames;
    const char* text;
  };
  const Case cases[] = {{0, "00:00.00"},   {59, "00:00.98"},     {60, "00:01.00"},
                        {3599, "00:59.98"}, {216000, "60:00.00"}, {3601, "01:00.01"}};
  char text[32];
  for (const Case& c : cases) {
    FormatMissionTime(text, sizeof text, c.frames);
    EXPECT_STREQ(text, c.text) << c.frames;
  }
  struct Best {
    int stored;
    const char* text;
  };
  for (const Best& b : {Best{0, "99:59.99"}, Best{-60, "99:59.99"}, Best{60, "00:01.00"}}) {
    FormatBestTime(text, sizeof text, b.stored);
    EXPECT_STREQ(text, b.text) << b.stored;
  }
  EXPECT_STREQ(missionMedalNames[0], "  BRONZE");
  EXPECT_STREQ(missionMedalNames[2], "    GOLD");
  EXPECT_STREQ(missionMedalNames[4], " RAINBOW");
}

TEST(MissionTables, ATimeEarnsEachMedalItIsBelow) {
  const int times[MISSION_MEDALS] = {1500, 525, 291, 237, 217};  // mission 0
  struct Case {
    int frames;
    int medal;  // -1 none
  };
  const Case cases[] = {{1501, -1}, {1500, -1}, {1499, 0}, {526, 0}, {525, 0}, {524, 1}, {291, 1},
                        {290, 2},   {237, 2},   {236, 3},  {217, 3}, {216, 4}, {1, 4},   {0, -1},
                        {-5, -1}};
  for (const Case& c : cases) EXPECT_EQ(EarnedMedal(c.frames, times), c.medal) << c.frames;
}

TEST(MissionTables, RecordsAreCheckedAtBothEndsOfEachRange) {
  const std::vector<std::string> good = {"8", "10", "2", "9", "8", "9", "-10"};
  struct Case {
    int line;  // of the record, 2..8
    const char* value;
    bool ok;
  };
  const Case cases[] = {
      {2, "0", true},  {2, "15", true}, {2, "-1", false}, {2, "16", false},  // area
      {3, "0", true},  {3, "24", true}, {3, "-1", false}, {3, "25", false},  // room x
      {4, "0", true},  {4, "17", true}, {4, "-1", false}, {4, "18", false},  // room y
      {5, "0", true},  {5, "19", true}, {5, "-1", false}, {5, "20", false},  // her tile x
      {6, "0", true},  {6, "11", true}, {6, "-1", false}, {6, "12", false},  // her tile y
      {7, "0", true},  {7, "19", true}, {7, "-1", false}, {7, "20", false},  // lock tile
      // The lock (room x 10): 12800 + 32 x units + 320 inside 0..31999.
      {8, "-410", true}, {8, "-411", false}, {8, "589", true}, {8, "590", false},
      {8, "99999999999", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> numbers = good;
    numbers[c.line - 2] = c.value;
    std::string text = "mission\n";
    for (const std::string& n : numbers) text += n + "\n";
    TextSource source{text};
    MissionRecord record{};
    const ListProblem problem = ReadMissionRecord(NextLine, &source, 0, record);
    EXPECT_EQ(problem.what == nullptr, c.ok) << MissionFieldName(c.line) << " " << c.value;
    if (!c.ok) {
      EXPECT_EQ(problem.line, c.line) << MissionFieldName(c.line) << " " << c.value;
    }
  }
  // Without the lock its position is not looked at.
  TextSource unlocked{"mission\n8\n10\n2\n9\n8\n0\n2000000000\n"};
  MissionRecord record{};
  EXPECT_EQ(ReadMissionRecord(NextLine, &unlocked, 0, record).what, nullptr);
  EXPECT_EQ(record.cameraLockX, 2000000000);
}

// The demo's list has a record for every mission, the fights with enemies
// the demo has in their arenas.
TEST(MissionTables, DemoListHoldsEveryMission) {
  std::ifstream in(std::string(GAME_DEMO_DIR) + "/pack/stat/mission.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  struct Arena {
    int mission, roomX;
  };
  for (const Arena& a : {Arena{4, 11}, Arena{5, 12}, Arena{6, 13}, Arena{8, 11}, Arena{11, 10}, Arena{39, 10}}) {
    TextSource source{text.str()};
    MissionRecord record{};
    ASSERT_EQ(ReadMissionRecord(NextLine, &source, a.mission, record).what, nullptr) << a.mission;
    EXPECT_EQ(record.area, 8);
    EXPECT_EQ(record.roomX, a.roomX) << a.mission;
  }
  TextSource source{text.str()};
  MissionRecord record{};
  EXPECT_NE(ReadMissionRecord(NextLine, &source, 40, record).what, nullptr) << "forty records";
}

// ---- missions in play ----

// What the driver and the battle calls did, with the mission frame they came on.
struct Call {
  std::string name;
  double arg;
  int missionFrame;
};
std::vector<Call> calls;

void RecordCall(const char* name, const double* args, int count, bool, double) {
  calls.push_back({name, count > 0 ? args[0] : 0.0, missionFrame});
}

int CountCalls(const std::string& name, int frame = -1) {
  int n = 0;
  for (const Call& c : calls) n += c.name == name && (frame < 0 || c.missionFrame == frame);
  return n;
}

const char* const kList = "pack/stat/mission.txt";
std::string DemoList() { return std::string(GAME_DEMO_DIR) + "/" + kList; }

bool IsMissionList(const std::string& name) { return name == "mission.txt"; }

// The best time of a mission as "save/sys.dat" holds it (-1 when missing).
int FiledBestTime(int mission) {
  std::ifstream in("save/sys.dat", std::ios::binary);
  SystemRecord record{};
  if (!in.read(reinterpret_cast<char*>(&record), sizeof record)) return -1;
  return record.bestTimes[mission];
}

// One game for the suite; each test enters its mission as a new game in
// play mode 3.
class Missions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_ = new ReplaySession;
    ReplaySetup setup;
    setup.dataFolder = GAME_DEMO_DIR;
    std::string error;
    started_ = shared_->Start(setup, error) && UnshareStatFiles(IsMissionList);
    if (!started_) ADD_FAILURE() << error << " (or the list could not be copied)";
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_);
    calls.clear();
    callTraceHook = RecordCall;
    SetDrawingSkipped(true);  // the draw passes run; nothing here looks at pictures
  }
  void TearDown() override {
    callTraceHook = nullptr;
    SetDrawingSkipped(false);
    debugLogEnabled = false;
    HoldKeys(session_, "");
    std::error_code failed;
    if (started_) fs::copy_file(DemoList(), kList, fs::copy_options::overwrite_existing, failed);
    EXPECT_FALSE(failed) << "the list is put back";
  }
  // Into play as a mission game; the world rules start the mission at mode
  // frame 5.
  void EnterMission(int mission) {
    selectedMission = mission;
    StartNewGame(2, 3);
    ASSERT_EQ(playMode, 3);
    for (int f = 0; f < 60 && modeTimer < 5; ++f) session_.Step(1);
    ASSERT_EQ(modeTimer, 5);
  }
  // Steps until the mission frame is `frame` at the end of a step.
  bool StepToMissionFrame(int frame, int most = 300) {
    for (int f = 0; f < most && missionFrame != frame && missionActive == 1; ++f) session_.Step(1);
    return missionFrame == frame;
  }
  // The first enemy in slots 4..96 of the type, or -1.
  static int SlotOf(int type) {
    for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) {
      if (entityTable[slot].typeCode == type) return slot;
    }
    return -1;
  }
  static ReplaySession* shared_;
  static bool started_;
  ReplaySession& session_ = *shared_;
};
ReplaySession* Missions::shared_ = nullptr;
bool Missions::started_ = false;

TEST_F(Missions, DriverPlacesHerLocksTheRoomAndSpawnsTheFight) {
  EnterMission(8);  // boss 1012 in its arena, magic type 2 forced
  EXPECT_EQ(missionActive, 1);
  EXPECT_EQ(missionNumber, 8);
  EXPECT_EQ(saveRecord.chapter, 5);
  for (int flag : {346, 362}) EXPECT_EQ(GetEventFlag(flag), 1) << "flag " << flag;
  for (int counter : saveRecord.hexp) EXPECT_EQ(counter, 999999);
  EXPECT_EQ(missionLimit, 2100);
  EXPECT_EQ(missionMaxHp, 0) << "the maximum HP comes with the room's set-up";
  EXPECT_EQ(entityTable[HEROINE_SLOT].hp, 1) << "meanwhile the maximum is its floor";
  ASSERT_EQ(CountCalls("PlayMusic"), 1);
  EXPECT_EQ(calls.back().arg, 53);

  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.magicType = 5;
  currentArea = 7;  // so the mission's area loads
  const double placedX = 1280 * 11 + 64 * 9 + 32, placedY = 720 * 2 + 64 * 8;
  std::vector<int> frames;
  int magicBefore31 = -1;
  for (int f = 0; f < 200 && missionFrame < 38; ++f) {
    const int before = missionFrame;
    saveRecord.playTime = 500;
    session_.Step(1);
    if (missionFrame == before) continue;  // a frame the world did not step
    EXPECT_EQ(saveRecord.playTime, 1) << "held during the lead-in";
    frames.push_back(missionFrame);
    if (missionFrame == 29) magicBefore31 = heroine.magicType;
    if (missionFrame == 30) {
      EXPECT_EQ(heroine.x, placedX);
      EXPECT_NEAR(heroine.y, placedY, 1e-9);
      EXPECT_EQ(currentArea, 8);
      heroine.x -= 100;  // moved away: frame 35 places her again
    }
    if (missionFrame == 35) {
      EXPECT_NEAR(heroine.x, placedX, 20);
    }
  }
  const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 29, 30, 35, 37, 38};
  EXPECT_EQ(frames, expected) << "36 is passed within the step that sets the room up";
  EXPECT_EQ(magicBefore31, 5) << "her magic is free before frame 31";
  EXPECT_EQ(heroine.magicType, 2);
  EXPECT_EQ(CountCalls("LoadArea"), 1) << "the same area is not loaded again at 35";
  EXPECT_EQ(CountCalls("DismissEnemies", 36), 4);
  EXPECT_EQ(CountCalls("StartBossBattle", 37), 1);
  EXPECT_EQ(cameraLockX, 1280 * 11);
  EXPECT_EQ(missionMaxHp, 25);
  EXPECT_EQ(saveRecord.difficulty, 3);

  // The boss at 59, beside where she stands then; its battle at 59 and 61.
  ASSERT_TRUE(StepToMissionFrame(58));
  const double herX = heroine.x;
  session_.Step(1);
  const int boss = SlotOf(1012);
  ASSERT_EQ(boss, FIRST_SPAWN_SLOT);
  EXPECT_EQ(entityTable[boss].x, static_cast<int>(herX + 384));
  EXPECT_EQ(entityTable[boss].id2, 2);
  EXPECT_EQ(CountCalls("DismissEnemies", 59), 1);
  EXPECT_EQ(CountCalls("StartBossBattle", 59), 1);
  // The lead-in holds it at full health with its clock stopped, and her
  // out of harm's way.
  entityTable[boss].hp = 1;
  session_.Step(1);
  EXPECT_EQ(entityTable[boss].hp, entityTable[boss].maxHp);
  EXPECT_EQ(entityTable[boss].time, 80);
  EXPECT_GT(heroine.statusTimers[6], 0);
  ASSERT_TRUE(StepToMissionFrame(62));
  EXPECT_EQ(CountCalls("StartBossBattle", 61), 1);
  // Held at the lock tile while frames 61..89 run.
  EXPECT_NEAR(heroine.x, 64 * 9 + 1280 * 11, 2);
  ASSERT_TRUE(StepToMissionFrame(95));
  EXPECT_EQ(missionCleared, 0) << "the boss lives";
  EXPECT_EQ(missionTimeLeft, 2100 - 1);
  // The clock from frame 151: the time left follows the play time.
  ASSERT_TRUE(StepToMissionFrame(152));
  saveRecord.playTime = 700;
  session_.Step(1);
  EXPECT_EQ(missionTimeLeft, 2100 - 700);

  // The boss falls: the clear, the record, the system file.
  fs::remove("save/sys.dat");
  systemRecord.bestTimes[8] = 0;
  DefeatEntity(boss);
  session_.Step(1);
  EXPECT_GE(missionCleared, 1);
  EXPECT_EQ(worldHeld, 1);
  // The world rules counted the play time on to 701 in the step after it
  // was set; the clear records one more.
  EXPECT_EQ(systemRecord.bestTimes[8], 702);
  EXPECT_EQ(saveRecord.en, -99999);
  EXPECT_EQ(FiledBestTime(8), 702);
}

// A clear on a damaged best time; the table of stored times.
TEST_F(Missions, ClearRecordsOnlyABetterTimeAndAlwaysWritesTheSystemFile) {
  EnterMission(4);
  ASSERT_TRUE(StepToMissionFrame(160));  // past the lead-in's hold of the play time
  struct Case {
    const char* name;
    int stored, playTime;
    int best;  // after the clear
    bool record;
  };
  const Case cases[] = {
      {"none stored", 0, 800, 801, true},
      {"better", 900, 800, 801, true},
      {"equal", 801, 800, 801, false},
      {"worse", 700, 800, 700, false},
      {"stored negative", -5, 800, 801, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DismissEnemies(4);
    missionCleared = 0;
    worldHeld = 0;
    saveRecord.en = 0;
    saveRecord.playTime = c.playTime;
    systemRecord.bestTimes[4] = c.stored;
    fs::remove("save/sys.dat");
    UpdateChallengeMode();
    EXPECT_EQ(missionCleared, 1);
    EXPECT_EQ(systemRecord.bestTimes[4], c.best);
    EXPECT_EQ(saveRecord.en, c.record ? -99999 : 0);
    EXPECT_EQ(FiledBestTime(4), c.best) << "written at every clear";
  }
}

TEST_F(Missions, ClearWaitsForTheLastBossButMissionSevenLeavesTwo) {
  struct Case {
    int mission;
    int alive;
    bool cleared;
  };
  const Case cases[] = {{8, 1, false}, {8, 0, true}, {7, 3, false}, {7, 2, true}};
  EnterMission(8);
  ASSERT_TRUE(StepToMissionFrame(80));
  for (const Case& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission) + ", " + std::to_string(c.alive) + " alive");
    missionNumber = c.mission;
    MissionTable(c.mission, 2);
    DismissEnemies(4);
    for (int i = 0; i < 4; ++i) {
      const int slot = SpawnEntity(1009, 100 * i, 0, FIRST_SPAWN_SLOT);
      ASSERT_GE(slot, FIRST_SPAWN_SLOT);
      entityTable[slot].active = 1;
      entityTable[slot].boss = 1;
      if (i >= c.alive) entityTable[slot].defeat = 1;
    }
    entityTable[FIRST_SPAWN_SLOT + 3].hp = 0;  // no HP left counts as fallen too
    missionCleared = 0;
    worldHeld = 0;
    missionFrame = 100;
    UpdateChallengeMode();
    EXPECT_EQ(CountLiveBosses(), c.alive);
    EXPECT_EQ(missionCleared == 1, c.cleared);
  }
}

TEST_F(Missions, TimeOutDownsHerAndTheFailureCardCountsDown) {
  EnterMission(4);
  ASSERT_TRUE(StepToMissionFrame(160));
  ASSERT_GE(CountLiveBosses(), 1);
  saveRecord.playTime = 2701;
  session_.Step(1);
  EXPECT_EQ(entityTable[HEROINE_SLOT].hp, 0);
  EXPECT_LT(missionTimeLeft, 0);
  std::vector<int> counts;
  for (int f = 0; f < 3; ++f) {
    session_.Step(1);
    counts.push_back(missionCleared);
  }
  EXPECT_LT(counts[0], 0);
  EXPECT_EQ(counts[1], counts[0] - 1);
  EXPECT_EQ(counts[2], counts[1] - 1);
  EXPECT_EQ(systemRecord.bestTimes[4] == 2702, false) << "no record for a time-out";
}

TEST_F(Missions, ResultAsksAndYesStartsTheSameMissionNoLeavesForTheMenu) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "YES" : "NO");
    EnterMission(4);
    ASSERT_TRUE(StepToMissionFrame(100));
    DismissEnemies(4);
    session_.Step(1);
    ASSERT_GE(missionCleared, 1);
    // CONFIRM does nothing for 120 frames; after that it skips to the end.
    for (int f = 0; f < 300 && missionCleared < 100; ++f) session_.Step(1);
    PressKey(session_, "JUMP");
    EXPECT_LT(missionCleared, 1000);
    for (int f = 0; f < 300 && missionCleared < 130; ++f) session_.Step(1);
    ASSERT_EQ(missionCleared, 130);
    PressKey(session_, "JUMP");
    EXPECT_EQ(missionCleared, 99999);
    session_.Step(1);
    EXPECT_EQ(questionBox.id, 0);
    session_.Step(1);
    EXPECT_EQ(missionCleared, 100001);
    EXPECT_EQ(questionBox.id, 1);
    session_.Step(40);
    EXPECT_EQ(missionCleared, 100005) << "held while the question is open";
    if (!yes) PressKey(session_, "DOWN");
    session_.Step(20);
    PressKey(session_, "JUMP");
    for (int f = 0; f < 200 && gameMode == GAME_MODE_PLAY && missionActive == 1; ++f) session_.Step(1);
    if (yes) {
      EXPECT_EQ(gameMode, GAME_MODE_PLAY);
      EXPECT_EQ(missionActive, 0);
      EXPECT_EQ(modeTimer, 0);
      EXPECT_EQ(playMode, 3);
      EXPECT_EQ(selectedMission, 4);
      for (int f = 0; f < 60 && modeTimer < 5; ++f) session_.Step(1);
      EXPECT_EQ(missionNumber, 4) << "the world rules start it again at mode frame 5";
      EXPECT_EQ(missionActive, 1);
      EXPECT_EQ(missionCleared, 0);
    } else {
      EXPECT_EQ(gameMode, GAME_MODE_MAIN_MENU);
      EXPECT_EQ(missionActive, 0);
      EXPECT_EQ(mainMenuPage, 4);
      EXPECT_EQ(missionNumber, 4);
      session_.Step(1);
      EXPECT_EQ(mainMenuPage, 8) << "the options page shows";
    }
  }
}

TEST_F(Missions, UnusableMissionIsAbandonedForTheMenuWithOneLogLine) {
  std::ifstream in(DemoList(), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 16u);
  struct Case {
    const char* name;
    int mission;
    int line;           // of mission 1's record (1-based), 0 to keep
    const char* value;  // nullptr: the file ends before that line
    const char* logged;
  };
  const Case cases[] = {
      {"missing file", 1, -1, nullptr, "the file is missing"},
      {"short file", 1, 6, nullptr, "record 1, line 6 (heroine tile y): missing"},
      {"area 16", 1, 2, "16", "record 1, line 2 (area): area outside 0..15"},
      {"mission 40", 40, 0, nullptr, "mission 40 outside 0..39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(kList);
    if (c.line >= 0) {
      std::ofstream out(kList, std::ios::binary);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool spoiled = c.line > 0 && i == 8 + static_cast<std::size_t>(c.line) - 1;
        if (spoiled && c.value == nullptr) break;
        out << (spoiled ? std::string(c.value) + "\r" : lines[i]) << "\n";
      }
    }
    // Said on the standard error with the debug log off, as a player runs.
    debugLogEnabled = false;
    testing::internal::CaptureStderr();
    selectedMission = c.mission;
    StartNewGame(2, 3);
    calls.clear();
    // The world rules start the mission at mode frame 5.
    for (int f = 0; f < 80 && gameMode == GAME_MODE_PLAY; ++f) session_.Step(1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameMode, GAME_MODE_MAIN_MENU);
    EXPECT_EQ(missionActive, 0);
    EXPECT_EQ(missionNumber, c.mission);
    EXPECT_EQ(CountCalls("LoadArea"), 0);
    EXPECT_EQ(CountCalls("DismissEnemies"), 0) << "nothing placed";
    EXPECT_EQ(CountCalls("StartBossBattle"), 0);
    std::vector<std::string> refusals;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("mission") != std::string::npos) refusals.push_back(line);
    }
    ASSERT_EQ(refusals.size(), 1u) << said;
    EXPECT_NE(refusals[0].find(c.logged), std::string::npos) << refusals[0];
  }
}

TEST_F(Missions, MedalOutsideItsRangeDrawsNothing) {
  SetDrawingSkipped(false);
  SetKitTrace(true);
  struct Case {
    int medal;
    bool drawn;
  };
  for (const Case& c : {Case{-1, false}, Case{5, false}, Case{0, true}, Case{4, true}}) {
    TakeKitTrace();
    DrawMedal(640, 360, 1.0, c.medal, 255, 1);
    EXPECT_EQ(TakeKitTrace().empty(), !c.drawn) << c.medal;
  }
  SetKitTrace(false);
}

// The replay tool enters a mission game as the tests do, the same way twice;
// the mission itself starts once the world rules call it.
// Mission 4 from the replay tool: the boss in its arena falls to the hammer
// and the shots she fires from where the mission sets her down, the mission
// clears and its result shows; the same trace twice.
TEST(MissionReplay, PlaysMissionFourToItsClearSameTraceTwice) {
  const std::string script = (fs::temp_directory_path() / ("mission4_" + std::to_string(getpid()) + ".txt")).string();
  {
    std::ofstream out(script);
    out << "# expect: 100-200 foes = 1       the boss in the arena\n"
           "# expect: 0-end min hp > 0       she never falls\n"
           "# expect: end foes = 0           the boss defeated: the mission clears\n";
    for (int f = 240; f < 2000; f += 12) out << f << "-" << f + 2 << " HAMMER\n" << f + 6 << "-" << f + 8 << " SHOOT\n";
  }
  std::string traces[2];
  const bool ran = ReplayTwice("--frames 2100 --start-mode mission:4 --input '" + script + "' --check", traces);
  fs::remove(script);
  ASSERT_TRUE(ran) << "the run failed or an expectation did not hold";
  const std::string bad = std::string("'") + GAME_TOOLS_DIR + "/replay' '" + GAME_DEMO_DIR +
                          "' --frames 1 --start-mode mission:40 2> /dev/null > /dev/null";
  const int status = std::system(bad.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "mission 40 is refused";
  EXPECT_FALSE(traces[0].empty());
  EXPECT_EQ(traces[0], traces[1]);
}

}  // namespace
