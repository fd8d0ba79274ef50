// The event trace harness: a timeline run through the real event director
// on a prepared world, and what it did, one line per thing, in order.
//
// Set the world up (a SaveRecord's flags, items and area, the heroine,
// actors in the entity table), start the event with StartEvent (or chain
// into it with eventId / eventTime), then Step(n). Every logic step goes
// through RunLogicPass (trigger tiles, director, world rules, entities),
// without a game start. Each step writes lines that begin with the t the
// step began with (the t its case saw):
//   t=60 StartChat(1234)                a call of the timeline vocabulary
//   t=2 Spawn(1003, 1400, 600, 4) = 4   ... and the result it gave
//   t=55 cameraLockX=-5                 a watched value that changed
//   t=2 slot4.type=1003                 an entity slot spawned (0: freed)
//   t=7 slot0.x=652.4                   an entity moved
// Calls are recorded only while an event's case runs (what behaviours or
// the HUD call meanwhile is left out); the watched values are compared at
// the end of every step, whoever changed them.
//
// A test states the marks it cares about as an ordered subsequence of the
// lines (ExpectMarks), not every step.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "events/timelines.h"
#include "test_support.h"

// What the harness does for the player.
struct EventTraceOptions {
  // A conversation the timeline opens is read through after this many
  // steps, as a player would: in displayed frames of that step, JUMP on
  // every complete line until it closes (the director then waits its 2
  // steps); -1 leaves it open.
  int closeChatAfter = 1;
  // Cut the conversation off with PAUSE instead (the director waits 55).
  bool cutChats = false;
  // An open question is answered on the next step: YES adds 10000 to
  // eventTime (the timeline goes on in its YES branch), NO leaves it.
  enum Answer { kLeaveOpen, kYes, kNo } answer = kYes;
  // PAUSE is held from this step of the harness on (-1: never).
  int holdPauseFrom = -1;
  // The harness feeds the keyboard (PAUSE); a play session that feeds its
  // own script says false and only reads the calls (Step is not used then).
  bool feedInput = true;
};

class EventTrace {
 public:
  // Installs the trace hook and a recording wrapper around every case row;
  // the destructor restores both. The kit must run (input is fed through it).
  explicit EventTrace(EventTraceOptions options = {});
  ~EventTrace();
  EventTrace(const EventTrace&) = delete;
  EventTrace& operator=(const EventTrace&) = delete;

  // A test timeline in the row of an id, in place of what the row held
  // (the harness keeps recording it; the row is restored at the end).
  void SetCase(int id, EventCase eventCase);

  // n logic steps (a step the world is frozen in runs no logic, as in play).
  void Step(int n);
  // Steps until the event ends (eventId 0) or `most` steps; the steps run.
  int StepUntilEnded(int most);
  // One displayed frame's logic: 100 steps while a cutscene skip races, one
  // otherwise, as the frame dispatcher runs them.
  void Frame();

  int steps() const { return steps_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // The lines that start with a prefix ("t=3 " or "t=3 Walk"), and the
  // number of lines that hold a text anywhere.
  int CountLines(const std::string& text) const;
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const;
  // The t of every step the case ran (in order).
  const std::vector<int>& caseSteps() const { return caseSteps_; }

  // For the hook and the case wrapper.
  void NoteCall(const std::string& line);
  void NoteCaseStep(int t);

 private:
  void Snapshot(std::vector<double>& values) const;
  void Compare(int t);

  EventTraceOptions options_;
  int steps_ = 0;
  int chatOpenFor_ = 0;
  int stepT_ = 0;
  bool caseRan_ = false;
  std::vector<std::string> lines_;
  std::vector<int> caseSteps_;
  std::vector<double> before_;
  std::vector<double> after_;
};

// The marks appear in the trace in this order (other lines between them).
::testing::AssertionResult HasMarks(const std::vector<std::string>& lines, const std::vector<std::string>& marks);
inline ::testing::AssertionResult HasMarks(const EventTrace& trace, const std::vector<std::string>& marks) {
  return HasMarks(trace.lines(), marks);
}
#define EXPECT_MARKS(trace, ...) EXPECT_TRUE(HasMarks(trace, __VA_ARGS__))
// A mark as the trace writes it: "t=60 StartChat(1234)".
inline std::string Mark(int t, const std::string& what) { return "t=" + std::to_string(t) + " " + what; }

// An inactive actor of a type (and variant) in a slot, standing on the
// prepared world's floor (1 hp, scales 1).
void PlaceActor(int slot, int type, double x, int variant = 0);

// The prepared world of the event tests: a world reset into play on area
// 8's blank map with a floor along y 1280 under x 0..3903 (room type 1
// everywhere), the heroine (100 hp) standing on it at x 640 facing right,
// nothing running. The kit must run.
void PrepareEventWorld();

// The fixture of the event trace suites: the kit runs for the whole suite
// (one start per process), each test begins on the prepared world. A suite
// names it: using MySuite = EventTraceTest;
class EventTraceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { kit_ = new HeadlessKit; }
  static void TearDownTestSuite() {
    delete kit_;
    kit_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(kit_->ok());
    PrepareEventWorld();
  }
  void TearDown() override;

  static HeadlessKit* kit_;
};

// ---- scenes that chain, veils and town maps (begin) ----
// What each step of a running scene left: the event and t its case ran,
// then the veil after the case (the drawing sets it back afterwards).
struct ChainStep {
  int id;
  int t;
  int bfade;
};

// Steps the running scene, with a drawn frame after each step; a hook runs
// after the case of a given event and t.
std::vector<ChainStep> RunWithVeilDrawn(EventTrace& trace, int most, const std::function<void(int, int)>& after);

// The veil event id's case left at step t (a failure when it did not run).
int VeilOn(const std::vector<ChainStep>& steps, int id, int t);

// A map file of the scratch folder: solid ground from row 20 down in every
// column, the event codes given at (column, row), the rest empty.
void WriteEventAreaMap(const ScratchFolder& scratch, int area,
                       const std::vector<std::pair<std::pair<int, int>, int>>& codes);
// ---- scenes that chain, veils and town maps (end) ----
