// The late boss introductions traced through the real director, each from a
// world that meets its start rules: the hand-off of every scene skipped and
// read through, the conversations and jumps in order, the hold of the dark
// scene, the fast clock of the scene carried up, the column locks, the
// flashes, and the actors that are missing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "effect_test_support.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "events/timelines.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using LateBossIntroductions = EventTraceTest;


// The case of the id with a look right after it ran, before the world rules
// and the entities step on (they cap her HP and lower the overlays). The
// real case is taken from the table before the trace wraps its row.
EventCase probedReal = nullptr;
std::function<void(int)> probe;
void ProbedCase(int t) {
  probedReal(t);
  if (probe) probe(t);
}
void ProbeCase(EventTrace& trace, EventCase real, int id, std::function<void(int)> look) {
  probedReal = real;
  probe = std::move(look);
  trace.SetCase(id, ProbedCase);
}

void MarkDone(int id) { saveRecord.eventFlags[id - 256] = 1; }

// The first slot that holds the type (and the variant, when one is given;
// -1: none).
int SlotOfType(int type, int variant = -1) {
  for (int slot = 1; slot < ENTITY_SLOTS; ++slot) {
    if (entityTable[slot].typeCode == type && (variant < 0 || entityTable[slot].id == variant)) return slot;
  }
  return -1;
}

// The t the case saw on the run after the one that saw t (-1: none).
int NextCaseStep(const EventTrace& trace, int t) {
  const std::vector<int>& steps = trace.caseSteps();
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    if (steps[i] == t) return steps[i + 1];
  }
  return -1;
}

// Runs the started event until it ends: with a skip, PAUSE from the
// harness's seventh step and whole displayed frames; else step by step.
void RunToTheEnd(EventTrace& trace, int id, bool skip) {
  if (skip) {
    for (int f = 0; f < 400 && eventId == id; ++f) trace.Frame();
  } else {
    for (int step = 0; step < 3000 && eventId == id; ++step) trace.Step(1);
  }
}

// The boss as the hand-off leaves it, and what the step's case left of the
// heroine and the overlays before the world stepped on.
struct Boss {
  int type, boss, id, facing;  // -1: not looked at (a variant of -1 takes the first of the type)
};
struct AtHandOff {
  int heroineHp = 0;
  int overlays[3] = {0, 0, 0};
  int atkF4 = 0, aFrame4 = -1;  // slot 4's action
};

struct HandOffRow {
  const char* what;
  int id;
  std::function<void()> setUp;
  int handOffAt;
  Boss boss;
  int track;  // currentBgm after the end (-1: none played)
  int lock;   // cameraLockX after the end, with camX -1000
  std::vector<std::string> chats;  // read through: the conversations in order
  std::vector<std::pair<int, int>> jumps;  // read through: a t the case saw and the next one it sees
  std::function<void(const AtHandOff&)> extra;
};

constexpr int kCamX = -1000;

TEST_F(LateBossIntroductions, EachSceneHandsItsBossTheFightSkippedOrReadThrough) {
  const HandOffRow rows[] = {
      {"370, a boss already in the room",
       370,
       [] {
         MarkDone(369);
         PlaceActor(4, 1040, 0, 0).boss = 2;
       },
       570,
       {1040, 2, -1, -1},
       92,
       0,
       {"t=232 StartChat(92)", "t=550 StartChat(93)", "t=570 BossHandOff(92, 0)"},
       {{232, 233}},
       [](const AtHandOff&) {
         EXPECT_EQ(companionMode, 1) << "the companion was taken";
         EXPECT_EQ(companionSide, 1);
         EXPECT_EQ(entityTable[4].active, 1) << "the room's boss fights";
       }},
      {"371, caught up from behind",
       371,
       nullptr,
       345,
       {1022, 0, 0, 1},
       84,
       0,
       {"t=340 StartChat(2001)", "t=345 BossHandOff(84, 0)"},
       {},
       [](const AtHandOff&) {
         const int slot = SlotOfType(1022);
         ASSERT_GE(slot, 4);
         EXPECT_EQ(entityTable[slot].active, 1);
       }},
      {"377, the alarm",
       377,
       [] {
         MarkDone(326);
         PlaceActor(4, 1136, 1, 0).boss = 1;
       },
       530,
       {1136, 1, 4, 0},
       97,
       640 - kCamX,
       {"t=500 StartChat(31003)", "t=530 DismissEnemies(2)", "t=530 BossHandOff(97, 1)"},
       {},
       [](const AtHandOff& at) {
         EXPECT_EQ(at.atkF4, 201) << "the one in the room attacks from the first frame";
         EXPECT_EQ(at.aFrame4, 0);
         EXPECT_EQ(hueTintUnderEntities, 1);
       }},
      {"379, the partner paces",
       379,
       [] { entityTable[HEROINE_SLOT].facing = 1; },
       490,
       {1036, 2, 2, 0},
       71,
       640 - kCamX,
       {"t=60 StartChat(65)", "t=320 StartChat(66)", "t=460 StartChat(67)", "t=490 BossHandOff(71, 1)"},
       {{60, 86}},
       [](const AtHandOff&) {
         EXPECT_EQ(SlotOfType(1038), -1) << "the partner left the fight";
         EXPECT_EQ(eventCameraX, 0);
         EXPECT_EQ(noContactDamage, 0) << "cleared by the end";
       }},
      {"399, in the dark",
       399,
       [] {
         MarkDone(396);
         saveRecord.todo[0] = 31;
         PlaceActor(10, 1040, 0, 0);
         PlaceActor(11, PROP_TYPE, 0, 0).active = 0;  // a prop stands still
       },
       260,
       {1030, 2, 1, -1},
       84,
       672 - kCamX,
       {"t=130 StartChat(1350)", "t=260 PlayMusic(84)", "t=260 StartBossBattle(0)", "t=260 Remove(5)"},
       {{130, 131}, {135, 176}},
       [](const AtHandOff&) {
         EXPECT_EQ(saveRecord.todo[0], 0) << "to-do 31 removed";
         EXPECT_EQ(SlotOfType(1018), -1) << "the bystander walked off";
         EXPECT_EQ(SlotOfType(1040), -1) << "the room cleared at 15";
         EXPECT_EQ(entityTable[11].typeCode, PROP_TYPE) << "but for its props";
       }},
      {"405, carried up",
       405,
       [] { MarkDone(370); },
       100452,
       {1037, 2, 1, 0},
       66,
       640 - kCamX,
       {"t=250 StartChat(140)", "t=399 PlayMusic(66)", "t=450 StartChat(141)", "t=100452 StartBossBattle(0)"},
       {{450, 451}, {453, 100128}},
       [](const AtHandOff&) {
         EXPECT_EQ(saveRecord.chapter, 5);
         EXPECT_EQ(saveRecord.backgroundId, 103);
         EXPECT_EQ(talkWithoutFreeze, 1) << "left set after the end";
         EXPECT_EQ(talkAutoAdvance, 0);
       }},
      {"412, ahead of her",
       412,
       nullptr,
       270,
       {1011, 2, 0, 0},
       86,
       1600,  // 1640 less its remainder 40
       {"t=270 BossHandOff(86, 1)"},
       {},
       nullptr},
      {"421, background 110",
       421,
       nullptr,
       398,
       {1053, -1, -1, -1},
       81,
       640 - kCamX,
       // On the centre of the column 512 pixels to her right (x 640).
       {"t=1 Spawn(1053, 1184, 576, 4) = 4", "t=398 BossHandOff(81, 1)"},
       {},
       [](const AtHandOff& at) {
         EXPECT_EQ(at.heroineHp, 999);
         EXPECT_EQ(tCount[4], 255);
         EXPECT_EQ(saveRecord.backgroundId, 110);
         EXPECT_EQ(areaMap.roomBackgrounds[0][1], 110) << "her room";
       }},
      {"423, the rematch the town rules start",
       423,
       [] { MarkDone(422); },
       2,
       {1037, 2, 0, 0},
       -1,
       0,
       {"t=2 StartBossBattle(0)", "t=2 EndEvent()"},
       {},
       [](const AtHandOff& at) {
         EXPECT_EQ(at.heroineHp, 9999) << "above her maximum, as given";
         for (int i = 0; i < 3; ++i) EXPECT_EQ(at.overlays[i], 255) << "kind " << i + 6;
         for (int i = 5; i < 8; ++i) EXPECT_EQ(ambientOverlayAlpha[i], 251) << "the world rules lower them at once";
         EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 1);
       }},
  };
  for (const HandOffRow& row : rows) {
    for (const bool skip : {true, false}) {
      SCOPED_TRACE(std::string(row.what) + (skip ? ", skipped" : ", read through"));
      PrepareEventWorld();
      camX = kCamX;
      camY = 0;
      entityTable[HEROINE_SLOT].y = 1200;
      currentBgm = -1;
      if (row.setUp) row.setUp();
      EventTraceOptions options;
      options.holdPauseFrom = skip ? 6 : -1;
      const EventCase real = FindEventCase(row.id);
      EventTrace trace(options);
      AtHandOff at;
      ProbeCase(trace, real, row.id, [&at](int) {
        if (eventId != 0) return;
        at.heroineHp = entityTable[HEROINE_SLOT].hp;
        at.atkF4 = entityTable[4].atkF;
        at.aFrame4 = entityTable[4].aFrame;
        for (int i = 0; i < 3; ++i) at.overlays[i] = ambientOverlayAlpha[5 + i];
      });
      const int opened = conversationsOpened;
      if (row.id == 423) {
        UpdateTownMembers();  // its rules start it
        ASSERT_EQ(eventId, 423);
      } else {
        StartEvent(row.id);
      }
      RunToTheEnd(trace, row.id, skip);
      probe = nullptr;
      ASSERT_EQ(eventId, 0);
      ASSERT_FALSE(trace.caseSteps().empty());
      EXPECT_EQ(trace.caseSteps().back(), row.handOffAt);
      EXPECT_EQ(GetEventFlag(row.id), 1);
      EXPECT_EQ(bossBattle, 1);
      EXPECT_EQ(currentBgm, row.track);
      EXPECT_EQ(cameraLockX, row.lock);
      const int slot = SlotOfType(row.boss.type, row.boss.id);
      ASSERT_GE(slot, 4) << "the boss is there";
      if (row.boss.boss >= 0) {
        EXPECT_EQ(entityTable[slot].boss, row.boss.boss);
      }
      if (row.boss.id >= 0) {
        EXPECT_EQ(entityTable[slot].id, row.boss.id);
      }
      if (row.boss.facing >= 0) {
        EXPECT_EQ(entityTable[slot].facing, row.boss.facing);
      }
      if (row.extra) row.extra(at);
      if (skip) {
        EXPECT_EQ(conversationsOpened, opened) << "a skipped scene opens no conversation";
      } else {
        EXPECT_MARKS(trace, row.chats);
        for (const auto& jump : row.jumps) EXPECT_EQ(NextCaseStep(trace, jump.first), jump.second) << jump.first;
      }
    }
  }
}

// The dark scene holds its clock at the start until the veil is black,
// however long that takes, and then goes on at 9.
TEST_F(LateBossIntroductions, TheDarkSceneHoldsUntilTheScreenIsBlack) {
  struct Row {
    int veil;
    int holds;  // steps that see 4
  };
  for (const Row& row : {Row{0, 84}, Row{250, 1}}) {
    SCOPED_TRACE("from bfade " + std::to_string(row.veil));
    PrepareEventWorld();
    MarkDone(396);
    EventTrace trace;
    StartEvent(399);
    bfade = row.veil;
    trace.Step(row.holds + 2);
    std::vector<int> expected{0};
    expected.insert(expected.end(), row.holds, 4);
    expected.push_back(9);
    EXPECT_EQ(trace.caseSteps(), expected);
    EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 1);
  }
}

// After the last conversation the clock jumps to 100119 and, on the same
// step, starts its fast window: nine values a step up to 100348, the black
// rising by 20 without a cap; the spawn comes 27 steps after the jump and
// the battle 102 steps after the spawn.
TEST_F(LateBossIntroductions, TheSceneCarriedUpRunsItsFastClockToTheSpawnAndTheBattle) {
  MarkDone(370);
  camX = kCamX;
  const EventCase real = FindEventCase(405);
  EventTrace trace;
  int veilAtJump = -1;
  int veilAtSpawn = -1;
  ProbeCase(trace, real, 405, [&](int t) {
    if (t > 452 && t < 100000) veilAtJump = bfade;
    if (t == 100349) veilAtSpawn = bfade;
  });
  StartEvent(405);
  RunToTheEnd(trace, 405, false);
  probe = nullptr;
  const std::vector<int>& steps = trace.caseSteps();
  std::size_t jump = 0;
  while (jump < steps.size() && !(steps[jump] > 452 && steps[jump] < 100000)) jump += 1;
  ASSERT_LT(jump + 129, steps.size());
  EXPECT_EQ(steps[jump], 453) << "the first step after the conversation closed";
  for (int k = 1; k <= 25; ++k) EXPECT_EQ(steps[jump + k], 100119 + 9 * k) << "window step " << k;
  EXPECT_EQ(steps[jump + 26], 100349) << "capped at 100348, one value below 100350";
  EXPECT_EQ(steps[jump + 27], 100350) << "the spawn";
  EXPECT_EQ(steps[jump + 129], 100452) << "the battle, 102 steps after the spawn";
  EXPECT_EQ(veilAtSpawn, veilAtJump + 25 * 20) << "the black rises by 20 on all 26 window steps";
  EXPECT_GT(veilAtSpawn, 255) << "past 255: no cap";
  EXPECT_MARKS(trace, {"t=100350 talkAutoAdvance=0"});
}

// The scenes write the background of her room in the area map's room table,
// and only while her room lies inside the 25 x 18 grid: a room above the top
// row or past the last column has no entry, and nothing else is touched.
TEST_F(LateBossIntroductions, TheRoomBackgroundIsWrittenOnlyInsideTheGrid) {
  struct Row {
    const char* what;
    int id;
    int startAt;  // the t the case sees: a step that writes
    int camX, camY;
    double x, y;  // her place before the step
    int column, row;  // her room (-1: outside, nothing written)
    int background;
  };
  const Row rows[] = {
      {"405 at the centre", 405, 89, -2000, 0, 0, 0, 2, 0, 103},
      {"405 above the top row", 405, 89, -2000, 1200, 0, 0, -1, -1, 103},
      {"405 past the last column", 405, 89, -31500, 0, 0, 0, -1, -1, 103},
      {"421", 421, 1, 0, 0, 2000, 800, 1, 1, 110},
      {"421 above the top row", 421, 1, 0, 0, 2000, -800, -1, -1, 110},
      {"421 past the last column", 421, 1, 0, 0, 32100, 800, -1, -1, 110},
      {"423 at the centre", 423, 2, -1000, -100, 0, 0, 1, 1, 103},
      {"423 above the top row", 423, 2, 0, 1500, 0, 0, -1, -1, 103},
      {"423 past the last column", 423, 2, -31600, 0, 0, 0, -1, -1, 103},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    camX = row.camX;
    camY = row.camY;
    entityTable[HEROINE_SLOT].x = row.x;
    entityTable[HEROINE_SLOT].y = row.y;
    auto before = std::make_unique<AreaMap>();
    std::memcpy(before.get(), &areaMap, sizeof(AreaMap));
    EventTrace trace;
    eventId = row.id;
    eventTime = row.startAt;
    trace.Step(1);
    if (row.column >= 0) {
      EXPECT_EQ(areaMap.roomBackgrounds[row.column][row.row], row.background);
      before->roomBackgrounds[row.column][row.row] = static_cast<std::int16_t>(row.background);
    }
    EXPECT_EQ(std::memcmp(before.get(), &areaMap, sizeof(AreaMap)), 0) << "nothing else of the map changed";
  }
}

// The arena lock falls on a multiple of 64 by C's remainder (a negative
// value moves toward 0), and 421's boss column likewise.
TEST_F(LateBossIntroductions, LocksAndColumnsSnapToMultiplesOf64) {
  for (const auto& c : {std::pair<int, int>{-2000, 2624}, {100, 512}, {1000, -320}}) {
    SCOPED_TRACE("camX " + std::to_string(c.first));
    PrepareEventWorld();
    camX = c.first;
    EventTrace trace;
    eventId = 412;
    eventTime = 270;
    trace.Step(1);
    EXPECT_EQ(cameraLockX, c.second);
  }
  PrepareEventWorld();
  entityTable[HEROINE_SLOT].x = -1000;  // -488 ahead: its column starts at -448
  EventTrace trace;
  eventId = 421;
  eventTime = 1;
  trace.Step(1);
  EXPECT_MARKS(trace, {"t=1 Spawn(1053, -416, 576, 4) = 4"});
}

// The white of 370 and the flashes of 377, read through step by step, with
// the sounds each step played (their cool-downs are cleared before it).
TEST_F(LateBossIntroductions, FlashesAndTheirSoundsComeOnTheirSteps) {
  struct Played {
    int t, sound;
    bool operator==(const Played& o) const { return t == o.t && sound == o.sound; }
  };
  auto run = [](int id, std::initializer_list<int> sounds, int last, EventTrace& trace) {
    std::vector<Played> played;
    StartEvent(id);
    while (eventId == id && trace.steps() < 3000) {
      for (int sound : sounds) soundCooldowns[sound] = 0;
      trace.Step(1);
      if (trace.caseSteps().empty()) continue;
      for (int sound : sounds) {
        if (soundCooldowns[sound] == 4) played.push_back({trace.caseSteps().back(), sound});
      }
      if (trace.caseSteps().back() >= last) break;
    }
    return played;
  };
  {
    SCOPED_TRACE("370");
    MarkDone(369);
    EventTrace trace;
    const std::vector<Played> played = run(370, {46, 40, 102}, 470, trace);
    EXPECT_EQ(played, (std::vector<Played>{{233, 46}, {233, 40}, {257, 102}}));
    std::vector<std::string> marks;
    for (int t = 233; t <= 239; ++t) marks.push_back(Mark(t, "whiteF=" + std::to_string(32 * (t - 232))));
    marks.push_back("t=240 whiteF=255");
    marks.push_back("t=240 companionMode=1");
    // From 431 up by 32 and down by 39: 7 a step, clear at 462.
    for (int t = 431; t <= 461; ++t) marks.push_back(Mark(t, "whiteF=" + std::to_string(216 - 7 * (t - 431))));
    marks.push_back("t=462 whiteF=0");
    EXPECT_MARKS(trace, marks);
    for (int t : {241, 430, 463}) EXPECT_TRUE(trace.LinesStartingWith(Mark(t, "whiteF")).empty()) << t;
  }
  {
    SCOPED_TRACE("377");
    PrepareEventWorld();
    MarkDone(326);
    EventTrace trace;
    const std::vector<Played> played = run(377, {105}, 300, trace);
    EXPECT_EQ(played, (std::vector<Played>{{25, 105}, {85, 105}})) << "not at 55, 115 or 175";
    EXPECT_MARKS(trace, {"t=25 AlarmPulse(1)", "t=25 hueTint.targetR=255", "t=25 hueTint.targetAlpha=255",
                         "t=25 hueTint.steps=35", "t=25 hueTint.blendMode=5", "t=40 AlarmPulse(0)",
                         "t=40 hueTint.targetAlpha=0", "t=55 AlarmPulse(1)", "t=175 AlarmPulse(1)",
                         "t=175 bfade=255", "t=175 hueTintUnderEntities=1", "t=175 hueTint.targetR=0",
                         "t=175 hueTint.targetB=74", "t=175 hueTint.targetAlpha=215", "t=175 hueTint.blendMode=11",
                         "t=176 bfade=240"});
    EXPECT_EQ(trace.CountLines("AlarmPulse(1)"), 5);
    EXPECT_EQ(trace.CountLines("AlarmPulse(0)"), 4);
  }
}

// With nobody of the type in the room (a full table refuses the spawns, or
// no such actor stood there), the lookups find none and nothing acts on the
// last slot, which is what a lookup of none answers.
TEST_F(LateBossIntroductions, MissingActorsAreActedOnByNothing) {
  struct Row {
    int id;
    std::function<void()> setUp;
  };
  const Row rows[] = {
      {371, nullptr},
      {377, [] { MarkDone(326); }},
      {379, [] { entityTable[HEROINE_SLOT].facing = 1; }},
      {399, [] { MarkDone(396); }},
      {412, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    PrepareEventWorld();
    // Friendly props that stand still fill every slot a spawn could take.
    for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) PlaceActor(slot, PROP_TYPE, 0, 0).friendly = 1;
    EntityRecord& none = entityTable[NO_ENTITY];
    none = EntityRecord{};
    none.x = 777;
    const EntityRecord kept = none;
    if (row.setUp) row.setUp();
    EventTraceOptions options;
    options.holdPauseFrom = 6;
    EventTrace trace(options);
    StartEvent(row.id);
    RunToTheEnd(trace, row.id, true);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(std::memcmp(&none, &kept, sizeof kept), 0) << "slot 98 untouched";
    EXPECT_EQ(trace.CountLines("(98"), 0);
  }
}

}  // namespace
