// Saved games and the system file: byte-exact round trips, the load rules and
// writes that fail without losing the previous save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "entities/entities.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/npc_looks.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

// Patches the field inside the raw bytes. The string has to be a whole record long, as the offset
// is not checked against its size; memcpy avoids writing through a misaligned int pointer.
void SetAreaOf(std::string& bytes, std::int32_t area) {
  std::memcpy(&bytes[offsetof(SaveRecord, area)], &area, sizeof area);
}

void SetPositionOf(std::string& bytes, std::int32_t x, std::int32_t y) {
  std::memcpy(&bytes[offsetof(SaveRecord, playerX)], &x, sizeof x);
  std::memcpy(&bytes[offsetof(SaveRecord, playerY)], &y, sizeof y);
}

// Shared by the six refused positions; the size is that of 500 columns by 200 rows of 64-pixel
// tiles.
constexpr char kOutside[] = "heroine outside the area's 32000 x 12800 pixels";

// Distinct, non-zero bytes everywhere, gaps included.
std::string PatternBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // 167 shares no factor with the prime 251, so any 251 bytes in a row differ, and the + 1 keeps
  // them within 1 to 251. With seed 3 the first three are 4, 171 and 87, so a field that is
  // shifted or left at zero shows.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 167 + seed) % 251 + 1);
  return bytes;
}

template <typename Record>
std::string BytesOf(const Record& record) {
  // Takes the padding along with the fields, so comparing two results covers the gaps between the
  // fields as well.
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

template <typename Record>
Record RecordOf(const std::string& bytes) {
  Record record{};
  // Copies the smaller of the two sizes: short input leaves the tail zero, and surplus bytes are
  // dropped.
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
  return record;
}

// A save that loads. en tells which file was read, so cases with several files give it different
// values; the totals 40 and 50 are there to be told from the pending ones in the reload case.
SaveRecord ValidSave(int en) {
  SaveRecord record{};
  record.version = SAVE_VERSION;
  record.area = 0;
  record.playerType = 1013;
  record.hp = 77;
  record.mp = 2500.5;
  record.bgm = 7;
  record.playerX = 1500;
  record.playerY = 800;
  record.en = en;
  record.totalPlayTime = 40;
  record.totalRunTime = 50;
  return record;
}

// A fresh process-wide state: the entity table, story play, no auto-save zone.
void StartSession() {
  ResetWorld(1);
  // The path is relative, so the ScratchFolder has to be in place before this is called.
  fs::create_directories("save");
  gameMode = GAME_MODE_PLAY;
  playMode = 0;
  autoSave = 0;
  currentArea = 0;
  pendingTotalPlayTime = 0;
  pendingTotalRunTime = 0;
  saveRecord = SaveRecord{};
  systemRecord = SystemRecord{};
}

TEST(SaveFiles, SaveReadAndSavedAgainIsByteIdentical) {
  ScratchFolder scratch;
  StartSession();
  SaveRecord original = RecordOf<SaveRecord>(PatternBytes(sizeof(SaveRecord), 3));
  original.version = SAVE_VERSION;
  original.playerType = 1013;  // a real heroine type, so the default set-up does not replace it
  original.mp = 1234.5;        // a plain number, not whatever the pattern makes of it
  original.bgm = 7;
  const std::string bytes = BytesOf(original);
  scratch.Write("save/save1.sav", bytes);

  ASSERT_EQ(ReadSaveSlot(1, 1), 1);
  EXPECT_EQ(BytesOf(saveRecord), bytes);
  // Saving refills the heroine's and the world's fields from the live state, so equal bytes show
  // that the load had put the saved values there and that the save took them back unchanged.
  ASSERT_EQ(WriteSaveSlot(4), 1);
  EXPECT_EQ(scratch.Read("save/save4.sav"), bytes) << "every field and gap survives a load and a save";
  EXPECT_FALSE(fs::exists("save/save4.sav.tmp"));
}

TEST(SaveFiles, SavingCopiesTheHeroineAndTheWorld) {
  ScratchFolder scratch;
  StartSession();
  EntityRecord& heroine = entityTable[0];
  heroine.x = 1500.9;
  // -3.7 becomes -3, where rounding down would give -4; a positive value such as 1500.9 gives 1500
  // either way.
  heroine.y = -3.7;
  heroine.hp = 31;
  heroine.mp = 812.25;
  heroine.typeCode = 1013;
  heroine.facing = 0;
  heroine.magicType = 4;
  heroine.castGauge = 900;
  heroine.boostGauge = 14;
  currentArea = 6;
  lastBgm = 21;
  tileSwitch = 1;
  foregroundHidden = 1;
  ASSERT_EQ(WriteSaveSlot(0), 1);
  const SaveRecord saved = RecordOf<SaveRecord>(scratch.Read("save/save0.sav"));
  EXPECT_EQ(saved.version, 2018);
  EXPECT_EQ(saved.playerX, 1500);
  EXPECT_EQ(saved.playerY, -3) << "positions are truncated toward zero";
  EXPECT_EQ(saved.hp, 31);
  EXPECT_EQ(saved.mp, 812.25);
  EXPECT_EQ(saved.playerType, 1013);
  EXPECT_EQ(saved.facing, 0);
  EXPECT_EQ(saved.magicType, 4);
  EXPECT_EQ(saved.castGauge, 900);
  EXPECT_EQ(saved.boostGauge, 14);
  EXPECT_EQ(saved.area, 6);
  EXPECT_EQ(saved.bgm, 21);
  EXPECT_EQ(saved.tileSwitch, 1);
  EXPECT_EQ(saved.foregroundHidden, 1);
}

// ---- ReadSaveSlot, one row per rule ----
struct ReadCase {
  const char* name;
  std::function<void(const ScratchFolder&)> prepare;
  int restore;
  int slot;
  int result;
  std::function<void(const ScratchFolder&)> check;
};

// googletest finds this overload by its argument type and prints the row's name in messages
// instead of its raw bytes.
void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.name; }

// No save written by the cases has this en, so finding it again means that the read did not
// replace the record.
constexpr int kUntouchedEn = 4242;

void ExpectUntouched(const ScratchFolder&) { EXPECT_EQ(saveRecord.en, kUntouchedEn) << "the record is unchanged"; }

// Refusals all give 0 but leave different records behind: a missing or wrong-sized file and the
// special play mode keep the record as it was, while an old version replaces it with the blank
// template.
const ReadCase kReadCases[] = {
    {"MissingFile", [](const ScratchFolder&) {}, 1, 2, 0, ExpectUntouched},
    {"Version2017GivesTheBlankRecord",
     [](const ScratchFolder& s) {
       SaveRecord old = ValidSave(9);
       old.version = 2017;
       s.Write("save/save2.sav", BytesOf(old));
     },
     1, 2, 0,
     [](const ScratchFolder&) {
       EXPECT_EQ(BytesOf(saveRecord), BytesOf(saveTemplate));
       EXPECT_EQ(lastBgm, -1);
     }},
    {"ShortFileCountsAsMissing",
     [](const ScratchFolder& s) { s.Write("save/save2.sav", BytesOf(ValidSave(9)).substr(0, 30000)); }, 1, 2, 0,
     ExpectUntouched},
    {"LongFileCountsAsMissing",
     [](const ScratchFolder& s) { s.Write("save/save2.sav", BytesOf(ValidSave(9)) + "x"); }, 1, 2, 0,
     ExpectUntouched},
    {"AutoSaveZoneReadsTheAutoSave",
     [](const ScratchFolder& s) {
       // Slot 2 is asked for and exists, but the zone sends the read to the auto-save: 99 comes
       // back, not 22.
       autoSave = 1;
       s.Write("save/save2.sav", BytesOf(ValidSave(22)));
       s.Write("save/auto.save", BytesOf(ValidSave(99)));
     },
     0, 2, 1, [](const ScratchFolder&) { EXPECT_EQ(saveRecord.en, 99); }},
    {"SpecialPlayModeLoadsNothing",
     [](const ScratchFolder& s) {
       playMode = 2;
       s.Write("save/save2.sav", BytesOf(ValidSave(9)));
     },
     1, 2, 0, ExpectUntouched},
    {"ValidSaveReachesTheHeroine", [](const ScratchFolder& s) { s.Write("save/save2.sav", BytesOf(ValidSave(9))); },
     1, 2, 1,
     [](const ScratchFolder&) {
       const EntityRecord& heroine = entityTable[0];
       EXPECT_EQ(saveRecord.en, 9);
       EXPECT_EQ(heroine.typeCode, 1013);
       EXPECT_EQ(heroine.hp, 77);
       EXPECT_EQ(heroine.mp, 2500.5);
       EXPECT_EQ(heroine.maxHp, GetPlayerMaxHp());
       EXPECT_EQ(heroine.maxMp, GetPlayerMaxMp());
       EXPECT_EQ(heroine.ySpeed, 0.0);
       EXPECT_EQ(heroine.x, 1500.0);
       EXPECT_EQ(heroine.y, 800.0);
       EXPECT_EQ(lastBgm, 7) << "restoring starts the saved music";
     }},
    {"HeroineTypeZeroTakesTheDefaultHeroine",
     [](const ScratchFolder& s) {
       SaveRecord record = ValidSave(9);
       record.playerType = 0;
       s.Write("save/save2.sav", BytesOf(record));
     },
     1, 2, 1, [](const ScratchFolder&) { EXPECT_EQ(entityTable[0].typeCode, 1); }},
    {"GameOverReloadRewritesTheSlot",
     [](const ScratchFolder& s) {
       // Pending totals make the read write the slot again: the file's 40 and 50 become 500 and
       // 600 while en stays 9. The pending play time is then cleared, so it is not applied to a
       // later load.
       pendingTotalPlayTime = 500;
       pendingTotalRunTime = 600;
       s.Write("save/save2.sav", BytesOf(ValidSave(9)));
     },
     1, 2, 1,
     [](const ScratchFolder& s) {
       const SaveRecord rewritten = RecordOf<SaveRecord>(s.Read("save/save2.sav"));
       EXPECT_EQ(rewritten.totalPlayTime, 500);
       EXPECT_EQ(rewritten.totalRunTime, 600);
       EXPECT_EQ(rewritten.en, 9);
       EXPECT_EQ(pendingTotalPlayTime, 0);
     }},
    {"OtherAreaWithoutRestoreKeepsTheLoadedMap",
     [](const ScratchFolder& s) {
       SaveRecord record = ValidSave(9);
       record.area = 3;
       s.Write("save/save2.sav", BytesOf(record));
       // 1234 marks the map in memory. Without restore the area number changes to 3 while the map
       // stays, so the two do not match after such a read.
       areaMap.areaNumber = 1234;
     },
     0, 2, 1,
     [](const ScratchFolder&) {
       EXPECT_EQ(currentArea, 3);
       EXPECT_EQ(areaMap.areaNumber, 1234);
     }},
    {"OtherAreaWithRestoreLoadsItsMap",
     [](const ScratchFolder& s) {
       SaveRecord record = ValidSave(9);
       record.area = 3;
       s.Write("save/save2.sav", BytesOf(record));
       areaMap.areaNumber = 1234;
       brokenBlocks[4][5] = 1;
     },
     1, 2, 1,
     [](const ScratchFolder&) {
       EXPECT_EQ(currentArea, 3);
       EXPECT_EQ(areaMap.areaNumber, 0) << "area 3 has no map file: the blank map";
       EXPECT_EQ(brokenBlocks[4][5], 0);
     }},
    {"ForegroundFadeFollowsTheSave",
     [](const ScratchFolder& s) {
       SaveRecord record = ValidSave(9);
       record.foregroundHidden = 1;
       record.tileSwitch = 1;
       s.Write("save/save2.sav", BytesOf(record));
     },
     0, 2, 1,
     [](const ScratchFolder&) {
       EXPECT_EQ(foregroundHidden, 1);
       // A hidden foreground comes back fully faded, with alpha 0 straight after the read, and
       // this holds without restore too.
       EXPECT_EQ(foregroundAlpha, 0);
       EXPECT_EQ(tileSwitch, 1);
     }},
};

class ReadSaveSlotRules : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadSaveSlotRules, Apply) {
  const ReadCase& row = GetParam();
  ScratchFolder scratch;
  StartSession();
  saveRecord.en = kUntouchedEn;
  // The order counts: StartSession would undo what prepare sets, and the marker has to be in the
  // record before the read.
  row.prepare(scratch);
  EXPECT_EQ(ReadSaveSlot(row.restore, row.slot), row.result);
  row.check(scratch);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(SaveFiles, ReadSaveSlotRules, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(SaveFiles, SaveAtASavePointReplacesTheAutoSaveAndRecordsTheSlot) {
  ScratchFolder scratch;
  StartSession();
  // All three files have to exist beforehand, or their absence after the save would prove nothing;
  // a stub of two bytes is enough, as nothing but their presence is checked.
  scratch.Write("save/auto.save", BytesOf(ValidSave(1)));
  scratch.Write("save/bg.bmp", "BM");
  scratch.Write("save/temp.bmp", "BM");
  ASSERT_EQ(WriteSaveSlot(2), 1);
  EXPECT_TRUE(fs::exists("save/save2.sav"));
  EXPECT_FALSE(fs::exists("save/auto.save"));
  EXPECT_FALSE(fs::exists("save/bg.bmp"));
  EXPECT_FALSE(fs::exists("save/temp.bmp"));
  EXPECT_EQ(RecordOf<SystemRecord>(scratch.Read("save/sys.dat")).lastSlot, 2);
}

TEST(SaveFiles, SaveInAnAutoSaveZoneWritesOnlyTheAutoSave) {
  ScratchFolder scratch;
  StartSession();
  SystemRecord system{};
  system.lastSlot = 5;
  scratch.Write("save/sys.dat", BytesOf(system));
  autoSave = 1;
  ASSERT_EQ(WriteSaveSlot(2), 1);
  EXPECT_TRUE(fs::exists("save/auto.save"));
  EXPECT_FALSE(fs::exists("save/save2.sav"));
  // The file still says slot 5 and the record in memory still has the 0 from StartSession: an
  // auto-save neither writes the system file nor records a slot.
  EXPECT_EQ(scratch.Read("save/sys.dat"), BytesOf(system));
  EXPECT_EQ(systemRecord.lastSlot, 0);
}

TEST(SaveFiles, SavingSlot99OutsideTheZoneKeepsTheAutoSaveItWrote) {
  ScratchFolder scratch;
  StartSession();
  // A save outside the zone deletes the auto-save; when the slot is the auto-save itself, that
  // step must not remove the file just written.
  ASSERT_EQ(WriteSaveSlot(AUTO_SAVE_SLOT), 1);
  EXPECT_TRUE(fs::exists("save/auto.save"));
}

TEST(SaveFiles, SystemFileRoundTripsAndAMissingOrWrongSizedOneGivesLastSlotMinusOne) {
  ScratchFolder scratch;
  StartSession();
  const std::string bytes = PatternBytes(sizeof(SystemRecord), 11);
  scratch.Write("save/sys.dat", bytes);
  ASSERT_EQ(ReadSysFile(), 1);
  ASSERT_EQ(WriteSysFile(), 1);
  EXPECT_EQ(scratch.Read("save/sys.dat"), bytes);

  // The empty string stands for no file; the other two are 1000 bytes and one byte more than a
  // record.
  for (const std::string& content : {std::string(), bytes.substr(0, 1000), bytes + "x"}) {
    if (content.empty()) fs::remove("save/sys.dat");
    else scratch.Write("save/sys.dat", content);
    // Filled anew in each round, since the -1 left by the round before would satisfy the check by
    // itself.
    systemRecord = RecordOf<SystemRecord>(bytes);
    EXPECT_EQ(ReadSysFile(), 0);
    EXPECT_EQ(systemRecord.lastSlot, -1);
    EXPECT_EQ(systemRecord.bestTimes[3], RecordOf<SystemRecord>(bytes).bestTimes[3]) << "the rest keeps its values";
  }
}

// ---- writes that fail leave every file as it was ----
struct Writer {
  const char* name;
  const char* target;  // the file the failing write aims at
  std::function<int()> write;
};

struct Fault {
  const char* name;
  void (*inject)(const std::string& temporary);
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

const Writer kWriters[] = {
    {"SaveSlot", "save/save2.sav", [] { return WriteSaveSlot(2); }},
    {"AutoSave", "save/auto.save",
     [] {
       autoSave = 1;
       return WriteSaveSlot(2);
     }},
    {"SysFile", "save/sys.dat", [] { return WriteSysFile(); }},
    {"AreaMap", "data/area/area3.map", [] { return WriteAreaMap(3); }},
    {"NpcLook", "data/npc/set4.npc", [] { return WriteNpcSet(4, 0); }},
};

// The folder holds a subfolder, so removing the temporary path as if it were a file fails too and
// the folder stays, while the link to /dev/full can be removed.
const Fault kFaults[] = {
    // Fails for root too: the temporary file cannot be created.
    {"TemporaryPathIsAFolder", [](const std::string& temporary) { fs::create_directories(temporary + "/held"); }},
    // Every write into /dev/full ends with "no space left on the device".
    {"DiskFull", [](const std::string& temporary) { fs::create_symlink("/dev/full", temporary); }},
};

class FailedWrites : public testing::TestWithParam<std::tuple<Writer, Fault>> {};

TEST_P(FailedWrites, LeaveThePreviousFilesUnchanged) {
  const Writer& writer = std::get<0>(GetParam());
  const Fault& fault = std::get<1>(GetParam());
  ScratchFolder scratch;
  StartSession();
  const std::string files[] = {"save/save2.sav", "save/auto.save", "save/sys.dat", "data/area/area3.map",
                               "data/npc/set4.npc"};
  // Each file gets its own text, so a write that strays into one of the others shows up, not just
  // damage to the target.
  for (const std::string& file : files) scratch.Write(file, "previous " + file);
  fault.inject(std::string(writer.target) + ".tmp");

  EXPECT_EQ(writer.write(), 0) << "the failure is reported";
  for (const std::string& file : files) EXPECT_EQ(scratch.Read(file), "previous " + file) << file;
  // is_symlink looks at the link itself, where exists would follow it to /dev/full. The folder
  // fault is left out, as its path remains.
  if (std::string(fault.name) == "DiskFull") {
    EXPECT_FALSE(fs::is_symlink(std::string(writer.target) + ".tmp")) << "the broken temporary file is removed";
  }
  EXPECT_EQ(systemRecord.lastSlot, 0) << "a failed slot write records no slot";
}

// Five writers times two faults make ten tests, named by joining both names, as in
// SaveSlotDiskFull.
INSTANTIATE_TEST_SUITE_P(SaveFiles, FailedWrites, testing::Combine(testing::ValuesIn(kWriters), testing::ValuesIn(kFaults)),
                         [](const testing::TestParamInfo<std::tuple<Writer, Fault>>& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// A file that is there but cannot be taken is named on the standard error
// with the reason, whatever the debug log's switch; a missing one is quiet.
TEST(SaveFiles, RefusedFilesAreNamedOnTheStandardError) {
  ScratchFolder scratch;
  StartSession();
  fs::create_directories("data/area");
  fs::create_directories("data/npc");
  SaveRecord old = ValidSave(5);
  old.version = 2017;
  struct Case {
    const char* what;
    const char* path;
    std::string bytes;  // empty: no file
    std::function<int()> read;
    const char* said;
  };
  const Case cases[] = {
      {"a missing slot", "save/save1.sav", "", [] { return ReadSaveSlot(0, 1); }, ""},
      {"a short slot", "save/save1.sav", std::string(100, 'x'), [] { return ReadSaveSlot(0, 1); },
       "\"save/save1.sav\" refused: not one saved game (39240 bytes) long\n"},
      {"an old slot", "save/save1.sav", BytesOf(old), [] { return ReadSaveSlot(0, 1); },
       "\"save/save1.sav\" refused: version 2017, not 2018; the progress starts blank\n"},
      {"a short system file", "save/sys.dat", std::string(1000, 'x'), [] { return ReadSysFile(); },
       "\"save/sys.dat\" refused: not one system record (1316 bytes) long; taken as missing\n"},
      {"a short area map", "data/area/area3.map", std::string(64, 'x'), [] { return ReadAreaMap(3); },
       "\"data/area/area3.map\" refused: not one area map (3202704 bytes) long; the area is empty\n"},
      {"a missing area map", "data/area/area3.map", "", [] { return ReadAreaMap(3); }, ""},
      {"a short area map at the start", "data/area/area3.map", std::string(64, 'x'),
       [] {
         // Gives no result to compare; the 0 returned after it fits the check shared with the
         // other reads, and the message is what counts.
         CacheAreaRoomTables();
         return 0;
       },
       "\"data/area/area3.map\" refused: not one area map (3202704 bytes) long; its rooms are left off the world "
       "map\n"},
      {"a missing area map at the start", "data/area/area3.map", "",
       [] {
         CacheAreaRoomTables();
         return 0;
       },
       ""},
      {"a long NPC look", "data/npc/set2.npc", std::string(sizeof(NpcLook) + 1, 'x'), [] { return ReadNpcSet(2, 0); },
       "\"data/npc/set2.npc\" refused: not one NPC look (44 bytes) long\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share paths, so the file of the one before has to go; removing a file that is not
    // there is no error.
    fs::remove(c.path);
    if (!c.bytes.empty()) scratch.Write(c.path, c.bytes);
    debugLogEnabled = false;
    // From here to GetCapturedStderr the stream is captured, so the read has to stay between the
    // two calls.
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.read(), 0);
    // The whole text is compared, so for a missing file a single stray character on the stream
    // fails the case.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
  }
}

// The check before play: exactly one record of this version whose area is
// one of the sixteen, with the heroine inside it, plays; the reason names
// what is wrong.
TEST(SaveFiles, CheckSavedGameRefusesWhatCannotBePlayed) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> spoil;
    const char* reason;
  };
  // Limits are tried on both sides: areas 0 and 15 pass, -1 and 16 do not; x 31999 passes, 32000
  // does not. A nullptr reason means playable. Setting b[0] to 1 turns version 2018 (7 * 256 +
  // 226) into 7 * 256 + 1 = 1793 on a little-endian machine.
  const Case cases[] = {
      {"a sound one", [](std::string&) {}, nullptr},
      {"area 0", [](std::string& b) { SetAreaOf(b, 0); }, nullptr},
      {"area 15", [](std::string& b) { SetAreaOf(b, 15); }, nullptr},
      {"empty", [](std::string& b) { b.clear(); }, "not one saved game long"},
      {"truncated", [](std::string& b) { b.resize(b.size() / 2); }, "not one saved game long"},
      {"a byte too long", [](std::string& b) { b.push_back(0); }, "not one saved game long"},
      {"another version", [](std::string& b) { b[0] = 1; }, "wrong version"},
      {"area -1", [](std::string& b) { SetAreaOf(b, -1); }, "area outside 0..15"},
      {"area 16", [](std::string& b) { SetAreaOf(b, 16); }, "area outside 0..15"},
      {"area 2^31-1", [](std::string& b) { SetAreaOf(b, 2147483647); }, "area outside 0..15"},
      {"the heroine at the area's last pixel", [](std::string& b) { SetPositionOf(b, 31999, 12799); }, nullptr},
      {"the heroine at its first", [](std::string& b) { SetPositionOf(b, 0, 0); }, nullptr},
      {"x past the right edge", [](std::string& b) { SetPositionOf(b, 32000, 600); }, kOutside},
      {"y past the bottom", [](std::string& b) { SetPositionOf(b, 600, 12800); }, kOutside},
      {"x -1", [](std::string& b) { SetPositionOf(b, -1, 600); }, kOutside},
      {"y -1", [](std::string& b) { SetPositionOf(b, 600, -1); }, kOutside},
      {"x near -2e9", [](std::string& b) { SetPositionOf(b, -2000000000, 600); }, kOutside},
      {"y at 2^31-1", [](std::string& b) { SetPositionOf(b, 600, 2147483647); }, kOutside},
  };
  for (const Case& c : cases) {
    SaveRecord record = saveTemplate;
    // These values pass every check, with 600 in both coordinates, so a spoiler breaks one thing
    // at a time and the reason can be pinned to it.
    record.version = SAVE_VERSION;
    record.area = 8;
    record.playerX = 600;
    record.playerY = 600;
    std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
    c.spoil(bytes);
    const char* reason = CheckSavedGame(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // EXPECT_STREQ compares the text, not the pointers, and takes two null pointers as equal,
    // which is how the playable rows match.
    EXPECT_STREQ(reason, c.reason) << c.what;
  }
  // A null pointer is refused even with the right size, for the same reason as a wrong length.
  EXPECT_STREQ(CheckSavedGame(nullptr, sizeof(SaveRecord)), "not one saved game long");
}

}  // namespace
