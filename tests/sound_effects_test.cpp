// Sound effects: PlaySoundFinal's cooldown, pan, fade, pitch and spread, and
// the sound slots of loader mode 4.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "resources/sound_slots.h"
#include "sound_writer.h"
#include "test_support.h"
#include "world/world.h"

namespace {

struct PlayTrace {
  bool played = false;
  int pan = 0;
  int volume = 0;
  int frequency = 0;
};

// The play that reached the kit, read from its trace.
PlayTrace LastPlay() {
  PlayTrace result;
  for (const std::string& line : TakeKitTrace()) {
    int handle, mode;
    PlayTrace seen;
    if (std::sscanf(line.c_str(), "sound play %d mode %d pan %d volume %d frequency %d", &handle, &mode, &seen.pan,
                    &seen.volume, &seen.frequency) == 5) {
      seen.played = true;
      result = seen;
    }
  }
  return result;
}

// Sound volume 100, stereo, normal speed outside play, no cooldowns.
void ResetSoundConditions() {
  configRecord.options[OPTION_SOUND_VOLUME] = 100;
  configRecord.options[OPTION_SOUND_MODE] = 0;
  gameSpeed = 1;
  gameMode = GAME_MODE_TITLE;
  saveRecord.backgroundId = 0;
  autoTalkMode = 0;
  saveRecord.chapter = 0;
  for (int& cooldown : soundCooldowns) cooldown = 0;
}

// Sounds 1 ("jump") and 138 ("hp") as 48 kHz files, loaded by mode 4, with the
// world at its start: sound volume 100, stereo, view at the origin.
class SoundEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::int16_t> tone(4800, 1000);
    folder.Write("pack/wav/jump.wav", MakeWavBytes(tone, 1, 48000));
    folder.Write("pack/wav/hp.wav", MakeWavBytes(tone, 1, 48000));
    ResetWorld(1);
    ResetSoundConditions();
    SetKitTrace(true);
    LoadResources(4);
    TakeKitTrace();
  }
  void TearDown() override { DeleteAllSoundHandles(); }
  ScratchFolder folder;
};

}  // namespace

TEST_F(SoundEffects, ModeFourLoadsTheSlotTable) {
  EXPECT_GT(soundHandles[1], 0);
  EXPECT_GT(soundHandles[138], 0);
  EXPECT_EQ(soundHandles[0], -1);    // "explode" has no file here
  EXPECT_EQ(soundHandles[113], 0);   // an id without a file
  EXPECT_STREQ(GetSoundSlotName(237), "etc20");
  EXPECT_EQ(GetSoundSlotName(181), nullptr);
  // A second load releases the first set: the handles are the same numbers again.
  int before = soundHandles[138];
  LoadResources(4);
  EXPECT_EQ(soundHandles[138], before);
}

TEST_F(SoundEffects, PlaySoundFinalTable) {
  struct Row {
    const char* name;
    std::function<void()> setUp;
    int id;
    double scale;
    double ownerX;  // NO_OWNER: no owner
    PlayTrace expected;
    int cooldown = 4;  // set whenever the request got past the first checks
  };
  constexpr double NO_OWNER = -1e300;
  const Row rows[] = {
      {"owner-less, centred", [] {}, 1, 1.0, NO_OWNER, {true, 0, 255, 48000}},
      {"owner right of centre pans right", [] {}, 1, 1.0, 1000, {true, 2160, 255, 48000}},
      {"owner 1280 left of the view: half volume", [] {}, 1, 1.0, -1280, {true, -10000, 127, 48000}},
      {"owner 2560 left of the view: silent", [] {}, 1, 1.0, -2560, {false, 0, 0, 0}},
      {"owner far right of the view: silent", [] {}, 1, 1.0, 1e12, {false, 0, 0, 0}},
      {"owner far left of the view: silent", [] {}, 1, 1.0, -1e12, {false, 0, 0, 0}},
      {"mono centres every sound", [] { configRecord.options[OPTION_SOUND_MODE] = 1; }, 1, 1.0, 1000,
       {true, 0, 255, 48000}},
      {"game speed 3 raises the pitch 20 %", [] { gameSpeed = 3; }, 1, 1.0, NO_OWNER, {true, 0, 255, 57600}},
      {"game speed -2 lowers it 20 %", [] { gameSpeed = -2; }, 1, 1.0, NO_OWNER, {true, 0, 255, 38400}},
      {"pitch scale", [] {}, 1, 1.5, NO_OWNER, {true, 0, 255, 72000}},
      {"sound 138 never spread in play", [] { gameMode = GAME_MODE_PLAY; }, 138, 1.0, NO_OWNER,
       {true, 0, 255, 48000}},
      {"background 110 plays lower", [] { saveRecord.backgroundId = 110; }, 1, 1.0, NO_OWNER, {true, 0, 255, 34320}},
      {"half sound volume", [] { configRecord.options[OPTION_SOUND_VOLUME] = 50; }, 1, 1.0, NO_OWNER,
       {true, 0, 127, 48000}},
      {"auto talk before chapter 5 is silent", [] { autoTalkMode = 1; }, 1, 1.0, NO_OWNER, {false, 0, 0, 0}, 0},
      {"auto talk from chapter 5 plays",
       [] {
         autoTalkMode = 1;
         saveRecord.chapter = 5;
       },
       1, 1.0, NO_OWNER, {true, 0, 255, 48000}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetSoundConditions();
    row.setUp();
    int owner = -1;
    if (row.ownerX != NO_OWNER) {
      owner = 5;
      entityTable[owner].x = row.ownerX;
    }
    PlaySoundFinal(row.id, row.scale, PLAY_MODE_ONCE, owner);
    PlayTrace got = LastPlay();
    EXPECT_EQ(got.played, row.expected.played);
    if (row.expected.played) {
      EXPECT_EQ(got.pan, row.expected.pan);
      EXPECT_EQ(got.volume, row.expected.volume);
      EXPECT_EQ(got.frequency, row.expected.frequency);
    }
    EXPECT_EQ(soundCooldowns[row.id], row.cooldown);
  }
}

// A request within four frames of the last is refused; the fifth frame plays.
TEST_F(SoundEffects, FourFrameCooldown) {
  PlaySoundEffect(1, 1.0);
  EXPECT_TRUE(LastPlay().played);
  for (int frame = 1; frame <= 4; ++frame) {
    PlaySoundEffect(1, 1.0);
    EXPECT_FALSE(LastPlay().played) << "frame " << frame;
    UpdateMusic();
  }
  PlaySoundEffect(1, 1.0);
  EXPECT_TRUE(LastPlay().played);
}

// The random spread stays within 2 % either way; frequency scale 0 keeps the
// frequency of the previous play.
TEST_F(SoundEffects, SpreadAndKeptFrequency) {
  gameMode = GAME_MODE_PLAY;
  SeedRandomGenerator(7);
  for (int i = 0; i < 20; ++i) {
    soundCooldowns[1] = 0;
    PlaySoundEffect(1, 1.0);
    PlayTrace got = LastPlay();
    EXPECT_GE(got.frequency, 47040);
    EXPECT_LE(got.frequency, 48960);
  }
  gameMode = GAME_MODE_TITLE;
  soundCooldowns[1] = 0;
  PlaySoundEffect(1, 1.5);
  EXPECT_EQ(LastPlay().frequency, 72000);
  soundCooldowns[1] = 0;
  PlaySoundEffect(1, 0.0);
  EXPECT_EQ(LastPlay().frequency, 72000);
}

// Ids out of range and owners past the table play nothing and touch nothing.
TEST_F(SoundEffects, OutOfRangeIdsPlayNothing) {
  for (int id : {-1, 238, 100000}) {
    PlaySoundFinal(id, 1.0, PLAY_MODE_ONCE, -1);
    StopSoundEffect(id);
    SetSoundFrequency(44100, id);
  }
  PlaySoundFinal(1, 1.0, PLAY_MODE_ONCE, 99);
  EXPECT_FALSE(LastPlay().played);
  EXPECT_EQ(soundCooldowns[1], 0);
}

TEST(JumpSounds, TypesMapToTheirSounds) {
  struct Row {
    int type;
    bool second;
    int id;
  };
  for (Row row : {Row{1, false, 1}, Row{1, true, 161}, Row{1053, false, 1}, Row{1033, false, 167},
                  Row{1145, false, 167}, Row{1119, false, 103}, Row{1122, false, -1}, Row{1021, false, 220},
                  Row{5, false, -1}}) {
    EXPECT_EQ(GetJumpSoundId(row.type, row.second), row.id) << row.type;
  }
}
