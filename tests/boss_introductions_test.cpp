// The boss introductions of the middle of the story and the scenes staged
// with flashes, a picture and the alarm light, traced through the real
// director from StartEvent on a world that meets each start's conditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using BossIntroductions = EventTraceTest;


// Where the scenes start: the heroine well inside the floor, facing right,
// so that every actor of the introductions lands on it.
constexpr double kHeroineX = 1900;

// The flags each start needs (the events of the same days done), and the
// facing 307 asks for.
void MeetStartOf(int id) {
  const std::pair<int, std::vector<int>> needs[] = {
      {295, {379}}, {307, {257}}, {315, {348}}, {324, {261}}, {325, {324}},
      {328, {280, 357}}, {331, {326}}, {343, {260}}, {345, {365}},
  };
  for (const auto& need : needs) {
    if (need.first != id) continue;
    for (int flag : need.second) SetEventFlag(flag);
  }
  if (id == 307) entityTable[HEROINE_SLOT].facing = 0;
}

void PrepareStart(int id) {
  PrepareEventWorld();
  entityTable[HEROINE_SLOT].x = kHeroineX;
  MeetStartOf(id);
}

// The real case of an event with a look before and after each of its steps.
EventCase probedReal = nullptr;
std::function<void(int)> before;
std::function<void(int)> after;
void ProbedCase(int t) {
  if (before) before(t);
  probedReal(t);
  if (after) after(t);
}
// Puts the probes around the id's case (call before the trace wraps it).
struct Probes {
  Probes(int id, std::function<void(int)> b, std::function<void(int)> a) {
    probedReal = FindEventCase(id);
    before = std::move(b);
    after = std::move(a);
  }
  ~Probes() {
    before = nullptr;
    after = nullptr;
  }
};

// Slots 4..97 taken by friendly props no dismissal removes: every spawn
// from slot 4 fails.
void FillEntityTable() {
  for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS - 1; ++slot) {
    EntityRecord& e = entityTable[slot];
    e = EntityRecord{};
    e.typeCode = PROP_TYPE;
    e.friendly = 1;
    e.x = 200;
    e.y = 1200;
    e.hp = 1;
    e.scale = e.timeScale = e.speedScale = e.damageScale = e.hitDamageScale = 1.0;
  }
}

int FindActor(int type, int variant) {
  for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) {
    if (entityTable[slot].typeCode == type && entityTable[slot].id == variant) return slot;
  }
  return -1;
}

int CountType(int type) {
  int n = 0;
  for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) n += entityTable[slot].typeCode == type ? 1 : 0;
  return n;
}

bool HasTodo(int id) { return std::find(std::begin(saveRecord.todo), std::end(saveRecord.todo), id) != std::end(saveRecord.todo); }

// PAUSE held from the tenth step: the scene races to its end in displayed
// frames of 100 steps each.
void RunSkipped(EventTrace& trace, int id) {
  StartEvent(id);
  ASSERT_EQ(eventId, id) << "the start was refused";
  for (int f = 0; f < 60 && eventId > 0; ++f) trace.Frame();
}

EventTraceOptions SkipFromStep10() {
  EventTraceOptions options;
  options.holdPauseFrom = 10;
  return options;
}

struct Actor {
  int type;
  int variant;
  int boss;  // -1: the spawn's own
};

struct HandOff {
  int id;
  int at;
  int track;  // 0: the scene ends without a fight
  bool lock;
  std::vector<Actor> actors;
  int helpCard;  // 0: none
};

TEST_F(BossIntroductions, EachHandsOverToItsFightWhenSkipped) {
  const HandOff rows[] = {
      {293, 445, 96, true, {{1035, 0, -1}}, 0},
      {295, 200, 93, true, {{1036, 0, -1}}, 0},
      {296, 270, 87, true, {{1039, 0, 2}}, 0},
      {307, 290, 57, true, {{1117, 0, 1}, {1117, 1, 1}}, 0},
      {315, 270, 98, true, {{1013, 5, 2}}, 0},
      {318, 580, 97, true, {{1047, 0, 1}, {1048, 0, 0}, {1048, 1, 0}}, 0},
      {322, 310, 71, true, {{1036, 1, 2}}, 13},
      {323, 430, 57, true, {{1118, 0, 1}, {1118, 1, 1}}, 5},
      {324, 250, 91, false, {{1033, 1, -1}}, 0},
      {325, 380, 57, true, {{1118, 0, 1}, {1118, 3, 1}}, 0},
      {333, 200, 86, true, {{1136, 0, 1}}, 0},
      {343, 415, 8, true, {{1012, 1, 2}}, 0},
      {344, 215, 66, true, {{1038, 1, 2}}, 0},
      {345, 516, 86, false, {{1142, 0, -1}}, 0},
      {313, 1000, 96, true, {{1035, 1, -1}, {1037, 1, -1}}, 0},
      {331, 440, 97, true, {{1133, 1, 1}}, 0},
      {350, 1625, 96, true, {{1037, 2, -1}}, 0},
      {351, 445, 96, true, {{1035, 0, -1}}, 4},
      {328, 230, 0, false, {}, 0},
  };
  for (const HandOff& row : rows) {
    SCOPED_TRACE(row.id);
    PrepareStart(row.id);
    roomTime = 0;  // 295's boss comes on the room's fourth step
    saveRecord.difficulty = 1;
    AddTodo(27);
    helpCardId = 0;
    helpPopupTimer = 0;
    EventTrace trace(SkipFromStep10());
    RunSkipped(trace, row.id);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(GetEventFlag(row.id), 1);
    if (row.track > 0) {
      EXPECT_MARKS(trace,
                   {Mark(row.at, "BossHandOff(" + std::to_string(row.track) + ", " + (row.lock ? "1" : "0") + ")")});
    } else {
      EXPECT_MARKS(trace, {Mark(row.at, "EndEvent()")});
    }
    EXPECT_EQ(trace.CountLines("BossHandOff"), row.track > 0 ? 1 : 0);
    EXPECT_EQ(bossBattle, row.track > 0 ? 1 : 0);
    EXPECT_EQ(cameraLockX, row.lock ? 640 - camX : 0);
    EXPECT_EQ(trace.CountLines("conversationId="), 0) << "the skip opens no conversation";
    for (const Actor& actor : row.actors) {
      const int slot = FindActor(actor.type, actor.variant);
      ASSERT_GE(slot, 0) << actor.type << " variant " << actor.variant;
      if (actor.boss >= 0) {
        EXPECT_EQ(entityTable[slot].boss, actor.boss) << actor.type;
      }
    }
    if (row.helpCard > 0) {
      EXPECT_EQ(helpCardId, row.helpCard);
      EXPECT_GT(helpPopupTimer, 0) << "the card opened after the event ended";
    }
    EXPECT_EQ(HasTodo(27), row.id != 324);
    const bool flashScene = row.id == 313 || row.id == 350 || row.id == 351;
    EXPECT_EQ(eventDrawDuringSkip, flashScene ? 1 : 0) << "left set by the flash scenes";
    if (row.id == 322) {
      EXPECT_EQ(CountType(1038), 0) << "the bystander has left";
    }
    if (row.id == 313) {
      EXPECT_EQ(entityTable[FindActor(1037, 1)].teleportTimer, 1) << "1037 beams out";
    }
    RemoveTodo(27);
  }
}

// The conversations in order, read through (no skip), with the steps a
// forward jump leaves out; every scene runs to its end.
TEST_F(BossIntroductions, ConversationsComeInOrder) {
  struct Row {
    int id;
    std::vector<std::pair<int, int>> chats;
    std::function<void()> setUp;
  };
  const Row rows[] = {
      {293, {}, nullptr},
      {295, {{180, 6000}}, nullptr},
      {296, {}, nullptr},
      {307, {{130, 58}, {200, 68}, {270, 59}}, nullptr},
      {318, {{552, 24000}}, nullptr},
      {322, {{150, 27000}, {290, 27001}}, nullptr},
      {323, {{229, 28000}, {410, 28001}}, nullptr},
      {324, {{220, 29000}}, nullptr},
      {324, {{220, 29001}}, [] { SetEventFlag(290); }},
      {325, {{130, 29501}}, nullptr},
      {333, {{180, 31001}}, nullptr},
      {343, {{165, 200}, {175, 201}, {395, 207}}, nullptr},
      {344, {{165, 35000}}, nullptr},
      {345, {{100, 22000}, {486, 22001}}, nullptr},
      {313, {{380, 16100}, {660, 16101}, {900, 16102}}, nullptr},
      {350, {{115, 33333}, {1565, 33334}}, nullptr},
      {351, {{240, 42000}}, nullptr},
      {328, {{210, 30002}}, nullptr},
      {331, {}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    PrepareStart(row.id);
    if (row.setUp) row.setUp();
    EventTrace trace;
    StartEvent(row.id);
    ASSERT_EQ(eventId, row.id);
    trace.StepUntilEnded(4000);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(GetEventFlag(row.id), 1);
    std::vector<std::pair<int, int>> chats;
    for (const std::string& line : trace.lines()) {
      int t = 0;
      int id = 0;
      if (std::sscanf(line.c_str(), "t=%d StartChat(%d)", &t, &id) == 2) chats.emplace_back(t, id);
    }
    EXPECT_EQ(chats, row.chats);
    const std::vector<int>& steps = trace.caseSteps();
    auto follows = [&](int a, int b) {
      const auto at = std::find(steps.begin(), steps.end(), a);
      return at != steps.end() && at + 1 != steps.end() && *(at + 1) == b;
    };
    if (row.id == 313) {
      EXPECT_TRUE(follows(600, 651));
    }
    if (row.id == 350) {
      EXPECT_TRUE(follows(115, 1176));
      EXPECT_TRUE(follows(1270, 1365));
    }
  }
}

// The spawn places at the spawn step: ahead at d (by her facing at that
// step) with a further k added unmirrored, behind at d, and screen columns
// and rows given against the camera.
TEST_F(BossIntroductions, SpawnsLandWhereTheSceneSaysOnBothFacings) {
  struct Place {
    int type;
    double ahead;   // d of "ahead at d" (negative: behind); NAN: a screen column
    double plus;    // k added after it, or the screen column
    double row;     // screen row
  };
  struct Row {
    int id;
    int facing;
    int at;
    std::vector<Place> places;
  };
  const Row rows[] = {
      {307, 0, 1, {{1117, 864, 64, 576}, {1117, 864, -64, 576}}},
      {307, 1, 1, {{1117, 864, 64, 576}, {1117, 864, -64, 576}}},
      {322, 1, 2, {{1036, 864, 64, 560}, {1038, 864, 0, 560}}},
      {322, 0, 2, {{1036, 864, 64, 560}, {1038, 864, 0, 560}}},
      {325, 1, 65, {{1118, 800, 64, 576}, {1118, -800, 0, 576}}},
      {325, 0, 65, {{1118, 800, 64, 576}, {1118, -800, 0, 576}}},
      {324, 1, 60, {{1033, NAN, 1088, -128}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.id) + (row.facing == 1 ? " facing right" : " facing left"));
    PrepareStart(row.id);
    camX = -700;
    camY = -360;
    std::vector<std::string> expected;
    Probes probes(
        row.id,
        [&](int t) {
          EntityRecord& heroine = entityTable[HEROINE_SLOT];
          if (t <= row.at) heroine.facing = row.facing;  // she walks on facing this way
          if (t != row.at) return;
          camX = -700;
          camY = -360;
          const double side = heroine.facing == 1 ? 1 : -1;
          int slot = FIRST_SPAWN_SLOT;
          for (const Place& p : row.places) {
            const double x = std::isnan(p.ahead) ? p.plus + 700 : heroine.x + side * p.ahead + p.plus;
            expected.push_back(Mark(row.at, "Spawn(" + std::to_string(p.type) + ", " +
                                                std::to_string(static_cast<int>(std::trunc(x))) + ", " +
                                                std::to_string(static_cast<int>(p.row + 360)) + ", 4) = " +
                                                std::to_string(slot++)));
          }
        },
        nullptr);
    EventTrace trace;
    trace.SetCase(row.id, ProbedCase);
    StartEvent(row.id);
    ASSERT_EQ(eventId, row.id);
    trace.Step(row.at + 1);
    ASSERT_FALSE(expected.empty());
    EXPECT_MARKS(trace, expected);
  }
}

// Odd frames add an extra step below 140: on either parity the boss comes
// at the step that covers 2, and the fight at 270, some 93 steps to 140.
TEST_F(BossIntroductions, FastClockSpawnsTheBossOnEitherParity) {
  for (int parity = 0; parity < 2; ++parity) {
    SCOPED_TRACE(parity);
    PrepareStart(315);
    EventTrace trace;
    StartEvent(315);
    ASSERT_EQ(eventId, 315);
    // The frame counter as the world leaves it: the step that reaches 1
    // sees this parity.
    frame = 1000 + parity;
    trace.StepUntilEnded(400);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(trace.CountLines("Spawn(1013"), 1);
    const int boss = FindActor(1013, 5);
    ASSERT_GE(boss, 0);
    EXPECT_EQ(entityTable[boss].boss, 2);
    EXPECT_MARKS(trace, {Mark(270, "BossHandOff(98, 1)")});
    const std::vector<int>& steps = trace.caseSteps();
    const auto reached = std::find_if(steps.begin(), steps.end(), [](int t) { return t >= 140; });
    EXPECT_NEAR(reached - steps.begin(), 93, 2);
  }
}

// 323's third fighter comes only on HARD and above; without it the marks
// meant for it act on nobody (slot 98 stays blank) and step 320 gives one
// balloon, over the first fighter.
TEST_F(BossIntroductions, TheThirdFighterOnlyOnHardAndAbove) {
  for (int difficulty = 1; difficulty <= 2; ++difficulty) {
    SCOPED_TRACE(difficulty);
    PrepareStart(323);
    saveRecord.chapter = 3;  // past the opening, where the menu's choice still counts
    saveRecord.difficulty = difficulty;
    const EntityRecord none = entityTable[ENTITY_SLOTS - 1];
    EventTrace trace;
    StartEvent(323);
    trace.StepUntilEnded(600);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(trace.CountLines("Spawn(1118"), difficulty >= 2 ? 3 : 2);
    int balloons = 0;
    for (const std::string& line : trace.LinesStartingWith("t=320 Emote(")) balloons += line.find("= -1") == std::string::npos ? 1 : 0;
    EXPECT_EQ(balloons, difficulty >= 2 ? 2 : 1);
    if (difficulty < 2) {
      EXPECT_MARKS(trace, {Mark(320, "Emote(0, -1, -90, 0) = -1"), Mark(320, "FaceRight(-1)")});
      EXPECT_EQ(std::memcmp(&none, &entityTable[ENTITY_SLOTS - 1], sizeof none), 0) << "slot 98 untouched";
    }
  }
}

// 295 places its boss only when the event runs on the room's fourth step;
// a later start still hands over at 200.
TEST_F(BossIntroductions, TheWaitingBossNeedsAnEarlyStart) {
  for (int startAge : {0, 10}) {
    SCOPED_TRACE(startAge);
    PrepareStart(295);
    roomTime = startAge;
    EventTrace trace;
    StartEvent(295);
    trace.StepUntilEnded(400);
    EXPECT_EQ(trace.CountLines("Spawn(1036"), startAge == 0 ? 1 : 0);
    EXPECT_EQ(trace.CountLines("DismissEnemies(2)"), startAge == 0 ? 5 : 0) << "modes 2 and 1 on room steps 0 to 4";
    EXPECT_MARKS(trace, {Mark(200, "BossHandOff(93, 1)")});
  }
}

// 307 clears the room harder from room column 9 on, and sets the cast
// gauge to half its top less 750, below zero when the top is small.
TEST_F(BossIntroductions, TheSecondPairDismissesByRoomColumn) {
  for (int column : {8, 9}) {
    SCOPED_TRACE(column);
    PrepareStart(307);
    entityTable[HEROINE_SLOT].x = column * 1280 + 640;
    int gauge = 0;
    // The top as the gear left it at this step (the world sets it anew).
    Probes probes(307, [](int t) {
      if (t == 2) entityTable[HEROINE_SLOT].castGaugeMax = 1001;
    }, [&](int t) {
      if (t == 2) gauge = entityTable[HEROINE_SLOT].castGauge;
    });
    EventTrace trace;
    trace.SetCase(307, ProbedCase);
    StartEvent(307);
    trace.Step(3);
    EXPECT_MARKS(trace, {Mark(1, "DismissEnemies(" + std::to_string(column > 8 ? 1 : 0) + ")")});
    EXPECT_EQ(gauge, -250) << "half of 1001 truncated, less 750";
  }
}

// A full table places no actor: 295 and 324 write no field outside the
// table and leave the "none" slot 98 as it was.
TEST_F(BossIntroductions, AFullTablePlacesNothingAndWritesNothing) {
  for (int id : {295, 324}) {
    SCOPED_TRACE(id);
    PrepareStart(id);
    roomTime = 0;
    FillEntityTable();
    const EntityRecord none = entityTable[ENTITY_SLOTS - 1];
    EventTrace trace;
    StartEvent(id);
    trace.StepUntilEnded(400);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(trace.LinesStartingWith(id == 295 ? "t=4 Spawn(1036, " : "t=60 Spawn(1033, ").size(), 1u);
    EXPECT_EQ(trace.CountLines(", 4) = -1"), 1) << "the spawn failed";
    EXPECT_EQ(std::memcmp(&none, &entityTable[ENTITY_SLOTS - 1], sizeof none), 0) << "slot 98 untouched";
    EXPECT_EQ(bossBattle, 1);
  }
}

// 313: the veil rises from 171, the picture is raised on the step it passes
// 254 (207), the veil clears from 271 while the picture stays, and the
// flash at 413 takes the picture at once; the white then falls to 0.
TEST_F(BossIntroductions, ThePictureRisesUnderTheVeilAndTheFlashTakesIt) {
  PrepareStart(313);
  std::vector<std::pair<int, int>> seen;  // (bfade, eventCgAlpha) at 206, 207, 271, 413
  Probes probes(313, nullptr, [&](int t) {
    if (t == 206 || t == 207 || t == 271 || t == 413) seen.emplace_back(bfade, eventCgAlpha);
  });
  EventTrace trace;
  trace.SetCase(313, ProbedCase);
  StartEvent(313);
  trace.StepUntilEnded(2000);
  EXPECT_EQ(eventId, 0);
  const std::vector<std::pair<int, int>> expected = {{252, 0}, {255, 255}, {241, 255}, {0, 0}};
  EXPECT_EQ(seen, expected);
  EXPECT_MARKS(trace, {Mark(413, "whiteF=255"), Mark(413, "ambientOverlay=6"), Mark(413, "foregroundHidden=1"),
                       Mark(466, "whiteF=0")});
  EXPECT_EQ(eventDrawDuringSkip, 1);
}

// 313's 1035 arrives 90.24 right of 1037; with 1037 gone it comes where
// 1037 stood (her x less 1024).
TEST_F(BossIntroductions, The1035ArrivesBeside1037OrWhereItStood) {
  for (bool gone : {false, true}) {
    SCOPED_TRACE(gone);
    PrepareStart(313);
    double expectedX = 0;
    Probes probes(313,
                  [&](int t) {
                    if (t != 920) return;
                    const int s = FindActor(1037, 1);
                    ASSERT_GE(s, 0);
                    if (gone) entityTable[s].typeCode = 0;
                    expectedX = (gone ? entityTable[HEROINE_SLOT].x - 1024 : entityTable[s].x) + 90.24;
                  },
                  nullptr);
    EventTrace trace;
    trace.SetCase(313, ProbedCase);
    StartEvent(313);
    trace.StepUntilEnded(2000);
    const std::vector<std::string> spawned = trace.LinesStartingWith("t=920 Spawn(1035");
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].substr(0, spawned[0].find(',', 17)),
              "t=920 Spawn(1035, " + std::to_string(static_cast<int>(std::trunc(expectedX))));
    const int boss = FindActor(1035, 1);
    ASSERT_GE(boss, 0);
    EXPECT_EQ(entityTable[boss].facing, 1);
  }
}

// The alarm: red pulses on and off, the siren at 25 and 85 only; 328 ends
// at 230 with the light off and no fight; 331 turns the light cyan at 175
// and flickers its alpha in 112..160 from 201.
TEST_F(BossIntroductions, TheAlarmPulsesAndTurnsCyan) {
  for (int id : {328, 331}) {
    SCOPED_TRACE(id);
    PrepareStart(id);
    std::vector<int> sirens;
    int flickers = 0;
    Probes probes(id, [](int) { soundCooldowns[105] = 0; },
                  [&](int t) {
                    if (soundCooldowns[105] > 0) sirens.push_back(t);
                    if (id == 331 && t > 200) {
                      EXPECT_GE(hueTint.alpha, 112) << t;
                      EXPECT_LE(hueTint.alpha, 160) << t;
                      flickers += 1;
                    }
                  });
    EventTrace trace;
    trace.SetCase(id, ProbedCase);
    StartEvent(id);
    trace.StepUntilEnded(800);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(sirens, (std::vector<int>{25, 85}));
    EXPECT_MARKS(trace, {Mark(25, "AlarmPulse(1)"), Mark(25, "hueTint.targetR=255"),
                         Mark(25, "hueTint.targetAlpha=255"), Mark(25, "hueTint.blendMode=5"),
                         Mark(40, "AlarmPulse(0)"), Mark(40, "hueTint.targetAlpha=0"), Mark(130, "AlarmPulse(0)")});
    EXPECT_EQ(trace.CountLines("AlarmPulse(1)"), 4);
    if (id == 328) {
      EXPECT_MARKS(trace, {Mark(230, "EndEvent()")});
      EXPECT_EQ(GetEventFlag(328), 1);
      EXPECT_EQ(bossBattle, 0);
      EXPECT_EQ(hueTint.targetAlpha, 0) << "the light is off";
      EXPECT_EQ(trace.CountLines("MusicFade"), 0);
    } else {
      EXPECT_MARKS(trace, {Mark(175, "hueTint.targetR=0"), Mark(175, "hueTint.targetG=255"),
                           Mark(175, "hueTint.targetAlpha=160"), Mark(175, "hueTint.blendMode=3"),
                           Mark(440, "BossHandOff(97, 1)")});
      EXPECT_GT(flickers, 200);
      EXPECT_EQ(hueTint.targetAlpha, 160) << "the cyan light outlives the event";
      EXPECT_EQ(hueTint.targetG, 255);
    }
  }
}

// 350 and 351 aim their camera at the arrival step whether or not the
// actor found a slot.
TEST_F(BossIntroductions, TheFlashScenesAimTheCameraEvenWithAFullTable) {
  struct Row {
    int id;
    int at;
    double divisor;
  };
  for (const Row& row : {Row{350, 1370, 53}, Row{351, 340, 59}}) {
    for (bool full : {false, true}) {
      SCOPED_TRACE(std::to_string(row.id) + (full ? " full" : ""));
      PrepareStart(row.id);
      int expected = 0;
      int written = 0;
      Probes probes(row.id,
                    [&](int t) {
                      if (t == row.at && full) FillEntityTable();
                      if (t == row.at) expected = static_cast<int>(std::trunc(entityTable[HEROINE_SLOT].x - 25600 / row.divisor));
                    },
                    [&](int t) {
                      if (t == row.at) written = eventCameraX;
                    });
      EventTrace trace;
      trace.SetCase(row.id, ProbedCase);
      StartEvent(row.id);
      trace.StepUntilEnded(2000);
      EXPECT_EQ(eventId, 0);
      EXPECT_EQ(written, expected);
      // Only the actor's spawn can fail here (the balloons over a companion
      // who is not out are refused too, and are not what this counts).
      const int failedSpawns = static_cast<int>(
          std::count_if(trace.lines().begin(), trace.lines().end(), [](const std::string& line) {
            return line.find(" Spawn(") != std::string::npos && line.find(") = -1") != std::string::npos;
          }));
      EXPECT_EQ(failedSpawns, full ? 1 : 0);
      EXPECT_EQ(eventCameraX, 0) << "given back at the hand-off";
    }
  }
}

}  // namespace
