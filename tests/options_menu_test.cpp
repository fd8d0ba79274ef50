// The main menu and its options on the demo data, through the real main
// loop: scripted actions step the cursor and the values, DEFAULT, SAVE and
// DISCARD meet the settings file on disk, and the key and button capture
// reads SDL's own key events and a virtual pad through the kit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/music.h"
#include "entities/entities.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "input_driver.h"
#include "kit/kit.h"
#include "kit/kit_draw_skip.h"
#include "kit/kit_input.h"
#include "kit/kit_sound.h"
#include "replay_session.h"
#include "resources/settings_file.h"
#include "resources/sound_slots.h"
#include "sprite_draw_trace.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr char kConfigPath[] = "save/config.dat";

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteRecord(const ConfigRecord& record) {
  std::uint8_t bytes[CONFIG_FILE_SIZE];
  StoreConfigImage(record, bytes);
  std::ofstream(kConfigPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

ConfigRecord RecordOnDisk() {
  const std::string bytes = ReadWhole(kConfigPath);
  ConfigRecord record{};
  EXPECT_TRUE(ParseConfigImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &record));
  return record;
}

// A first start's record: what a game without a settings file plays with.
ConfigRecord FirstStartRecord() {
  fs::remove(kConfigPath);
  configRecord = ConfigRecord{};
  ReadConfig(0);
  return configRecord;
}

// A session on the demo data in the main menu; scripts count frames from
// the moment they are given.
class OptionsMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ReplaySetup setup;
    setup.dataFolder = GAME_DEMO_DIR;
    setup.startAtTitle = true;
    setup.drawFrames = false;
    std::string error;
    ASSERT_TRUE(session_.Start(setup, error)) << error;
    quitFlag = 0;
  }
  // The settings record and the kit outlive the session, and a session
  // without a settings file keeps what the record held: the next test's
  // session starts from a first start's record (not at a resolution a test
  // stored) and a running kit (a SAVE applied ALWAYS RUN 0 to it).
  void TearDown() override {
    configRecord = ConfigRecord{};
    SetRunWhileInactive(1);
  }
  // The main menu afresh: its first frame runs, every latch re-armed, with
  // the settings as on disk.
  void EnterMainMenu() {
    Script("");
    session_.Step(1);
    SetGameMode(GAME_MODE_MAIN_MENU);
    inputCooldown = 0;
    session_.Step(1);
    inputCooldown = 0;
  }
  void Open(int page, int item) {
    menuPage = page;
    menuItem = item;
    inputCooldown = 0;
  }
  // Lines "FROM[-TO] ACTIONS", frames from now.
  void Script(const std::string& lines) {
    std::string text;
    size_t at = 0;
    while (at < lines.size()) {
      size_t end = lines.find(';', at);
      if (end == std::string::npos) end = lines.size();
      const std::string line = lines.substr(at, end - at);
      at = end + 1;
      const size_t space = line.find(' ');
      const std::string span = line.substr(0, space);
      const size_t dash = span.find('-');
      text += std::to_string(std::stoi(span.substr(0, dash)) + session_.frame());
      if (dash != std::string::npos) text += "-" + std::to_string(std::stoi(span.substr(dash + 1)) + session_.frame());
      text += line.substr(space) + "\n";
    }
    std::string error;
    ASSERT_TRUE(session_.SetScript(text, error)) << error;
  }
  void Step(int frames) { session_.Step(frames); }
  // The options rows of one drawn frame, by their height: the label's and
  // the value's text as the kit drew them, a glyph at a time.
  std::map<int, std::pair<std::string, std::string>> RowsOfFrame() {
    SetKitTrace(true);
    session_.Step(1);
    std::map<int, std::pair<std::string, std::string>> rows;
    for (const std::string& line : TakeKitTrace()) {
      int x = 0, y = 0, taken = 0;
      if (std::sscanf(line.c_str(), "DrawTextWithFont %d %d %*x %*d%n", &x, &y, &taken) != 2) continue;
      if (y < 150 || static_cast<size_t>(taken) + 1 > line.size()) continue;  // the header
      (x >= 873 ? rows[y].second : rows[y].first) += line.substr(static_cast<size_t>(taken) + 1);
    }
    SetKitTrace(false);
    return rows;
  }

  ReplaySession session_;
};

// ---- input scripts ----

struct ScriptCase {
  const char* what;
  int page, item;
  int windowedFlag, padSeen;
  int option, before;  // an option set before the script (-1: none)
  const char* script;
  int frames;
  int wantPage, wantItem;
  int wantOption;  // of `option`
};

TEST_F(OptionsMenu, InputScripts) {
  const ScriptCase cases[] = {
      {"MUSIC VOL runs 0 to 99 in 99 frames", 1, 0, 1, 0, OPTION_MUSIC_VOLUME, 0, "0-129 RIGHT", 99, 1, 0, 99},
      {"MUSIC VOL reaches 100 in 100 frames", 1, 0, 1, 0, OPTION_MUSIC_VOLUME, 0, "0-129 RIGHT", 100, 1, 0, 100},
      {"MUSIC VOL stops at 100", 1, 0, 1, 0, OPTION_MUSIC_VOLUME, 0, "0-129 RIGHT", 130, 1, 0, 100},
      {"MUSIC VOL stops at 0", 1, 0, 1, 0, OPTION_MUSIC_VOLUME, 3, "0-9 LEFT", 10, 1, 0, 0},
      {"VIBRATE steps once in 9 frames", 2, 2, 1, 1, OPTION_VIBRATE, 3, "0-29 RIGHT", 9, 2, 2, 4},
      {"VIBRATE wraps from OFF to VERY STRONG", 2, 2, 1, 1, OPTION_VIBRATE, 4, "0-29 RIGHT", 18, 2, 2, 0},
      {"VIBRATE wraps from VERY STRONG to OFF", 2, 2, 1, 1, OPTION_VIBRATE, 0, "0-29 LEFT", 1, 2, 2, 5},
      {"UP with LEFT moves only the cursor", 1, 2, 1, 0, OPTION_SOUND_VOLUME, 60, "0 UP,LEFT", 1, 1, 1, 60},
      {"DOWN with RIGHT moves only the cursor", 1, 0, 1, 0, OPTION_MUSIC_VOLUME, 40, "0 DOWN,RIGHT", 1, 1, 1, 40},
      {"SYSTEM opens on MESSAGE SPEED", 0, 3, 1, 0, -1, 0, "0 JUMP", 2, 4, 1, 0},
      {"CONTROL without a pad opens on KEYBOARD REMAP...", 0, 1, 1, 0, -1, 0, "0 JUMP", 2, 2, 4, 0},
      {"CONTROL with a pad opens on DEADZONE X-AXIS", 0, 1, 1, 1, -1, 0, "0 JUMP", 2, 2, 0, 0},
      {"windowed, DOWN passes RESOULTION to WINDOW SIZE", 1, 3, 1, 0, -1, 0, "0 DOWN", 1, 1, 5, 0},
      {"full screen, DOWN passes WINDOW SIZE and ALWAYS RUN", 1, 3, 0, 0, -1, 0, "0 DOWN", 1, 1, 8, 0},
      {"full screen, UP from DEFAULT lands on SCREEN MODE", 1, 8, 0, 0, -1, 0, "0 UP", 1, 1, 3, 0},
      {"DOWN from DISCARD wraps to VIDEO & SOUND", 0, 9, 1, 0, -1, 0, "0 DOWN", 1, 0, 0, 0},
      {"UP from VIDEO & SOUND wraps to DISCARD", 0, 0, 1, 0, -1, 0, "0 UP", 1, 0, 9, 0},
      {"no pad, UP from KEYBOARD REMAP... wraps to BACK", 2, 4, 1, 0, -1, 0, "0 UP", 1, 2, 9, 0},
      {"SHOOT/CANCEL walks to SAVE", 0, 1, 1, 0, -1, 0, "0 SHOOT", 1, 0, 8, 0},
      {"SHOOT/CANCEL walks on to DISCARD", 0, 1, 1, 0, -1, 0, "0 SHOOT;12 SHOOT", 13, 0, 9, 0},
      {"SHOOT/CANCEL then stays on DISCARD", 0, 1, 1, 0, -1, 0, "0 SHOOT;12 SHOOT;24 SHOOT", 25, 0, 9, 0},
      {"SHOOT/CANCEL on a page goes back to its entry", 3, 1, 1, 0, -1, 0, "0 SHOOT", 1, 0, 2, 0},
      {"BACK goes back to the page's entry", 4, 9, 1, 0, -1, 0, "0 JUMP", 1, 0, 3, 0},
  };
  EnterMainMenu();
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    windowed = static_cast<std::uint8_t>(c.windowedFlag);
    padInUse = static_cast<std::uint8_t>(c.padSeen);
    Script("");
    Step(2);  // every latch re-armed
    Open(c.page, c.item);
    if (c.option >= 0) configRecord.options[c.option] = c.before;
    Script(c.script);
    Step(c.frames);
    EXPECT_EQ(gameMode, GAME_MODE_MAIN_MENU);
    EXPECT_EQ(menuPage, c.wantPage);
    EXPECT_EQ(menuItem, c.wantItem);
    if (c.option >= 0) {
      EXPECT_EQ(configRecord.options[c.option], c.wantOption);
    }
  }
  windowed = 1;
  padInUse = 0;
}

// ---- the step click ----

struct ClickCase {
  const char* what;
  int page, item;
  const char* script;
  unsigned wantFrames;  // bit f: the click sounds on frame f after the press
};

// The cursor's click sounds whenever the menu's cool-down stands at 9 as the
// frame begins its input: at once for a cursor step, and as the longer
// cool-downs of a page change or DEFAULT count down through 9.
TEST_F(OptionsMenu, TheStepClickSoundsWhenTheCooldownPassesNine) {
  const ClickCase cases[] = {
      {"DOWN clicks at once", 1, 0, "0 DOWN", 1u << 0},
      {"a page opened clicks five frames later", 0, 0, "0 JUMP", 1u << 5},
      {"BACK clicks five frames later", 1, 9, "0 JUMP", 1u << 5},
      {"SHOOT/CANCEL on a page clicks five frames later", 3, 1, "0 SHOOT", 1u << 5},
      {"DEFAULT clicks on the next frame", 1, 8, "0 JUMP", 1u << 1},
  };
  EnterMainMenu();
  const int handle = soundHandles[72];
  ASSERT_GT(handle, 0) << "the demo data carries the click";
  const std::string play = "sound play " + std::to_string(handle) + " ";
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    Script("");
    Step(20);  // the cool-downs of the last case run out
    Open(c.page, c.item);
    Script(c.script);
    SetKitTrace(true);
    unsigned heard = 0;
    for (int f = 0; f < 12; ++f) {
      TakeKitTrace();
      Step(1);
      for (const std::string& line : TakeKitTrace()) {
        if (line.rfind(play, 0) == 0) heard |= 1u << f;
      }
    }
    SetKitTrace(false);
    EXPECT_EQ(heard, c.wantFrames);
  }
}

// ---- DEFAULT ----

struct DefaultCase {
  int page;
  int values[10];
  bool bindingsReset;
};

TEST_F(OptionsMenu, DefaultSetsEveryItemOfItsPage) {
  const DefaultCase cases[] = {
      {1, {50, 60, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {2, {25, 25, 2, 0, 0, 0, 0, 0, 0, 0}, true},
      {3, {0, 0, 0, 0, 1, 1, 1, 0, 0, 0}, false},
      {4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
  };
  EnterMainMenu();
  padInUse = 1;
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    for (int& value : configRecord.options) value = 7;
    // Each action its own key: the script's keys follow the bindings.
    for (int action = 0; action < 32; ++action) configRecord.keyCodes[action] = 100 + action;
    for (int& button : configRecord.padButtons) button = 3;
    configRecord.remapped = 1;
    Script("");
    Step(2);
    Open(c.page, 8);
    Script("0 JUMP");
    Step(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(configRecord.options[10 * c.page + i], c.values[i]) << "item " << i;
    EXPECT_EQ(configRecord.options[10 * c.page - 1], 7) << "the page before keeps its values";
    EXPECT_EQ(configRecord.options[10 * c.page + 10], 7) << "the page after keeps its values";
    for (int action = 1; action <= 12; ++action) {
      EXPECT_EQ(configRecord.keyCodes[action], c.bindingsReset ? DefaultKeyCode(action) : 100 + action);
      EXPECT_EQ(configRecord.padButtons[action], c.bindingsReset && action >= 5 ? DefaultPadButton(action) : 3);
    }
    EXPECT_EQ(configRecord.remapped, 1) << "DEFAULT leaves the remapped mark";
    EXPECT_EQ(menuPage, c.page);
  }
  padInUse = 0;
}

// ---- SAVE and DISCARD ----

TEST_F(OptionsMenu, SaveInFullScreenWritesAndReturnsToTheTitle) {
  ConfigRecord onDisk = FirstStartRecord();
  onDisk.options[OPTION_SCREEN_MODE] = 1;
  WriteRecord(onDisk);
  EnterMainMenu();
  EXPECT_EQ(screenModeInForce, 1) << "the main menu read the mode in force";
  Open(1, 0);
  Script("0-9 RIGHT");
  Step(10);
  Open(0, 8);
  Script("0 JUMP");
  Step(1);
  EXPECT_EQ(quitFlag, 0) << "the screen mode did not change: no restart";
  EXPECT_EQ(gameMode, GAME_MODE_TITLE);
  const ConfigRecord saved = RecordOnDisk();
  EXPECT_EQ(saved.options[OPTION_MUSIC_VOLUME], onDisk.options[OPTION_MUSIC_VOLUME] + 10);
  EXPECT_EQ(saved.options[OPTION_SCREEN_MODE], 1);
  EXPECT_EQ(saved.options[OPTION_RESTART_PENDING], 0);
}

TEST_F(OptionsMenu, SaveWithAChangedResolutionMarksTheRestartAndQuits) {
  WriteRecord(FirstStartRecord());
  EnterMainMenu();
  configRecord.options[OPTION_RESOLUTION] = 2;
  Open(0, 8);
  Script("0 JUMP");
  Step(1);
  EXPECT_EQ(quitFlag, 1);
  EXPECT_EQ(RecordOnDisk().options[OPTION_RESTART_PENDING], 1);
  EXPECT_EQ(RecordOnDisk().options[OPTION_RESOLUTION], 2);
}

TEST_F(OptionsMenu, AFailedSaveStaysOnSaveAndKeepsTheOldFile) {
  WriteRecord(FirstStartRecord());
  const std::string old = ReadWhole(kConfigPath);
  EnterMainMenu();
  configRecord.options[OPTION_MUSIC_VOLUME] = 3;
  configRecord.options[OPTION_RESOLUTION] = 1;  // would restart
  // The folder read-only; the administrator ignores that, so the temporary
  // file's name is taken by a folder too.
  fs::create_directory("save/config.dat.tmp");
  ASSERT_EQ(chmod("save", 0555), 0);
  Open(0, 8);
  Script("0 JUMP");
  Step(1);
  chmod("save", 0755);
  fs::remove("save/config.dat.tmp");
  EXPECT_EQ(gameMode, GAME_MODE_MAIN_MENU) << "not on to the title as if saved";
  EXPECT_EQ(menuPage, 0);
  EXPECT_EQ(menuItem, 8) << "the cursor stays on SAVE";
  EXPECT_EQ(quitFlag, 0);
  EXPECT_EQ(ReadWhole(kConfigPath), old);
  EXPECT_EQ(configRecord.options[OPTION_MUSIC_VOLUME], 3) << "the edits stay to be saved again";
  Script("");
  Step(11);
  Script("0 JUMP");
  Step(1);
  EXPECT_EQ(gameMode, GAME_MODE_TITLE) << "a second SAVE that can write goes on";
  EXPECT_EQ(RecordOnDisk().options[OPTION_MUSIC_VOLUME], 3);
}

TEST_F(OptionsMenu, DiscardReadsTheFileBackOrTakesTheFirstStartRecord) {
  const ConfigRecord firstStart = FirstStartRecord();
  for (const bool withFile : {true, false}) {
    SCOPED_TRACE(withFile ? "with a settings file" : "without one");
    ConfigRecord onDisk = firstStart;
    onDisk.options[OPTION_WINDOW_SIZE] = 2;
    onDisk.options[OPTION_MUSIC_VOLUME] = 33;
    onDisk.keyCodes[ACTION_JUMP] = 30;
    onDisk.remapped = 1;
    if (withFile) {
      WriteRecord(onDisk);
    } else {
      fs::remove(kConfigPath);
      configRecord = onDisk;  // what the game started with before the file went
    }
    EnterMainMenu();
    windowed = 1;
    configRecord.options[OPTION_SCREEN_MODE] = 1;
    configRecord.options[OPTION_ALWAYS_RUN] = 1;
    configRecord.options[OPTION_MESSAGE_SPEED] = 2;
    configRecord.keyCodes[ACTION_UP] = 17;
    Open(1, 5);
    Script("0 RIGHT");
    Step(1);
    ASSERT_EQ(windowScaleIndex, 3) << "WINDOW SIZE applies at once";
    Script("");
    Step(10);
    Open(0, 9);
    Script("0 JUMP");
    Step(1);
    EXPECT_EQ(gameMode, GAME_MODE_TITLE);
    const ConfigRecord& want = withFile ? onDisk : firstStart;
    EXPECT_EQ(std::memcmp(&configRecord, &want, sizeof want), 0) << "the record is the file's, or a first start's";
    EXPECT_EQ(windowScaleIndex, want.options[OPTION_WINDOW_SIZE]) << "the window size is restored";
    EXPECT_EQ(fs::exists(kConfigPath), withFile) << "DISCARD writes nothing";
  }
}

// ---- stored values out of their tables ----

TEST_F(OptionsMenu, ValuesOutsideTheirTablesShowNothingUntilStepped) {
  ConfigRecord onDisk = FirstStartRecord();
  onDisk.options[OPTION_VIBRATE] = 7;
  onDisk.options[OPTION_WINDOW_SIZE] = 99;
  onDisk.options[OPTION_MESSAGE_SPEED] = -3;
  onDisk.options[OPTION_RESOLUTION] = -5;
  WriteRecord(onDisk);
  EnterMainMenu();
  windowed = 1;
  padInUse = 1;
  SetDrawingSkipped(false);
  struct Row {
    int page, item, option, want;
    const char* label;
    const char* shown;  // after one step to the right
  };
  const Row rows[] = {
      {2, 2, OPTION_VIBRATE, 2, "VIBRATE", "NORMAL"},
      {1, 5, OPTION_WINDOW_SIZE, 4, "WINDOW SIZE", "2.00X"},
      {4, 1, OPTION_MESSAGE_SPEED, 3, "MESSAGE SPEED", "SLOW"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Script("");
    Step(20);
    Open(row.page, 9);  // the cursor away from the value
    auto ValueOfRow = [this](const char* label) {
      for (const auto& [y, row] : RowsOfFrame()) {
        if (row.first == label) return row.second;
      }
      ADD_FAILURE() << "no row " << label;
      return std::string("?");
    };
    EXPECT_EQ(ValueOfRow(row.label), "") << "a value outside its table shows nothing";
    EXPECT_EQ(configRecord.options[row.option], onDisk.options[row.option]) << "kept until stepped";
    Open(row.page, row.item);
    Script("0 RIGHT");
    Step(1);
    EXPECT_EQ(configRecord.options[row.option], row.want);
    Script("");
    EXPECT_EQ(ValueOfRow(row.label), row.shown);
  }
  // RESOULTION cannot be highlighted: its stored value stays, drawn empty.
  Open(1, 9);
  RowsOfFrame();
  EXPECT_EQ(configRecord.options[OPTION_RESOLUTION], -5);
  SetDrawingSkipped(true);
  padInUse = 0;
}

// ---- the main menu's frame ----

// Both title characters stand behind the options as black silhouettes, each
// drawn in black (a draw puts the colour back to white), under the white glow.
TEST_F(OptionsMenu, TheTitleCharactersStandAsBlackSilhouettes) {
  EnterMainMenu();
  for (int f = 0; f < 80 && frontEndClock < 60; ++f) Step(1);
  ASSERT_GE(frontEndClock, 60) << "the silhouettes faded in (alpha 25)";
  SetKitTrace(true);
  const std::vector<std::string> draws = SpriteDraws([&] { Step(1); });
  SetKitTrace(false);
  const struct { const char* slot; const char* colour; } kFigures[] = {
      {"slot=186 ", " c0,0,0"}, {"slot=187 ", " c0,0,0"}, {"slot=188 ", " c255,255,255"}};
  for (const auto& f : kFigures) {
    const std::vector<std::string> of = DrawsOf(draws, f.slot);
    ASSERT_EQ(of.size(), 1u) << f.slot;
    EXPECT_NE(of[0].find(f.colour), std::string::npos) << of[0];
  }
  SetDrawingSkipped(false);
  Step(1);
  ExpectLikeReferencePicture("main_menu/options_top_page", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
  SetDrawingSkipped(true);
}

TEST_F(OptionsMenu, EveryVisitOpensOnTheOptionsTopPageWithItsMusic) {
  EnterMainMenu();
  // A finale's page left in play, a capture cut off by F10, pages stored
  // before the menu begins: the mode change clears them all.
  menuPage = 10;
  remapAction = 4;
  mainMenuPanel = 77;
  SetGameMode(GAME_MODE_TITLE);
  EXPECT_EQ(menuPage, 0);
  EXPECT_EQ(remapAction, 0);
  EXPECT_EQ(mainMenuPanel, 0.0);

  SetGameMode(GAME_MODE_MAIN_MENU);
  mainMenuPage = 4;
  menuCursor = 2;
  currentBgm = 99;  // the start menu's track, stopped by the mode change
  ASSERT_NE(CheckSoundHandlePlaying(bgmHandle), 1);
  SetKitTrace(true);
  Step(1);
  int requests = 0;
  for (const std::string& line : TakeKitTrace()) requests += line.find("pack/stream/bgm99.ogg") != std::string::npos;
  SetKitTrace(false);
  EXPECT_EQ(mainMenuPage, 8);
  EXPECT_EQ(menuCursor, 8);
  EXPECT_EQ(menuPage, 0);
  EXPECT_EQ(menuItem, 0) << "the cursor on VIDEO & SOUND";
  EXPECT_EQ(currentBgm, 99);
  EXPECT_EQ(requests, 1) << "the track is started though its number still stood";
  Step(60);
  EXPECT_NEAR(mainMenuPanel, 340, 0.01);
  EXPECT_EQ(headerFade, 244);
}

// ---- the capture, through SDL's key events and a virtual pad ----

class RemapCapture : public OptionsMenu {
 protected:
  void SetUp() override {
    OptionsMenu::SetUp();
    EnterMainMenu();
    // From here the keyboard and the pad are the platform's, as a player's.
    SetInputFeed(false);
    Step(1);
  }
};

TEST_F(RemapCapture, KeysAreTakenInTurnAndF12RestoresTheDefaults) {
  padInUse = 0;
  configRecord.padButtons[ACTION_BOOST] = 2;
  Open(2, 4);
  SetKey(SDL_SCANCODE_Z, true);  // JUMP/CONFIRM on KEYBOARD REMAP...
  Step(1);
  ASSERT_EQ(remapAction, 1);
  Step(24);
  EXPECT_EQ(remapAction, 1) << "nothing taken in the 25 frames after the confirm";
  Step(1);
  EXPECT_EQ(configRecord.keyCodes[ACTION_UP], 44) << "the confirming key, still held, becomes UP's";
  EXPECT_EQ(remapAction, 2);
  Step(19);
  EXPECT_EQ(remapAction, 2);
  Step(1);
  EXPECT_EQ(configRecord.keyCodes[ACTION_DOWN], 44) << "held 20 frames, taken again";
  SetKey(SDL_SCANCODE_Z, false);
  SetKey(SDL_SCANCODE_S, true);
  SetKey(SDL_SCANCODE_A, true);
  Step(20);
  EXPECT_EQ(configRecord.keyCodes[ACTION_LEFT], 30) << "of A (30) and S (31) the lower";
  SetKey(SDL_SCANCODE_S, false);
  SetKey(SDL_SCANCODE_A, false);
  EXPECT_EQ(remapAction, 4);
  EXPECT_NEAR(mainMenuPanel, 100, 0.5) << "the rows close up during the capture";
  configRecord.remapped = 1;
  Step(20);
  SetKey(SDL_SCANCODE_F12, true);
  Step(1);
  SetKey(SDL_SCANCODE_F12, false);
  EXPECT_EQ(remapAction, 0);
  EXPECT_EQ(configRecord.remapped, 0);
  for (int action = 1; action <= 12; ++action) {
    EXPECT_EQ(configRecord.keyCodes[action], DefaultKeyCode(action)) << action;
    if (action >= 5) {
      EXPECT_EQ(configRecord.padButtons[action], DefaultPadButton(action)) << action;
    }
  }
  EXPECT_EQ(menuPage, 2) << "back on CONTROL";
  EXPECT_EQ(menuItem, 4);
}

TEST_F(RemapCapture, PadButtonsBindActionsFiveToTwelve) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ok());
  padInUse = 1;
  configRecord.padButtons[ACTION_UP] = 7;
  Open(2, 3);
  pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);  // JUMP/CONFIRM on GAMEPAD REMAP....
  Step(1);
  ASSERT_EQ(remapAction, 5);
  ASSERT_EQ(remapPad, 1);
  Step(25);
  EXPECT_EQ(configRecord.padButtons[ACTION_JUMP], XINPUT_BUTTON_A);
  pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
  pad.SetButton(SDL_CONTROLLER_BUTTON_X, true);
  pad.SetTriggerByte(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 255);
  Step(20);
  EXPECT_EQ(configRecord.padButtons[ACTION_HAMMER], 17) << "the full left trigger over button X";
  pad.Release();
  pad.SetTriggerByte(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 10);
  Step(20);
  EXPECT_EQ(configRecord.padButtons[ACTION_SHOOT], 16) << "the left trigger touched";
  pad.Release();
  pad.SetTriggerByte(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 40);
  pad.SetButton(SDL_CONTROLLER_BUTTON_Y, true);
  Step(20 * 5);
  EXPECT_EQ(remapAction, 0) << "the capture ends after action 12";
  EXPECT_EQ(configRecord.remapped, 1);
  for (int action = ACTION_BOOST; action <= ACTION_PAUSE; ++action) {
    EXPECT_EQ(configRecord.padButtons[action], PAD_BUTTON_MAX) << "the right trigger over Y";
  }
  EXPECT_EQ(configRecord.padButtons[ACTION_UP], 7) << "the directions are not remapped";
  pad.Release();
  EXPECT_EQ(menuPage, 2);
  Step(40);
  EXPECT_NEAR(mainMenuPanel, 340, 0.5) << "the rows open again";
}

TEST_F(RemapCapture, F10LeavesACaptureForTheTitleWithoutIt) {
  Open(2, 4);
  remapAction = 3;
  Step(1);
  SetKey(SDL_SCANCODE_F10, true);
  Step(1);
  SetKey(SDL_SCANCODE_F10, false);
  EXPECT_EQ(gameMode, GAME_MODE_TITLE);
  EXPECT_EQ(remapAction, 0);
  EXPECT_EQ(menuPage, 0);
}

}  // namespace
