// Music: the start of a track, its per-frame volume and pitch, the restart
// rules and the loop table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "sound_writer.h"
#include "test_support.h"
#include "world/world.h"

namespace {

int CountTrackLoads() {
  int loads = 0;
  for (const std::string& line : TakeKitTrace()) loads += line.rfind("sound load pack/stream/", 0) == 0;
  return loads;
}

// Tracks 7 and 8 as short Ogg files; music volume 100, the story outside the
// town before chapter 5.
class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::int16_t> tone(24000);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>((i % 100) * 100);
    folder.Write("pack/stream/.keep", "");
    ASSERT_TRUE(WriteOggVorbis(folder.path() + "/pack/stream/bgm7.ogg", tone, 1, 48000));
    ASSERT_TRUE(WriteOggVorbis(folder.path() + "/pack/stream/bgm8.ogg", tone, 1, 48000));
    ResetWorld(1);
    configRecord.options[OPTION_MUSIC_VOLUME] = 100;
    currentArea = 1;
    saveRecord.chapter = 4;
    currentBgm = -1;
    gameSpeed = 1;
    SetKitTrace(true);
  }
  void TearDown() override { DeleteAllSoundHandles(); }
  ScratchFolder folder;
};

}  // namespace

// Silent for the first ten frames (the ramp is still at or below 0), full
// volume from the 30th frame on.
TEST_F(Music, NewTrackFadesIn) {
  PlayMusic(7);
  ASSERT_GT(bgmHandle, 0);
  EXPECT_EQ(CheckSoundHandlePlaying(bgmHandle), 1);
  for (int frame = 1; frame <= 30; ++frame) {
    UpdateMusic();
    int volume = GetSoundHandleVolume(bgmHandle);
    if (frame <= 10) {
      EXPECT_EQ(volume, 0) << "frame " << frame;
    } else if (frame < 30) {
      EXPECT_GT(volume, 0) << "frame " << frame;
      EXPECT_LT(volume, 255) << "frame " << frame;
    } else {
      EXPECT_EQ(volume, 255);
    }
  }
}

TEST_F(Music, RestartRules) {
  struct Row {
    const char* name;
    int chapter;
    int area;
    int secondTrack;
    int loadsOfSecond;
  };
  const Row rows[] = {
      {"chapter 4: the same track restarts", 4, 1, 7, 1},
      {"chapter 5: the same track is left alone", 5, 1, 7, 0},
      {"chapter 5: another track starts", 5, 1, 8, 1},
      {"chapter 5 in the town: the same track restarts", 5, 5, 7, 1},
      {"a track past the table plays nothing", 4, 1, 100, 0},
      {"a negative track plays nothing", 4, 1, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    saveRecord.chapter = row.chapter;
    currentArea = row.area;
    currentBgm = -1;
    PlayMusic(7);
    int firstHandle = bgmHandle;
    TakeKitTrace();
    PlayMusic(row.secondTrack);
    EXPECT_EQ(CountTrackLoads(), row.loadsOfSecond);
    EXPECT_EQ(currentBgm, row.loadsOfSecond ? row.secondTrack : 7);
    // The old stream is released, so the new one takes its handle again.
    EXPECT_EQ(bgmHandle, firstHandle);
  }
}

// A long session of track changes keeps one stream open.
TEST_F(Music, ChangingTracksReleasesTheOldStream) {
  for (int i = 0; i < 300; ++i) PlayMusic(7 + i % 2);
  EXPECT_EQ(bgmHandle, 1);
  EXPECT_EQ(GetSoundHandleLength(2), -1);
}

// During the item jingle the music is silent; on the frame the counter
// reaches 1 an HP-up item raises maximum and current HP by 20.
TEST_F(Music, ItemJingle) {
  PlayMusic(7);
  for (int frame = 0; frame < 30; ++frame) UpdateMusic();
  entityTable[0].maxHp = 100;
  entityTable[0].hp = 50;
  noBgm = 660;
  gotItemId = 100;
  for (int frame = 1; frame <= 658; ++frame) UpdateMusic();
  EXPECT_EQ(GetSoundHandleVolume(bgmHandle), 0);
  EXPECT_EQ(entityTable[0].maxHp, 100);
  UpdateMusic();  // noBgm reaches 1
  EXPECT_EQ(entityTable[0].maxHp, 120);
  EXPECT_EQ(entityTable[0].hp, 70);
  EXPECT_EQ(saveRecord.items[100], 1);
  EXPECT_EQ(GetSoundHandleVolume(bgmHandle), 0);
  UpdateMusic();  // 0: the music is back
  EXPECT_EQ(GetSoundHandleVolume(bgmHandle), 255);
  EXPECT_EQ(entityTable[0].maxHp, 120);
}

// Runs an item jingle of gotItemId to the frame its counter reaches 1.
static void RunJingleToItsEnd(int item) {
  noBgm = 3;
  gotItemId = item;
  UpdateMusic();
  UpdateMusic();
}

// The end of an item jingle schedules that item's help card eight steps on.
TEST_F(Music, JingleEndSchedulesTheItemsHelpCard) {
  struct Row { int item; int delay; int card; };
  const Row rows[] = {{1, 2008, 2}, {3, 9008, 9}, {4, 3008, 3}, {28, 20008, 20}, {36, 19008, 19}, {5, 0, 0}};
  for (const Row& row : rows) {
    helpCardDelay = 0;
    helpCardDelayed = 0;
    RunJingleToItsEnd(row.item);
    EXPECT_EQ(helpCardDelay, row.delay) << "item " << row.item;
    EXPECT_EQ(helpCardDelayed, row.card) << "item " << row.item;
  }
}

// Only the first entity of type 1039 is looked at; it must stand in slot 4
// or above with its boss bar ready and boss state 2.
TEST_F(Music, JingleEndTouchesOnlyTheFirstType1039) {
  struct Row {
    const char* name;
    int firstSlot;
    int firstBarReady;
    int firstBoss;
    bool firstSet;
    bool secondSet;  // a second 1039 in slot 20, ready, boss state 2
  };
  const Row rows[] = {
      {"first ready in state 2", 5, 1, 2, true, false},
      {"first not ready: the second is not looked at", 5, 0, 2, false, false},
      {"first in another boss state", 5, 1, 1, false, false},
      {"first below slot 4", 2, 1, 2, false, false},
  };
  for (const Row& row : rows) {
    ResetWorld(1);
    EntityRecord& first = entityTable[row.firstSlot];
    first.typeCode = 1039;
    first.barReady = static_cast<std::uint8_t>(row.firstBarReady);
    first.boss = row.firstBoss;
    EntityRecord& second = entityTable[20];
    second.typeCode = 1039;
    second.barReady = 1;
    second.boss = 2;
    RunJingleToItsEnd(5);
    EXPECT_EQ(first.aiValues[6] == 1.0, row.firstSet) << row.name;
    EXPECT_EQ(second.aiValues[6] == 1.0, row.secondSet) << row.name;
  }
}

// The volume of a playing track from the world's state, one frame at a time.
TEST_F(Music, VolumeRules) {
  PlayMusic(7);
  struct Row {
    const char* name;
    int held;
    int roomChange;
    int pausePage;
    int countdownLeft;  // frames left of a 100-frame countdown, 0 for none
    int gameOver;
    int background;
    int volume;
  };
  const Row rows[] = {
      {"nothing held: full", 0, 0, 0, 0, 0, 0, 255},
      {"world held outside a room change: lowered", 1, 0, 0, 0, 0, 0, 191},
      {"world held by a negative room-change count: lowered", 1, -3, 0, 0, 0, 0, 191},
      {"world held by a running room change: full", 1, 5, 0, 0, 0, 0, 255},
      {"pause page 6 keeps the music full", 1, 0, 6, 0, 0, 0, 255},
      {"a room change over 999 outside the town: silent", 1, 1000, 0, 0, 0, 0, 0},
      {"countdown 10 frames in", 0, 0, 0, 90, 0, 0, 225},
      {"countdown far in: at most 230 off", 0, 0, 0, 1, 0, 0, 25},
      {"game over", 0, 0, 0, 0, 10, 0, 215},
      {"background 60 plays at 80 %", 0, 0, 0, 0, 0, 60, 204},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    worldHeld = row.held;
    roomChangeTimer = row.roomChange;
    pauseS = row.pausePage;
    countdownStart = 100;
    countdownTimer = row.countdownLeft;
    gameOverTimer = row.gameOver;
    saveRecord.backgroundId = row.background;
    bgmFadeIn = 1.0;
    UpdateMusic();
    EXPECT_EQ(GetSoundHandleVolume(bgmHandle), row.volume);
  }
}

TEST_F(Music, PitchFollowsGameSpeedWithinLimits) {
  PlayMusic(7);
  struct Row {
    const char* name;
    int speed;
    double offset;
    double scale;
    int hz;
    double slowMo = 0;  // the heroine's slow-motion factor, in play
  };
  const Row rows[] = {
      {"normal", 1, 0, 1, 48000},
      {"speed 3: 20 % faster", 3, 0, 1, 57600},
      {"speed -2: 20 % slower", -2, 0, 1, 38400},
      {"offset below -5 is raised to -5, then clamped", 1, -9, 1, 100},
      {"very high clamps to 100000", 1, 0, 10, 100000},
      {"slow motion 2.5: 7.5 % lower", 1, 0, 1, 44400, 2.5},
      {"slow motion 0.5: 2.5 % higher", 1, 0, 1, 49200, 0.5},
  };
  gameMode = GAME_MODE_PLAY;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    gameSpeed = row.speed;
    bgmPitchOffset = row.offset;
    bgmPitchScale = row.scale;
    entityTable[0].slowMo = row.slowMo;
    UpdateMusic();
    EXPECT_EQ(GetSoundHandleFrequency(bgmHandle), row.hz);
  }
}

TEST_F(Music, SwitchTimerStartsTheQueuedTrack) {
  PlayMusic(7);
  queuedBgm = 8;
  bgmSwitchTimer = 8;
  UpdateMusic();
  EXPECT_EQ(currentBgm, 7);
  UpdateMusic();
  EXPECT_EQ(currentBgm, 8);
}

TEST_F(Music, StopMusicStopsTheStream) {
  PlayMusic(7);
  StopMusic();
  EXPECT_EQ(CheckSoundHandlePlaying(bgmHandle), 0);
}

// The loop table: 100 little-endian entries, four of them fixed whatever the
// file says, also when there is no whole file; a missing or short file leaves
// the file's own entries as they were.
TEST(LoopPoints, ReadWithFixedEntries) {
  std::string bytes(400, '\0');
  auto put = [&bytes](int track, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[4 * track + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(0, 1234);
  put(2, 0);
  put(50, 0xFFFFFFFFu);
  put(94, 5);
  put(99, 70000);
  struct Case {
    const char* name;
    int fileBytes;  // -1: no file
    int read;
    int track0;
    int track5;
    int track50;
    int track99;
  };
  const Case cases[] = {
      {"missing", -1, 0, 11, 9, 11, 11},
      {"100 bytes", 100, 0, 11, 9, 11, 11},
      {"one byte short", 399, 0, 11, 9, 11, 11},
      {"whole", 400, 1, 1234, 0, -1, 70000},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    if (c.fileBytes >= 0) folder.Write("data/misc/loop.dat", bytes.substr(0, static_cast<std::size_t>(c.fileBytes)));
    for (int& start : bgmLoopStarts) start = 11;
    bgmLoopStarts[5] = 9;
    EXPECT_EQ(ReadLoopPoints(), c.read) << c.name;
    EXPECT_EQ(bgmLoopStarts[0], c.track0) << c.name;
    EXPECT_EQ(bgmLoopStarts[5], c.track5) << c.name;
    EXPECT_EQ(bgmLoopStarts[50], c.track50) << c.name;
    EXPECT_EQ(bgmLoopStarts[99], c.track99) << c.name;
    EXPECT_EQ(bgmLoopStarts[2], 72000) << c.name;
    EXPECT_EQ(bgmLoopStarts[3], 72000) << c.name;
    EXPECT_EQ(bgmLoopStarts[94], 136812) << c.name;
    EXPECT_EQ(bgmLoopStarts[98], 7937) << c.name;
  }
  std::memset(bgmLoopStarts, 0, sizeof bgmLoopStarts);
}

// A loop start of 72000 resumes a track 72 seconds in when it ends.
TEST_F(Music, LoopStartFromTheTableReachesTheStream) {
  std::vector<std::int16_t> longTone(48000 * 73, 100);
  ASSERT_TRUE(WriteOggVorbis(folder.path() + "/pack/stream/bgm2.ogg", longTone, 1, 48000));
  bgmLoopStarts[2] = 72000;
  PlayMusic(2);
  int length = GetSoundHandleLength(bgmHandle);
  ASSERT_EQ(length, 73000);
  SetSoundHandlePosition(72900, bgmHandle);
  std::vector<float> out(48000 / 5 * 2);
  RenderKitAudio(out.data(), 48000 / 5);  // 200 ms: past the end by 100
  EXPECT_EQ(GetSoundHandlePosition(bgmHandle), 72100);
}
