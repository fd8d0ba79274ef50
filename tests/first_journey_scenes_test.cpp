// The first journey's scenes traced through the real director: the flight
// from the pack into area 1 (100), the talk before the ambush (101) and
// after it (102), the visitor after the shooting stage (104) and the
// shooting stage's opening (134). Conversations are read through with JUMP;
// the room is empty unless a test puts someone in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "demo_play.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using FirstJourneyScenes = EventTraceTest;

// Steps until the case has run with t = mark; false when the event ended
// or the bound ran out first.
bool StepToMark(EventTrace& trace, int mark, int most = 3000) {
  for (int n = 0; n < most; ++n) {
    if (!trace.caseSteps().empty() && trace.caseSteps().back() == mark) return true;
    if (eventId <= 0) return false;
    trace.Step(1);
  }
  return !trace.caseSteps().empty() && trace.caseSteps().back() == mark;
}

// The first line holding the text from step fromT on, or "" when none does.
std::string FirstLineWith(const EventTrace& trace, const std::string& text, int fromT = 0) {
  for (const std::string& line : trace.lines()) {
    if (line.find(text) != std::string::npos && std::stoi(line.substr(2)) >= fromT) return line;
  }
  return "";
}

// The result a traced call gave ("t=5 Emote(4, 0, -90, 0) = 12" gives 12);
// -1000 when the call is not in the trace.
int ResultOf(const EventTrace& trace, const std::string& call) {
  const std::vector<std::string> lines = trace.LinesStartingWith(call + " = ");
  return lines.empty() ? -1000 : std::stoi(lines.front().substr(call.size() + 3));
}

// The demo's area 1 in the scratch folder the test runs in.
void CopyDemoArea1(const ScratchFolder& folder) {
  std::ifstream in(std::string(GAME_DEMO_DIR) + "/data/area/area1.map", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  ASSERT_FALSE(bytes.str().empty()) << "the demo data holds no area 1";
  folder.Write("data/area/area1.map", bytes.str());
}

// What a case leaves behind it, read right after the case (before the
// entity driver of the same step moves, turns or wakes anyone).
struct AfterCase {
  int t;
  int teleportTimer;  // of the visitor (type 1031)
  int camY;
  int whiteF;
  int stgTime;
  int heroineFacing;
  int otherFacing;  // of the first type-1011 character
  int packActive[3];  // of slots 4, 5 and 6
};
std::vector<AfterCase> afterCases;
EventCase observed = nullptr;

void ObservedCase(int t) {
  observed(t);
  AfterCase after{t,      EntityView(FindEntityByType(1031)).teleportTimer, camY, whiteF, stgTime,
                  EntityView(HEROINE_SLOT).facing, EntityView(FindEntityByType(1011)).facing, {}};
  for (int k = 0; k < 3; ++k) after.packActive[k] = EntityView(4 + k).active;
  afterCases.push_back(after);
}

// The event's case runs observed in the trace.
void Observe(EventTrace& trace, int id, EventCase eventCase) {
  afterCases.clear();
  observed = eventCase;
  trace.SetCase(id, ObservedCase);
}

const AfterCase& AfterStep(int t) {
  static const AfterCase none{};
  for (const AfterCase& after : afterCases) {
    if (after.t == t) return after;
  }
  ADD_FAILURE() << "the case never ran with t " << t;
  return none;
}

bool HasTodo(int id) { return std::count(std::begin(saveRecord.todo), std::end(saveRecord.todo), id) > 0; }

TEST_F(FirstJourneyScenes, TheFlightRunsFromThePackIntoArea1) {
  ScratchFolder folder;
  CopyDemoArea1(folder);
  currentArea = 0;
  AddTodo(1);
  tCount[3] = 7;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x = 900;  // right of the view centre: she runs back to it
  const int viewX = camX, viewY = camY;
  EventTrace trace;
  Observe(trace, 100, FlightIntoArea1);
  StartEvent(100);
  ASSERT_EQ(eventId, 100);
  int placedX = -1, placedY = -1;
  double xBefore874 = 0;
  while (eventId == 100 && trace.steps() < 4000) {
    const std::size_t before = trace.caseSteps().size();
    noLetterbox = 0;
    trace.Step(1);
    if (trace.caseSteps().size() == before) continue;  // a conversation held the timeline
    const int t = trace.caseSteps().back();
    ASSERT_EQ(noLetterbox, 1) << "the bars keep their height on every step, t " << t;
    if (t == 2) {
      EXPECT_EQ(heroine.facing, 0);
    }
    if (t == 280) {
      for (int slot : {4, 5, 6}) {
        EXPECT_EQ(entityTable[slot].typeCode, 1117) << slot;
        EXPECT_EQ(AfterStep(280).packActive[slot - 4], 0) << slot << " spawned inactive";
      }
      EXPECT_EQ(entityTable[4].id, 0);
      EXPECT_EQ(entityTable[5].id, 1);
      EXPECT_EQ(entityTable[6].id, 3);
    }
    if (t == 870) {
      EXPECT_EQ(currentArea, 1);
      EXPECT_EQ(areaMap.areaNumber, 1) << "area 1's map is loaded";
      EXPECT_EQ(heroine.facing, 1);
      placedX = TruncToInt(heroine.x);
      placedY = TruncToInt(heroine.y);
      for (int slot = 4; slot <= 98; ++slot) ASSERT_EQ(entityTable[slot].typeCode, 0) << slot;
      EXPECT_EQ(tCount[3], 7) << "no room-change countdown while an event runs: the counters stay";
    }
    if (t == 871) {
      EXPECT_EQ(camX, -TruncToInt(heroine.x)) << "the view set on her";
    }
    if (t == 873) xBefore874 = heroine.x;
    if (t == 874) {
      EXPECT_DOUBLE_EQ(heroine.x - xBefore874, 448);
    }
  }
  ASSERT_EQ(eventId, 0);
  EXPECT_EQ(trace.caseSteps().back(), 1200);
  EXPECT_EQ(GetEventCell((placedX + 32) / 64, (placedY + 32) / 64), 34) << "set down on area 1's start tile";
  EXPECT_FALSE(HasTodo(1));
  EXPECT_TRUE(HasTodo(2));
  EXPECT_EQ(trace.CountLines("flag("), 0) << "no done flag below 256";

  // Ran back to the view centre on the ground, then stood.
  EXPECT_EQ(FirstLineWith(trace, " Walk(0, 1.5)"), "t=4 Walk(0, 1.5)");
  EXPECT_LT(trace.CountLines(" Walk(0, 1.5)"), 155) << "she stopped at the centre";
  EXPECT_GE(ResultOf(trace, "t=195 Emote(4, 0, -90, 0)"), 0);
  const std::string pack = "SpawnVariant(1117, " + std::to_string(1344 - viewX) + ", " + std::to_string(384 - viewY);
  EXPECT_MARKS(trace, {"t=0 noLetterbox=1", "t=2 MusicFade(3)", "t=2 FaceLeft(0)", "t=2 bgmFadeOut=1",
                       "t=255 StartChat(9000)", "t=280 " + pack + ", 0, 0) = 4", "t=280 " + pack + ", 1, 0) = 5",
                       "t=280 " + pack + ", 3, 0) = 6", "t=385 FaceRight(0)", "t=476 BackStep(0, 0.6)",
                       "t=491 BackStep(0, 0.6)", "t=521 FaceLeft(0)", "t=521 Walk(0, 0.755)", "t=541 bfade=2",
                       "t=667 bfade=254", "t=668 bfade=255", "t=719 Walk(0, 0.755)", "t=870 FaceRight(0)",
                       "t=870 currentArea=1", "t=981 bfade=251", "t=1043 bfade=3", "t=1044 bfade=0",
                       "t=1080 StartChat(9002)", "t=1130 FaceLeft(0)", "t=1200 SceneClose()", "t=1200 EndEvent()",
                       "t=1200 PlayRoomMusic()", "t=1200 eventId=0"});
  // Each member of the pack sets off at its own time and pace, by its
  // variant and the slot it got.
  struct Member {
    int slot;
    const char* speed;
    int first, second;  // its first walking step in each window
    int firstSteps;     // its walking steps in the first window
  };
  const Member members[] = {{4, "0.9", 298, 569, 52}, {5, "0.9666666667", 310, 551, 40}, {6, "1.066666667", 334, 578, 16}};
  for (const Member& m : members) {
    SCOPED_TRACE(m.slot);
    const std::string walk = "Walk(" + std::to_string(m.slot) + ", " + m.speed + ")";
    EXPECT_EQ(FirstLineWith(trace, " Walk(" + std::to_string(m.slot) + ", "), "t=" + std::to_string(m.first) + " " + walk);
    EXPECT_EQ(FirstLineWith(trace, " Walk(" + std::to_string(m.slot) + ", ", 350),
              "t=" + std::to_string(m.second) + " " + walk);
    int inFirst = 0;
    for (const std::string& line : trace.lines()) {
      const int t = std::stoi(line.substr(2));
      inFirst += t < 350 && line.find(walk) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(inFirst, m.firstSteps);
    EXPECT_GE(ResultOf(trace, "t=520 Emote(0, " + std::to_string(m.slot) + ", -90, 0)"), 0) << "a balloon over it";
  }
  EXPECT_EQ(trace.LinesStartingWith("t=520 Emote(").size(), 3u) << "one balloon for each of the pack, none else";
}

// She runs back to the view centre only with both feet on the ground; a
// landing (air 1) counts as off them.
TEST_F(FirstJourneyScenes, TheFlightWalksHerOnlyOnTheGroundRightOfTheViewCentre) {
  struct Row {
    const char* what;
    int air;
    int fromCentre;
    bool walks;
  };
  const Row rows[] = {
      {"on the ground, right of the centre", 0, 100, true},
      {"landing, right of the centre", 1, 100, false},
      {"in the air, right of the centre", 2, 100, false},
      {"on the ground, left of the centre", 0, -100, false},
      {"on the ground, on the centre", 0, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    EventTrace trace;
    StartEvent(100);
    trace.Step(4);
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    heroine.air = row.air;
    heroine.x = 640 - camX + row.fromCentre;
    trace.Step(1);
    EXPECT_EQ(trace.CountLines("t=4 Walk(0, 1.5)"), row.walks ? 1 : 0);
  }
}

TEST_F(FirstJourneyScenes, BeforeTheAmbushTheTwoShowThemselvesAndTheAmbushBegins) {
  // Area 3's far entities: one beyond 1408 pixels from her, one nearer.
  currentArea = 3;
  areaMap.eventPlane[45][15] = 1099;  // x 2912: 2272 away
  areaMap.eventPlane[25][15] = 1099;  // x 1632: 992 away
  bossBattle = 1;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x = 640.7;
  SpawnPlain(EFFECT_COMPANION, heroine.x, heroine.y - 70);  // her balloon needs her out
  EventTrace trace;
  StartEvent(101);
  ASSERT_TRUE(StepToMark(trace, 195));
  EXPECT_GE(ResultOf(trace, "t=195 EmoteCompanion(0, -70)"), 0) << "the companion's balloon at -70";
  EXPECT_EQ(cameraLockX, 1280);
  ASSERT_TRUE(StepToMark(trace, 243));
  struct Ambusher {
    int slot;
    int sx;
    int mode;
    double timeScale;
    int variant;
  };
  for (const Ambusher& a : {Ambusher{4, 1408, 1, -0.55, 1}, Ambusher{5, 1344, 2, -0.7, 0}}) {
    SCOPED_TRACE(a.slot);
    const EntityRecord& e = entityTable[a.slot];
    EXPECT_EQ(e.typeCode, 1126);
    EXPECT_EQ(e.mode, a.mode);
    EXPECT_EQ(e.timeScale, a.timeScale);
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.id, a.variant);
    EXPECT_EQ(ResultOf(trace, "t=243 Spawn(1126, " + std::to_string(a.sx - camX) + ", " + std::to_string(512 - camY) +
                                  ", 4)"),
              a.slot);
  }
  trace.StepUntilEnded(200);
  EXPECT_EQ(trace.caseSteps().back(), 325);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(bossBattle, 0);
  EXPECT_EQ(eventId, 0);
  EXPECT_MARKS(trace, {"t=45 FaceLeft(0)", "t=175 StartChat(13000)", "t=195 cameraLockX=1280", "t=225 FaceRight(0)",
                       "t=325 EndEvent()", "t=325 eventId=0", "t=325 bossBattle=0", "t=325 high=1"});
  int far = 0, near = 0;
  for (int slot = 6; slot <= 98; ++slot) {
    if (entityTable[slot].typeCode != 1099) continue;
    far += TruncToInt(entityTable[slot].x) / 64 == 45 ? 1 : 0;
    near += TruncToInt(entityTable[slot].x) / 64 == 25 ? 1 : 0;
  }
  EXPECT_EQ(far, 1) << "the room's far entity came";
  EXPECT_EQ(near, 0) << "a near one waits";
  high = 0;  // the ambush itself is the world rules' affair
}

TEST_F(FirstJourneyScenes, AfterTheAmbushBothLookUpAndTalk) {
  SpawnPlain(EFFECT_COMPANION, entityTable[HEROINE_SLOT].x, entityTable[HEROINE_SLOT].y - 70);
  EventTrace trace;
  StartEvent(102);
  trace.StepUntilEnded(400);
  EXPECT_GE(ResultOf(trace, "t=105 EmoteCompanion(4, -70)"), 0);
  EXPECT_GE(ResultOf(trace, "t=105 Emote(4, 0, -90, 0)"), 0);
  EXPECT_MARKS(trace, {"t=175 FaceRight(0)", "t=225 StartChat(14000)", "t=227 EndEvent()", "t=227 eventId=0"});
  EXPECT_EQ(trace.caseSteps().back(), 227);
}

TEST_F(FirstJourneyScenes, TheVisitorComesOutOfTheBlackAndIsHeldInTheBeam) {
  struct Row {
    const char* what;
    int facing;
    int side;  // where the visitor stands from her
  };
  for (const Row& row : {Row{"she faces right", 1, 166}, Row{"she faces left", 0, -166}}) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    heroine.facing = row.facing;
    heroine.xSpeed = 0;
    const int enemy = SpawnEntity(1099, 1400, 1200, 4);
    entityTable[enemy].active = 1;
    cameraLockY = 500;
    EventTrace trace;
    Observe(trace, 104, VisitorAfterTheShootingStage);
    StartEvent(104);
    ASSERT_TRUE(StepToMark(trace, 60));
    const int visitor = FindEntityByType(1031);
    ASSERT_EQ(EntityView(visitor).typeCode, 1031);
    for (int slot = 4; slot <= 98; ++slot) {
      if (slot != visitor) {
        ASSERT_EQ(entityTable[slot].typeCode, 0) << slot;
      }
    }
    EXPECT_EQ(ResultOf(trace, "t=60 Spawn(1031, " + std::to_string(640 + row.side) + ", " + std::to_string(528 - camY) +
                                  ", 4)"),
              visitor);
    EXPECT_EQ(entityTable[visitor].facing, row.facing == 1 ? 0 : 1) << "it faces her";
    for (int mode = 0; mode <= 4; ++mode) EXPECT_EQ(trace.CountLines("t=60 DismissEnemies(" + std::to_string(mode) + ")"), 1);

    ASSERT_TRUE(StepToMark(trace, 130));
    EXPECT_EQ(entityTable[visitor].air, 2) << "it leapt";
    trace.StepUntilEnded(600);
    EXPECT_EQ(trace.caseSteps().back(), 354);
    int held = 0;
    for (const AfterCase& after : afterCases) {
      if (after.t < 160 || after.t >= 354) continue;
      EXPECT_LE(after.teleportTimer, 117) << "held in the light, t " << after.t;
      held += after.teleportTimer == 117 ? 1 : 0;
    }
    // The beam counts up a step at a time from 160: it reaches the hold at
    // 276 and stays there until the scene ends.
    EXPECT_EQ(held, 354 - 276);
    EXPECT_EQ(cameraLockY, 0);
    EXPECT_EQ(entityTable[visitor].typeCode, 0) << "taken away before the beam ended";
    EXPECT_EQ(FindEntityByType(1031), 98);

    const std::vector<int>& steps = trace.caseSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 102), 128) << "the veil clears by 2 a step";
    const auto first101 = std::find(steps.begin(), steps.end(), 101);
    const auto chat = std::find(steps.begin(), steps.end(), 119);
    EXPECT_EQ(chat - first101 + 1, 146) << "the talk waits for the veil";
    EXPECT_MARKS(trace, {"t=0 bfade=255", "t=101 bfade=253", "t=102 bfade=0", "t=119 StartChat(21001)",
                         "t=130 Jump(" + std::to_string(visitor) + ", 20)", "t=131 BackStep(" + std::to_string(visitor) + ", 0.6)",
                         "t=159 BackStep(" + std::to_string(visitor) + ", 0.6)", "t=160 BeamOut(" + std::to_string(visitor) + ")",
                         "t=354 PlayRoomMusic()", "t=354 EndEvent()", "t=354 Remove(" + std::to_string(visitor) + ")"});
  }
}

// The shooting stage's close ends its event and starts the visitor's scene
// after the room reset has freed every slot: no escort is left to fly off,
// and the scene plays as it does alone.
TEST_F(FirstJourneyScenes, TheShootingStageClosesIntoTheVisitorsScene) {
  // Area 0: the prepared floor with a start tile.
  ScratchFolder folder;
  folder.Write("data/area/readme", "");
  areaMap.eventPlane[7][19] = 34;
  ASSERT_EQ(WriteAreaMap(0), 1);
  EventTrace trace;
  entityTable[20].typeCode = 1046;
  stgTime = 100499;
  for (int n = 0; n < 6; ++n) {
    stgTime += 1;
    RunWaveStageScript(stgTime);
  }
  ASSERT_EQ(eventId, 104);
  EXPECT_EQ(FindEntityByType(1046), 98) << "the escorts went with the room reset";
  // The room change the reset began holds the world until it has run out,
  // as the frame prologue runs it.
  for (int n = 0; n < 200 && roomChangeTimer != 0; ++n) RunRoomChangeCountdown();
  ASSERT_EQ(eventId, 104);
  ASSERT_TRUE(StepToMark(trace, 61));
  EXPECT_EQ(FindEntityByType(1046), 98);
  EXPECT_EQ(EntityView(FindEntityByType(1031)).typeCode, 1031);
  EXPECT_MARKS(trace, {"t=60 DismissEnemies(0)", "t=60 DismissEnemies(4)"});
  EXPECT_EQ(trace.LinesStartingWith("t=60 Spawn(1031, ").size(), 1u);
}

TEST_F(FirstJourneyScenes, TheShootingStageOpensWithTheViewClimbingAndTheTwoFacingEachOther) {
  struct Row {
    const char* what;
    int sx;  // the other's screen x
  };
  for (const Row& row : {Row{"the other left of the centre", 300}, Row{"the other right of the centre", 1000}}) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    const int other = SpawnEntity(1011, row.sx - camX, 1200, 4);
    ASSERT_GE(other, 4);
    entityTable[other].friendly = 1;
    cameraLockX = 777;
    EventTrace trace;
    Observe(trace, 134, ShootingStageOpening);
    StartEvent(134);
    int camYBefore = camY;
    while (eventId == 134 && trace.steps() < 400) {
      const double otherX = entityTable[other].x;
      trace.Step(1);
      const int t = trace.caseSteps().back();
      ASSERT_EQ(afterCases.back().t, t);
      EXPECT_EQ(afterCases.back().camY - camYBefore, t >= 121 && t <= 186 ? 4 : 0) << "t " << t;
      camYBefore = afterCases.back().camY;
      if (t > 152 && t <= 204) {
        const bool left = otherX < 640 - camX;
        EXPECT_EQ(afterCases.back().otherFacing, left ? 1 : 0) << "t " << t;
        EXPECT_EQ(afterCases.back().heroineFacing, left ? 0 : 1) << "t " << t;
      }
    }
    ASSERT_EQ(eventId, 0);
    EXPECT_EQ(trace.caseSteps().back(), 204);
    EXPECT_EQ(std::count(trace.caseSteps().begin(), trace.caseSteps().end(), 120), 0) << "50 jumps to 121";
    EXPECT_EQ(cameraLockX, 777) << "the camera stays as the scene left it";
    EXPECT_EQ(AfterStep(200).stgTime, 1) << "the stage clock starts";
    EXPECT_EQ(AfterStep(200).whiteF, 400);
    EXPECT_EQ(trace.caseSteps()[51], 121);
    EXPECT_MARKS(trace, {"t=140 Jump(" + std::to_string(other) + ", 23)",
                         "t=141 PushBack(" + std::to_string(other) + ", 1.6)", "t=152 Jump(0, 26)", "t=204 EndEventKeepCamera()", "t=204 eventId=0"});
    stgTime = 0;
  }
}

// An actor the scene looks up that is not there is acted on by nothing:
// the "none" slot 98 stays blank and the heroine keeps her facing.
TEST_F(FirstJourneyScenes, AMissingActorIsLeftAlone) {
  struct Row {
    const char* what;
    int event;
    void (*prepare)();
    int removeAt;  // the actor taken away after this step (-1: never)
  };
  const Row rows[] = {
      {"the opening without the other", 134, [] {}, -1},
      {"the visitor gone before its leap", 104, [] {}, 61},
      {"no slot free for the ambushers", 101,
       [] {
         for (int slot = 4; slot <= 96; ++slot) {
           entityTable[slot].typeCode = PROP_TYPE;
           entityTable[slot].friendly = 1;
         }
       },
       -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    row.prepare();
    const EntityRecord blank = entityTable[98];
    EventTrace trace;
    StartEvent(row.event);
    if (row.removeAt >= 0) {
      ASSERT_TRUE(StepToMark(trace, row.removeAt));
      entityTable[FindEntityByType(1031)].typeCode = 0;
    }
    const int facing = entityTable[HEROINE_SLOT].facing;
    trace.StepUntilEnded(800);
    EXPECT_EQ(eventId, 0) << "the scene ran to its end";
    EXPECT_EQ(std::memcmp(&entityTable[98], &blank, sizeof blank), 0) << "slot 98 untouched";
    if (row.event == 134) {
      EXPECT_EQ(entityTable[HEROINE_SLOT].facing, facing) << "nobody to face";
    }
    EXPECT_EQ(trace.CountLines("(98"), 0);
    for (int slot = 4; slot <= 96 && row.event == 101; ++slot) entityTable[slot].typeCode = 0;
    high = 0;
  }
}

// PAUSE held from the tenth step skips each scene: it races to its end
// within a few displayed frames and opens none of its conversations.
TEST_F(FirstJourneyScenes, EveryScenePlaysToItsEndWhenSkipped) {
  struct Row {
    int event;
    const char* end;
  };
  const Row rows[] = {{100, "t=1200 EndEvent()"},
                      {101, "t=325 EndEvent()"},
                      {102, "t=227 EndEvent()"},
                      {104, "t=354 EndEvent()"},
                      {134, "t=204 EndEventKeepCamera()"}};
  ScratchFolder folder;
  CopyDemoArea1(folder);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.event);
    PrepareEventWorld();
    EventTraceOptions options;
    options.holdPauseFrom = 10;
    EventTrace trace(options);
    StartEvent(row.event);
    for (int frame = 0; frame < 60 && eventId > 0; ++frame) trace.Frame();
    EXPECT_EQ(eventId, 0);
    EXPECT_MARKS(trace, {"t=10 skipRamp=8", row.end});
    EXPECT_EQ(trace.CountLines("conversationId="), 0) << "no conversation opened";
    EXPECT_LT(trace.steps(), 1300);
    high = 0;
    stgTime = 0;
  }
}

}  // namespace

// One play session on the demo data: two of the pack fall in area 0, the
// defeat rule starts the flight, and the scene carries the heroine into the
// demo's area 1, read through with JUMP.
TEST(FirstJourneyInPlay, TwoOfThePackFallAndTheFlightEndsInArea1) {
  ReplaySession session;
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  setup.saveFile = DemoSaveBeforeEnemy();
  setup.drawFrames = false;  // only the world's state is read
  std::string error;
  ASSERT_TRUE(session.Start(setup, error)) << error;
  for (int f = 0; f < 60 && modeTimer < 12; ++f) session.Step(1);
  ASSERT_GE(modeTimer, 12) << "play was not reached";
  // The demo's field stands in for area 0 (the pack's defeats count in
  // areas 0 and 1 only).
  currentArea = 0;
  AddTodo(1);
  EventTraceOptions options;
  options.feedInput = false;  // the session feeds the keys
  EventTrace trace(options);
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  for (int n = 0; n < 2; ++n) {
    const int slot = SpawnEntity(1117, TruncToInt(heroine.x) + 300, TruncToInt(heroine.y), 4);
    ASSERT_GE(slot, 4);
    entityTable[slot].boss = 1;
    DefeatEntity(slot);
  }
  ASSERT_EQ(eventId, 100) << "the second of the pack started the flight";
  EXPECT_EQ(tCount[0], 0);
  // The first conversation is read through; then PAUSE skips the rest of
  // the scene (the unskipped whole is the trace tests' affair).
  bool read = false;
  for (int f = 0; f < 1500 && eventId == 100; ++f) {
    if (conversationId > 0 && talkBoxOpen > 0 && f % 2 == 0) {
      PressKey(session, "JUMP");
      read = true;
    } else {
      HoldKeys(session, read && conversationId == 0 ? "PAUSE" : "");
      session.Step(1);
    }
  }
  EXPECT_TRUE(read);
  EXPECT_EQ(eventId, 0);
  EXPECT_GT(skipRamp, 0) << "skipped after the first conversation";
  ASSERT_FALSE(trace.caseSteps().empty());
  EXPECT_EQ(trace.caseSteps().back(), 1200);
  EXPECT_EQ(currentArea, 1);
  EXPECT_EQ(areaMap.areaNumber, 1) << "the demo's area 1 is loaded";
  EXPECT_NEAR(heroine.x, 4 * 64 + 448, 1) << "the start tile of area 1, then the scene's step on";
  EXPECT_EQ(trace.CountLines("StartChat(9000)"), 1);
  EXPECT_EQ(trace.CountLines("StartChat(9002)"), 1) << "refused while the skip runs";
  EXPECT_EQ(FindEntityByType(1117), 98) << "the pack stayed behind";
  EXPECT_TRUE(HasTodo(2));
  EXPECT_FALSE(HasTodo(1));
}
