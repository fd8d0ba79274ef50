// The town members on the prepared event world: the cast list after a
// reset, who joins the saved roster and in what order, and the town's
// story events as it grows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"

namespace {

using TownMembers = EventTraceTest;

// Writes 1 straight into the saved flags, which are stored from id 256 on: 412 goes to index 156.
// An id below 256 would write before the array.
void MarkDone(std::initializer_list<int> events) {
  for (int id : events) saveRecord.eventFlags[id - 256] = 1;
}

// The roster's entries up to the last filled one.
std::vector<int> Roster() {
  // Only the empty tail is cut, so a gap before a filled entry still shows as 0, as in {0, 1}. An
  // all-empty roster takes last down to -1 and gives an empty vector.
  int last = 31;
  while (last >= 0 && saveRecord.roster[last] == 0) --last;
  return std::vector<int>(saveRecord.roster, saveRecord.roster + last + 1);
}

void SetRoster(const std::vector<int>& members) {
  // The places behind the given members are written as 0, so nothing of an earlier roster stays.
  // Members past the 32nd are dropped.
  for (int k = 0; k < 32; ++k) saveRecord.roster[k] = k < static_cast<int>(members.size()) ? members[k] : 0;
}

void Steps(int n) {
  // Only the upkeep is called, no frame is run, so an event it starts stays in eventId for the
  // test to read.
  for (int k = 0; k < n; ++k) UpdateTownMembers();
}

TEST_F(TownMembers, TheCastIsThereFromTheResetOnAndEveryStepWritesItAgain) {
  // The reset of play writes the cast: a portrait or a colour read before
  // the first step finds its type.
  ResetWorld(0);
  EXPECT_EQ(bossTypes[0], 1011);
  EXPECT_EQ(bossTypes[25], 1014);
  EXPECT_EQ(bossTypes[26], bossTypes[27]) << "two roster places share type 1046";
  EXPECT_EQ(bossTypes[30], 1029);
  for (int k = 31; k < BOSS_ROSTER_SIZE; ++k) EXPECT_EQ(bossTypes[k], 0) << k;
  PrepareEventWorld();
  // One wrong value inside the cast and one in its empty tail: the rewrite must reach both.
  bossTypes[12] = 7;
  bossTypes[40] = 7;
  UpdateTownMembers();
  EXPECT_EQ(bossTypes[12], 1031);
  EXPECT_EQ(bossTypes[40], 0);
}

TEST_F(TownMembers, TheRosterFollowsTheSettledFlagsOneMemberAStep) {
  struct Row {
    const char* what;
    std::vector<int> done;
    std::vector<int> saved;
    std::vector<std::vector<int>> afterEachStep;
  };
  // The gap closes by one pass a step, each entry moving up at most one place. {1, 3, 2, 5} loses
  // 3, then 2 and 5 each move up one: done in one step. {33, -5, 1} becomes {0, 0, 1}, and the
  // pass brings 1 only to the second place, so it needs another step.
  const Row rows[] = {
      {"a member whose event was undone leaves, the gap closes within the step",
       {412, 262, 284},
       {1, 3, 2, 5},
       {{1, 2, 5}}},
      {"two members of one event join on two steps in index order", {272}, {}, {{3}, {3, 4}, {3, 4}}},
      {"the lowest index first, whatever the flags' order", {344, 262, 412}, {}, {{1}, {1, 2}, {1, 2, 7}}},
      {"event 411 brings five", {411}, {}, {{20}, {20, 21}, {20, 21, 26}, {20, 21, 26, 30}, {20, 21, 26, 30, 31}}},
      {"entries 33 and -5 are no members: cleared, the rest moves one entry a pass",
       {412},
       {33, -5, 1},
       {{0, 1}, {1}}},
      {"with nobody joined no pass runs: the saved entries stay", {}, {33, 2}, {{33, 2}}},
      {"a roster with no empty entry: the missing member waits",
       {412, 262},
       std::vector<int>(32, 1),
       {std::vector<int>(32, 1)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    // MarkDone takes an initializer list, which a vector does not convert to, so the ids go in one
    // at a time.
    for (int id : row.done) MarkDone({id});
    SetRoster(row.saved);
    for (const std::vector<int>& expected : row.afterEachStep) {
      UpdateTownMembers();
      EXPECT_EQ(Roster(), expected);
    }
  }
}

TEST_F(TownMembers, EveryMemberWhoCanJoinEndsUpInTheRosterInIndexOrder) {
  // 18 events for 23 members: 272 brings two and 411 five. At one member a step, 40 steps are more
  // than enough.
  MarkDone({412, 262, 272, 284, 371, 344, 398, 280, 358, 264, 366, 316, 290, 324, 295, 399, 296, 411});
  eventId = 120;  // a scene runs: the town's own events wait
  Steps(40);
  EXPECT_EQ(Roster(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 26,
                                        30, 31}));
  EXPECT_EQ(CountNpcsInTown(), 23);
  // These are indexes from 0, one less than the member's number: 16 stands for member 17, which
  // the roster above skips.
  for (int never : {16, 21, 22, 23, 24, 26, 27, 28, 31}) EXPECT_EQ(rosterUnlocked[never], 0) << never;
}

TEST_F(TownMembers, ABattlesOwnEventCountsOnlyOnceTheBattleIsOver) {
  MarkDone({412, 262});
  SetRoster({1, 2});
  bossBattle = 1;
  // Event 262 is member 2's. Its flag is already 1, yet while the battle names it the member
  // counts as not joined and leaves the roster.
  battleEventId = 262;
  eventId = 120;
  UpdateTownMembers();
  EXPECT_EQ(rosterUnlocked[1], 0);
  EXPECT_EQ(Roster(), std::vector<int>{1});
  bossBattle = 0;
  UpdateTownMembers();
  EXPECT_EQ(Roster(), (std::vector<int>{1, 2}));
}

TEST_F(TownMembers, SixMembersStartEvent415UntilEvent411Or415IsDone) {
  struct Row {
    const char* what;
    std::vector<int> done;
    int started;
  };
  const Row rows[] = {
      {"neither done", {}, 415},
      {"411 done", {411}, 0},
      {"415 done", {415}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    // Six members: 1, 2, 3 and 4, 5, 6 (area 8: the ladder does not run).
    MarkDone({412, 262, 272, 284, 371});
    for (int id : row.done) MarkDone({id});
    if (row.done.empty()) {
      // One member joins a step, so the fifth step leaves five. The sixth step both adds the last
      // member and starts the event: the count is taken after the join.
      Steps(5);
      EXPECT_EQ(eventId, 0) << "five members are not enough";
      Steps(1);
    } else {
      // With 411 done its five members join as well, 11 in all, so 12 steps fill the roster.
      Steps(12);
    }
    EXPECT_EQ(eventId, row.started);
  }
}

TEST_F(TownMembers, TheTownLadderStartsEvents353To356AsItGrows) {
  struct Row {
    const char* what;
    std::vector<int> joining;  // events whose members fill the roster
    std::vector<int> done;     // further events done
    int members;
    int started;
  };
  // The counts come from the joining events: 411 gives five, 272 two, the others one each, so the
  // ten of the last rows are 5 + 1 + 1 + 2 + 1. Rows without 411 stay below six members, where
  // event 415 would start.
  const Row rows[] = {
      {"2 members", {412, 262}, {}, 2, 353},
      {"4 members, 348 done", {412, 262, 272}, {353, 348}, 4, 354},
      {"4 members, 348 not done", {412, 262, 272}, {353}, 4, 0},
      {"3 members", {412, 272}, {353, 348}, 3, 0},
      {"7 members, 312 done", {411, 412, 262}, {353, 354, 312}, 7, 355},
      {"6 members", {411, 412}, {353, 354, 312}, 6, 0},
      {"10 members, 347 done", {411, 412, 262, 272, 284}, {353, 354, 355, 347}, 10, 356},
      {"10 members, 353 not done: the first of the ladder", {411, 412, 262, 272, 284}, {354, 355, 347}, 10, 353},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    for (int id : row.joining) MarkDone({id});
    for (int id : row.done) MarkDone({id});
    Steps(12);  // the roster fills in area 8, where the ladder does not run
    ASSERT_EQ(CountNpcsInTown(), row.members);
    ASSERT_EQ(eventId, 0);
    // Moving to the town only now leaves a single update in which the ladder can run, with the
    // roster already full.
    currentArea = 5;
    UpdateTownMembers();
    EXPECT_EQ(eventId, row.started);
  }
}

TEST_F(TownMembers, TheTownsEventsWaitForQuietStoryPlay) {
  struct Row {
    const char* what;
    // A plain function pointer: the lambdas capture nothing and change only globals.
    void (*set)();
    int started;
  };
  // The battle's event 999 belongs to none of the six members, so they stay in the roster and the
  // battle alone holds the event back.
  const Row rows[] = {
      {"quiet", [] {}, 415},
      {"a boss battle", [] { bossBattle = 1; battleEventId = 999; }, 0},
      {"the world frozen", [] { worldHeld = 1; }, 0},
      {"an event running", [] { eventId = 120; }, 120},
      {"boss rush", [] { bossRushActive = 1; }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    MarkDone({412, 262, 272, 284, 371});
    // The roster is filled beforehand, so the one update below already counts six members.
    SetRoster({1, 2, 3, 4, 5, 6});
    row.set();
    UpdateTownMembers();
    EXPECT_EQ(eventId, row.started);
    worldHeld = 0;
    bossRushActive = 0;
    bossBattle = 0;
  }
}

TEST_F(TownMembers, Event423StartsInArea8AfterEvent422UntilEvent421IsDone) {
  MarkDone({422});
  currentArea = 5;
  UpdateTownMembers();
  EXPECT_EQ(eventId, 0) << "only in area 8";
  currentArea = 8;
  UpdateTownMembers();
  EXPECT_EQ(eventId, 423);
  // Without a fresh world eventId would still hold 423 from the step above.
  PrepareEventWorld();
  MarkDone({422, 421});
  UpdateTownMembers();
  EXPECT_EQ(eventId, 0);
}

}  // namespace
