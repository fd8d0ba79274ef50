// The title and the start menu on the demo data, through the real main loop
// with scripted keys: the press and the idle road of the title, the menu's
// entries, submenus and ways into play, LOAD GAME's check of the first slot,
// the links opened through the kit, the slot summaries and two reference
// pictures. Set REWRITE_REFERENCE_IMAGES=1 to rewrite the pictures after an
// intended change.
#include <gtest/gtest.h>

#include <cmath>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/music.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "resources/sound_slots.h"
#include "resources/text_tables.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// ---- the session and what the kit saw ----

// A session on the demo data, at the title, whose script is given per case
// with frames counted from the case's start.
class MenuSession {
 public:
  // A failed start is reported here with the session's own error text and also returned, so that a
  // fixture can stop before it steps a session that never began.
  bool Start() {
    ReplaySetup setup;
    setup.dataFolder = GAME_DEMO_DIR;
    setup.startAtTitle = true;
    std::string error;
    const bool ok = session_.Start(setup, error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  // Script lines "FROM[-TO] ACTIONS" with frames from now.
  void Script(const std::vector<std::string>& lines) {
    // Frame numbers are shifted by the session's current frame, and frame 0 is the next one to
    // run. With the session at 500, "20-50 JUMP" becomes "520-550 JUMP". An empty list leaves no
    // key held.
    std::string text;
    for (const std::string& line : lines) {
      // Each line needs a space after its span. Without one, the substr that copies the actions
      // throws, and so does stoi on a span that is not a number.
      const size_t space = line.find(' ');
      std::string span = line.substr(0, space), from = span, to;
      const size_t dash = span.find('-');
      // The dash is looked for in the span alone, so one among the actions cannot be taken for a
      // range.
      if (dash != std::string::npos) from = span.substr(0, dash), to = span.substr(dash + 1);
      text += std::to_string(std::stoi(from) + session_.frame());
      if (!to.empty()) text += "-" + std::to_string(std::stoi(to) + session_.frame());
      text += line.substr(space) + "\n";
    }
    std::string error;
    EXPECT_TRUE(session_.SetScript(text, error)) << error;
  }
  // Enters the start menu afresh: its frame 0 is the next frame.
  void EnterStartMenu() {
    // The empty frame runs before the mode change, so it belongs to the screen being left and does
    // not use up the menu's frame 0. A key still held from the previous case is released there.
    Script({});
    session_.Step(1);  // a frame with nothing held: every latch re-armed
    SetGameMode(GAME_MODE_START_MENU);
    // A cool-down left by the previous case would swallow the first scripted key, and a leftover
    // load request would make a new game look like a loaded one.
    inputCooldown = 0;
    loadSaveOnStart = 0;
  }
  // Runs frames and counts the kit trace lines that start with prefix.
  int StepCounting(int frames, const std::string& prefix, std::vector<std::string>* lines = nullptr) {
    int count = 0;
    SetKitTrace(true);
    for (int i = 0; i < frames; ++i) {
      // The trace is taken after every single frame, and matches are appended to lines without
      // clearing it, so several calls can gather into one vector.
      session_.Step(1);
      for (const std::string& line : TakeKitTrace()) {
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // starts-with test.
        if (line.rfind(prefix, 0) != 0) continue;
        ++count;
        if (lines) lines->push_back(line);
      }
    }
    SetKitTrace(false);
    return count;
  }
  void Step(int frames) { session_.Step(frames); }
  // The session rasterises nothing unless asked: a reference picture needs
  // its frame drawn. Both screens cover the whole screen every frame, so
  // drawing the one frame looked at is enough.
  void DrawFrames(bool on) { SetDrawingSkipped(!on); }
  // Frames run until the mode leaves `mode`, at most limit.
  int StepWhileMode(int mode, int limit) {
    // The frame that changes the mode is counted too. A result equal to limit can mean that the
    // mode was left on the last frame or not at all, so callers check gameMode as well.
    int frames = 0;
    while (gameMode == mode && frames < limit) {
      session_.Step(1);
      ++frames;
    }
    return frames;
  }
  std::string SavePath() const { return session_.folder() + "/save/save0.sav"; }

 private:
  ReplaySession session_;
};

// The last frame of a script line's span ("FROM[-TO] ACTIONS").
int LastFrameOf(const std::string& line) {
  // "20-139 JUMP" gives 139 and "20 JUMP" gives 20.
  const std::string span = line.substr(0, line.find(' '));
  const size_t dash = span.find('-');
  return std::stoi(dash == std::string::npos ? span : span.substr(dash + 1));
}

// The closing space keeps handle 23 from matching a trace line for handle 231. The handle is
// looked up at the call, so the sounds must be loaded by then.
std::string SoundPlayPrefix(int id) { return "sound play " + std::to_string(soundHandles[id]) + " "; }

// ---- the title ----

class TitleScreen : public ::testing::Test {
 protected:
  // googletest builds a new fixture object for each test, so every title test gets its own
  // session, unlike the start menu tests, which share one.
  void SetUp() override { ASSERT_TRUE(menus_.Start()); }
  MenuSession menus_;
};

// Counts lines and not occurrences: a line holding the part twice adds one.
int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
  int count = 0;
  for (const std::string& line : lines) count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}

TEST_F(TitleScreen, APressFadesToTheStartMenuAndTheMusicStartsOnce) {
  // Frames 0 to 200 run without a key, so the press falls on the first of the 80 frames counted
  // into pressed.
  menus_.Script({"201 JUMP"});
  std::vector<std::string> waiting, pressed;
  menus_.StepCounting(200, "sound ", &waiting);
  menus_.DrawFrames(true);
  // This frame is stepped apart from the 200 before it because it is the one drawn for the
  // picture. Its sounds go into the same vector, so the music count covers all 201 frames.
  menus_.StepCounting(1, "sound ", &waiting);
  EXPECT_EQ(CountContaining(waiting, "pack/stream/bgm88.ogg"), 1) << "track 88 from the title's 45th frame";
  EXPECT_EQ(titlePressState, 0);
  ExpectLikeReferencePicture("title_and_start_menu/title", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
  menus_.DrawFrames(false);
  menus_.StepCounting(80, "sound ", &pressed);
  EXPECT_EQ(CountContaining(pressed, SoundPlayPrefix(232)), 1) << "the press sounds once, though the key stays held";
  EXPECT_EQ(CountContaining(pressed, "pack/stream/bgm88.ogg"), 0)
      << "menuTimer passes 45 again after the press, with 88 playing";
  EXPECT_EQ(gameMode, GAME_MODE_TITLE) << "44 frames of flicker and 36 of white fade";
  EXPECT_EQ(titlePressState, 351);
  // The press frame is the first of the 44 + 36 = 80 frames already run, and the mode changes on
  // the 81st.
  menus_.Step(1);
  EXPECT_EQ(gameMode, GAME_MODE_START_MENU);
  EXPECT_EQ(frontEndClock, 0);
}

// The cases stand on both sides of the 44 frames of flicker. A press at 1546 is through them by
// 1590, just before the clock runs out at 1591, while one at 1560 would need until 1604 and loses
// to the movie.
struct IdleCase {
  const char* name;
  int pressAt;   // frontEndClock of the frame with JUMP held (0: none)
  int mode;      // after the frame where the clock reaches 1591
};

TEST_F(TitleScreen, LeftIdleItGoesBackToTheMovieAndAPressLateStillEndsThere) {
  const IdleCase cases[] = {
      {"idle", 0, GAME_MODE_MOVIE},
      {"a press 31 frames before the end still ends in the movie", 1560, GAME_MODE_MOVIE},
      {"a press 45 frames before the end reaches the fade", 1546, GAME_MODE_TITLE},
  };
  for (const IdleCase& c : cases) {
    SetGameMode(GAME_MODE_TITLE);
    menus_.Script({});
    menus_.Step(3);
    // The clock jumps ahead instead of 1500 frames of waiting.
    frontEndClock = 1500;
    const int before = 1500;
    if (c.pressAt > 0) {
      // Stops one frame short of the press: for 1560 it runs 59 frames from 1500, which leaves the
      // clock at 1559, and the scripted frame 0 is then clock 1560.
      menus_.Step(c.pressAt - before - 1);
      ASSERT_EQ(frontEndClock, c.pressAt - 1);
      menus_.Script({"0 JUMP"});
      menus_.Step(1);
      EXPECT_EQ(titlePressState, -1) << c.name;
      menus_.Script({});
    }
    // The distance depends on where the case left the clock: 90 frames when idle, 30 after the
    // press at 1560 and 44 after the one at 1546.
    menus_.Step(1590 - frontEndClock);
    ASSERT_EQ(frontEndClock, 1590) << c.name;
    EXPECT_EQ(gameMode, GAME_MODE_TITLE) << c.name;
    menus_.Step(1);
    EXPECT_EQ(gameMode, c.mode) << c.name;
  }
}

TEST_F(TitleScreen, TheRestartAfterADisplayChangeFadesToTheStartMenuWithoutAPress) {
  SetGameMode(GAME_MODE_TITLE);
  // The title takes this value as its cue on the next frame: it resets the flag and enters the
  // fade directly, as the checks after the step show.
  quitFlag = -1;
  menus_.Script({});
  menus_.Step(1);
  EXPECT_EQ(quitFlag, 0);
  EXPECT_EQ(titlePressState, 1);
  EXPECT_EQ(modeTimer, 1000) << "no white fade-in";
  // The 36 frames are the white fade of the press road without its flicker. The limit of 100 just
  // ends the loop if the mode never changes.
  EXPECT_EQ(menus_.StepWhileMode(GAME_MODE_TITLE, 100), 36);
  EXPECT_EQ(gameMode, GAME_MODE_START_MENU);
}

// ---- the start menu ----

class StartMenu : public ::testing::Test {
 protected:
  // One session serves the whole suite, so globals carry over from test to test, and SetUp has to
  // put back what the tests rely on.
  static void SetUpTestSuite() {
    menus_ = new MenuSession;
    ASSERT_TRUE(menus_->Start());
  }
  static void TearDownTestSuite() {
    delete menus_;
    menus_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(menus_, nullptr);
    // The links test changes the language and leaves it changed, so each test sets it again.
    language = LANGUAGE_CHINESE;
    menus_->EnterStartMenu();
  }
  static MenuSession* menus_;
};
MenuSession* StartMenu::menus_ = nullptr;

// In playMode and bossRushKind, -1 means untouched, because the test writes -1 into both before
// each case. The menu item is compared just for cases that stay in the menu, the difficulty for
// all of them.
struct MenuCase {
  const char* name;
  std::vector<std::string> script;  // frames from the menu's first frame
  int frames;                       // frames to run (play may begin sooner)
  int hurryAt;                      // after this frame a running countdown jumps to 150 (-1: never)
  int playAt;                       // frame play begins (-1: stays in the menu)
  int menuItem, difficulty, playMode, bossRushKind;
  const char* picture;              // reference picture after the last frame (nullptr: none)
};

TEST_F(StartMenu, EntriesSubmenusAndTheWayIntoPlay) {
  // The difficulty starts at 2 and runs from 0 to 5: three LEFT presses give 1, 0, 5 and four
  // RIGHT presses give 3, 4, 5, 0. From a countdown of 150 play is six frames away, so the case
  // hurried after frame 58 starts at 64.
  const MenuCase cases[] = {
      {"the cursor stops at STORY MODE", {"0 UP"}, 2, -1, -1, 0, 2, -1, -1, nullptr},
      {"the cursor stops at LINKS", {"0-40 DOWN"}, 121, -1, -1, 5, 2, -1, -1, "title_and_start_menu/start_menu"},
      {"the difficulty wraps downward", {"0 DOWN", "8 DOWN", "16 DOWN", "24 LEFT", "33 LEFT", "42 LEFT"}, 45, -1, -1,
       3, 5, -1, -1, nullptr},
      {"the difficulty wraps upward", {"0 DOWN", "8 DOWN", "16 DOWN", "24 RIGHT", "33 RIGHT", "42 RIGHT", "51 RIGHT"},
       54, -1, -1, 3, 0, -1, -1, nullptr},
      {"JUMP on CHANGE DIFFICULTY raises it", {"0 DOWN", "8 DOWN", "16 DOWN", "24 JUMP"}, 27, -1, -1, 3, 3, -1, -1,
       nullptr},
      {"STORY MODE at NORMAL: play 155 frames after the first confirmation", {"0 JUMP", "10 JUMP", "30-40 JUMP"},
       160, -1, 155, 0, 2, 0, -1, nullptr},
      {"STORY MODE at HARD", {"0 DOWN", "8 DOWN", "16 DOWN", "24 RIGHT", "33 UP", "41 UP", "49 UP", "57 JUMP"}, 70,
       58, 64, 0, 3, 0, -1, nullptr},
      {"the third boss-rush entry", {"0 DOWN", "8 JUMP", "26 DOWN", "36 DOWN", "46 JUMP"}, 60, 47, 53, 1, 2, 2, 2,
       nullptr},
      {"SHOOT closes the boss-rush submenu", {"0 DOWN", "8 JUMP", "26 SHOOT"}, 30, -1, -1, 1, 2, -1, -1, nullptr},
      {"DOWN while the confirmed submenu still closes opens it again",
       {"0 DOWN", "8 JUMP", "26 DOWN", "36 DOWN", "46 JUMP", "53 DOWN", "63 JUMP"}, 80, 64, 70, 1, 2, 2, 0, nullptr},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    menus_->EnterStartMenu();
    // Neither value is a real choice, so a menu that forgot to set one, or set one too early,
    // shows up in the comparisons below.
    playMode = -1;
    bossRushKind = -1;
    menus_->Script(c.script);
    int playAt = -1;
    // The loop ends as soon as the menu is left, so playAt holds the exact frame of the change and
    // no frame of play itself is run.
    for (int frame = 0; frame < c.frames && gameMode == GAME_MODE_START_MENU; ++frame) {
      if (c.picture && frame == c.frames - 1) menus_->DrawFrames(true);
      menus_->Step(1);
      if (gameMode == GAME_MODE_PLAY) playAt = frame;
      // Moves a countdown that is already running and does not start one: if the confirmation was
      // missed, the value is still 0, play does not begin and the playAt check fails.
      if (frame == c.hurryAt && startCountdown > 0) startCountdown = 150;
    }
    EXPECT_EQ(playAt, c.playAt);
    if (c.playAt < 0) {
      EXPECT_EQ(menuItem, c.menuItem);
      EXPECT_EQ(saveRecord.difficulty, c.difficulty);
    } else {
      // The choice is checked in two places, because entering play resets the world and the saved
      // record has to receive the difficulty again afterwards.
      EXPECT_EQ(chosenDifficulty, c.difficulty);
      EXPECT_EQ(saveRecord.difficulty, c.difficulty) << "again after the world reset";
      EXPECT_EQ(loadSaveOnStart, 0);
    }
    EXPECT_EQ(playMode, c.playMode);
    EXPECT_EQ(bossRushKind, c.bossRushKind);
    if (c.picture) {
      ExpectLikeReferencePicture(c.picture, 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
      menus_->DrawFrames(false);
    }
  }
}

TEST_F(StartMenu, EveryVisitOpensAtNormalForTenFrames) {
  for (int f = 0; f < 12; ++f) {
    // A foreign value is written before every frame. Clocks 1 to 10 must put NORMAL (2) back,
    // while clocks 11 and 12 must leave the 4 alone, so a player's choice holds from then on.
    saveRecord.difficulty = 4;
    menus_->Step(1);
    EXPECT_EQ(saveRecord.difficulty, frontEndClock <= 10 ? 2 : 4) << "clock " << frontEndClock;
  }
}

TEST_F(StartMenu, TheGuideSlidesInAndTheScreenClearsTheMenuValuesOnLeaving) {
  menus_->Step(1);
  EXPECT_EQ(standTable[0].active, 1);
  EXPECT_EQ(standTable[0].character, 6);
  // Worked out: 990 - 10000 is -9010, a fifth of that is -1802, so x is 8198 after the first
  // frame.
  EXPECT_EQ(standTable[0].x, 10000 + std::trunc(990 - 10000) * 0.2) << "held off screen, eased a fifth of the way";
  EXPECT_GT(std::strlen(questionTexts[8]), 0u) << "the descriptions were read";
  EXPECT_STRNE(questionTexts[8], questionTexts[11]) << "each entry its own description";
  menus_->Step(29);
  ASSERT_EQ(frontEndClock, 30);
  // At clock 30 the start is 1600 instead: a fifth of -610 is -122, which gives 1478.
  EXPECT_EQ(standTable[0].x, 1600 + std::trunc(990 - 1600) * 0.2) << "placed again: it slides in from the right";
  EXPECT_EQ(standTable[0].targetX, 990);
  EXPECT_EQ(currentBgm, 99);
  // Opens the boss-rush submenu so that there are values to clear. Without the check that its
  // cursor is above 0, the zeros expected below would prove nothing.
  menus_->Script({"0 DOWN", "10 JUMP"});
  menus_->Step(12);
  ASSERT_GT(subMenuCursor, 0);
  // No frame is run after this call, so the clearing has to happen in the mode change itself and
  // not in the next screen's first frame.
  SetGameMode(GAME_MODE_TITLE);
  EXPECT_EQ(subMenuCursor, 0);
  EXPECT_EQ(subMenuRamp, 0);
  EXPECT_EQ(frontEndClock, 0);
  EXPECT_EQ(menuLayerAlpha[0], 0);
  EXPECT_EQ(entryArtAlpha[0][0], 0);
  EXPECT_EQ(menuPanelSlide, 0);
}

// ---- LOAD GAME ----

struct LoadCase {
  const char* name;
  int size;      // bytes of the slot file (-1: no file)
  int version;
  int area;
  bool loads;
};

TEST_F(StartMenu, LoadGameTakesOnlyAPlayableFirstSlot) {
  const LoadCase cases[] = {
      {"no file", -1, SAVE_VERSION, 8, false},
      {"a valid slot", static_cast<int>(sizeof(SaveRecord)), SAVE_VERSION, 8, true},
      {"a wrong version", static_cast<int>(sizeof(SaveRecord)), 2017, 8, false},
      {"a short file", 1000, SAVE_VERSION, 8, false},
      {"an area that does not exist", static_cast<int>(sizeof(SaveRecord)), SAVE_VERSION, 16, false},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    menus_->EnterStartMenu();
    // The position, type and hp are nonzero, so a slot that was really read can be told from a
    // zeroed player later.
    SaveRecord record{};
    record.version = c.version;
    record.area = c.area;
    record.playerX = 3000;
    record.playerY = 1600;
    record.playerType = 1;
    record.hp = 44;
    // Takes away the slot file of the case before. Removing a file that is not there is no error,
    // so this also holds for the first case.
    fs::remove(menus_->SavePath());
    std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
    if (c.size >= 0) {
      // The stream is a temporary and closes at the end of the statement, so the whole file is on
      // disk before the menu looks at it. The short case keeps the first 1000 bytes of a record
      // that is otherwise valid.
      std::ofstream(menus_->SavePath(), std::ios::binary) << bytes.substr(0, static_cast<size_t>(c.size));
    }
    menuItem = 2;  // LOAD GAME (the way down to it is the replay tests')
    // Past the refusal sound's own four frames of the case before.
    menus_->Script({"5 JUMP"});
    // Runs frames 0 to 4, so the one frame counted next is frame 5, the one with the press.
    menus_->Step(5);
    const int refusals = menus_->StepCounting(1, SoundPlayPrefix(226));
    if (!c.loads) {
      EXPECT_EQ(gameMode, GAME_MODE_START_MENU);
      EXPECT_EQ(refusals, 1);
      EXPECT_EQ(inputCooldown, 27);
      EXPECT_EQ(loadSaveOnStart, 0);
      if (c.size >= 0) {
        std::ifstream in(menus_->SavePath(), std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, bytes.substr(0, static_cast<size_t>(c.size))) << "the slot is left as it was";
      }
      continue;
    }
    ASSERT_EQ(gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(loadSaveOnStart, 1);
    EXPECT_EQ(saveSlot, 0);
    EXPECT_FALSE(standTable[0].active) << "the menu's last frame placed nothing in play";
    while (modeTimer < 4) menus_->Step(1);
    // The change of mode and the reading of the slot are separate steps: play has begun, but the
    // player still stands at 0 until the next frame.
    EXPECT_EQ(entityTable[0].x, 0) << "read at mode frame 5, not before";
    menus_->Step(1);
    EXPECT_EQ(modeTimer, 5);
    EXPECT_EQ(entityTable[0].x, 3000);
    EXPECT_EQ(entityTable[0].hp, 44);
  }
}

// ---- the links ----

struct LinkCase {
  const char* name;
  int language;
  std::vector<std::string> script;  // from the frame the links submenu opened
  std::vector<std::string> opened;  // the URLs, in order
};

TEST_F(StartMenu, LinksOpenOncePerPressThroughTheKit) {
  // The expected addresses come from the game's own table, so changing a link there does not break
  // this test.
  const std::string chinese = webLinkUrls[WEB_LINK_SITE_CHINESE], japanese = webLinkUrls[WEB_LINK_SITE_JAPANESE];
  // Frames from the one on which JUMP opened the links submenu (its
  // cool-down of 35 lets the next step in 18 frames later).
  const LinkCase cases[] = {
      {"a tap opens the Chinese site once", LANGUAGE_CHINESE, {"20 JUMP"}, {chinese}},
      {"120 held frames open it once", LANGUAGE_CHINESE, {"20-139 JUMP"}, {chinese}},
      {"a release and a new press open it again", LANGUAGE_CHINESE, {"20-50 JUMP", "60 JUMP"}, {chinese, chinese}},
      {"the Japanese site", LANGUAGE_JAPANESE, {"20 JUMP"}, {japanese}},
      {"no site for English", LANGUAGE_ENGLISH, {"20 JUMP"}, {}},
      {"the other three", LANGUAGE_CHINESE, {"20 DOWN", "30 JUMP", "45 DOWN", "55 JUMP", "70 DOWN", "80 JUMP"},
       {webLinkUrls[WEB_LINK_FACEBOOK], webLinkUrls[WEB_LINK_TWITTER], webLinkUrls[WEB_LINK_STEAM]}},
      {"the JUMP that opened the submenu opens no link while held", LANGUAGE_CHINESE, {"1-60 JUMP"}, {}},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    menus_->EnterStartMenu();
    language = c.language;
    menuItem = 5;  // LINKS (the cursor's way down is the entry cases')
    // Frame 0 opens the submenu, and the case's own frames follow on the same count. In the last
    // case "1-60 JUMP" thus continues this press without a gap, and no new press ever happens.
    std::vector<std::string> script = {"0 JUMP"};
    script.insert(script.end(), c.script.begin(), c.script.end());
    menus_->Script(script);
    std::vector<std::string> lines;
    int last = 0;
    for (const std::string& line : c.script) last = std::max(last, LastFrameOf(line));
    // Runs four frames past the last scripted one, so a link opened late or twice is still
    // counted: "60 JUMP" runs frames 0 to 64.
    menus_->StepCounting(last + 5, "OpenWebPage ", &lines);
    EXPECT_EQ(menuItem, 5);
    EXPECT_GT(subMenuCursor, 0);
    // The sizes must agree before the loop, which indexes both lists with one counter. The ending
    // "recorded" shows that the kit noted the address without starting a browser.
    ASSERT_EQ(lines.size(), c.opened.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], "OpenWebPage " + c.opened[i] + " -> recorded");
  }
}

// ---- the slot summaries ----

TEST_F(StartMenu, SlotSummariesLeaveTheLiveSavedGameAlone) {
  const fs::path save = fs::path(menus_->SavePath()).parent_path();
  // Slots 2 and 5 get no file below and must read as empty, so files left by other tests are
  // removed first.
  for (int slot = 0; slot < SUMMARY_SLOTS; ++slot) fs::remove(save / ("save" + std::to_string(slot) + ".sav"));
  SaveRecord record{};
  record.version = SAVE_VERSION;
  record.area = 3;
  record.difficulty = 4;
  // The ten areas hold 1, 11, 21 up to 91, which sum to 460 and average 46. Counting area 12 as
  // well would change the result.
  for (int area = 0; area < 10; ++area) record.mapPercent[area] = 10 * area + 1;
  record.mapPercent[12] = 100;  // outside areas 0..9: not counted
  record.items[96] = 1;         // one HP up
  const auto write = [&save](int slot, const SaveRecord& r, size_t size) {
    std::ofstream(save / ("save" + std::to_string(slot) + ".sav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(&r), static_cast<std::streamsize>(size));
  };
  write(0, record, sizeof record);
  SaveRecord wrong = record;
  wrong.version = 2017;
  write(1, wrong, sizeof wrong);
  // The version is right but the file ends after 100 bytes, so the size alone must make this slot
  // empty.
  write(3, record, 100);
  SaveRecord extreme = record;
  // Ten times the largest 32-bit int does not fit an int, so the sum has to be kept in a wider
  // type to give this same value back as the average.
  for (int& percent : extreme.mapPercent) percent = 2147483647;
  write(4, extreme, sizeof extreme);

  // These values differ from those in the files, so reading a slot by way of the live record would
  // change it and be noticed. The comparison covers the whole record, not just these two fields.
  saveRecord.hp = 77;
  saveRecord.items[96] = 0;
  const SaveRecord live = saveRecord;
  ReadSlotSummaries();
  EXPECT_EQ(std::memcmp(&live, &saveRecord, sizeof live), 0) << "the live saved game is unchanged";

  EXPECT_EQ(slotSummaries[0].hp, 70) << "50 and one HP up";
  EXPECT_EQ(slotSummaries[0].mp, 40);
  EXPECT_DOUBLE_EQ(slotSummaries[0].mapPercent, 46.0);
  EXPECT_EQ(slotSummaries[0].area, 3);
  EXPECT_EQ(slotSummaries[0].difficulty, 4);
  // An hp of 0 marks an empty slot. The four stand for a wrong version, no file, a short file and
  // no file again.
  for (int slot : {1, 2, 3, 5}) EXPECT_EQ(slotSummaries[slot].hp, 0) << "slot " << slot << " is empty";
  EXPECT_DOUBLE_EQ(slotSummaries[4].mapPercent, 2147483647.0) << "no overflow";
}

// ---- the kit's web pages ----

struct RefusalCase {
  const char* name;
  const char* url;
};

TEST(WebPages, OnlyWebAddressesOfPrintableCharactersAreOpened) {
  // The messages below print the name and not the address, because the last address is a null
  // pointer and others hold control characters.
  const RefusalCase cases[] = {
      {"a file", "file:///etc/passwd"},
      {"a script", "javascript:alert(1)"},
      {"a control character", "https://velmora.example/\x01"},
      {"a line break", "https://velmora.example/\nrm"},
      {"a space", "https://velmora.example/a b"},
      {"empty", ""},
      {"no address after the scheme", "https://"},
      {"a byte above ASCII", "https://velmora.example/\xC3\xA9"},
      {"none", nullptr},
  };
  SetKitTrace(true);
  for (const RefusalCase& c : cases) {
    EXPECT_FALSE(IsOpenableWebUrl(c.url)) << c.name;
    EXPECT_EQ(OpenWebPage(c.url), -1) << c.name;
    // Taking the trace empties it for the next case. Exactly one line per case also means that the
    // check alone writes none and that a refusal is still logged.
    const std::vector<std::string> trace = TakeKitTrace();
    ASSERT_EQ(trace.size(), 1u) << c.name;
    EXPECT_EQ(trace[0].find('\n'), std::string::npos) << c.name << ": the trace line shows no raw control character";
    EXPECT_NE(trace[0].find("-> refused"), std::string::npos) << c.name;
  }
  EXPECT_TRUE(IsOpenableWebUrl("http://velmora.example/"));
  // The fixed part is 24 characters, so a length of 2024 is accepted and 2124 is refused; the
  // limit lies between them.
  EXPECT_TRUE(IsOpenableWebUrl(std::string("https://velmora.example/" + std::string(2000, 'a')).c_str()));
  EXPECT_FALSE(IsOpenableWebUrl(std::string("https://velmora.example/" + std::string(2100, 'a')).c_str()));
  SetKitTrace(false);
}

// Reads what the scratch opener wrote into the pipe, waiting at most a
// minute for it to be started.
std::string ReadOpenerPipe(const std::string& path) {
  // Opening a pipe for reading normally blocks until a writer appears. Non-blocking mode returns
  // at once and leaves the waiting to poll, which has a time limit.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return "";
  std::string bytes;
  pollfd waiting{fd, POLLIN, 0};
  for (;;) {
    if (poll(&waiting, 1, 60000) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A read of 0 bytes means that the writer has closed its end, so the message is complete.
    // Until then it may arrive in several pieces, hence the loop.
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

TEST(WebPages, TheRealOpenerGetsTheUrlAsOneArgumentAndNothingRuns) {
  ScratchFolder scratch;
  const std::string pipe = scratch.path() + "/args";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A stand-in for the desktop's opener: it writes its argument count and
  // each argument, NUL-terminated, into the pipe.
  const std::string opener = scratch.path() + "/bin/xdg-open";
  // The braces put all the printf calls under one redirection, so the pipe is opened once and the
  // reader does not see an end between two arguments.
  scratch.Write("bin/xdg-open", "#!/bin/sh\n{ printf '%s\\0' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > '" +
                                    pipe + "'\n");
  ASSERT_EQ(chmod(opener.c_str(), 0700), 0);
  const char* oldPath = std::getenv("PATH");
  // The value is copied at once, because the pointer from getenv may no longer hold after setenv.
  const std::string savedPath = oldPath ? oldPath : "";
  // The scratch folder goes first, so a search of PATH finds this script before an opener
  // installed on the machine.
  setenv("PATH", (scratch.path() + "/bin:" + savedPath).c_str(), 1);

  // Holds a semicolon, quotes, a command substitution and backticks, all of which a shell would
  // act on. ${IFS} takes the place of a space, which would get the address refused before the
  // opener was reached.
  const std::string url = "https://velmora.example/a;touch${IFS}ran1;'b'$(touch${IFS}ran2)`touch${IFS}ran3`";
  SetWebPagesRecordOnly(false);
  SetKitTrace(true);
  // The call must return without waiting for the opener to finish: the script blocks on opening
  // the pipe until the read below opens the other end.
  const int result = OpenWebPage(url.c_str());
  const std::string written = ReadOpenerPipe(pipe);
  const std::vector<std::string> trace = TakeKitTrace();
  SetKitTrace(false);
  setenv("PATH", savedPath.c_str(), 1);

  EXPECT_EQ(result, 0);
  // The NULs are added as single characters, because a C string literal with one inside would end
  // there when turned into a string. The leading 1 is the argument count.
  EXPECT_EQ(written, std::string("1") + '\0' + url + '\0') << "one argument, byte for byte";
  for (const char* marker : {"ran1", "ran2", "ran3"}) {
    EXPECT_FALSE(fs::exists(scratch.path() + "/" + marker)) << marker << ": nothing in the URL ran";
  }
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0], "OpenWebPage " + url + " -> opened");
}

}  // namespace
