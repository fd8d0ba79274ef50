// Hostile saved games: every field of the saved game and of the system file
// at 0, -1, INT_MIN, INT_MAX and one random value, each loaded through the
// start menu's LOAD GAME and played a short while through the screens that
// show saved values: the HUD, the pause screen and each of its pages (the
// map, items, badges and status among them), the shop, the save point and
// the game over with its reload. The sanitizers of the test build stop the
// process at the first overflow; a bounded step count catches a hang. A save
// the check refuses is refused out loud (the refusal sound and a line), never
// played. A settings file that binds no key plays with the default keys and
// says so.
//
// The fields are one table per record in the record's own order; a new field
// joins the sweep by its row (the layout test below fails until it has one).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/sound_effects.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit_draw_skip.h"
#include "pause_screen_play.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "world/world.h"

namespace {

// ---- the fields ----

// A run of bytes of a record: a field (int32 words or one double) or a gap
// no part of the game reads (kept in the table so the rows cover the record).
enum class Kind { kWords, kReal, kGap };

struct FieldRow {
  const char* name;
  std::size_t offset;
  std::size_t size;  // bytes
  Kind kind;
  // The values the check before play lets through; others are refused.
  std::int64_t playableLow = INT_MIN, playableHigh = INT_MAX;
};

#define WORDS(Record, field) FieldRow{#field, offsetof(Record, field), sizeof(Record::field), Kind::kWords}
#define REAL(Record, field) FieldRow{#field, offsetof(Record, field), sizeof(Record::field), Kind::kReal}
#define GAP(Record, field) FieldRow{#field, offsetof(Record, field), sizeof(Record::field), Kind::kGap}
#define CHECKED(Record, field, low, high) \
  FieldRow{#field, offsetof(Record, field), sizeof(Record::field), Kind::kWords, low, high}

const FieldRow kSaveRows[] = {
    CHECKED(SaveRecord, version, SAVE_VERSION, SAVE_VERSION),
    WORDS(SaveRecord, roomMarks),
    CHECKED(SaveRecord, playerX, 0, 31999),
    CHECKED(SaveRecord, playerY, 0, 12799),
    WORDS(SaveRecord, items),
    WORDS(SaveRecord, bgm),
    WORDS(SaveRecord, tintTarget),
    WORDS(SaveRecord, tileSwitch),
    WORDS(SaveRecord, eventFlags),
    WORDS(SaveRecord, hp),
    CHECKED(SaveRecord, area, 0, 15),
    WORDS(SaveRecord, foregroundHidden),
    WORDS(SaveRecord, shadeColour),
    WORDS(SaveRecord, playTime),
    GAP(SaveRecord, gapAt32956),
    REAL(SaveRecord, mp),
    WORDS(SaveRecord, damageTaken),
    WORDS(SaveRecord, mapPercent),
    WORDS(SaveRecord, waterLevel),
    WORDS(SaveRecord, backgroundId),
    WORDS(SaveRecord, playerType),
    WORDS(SaveRecord, difficulty),
    WORDS(SaveRecord, town),
    GAP(SaveRecord, gapAt33056),
    WORDS(SaveRecord, badgeCapacityCut),
    WORDS(SaveRecord, warpsFound),
    WORDS(SaveRecord, castGauge),
    WORDS(SaveRecord, bossRanks),
    WORDS(SaveRecord, chapter),
    WORDS(SaveRecord, runTime),
    WORDS(SaveRecord, returnPoint),
    GAP(SaveRecord, gapAt33428),
    WORDS(SaveRecord, hexp),
    WORDS(SaveRecord, sandbagBest),
    GAP(SaveRecord, gapAt37540),
    WORDS(SaveRecord, boostGauge),
    WORDS(SaveRecord, en),
    WORDS(SaveRecord, statusSeen),
    GAP(SaveRecord, gapAt37724),
    WORDS(SaveRecord, todo),
    GAP(SaveRecord, gapAt38208),
    WORDS(SaveRecord, roster),
    WORDS(SaveRecord, markerArea),
    WORDS(SaveRecord, markerRoomX),
    WORDS(SaveRecord, markerRoomY),
    WORDS(SaveRecord, chainedEvent),
    WORDS(SaveRecord, markerTodo),
    WORDS(SaveRecord, statusTimers),
    WORDS(SaveRecord, magicType),
    WORDS(SaveRecord, facing),
    WORDS(SaveRecord, totalPlayTime),
    WORDS(SaveRecord, totalRunTime),
    WORDS(SaveRecord, achievementCounters),
    WORDS(SaveRecord, achievementCounter8),
    GAP(SaveRecord, gapAt39208),
};

const FieldRow kSystemRows[] = {
    WORDS(SystemRecord, lastSlot),
    WORDS(SystemRecord, bestTimes),
    WORDS(SystemRecord, cgSeen),
    WORDS(SystemRecord, achievements),
};

#undef WORDS
#undef REAL
#undef GAP
#undef CHECKED

// The values each field takes in turn; the last is random (per word, drawn
// from the row's own seed, so a failure replays).
struct HostileValue {
  const char* name;
  std::int64_t value;
  bool random;
};
const HostileValue kValues[] = {
    {"0", 0, false}, {"-1", -1, false}, {"INT_MIN", INT_MIN, false}, {"INT_MAX", INT_MAX, false}, {"random", 0, true},
};

// The record's bytes with the row set to the value, and whether the check
// before play should let it through.
bool Spoil(std::string& bytes, const FieldRow& row, std::size_t rowIndex, const HostileValue& v) {
  std::mt19937_64 random(0x5eedu + rowIndex);
  bool playable = true;
  if (row.kind == Kind::kReal) {
    double value = static_cast<double>(v.value);
    if (v.random) {
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
    }
    std::memcpy(&bytes[row.offset], &value, sizeof value);
    return true;
  }
  for (std::size_t at = row.offset; at < row.offset + row.size; at += 4) {
    const std::int32_t word = v.random ? static_cast<std::int32_t>(random()) : static_cast<std::int32_t>(v.value);
    std::memcpy(&bytes[at], &word, sizeof word);
    playable = playable && word >= row.playableLow && word <= row.playableHigh;
  }
  return playable;
}

template <std::size_t N>
void ExpectRowsCoverTheRecord(const FieldRow (&rows)[N], std::size_t recordSize) {
  std::size_t next = 0;
  for (const FieldRow& row : rows) {
    EXPECT_EQ(row.offset, next) << row.name << " does not follow the row before it";
    next = row.offset + row.size;
  }
  EXPECT_EQ(next, recordSize) << "the rows end before the record does";
}

TEST(HostileSaveTable, RowsFollowTheRecordsLayoutWholly) {
  ExpectRowsCoverTheRecord(kSaveRows, sizeof(SaveRecord));
  ExpectRowsCoverTheRecord(kSystemRows, sizeof(SystemRecord));
}

// ---- one game per group of fields ----

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// The demo's HUD saved game (chapter 5, so PAUSE opens) is the base every
// field is spoilt in.
std::string BaseSave() { return ReadBytes(std::string(GAME_DEMO_DIR) + "/replays/hud.sav"); }

constexpr int kSoundRefused = 226;

// Each suite is a group of rows with its own game, so the groups run side by
// side; the rows of a group share the game, each loaded afresh.
template <int Group>
class SweepSession : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session_ = new ReplaySession;
    ReplaySetup setup;
    setup.dataFolder = GAME_DEMO_DIR;
    setup.startAtTitle = true;
    setup.drawFrames = false;
    std::string error;
    started_ = session_->Start(setup, error);
    if (!started_) ADD_FAILURE() << error;
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_); }

  std::string SlotPath() const { return session_->folder() + "/save/save0.sav"; }
  std::string SystemPath() const { return session_->folder() + "/save/sys.dat"; }

  // LOAD GAME on the start menu with the bytes in slot 0. True when play
  // began; a refused save is checked refused out loud (the refusal sound and
  // a line naming the file) and gives false.
  bool LoadThroughStartMenu(const std::string& bytes, bool playable) {
    ReplaySession& s = *session_;
    WriteBytes(SlotPath(), bytes);
    HoldKeys(s, "");
    s.Step(1);
    SetGameMode(GAME_MODE_START_MENU);
    inputCooldown = 0;
    loadSaveOnStart = 0;
    menuItem = 2;  // LOAD GAME
    s.Step(5);
    testing::internal::CaptureStderr();
    PressKey(s, "JUMP");
    const std::string said = testing::internal::GetCapturedStderr();
    if (!playable) {
      EXPECT_EQ(gameMode, GAME_MODE_START_MENU) << "refused";
      EXPECT_GT(soundCooldowns[kSoundRefused], 0) << "the refusal sound";
      EXPECT_NE(said.find("LOAD GAME: save/save0.sav is not loaded: "), std::string::npos) << said;
      return false;
    }
    EXPECT_EQ(said.find("is not loaded"), std::string::npos) << said;
    for (int f = 0; f < 80 && !(gameMode == GAME_MODE_PLAY && modeTimer >= 12); ++f) s.Step(1);
    EXPECT_EQ(gameMode, GAME_MODE_PLAY) << "LOAD GAME took the save";
    return gameMode == GAME_MODE_PLAY;
  }

  // A short while of play through each screen that shows saved values. No
  // screen has to open (a spoilt field may keep one shut); each step is
  // bounded, so a hang shows as a failed wait, never a stuck run.
  void PlayThroughTheScreens() {
    ReplaySession& s = *session_;
    played_ += 1;
    ReadSlotSummaries();  // the file menu's figures of the same slot
    HoldKeys(s, "RIGHT");
    s.Step(20);  // the HUD over play
    HoldKeys(s, "");
    VisitPauseScreen();
    if (gameMode == GAME_MODE_PLAY && gameOverTimer <= 0) VisitShop();
    if (gameMode == GAME_MODE_PLAY && gameOverTimer <= 0) SaveAtTheSavePoint();
    if (gameMode == GAME_MODE_PLAY) LoseAndContinue();
    EXPECT_TRUE(s.Step(1)) << "the game is still running";
  }

  // Every page of the pause screen draws its figures on every frame it is
  // open (those not shown stand off to the right), so the screen is opened,
  // let slide in until it may close, and closed again.
  void VisitPauseScreen() {
    ReplaySession& s = *session_;
    StepUntil(s, 100, [] { return roomResetTime > 60 || gameMode != GAME_MODE_PLAY; });
    Press(s, "PAUSE");
    if (!StepUntil(s, 120, [] { return pauseSlide >= 62; })) return;
    pauseShown_ += 1;
    Press(s, "PAUSE");
    EXPECT_TRUE(StepUntil(s, 150, [] { return pauseState == 0 && worldHeld == 0; })) << "the pause screen closes";
    s.Step(15);  // the close's own cool-down
  }

  // What the shopkeeper's talk does when it opens the shop; the shop reads
  // its keys from its frame 51.
  void VisitShop() {
    ReplaySession& s = *session_;
    shopClosing = 0;
    shopOpen = 1;
    shopConfirmX = -500;
    s.Step(52);
    for (int i = 0; i < 3 && shopOpen > 0 && shopClosing == 0; ++i) {
      PressKey(s, "SHOOT");
      s.Step(2);
    }
    EXPECT_TRUE(StepUntil(s, 80, [] { return shopOpen == 0; })) << "the shop closes";
    s.Step(5);
  }

  // The save point's question, answered YES: the spoilt values are saved.
  void SaveAtTheSavePoint() {
    ReplaySession& s = *session_;
    OpenQuestionBox(3);
    HoldKeys(s, "JUMP");
    StepUntil(s, 200, [] { return questionBox.time >= 1000 || questionBox.id == 0; });
    HoldKeys(s, "");
    EXPECT_TRUE(StepUntil(s, 120, [] { return questionBox.id == 0; })) << "the question box closes";
    s.Step(5);
  }

  // The heroine falls; PAUSE skips to the continue question, YES reloads
  // the slot (which carries the lost attempt's times over and saves again).
  void LoseAndContinue() {
    ReplaySession& s = *session_;
    entityTable[0].hp = 0;
    s.Step(3);
    HoldKeys(s, "PAUSE");
    s.Step(2);
    HoldKeys(s, "");
    if (!StepUntil(s, 120, [] { return questionBox.id == 1 || gameMode != GAME_MODE_PLAY; })) return;
    HoldKeys(s, "JUMP");
    StepUntil(s, 200, [] { return questionBox.time >= 1000 || questionBox.id == 0; });
    HoldKeys(s, "");
    EXPECT_TRUE(StepUntil(s, 200, [] { return gameOverTimer == 0 || gameMode != GAME_MODE_PLAY; }))
        << "the continue reloads";
    s.Step(20);
  }

  // Every row of the group at every value.
  void SweepSaveRows(std::size_t first, std::size_t last) {
    const std::string base = BaseSave();
    ASSERT_EQ(base.size(), sizeof(SaveRecord));
    for (std::size_t r = first; r < last && r < std::size(kSaveRows); ++r) {
      const FieldRow& row = kSaveRows[r];
      if (row.kind == Kind::kGap) continue;
      for (const HostileValue& v : kValues) {
        SCOPED_TRACE(testing::Message() << row.name << " at " << v.name);
        std::string bytes = base;
        const bool playable = Spoil(bytes, row, r, v);
        if (LoadThroughStartMenu(bytes, playable)) PlayThroughTheScreens();
        if (HasFatalFailure()) return;
      }
    }
    ExpectPagesShownInMostCases();
  }

  // A field may keep the pause screen shut, but most cases must have shown
  // its pages, or the sweep would pass without drawing them at all.
  void ExpectPagesShownInMostCases() const {
    EXPECT_GT(pauseShown_ * 2, played_) << "the pause screen opened in " << pauseShown_ << " of " << played_
                                        << " games played";
  }

  inline static ReplaySession* session_ = nullptr;
  inline static bool started_ = false;
  inline static int played_ = 0, pauseShown_ = 0;
};

// The groups: about a fifth of the record's fields each.
using HostileSavesPositionAndItems = SweepSession<0>;
using HostileSavesGauges = SweepSession<1>;
using HostileSavesProgress = SweepSession<2>;
using HostileSavesMarkers = SweepSession<3>;
using HostileSystemFileAndSettings = SweepSession<4>;

TEST_F(HostileSavesPositionAndItems, PlayOrAreRefused) { SweepSaveRows(0, 12); }
TEST_F(HostileSavesGauges, PlayOrAreRefused) { SweepSaveRows(12, 24); }
TEST_F(HostileSavesProgress, PlayOrAreRefused) { SweepSaveRows(24, 38); }
TEST_F(HostileSavesMarkers, PlayOrAreRefused) { SweepSaveRows(38, std::size(kSaveRows)); }

// The system file is read at the start; each spoilt file is read as the
// start reads it, then the mission page shows its best times and a game
// plays through the screens, its save point recording the slot.
TEST_F(HostileSystemFileAndSettings, SystemFilePlays) {
  const std::string base(sizeof(SystemRecord), '\0');
  for (std::size_t r = 0; r < std::size(kSystemRows); ++r) {
    const FieldRow& row = kSystemRows[r];
    for (const HostileValue& v : kValues) {
      SCOPED_TRACE(testing::Message() << row.name << " at " << v.name);
      std::string bytes = base;
      Spoil(bytes, row, r, v);
      WriteBytes(SystemPath(), bytes);
      ASSERT_EQ(ReadSysFile(), 1);
      ReplaySession& s = *session_;
      SetGameMode(GAME_MODE_MAIN_MENU);
      mainMenuPage = 4;
      menuCursor = 4;
      for (int mission = 0; mission < 40; mission += 13) {
        missionNumber = mission;
        s.Step(4);
      }
      if (LoadThroughStartMenu(BaseSave(), true)) PlayThroughTheScreens();
      if (HasFatalFailure()) return;
    }
  }
  ExpectPagesShownInMostCases();
}

// A settings file of the right size whose key codes are all 0 would leave
// every action without a key: each takes its default, one line says so, and
// the title's JUMP leaves it. A file of another size is refused out loud.
TEST_F(HostileSystemFileAndSettings, SettingsWithoutKeysPlayWithTheDefaults) {
  ReplaySession& s = *session_;
  const std::string path = session_->folder() + "/save/config.dat";
  ConfigRecord zero{};
  zero.options[OPTION_SOUND_VOLUME] = 60;
  std::uint8_t image[CONFIG_FILE_SIZE];
  StoreConfigImage(zero, image);
  WriteBytes(path, std::string(reinterpret_cast<const char*>(image), sizeof image));

  testing::internal::CaptureStderr();
  ASSERT_EQ(ReadConfig(0), 1);
  ReadConfig(0);
  const std::string said = testing::internal::GetCapturedStderr();
  for (int action = 1; action <= 12; ++action) {
    EXPECT_EQ(configRecord.keyCodes[action], DefaultKeyCode(action)) << "action " << action;
  }
  EXPECT_EQ(configRecord.options[OPTION_SOUND_VOLUME], 60) << "the rest of the file is taken as it is";
  EXPECT_EQ(said, "settings \"save/config.dat\": 12 actions without a key take the default key\n")
      << "one line, once";

  HoldKeys(s, "");
  s.Step(1);
  SetGameMode(GAME_MODE_TITLE);
  s.Step(10);
  PressKey(s, "JUMP");
  EXPECT_TRUE(StepUntil(s, 200, [] { return gameMode != GAME_MODE_TITLE; })) << "the title takes the default JUMP";

  // A short file is not taken: said, and the defaults set (a longer one is
  // read for its first record, as the settings tests show).
  for (const std::size_t size : {std::size_t{100}, CONFIG_FILE_SIZE - 1}) {
    SCOPED_TRACE(size);
    WriteBytes(path, std::string(size, '\0'));
    testing::internal::CaptureStderr();
    ReadConfig(0);
    const std::string refused = testing::internal::GetCapturedStderr();
    EXPECT_EQ(refused.rfind("\"save/config.dat\" refused: ", 0), 0u) << refused;
    EXPECT_EQ(std::count(refused.begin(), refused.end(), '\n'), 1) << "one line: " << refused;
    EXPECT_EQ(configRecord.keyCodes[5], DefaultKeyCode(5));
  }
}

}  // namespace
