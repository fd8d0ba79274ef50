// The early boss introductions traced through the real director from
// StartEvent: each hands over to its fight with the boss, the music, the
// camera and the to-dos as the scene tells it (skipped, as a player in a
// hurry plays it); read through, the conversations come in their order;
// the spawns land where the scenes put them; and the edges: the meeting
// that jumps the clock, the clock that runs one and a half times as fast on
// either parity, a track already playing, a boss that could not be spawned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/boss_defeat_sequence.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"
#include "story_scene_checks.h"
#include "story_test_support.h"
#include "test_support.h"
#include "world/world.h"

namespace {

using BossIntros = EventTraceTest;



// The room of 265: its boss and two still figures, one of each variant.
void PlaceStillFigures() {
  PlaceActor(10, 1016, 1800);
  PlaceActor(11, 1046, 1200, 0);
  PlaceActor(12, 1046, 1400, 1);
}

// What the hand-off step left, taken right after the case that ended the
// event (before the world rules and the entities ran).
struct HandOffState {
  bool taken = false;
  int slot = -1;
  EntityRecord boss{};
  int bgm = 0;
  int battle = 0;
  int lockX = 0;
  int camX = 0;
};

struct HandOffRow {
  int id;
  void (*setUp)();
  int bossType;   // 0: the scene spawns no boss
  int track;      // the music after it (-1: the music as it was)
  int lock;       // cameraLockX + camX (0: no lock)
  std::vector<int> todos;  // listed before, removed by the scene
  bool boss2;     // the scene makes it boss 2
  int variant;    // -1: not checked
  int facing;     // -1: not checked
  std::function<void(const HandOffState&)> extra;
};

void Nothing() {}

TEST_F(BossIntros, EachIntroductionSkippedHandsOverToItsFight) {
  const HandOffRow rows[] = {
      {256, Nothing, 1009, 84, 640, {}, false, -1, 1, [](const HandOffState&) { EXPECT_EQ(eventCameraX, -1); }},
      {257, Nothing, 1014, 84, 640, {}, true, -1, -1,
       [](const HandOffState& s) { EXPECT_EQ(s.boss.friendly, 0); }},
      {259, Nothing, 1010, -1, 0, {}, false, -1, -1, nullptr},
      {260, Nothing, 1012, 84, 640, {}, true, -1, -1, nullptr},
      {262, Nothing, 1013, 98, 640, {10}, true, -1, -1,
       [](const HandOffState& s) {
         EXPECT_EQ(s.boss.mode, 3);
         EXPECT_EQ(s.boss.atkF, 101);
         EXPECT_EQ(screenTint.targetAlpha, 255);
         EXPECT_EQ(screenTint.targetR, 0);
         EXPECT_EQ(screenTint.targetG, 50);
         EXPECT_EQ(screenTint.targetB, 222);
         EXPECT_EQ(screenTint.speed, -2);
       }},
      {263, Nothing, 1014, 7, 0, {}, true, -1, -1, [](const HandOffState&) { EXPECT_EQ(keepInScreen, 1); }},
      {264, Nothing, 1015, 84, 640, {}, true, -1, -1, nullptr},
      {265, PlaceStillFigures, 1016, 90, 0, {34, 6}, false, -1, -1,
       [](const HandOffState& s) { EXPECT_EQ(s.boss.atkF, 401); }},
      {266, Nothing, 0, 86, 640, {}, false, -1, -1, [](const HandOffState&) { EXPECT_EQ(sideVolleyTimer > 0, true); }},
      {267, Nothing, 1022, 4, 0, {}, true, 5, -1, nullptr},
      // Facing right, the lock is 672 - camX less 32.
      {268, Nothing, 1020, 8, 640, {13}, false, -1, -1, nullptr},
      {269, Nothing, 1021, 90, 0, {9}, true, -1, -1, [](const HandOffState&) { EXPECT_EQ(roomTime, 100); }},
      {271, Nothing, 1023, 91, 0, {}, true, -1, -1, nullptr},
      {272, Nothing, 1024, 91, 640, {18, 30}, true, -1, 0, nullptr},
      {278, Nothing, 1030, 71, 0, {}, true, -1, -1, nullptr},
      {284, Nothing, 1025, 4, 0, {}, false, -1, -1,
       [](const HandOffState&) {
         EXPECT_EQ(bfade, 300);
         EXPECT_EQ(upperGradientAlpha, 0);
       }},
      {289, Nothing, 1031, 4, 640, {}, false, -1, -1, nullptr},
      {290, Nothing, 1032, 91, 0, {}, false, -1, -1, [](const HandOffState& s) { EXPECT_EQ(s.boss.active, 1); }},
  };
  for (const HandOffRow& row : rows) {
    SCOPED_TRACE(row.id);
    PrepareEventWorld();
    camX = -300;
    row.setUp();
    MeetStartRules(row.id);
    for (int todo : row.todos) AddTodo(todo);
    currentBgm = 20;
    EventTraceOptions options;
    options.holdPauseFrom = 6;
    const EventCase real = FindEventCase(row.id);
    EventTrace trace(options);
    HandOffState state;
    ProbeCase(trace, row.id, real, nullptr, [&state, &row](int) {
      if (eventId != 0 || state.taken) return;
      state.taken = true;
      state.slot = row.bossType > 0 ? FindPartner(row.bossType) : -1;
      if (state.slot >= 0) state.boss = entityTable[state.slot];
      state.bgm = currentBgm;
      state.battle = bossBattle;
      state.lockX = cameraLockX;
      state.camX = camX;
      if (row.extra) row.extra(state);
    });
    const int opened = conversationsOpened;
    StartEvent(row.id);
    ASSERT_EQ(eventId, row.id) << "its start refused";
    for (int f = 0; f < 100 && eventId > 0; ++f) trace.Frame();
    ASSERT_EQ(eventId, 0) << "it never handed over";
    ASSERT_TRUE(state.taken);
    EXPECT_EQ(conversationsOpened, opened) << "a skipped scene opens no conversation";
    EXPECT_EQ(state.battle, 1);
    EXPECT_EQ(GetEventFlag(row.id), 1);
    EXPECT_EQ(state.bgm, row.track < 0 ? 20 : row.track);
    EXPECT_EQ(state.lockX, row.lock == 0 ? 0 : row.lock - state.camX);
    for (int todo : row.todos) EXPECT_FALSE(Listed(todo)) << "to-do " << todo;
    if (row.bossType > 0) {
      ASSERT_GE(state.slot, 4) << "the boss is there";
      EXPECT_EQ(state.boss.typeCode, row.bossType);
      if (row.boss2) {
        EXPECT_EQ(state.boss.boss, 2);
      }
      if (row.variant >= 0) {
        EXPECT_EQ(state.boss.id, row.variant);
      }
      if (row.facing >= 0) {
        EXPECT_EQ(state.boss.facing, row.facing);
      }
    }
    if (row.id == 266) {
      const int volleys = sideVolleyTimer;
      trace.Step(3);
      EXPECT_EQ(sideVolleyTimer, volleys + 3) << "the volleys keep running after the hand-off";
    }
    if (row.id == 269) {
      EXPECT_EQ(roomTime, 101) << "the world rules of the hand-off step counted on from 100";
    }
    if (row.id == 284) {
      trace.Step(30);
      EXPECT_EQ(bfade, 300) << "the fight runs under the black veil";
    }
  }
}

// Where each spawn lands: the heroine is set right before the spawn step.
struct SpawnRow {
  const char* what;
  int id;
  int t;          // the spawn step
  double x;       // the heroine's x then
  int facing;     // and her facing
  std::string spawn;  // the Spawn call, less its slot
};

TEST_F(BossIntros, TheBossesSpawnWhereTheScenesPutThem) {
  // The heroine's y is 1200 in every row; camX -300, camY -700.
  const SpawnRow rows[] = {
      {"256 ahead on her right", 256, 1, 1000, 1, "Spawn(1009, 2408, 1264, 4)"},
      {"256 ahead on her left", 256, 1, 1000, 0, "Spawn(1009, -408, 1264, 4)"},
      {"264 left of the view", 264, 1, 1000, 0, "Spawn(1015, 140, 1276, 4)"},
      {"268 on the column of 1024", 268, 2, 100, 1, "Spawn(1020, 1056, 828, 4)"},
      // -1100 + 960 = -140; C's remainder is -12, so the snap moves right to -128.
      {"268 on a negative column", 268, 2, -1100, 1, "Spawn(1020, -96, 828, 4)"},
      {"269 behind her on the left", 269, 1, 1000, 1, "Spawn(1021, 172, 1202, 4)"},
      {"269 behind her on the right", 269, 1, 1000, 0, "Spawn(1021, 1836, 1202, 4)"},
  };
  for (const SpawnRow& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    MeetStartRules(row.id);
    camX = -300;
    camY = -700;
    const EventCase real = FindEventCase(row.id);
    EventTrace trace;
    ProbeCase(trace, row.id, real,
              [&row](int t) {
                if (t != row.t) return;
                EntityRecord& heroine = entityTable[HEROINE_SLOT];
                heroine.x = row.x;
                heroine.y = 1200;
                heroine.facing = row.facing;
                camX = -300;
                camY = -700;
              },
              nullptr);
    StartEvent(row.id);
    ASSERT_EQ(eventId, row.id);
    trace.Step(row.t + 1);
    EXPECT_EQ(trace.CountLines(Mark(row.t, row.spawn + " = 4")), 1);
  }
}

TEST_F(BossIntros, TheFirstGuardianFacesLeftAndTheCameraSwingsToIt) {
  camX = -300;
  EventTrace trace;
  StartEvent(256);
  trace.Step(3);
  const int b = FindPartner(1009);
  ASSERT_EQ(b, 4);
  EXPECT_EQ(entityTable[b].facing, 0) << "it faces left whichever side it stands on";
  EXPECT_EQ(trace.CountLines("t=1 eventCameraX=" + std::to_string(TruncToInt(2048 + 412.9032258064516))), 1);
}

// Read through, each conversation closed by JUMP: the conversations of
// every scene in their order, at their steps.
TEST_F(BossIntros, TheConversationsComeInTheirOrderAtTheirSteps) {
  using Chats = std::vector<std::pair<int, int>>;
  const struct {
    int id;
    Chats chats;
  } rows[] = {
      {256, {{180, 55}, {365, 56}, {485, 57}}},
      {257, {{382, 450}}},
      {259, {{225, 2}}},
      {260, {{209, 5}}},
      {262, {{220, 7}}},
      {263, {{212, 40}, {312, 41}}},
      {264, {{125, 95}, {353, 96}}},
      {265, {{150, 14}, {260, 190}}},
      {266, {{150, 50}, {250, 51}}},
      {267, {}},
      {268, {{150, 9}, {330, 20}}},
      {269, {{115, 60}, {150, 61}, {440, 62}}},
      {271, {{200, 23}}},
      {272, {{250, 25}}},
      {278, {{240, 521}}},
      {284, {{150, 29200}, {300, 29201}, {480, 29202}}},
      {289, {{180, 1600}, {360, 1601}}},
      {290, {{240, 29100}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    PrepareEventWorld();
    if (row.id == 265) PlaceStillFigures();
    MeetStartRules(row.id);
    EventTrace trace;
    const int opened = conversationsOpened;
    StartEvent(row.id);
    ASSERT_EQ(eventId, row.id);
    trace.StepUntilEnded(5000);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(ChatsStarted(trace), row.chats);
    EXPECT_EQ(conversationsOpened - opened, static_cast<int>(row.chats.size())) << "each one opened";
  }
}

// 324's flag is read at t 240, not at the start.
TEST_F(BossIntros, TheLastIntroductionChoosesItsTalkByTheFlagAtItsStep) {
  const EventCase real = FindEventCase(290);
  EventTrace trace;
  ProbeCase(trace, 290, real, [](int t) {
    if (t == 200) SetEventFlag(324);
  }, nullptr);
  StartEvent(290);
  trace.StepUntilEnded(1000);
  EXPECT_EQ(ChatsStarted(trace), (std::vector<std::pair<int, int>>{{240, 29101}}));
}

// 256's first conversation as a script of two lines with a portrait: the
// timeline stands while it is open and resumes two steps after it closed.
TEST_F(BossIntros, TheTimelineStandsWhileItsConversationIsOpen) {
  ScratchFolder folder;
  folder.Write("pack/stat/event/en/ev55.txt", "[!C0A<2<][!T0]You came this far.\r\n[!T0]Then come closer.\r\n");
  language = LANGUAGE_ENGLISH;
  EventTraceOptions options;
  options.closeChatAfter = 40;
  EventTrace trace(options);
  StartEvent(256);
  while (trace.caseSteps().empty() || trace.caseSteps().back() < 180) trace.Step(1);
  ASSERT_EQ(conversationId, 55);
  const std::size_t ran = trace.caseSteps().size();
  bool portrait = false;
  int steps = 0;
  while ((conversationId > 0 || IsWorldFrozen()) && steps < 3000) {
    trace.Step(1);
    steps += 1;
    portrait = portrait || standTable[0].active == 1;
    ASSERT_EQ(trace.caseSteps().size(), ran) << "the timeline stands";
  }
  ASSERT_EQ(conversationId, 0);
  EXPECT_GE(steps, 40);
  EXPECT_TRUE(portrait) << "the portrait was placed";
  trace.Step(2);
  EXPECT_EQ(trace.caseSteps().size(), ran) << "the director's two steps of wait";
  trace.Step(1);
  ASSERT_EQ(trace.caseSteps().size(), ran + 1);
  EXPECT_EQ(trace.caseSteps().back(), 181);
}

// They meet when they come within 38.4 pixels, and the clock jumps to 331;
// held apart, the walk runs out at 329. The bounce comes at 332 either way.
TEST_F(BossIntros, TheRivalBouncesAt332WithAndWithoutAMeeting) {
  for (const bool meet : {true, false}) {
    SCOPED_TRACE(meet ? "they meet" : "held apart");
    PrepareEventWorld();
    camX = -500;  // it comes in on the view
    const EventCase real = FindEventCase(257);
    EventTrace trace;
    int meetStep = -1;
    ProbeCase(trace, 257, real,
              [meet](int t) {
                const int b = FindPartner(1014);
                if (!meet && b >= 0 && t > 11 && t < 330) entityTable[b].x = entityTable[HEROINE_SLOT].x + 1000;
              },
              [&meetStep](int t) {
                if (eventTime == 331 && t != 331 && meetStep < 0) meetStep = t;  // written by the meeting
              });
    StartEvent(257);
    trace.StepUntilEnded(2000);
    const std::vector<int>& steps = trace.caseSteps();
    const auto ran = [&steps](int t) { return std::count(steps.begin(), steps.end(), t) > 0; };
    if (meet) {
      ASSERT_GT(meetStep, 11);
      ASSERT_LT(meetStep, 330);
      EXPECT_FALSE(ran(meetStep + 1)) << "the clock jumped";
      EXPECT_FALSE(ran(331));
    } else {
      EXPECT_EQ(meetStep, -1);
      EXPECT_TRUE(ran(329));
      EXPECT_TRUE(ran(330));
      EXPECT_TRUE(ran(331));
    }
    EXPECT_MARKS(trace, {"t=332 BackStep(0, 14.4)", "t=332 BackStep(4, 14.4)", "t=382 StartChat(450)",
                         "t=400 BossHandOff(84, 1)"});
    EXPECT_EQ(entityTable[4].boss, 2);
  }
}

// The clock adds a step on odd frames below 120: the step that adds it
// covers both values, so the spawn and fade of t 2 run once on either
// parity, and a fight with a boss follows.
TEST_F(BossIntros, TheFastClockRunsItsSecondStepOnEitherParity) {
  for (const int parity : {0, 1}) {
    SCOPED_TRACE(parity);
    PrepareEventWorld();
    frame = 1000 + parity;
    roomTime = 0;
    EventTrace trace;
    StartEvent(267);
    ASSERT_EQ(eventId, 267);
    trace.StepUntilEnded(1000);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(trace.CountLines("Spawn(1022, "), 1);
    EXPECT_EQ(trace.CountLines("MusicFade(3)"), 1);
    EXPECT_EQ(trace.CountLines("t=245 BossHandOff(4, 0)"), 1);
    const int b = FindPartner(1022);
    ASSERT_GE(b, 4);
    EXPECT_EQ(entityTable[b].boss, 2);
    EXPECT_EQ(entityTable[b].id, 5);
    EXPECT_EQ(bossBattle, 1);
  }
}

TEST_F(BossIntros, TheBlueFightDoesNotRestartItsTrackWhenItPlays) {
  for (const bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "98 already playing" : "another track");
    PrepareEventWorld();
    EventTraceOptions options;
    options.holdPauseFrom = 6;
    EventTrace trace(options);
    StartEvent(262);
    trace.Step(20);
    PlayMusic(playing ? 98 : 20);
    for (int f = 0; f < 100 && eventId > 0; ++f) trace.Frame();
    EXPECT_EQ(trace.CountLines("t=270 PlayMusic(98)"), playing ? 0 : 1);
    EXPECT_EQ(currentBgm, 98);
  }
}

// With no free slot the spawns fail: 256 leaves the camera alone, nobody
// faces or gets a balloon, 257 writes no boss and 271 makes no jump, and
// the slot lookups answer "none" with leaves untouched.
TEST_F(BossIntros, ABossThatCouldNotBeSpawnedIsActedOnByNothing) {
  for (const int id : {256, 257, 271}) {
    SCOPED_TRACE(id);
    PrepareEventWorld();
    FillEntityTable();
    eventCameraX = 0;
    const EntityRecord none = entityTable[NO_ENTITY];
    const int balloonsBefore = std::count_if(effectTable, effectTable + EFFECT_SLOTS,
                                             [](const EffectRecord& e) { return e.type > 0 && e.visual == 15; });
    EventTraceOptions options;
    options.holdPauseFrom = 6;
    EventTrace trace(options);
    StartEvent(id);
    ASSERT_EQ(eventId, id);
    int most = 0;
    for (int f = 0; f < 100 && eventId > 0; ++f) {
      trace.Frame();
      const int balloons = std::count_if(effectTable, effectTable + EFFECT_SLOTS,
                                         [](const EffectRecord& e) { return e.type > 0 && e.visual == 15; });
      most = std::max(most, balloons);
    }
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(std::memcmp(&entityTable[NO_ENTITY], &none, sizeof none), 0) << "slot 98 untouched";
    EXPECT_EQ(trace.CountLines("eventCameraX=") , id == 256 ? 1 : 0) << "only the release at the hand-off";
    EXPECT_EQ(trace.CountLines("Jump("), 0);
    if (id == 256) {
      EXPECT_EQ(trace.CountLines("t=390 Emote(0, -1, -90, 0) = -1"), 1);
    }
    EXPECT_LE(most, balloonsBefore + (id == 271 ? 1 : 0)) << "no balloon but over the heroine";
  }
}

// 263's flash lights where the companion is (the first effect of type 11);
// with her away there is none, and the rest of the step runs all the same.
TEST_F(BossIntros, TheCompanionsFlashLightsOnlyWhereSheIs) {
  for (const bool companion : {true, false}) {
    SCOPED_TRACE(companion ? "with the companion" : "without her");
    PrepareEventWorld();
    MeetStartRules(263);
    const EventCase real = FindEventCase(263);
    EventTrace trace;
    std::vector<EffectRecord> flashes;
    ProbeCase(trace, 263, real,
              [companion](int t) {
                if (t == 252 && companion) SpawnEffect(1, 0, 0, 900, 1000, 1, 0, 0, 255, 11, 11, 5, 0, 0, 0, 0, 0);
              },
              [&flashes](int t) {
                if (t != 252) return;
                for (int i = 0; i < EFFECT_SLOTS; ++i) {
                  if (effectTable[i].type == 22) flashes.push_back(effectTable[i]);
                }
              });
    StartEvent(263);
    ASSERT_EQ(eventId, 263);
    while (eventId > 0 && (trace.caseSteps().empty() || trace.caseSteps().back() < 252)) trace.Step(1);
    ASSERT_EQ(flashes.size(), companion ? 1u : 0u);
    if (companion) {
      EXPECT_EQ(flashes[0].x, 900);
      EXPECT_EQ(flashes[0].y, 1000);
      EXPECT_EQ(flashes[0].size, 2.96);
      EXPECT_EQ(flashes[0].visual, 23);
    }
    EXPECT_EQ(companionStay, 1);
    EXPECT_EQ(entityTable[HEROINE_SLOT].staggerTimer > 0, true);
    EXPECT_TRUE(HasMarksLeading(trace, {"t=252 BackStep(0, 21)"}));
  }
}

// Its boss copies her facing on every step below 120, the spawn step too.
TEST_F(BossIntros, TheFallingBossMirrorsHerFacingFromItsSpawnStep) {
  const EventCase real = FindEventCase(278);
  EventTrace trace;
  std::vector<std::pair<int, int>> facings;
  ProbeCase(trace, 278, real, [](int t) { entityTable[HEROINE_SLOT].facing = t < 60 ? 0 : 1; },
            [&facings](int t) {
              const int s = FindPartner(1030);
              if (s >= 0 && (t == 31 || t == 59 || t == 60 || t == 119 || t == 200)) {
                facings.emplace_back(t, entityTable[s].facing);
              }
            });
  StartEvent(278);
  trace.Step(61);
  ASSERT_EQ(FindPartner(1030), 4);
  const std::vector<std::pair<int, int>> expected = {{31, 0}, {59, 0}, {60, 1}};
  EXPECT_EQ(facings, expected) << "the copy overrides its spawn facing (right) from the spawn step on";
}

// The boss hops in: before 120 it jumps again each time it lands.
TEST_F(BossIntros, TheHoppingBossJumpsAgainEachTimeItLands) {
  EventTrace trace;
  StartEvent(271);
  trace.Step(120);
  const int s = FindPartner(1023);
  ASSERT_EQ(s, 4);
  EXPECT_GE(trace.CountLines("Jump(4, 13)"), 2) << "a series of jumps";
  EXPECT_GT(trace.CountLines("Walk(4, 0.8)"), 0) << "it moves on while in the air";
}

// The still figures: before 80 only those of variant 0 face right; at 80
// every one turns left, sinks by 3 and gets a balloon.
TEST_F(BossIntros, TheStillFiguresTurnAsOneAt80) {
  PlaceStillFigures();
  entityTable[12].facing = 0;
  entityTable[11].aiValues[18] = 5;
  const EventCase real = FindEventCase(265);
  EventTrace trace;
  double y = 0;
  ProbeCase(trace, 265, real, [&y](int t) {
    if (t == 80) y = entityTable[12].y;
  }, [&y](int t) {
    if (t == 79) {
      EXPECT_EQ(entityTable[11].facing, 1);
      EXPECT_EQ(entityTable[12].facing, 0) << "variant 1 keeps its facing";
    }
    if (t == 80) {
      for (int slot : {11, 12}) {
        EXPECT_EQ(entityTable[slot].facing, 0);
        EXPECT_EQ(entityTable[slot].aiValues[18], 0);
      }
      EXPECT_EQ(entityTable[12].y, y + 3);
    }
  });
  StartEvent(265);
  trace.Step(81);
  EXPECT_TRUE(HasMarksLeading(trace, {"t=80 Emote(0, 11, -90, 0)", "t=80 Emote(0, 12, -90, 0)"}));
}

}  // namespace
