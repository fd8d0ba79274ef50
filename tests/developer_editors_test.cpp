// The developer editors driven frame by frame as the frame dispatcher runs
// them (the prologue lowers the cool-down, then the editor's frame), with the
// keyboard fed: the music loop editor on real streams of the kit, and the
// NPC look designer with its look files and its preview.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "resources/loop_points.h"
#include "resources/npc_looks.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "sound_writer.h"
#include "test_support.h"

namespace {

// Holds exactly these actions' default keys from now on.
void Hold(std::initializer_list<int> actions) {
  // The whole key table is sent each time, so keys held before are released, and an empty list
  // releases all. The codes are the default ones, which is why the fixtures reset the key bindings
  // first.
  std::uint8_t keys[256] = {};
  for (int action : actions) keys[DefaultKeyCode(action)] = 1;
  FeedKeyStates(keys);
}

// Runs frames of an editor and answers the frames (counted from 0) on which
// the watched value changed.
std::vector<int> FramesOfChange(int frames, const std::function<void()>& editor, const std::function<int()>& value) {
  // The value is read before the cool-down is lowered and the editor runs, so changes made by the
  // test between calls are not counted. A cool-down of 6 set on frame 0 reaches 0 on frame 6, and
  // the held key acts again there.
  std::vector<int> changed;
  for (int f = 0; f < frames; ++f) {
    const int before = value();
    if (inputCooldown > 0) inputCooldown -= 1;  // the frame prologue's step
    editor();
    if (value() != before) changed.push_back(f);
  }
  return changed;
}

void RunFrames(int frames, const std::function<void()>& editor) {
  FramesOfChange(frames, editor, [] { return 0; });
}

std::string LoopTableBytes(const int* loopStarts) {
  std::uint8_t bytes[LOOP_TABLE_BYTES];
  StoreLoopTable(loopStarts, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// ---- the music loop editor ----

// Track 7 is a 12-second stream; the editor starts on row 0 with track 7 and
// no cool-down. The kit's device is not open, so the streams stand still
// where they are put.
class MusicLoopEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    // 12 seconds at 8000 samples a second in one channel. The saw wave peaks at 79 * 200 = 15800,
    // which fits a 16-bit sample.
    std::vector<std::int16_t> tone(8000 * 12);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>((i % 80) * 200);
    folder_.Write("pack/stream/.keep", "");
    folder_.Write("data/misc/.keep", "");
    ASSERT_TRUE(WriteOggVorbis(folder_.path() + "/pack/stream/bgm7.ogg", tone, 1, 8000));
    ResetWorld(1);
    ResetKeyBindings();
    SetInputFeed(true);
    currentArea = 1;
    currentBgm = -1;
    gameMode = GAME_MODE_PLAY;
    for (int& start : bgmLoopStarts) start = 0;
    saveRecord.bgm = 7;
    editorRow = 0;
    loopSeekStep = 0;
    bgmPitchOffset = 0;
    inputCooldown = 0;
    // Comes after the stream file is written and the loop starts are cleared: the tests read
    // positions from this handle, and without a valid one there is nothing to seek.
    PlayMusic(7);
    ASSERT_GT(bgmHandle, 0);
  }
  void TearDown() override {
    // These are globals that outlive the fixture. The handle is set to -1 after the deletion so
    // that it does not go on naming a sound that is gone.
    SetInputFeed(false);
    SetKitTrace(false);
    debugLogEnabled = false;
    DeleteAllSoundHandles();
    bgmHandle = -1;
  }
  ScratchFolder folder_;
};

TEST_F(MusicLoopEditor, HeldKeysRepeatAtTheirCoolDowns) {
  Hold({ACTION_DOWN});
  EXPECT_EQ(FramesOfChange(25, RunMusicLoopEditor, [] { return editorRow; }), (std::vector<int>{0, 6, 12, 18, 24}))
      << "the cursor every 6 frames";
  // The cool-down left by the part before is cleared, so the next key acts on frame 0 and the
  // expected frames can be counted from there.
  editorRow = 4;
  inputCooldown = 0;
  Hold({ACTION_RIGHT});
  EXPECT_EQ(FramesOfChange(13, RunMusicLoopEditor, [] { return bgmLoopStarts[7]; }), (std::vector<int>{0, 4, 8, 12}))
      << "a value every 4 frames";
  EXPECT_EQ(bgmLoopStarts[7], 80) << "20 each";
  editorRow = 5;
  inputCooldown = 0;
  EXPECT_EQ(FramesOfChange(17, RunMusicLoopEditor, [] { return loopSeekStep; }), (std::vector<int>{0, 8, 16}))
      << "the seek step every 8 frames";
  editorRow = 0;
  inputCooldown = 0;
  Hold({ACTION_LEFT});
  EXPECT_EQ(FramesOfChange(17, RunMusicLoopEditor, [] { return saveRecord.bgm; }), (std::vector<int>{0, 8, 16}))
      << "the track every 8 frames";
  EXPECT_EQ(saveRecord.bgm, 4);
}

// The track indexes the 100-entry loop table: stepping holds it in 0..99, and
// a number out of range from a saved game is read clamped.
TEST_F(MusicLoopEditor, TrackHeldAtBothEnds) {
  struct Row {
    const char* name;
    int start;
    int action;
    int expected;
  } rows[] = {
      {"LEFT stops at 0", 2, ACTION_LEFT, 0},
      {"RIGHT stops at 99", 97, ACTION_RIGHT, 99},
      {"a saved number below 0 steps from 0", -50, ACTION_RIGHT, 6},
      {"a saved number above 99 steps from 99", 1000000, ACTION_LEFT, 93},
  };
  for (const Row& row : rows) {
    saveRecord.bgm = row.start;
    editorRow = 0;
    inputCooldown = 0;
    Hold({row.action});
    // With a cool-down of 8, the steps fall on frames 0, 8, 16, 24, 32 and 40. From -50 the number
    // counts as 0 and ends at 6; from 1000000 it counts as 99 and ends at 93.
    RunFrames(41, RunMusicLoopEditor);  // six steps
    EXPECT_EQ(saveRecord.bgm, row.expected) << row.name;
  }
  // Row 4 uses the track as an index without stepping it first, so here the clamp must hold on the
  // read itself: the 20 goes to entry 99.
  saveRecord.bgm = 1000000;
  editorRow = 4;
  inputCooldown = 0;
  Hold({ACTION_RIGHT});
  RunFrames(1, RunMusicLoopEditor);
  EXPECT_EQ(bgmLoopStarts[99], 20) << "the loop start of the clamped track";
}

TEST_F(MusicLoopEditor, LoopStartReachesTheStreamOnTheCoolDownsLastFrame) {
  editorRow = 4;
  Hold({ACTION_RIGHT});
  SetKitTrace(true);
  TakeKitTrace();
  RunFrames(1, RunMusicLoopEditor);
  // Released after one step, so the cool-down of 4 runs out instead of starting over. It is 3, 2
  // and 1 on the next three frames, and the new loop start is sent on the third only.
  Hold({});
  std::vector<int> applied;
  for (int f = 1; f <= 8; ++f) {
    RunFrames(1, RunMusicLoopEditor);
    for (const std::string& line : TakeKitTrace()) {
      if (line == "sound loop start " + std::to_string(bgmHandle) + " ms 20") {
        applied.push_back(f);
      } else {
        EXPECT_EQ(line.find("sound loop start"), std::string::npos) << "no other loop start: " << line;
      }
    }
  }
  EXPECT_EQ(applied, std::vector<int>{3}) << "cool-down 4, applied when it is 1";
}

TEST_F(MusicLoopEditor, SeeksAndJumpsInTheStream) {
  editorRow = 2;
  Hold({ACTION_RIGHT});
  RunFrames(1, RunMusicLoopEditor);
  // The stream does not run on by itself in this fixture, so positions can be compared exactly: 0
  // plus 10 seconds is 10000, and LEFT takes it back to 0.
  EXPECT_EQ(GetSoundHandlePosition(bgmHandle), 10000) << "step 0 seeks by 10 seconds";
  EXPECT_EQ(CheckSoundHandlePlaying(bgmHandle), 1);
  inputCooldown = 0;
  Hold({ACTION_LEFT});
  RunFrames(1, RunMusicLoopEditor);
  EXPECT_EQ(GetSoundHandlePosition(bgmHandle), 0) << "the kit holds the position at the start";

  const int length = GetSoundHandleLength(bgmHandle);
  ASSERT_EQ(length, 12000);
  struct Row {
    const char* name;
    int row;
    int expected;
  } rows[] = {
      {"to the end point", 7, 12000 - 2250},
      {"to the defined loop point", 8, 3000},
  };
  // Set before the jumps because row 8 goes to this value; row 7 goes to 2250 ms before the end,
  // at 9750.
  bgmLoopStarts[7] = 3000;
  for (const Row& row : rows) {
    editorRow = row.row;
    inputCooldown = 0;
    Hold({ACTION_JUMP});
    RunFrames(1, RunMusicLoopEditor);
    EXPECT_EQ(GetSoundHandlePosition(bgmHandle), row.expected) << row.name;
    EXPECT_EQ(CheckSoundHandlePlaying(bgmHandle), 1) << row.name;
    EXPECT_EQ(inputCooldown, 14) << row.name;
  }
  // Cleared so that the 3000 can only come from the stream, which the last jump left there. JUMP
  // is still held from the loop above.
  bgmLoopStarts[7] = 0;
  editorRow = 6;
  inputCooldown = 0;
  RunFrames(1, RunMusicLoopEditor);
  EXPECT_EQ(bgmLoopStarts[7], 3000) << "the loop point set where the stream stands";
  StopMusic();
  DeleteAllSoundHandles();
  inputCooldown = 0;
  RunFrames(1, RunMusicLoopEditor);
  EXPECT_EQ(bgmLoopStarts[7], 3000) << "without a stream there is no position to take";
}

TEST_F(MusicLoopEditor, SaveThenLoadRoundTrip) {
  // Each track gets a different value, and track 0 gets -7, so swapped entries and a lost sign
  // both show in the round trip.
  for (int track = 0; track < MUSIC_TRACKS; ++track) bgmLoopStarts[track] = track * 1000 - 7;
  const std::string saved = LoopTableBytes(bgmLoopStarts);
  editorRow = 10;
  Hold({ACTION_JUMP});
  RunFrames(1, RunMusicLoopEditor);
  EXPECT_EQ(folder_.Read("data/misc/loop.dat"), saved);
  EXPECT_FALSE(std::filesystem::exists("data/misc/loop.dat.tmp"));
  for (int& start : bgmLoopStarts) start = 5;
  editorRow = 11;
  inputCooldown = 0;
  RunFrames(1, RunMusicLoopEditor);
  for (int track = 0; track < MUSIC_TRACKS; ++track) {
    int expected = track * 1000 - 7;
    // These tracks loop from fixed places whatever the file says.
    if (track == 2 || track == 3) expected = 72000;
    if (track == 94) expected = 136812;
    if (track == 98) expected = 7937;
    EXPECT_EQ(bgmLoopStarts[track], expected) << track;
  }
}

TEST_F(MusicLoopEditor, AFailedSaveKeepsTheOldFileAndSaysSo) {
  const std::string old(400, '\x11');
  folder_.Write("data/misc/loop.dat", old);
  // A read-only folder; the system administrator ignores the folder's mode,
  // so the temporary file's name is taken by a folder as well.
  std::filesystem::create_directory("data/misc/loop.dat.tmp");
  ASSERT_EQ(chmod("data/misc", 0555), 0);
  debugLogEnabled = true;
  bgmLoopStarts[1] = 123;
  editorRow = 10;
  Hold({ACTION_JUMP});
  RunFrames(1, RunMusicLoopEditor);
  // Calls the writer directly as well, since the editor's frame gives no result to check: 0 stands
  // for failure.
  EXPECT_EQ(WriteLoopPoints(), 0);
  // The mode is put back as soon as both attempts are made; a folder without write permission does
  // not let an ordinary user delete its entries.
  chmod("data/misc", 0755);
  EXPECT_EQ(folder_.Read("data/misc/loop.dat"), old);
  EXPECT_TRUE(std::filesystem::is_directory("data/misc/loop.dat.tmp")) << "what was there is left alone";
  EXPECT_NE(folder_.Read("dLog.txt").find("data/misc/loop.dat"), std::string::npos) << "the failure is logged";
}

// ---- the NPC look designer ----

class NpcDesignEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld(1);
    ResetKeyBindings();
    SetInputFeed(true);
    folder_.Write("data/npc/.keep", "");
    npcLooks[0] = NpcLook{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    editorRow = 0;
    npcEditorSet = 0;
    inputCooldown = 0;
  }
  void TearDown() override { SetInputFeed(false); }
  ScratchFolder folder_;
};

// Used both to compare looks and to check the look file, which holds the record exactly as it lies
// in memory.
std::string BytesOf(const NpcLook& look) { return std::string(reinterpret_cast<const char*>(&look), sizeof look); }

// The eleven values of slot 0's look in the designer's row order.
std::int32_t LookValue(int row) {
  // Goes by the record's layout: eleven 32-bit values one after another, in the order of the rows.
  // The row must be 0 to 10; the rows above, -3 to -1, have no value.
  std::int32_t values[11];
  std::memcpy(values, &npcLooks[0], sizeof values);
  return values[row];
}
void SetLookValue(int row, std::int32_t value) {
  std::int32_t values[11];
  std::memcpy(values, &npcLooks[0], sizeof values);
  values[row] = value;
  std::memcpy(&npcLooks[0], values, sizeof values);
}

TEST_F(NpcDesignEditor, RowsClampAndValuesStopWhereTheyShould) {
  Hold({ACTION_UP});
  EXPECT_EQ(FramesOfChange(40, RunNpcDesignEditor, [] { return editorRow; }), (std::vector<int>{0, 6, 12}));
  EXPECT_EQ(editorRow, -3) << "the SAVE row is the first";
  Hold({ACTION_DOWN});
  // The way from -3 to 10 is 13 moves; 120 frames at one move in 6 leave room for more, so the
  // cursor is also seen to stop.
  RunFrames(6 * 20, RunNpcDesignEditor);
  EXPECT_EQ(editorRow, 10) << "the BAG row is the last";

  struct Row {
    const char* name;
    int row;
    int start;
    int action;
    std::int32_t expected;
  } rows[] = {
      {"the hair stops at -6", 0, 0, ACTION_LEFT, -6},
      {"the hat stops at -7", 6, 2, ACTION_LEFT, -7},
      {"a value below the floor stays", 3, -100, ACTION_LEFT, -100},
      {"RIGHT has no limit", 9, 5, ACTION_RIGHT, 15},
      {"RIGHT past the largest value wraps", 4, INT_MAX - 4, ACTION_RIGHT, INT_MIN + 5},
  };
  for (const Row& row : rows) {
    // All values start at 0, so a change to a row other than the cursor's shows below.
    npcLooks[0] = NpcLook{};
    SetLookValue(row.row, row.start);
    editorRow = row.row;
    inputCooldown = 0;
    Hold({row.action});
    // 50 frames at one step in 5 make ten steps: 5 becomes 15, and INT_MAX - 4 reaches INT_MAX
    // after four, wraps to INT_MIN on the fifth and ends at INT_MIN + 5.
    const std::vector<int> steps = FramesOfChange(50, RunNpcDesignEditor, [&] { return LookValue(row.row); });
    EXPECT_EQ(LookValue(row.row), row.expected) << row.name;
    // The case below the floor makes no step at all, so there is no second entry to read.
    if (steps.size() > 1) {
      EXPECT_EQ(steps[1] - steps[0], 5) << row.name << ": a value every 5 frames";
    }
    for (int other = 0; other < 11; ++other) {
      if (other != row.row) {
        EXPECT_EQ(LookValue(other), 0) << row.name << ": only the cursor's value";
      }
    }
  }
}

TEST_F(NpcDesignEditor, SavesLoadsAndPicksTheLookFile) {
  const NpcLook designed{3, 1, 2, 7, 0, 9, -1, 4, 1, -1, 6};
  npcLooks[0] = designed;
  // RIGHT twice on the SAVE row picks set 2; JUMP writes it.
  editorRow = -3;
  Hold({ACTION_RIGHT});
  RunFrames(6, RunNpcDesignEditor);
  EXPECT_EQ(npcEditorSet, 2);
  inputCooldown = 0;
  Hold({ACTION_JUMP});
  RunFrames(1, RunNpcDesignEditor);
  EXPECT_EQ(inputCooldown, 14);
  EXPECT_EQ(folder_.Read("data/npc/set2.npc"), BytesOf(designed));

  // LOAD brings it back.
  npcLooks[0] = NpcLook{};
  editorRow = -2;
  // JUMP is still held from the save, so clearing the cool-down is enough for it to act on the
  // LOAD row.
  inputCooldown = 0;
  RunFrames(1, RunNpcDesignEditor);
  EXPECT_EQ(BytesOf(npcLooks[0]), BytesOf(designed));

  // LEFT on the LOAD row loads set 1 at once; a missing set leaves the look.
  const NpcLook other{0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 0};
  folder_.Write("data/npc/set1.npc", BytesOf(other));
  inputCooldown = 0;
  Hold({ACTION_LEFT});
  RunFrames(1, RunNpcDesignEditor);
  EXPECT_EQ(npcEditorSet, 1);
  EXPECT_EQ(BytesOf(npcLooks[0]), BytesOf(other));
  RunFrames(20, RunNpcDesignEditor);
  EXPECT_EQ(npcEditorSet, 0) << "not below 0";
  EXPECT_EQ(BytesOf(npcLooks[0]), BytesOf(other)) << "set 0 is missing: the look stays";

  // A failed save keeps the old file.
  std::filesystem::create_directory("data/npc/set1.npc.tmp");
  ASSERT_EQ(chmod("data/npc", 0555), 0);
  // The file holds the other look, so a save that got through would change it.
  npcLooks[0] = designed;
  npcEditorSet = 1;
  editorRow = -3;
  inputCooldown = 0;
  Hold({ACTION_JUMP});
  RunFrames(1, RunNpcDesignEditor);
  chmod("data/npc", 0755);
  EXPECT_EQ(folder_.Read("data/npc/set1.npc"), BytesOf(other));
}

TEST_F(NpcDesignEditor, RandomDrawsTheLookOfTheRandomizer) {
  SeedRandomGenerator(77);
  RandomizeNpcLook(0);
  const NpcLook expected = npcLooks[0];
  npcLooks[0] = NpcLook{};
  // The same seed again: the looks match only if the editor draws no random number of its own
  // before the randomizer runs.
  SeedRandomGenerator(77);
  editorRow = -1;
  Hold({ACTION_JUMP});
  RunFrames(1, RunNpcDesignEditor);
  EXPECT_EQ(BytesOf(npcLooks[0]), BytesOf(expected));
  EXPECT_EQ(inputCooldown, 14);
}

}  // namespace
