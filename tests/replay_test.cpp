// Replays: the input scripts, the kit's replay hooks, the replay tool, the
// session the in-game tests play through, and the way into play it takes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "frontend/frontend.h"
#include "input_driver.h"
#include "kit/kit.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"

namespace {

// The demo's start tile (column 394, row 177 of area 8, in the room where a
// new story's opening begins) in world pixels.
constexpr double kStartX = 25216, kStartY = 11328;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs the replay tool; its exit status, with its standard error in errors.
int RunReplayTool(const std::string& arguments, std::string& errors, const std::string& errorFile) {
  const std::string command =
      std::string("'") + GAME_TOOLS_DIR + "/replay' " + arguments + " 2> '" + errorFile + "' > /dev/null";
  const int status = std::system(command.c_str());
  errors = ReadFile(errorFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ReplaySetup DemoSetup() {
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  return setup;
}

// ---- the input scripts ----

struct ScriptCase {
  const char* name;
  const char* text;
  bool ok;
  const char* error;      // the whole message for a bad script
  int frame;              // for a good one: a frame and the actions held there
  std::uint32_t actions;
};

TEST(ReplayScript, ParsesSpansAndNamesTheBadLine) {
  constexpr std::uint32_t kJump = 1u << ACTION_JUMP, kRight = 1u << ACTION_RIGHT, kLeft = 1u << ACTION_LEFT,
                          kPause = 1u << ACTION_PAUSE, kMagicLeft = 1u << ACTION_MAGIC_LEFT;
  const ScriptCase cases[] = {
      {"a span holds its actions on both ends", "10-20 RIGHT,JUMP\n", true, "", 20, kRight | kJump},
      {"one frame", "7 PAUSE\n", true, "", 7, kPause},
      {"nothing past the span", "10-20 RIGHT\n", true, "", 21, 0},
      {"overlapping spans add up", "0-9 LEFT\n5 MAGIC_LEFT # trailing comment\n", true, "", 5, kLeft | kMagicLeft},
      {"comments and blank lines", "# walk\n\n  3 JUMP\n", true, "", 3, kJump},
      {"unknown action", "0-3 RIGHT\n\n4 FLY\n", false, "s:3: unknown action \"FLY\"", 0, 0},
      {"span backwards", "9-3 LEFT\n", false, "s:1: span \"9-3\" ends before it starts", 0, 0},
      {"negative frame", "-1 LEFT\n", false, "s:1: bad frame span \"-1\" (FROM or FROM-TO, frames from 0)", 0, 0},
      {"no action", "# x\n12\n", false, "s:2: no action after the frames", 0, 0},
      {"empty name in the list", "1 LEFT,,JUMP\n", false, "s:1: unknown action \"\"", 0, 0},
      {"lower case is not a name", "1 jump\n", false, "s:1: unknown action \"jump\"", 0, 0},
      // Expectations are read with the script: a bad one is named like a bad span.
      {"expectation: too few words", "# expect: 10 x =\n", false,
       "s:1: an expectation is FRAMES [max|min|delta|changes] COLUMN OP NUMBER [remark]", 0, 0},
      {"expectation: a measure without the rest", "1 LEFT\n# expect: 10 max x >\n", false,
       "s:2: an expectation is FRAMES [max|min|delta|changes] COLUMN OP NUMBER [remark]", 0, 0},
      {"expectation: bad span", "# expect: 10-x x = 1\n", false, "s:1: bad frame span \"10-x\" (F, F-T or F-end)",
       0, 0},
      {"expectation: end cannot start a span", "# expect: end-20 x = 1\n", false,
       "s:1: bad frame span \"end-20\" (F, F-T or F-end)", 0, 0},
      {"expectation: span backwards", "# expect: 9-3 x = 1\n", false, "s:1: span \"9-3\" ends before it starts", 0,
       0},
      {"expectation: unknown comparison", "# expect: 3 x == 1\n", false,
       "s:1: unknown comparison \"==\" (= != < <= > >=)", 0, 0},
      {"expectation: not a number", "# expect: 3 max x > 1e999\n", false, "s:1: bad number \"1e999\"", 0, 0},
  };
  for (const ScriptCase& c : cases) {
    ReplayScript script;
    std::string error;
    EXPECT_EQ(ParseReplayScript(c.text, "s", script, error), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(script.ActionsAt(c.frame), c.actions) << c.name;
    } else {
      EXPECT_EQ(error, c.error) << c.name;
    }
  }
}

// A trace of three columns over frames 10..14 to judge expectations by.
const char kHeader[] = "frame,x,room";
const std::vector<std::string> kRows = {"10,0.000,0", "11,5.500,0", "12,9.000,1", "13,9.000,1", "14,4.000,2"};

struct ExpectationCase {
  const char* name;
  const char* line;     // after "# expect: "
  const char* failure;  // what the check says after "s:1: expect: <line>: ", "" when it holds
};

TEST(ReplayExpectations, JudgeTheTraceOverTheirSpans) {
  const ExpectationCase cases[] = {
      {"every frame of a span", "10-13 room <= 1", ""},
      {"every frame: the first that fails is named", "10-14 room < 2", "on frame 14 room is 2"},
      {"one frame", "12 x = 9", ""},
      {"end is the last frame", "end x = 4", ""},
      {"end fails with its value", "end x >= 5", "on frame 14 x is 4"},
      {"up to the end", "12-end x != 0", ""},
      {"max", "10-14 max x > 8.5", ""},
      {"max fails with its value", "10-11 max x >= 6", "it is 5.5"},
      {"min", "11-end min x = 4", ""},
      {"delta: last less first", "10-14 delta x = 4", ""},
      {"delta fails with both ends", "11-13 delta x < 0", "it is 3.5 (5.5 to 9)"},
      {"changes counts frame-to-frame differences", "10-end changes room = 2", ""},
      {"changes fails with its count", "10-12 changes room = 0", "it changes 1 times"},
      {"a remark after the number", "10 x = 0 she starts at the edge", ""},
      {"a column the trace lacks", "10 y = 0", "the trace has no column \"y\""},
      {"a frame past the replay", "10-15 x >= 0", "the replay holds frames 10..14 only"},
      {"a frame before the replay", "9 x >= 0", "the replay holds frames 10..14 only"},
  };
  for (const ExpectationCase& c : cases) {
    ReplayScript script;
    std::string error;
    ASSERT_TRUE(ParseReplayScript(std::string("# expect: ") + c.line + "\n", "s", script, error)) << c.name << error;
    ASSERT_EQ(script.expectations.size(), 1u) << c.name;
    const std::vector<std::string> failures = CheckReplayExpectations(script.expectations, "s", kHeader, kRows);
    if (c.failure[0] == '\0') {
      EXPECT_TRUE(failures.empty()) << c.name << ": " << (failures.empty() ? "" : failures[0]);
    } else {
      ASSERT_EQ(failures.size(), 1u) << c.name;
      EXPECT_EQ(failures[0], std::string("s:1: expect: ") + c.line + ": " + c.failure) << c.name;
    }
  }
}

TEST(ReplayExpectations, OnlyExpectCommentsAreExpectations) {
  // A comment that does not start with "expect:" is only a comment, and an
  // expectation may follow a span on its line.
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(ParseReplayScript("# we expect: nothing\n5 JUMP # expect: 9 y < 0\n", "s", script, error)) << error;
  ASSERT_EQ(script.expectations.size(), 1u);
  EXPECT_EQ(script.expectations[0].line, 2);
  EXPECT_EQ(script.ActionsAt(5), 1u << ACTION_JUMP);
}

// ---- the hooks ----

TEST(RandomIntQueue, ReplacesResultsButKeepsTheGeneratorsCourse) {
  SeedRandomGenerator(5);
  const int plain[4] = {RandomInt(0, 99), RandomInt(0, 99), RandomInt(0, 99), RandomInt(0, 99)};
  SeedRandomGenerator(5);
  QueueRandomIntResult(-7);
  QueueRandomIntResult(12345);
  EXPECT_EQ(QueuedRandomIntResults(), 2);
  EXPECT_EQ(RandomInt(0, 99), -7);
  EXPECT_EQ(RandomInt(0, 99), 12345);
  // The queued draws still drew: the third is the generator's third.
  EXPECT_EQ(RandomInt(0, 99), plain[2]);
  EXPECT_EQ(RandomInt(0, 99), plain[3]);
  EXPECT_EQ(GetRandomDrawCount(), 4u);
  QueueRandomIntResult(1);
  ClearRandomIntQueue();
  EXPECT_EQ(QueuedRandomIntResults(), 0);
}

TEST(ReplayHooks, FedKeysDriveActionsAndShutOutThePlayersKeyboard) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  configRecord.keyCodes[ACTION_JUMP] = 44;    // Z
  configRecord.keyCodes[ACTION_RIGHT] = 205;  // right arrow
  configRecord.keyCodes[ACTION_LEFT] = 203;
  SetInputFeed(true);
  SetKey(SDL_SCANCODE_Z, true);  // a real key press arrives meanwhile
  PumpInput();
  EXPECT_FALSE(IsActionDown(0, ACTION_JUMP, 0)) << "the platform's keys are shut out while fed";
  std::uint8_t keys[256] = {};
  keys[205] = 1;  // right arrow
  FeedKeyStates(keys);
  EXPECT_TRUE(IsActionDown(0, ACTION_RIGHT, 0));
  EXPECT_TRUE(IsActionDown(3, ACTION_RIGHT, 0)) << "the keyboard counts for every player";
  EXPECT_FALSE(IsActionDown(0, ACTION_LEFT, 0));
  SetInputFeed(false);
  EXPECT_FALSE(IsActionDown(0, ACTION_RIGHT, 0)) << "switching the feed off releases the keys";
}

TEST(ReplayHooks, FrameClockCountsPresentedFrames) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  SetFrameClock(true);
  EXPECT_EQ(GetMillisecondCount(), 0);
  const int expected[] = {16, 33, 50, 66, 83, 100};
  for (int ms : expected) {
    PresentBackBuffer();
    EXPECT_EQ(GetMillisecondCount(), ms);
  }
  EXPECT_EQ(GetKitClockNanoseconds(), 100000000);
  SetFrameClock(false);
}

// ---- the replay tool ----

struct ToolFailure {
  const char* name;
  std::string arguments;
  std::string message;
  bool withUsage = false;  // the usage follows the message
};

// A pid no process has: a child that has ended and been waited for.
pid_t EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST(ReplayTool, RefusesBadInputWithStatusTwoAndOneLine) {
  ScratchFolder scratch;
  scratch.Write("bad.txt", "0-10 RIGHT\n# fine so far\n12 RIGHT;JUMP\n");
  SaveRecord record = saveTemplate;
  record.version = SAVE_VERSION;
  const std::string sound(reinterpret_cast<const char*>(&record), sizeof record);
  scratch.Write("empty.sav", "");
  scratch.Write("truncated.sav", sound.substr(0, 1000));
  std::string noise(sizeof record, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
  scratch.Write("noise.sav", noise);
  record.area = 16;
  scratch.Write("area16.sav", std::string(reinterpret_cast<const char*>(&record), sizeof record));
  record.area = -1;
  scratch.Write("area-1.sav", std::string(reinterpret_cast<const char*>(&record), sizeof record));
  record.area = 8;
  record.playerX = 2000000000;
  scratch.Write("far.sav", std::string(reinterpret_cast<const char*>(&record), sizeof record));
  // The scratch copy of a replay whose process is gone goes at the next
  // start; one of a running process stays.
  const std::string temp = std::filesystem::temp_directory_path().string();
  const std::string stale = temp + "/velmora-replay-" + std::to_string(EndedProcessId()) + "-test";
  const std::string live = temp + "/velmora-replay-" + std::to_string(getpid()) + "-test";
  std::filesystem::create_directories(stale + "/data");
  std::filesystem::create_directories(live);
  const std::string demo = std::string("'") + GAME_DEMO_DIR + "'";
  const ToolFailure cases[] = {
      {"a bad script line", demo + " --frames 5 --input bad.txt",
       "replay: bad.txt:3: unknown action \"RIGHT;JUMP\"\n"},
      {"a missing data folder", "'" + scratch.path() + "/nowhere' --frames 5",
       "replay: no game data folder at \"" + scratch.path() +
           "/nowhere\" (it must hold pack or pack.murlen and data)\n"},
      {"a missing saved game", demo + " --frames 5 --save nothing.sav",
       "replay: cannot read the saved game \"nothing.sav\"\n"},
      {"a check without a script", demo + " --frames 5 --check", "replay: --check needs an input script (--input)\n",
       true},
      {"an empty saved game", demo + " --frames 5 --save empty.sav",
       "replay: the saved game \"empty.sav\" cannot be played: not one saved game long\n"},
      {"a truncated saved game", demo + " --frames 5 --save truncated.sav",
       "replay: the saved game \"truncated.sav\" cannot be played: not one saved game long\n"},
      {"noise of the right size", demo + " --frames 5 --save noise.sav",
       "replay: the saved game \"noise.sav\" cannot be played: wrong version\n"},
      {"area 16", demo + " --frames 5 --save area16.sav",
       "replay: the saved game \"area16.sav\" cannot be played: area outside 0..15\n"},
      {"area -1", demo + " --frames 5 --save area-1.sav",
       "replay: the saved game \"area-1.sav\" cannot be played: area outside 0..15\n"},
      {"a heroine far outside the map", demo + " --frames 5 --save far.sav",
       "replay: the saved game \"far.sav\" cannot be played: heroine outside the area's 32000 x 12800 pixels\n"},
  };
  for (const ToolFailure& c : cases) {
    std::string errors;
    EXPECT_EQ(RunReplayTool(c.arguments, errors, scratch.path() + "/errors"), 2) << c.name;
    if (c.withUsage) {
      EXPECT_EQ(errors.substr(0, c.message.size()), c.message) << c.name;
      EXPECT_EQ(errors.find("usage: replay", c.message.size()), c.message.size()) << c.name;
    } else {
      EXPECT_EQ(errors, c.message) << c.name;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(live));
  std::filesystem::remove_all(live);
}

// A script's expectations, checked: those that do not hold are named and
// the status is 3.
TEST(ReplayTool, ChecksTheScriptsExpectations) {
  ScratchFolder scratch;
  scratch.Write("claims.txt",
                "# expect: 0-end mode = 2   in play throughout\n"
                "# expect: end mode = 9\n"
                "# expect: 0-end changes area = 1\n");
  std::string errors;
  const std::string demo = std::string("'") + GAME_DEMO_DIR + "'";
  EXPECT_EQ(RunReplayTool(demo + " --frames 3 --input claims.txt --check", errors, "errors"), 3) << errors;
  EXPECT_EQ(errors.find("replay: claims.txt:1:"), std::string::npos) << errors;
  EXPECT_NE(errors.find("replay: claims.txt:2: expect: end mode = 9: on frame 2 mode is 2\n"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("replay: claims.txt:3: expect: 0-end changes area = 1: it changes 0 times\n"),
            std::string::npos)
      << errors;
}

TEST(ReplayTool, SameArgumentsGiveTheSameTraceAndShot) {
  ScratchFolder scratch;
  const std::string arguments = std::string("'") + GAME_DEMO_DIR + "' --frames 90 --input '" + GAME_DEMO_DIR +
                                "/replays/walk.txt' --shot 89:";
  std::string errors;
  const std::string demoSlot = std::string(GAME_DEMO_DIR) + "/save/save0.sav";
  const std::string demoSlotBytes = ReadFile(demoSlot);
  ASSERT_EQ(RunReplayTool(arguments + "a.png --trace a.csv", errors, "errors"), 0) << errors;
  ASSERT_EQ(RunReplayTool(arguments + "b.png --trace b.csv", errors, "errors"), 0) << errors;
  const std::string first = scratch.Read("a.csv");
  EXPECT_EQ(first, scratch.Read("b.csv"));
  EXPECT_EQ(scratch.Read("a.png"), scratch.Read("b.png"));
  // Without a shot nothing is rasterised; the draw passes still run, and the
  // trace is the drawn one's.
  const std::string undrawn = std::string("'") + GAME_DEMO_DIR + "' --frames 90 --input '" + GAME_DEMO_DIR +
                              "/replays/walk.txt' --trace c.csv";
  ASSERT_EQ(RunReplayTool(undrawn, errors, "errors"), 0) << errors;
  EXPECT_EQ(first, scratch.Read("c.csv"));
  // A header, 90 rows, the hash; the heroine on her start tile from mode frame 5.
  std::vector<std::string> lines;
  std::istringstream rows(first);
  for (std::string line; std::getline(rows, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 92u);
  EXPECT_EQ(lines[0].rfind("frame,mode,area,roomX,roomY,x,y,", 0), 0u);
  // (The room change the camera starts on entering play holds the mode
  // frames for its ten frames first.)
  // Placed on the start tile (column 394, row 177) and stepped by the entity
  // pass of the same frame, she stays within the tile's row.
  auto onStartTile = [](const std::string& row) {
    std::vector<std::string> cells;
    std::istringstream fields(row);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    if (cells.size() < 7 || cells[1] != "2" || cells[2] != "8" || std::atof(cells[5].c_str()) != kStartX) return false;
    const double y = std::atof(cells[6].c_str());
    return y >= kStartY && y < kStartY + 64;
  };
  size_t placed = 1;
  while (placed < lines.size() && !onStartTile(lines[placed])) ++placed;
  EXPECT_LE(placed, 20u) << "the heroine is on her start tile soon after play begins";
  EXPECT_EQ(lines[91].rfind("hash,", 0), 0u);
  EXPECT_NE(errors.find("logic"), std::string::npos) << "the timing report";
  // Nothing was written into the data folder: its save folder holds the
  // demo's slot 0 alone, unchanged.
  EXPECT_EQ(ReadFile(demoSlot), demoSlotBytes);
  int saveFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GAME_DEMO_DIR) + "/save")) {
    saveFiles += 1;
    EXPECT_EQ(entry.path().filename(), "save0.sav");
  }
  EXPECT_EQ(saveFiles, 1);
}

// ---- the session and the way into play ----

TEST(ReplaySession, SameSeedSameFramesOtherSeedDiffersOnlyOnceDrawn) {
  struct Run {
    std::vector<std::string> rows;
    std::vector<std::uint64_t> draws;  // numbers drawn by the end of each frame
    int nextDraw = 0;
  };
  auto play = [](std::uint32_t seed) {
    Run run;
    ReplaySetup setup = DemoSetup();
    setup.seed = seed;
    ReplaySession session;
    std::string error;
    EXPECT_TRUE(session.Start(setup, error)) << error;
    EXPECT_TRUE(session.SetScript(ReadFile(std::string(GAME_DEMO_DIR) + "/replays/walk.txt"), error)) << error;
    session.RecordTrace(true);
    for (int f = 0; f < 80; ++f) {
      session.Step(1);
      run.draws.push_back(GetRandomDrawCount());
    }
    run.rows = session.trace();
    run.nextDraw = GetRandomInteger(1 << 30);
    return run;
  };
  const Run first = play(1), again = play(1), other = play(7);
  // (The closing hash also covers counters no world reset clears, which a
  // second game in one process inherits; the tool's test compares it.)
  EXPECT_EQ(first.rows, again.rows);
  EXPECT_EQ(first.nextDraw, again.nextDraw);
  EXPECT_NE(first.nextDraw, other.nextDraw) << "the seed reaches the generator";
  ASSERT_EQ(other.rows.size(), first.rows.size());
  for (size_t f = 0; f < first.rows.size() && first.draws[f] == 0 && other.draws[f] == 0; ++f) {
    EXPECT_EQ(first.rows[f], other.rows[f]) << "frame " << f << " drew nothing, yet the seed changed it";
  }
}

// Each session starts as a new program would: an earlier game in this
// process leaves its settings record behind (a display restart it marked, a
// resolution, its options), and a session reads no settings file of its own.
TEST(ReplaySession, StartsFromTheSettingsOfAFreshProgram) {
  configRecord.options[OPTION_RESTART_PENDING] = 1;
  configRecord.options[OPTION_RESOLUTION] = 2;
  configRecord.options[OPTION_ALWAYS_RUN] = 1;
  configRecord.options[0] = 7;
  configRecord.remapped = 1;
  ReplaySession session;
  std::string error;
  ASSERT_TRUE(session.Start(DemoSetup(), error)) << error;
  // The session runs in its own folder, which holds no settings file.
  EXPECT_FALSE(std::filesystem::exists("save/config.dat")) << "no display restart was carried out";
  EXPECT_EQ(screenWidth, 1280);
  const ConfigRecord started = configRecord;
  configRecord = ConfigRecord{};
  ReadConfig(0);
  EXPECT_EQ(std::memcmp(&started, &configRecord, sizeof started), 0) << "a first start's record";
}

// Steps until play reaches mode frame n: the room change that the camera
// starts on entering play holds the world (and the mode frames) meanwhile.
void StepToModeFrame(ReplaySession& session, int n) {
  for (int f = 0; f < 60 && gameMode == GAME_MODE_PLAY && modeTimer < n; ++f) session.Step(1);
}

// Steps until the game mode leaves `mode` (at most limit frames).
void StepWhileMode(ReplaySession& session, int mode, int limit) {
  for (int f = 0; f < limit && gameMode == mode; ++f) session.Step(1);
}

// The presses of the way into play through the real menus: JUMP leaves the
// title on frame 1, the start menu runs from frame 82; JUMP there confirms
// STORY MODE, DOWN twice and JUMP takes LOAD GAME.
constexpr const char* kStoryMode = "1 JUMP\n90 JUMP\n";
constexpr const char* kLoadGame = "1 JUMP\n90 DOWN\n100 DOWN\n110 JUMP\n";

// A saved game in the field of area 8, at HARD difficulty.
SaveRecord SavedGameInTheField() {
  SaveRecord record{};
  record.version = SAVE_VERSION;
  record.area = 8;
  record.playerX = 3000;
  record.playerY = 1600;
  record.playerType = 1;
  record.hp = 37;
  record.facing = 0;
  record.difficulty = 4;
  return record;
}

TEST(WayIntoPlay, StoryModeFromTheTitleStartsANewGameAtNormalOnTheStartTile) {
  // A saved game in slot 0 changes nothing for a new game.
  const SaveRecord record = SavedGameInTheField();
  ReplaySetup setup = DemoSetup();
  setup.startAtTitle = true;
  setup.saveRecord = &record;
  ReplaySession session;
  std::string error;
  ASSERT_TRUE(session.Start(setup, error)) << error;
  ASSERT_TRUE(session.SetScript(kStoryMode, error));
  loadSaveOnStart = 1;  // stale values the new game must clear
  playMode = 2;
  session.Step(81);
  EXPECT_EQ(gameMode, GAME_MODE_TITLE) << "the title's press and white fade take 80 frames";
  session.Step(1);
  EXPECT_EQ(gameMode, GAME_MODE_START_MENU);
  StepWhileMode(session, GAME_MODE_START_MENU, 200);
  EXPECT_EQ(session.frame(), 246) << "play begins 155 frames after the confirmation";
  EXPECT_EQ(gameMode, GAME_MODE_PLAY);
  EXPECT_EQ(chosenDifficulty, 2);
  EXPECT_EQ(saveRecord.difficulty, 2);
  EXPECT_EQ(playMode, 0);
  EXPECT_EQ(loadSaveOnStart, 0);
  StepToModeFrame(session, 4);
  EXPECT_EQ(modeTimer, 4);
  EXPECT_EQ(entityTable[0].x, 0);
  StepToModeFrame(session, 5);
  EXPECT_EQ(modeTimer, 5);
  EXPECT_EQ(entityTable[0].x, kStartX);
  // Placed on the start tile, then stepped by the entity pass of the same
  // frame: she is still within the tile's row.
  EXPECT_GE(entityTable[0].y, kStartY);
  EXPECT_LT(entityTable[0].y, kStartY + 64);
  EXPECT_EQ(entityTable[0].hp, 50);
  EXPECT_EQ(currentArea, 8);
}

struct TitleCase {
  const char* name;
  bool saveInSlot0;
  const char* script;
  int mode;           // once the menus are through
  int loadSaveOnStart;
  double x;           // the heroine's x after mode frame 5 (0: never placed)
  int hp;
};

TEST(WayIntoPlay, LoadGameInTheStartMenuLoadsSlotZeroAtModeFrameFive) {
  const SaveRecord record = SavedGameInTheField();
  const TitleCase cases[] = {
      {"LOAD GAME with slot 0 loads it", true, kLoadGame, GAME_MODE_PLAY, 1, 3000, 37},
      {"LOAD GAME without slot 0 stays in the start menu", false, kLoadGame, GAME_MODE_START_MENU, 0, 0, 50},
      {"nothing pressed stays at the title", true, "", GAME_MODE_TITLE, 0, 0, 50},
  };
  for (const TitleCase& c : cases) {
    ReplaySetup setup = DemoSetup();
    setup.startAtTitle = true;
    if (c.saveInSlot0) setup.saveRecord = &record;
    loadSaveOnStart = 0;  // as at the program's start
    ReplaySession session;
    std::string error;
    ASSERT_TRUE(session.Start(setup, error)) << error;
    // The demo's own slot 0 goes when the case has none.
    if (!c.saveInSlot0) std::filesystem::remove(session.folder() + "/save/save0.sav");
    ASSERT_TRUE(session.SetScript(c.script, error));
    session.Step(111);  // LOAD GAME is taken on frame 110 and leaves at once
    EXPECT_EQ(gameMode, c.mode) << c.name;
    EXPECT_EQ(loadSaveOnStart, c.loadSaveOnStart) << c.name;
    if (c.mode == GAME_MODE_PLAY) {
      StepToModeFrame(session, 4);
      EXPECT_EQ(modeTimer, 4) << c.name;
      EXPECT_EQ(entityTable[0].x, 0) << c.name << ": nothing read or placed before mode frame 5";
      StepToModeFrame(session, 5);
    } else {
      session.Step(5);
    }
    EXPECT_EQ(entityTable[0].x, c.x) << c.name;
    EXPECT_EQ(entityTable[0].hp, c.hp) << c.name;
    if (c.loadSaveOnStart) {
      EXPECT_EQ(entityTable[0].y, 1600) << c.name;
      EXPECT_EQ(saveRecord.difficulty, 4) << c.name;
      EXPECT_EQ(saveSlot, 0) << c.name;
    }
  }
}

// On a fresh clone the start menu's LOAD GAME reaches play from the demo's
// own slot 0: the field's start, armed for a fight.
TEST(WayIntoPlay, LoadGameReachesTheDemosOwnSlotZero) {
  ReplaySetup setup = DemoSetup();
  setup.startAtTitle = true;
  loadSaveOnStart = 0;
  ReplaySession session;
  std::string error;
  ASSERT_TRUE(session.Start(setup, error)) << error;
  ASSERT_TRUE(session.SetScript(kLoadGame, error));
  session.Step(111);
  ASSERT_EQ(gameMode, GAME_MODE_PLAY);
  StepToModeFrame(session, 5);
  EXPECT_EQ(entityTable[0].x, 6592) << "the field's start";
  EXPECT_EQ(saveRecord.chapter, 3);
  EXPECT_GT(saveRecord.items[1], 0) << "the hammer";
  EXPECT_GT(saveRecord.items[8], 0) << "the companion";
}

struct StartTileCase {
  const char* name;
  std::vector<std::array<int, 2>> tiles;  // columns and rows holding code 34
  bool found;
  double x, y;
};

TEST(PlacePlayerAtStartTile, TakesTheFirstColumnByColumnOrStaysPut) {
  const StartTileCase cases[] = {
      {"no start tile: she stays where she was", {}, false, 1234.5, 678.25},
      {"one tile", {{{3, 5}}}, true, 192, 320},
      {"columns first, then rows", {{{7, 1}}, {{3, 9}}, {{3, 5}}}, true, 192, 320},
      {"the last tile of the area", {{{499, 199}}}, true, 31936, 12736},
  };
  for (const StartTileCase& c : cases) {
    std::memset(&areaMap, 0, sizeof areaMap);
    for (const auto& tile : c.tiles) areaMap.eventPlane[tile[0]][tile[1]] = 34;
    entityTable[0].x = 1234.5;
    entityTable[0].y = 678.25;
    EXPECT_EQ(PlacePlayerAtStartTile(), c.found) << c.name;
    EXPECT_EQ(entityTable[0].x, c.x) << c.name;
    EXPECT_EQ(entityTable[0].y, c.y) << c.name;
  }
}

}  // namespace
