// The walk and warp scenes and the scenes of the question and the event
// picture, traced through the real director from StartEvent on a world that
// meets their preconditions: their end states under a skip, the question
// loop answered through the question box, the skip's ways through that
// loop, the walker who catches up, the picture's fades and the actors a
// scene must not act on once they are gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "hud/hud.h"
#include "kit/kit_input.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "world/world.h"

namespace {

using WalkAndWarpScenes = EventTraceTest;

// Event flags are stored from id 256 on, so id 280 lands in eventFlags[24]. Ids passed here must
// be 256 or higher, because a lower one would index in front of the array.
void MarkDone(std::initializer_list<int> ids) {
  for (const int id : ids) saveRecord.eventFlags[id - 256] = 1;
}

// Slots below FIRST_SPAWN_SLOT are left out, so the heroine and the other fixed slots never add to
// the count.
int CountOfType(int type) {
  int n = 0;
  for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) n += entityTable[slot].typeCode == type ? 1 : 0;
  return n;
}

// Looks through the first 100 entries of the list and ignores the position, so a check does not
// depend on which to-dos were added earlier.
bool HasTodo(int id) { return std::count(saveRecord.todo, saveRecord.todo + 100, id) > 0; }

// The real case of a scene with a look right after it ran, before the
// world steps its entities.
EventCase probedReal = nullptr;
// ProbedCase is a plain function and can capture nothing, so the look it takes is handed over
// through this global. It may be empty. Some probes hold references to a test's local variables,
// so the tests set it back to nullptr once the run is over.
std::function<void(int)> probe;
// The real case runs first, so the probe sees what step t has just written and not the state the
// step started from.
void ProbedCase(int t) {
  probedReal(t);
  if (probe) probe(t);
}

// Runs a scene from StartEvent with PAUSE held (the skip races it), the
// probe looking after every step of its case; `beforeStep` runs before
// every logic step (probedReal is the row's own case, read before the
// trace wrapped the rows). The frames it took.
int RunSkipped(EventTrace& trace, int id, const std::function<void()>& beforeStep) {
  // The wrapper goes in before the start, so the scene's first step is probed like the later ones.
  trace.SetCase(id, ProbedCase);
  StartEvent(id);
  EXPECT_EQ(eventId, id) << "the start was refused";
  int frames = 0;
  // The limit of 400 frames turns a scene that never ends into a failed check on eventId instead
  // of an endless loop. At 100 steps a frame it still leaves room for up to 40000 steps.
  for (; frames < 400 && eventId == id; ++frames) {
    // One displayed frame, a step at a time, so beforeStep sees each.
    const int passes = IsSkippingCutscene() ? 100 : 1;
    // The number of passes is fixed when the frame begins, so a skip that sets in during a frame
    // speeds up the next one. The inner loop also watches eventId: without that, the rest of the
    // 100 passes would run on after the scene's end and could change the end state under test.
    for (int pass = 0; pass < passes && eventId == id; ++pass) {
      if (beforeStep) beforeStep();
      trace.Step(1);
    }
  }
  return frames;
}

// One row of the table below. setUp, beforeStep and afterCase may be null and are then left out,
// but endState is called without a check, so a row has to supply it. lastStep is the time value
// the scene's case is expected to be called with last.
struct SkippedScene {
  const char* what;
  int id;
  std::function<void()> setUp;
  int lastStep;
  std::function<void()> beforeStep;
  std::function<void(int t)> afterCase;
  std::function<void(const EventTrace&)> endState;
};

// The town's arrival as the beam would make it: from step 300 on the world
// is in area 5.
void ArriveInTownAt300() {
  // Asks for 300 or later rather than exactly 300, so she still arrives if the scene's clock has
  // already moved past that step.
  if (eventTime >= 300 && currentArea != 5) currentArea = 5;
}

TEST_F(WalkAndWarpScenes, SkippedScenesReachTheirEndStates) {
  // The heroine's place at 600 in 316, before and after its case.
  double before316x = 0;
  double before316y = 0;
  // -1 stands for step 1276 not having run yet. The row for 321 expects 1 at its end, which
  // therefore also proves that the step was reached.
  int facingAt1276 = -1;
  const SkippedScene scenes[] = {
      {"297 asks for warp point 2 of area 0 and meets one turn of 751..869",
       297,
       [] { MarkDone({256}); },
       1363,
       nullptr,
       nullptr,
       [](const EventTrace& trace) {
         EXPECT_EQ(warpTarget, 5002);
         // The target area is stored one higher than the area's number: area 0 is 1 here, area 4
         // is 5 in the row for 357, and the town, area 5, is 6 in scene 330.
         EXPECT_EQ(warpTargetArea, 1);
         EXPECT_EQ(saveRecord.warpsFound[0], 1);
         EXPECT_EQ(GetEventFlag(297), 1);
         const std::vector<int>& steps = trace.caseSteps();
         const auto at555 = std::find(steps.begin(), steps.end(), 555);
         ASSERT_NE(at555, steps.end());
         // Step 555 sets the clock to 840 and the clock still advances by one before the case runs
         // again, so 841 is the next step recorded.
         EXPECT_EQ(*(at555 + 1), 841) << "the jump to 840";
         int turns = 0;
         // Adds up the turns of the single steps, which leaves out the later ones at 1120 and
         // 1240. The jump to 841 passes over most of this range, and the turn at 850 is the one
         // that remains.
         for (int t = 751; t <= 869; ++t) turns += static_cast<int>(trace.LinesStartingWith("t=" + std::to_string(t) + " Turn(0)").size());
         EXPECT_EQ(turns, 1);
         EXPECT_MARKS(trace, {"t=850 Turn(0)", "t=920 BeamOut(0)", "t=1120 Turn(0)", "t=1240 Turn(0)",
                              "t=1363 EndEvent()"});
       }},
      {"316 drops her into the shooting stage",
       316,
       [] {
         MarkDone({265});
         saveRecord.items[1] = 1;
       },
       800,
       nullptr,
       [&](int t) {
         // Her place is read after the case of 599 so that the difference at 600 is that step's
         // own move: 2944 to the left, which is 46 columns of 64, and 1440 up.
         if (t == 599) {
           before316x = entityTable[HEROINE_SLOT].x;
           before316y = entityTable[HEROINE_SLOT].y;
         }
         if (t == 600) {
           // Step 599's entity pass ran between: her speeds are 0 from 501 on.
           EXPECT_DOUBLE_EQ(entityTable[HEROINE_SLOT].x, before316x - 2944);
           EXPECT_DOUBLE_EQ(entityTable[HEROINE_SLOT].y, before316y - 1440);
           EXPECT_EQ(stgTime, 1);
           EXPECT_EQ(entityTable[HEROINE_SLOT].noTerrain, 0);
         }
         // Terrain is off for her through steps 461 to 599. Step 600, which moves her, has to
         // switch it on again, as checked above.
         if (t > 460 && t < 600) {
           EXPECT_EQ(entityTable[HEROINE_SLOT].noTerrain, 1) << t;
         }
       },
       [](const EventTrace&) {
         EXPECT_GT(stgTime, 1) << "the stage clock runs";
         EXPECT_EQ(saveRecord.backgroundId, 102);
         EXPECT_EQ(GetEventFlag(316), 1);
       }},
      {"321 leaves no actor and the camera home; she never turns to the gone 1020",
       321,
       [] { MarkDone({257}); },
       1312,
       nullptr,
       [&](int t) {
         // Turned right once the 1020 is gone: turning her toward a missing
         // actor would turn her toward the world's left edge.
         if (t == 1275) entityTable[HEROINE_SLOT].facing = 1;
         // A turn to the left in step 1276 would show here as 0. The later steps are compared with
         // this sample, so a turn that comes late is reported at the step that made it.
         if (t == 1276) facingAt1276 = entityTable[HEROINE_SLOT].facing;
         if (t > 1276) {
           EXPECT_EQ(entityTable[HEROINE_SLOT].facing, facingAt1276) << t;
         }
       },
       [&](const EventTrace& trace) {
         EXPECT_EQ(facingAt1276, 1);
         EXPECT_EQ(CountOfType(1013), 0);
         EXPECT_EQ(CountOfType(1020), 0);
         EXPECT_EQ(eventCameraX, 0);
         EXPECT_MARKS(trace, {"t=670 Remove(4)", "t=1275 Remove(5)", "t=1312 EndEvent()"});
       }},
      {"330 ends in the town with its card, notice and both to-dos",
       330,
       [] { MarkDone({280, 357}); },
       10710,
       ArriveInTownAt300,
       nullptr,
       [](const EventTrace&) {
         EXPECT_EQ(currentArea, 5);
         EXPECT_EQ(helpCardId, 11);
         // The whole queue is searched because other notices may stand in front of number 41.
         // std::find returns the end pointer when the id is absent.
         EXPECT_NE(std::find(popupQueue.id, popupQueue.id + POPUP_ENTRIES, 41), popupQueue.id + POPUP_ENTRIES);
         EXPECT_TRUE(HasTodo(12));
         EXPECT_TRUE(HasTodo(11));
       }},
      {"330 with 371 and 290 done adds neither to-do",
       330,
       [] { MarkDone({280, 357, 371, 290}); },
       10710,
       ArriveInTownAt300,
       nullptr,
       [](const EventTrace&) {
         EXPECT_EQ(helpCardId, 11);
         // Flags 371 and 290 are set together in this row, so it shows that both to-dos stay away
         // but not which flag holds back which.
         EXPECT_FALSE(HasTodo(12));
         EXPECT_FALSE(HasTodo(11));
       }},
      {"339 puts both 1117 into state 2 at its end",
       339,
       [] { AddTodo(4); },
       310,
       nullptr,
       [](int t) {
         // Checked right after the case of 310 and not in endState, because the entity pass of the
         // same step could already have carried the two actors on from mode 2 and time 100.
         if (t != 310) return;
         int moved = 0;
         for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) {
           const EntityRecord& e = entityTable[slot];
           if (e.typeCode != 1117) continue;
           EXPECT_EQ(e.mode, 2);
           EXPECT_EQ(e.time, 100);
           EXPECT_EQ(e.aiValues[6], 0.0);
           moved += 1;
         }
         // Without this count the loop above would also pass if it found no 1117 at all.
         EXPECT_EQ(moved, 2);
       },
       [](const EventTrace&) {
         EXPECT_EQ(foregroundHidden, 1);
         EXPECT_FALSE(HasTodo(4));
       }},
      {"346 lifts the black and shows the waves",
       346,
       [] { ambientShade = 255; },
       960,
       nullptr,
       [](int t) {
         // The black lifts by 1 a step from 391 on: 255 becomes 254 there, and 110 steps down at
         // step 500 leave 145.
         if (t == 391) {
           EXPECT_EQ(ambientShade, 254);
         }
         if (t == 500) {
           EXPECT_EQ(ambientShade, 145);
         }
         // The waves come in by 0.003 a step from 496 on, so step 500 is the fifth and has 0.015.
         // The tolerance allows for rounding in the repeated addition.
         if (t == 496) {
           EXPECT_NEAR(waveBackdropAlpha, 0.003, 1e-12);
         }
         if (t == 500) {
           EXPECT_NEAR(waveBackdropAlpha, 0.015, 1e-12);
         }
       },
       [](const EventTrace&) { EXPECT_EQ(GetEventFlag(346), 1); }},
      {"360 removes the 1009 it brought",
       360,
       [] { MarkDone({256, 261}); },
       350,
       nullptr,
       nullptr,
       [](const EventTrace& trace) {
         EXPECT_EQ(CountOfType(1009), 0);
         EXPECT_MARKS(trace, {"t=350 Remove(4)", "t=350 EndEvent()"});
       }},
      {"360 without its 1009 removes nothing",
       360,
       [] { MarkDone({256, 261}); },
       350,
       [] {
         // Whatever it spawned is gone again at once.
         for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) {
           // Done before each step, so a 1009 spawned in one step is gone before the next. The
           // removal at step 350 then finds no actor to act on.
           if (entityTable[slot].typeCode == 1009) entityTable[slot].typeCode = 0;
         }
       },
       nullptr,
       [](const EventTrace& trace) {
         EXPECT_EQ(trace.CountLines("Remove("), 0);
         EXPECT_EQ(entityTable[98].typeCode, 0);
       }},
      {"357 skipped beams her to area 4 and ends with to-do 7",
       357,
       [] {
         MarkDone({348, 280});
         // She stands at 640, so the 1018 is only 100 away, inside the catch-up's reach of 150.4.
         PlaceActor(10, 1018, 740);
       },
       20620,
       nullptr,
       nullptr,
       [](const EventTrace& trace) {
         EXPECT_EQ(warpTargetArea, 5);
         EXPECT_EQ(warpTarget, 0);
         // The beam leads to a door here, so the code 109 is set and warpTarget stays 0, whereas
         // 297 names a warp point with 5002.
         EXPECT_EQ(warpDoorCode, 109);
         EXPECT_TRUE(HasTodo(7));
         EXPECT_EQ(GetEventFlag(357), 1);
         // Chat 45 follows a NO, so its absence shows that the skip took the YES branch.
         EXPECT_EQ(trace.CountLines("StartChat(45)"), 0);
       }},
      {"358 skipped ends with the picture gone",
       358,
       [] { MarkDone({269}); },
       1665,
       nullptr,
       nullptr,
       [](const EventTrace&) {
         EXPECT_EQ(eventCgShown, 0);
         EXPECT_EQ(fadeOn, 0);
         EXPECT_EQ(GetEventFlag(358), 1);
       }},
  };
  for (const SkippedScene& scene : scenes) {
    SCOPED_TRACE(scene.what);
    PrepareEventWorld();
    // Runs after PrepareEventWorld, so the flags and actors a row sets are placed in the prepared
    // world and not overwritten by it.
    if (scene.setUp) scene.setUp();
    EventTraceOptions options;
    options.holdPauseFrom = 0;
    // The trace leaves questions unanswered, so a scene with a question has to get past it through
    // the skip alone.
    options.answer = EventTraceOptions::kLeaveOpen;
    probedReal = FindEventCase(scene.id);
    EventTrace trace(options);
    probe = scene.afterCase;
    RunSkipped(trace, scene.id, scene.beforeStep);
    probe = nullptr;
    EXPECT_EQ(eventId, 0);
    // back() on an empty vector is undefined, so this has to stop the test first. It ends the
    // whole test, and the remaining rows do not run.
    ASSERT_FALSE(trace.caseSteps().empty());
    EXPECT_EQ(trace.caseSteps().back(), scene.lastStep);
    EXPECT_EQ(questionBox.id, 0);
    // A failed ASSERT inside endState leaves only that function, and the loop goes on with the
    // next row.
    scene.endState(trace);
  }
}

TEST_F(WalkAndWarpScenes, TheTownSceneHoldsTheBeamAndJumpsOnArrival) {
  struct Case {
    int money;
    int expected;
  };
  // The scene pays 12500, as 1000 becoming 13500 shows. 95000 would become 107500 and is capped at
  // 99999.
  for (const Case c : {Case{95000, 99999}, Case{1000, 13500}}) {
    SCOPED_TRACE(c.money);
    PrepareEventWorld();
    MarkDone({280, 357});
    saveRecord.en = c.money;
    probedReal = FindEventCase(330);
    EventTrace trace;
    probe = [](int t) {
      // The beam starts at 190 but must not carry her off before 290, so its timer has to stay at
      // 53 or less until then. The check below makes sure that it is held and not cleared.
      if (t < 290) {
        EXPECT_LE(entityTable[HEROINE_SLOT].teleportTimer, 53) << t;
      }
      if (t >= 190 && t < 290) {
        EXPECT_GT(entityTable[HEROINE_SLOT].teleportTimer, 0) << t;
      }
    };
    trace.SetCase(330, ProbedCase);
    StartEvent(330);
    // eventTime names the step that runs next, so the loop leaves with the step of 300 still to
    // come. Setting the area at that point lets the very first run of 300 see the town and jump.
    for (int step = 0; step < 2000 && eventTime < 300; ++step) trace.Step(1);
    ASSERT_EQ(eventTime, 300) << "still waiting for the town";
    currentArea = 5;  // the beam's move, before the step of t 300
    trace.StepUntilEnded(3000);
    probe = nullptr;
    const std::vector<int>& steps = trace.caseSteps();
    const auto arrived = std::find(steps.begin(), steps.end(), 10000);
    ASSERT_NE(arrived, steps.end());
    EXPECT_EQ(*(arrived - 1), 300) << "the jump comes on the first step in the town";
    EXPECT_EQ(steps.back(), 10710);
    EXPECT_EQ(saveRecord.en, c.expected);
    EXPECT_MARKS(trace, {"t=0 warpDoorCode=109", "t=0 warpTargetArea=6", "t=190 BeamOut(0)", "t=300 currentArea=5",
                         "t=10710 EndEvent()"});
    EXPECT_EQ(trace.CountLines("Spawn(1046"), 2);
  }
}

// The player answers the open question box on the keyboard, as the overlay
// pass reads it frame by frame: DOWN for NO first, then JUMP.
void AnswerThroughTheBox(bool yes) {
  // DOWN is bound to a key code of its own, apart from code 2, which serves as JUMP below.
  constexpr int kDownKey = 3;
  configRecord.keyCodes[ACTION_DOWN] = kDownKey;
  for (int f = 0; f < 300 && questionBox.id > 0; ++f) {
    std::uint8_t keys[256] = {};
    // No key is given before the box has been open for more than 30 frames.
    const bool ready = questionBox.time > 30;
    // The key is down on even frames and up on odd ones, so each press is a new one and not a key
    // held on. It stops as soon as the choice stands on NO.
    if (ready && !yes && questionBox.choice == 0) keys[kDownKey] = f % 2 == 0 ? 1 : 0;
    if (ready && (yes || questionBox.choice == 1) && inputCooldown <= 0) keys[2] = 1;  // JUMP (the harness's key)
    FeedKeyStates(keys);
    UpdateInputLatches();
    UpdateQuestionBox();
    // No world step runs while the box is being answered, so the cooldown is counted down here.
    // Otherwise JUMP could wait for it until the loop's limit.
    if (inputCooldown > 0) inputCooldown -= 1;
  }
  // Lets go of the keys and updates the latches once more, so the JUMP that answered the box is
  // not still held when the scene's next step runs.
  std::uint8_t none[256] = {};
  FeedKeyStates(none);
  UpdateInputLatches();
}

TEST_F(WalkAndWarpScenes, TheQuestionIsAskedAgainAfterEveryNo) {
  MarkDone({348, 280});
  PlaceActor(10, 1018, 1840);  // 1200 away: put 928 in front of her, then it walks in
  EventTraceOptions options;
  options.answer = EventTraceOptions::kLeaveOpen;
  EventTrace trace(options);
  StartEvent(357);
  int asked = 0;
  const bool answers[] = {false, false, true};
  for (int step = 0; step < 40000 && eventId == 357; ++step) {
    trace.Step(1);
    if (questionBox.id > 0 && questionBox.time < 1000) {
      // Keeps the index within the three answers and stops the test if the scene goes on asking
      // after the YES.
      ASSERT_LT(asked, 3);
      EXPECT_EQ(questionBox.id, 4);
      AnswerThroughTheBox(answers[asked]);
      asked += 1;
    }
  }
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(trace.CountLines("StartChat(45)"), 2);
  EXPECT_MARKS(trace, {"t=110 CatchUpWalker(10)", "t=10060 StartChat(43)", "t=10130 StartChat(45)",
                       "t=10130 StartChat(45)", "t=20130 StartChat(44)", "t=20260 BeamOut(0)",
                       "t=20590 StartChat(46)", "t=20620 EndEvent()"});
  const std::vector<int>& steps = trace.caseSteps();
  // Step 10080 asks the question. It runs once at first and once more after each of the two NOs.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 10080), 3);
  // Chat 44 opens at 20130 and moves the clock on by 55 to 20185. The usual advance by one
  // follows, so 20186 runs and 20185 does not.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 20186), 1) << "44 skips 55 steps";
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 20185), 0);
  EXPECT_TRUE(HasTodo(7));
}

TEST_F(WalkAndWarpScenes, ASkipTakesTheYesBranchOnceItsVeilIsUp) {
  struct Case {
    const char* what;
    // The ramp goes up at 10079 and again at 10080, by 14 in all: 86 reaches 100 when the question
    // comes, and 275 reaches 289.
    int rampAt10079;  // before the director raises it by 7 for that step
    int timesAsked;   // steps at 10080
  };
  const Case cases[] = {{"the veil up at 10080 jumps at once", 275, 1},
                        {"the veil at 100 loops through NO until it is up", 86, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrepareEventWorld();
    EventTraceOptions options;
    options.answer = EventTraceOptions::kLeaveOpen;
    EventTrace trace(options);
    // The clock and the ramp are set by hand instead of going through StartEvent, so that the veil
    // has a known strength at the moment of the question.
    eventId = 357;
    eventTime = 10079;
    skipRamp = c.rampAt10079;
    // Leaves as soon as the clock has passed 20220, so that step has run once and the rest of the
    // scene does not matter here.
    for (int step = 0; step < 400 && eventId == 357 && eventTime < 20221; ++step) {
      trace.Step(1);
      EXPECT_EQ(questionBox.id, 0) << "the box is refused under the veil";
    }
    const std::vector<int>& steps = trace.caseSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 10080), c.timesAsked);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 20220), 1);
    // One chat 45 belongs to each round through NO. The last time the step is reached leads to
    // YES, hence one chat fewer than questions.
    EXPECT_EQ(trace.CountLines("StartChat(45)"), c.timesAsked - 1);
  }
}

TEST_F(WalkAndWarpScenes, TheWalkerCatchesUpOnTheSideSheFaces) {
  // A walker more than 960 away is put 928 from her on its own side: at 3200 with her at 2000 it
  // goes to 2928, and at 800 to 1072. The distance uses whole numbers, so 2960.5 and 2000.9 count
  // as 2960 and 2000, exactly 960, and the walker stays.
  struct Case {
    const char* what;
    double heroineX;
    int facing;
    double walkerX;
    double walkerAfter;
    bool walks;
    bool arrived;
  };
  // She first turns toward the walker, so the side she faces is its side.
  const Case cases[] = {
      {"far right, she faces right", 2000, 1, 3200, 2928, true, false},
      {"far right, she faces left", 2000, 0, 3200, 2928, true, false},
      {"far left, she faces left", 2000, 0, 800, 1072, true, false},
      {"far left, she faces right", 2000, 1, 800, 1072, true, false},
      {"exactly 960 by the truncated values is not moved", 2000.9, 1, 2960.5, 2960.5, true, false},
      {"within 150.4 has arrived", 2000, 1, 2150, 2150, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrepareEventWorld();
    entityTable[HEROINE_SLOT].x = c.heroineX;
    entityTable[HEROINE_SLOT].facing = c.facing;
    PlaceActor(12, 1018, c.walkerX);
    // Any value other than 10000 would do. It shows whether the call left the clock alone or
    // jumped it on arrival.
    eventTime = 500;
    CatchUpWalker(12);
    EXPECT_DOUBLE_EQ(entityTable[12].x, c.walkerAfter);
    EXPECT_EQ(entityTable[12].xSpeed != 0, c.walks);
    EXPECT_EQ(eventTime, c.arrived ? 10000 : 500);
    EXPECT_EQ(entityTable[12].noIdle, 1);
    EXPECT_EQ(entityTable[HEROINE_SLOT].facing, c.walkerX > c.heroineX ? 1 : 0);
  }
}

TEST_F(WalkAndWarpScenes, ThePictureShowsBetweenBlackFadesAndTheWordsComeBackToBack) {
  MarkDone({269});
  PlaceActor(10, 1021, 300);  // a 1021 already there is cleared like any other
  // Cleared first, so that the 1 found at the end comes from this scene.
  systemRecord.cgSeen[4] = 0;
  EventTrace trace;
  StartEvent(358);
  struct Seen {
    int t;
    int fade;
    int picture;
  };
  std::vector<Seen> seen;
  bool ownSpared = false;
  for (int step = 0; step < 6000 && eventId == 358; ++step) {
    trace.Step(1);
    // The overlay pass of this step's frame.
    DrawEventCg();
    DrawFadeOverlays();
    if (!trace.caseSteps().empty()) {
      const int t = trace.caseSteps().back();
      // Keeps only the first frame of a step. If the clock stands still, the later frames of the
      // same step are not recorded.
      if (seen.empty() || seen.back().t != t) seen.push_back({t, fadeAlpha, eventCgAlpha});
      if (t == 3) ownSpared = CountOfType(1021) == 1 && entityTable[10].typeCode == 0;
    }
  }
  EXPECT_EQ(eventId, 0);
  EXPECT_TRUE(ownSpared) << "the scene's own 1021 stays through steps 2 and 3";
  // A step that never ran is reported here and returns -1 for both values, which no expected entry
  // has, so the comparisons fail as well.
  auto at = [&](int t) {
    for (const Seen& s : seen) {
      if (s.t == t) return s;
    }
    ADD_FAILURE() << "step " << t << " not run";
    return Seen{t, -1, -1};
  };
  // The first fade gains 9 a step from 780: step 808 is the 29th, and 261 is capped at 255. The
  // second gains 25 from 1150 and is full by 1160. The picture appears between 808 and 860 and
  // goes between 1160 and 1190, so its change is covered by black.
  const Seen expected[] = {{780, 9, 0},     {808, 255, 0},   {860, 252, 255}, {1150, 25, 255},
                           {1160, 255, 255}, {1190, 255, 0}, {1200, 230, 0}};
  for (const Seen& e : expected) {
    const Seen s = at(e.t);
    EXPECT_EQ(s.fade, e.fade) << "step " << e.t;
    EXPECT_EQ(s.picture, e.picture) << "step " << e.t;
  }
  EXPECT_EQ(systemRecord.cgSeen[4], 1);
  EXPECT_MARKS(trace, {"t=0 DismissEnemies(2)", "t=0 slot10.type=0", "t=1 Spawn(1021, 512, 1353, 4) = 4",
                       "t=1339 StartChat(85)", "t=1340 StartChat(48)", "t=1400 BeamOut(4)", "t=1665 EndEvent()"});
  const std::vector<int>& steps = trace.caseSteps();
  const auto at1339 = std::find(steps.begin(), steps.end(), 1339);
  ASSERT_NE(at1339, steps.end());
  EXPECT_EQ(*(at1339 + 1), 1340) << "48 opens on the first step after 85";
}


// A scene whose actor is gone acts on nothing: the lookups' "none" slot
// keeps every byte, and she is not turned toward the world's left edge.
TEST_F(WalkAndWarpScenes, ScenesWhoseActorIsGoneLeaveTheNoneSlotAlone) {
  struct Case {
    const char* what;
    int id;
    int from;  // eventTime before the first step
    int steps;
    bool ends;
  };
  const Case cases[] = {
      {"337 faces, walks and removes no 1038", 337, 519, 27, true},
      {"339's end writes into no 1117", 339, 305, 6, true},
      {"357's catch-up moves no 1018 and does not arrive", 357, 105, 20, false},
      {"357's pose writes of 20220 reach no 1018", 357, 20215, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrepareEventWorld();
    EntityRecord before;
    // The copy takes the padding bytes along, so the memcmp below can compare the whole record and
    // notice a write to any field.
    std::memcpy(&before, &entityTable[NO_ENTITY], sizeof before);
    const int facing = entityTable[HEROINE_SLOT].facing;
    EventTraceOptions options;
    options.answer = EventTraceOptions::kLeaveOpen;
    EventTrace trace(options);
    eventId = c.id;
    eventTime = c.from;
    trace.Step(c.steps);
    EXPECT_EQ(std::memcmp(&before, &entityTable[NO_ENTITY], sizeof before), 0);
    EXPECT_EQ(entityTable[HEROINE_SLOT].facing, facing);
    EXPECT_EQ(eventId, c.ends ? 0 : c.id);
    ASSERT_FALSE(trace.caseSteps().empty());
    if (!c.ends) {
      // From 105, 20 steps must end at 124. An arrival would have sent the clock to 10000.
      EXPECT_EQ(trace.caseSteps().back(), c.from + c.steps - 1) << "the clock ran on, no jump";
    }
  }
}

// 1020 backs off only while airborne: just off a ledge (air 1) is not yet.
TEST_F(WalkAndWarpScenes, TheHopperBacksOffOnlyWhileAirborne) {
  PlaceActor(12, 1020, 1200);
  entityTable[12].friendly = 1;  // as the scene places it: the clearing spares it
  EventTrace trace;
  eventId = 321;
  eventTime = 800;
  // Each value gets one step of its own, 800, 801 and 802, which is how the trace lines below tell
  // them apart. It is set again before each step because the entity pass may change it.
  for (const int air : {1, 2, 0}) {
    entityTable[12].air = air;
    trace.Step(1);
  }
  EXPECT_EQ(trace.CountLines("t=800 BackStep(12"), 0) << "air 1";
  EXPECT_EQ(trace.CountLines("t=801 BackStep(12"), 1) << "air 2";
  EXPECT_EQ(trace.CountLines("t=802 BackStep(12"), 0) << "on the ground";
}

}  // namespace
