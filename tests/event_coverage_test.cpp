// Every event id with a case runs its own timeline: each is run in one play
// session from the demo's saved game, under a cutscene skip, and what it did
// is compared with the table below, one row per id. Ids without a case end
// on their first step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "entities/entities.h"
#include "event_sweep.h"
#include "events/events.h"
#include "events/timelines.h"
#include "replay_session.h"
#include "story_test_support.h"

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
    {1, kRunning, -1, 0, false, "ended from outside: the heroine's walk out through the exit ends it at the room change"},
    {5, kRunning, -1, 0, false, "ended from outside: the boss-defeat sequence ends it"},
    {10, kEnded, 55, 0, false, ""},
    {11, kEnded, 55, 0, false, ""},
    {99, kChained, 1579, 138, false, ""},
    {100, kEnded, 1200, 0, false, ""},
    {101, kEnded, 325, 0, false, ""},
    {102, kEnded, 227, 0, false, ""},
    {104, kEnded, 354, 0, false, ""},
    {110, kEnded, 661, 0, false, ""},
    {111, kEnded, 401, 0, false, ""},
    {112, kEnded, 464, 0, false, ""},
    {113, kEnded, 194, 0, false, ""},
    {114, kEnded, 651, 0, false, ""},
    {115, kEnded, 164, 0, false, ""},
    {116, kEnded, 126, 0, false, ""},
    {117, kEnded, 651, 0, false, ""},
    {118, kChained, 1244, 119, false, ""},
    {119, kChained, 2000, 120, false, ""},
    {120, kEnded, 289, 0, false, ""},
    {121, kEnded, 80, 0, false, ""},
    {122, kEnded, 80, 0, false, ""},
    {123, kEnded, 80, 0, false, ""},
    {124, kEnded, 80, 0, false, ""},
    {125, kEnded, -1, 0, false, "ends after step 125, or at once when event 265 is done: the saved game decides"},
    {126, kChained, 525, 311, false, ""},
    {127, kEnded, 230, 0, false, ""},
    {128, kEnded, 164, 0, false, ""},
    {129, kChained, 720, 311, false, ""},
    {130, kEnded, 760, 0, false, ""},
    {131, kEnded, -1, 0, false, "ends at once when event 358 is done, else after step 125: the saved game decides"},
    {132, kEnded, 70, 0, false, ""},
    {133, kEnded, 100, 0, false, ""},
    {134, kEnded, 204, 0, false, ""},
    {135, kChained, 561, 136, false, ""},
    {136, kEnded, 361, 0, false, ""},
    {137, kEnded, 308, 0, false, ""},
    {138, kChained, 1178, 311, false, ""},
    {139, kChained, 714, 261, false, ""},
    {140, kEnded, 146, 0, false, ""},
    {141, kEnded, 146, 0, false, ""},
    {256, kEnded, 500, 0, true, ""},
    {257, kEnded, 400, 0, true, ""},
    {258, kEnded, 65, 0, true, ""},
    {259, kEnded, 420, 0, true, ""},
    {260, kEnded, 260, 0, true, ""},
    {261, kChained, 2090, 139, false, ""},
    {262, kEnded, 270, 0, true, ""},
    {263, kEnded, 333, 0, true, ""},
    {264, kEnded, 405, 0, true, ""},
    {265, kEnded, 320, 0, true, ""},
    {266, kEnded, 290, 0, true, ""},
    {267, kEnded, 245, 0, true, ""},
    {268, kEnded, 350, 0, true, ""},
    {269, kEnded, 445, 0, true, ""},
    {270, kEnded, 0, 0, true, ""},
    {271, kEnded, 215, 0, true, ""},
    {272, kEnded, 260, 0, true, ""},
    {273, kEnded, 0, 0, true, ""},
    {275, kEnded, 415, 0, true, ""},
    {276, kEnded, 111, 0, false, ""},
    {277, kEnded, 101, 0, true, ""},
    {278, kEnded, 245, 0, true, ""},
    {279, kEnded, 173, 0, true, ""},
    {280, kEnded, 500, 0, true, ""},
    {281, kEnded, 361, 0, true, ""},
    {282, kEnded, 111, 0, true, ""},
    {283, kEnded, 111, 0, true, ""},
    {284, kEnded, 500, 0, true, ""},
    {287, kEnded, 151, 0, true, ""},
    {288, kEnded, 61, 0, true, ""},
    {289, kEnded, 365, 0, true, ""},
    {290, kEnded, 245, 0, true, ""},
    {291, kRunning, -1, 0, false, "the empty case: a boss defeat or another event's code ends it"},
    {293, kEnded, 445, 0, true, ""},
    {294, kRunning, -1, 0, false, "the empty case: a boss defeat or another event's code ends it"},
    {295, kEnded, 200, 0, true, ""},
    {296, kEnded, 270, 0, true, ""},
    {297, kEnded, 1363, 0, true, ""},
    {298, kEnded, 119, 0, true, ""},
    {299, kEnded, 59, 0, true, ""},
    {300, kEnded, 129, 0, false, ""},
    {301, kEnded, 185, 0, false, ""},
    {302, kEnded, 126, 0, true, ""},
    {307, kEnded, 290, 0, true, ""},
    {308, kEnded, 323, 0, true, ""},
    {309, kEnded, 170, 0, false, ""},
    {310, kEnded, 163, 0, true, ""},
    {311, kChained, 15, 126, false, ""},
    {312, kEnded, 2810, 0, true, ""},
    {313, kEnded, 1000, 0, true, ""},
    {315, kEnded, 270, 0, true, ""},
    {316, kEnded, 800, 0, true, ""},
    {317, kEnded, 97, 0, false, ""},
    {318, kEnded, 580, 0, true, ""},
    {319, kEnded, 91, 0, true, ""},
    {321, kEnded, 1312, 0, true, ""},
    {322, kEnded, 310, 0, true, ""},
    {323, kEnded, 430, 0, true, ""},
    {324, kEnded, 250, 0, true, ""},
    {325, kEnded, 380, 0, true, ""},
    {326, kEnded, 120, 0, true, ""},
    {327, kEnded, 120, 0, true, ""},
    {328, kEnded, 230, 0, true, ""},
    {329, kEnded, 120, 0, true, ""},
    {330, kEnded, 10710, 0, true, "the second half waits for her arrival in area 5; the end mark is the timeline's own"},
    {331, kEnded, 440, 0, true, ""},
    {332, kEnded, 120, 0, true, ""},
    {333, kEnded, 200, 0, true, ""},
    {334, kEnded, 100, 0, true, ""},
    {335, kEnded, 100, 0, true, ""},
    {336, kEnded, 80, 0, true, ""},
    {337, kEnded, 545, 0, true, ""},
    {338, kEnded, 285, 0, true, ""},
    {339, kEnded, 310, 0, true, ""},
    {341, kEnded, 70, 0, true, ""},
    {342, kEnded, 43, 0, true, ""},
    {343, kEnded, 415, 0, true, ""},
    {344, kEnded, 215, 0, true, ""},
    {345, kEnded, 516, 0, true, ""},
    {346, kEnded, 960, 0, true, ""},
    {347, kEnded, 2530, 0, true, ""},
    {348, kEnded, 3890, 0, true, ""},
    {349, kEnded, 2730, 0, true, ""},
    {350, kEnded, 1625, 0, true, ""},
    {351, kEnded, 445, 0, true, ""},
    {352, kEnded, 203, 0, true, ""},
    {353, kEnded, 156, 0, true, ""},
    {354, kEnded, 156, 0, true, ""},
    {355, kEnded, 156, 0, true, ""},
    {356, kEnded, 156, 0, true, ""},
    {357, kEnded, 20620, 0, true, "its walker's wait ends at step 7000 though none is in the room; the skip says YES; its end adds to-do 7"},
    {358, kEnded, 1665, 0, true, ""},
    {360, kEnded, 350, 0, true, ""},
    {361, kEnded, 101, 0, true, ""},
    {362, kEnded, 181, 0, true, ""},
    {363, kEnded, 103, 0, false, ""},
    {365, kEnded, 10290, 0, true, "waits for its walker to catch up; the end mark is the timeline's own"},
    {366, kEnded, 535, 0, true, "waits for its walker to reach her; the end mark is the timeline's own"},
    {368, kEnded, 165, 0, true, ""},
    {369, kEnded, 192, 0, true, ""},
    {370, kEnded, 570, 0, true, ""},
    {371, kEnded, 345, 0, true, ""},
    {373, kEnded, 20, 0, true, ""},
    {374, kEnded, 150, 0, true, ""},
    {375, kEnded, 100, 0, true, ""},
    {376, kEnded, 670, 0, true, ""},
    {377, kEnded, 530, 0, true, ""},
    {378, kEnded, 150, 0, true, ""},
    {379, kEnded, 490, 0, true, ""},
    {380, kEnded, 100, 0, true, ""},
    {381, kEnded, 110, 0, true, ""},
    {382, kEnded, 426, 0, true, ""},
    {383, kEnded, 120, 0, true, ""},
    {384, kEnded, 70, 0, true, ""},
    {385, kEnded, 80, 0, true, ""},
    {386, kEnded, 80, 0, true, ""},
    {387, kEnded, 80, 0, true, ""},
    {388, kEnded, 555, 0, true, ""},
    {389, kEnded, 129, 0, false, ""},
    {390, kEnded, 350, 0, true, ""},
    {391, kEnded, 340, 0, true, ""},
    {392, kEnded, 340, 0, true, ""},
    {393, kEnded, 90, 0, true, ""},
    {394, kEnded, 90, 0, true, ""},
    {395, kEnded, 318, 0, true, ""},
    {396, kEnded, 56, 0, true, ""},
    {397, kChained, 409, 99, false, ""},
    {398, kEnded, 530, 0, true, ""},
    {399, kEnded, 260, 0, true, ""},
    {400, kEnded, 177, 0, true, ""},
    {401, kEnded, 103, 0, false, ""},
    {402, kRunning, -1, 0, true, "the empty case: a boss defeat or another event's code ends it"},
    {403, kRunning, -1, 0, true, "the empty case: a boss defeat or another event's code ends it"},
    {405, kEnded, 100452, 0, true, ""},
    {412, kEnded, 270, 0, true, ""},
    {413, kEnded, 80, 0, true, ""},
    {414, kEnded, 80, 0, true, ""},
    {415, kEnded, 760, 0, true, ""},
    {416, kEnded, 295, 0, true, ""},
    {417, kEnded, 295, 0, true, ""},
    {418, kEnded, 600, 0, false, "ends in a world reset: the flags stay blank until the saved game is read again"},
    {419, kChained, 471, 135, false, ""},
    {420, kChained, 301, 137, true, ""},
    {421, kEnded, 398, 0, true, ""},
    {423, kEnded, 2, 0, true, ""},
    {424, kEnded, 120, 0, false, ""},
    {425, kEnded, 85, 0, true, ""},
};
// clang-format on

// The to-dos an id's end adds, which the saved game does not hold before.
const struct {
  int id;
  int todo;
} kTodosAdded[] = {{357, 7}};

int TodoAddedBy(int id) {
  for (const auto& added : kTodosAdded) {
    if (added.id == id) return added.todo;
  }
  return 0;
}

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
      const int todo = TodoAddedBy(row.id);
      if (todo > 0) {
        ASSERT_TRUE(ReloadSweepSave(*session_));
        EXPECT_FALSE(Listed(todo)) << row.id << ": to-do " << todo << " before the run";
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
      if (todo > 0) {
        EXPECT_TRUE(Listed(todo)) << actual << ": to-do " << todo;
      }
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
    // Blank first: the saved game has some of them done already (408).
    ClearEventFlag(id);
    conversationId = 0;
    postTalkDelay = 0;
    eventId = id;
    eventTime = 0;
    RunEventScript();
    // Ended by its case on this step, not dropped before it ran.
    EXPECT_EQ(eventId, 0) << id;
    EXPECT_EQ(eventTime, 1) << id;
    EXPECT_EQ(GetEventFlag(id) != 0, id >= 256) << id;
  }
}

}  // namespace

// The table holds every id with a case, once; none of them is only the
// default case. (A process of its own: the sweep suites wrap the rows.)
TEST(EventCoverageTable, EveryIdWithACaseHasItsTimeline) {
  std::set<int> listed;
  for (const Expected& row : kTable) EXPECT_TRUE(listed.insert(row.id).second) << "twice: " << row.id;
  std::set<int> held;
  for (int id = 0; id < EVENT_CASE_IDS; ++id) {
    if (!HasEventCase(id)) continue;
    held.insert(id);
    EXPECT_NE(FindEventCase(id), DefaultCase) << "event " << id << " has a row that is only the default";
  }
  // The running rows of the empty case are the empty case, and only they.
  const std::set<int> emptyCase = {291, 294, 402, 403};
  for (const Expected& row : kTable) {
    EXPECT_EQ(FindEventCase(row.id) == EmptyCase, emptyCase.count(row.id) == 1) << "event " << row.id;
  }
  EXPECT_EQ(listed, held);
  EXPECT_EQ(held.size(), 188u);
}
