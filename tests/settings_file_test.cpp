// The settings file: a 580-byte image read and written byte for byte, the
// defaults, the safe write and the restart rule.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "kit/kit.h"
#include "resources/settings_file.h"
#include "test_support.h"

namespace {

// 580 bytes where no two neighbours are alike, so every field boundary and
// the three bytes after the remapped flag show a byte out of place.
std::string DistinctImage() {
  std::string bytes(CONFIG_FILE_SIZE, '\0');
  // Values run from 1 to 251, so a byte left at zero shows up. Neighbours differ because each step
  // adds 37 modulo 251: the image begins 12, 49, 86.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 37 + 11) % 251 + 1);
  return bytes;
}

std::int32_t LittleEndianAt(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  // Starts at the highest byte and shifts it up, so bytes 1, 2, 0, 0 give 513. The cast to an
  // unsigned byte matters where char is signed, since values above 127 would otherwise fill the
  // upper bits with ones.
  for (int b = 3; b >= 0; --b) value = value << 8 | static_cast<std::uint8_t>(bytes[offset + b]);
  return static_cast<std::int32_t>(value);
}

// Swaps the live record out for a blank one, reads in an empty folder so that the defaults are
// filled in, and swaps back. The caller gets the defaults and the live record is as before.
ConfigRecord RecordWithDefaults() {
  ConfigRecord record{};
  std::swap(record, configRecord);
  ScratchFolder empty;
  ReadConfig(0);
  std::swap(record, configRecord);
  return record;
}

TEST(SettingsFile, ByteExactImageRoundTrips) {
  ScratchFolder scratch;
  const std::string image = DistinctImage();
  scratch.Write("save/config.dat", image);
  // Blanked first so that the values checked below must come from the file.
  configRecord = ConfigRecord{};
  ASSERT_EQ(ReadConfig(0), 1);
  // The offsets follow from 4-byte fields: 80 options end at 320, 32 key codes at 448 and 32 pad
  // buttons at 576. The flag and three more bytes make 580.
  const struct { const char* field; std::int32_t value; std::size_t offset; } kFields[] = {
      {"options[0]", configRecord.options[0], 0},       {"options[79]", configRecord.options[79], 316},
      {"keyCodes[0]", configRecord.keyCodes[0], 320},    {"keyCodes[31]", configRecord.keyCodes[31], 444},
      {"padButtons[0]", configRecord.padButtons[0], 448}, {"padButtons[31]", configRecord.padButtons[31], 572},
  };
  for (const auto& f : kFields) EXPECT_EQ(f.value, LittleEndianAt(image, f.offset)) << f.field;
  EXPECT_EQ(configRecord.remapped, static_cast<std::uint8_t>(image[576]));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(configRecord.rest[i], static_cast<std::uint8_t>(image[577 + i]));

  // Without this, a write that did nothing would still pass, because the old file holds the same
  // bytes.
  std::filesystem::remove("save/config.dat");
  ASSERT_EQ(WriteConfig(0), 0);
  EXPECT_EQ(scratch.Read("save/config.dat"), image);
  // The temporary file must not be left behind after a successful write.
  EXPECT_FALSE(std::filesystem::exists("save/config.dat.tmp"));
}

TEST(SettingsFile, AShortFileGivesTheDefaultsALongOneItsFirstImage) {
  const ConfigRecord defaults = RecordWithDefaults();
  EXPECT_EQ(defaults.options[OPTION_MUSIC_VOLUME], 65);
  EXPECT_EQ(defaults.options[OPTION_SOUND_VOLUME], 60);
  EXPECT_EQ(defaults.options[OPTION_DEADZONE_X], 25);
  EXPECT_EQ(defaults.options[OPTION_DEADZONE_Y], 25);
  EXPECT_EQ(defaults.options[OPTION_VIBRATE], 2);
  EXPECT_EQ(defaults.options[OPTION_HIDE_FPS], 1);
  EXPECT_EQ(defaults.options[34], 1);
  EXPECT_EQ(defaults.options[35], 1);
  EXPECT_EQ(defaults.options[OPTION_SCREEN_MODE], 0);
  EXPECT_EQ(defaults.options[OPTION_RESOLUTION], 0);
  // Only the first 13 actions have defaults. The loop below expects 0 for actions 13 to 31.
  const int kKeys[13] = {0, 200, 208, 203, 205, 44, 46, 45, 47, 30, 31, 57, 1};
  const int kPads[13] = {0, 0, 0, 0, 0, 12, 15, 14, 13, 8, 9, 5, 4};
  for (int action = 0; action < 32; ++action) {
    EXPECT_EQ(defaults.keyCodes[action], action < 13 ? kKeys[action] : 0) << action;
    EXPECT_EQ(defaults.padButtons[action], action < 13 ? kPads[action] : 0) << action;
  }

  // A file of at least one image is read for its first 580 bytes, whatever
  // follows them; anything shorter leaves the defaults.
  const struct { const char* what; bool present; std::size_t size; bool taken; } kFiles[] = {
      {"missing", false, 0, false},       {"empty", true, 0, false},         {"100 bytes", true, 100, false},
      {"one byte short", true, 579, false}, {"exactly one image", true, 580, true},
      {"one byte long", true, 581, true},  {"twice as long", true, 1160, true},
  };
  for (const auto& f : kFiles) {
    ScratchFolder scratch;
    const std::string image = DistinctImage();
    // Pads the image with another 580 bytes of 0x5a and cuts the result to size. Size 581 is
    // therefore the image plus one foreign byte, and a reader that took the end of the file
    // instead of its start would fail the comparison.
    std::string bytes = (image + std::string(CONFIG_FILE_SIZE, '\x5a')).substr(0, f.size);
    if (f.present) scratch.Write("save/config.dat", bytes);
    configRecord = ConfigRecord{};
    configRecord.options[0] = 7;  // not one of the defaults: kept
    // Unlike option 0, this one has a default, so the 3 must be replaced when the file is not
    // taken.
    configRecord.options[OPTION_MUSIC_VOLUME] = 3;
    EXPECT_EQ(ReadConfig(1), f.taken ? 1 : 0) << f.what;
    if (f.taken) {
      EXPECT_EQ(std::memcmp(&configRecord, image.data(), CONFIG_FILE_SIZE), 0) << f.what << ": the first image";
      // Reading with flag 1 also records the screen mode as the one in force.
      EXPECT_EQ(screenModeInForce, configRecord.options[OPTION_SCREEN_MODE]) << f.what;
    } else {
      EXPECT_EQ(configRecord.options[0], 7) << f.what;
      // Option 0 was kept at 7 on purpose. It goes back to the 0 of the blank record behind the
      // defaults, so that the whole record can be compared at once.
      configRecord.options[0] = 0;
      EXPECT_EQ(std::memcmp(&configRecord, &defaults, sizeof defaults), 0) << f.what;
    }
    // Reading must not create a file where there was none, and must not repair or cut one that is
    // there.
    EXPECT_EQ(std::filesystem::exists("save/config.dat"), f.present) << f.what << ": nothing written";
    if (f.present) {
      EXPECT_EQ(scratch.Read("save/config.dat"), bytes) << f.what << ": left alone";
    }
  }
}

TEST(SettingsFile, AFailedWriteKeepsTheOldFileAndSaysSo) {
  ScratchFolder scratch;
  const std::string old = DistinctImage();
  scratch.Write("save/config.dat", old);
  ASSERT_EQ(ReadConfig(1), 1);
  // A read-only folder; the system administrator ignores the folder's mode,
  // so the temporary file's name is taken by a folder as well.
  std::filesystem::create_directory("save/config.dat.tmp");
  ASSERT_EQ(chmod("save", 0555), 0);
  configRecord.options[OPTION_MUSIC_VOLUME] = 12;
  configRecord.options[OPTION_RESOLUTION] += 1;  // would need a restart
  // The image leaves an arbitrary value in this option, so the test compares with what was there
  // and not with 0.
  const std::int32_t pendingBefore = configRecord.options[OPTION_RESTART_PENDING];
  quitFlag = 0;
  EXPECT_EQ(WriteConfig(1), -1);
  // Makes the folder writable again before the scratch folder is cleaned up.
  chmod("save", 0755);
  EXPECT_EQ(scratch.Read("save/config.dat"), old);
  EXPECT_EQ(quitFlag, 0) << "no restart when nothing was saved";
  EXPECT_EQ(configRecord.options[OPTION_RESTART_PENDING], pendingBefore);
  EXPECT_TRUE(std::filesystem::is_directory("save/config.dat.tmp")) << "what was there is left alone";
}

// With flag 1, WriteConfig compares the resolution and screen mode with those in force, and on a
// change it saves the pending mark and sets quitFlag. With flag 0 it saves without that check.
TEST(SettingsFile, ChangedScreenModeOrResolutionAsksForARestart) {
  const struct { const char* what; int flag; int option; bool restart; } kCases[] = {
      {"resolution", 1, OPTION_RESOLUTION, true},
      {"screen mode", 1, OPTION_SCREEN_MODE, true},
      {"window size only", 1, OPTION_WINDOW_SIZE, false},
      {"resolution, saved without the check", 0, OPTION_RESOLUTION, false},
  };
  for (const auto& c : kCases) {
    ScratchFolder scratch;
    // RecordWithDefaults works in a scratch folder of its own and is back in this one when it
    // returns, so the save folder below is made in the right place.
    configRecord = RecordWithDefaults();
    std::filesystem::create_directory("save");
    ASSERT_EQ(WriteConfig(0), 0);
    ASSERT_EQ(ReadConfig(1), 1);  // the options menu reads before it edits
    // The default is 0 for both resolution and screen mode, so 1 is a real change.
    configRecord.options[c.option] = 1;
    quitFlag = 0;
    // The trace is on only around the write, so its first entry is the first kit call that
    // WriteConfig makes.
    SetKitTrace(true);
    ASSERT_EQ(WriteConfig(c.flag), 0) << c.what;
    const std::vector<std::string> trace = TakeKitTrace();
    SetKitTrace(false);
    const std::string saved = scratch.Read("save/config.dat");
    ASSERT_EQ(saved.size(), CONFIG_FILE_SIZE);
    // Options are stored first in the file, 4 bytes each, so the option number times 4 is the
    // offset.
    EXPECT_EQ(LittleEndianAt(saved, OPTION_RESTART_PENDING * 4), c.restart ? 1 : 0) << c.what;
    EXPECT_EQ(quitFlag, c.restart ? 1 : 0) << c.what;
    const bool scaled = !trace.empty() && trace[0] == "SetWindowScale 1.25 1.25";
    EXPECT_EQ(scaled, c.option == OPTION_WINDOW_SIZE) << c.what << ": the new size applies at once";
  }
  // quitFlag is global and would otherwise carry over into later tests.
  quitFlag = 0;
}

TEST(SettingsFile, TheNextStartClearsThePendingRestartAndSavesIt) {
  ScratchFolder scratch;
  configRecord = RecordWithDefaults();
  configRecord.options[OPTION_RESOLUTION] = 1;
  configRecord.options[OPTION_RESTART_PENDING] = 1;
  std::filesystem::create_directory("save");
  ASSERT_EQ(WriteConfig(0), 0);
  // The record is blanked after saving, so StartGame has to get the resolution and the pending
  // mark from the file.
  configRecord = ConfigRecord{};
  SetWindowTitle(TestWindowTitle().c_str());
  SetFramePacing(false);
  // The kit is brought up before the game starts, after the title and pacing are set.
  ASSERT_EQ(InitialiseKit(), 0);
  ASSERT_EQ(StartGame(nullptr), 0);
  // Resolution 1 gives a width of 1600, which shows that the saved choice took effect in this
  // start.
  EXPECT_EQ(screenWidth, 1600);
  const std::string saved = scratch.Read("save/config.dat");
  // Checked in the file, not in memory: the mark must be cleared on disk, while the chosen
  // resolution stays.
  EXPECT_EQ(LittleEndianAt(saved, OPTION_RESTART_PENDING * 4), 0);
  EXPECT_EQ(LittleEndianAt(saved, OPTION_RESOLUTION * 4), 1);
  EndGame();
}

TEST(SettingsFile, GetOptionReadsPageAndItem) {
  configRecord = ConfigRecord{};
  // Each option holds 1000 plus its index, so the result shows which index was read: page 2, item
  // 2 is index 22 and gives 1022.
  for (int i = 0; i < 80; ++i) configRecord.options[i] = 1000 + i;
  EXPECT_EQ(GetOption(0, 0), 1000);
  EXPECT_EQ(GetOption(2, 2), 1022);
  EXPECT_EQ(GetOption(7, 9), 1079);
  EXPECT_EQ(GetOption(1, 12), 1022) << "an item past 9 runs into the next page";
  // The first three pairs lead to the indexes 80, -5 and -1, all outside 0 to 79. INT32_MAX times
  // 10 does not fit in an int, so a huge page must also give 0 and not wrap round to some valid
  // index.
  for (auto [page, item] : {std::pair{8, 0}, {-1, 5}, {0, -1}, {INT32_MAX, 0}}) {
    EXPECT_EQ(GetOption(page, item), 0) << page << ", " << item << " is outside the options";
  }
}

}  // namespace
