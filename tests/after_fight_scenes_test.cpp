// The scenes after fights and the flashback's last scenes, traced through
// the real director from their starts: a StartEvent as the entity driver
// and the defeat counts start them, or the direct write of eventId (and
// eventTime) with which the defeat epilogues and the flashback's chains
// hand over. Each runs once read through and once skipped with PAUSE.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/math_random.h"
#include "core/music.h"
#include "entities/boss_defeat_sequence.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

using AfterFightScenes = EventTraceTest;


// The hand-over of a defeat sequence or a chain: the veil as it leaves it,
// the event and its time written directly (no StartEvent). A chain at 0 is
// first seen by the case as t 1 (the director adds 1 after the chaining
// step); a defeat sequence writes from the entity driver, after the
// director, so its case first sees the written time.
void HandOver(int id, int t, int veil) {
  bfade = veil;
  eventId = id;
  eventTime = t;
}

struct ShortScene {
  const char* what;
  int id;
  std::function<void()> setUp;
  int chatAt;
  int chat;
  int endAt;
  std::vector<std::string> marks;  // besides the conversation and the end
  // Before every step, and the facts right after its case ran.
  std::function<void()> beforeStep;
  std::function<void(int t)> afterCase;
  // The set-up itself leads to the start (a fallen foe), on the first step.
  bool startsInPlay = false;
};

// The real case of a scene with a look right after it, before the world
// steps its entities (which move poses and bodies on).
EventCase probedReal = nullptr;
std::function<void(int)> probe;
void ProbedCase(int t) {
  probedReal(t);
  if (probe) probe(t);
}

// The heroine is turned right before every step: on the steps that turn her
// toward the screen centre (on her left) she faces left afterwards.
void TurnHeroineRight() { entityTable[HEROINE_SLOT].facing = 1; }
std::function<void(int)> FacesCentreBefore651() {
  return [](int t) { EXPECT_EQ(entityTable[HEROINE_SLOT].facing, t < 651 ? 0 : 1) << "t " << t; };
}

void CentreOnHerLeft() {
  camX = -200;
  entityTable[HEROINE_SLOT].x = 1000;  // on screen at 800
}

TEST_F(AfterFightScenes, ShortScenesTalkAtTheirMarkAndEndOnTheirStep) {
  const ShortScene scenes[] = {
      {"110", 110, nullptr, 622, 24500, 661, {"t=661 EndEvent()", "t=661 PlayRoomMusic()"}, nullptr, nullptr},
      {"114 turns her to the centre", 114, CentreOnHerLeft, 622, 30500, 651, {"t=651 PlayRoomMusic()"},
       TurnHeroineRight, FacesCentreBefore651()},
      {"117 turns her to the centre", 117, CentreOnHerLeft, 622, 34200, 651, {"t=651 PlayRoomMusic()"},
       TurnHeroineRight, FacesCentreBefore651()},
      {"117 after its foe's scripted fall",
       117,
       [] {
         CentreOnHerLeft();
         bossBattle = 1;
         PlaceActor(7, 1143, 1200);
         entityTable[7].active = 1;
         entityTable[7].hp = 0;
         entityTable[7].scriptedDefeat = 1;
       },
       622,
       34200,
       651,
       {"t=0 eventId=117", "t=0 bossBattle=0", "t=651 PlayRoomMusic()"},
       TurnHeroineRight,
       FacesCentreBefore651(),
       true},
      {"113 keeps the bars low",
       113,
       nullptr,
       175,
       29505,
       194,
       {"t=0 noLetterbox=1", "t=2 MusicFade(3)", "t=115 Emote(4, 0, -90, 0) = 0", "t=194 SceneClose()"},
       [] { noLetterbox = 0; },
       [](int) { EXPECT_EQ(noLetterbox, 1); }},
      {"115", 115, nullptr, 145, 31002, 164, {"t=2 MusicFade(3)", "t=164 SceneClose()"}, nullptr, nullptr},
      {"128 ends the battle after its word",
       128,
       [] { bossBattle = 1; },
       145,
       31004,
       164,
       {"t=150 bossBattle=0", "t=164 SceneClose()"},
       nullptr,
       [](int t) { EXPECT_EQ(bossBattle, t < 150 ? 1 : 0) << "t " << t; }},
      {"140", 140, nullptr, 90, 25000, 146, {"t=0 MusicFade(3)", "t=10 MusicFade(3)", "t=146 SceneClose()"}, nullptr,
       nullptr},
      {"141", 141, nullptr, 90, 25001, 146, {"t=146 SceneClose()"}, nullptr, nullptr},
      {"112, the foe walks in and off",
       112,
       [] {
         camX = 300;
         camY = 0;
       },
       175,
       27500,
       464,
       // Spawned at trunc(-300 - 47.36) = -347 (toward zero), screen y 448.
       {"t=0 noLetterbox=1", "t=2 Spawn(1012, -347, 448, 4) = 4", "t=2 MusicFade(3)", "t=115 Emote(4, 0, -90, 0) = 0",
        "t=196 Walk(4, 1)", "t=234 Walk(4, 1)", "t=295 StartChat(27501)", "t=295 FaceLeft(0)", "t=316 FaceLeft(4)",
        "t=316 Walk(4, 1.1)", "t=374 Walk(4, 1.1)", "t=425 StartChat(27502)", "t=464 Remove(4)",
        "t=464 SceneClose()", "t=464 slot4.type=0"},
       nullptr,
       [](int t) {
         EXPECT_EQ(noLetterbox, 1);
         if (t == 2) {
           EXPECT_EQ(entityTable[4].aFrame, 50) << "one step of its first frame";
         }
         if (t >= 3 && t <= 194) {
           EXPECT_EQ(entityTable[4].aFrame, 0) << "held still, t " << t;
         }
         if (t >= 295) {
           EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 0) << "t " << t;
         }
       }},
      {"111, the bystander on her left",
       111,
       [] { PlaceActor(20, 1036, 300); },
       160,
       27002,
       401,
       {"t=2 MusicFade(3)", "t=40 Emote(1, 20, -90, 0) = 0", "t=201 FaceRight(20)", "t=201 Walk(20, 1.1)",
        "t=401 Remove(20)", "t=401 EndEvent()", "t=401 PlayRoomMusic()", "t=401 slot20.type=0"},
       TurnHeroineRight,
       [](int t) {
         if (t > 50 && t < 140) {
           EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 0) << "she looks at it, t " << t;
         }
         if (t > 80 && t < 140) {
           EXPECT_EQ(entityTable[20].facing, 1) << "it looks at her, t " << t;
         }
       }},
      {"111 without its actor leaves her facing alone",
       111,
       nullptr,
       160,
       27002,
       401,
       {"t=40 Emote(1, -1, -90, 0) = -1", "t=201 Walk(-1, 1.1)", "t=401 Remove(-1)", "t=401 EndEvent()"},
       TurnHeroineRight,
       [](int) { EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 1) << "not turned toward nobody"; }},
  };
  for (const ShortScene& scene : scenes) {
    for (const bool skip : {false, true}) {
      SCOPED_TRACE(std::string(scene.what) + (skip ? ", skipped" : ", read through"));
      PrepareEventWorld();
      if (scene.setUp) scene.setUp();
      EventTraceOptions options;
      options.holdPauseFrom = skip ? 6 : -1;
      probedReal = FindEventCase(scene.id);
      probe = scene.afterCase;
      EventTrace trace(options);
      trace.SetCase(scene.id, ProbedCase);
      const int opened = conversationsOpened;
      if (scene.startsInPlay) {
        trace.Step(1);  // the entity driver runs after the director: the case first runs next step
      } else {
        StartEvent(scene.id);
      }
      for (int step = 0; step < 2000 && eventId == scene.id; ++step) {
        if (scene.beforeStep) scene.beforeStep();
        trace.Step(1);
      }
      probe = nullptr;
      EXPECT_EQ(eventId, 0);
      ASSERT_FALSE(trace.caseSteps().empty());
      EXPECT_EQ(trace.caseSteps().back(), scene.endAt) << "the end step";
      EXPECT_MARKS(trace, {Mark(scene.chatAt, "StartChat(" + std::to_string(scene.chat) + ")")});
      EXPECT_MARKS(trace, scene.marks);
      if (skip) {
        EXPECT_EQ(conversationsOpened, opened) << "a skipped scene opens no conversation";
      } else {
        EXPECT_MARKS(trace, {Mark(scene.chatAt, "conversationId=" + std::to_string(scene.chat))});
      }
    }
  }
}

TEST_F(AfterFightScenes, TheMusicFadeOf140RunsOnItsFirstElevenSteps) {
  EventTrace trace;
  StartEvent(140);
  trace.Step(20);
  EXPECT_EQ(trace.CountLines(" MusicFade(3)"), 11) << "t 0..10";
  EXPECT_EQ(bgmFadeSpeed, 3);
}

// As the companion's boss leaves its scene: the world reset into the saved
// game, black, and event 127 written with eventTime 0.
TEST_F(AfterFightScenes, TheCompanionJoinsOnTheReloadedWorldAndTheHelpCardOpens) {
  camX = -123;
  PlaceEnemy(900, 1200);
  PlaceActor(6, 1099, 1100);
  entityTable[6].active = 1;
  entityTable[6].hp = 10;
  entityTable[HEROINE_SLOT].facing = 0;
  HandOver(127, 0, 255);
  EventTrace trace;
  trace.Step(21);
  EXPECT_MARKS(trace, {"t=20 DismissEnemies(0)", "t=20 DismissEnemies(1)", "t=20 PlayRoomMusic()",
                       "t=20 companionSide=1", "t=20 slot0.x=929.4"});
  EXPECT_EQ(entityTable[HEROINE_SLOT].x, 640 + 123 + 166.4) << "not truncated";
  EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 1);
  for (int slot = 4; slot < NO_ENTITY; ++slot) {
    const EntityRecord& e = entityTable[slot];
    EXPECT_FALSE(e.typeCode != 0 && e.active > 0 && e.boss <= 0 && e.defeat <= 0 && e.hp > 0)
        << "an ordinary enemy still fights in slot " << slot;
  }
  trace.StepUntilEnded(400);
  EXPECT_MARKS(trace, {"t=50 bfade=247", "t=81 bfade=0", "t=190 StartChat(73)",
                       "t=230 EndEvent()", "t=230 eventId=0", "t=230 companionSide=0"});
  EXPECT_TRUE(trace.LinesStartingWith("t=49 bfade").empty()) << "the veil lifts from t 50";
  EXPECT_EQ(trace.caseSteps().back(), 230);
  EXPECT_EQ(helpCardId, 6);
  EXPECT_EQ(bfade, 0);
}

TEST_F(AfterFightScenes, TheStrangerDropsInAtTheStartOfArea2AfterTheFlyingFoe) {
  ScratchFolder scratch;
  WriteEventAreaMap(scratch, 2, {{{12, 19}, 34}});  // the start tile
  bossBattle = 1;
  cameraLockX = 700;
  HandOver(130, 0, 255);
  EventTrace trace;
  trace.Step(6);
  EXPECT_MARKS(trace, {"t=5 MusicFade(3)", "t=5 bossBattle=0", "t=5 cameraLockX=-1",
                       "t=5 eventCameraX=-1", "t=5 currentArea=2", "t=5 flag(280)=1"});
  EXPECT_EQ(currentArea, 2);
  EXPECT_EQ(GetEventFlag(280), 1) << "the flag is set while the scene runs";
  EXPECT_EQ(entityTable[HEROINE_SLOT].x, 12 * 64) << "on the start tile";
  EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 1);
  trace.Step(5);
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int slot = FindEntityByType(1018);
  ASSERT_GE(slot, 4);
  ASSERT_LT(slot, NO_ENTITY);
  const EntityRecord& stranger = entityTable[slot];
  EXPECT_EQ(trace.LinesStartingWith("t=10 Spawn(1018, " + std::to_string(TruncToInt(heroine.x + 355.2)) + ", " +
                                    std::to_string(TruncToInt(heroine.y - 64)) + ", 4)")
                .size(),
            1u);
  EXPECT_EQ(stranger.mode, -100);
  EXPECT_EQ(stranger.active, 0);
  EXPECT_EQ(stranger.solid, 0);
  EXPECT_EQ(stranger.facing, 0);
  trace.StepUntilEnded(900);
  EXPECT_MARKS(trace, {"t=341 Walk(" + std::to_string(slot) + ", 1)", "t=351 bfade=253", "t=477 bfade=1",
                       "t=478 bfade=0", "t=700 StartChat(1306)", "t=760 EndEvent()", "t=760 PlayRoomMusic()"});
  EXPECT_EQ(trace.caseSteps().back(), 760);
  EXPECT_EQ(cameraLockX, 0);
}

// The veil after the fight lifts 5 a step; what is left below 0 is set back
// by the veil's drawing.
TEST_F(AfterFightScenes, TheVeilAfterTheSavePointMoveStopsAtTheFirstValueNotAbove0) {
  for (const int from : {255, 253}) {
    SCOPED_TRACE(from);
    PrepareEventWorld();
    roomChangeEnabled = 0;
    HandOver(132, 0, from);
    EventTrace trace;
    trace.Step(51);
    EXPECT_EQ(bfade, from == 255 ? 0 : -2) << "after the case of t 50";
    EXPECT_EQ(roomChangeEnabled, 1);
    DrawWipesAndFlashes();
    EXPECT_EQ(bfade, 0) << "after its frame";
    trace.StepUntilEnded(100);
    EXPECT_EQ(trace.caseSteps().back(), 70);
    EXPECT_EQ(bfade, 0);
  }
}


TEST_F(AfterFightScenes, TheFlashbackWalkChainsIntoTheReturnWithTheVeilAsItDrawsBetweenSteps) {
  ScratchFolder scratch;
  // The present town: save points at columns 2, 10 and 20 on different rows.
  WriteEventAreaMap(scratch, 5, {{{2, 17}, 224}, {{10, 18}, 224}, {{20, 19}, 224}});
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x = 3000;
  const double startY = heroine.y;
  PlaceEnemy(900, 1200);            // slot 5
  PlaceActor(10, 1017, 1500);       // stays
  PlaceActor(11, 1039, 1600);       // stays
  PlaceActor(12, 1099, 1700);       // anything else goes
  PlaceActor(96, 1099, 1800);       // the last slot cleared
  PlaceActor(97, 1099, 1900);       // beyond it
  const int camYBefore = camY;
  HandOver(135, 1, 0);
  EventTrace trace;
  double xOn200 = 0;
  double yOn200 = 0;
  const std::vector<ChainStep> steps = RunWithVeilDrawn(trace, 3000, [&](int id, int t) {
    if (id == 135 && t == 200) {
      xOn200 = entityTable[HEROINE_SLOT].x;
      yOn200 = entityTable[HEROINE_SLOT].y;
      EXPECT_EQ(saveRecord.backgroundId, 11);
      EXPECT_EQ(roomChangeEnabled, 0);
    }
    if (id == 135 && t == 205) {
      EXPECT_EQ(camY, camYBefore + 64);
    }
    if (id == 135 && t == 216) {
      for (int slot = 4; slot <= 96; ++slot) {
        const int type = entityTable[slot].typeCode;
        EXPECT_TRUE(type == 0 || type == 1017 || type == 1039) << "slot " << slot << " type " << type;
      }
      EXPECT_EQ(entityTable[10].typeCode, 1017);
      EXPECT_EQ(entityTable[11].typeCode, 1039);
      EXPECT_EQ(entityTable[97].typeCode, 1099) << "beyond slot 96";
    }
    if (id == 135 && t == 561) entityTable[HEROINE_SLOT].x = 640;  // where the return finds her
    if (id == 136 && t == 200) {
      EXPECT_EQ(currentArea, 5);
      // Right: the first save point more than 64 to her right (column 20);
      // then left from there: column 10. Either search alone ends elsewhere.
      EXPECT_EQ(entityTable[HEROINE_SLOT].x, 10 * 64 - 544);
      EXPECT_NEAR(entityTable[HEROINE_SLOT].y, 18 * 64, 20) << "row 18, less the step's fall";
      EXPECT_EQ(saveRecord.backgroundId, 11);
    }
  });
  EXPECT_EQ(xOn200, 3000 - 2560);
  EXPECT_NEAR(yOn200, startY - 1440, 1.0) << "less whatever the step's fall added";
  // The walk jumps from 10 to 199 in both; 11..199 never run.
  for (const int id : {135, 136}) {
    for (const ChainStep& s : steps) {
      if (s.id == id) {
        EXPECT_FALSE(s.t >= 11 && s.t <= 199) << id << " ran t " << s.t;
      }
    }
  }
  const std::vector<ChainStep> veil = {
      {135, 200, 10},  {135, 225, 255}, {135, 235, 250}, {135, 285, 0},   {135, 445, 5},
      {135, 495, 255}, {135, 550, 250}, {135, 560, 200}, {135, 561, 195}, {136, 200, 205},
      {136, 205, 255}, {136, 285, 0},
  };
  for (const ChainStep& v : veil) EXPECT_EQ(VeilOn(steps, v.id, v.t), v.bfade) << v.id << " t " << v.t;
  EXPECT_EQ(trace.LinesStartingWith("t=294 Emote(0, 0, -90, 0)").size(), 1u);
  EXPECT_MARKS(trace, {"t=335 Walk(0, 1)", "t=399 Walk(0, 1)",
                       "t=434 StartChat(46002)", "t=445 FaceLeft(0)", "t=549 Walk(0, 1)", "t=561 ChainTo(136, 0)",
                       "t=561 eventId=136", "t=561 flag(419)=1"});
  EXPECT_TRUE(HasMarks(trace, {"t=200 currentArea=5", "t=294 StartChat(46003)", "t=361 EndEvent()",
                               "t=361 eventId=0"}));
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(saveRecord.todo[0], 33);
  EXPECT_EQ(saveRecord.todo[1], 25);
  EXPECT_EQ(GetEventFlag(136), 0);
}

TEST_F(AfterFightScenes, TheFlashbackChainSkippedRunsToTheTownWithItsFlagAndToDos) {
  ScratchFolder scratch;
  EventTraceOptions options;
  options.holdPauseFrom = 6;
  EventTrace trace(options);
  HandOver(135, 1, 0);
  const int opened = conversationsOpened;
  for (int f = 0; f < 100 && eventId > 0; ++f) trace.Frame();
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(conversationsOpened, opened);
  EXPECT_EQ(GetEventFlag(419), 1);
  EXPECT_EQ(currentArea, 5);
  EXPECT_EQ(saveRecord.todo[0], 33);
  EXPECT_EQ(saveRecord.todo[1], 25);
}

TEST_F(AfterFightScenes, ThePartingPlacesTwoFriendsBeforeHerAndBeamsThemOut) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "read through");
    PrepareEventWorld();
    camX = -1000;
    camY = -100;
    PlaceEnemy(900, 1200);
    entityTable[5].active = 0;  // an inactive one is dismissed
    entityTable[HEROINE_SLOT].x = 2000;
    HandOver(137, 1, 0);
    EventTraceOptions options;
    options.holdPauseFrom = skip ? 6 : -1;
    EventTrace trace(options);
    std::vector<ChainStep> steps = RunWithVeilDrawn(trace, 7, nullptr);
    // Facing left, "in front" is to her left: 976 - 384 and 976 - 460.
    EXPECT_EQ(entityTable[HEROINE_SLOT].x, 976);
    EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 0);
    EXPECT_MARKS(trace, {"t=3 bfade=255", "t=7 DismissEnemies(2)", "t=7 Spawn(1013, 592, 628, 4) = 4",
                         "t=7 Spawn(1020, 516, 628, 4) = 5"});
    EXPECT_EQ(entityTable[5].typeCode, 1020) << "the dismissed slot is taken again";
    EXPECT_EQ(entityTable[4].facing, 1);
    EXPECT_EQ(entityTable[4].id, 1);
    EXPECT_EQ(entityTable[5].facing, 1);
    if (!skip) {
      const std::vector<ChainStep> more = RunWithVeilDrawn(trace, 39, nullptr);
      steps.insert(steps.end(), more.begin(), more.end());
      EXPECT_EQ(VeilOn(steps, 137, 3), 255);
      EXPECT_EQ(VeilOn(steps, 137, 20), 255);
      EXPECT_EQ(VeilOn(steps, 137, 21), 245);
      EXPECT_EQ(VeilOn(steps, 137, 45), 5);
      EXPECT_EQ(VeilOn(steps, 137, 46), -5) << "after the case";
      EXPECT_EQ(bfade, 0) << "after its frame";
    }
    int beams[2] = {-1, -1};
    int action = -1;
    RunWithVeilDrawn(trace, 5000, [&](int, int t) {
      if (t != 150) return;
      beams[0] = entityTable[4].teleportTimer;
      beams[1] = entityTable[5].teleportTimer;
      action = entityTable[5].atkF;
    });
    EXPECT_EQ(beams[0], 1) << "both beams start on t 150";
    EXPECT_EQ(beams[1], 1);
    EXPECT_EQ(action, 101);
    EXPECT_MARKS(trace, {"t=150 BeamOut(5)", "t=150 BeamOut(4)", "t=308 EndEvent()", "t=308 eventId=0"});
    EXPECT_EQ(trace.caseSteps().back(), 308);
    EXPECT_EQ(FindPartner(1013), -1);
    EXPECT_EQ(FindPartner(1020), -1);
  }
}

}  // namespace
