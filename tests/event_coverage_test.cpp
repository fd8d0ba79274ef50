// Every event id with a case runs its own timeline: each is run in one play
// session from the demo's saved game, under a cutscene skip, and what it did
// is compared with the table below, one row per id. Ids without a case end
// on their first step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "event_sweep.h"
#include "events/events.h"
#include "events/timelines.h"
#include "replay_session.h"
#include "resources/save_files.h"

namespace {

using Outcome = EventSweepRun::Outcome;
constexpr Outcome kEnded = EventSweepRun::kEnded;
constexpr Outcome kChained = EventSweepRun::kChained;
constexpr Outcome kRunning = EventSweepRun::kRunning;

// What an id does under a skip from the saved game. `step` is the t of the
// step that ends or chains it, -1 where that depends on the world (a walk,
// a fall, a fight); `next` the event it chains to; `flag` its done flag
// afterwards; a running row says what it waits for.
struct Expected {
  int id;
  Outcome outcome;
  int step;
  int next;
  bool flag;
  const char* why;
};

// clang-format off
const Expected kTable[] = {
#include "event_coverage_table.inc"
};
// clang-format on

// Steps a running row is given before it is taken as running.
constexpr int kRunningBudget = 300;
// Steps an ended or chained row whose end depends on the world may take.
constexpr int kWorldBudget = 8000;
constexpr int kFrameBudget = 800;

const char* OutcomeName(Outcome o) {
  switch (o) {
    case EventSweepRun::kEnded: return "kEnded";
    case EventSweepRun::kChained: return "kChained";
    case EventSweepRun::kDropped: return "kDropped";
    default: return "kRunning";
  }
}

// The run as a row of the table, for a failure message.
std::string AsRow(const EventSweepRun& run) {
  std::ostringstream out;
  out << "{" << run.id << ", " << OutcomeName(run.outcome) << ", " << run.endStep << ", " << run.chainedTo << ", "
      << (run.flagSet ? "true" : "false") << ", \"\"}  (" << run.caseSteps << " steps, " << run.frames << " frames)";
  return out.str();
}

class EventCoverage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session_ = new ReplaySession;
    started_ = StartEventSweep(*session_, GAME_DEMO_DIR, error_);
  }
  static void TearDownTestSuite() {
    StopEventSweep();
    delete session_;
    session_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << error_; }

  // Runs the table's ids from `first` to `last` and checks each.
  static void RunRows(int first, int last) {
    for (const Expected& row : kTable) {
      if (row.id < first || row.id > last) continue;
      int budget = kWorldBudget;
      if (row.outcome == kRunning) {
        budget = kRunningBudget;
      } else if (row.step >= 0) {
        budget = row.step + 50;
      }
      const EventSweepRun run = RunEventInSweep(*session_, row.id, budget, kFrameBudget);
      const std::string actual = AsRow(run);
      // EVENT_COVERAGE_PRINT=1 prints every run as its table row: the way to
      // write the row of a new timeline.
      if (std::getenv("EVENT_COVERAGE_PRINT") != nullptr) std::printf("%s\n", actual.c_str());
      EXPECT_EQ(run.outcome, row.outcome) << actual;
      if (row.outcome != kRunning && row.step >= 0) {
        EXPECT_EQ(run.endStep, row.step) << actual;
      }
      if (row.outcome == kChained) {
        EXPECT_EQ(run.chainedTo, row.next) << actual;
      }
      EXPECT_EQ(run.flagSet, row.flag) << actual;
    }
  }

  static ReplaySession* session_;
  static bool started_;
  static std::string error_;
};

ReplaySession* EventCoverage::session_ = nullptr;
bool EventCoverage::started_ = false;
std::string EventCoverage::error_;

// The ids split over three processes, which run side by side.
using EventCoverageEarly = EventCoverage;
using EventCoverageMiddle = EventCoverage;
using EventCoverageLate = EventCoverage;

TEST_F(EventCoverageEarly, IdsUpTo300ReachTheirOutcome) { RunRows(0, 300); }
TEST_F(EventCoverageMiddle, Ids301To369ReachTheirOutcome) { RunRows(301, 369); }
TEST_F(EventCoverageLate, IdsFrom370ReachTheirOutcome) { RunRows(370, EVENT_CASE_IDS); }

// Ids without a case end on the step they start on; a story id (256 and
// above) is marked done as it ends.
TEST_F(EventCoverageEarly, IdsWithoutACaseEndOnTheirFirstStep) {
  const int ids[] = {2, 103, 105, 106, 107, 108, 109, 274, 285, 286, 292, 303, 304, 305, 306, 314, 320, 340, 359,
                     364, 367, 372, 404, 406, 407, 408, 409, 410, 411, 422, 426, 767};
  ASSERT_TRUE(ReloadSweepSave(*session_));
  for (int id : ids) {
    EXPECT_FALSE(HasEventCase(id)) << id;
    conversationId = 0;
    postTalkDelay = 0;
    eventId = id;
    eventTime = 0;
    RunEventScript();
    EXPECT_EQ(eventId, 0) << id;
    const bool flag = id >= 256 && id < 768 && saveRecord.eventFlags[id - 256] != 0;
    EXPECT_EQ(flag, id >= 256) << id;
  }
}

}  // namespace

// The table holds every id with a case, once; none of them is still the
// pending case that ends like the default, and the pending list names no
// timeline. (A process of its own: the sweep suites wrap the rows.)
TEST(EventCoverageTable, EveryIdWithACaseHasItsTimeline) {
  std::set<int> listed;
  for (const Expected& row : kTable) EXPECT_TRUE(listed.insert(row.id).second) << "twice: " << row.id;
  std::set<int> held;
  for (int id = 0; id < EVENT_CASE_IDS; ++id) {
    if (!HasEventCase(id)) continue;
    held.insert(id);
    EXPECT_NE(FindEventCase(id), PendingCase) << "event " << id << " still ends as a pending timeline";
  }
  EXPECT_EQ(listed, held);
  EXPECT_EQ(held.size(), 188u);

  std::ifstream pending(std::string(GAME_SOURCE_DIR) + "/docs/PENDING.md");
  ASSERT_TRUE(pending.good());
  std::string line;
  while (std::getline(pending, line)) EXPECT_EQ(line.find("timeline"), std::string::npos) << line;
}
