// The words timelines are written in, and the trace harness the event tests
// read them with: places by the heroine's facing, the clamped veils, the
// boss hand-off's order, the step's t against writes of eventTime and
// chains, a missing actor acted on by nothing; the same trace twice, a
// question's YES branch, a skip that races a timeline to its end.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// ---- test timelines ----

void HandOffCase(int t) {
  if (At(t, 3)) BossHandOff(27, true);
}

// Writes its own clock at t 5 and chains at t 30.
void JumpingCase(int t) {
  if (At(t, 5)) eventTime = 20;
  if (At(t, 20)) FaceLeft(HEROINE_SLOT);  // never: the step that writes 20 began with 5
  if (At(t, 21)) FaceRight(HEROINE_SLOT);
  if (At(t, 30)) ChainTo(257, 40);
}
void ChainedCase(int t) {
  if (At(t, 41)) EndEvent();
}

// Acts on an actor that is not there.
void MissingActorCase(int t) {
  const int s = FindPartner(1099);
  const int v = FindPartnerVariant(1099, 2);
  if (At(t, 1)) {
    Walk(s, 2);
    BackStep(v, 2);
    PushBack(s, 3);
    Jump(s, 10);
    Turn(s);
    FaceRight(v);
    Emote(1, s);
    BeamOut(s);
    Remove(v);
  }
  if (At(t, 2)) EndEvent();
}

// A short scene: an actor walks in, a conversation, a balloon, a question
// with its two branches.
void SceneCase(int t) {
  const int actor = FindPartner(1099);
  if (At(t, 1)) {
    const int s = Spawn(1099, InFrontOfHeroine(600), 1200);
    if (s > 3) FaceLeft(s);
  }
  if (Between(t, 1, 8)) Walk(actor, 1);
  if (At(t, 10)) StartChat(1234);
  if (At(t, 11)) Emote(2, HEROINE_SLOT);
  if (At(t, 12)) OpenQuestionBox(5);
  if (At(t, 13)) Turn(actor);            // NO
  if (At(t, 10013)) FaceRight(actor);    // YES
  if (At(t, 20) || At(t, 10020)) SceneClose();
}

// Writes scene values a timeline sets: the zoom's second point, the tints'
// targets, the foreground, the saved return place, found warps and roster.
void SceneValuesCase(int t) {
  if (At(t, 1)) {
    zoomFocus.x = 300;
    zoomFocus.y = 260;
    hueTint.targetAlpha = 128;
    fhueTint.targetR = 40;
    hue1Tint[2].targetB = 90;
    hueTintUnderEntities = 1;
    fhueTintUnderEntities = 1;
    screenTint.targetAlpha = 200;
    foregroundAlpha = 77;
    saveRecord.warpsFound[3] = 1;
    saveRecord.returnPoint[2] = 5;
    saveRecord.roster[0] = 1043;
  }
  if (At(t, 3)) EndEvent();
}

// A clock one and a half times as fast below step 120, with one-shot
// marks at 2 (the step an odd frame would jump over) and at 3.
void FastClockCase(int t) {
  const int extra = FastClockExtra(t, 120);
  if (AtCovered(t, extra, 2)) FaceLeft(HEROINE_SLOT);
  if (AtCovered(t, extra, 3)) FaceRight(HEROINE_SLOT);
  if (At(t, 130)) EndEvent();
  eventTime += extra;
}

// 600 steps with a conversation half way.
void LongCase(int t) {
  if (At(t, 300)) StartChat(77);
  if (At(t, 600)) EndEvent();
}

using TimelineWords = EventTraceTest;

// A trace places a test timeline in any row (one with a timeline, one
// without, the empty case of events other code ends) and gives each row
// back as it found it.
TEST_F(TimelineWords, ATestTimelineRunsInItsRowAndTheRowIsGivenBack) {
  for (int id : {256, 2, 291}) {
    SCOPED_TRACE(id);
    PrepareEventWorld();
    const EventCase held = FindEventCase(id);
    const bool hadRow = HasEventCase(id);
    {
      EventTrace trace;
      trace.SetCase(id, HandOffCase);
      eventId = id;
      eventTime = 0;
      trace.Step(5);
      EXPECT_MARKS(trace, {"t=3 BossHandOff(27, 1)", "t=3 EndEvent()"});
    }
    EXPECT_EQ(FindEventCase(id), held);
    EXPECT_EQ(HasEventCase(id), hadRow);
  }
}

TEST_F(TimelineWords, PlacesFollowTheFacingAndVeilsHoldAtTheirBounds) {
  struct Row {
    const char* what;
    std::function<void()> set;
    std::function<double()> got;
    double expected;
  };
  auto face = [](int f) { return [f] { entityTable[HEROINE_SLOT].facing = f; }; };
  auto veil = [](int& v, int start) { return [&v, start] { v = start; }; };
  const Row rows[] = {
      {"in front, facing right", face(1), [] { return InFrontOfHeroine(1408); }, 640 + 1408},
      {"in front, facing left", face(0), [] { return InFrontOfHeroine(1408); }, 640 - 1408},
      {"behind, facing right", face(1), [] { return BehindHeroine(832); }, 640 - 832},
      {"behind, facing left", face(0), [] { return BehindHeroine(832); }, 640 + 832},
      {"on screen x", [] { camX = -2000; }, [] { return OnScreen(300, 100).x; }, 2300},
      {"on screen y", [] { camY = -720; }, [] { return OnScreen(300, 100).y; }, 820},
      {"black up to its cap", veil(bfade, 250), [] { BlackUp(10); return bfade; }, 255},
      {"black up below it", veil(bfade, 100), [] { BlackUp(10); return bfade; }, 110},
      {"black down to 0", veil(bfade, 5), [] { BlackDown(10); return bfade; }, 0},
      {"black down above it", veil(bfade, 100), [] { BlackDown(10); return bfade; }, 90},
      {"white up to its cap", veil(whiteF, 250), [] { WhiteUp(15); return whiteF; }, 255},
      {"white down to 0", veil(whiteF, 10), [] { WhiteDown(15); return whiteF; }, 0},
      {"column of a positive x", [] {}, [] { return SnapToColumn(1996.9); }, 1984},
      {"column of a negative x", [] {}, [] { return SnapToColumn(-100.7); }, -64},
      {"column edge", [] {}, [] { return SnapToColumn(-128); }, -128},
  };
  for (const Row& row : rows) {
    row.set();
    EXPECT_EQ(row.got(), row.expected) << row.what;
  }
}

TEST_F(TimelineWords, BossHandOffEndsTheEventBeforeItLocksTheCamera) {
  EventTrace trace;
  trace.SetCase(256, HandOffCase);
  camX = -300;
  bgmFadeOut = 40;
  StartEvent(256);
  trace.Step(5);
  EXPECT_MARKS(trace, {"t=3 BossHandOff(27, 1)", "t=3 PlayMusic(27)", "t=3 StartBossBattle(0)", "t=3 EndEvent()",
                       "t=3 eventId=0", "t=3 bossBattle=1", "t=3 cameraLockX=940", "t=3 bgmFadeOut=0",
                       "t=3 flag(256)=1"});
  EXPECT_EQ(cameraLockX, 940) << "640 - camX, written after EndEvent released it";
}

TEST_F(TimelineWords, TheTraceWritesTheSceneValuesATimelineSets) {
  EventTrace trace;
  trace.SetCase(256, SceneValuesCase);
  StartEvent(256);
  trace.StepUntilEnded(10);
  for (const char* mark : {"t=1 zoomFocus.x=300", "t=1 zoomFocus.y=260", "t=1 hueTint.targetAlpha=128",
                           "t=1 fhueTint.targetR=40", "t=1 hue1Tint[2].targetB=90", "t=1 hueTintUnderEntities=1",
                           "t=1 fhueTintUnderEntities=1", "t=1 screenTint.targetAlpha=200", "t=1 foregroundAlpha=77",
                           "t=1 warpsFound[3]=1", "t=1 returnPoint[2]=5", "t=1 roster[0]=1043"}) {
    EXPECT_EQ(trace.CountLines(mark), 1) << mark;
  }
}

TEST_F(TimelineWords, AStepSeesTheTimeItBeganWithAndAChainShowsAsVPlusOne) {
  EventTrace trace;
  trace.SetCase(256, JumpingCase);
  trace.SetCase(257, ChainedCase);
  StartEvent(256);
  trace.StepUntilEnded(100);
  std::vector<int> expected = {0, 1, 2, 3, 4, 5};
  for (int t = 21; t <= 30; ++t) expected.push_back(t);
  expected.push_back(41);
  EXPECT_EQ(trace.caseSteps(), expected);
  EXPECT_MARKS(trace, {"t=21 FaceRight(0)", "t=30 ChainTo(257, 40)", "t=30 eventId=257", "t=41 EndEvent()",
                       "t=41 flag(257)=1"});
  EXPECT_TRUE(trace.LinesStartingWith("t=20 FaceLeft").empty());
  EXPECT_TRUE(trace.LinesStartingWith("t=5 FaceLeft").empty()) << "a mark at K does not run on the step writing K";
  EXPECT_EQ(saveRecord.eventFlags[256 - 256], 0) << "a chain marks nothing";
}

TEST_F(TimelineWords, AMissingActorIsActedOnByNothing) {
  const EntityRecord none = entityTable[98];
  EventTrace trace;
  trace.SetCase(256, MissingActorCase);
  StartEvent(256);
  trace.StepUntilEnded(10);
  EXPECT_MARKS(trace, {"t=1 Walk(-1, 2)", "t=1 Emote(1, -1, -90, 0) = -1", "t=1 Remove(-1)", "t=2 EndEvent()"});
  EXPECT_EQ(std::memcmp(&entityTable[98], &none, sizeof none), 0) << "the none slot stays blank";
  EXPECT_EQ(FindEffectOfType(20), NO_EFFECT) << "no balloon";
}

TEST_F(TimelineWords, TheSameSetUpGivesTheSameTraceAndYesGoesOnAbove10000) {
  auto run = [](EventTraceOptions::Answer answer) {
    PrepareEventWorld();
    EventTraceOptions options;
    options.answer = answer;
    EventTrace trace(options);
    trace.SetCase(256, SceneCase);
    StartEvent(256);
    trace.StepUntilEnded(200);
    return trace.lines();
  };
  const std::vector<std::string> yes = run(EventTraceOptions::kYes);
  EXPECT_EQ(run(EventTraceOptions::kYes), yes);
  const std::vector<std::string> no = run(EventTraceOptions::kNo);
  EXPECT_TRUE(HasMarks(yes, {"t=1 Spawn(1099, 1240, 1200, 4) = 4", "t=1 FaceLeft(4)", "t=1 slot4.type=1099",
                        "t=2 Walk(4, 1)", "t=7 Walk(4, 1)", "t=10 StartChat(1234)", "t=10 conversationId=1234",
                        "t=11 Emote(2, 0, -90, 0) = 0", "t=13 answered YES", "t=10013 FaceRight(4)",
                        "t=10020 SceneClose()", "t=10020 EndEvent()", "t=10020 PlayRoomMusic()"}));
  EXPECT_TRUE(HasMarks(no, {"t=13 answered NO", "t=13 Turn(4)", "t=20 SceneClose()"}));
  for (const std::string& line : no) EXPECT_NE(line.rfind("t=100", 0), 0u) << "no YES branch: " << line;
}

TEST_F(TimelineWords, PauseHeldFromStep6RacesATimelineToItsEnd) {
  EventTraceOptions options;
  options.holdPauseFrom = 6;
  EventTrace trace(options);
  trace.SetCase(256, LongCase);
  const int opened = conversationsOpened;
  StartEvent(256);
  int frames = 0;
  int racingFrom = -1;
  while (eventId == 256 && frames < 200) {
    trace.Frame();
    frames += 1;
    if (racingFrom < 0 && IsSkippingCutscene()) racingFrom = frames;
  }
  EXPECT_EQ(trace.caseSteps().back(), 600) << "ran to its end";
  EXPECT_EQ(conversationsOpened, opened) << "a skipped scene opens no conversation";
  EXPECT_MARKS(trace, {"t=6 skipRamp=8", "t=300 StartChat(77)", "t=600 EndEvent()"});
  EXPECT_EQ(racingFrom, 44) << "the veil passes 260 on the step of t 43";
  EXPECT_LE(frames - racingFrom, 6) << "the other 557 steps in a few frames";
}

}  // namespace

// Whichever frame parity the event starts on, the marks at 2 and 3 each run
// exactly once, though the doubled clock jumps one of them over.
TEST_F(TimelineWords, AFastClockRunsEachMarkOnceOnEitherParity) {
  for (int parity : {0, 1}) {
    SCOPED_TRACE(parity);
    EventTrace trace;
    trace.SetCase(256, FastClockCase);
    frame = 1000 + parity;
    eventId = 256;
    eventTime = 0;
    trace.Step(8);
    EXPECT_EQ(trace.CountLines("FaceLeft("), 1);
    EXPECT_EQ(trace.CountLines("FaceRight("), 1);
    EXPECT_NE(trace.caseSteps()[1] - trace.caseSteps()[0], trace.caseSteps()[2] - trace.caseSteps()[1]);
    EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 1);
  }
}
