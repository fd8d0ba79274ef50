// The town flashback and the town visions, traced through the real director:
// the first fight as the town's growth starts it, the two later fights and
// the homecoming as the boss defeats start them, down to the save loaded
// again; the visions up to the scenes they go on as. Then what a damaged or
// unlucky game must not break: a roster entry that names nobody, a full
// entity table, a stored area outside the map and a save that cannot be
// written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/boss_defeat_sequence.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using TownFlashback = EventTraceTest;


// The town of the test: ground everywhere, arrival marker 6 where the demo
// town has it (x 14656) and a start tile at column 30; area 8 the same
// ground, for the homecoming. A save folder, or a file in its place.
constexpr int kStartTileX = 30 * 64;
void WriteTheTown(const ScratchFolder& scratch, bool saveFolder = true) {
  WriteEventAreaMap(scratch, 5, {{{229, 19}, 176}, {{30, 19}, 34}});
  WriteEventAreaMap(scratch, 8, {});
  if (saveFolder) {
    scratch.Write("save/.keep", "");
  } else {
    scratch.Write("save", "a file where the save folder should be");
  }
}

// Six members in the town, joined by their story events: the roster holds
// members 2..7 (types 1045, 1023, 1024, 1025, 1022, 1038), unless a test
// writes other entries over the first ones.
void JoinSixMembers(std::vector<int> firstEntries = {}) {
  for (int joined : {262, 272, 284, 371, 344}) SetEventFlag(joined);
  const int members[] = {2, 3, 4, 5, 6, 7};
  std::copy(std::begin(members), std::end(members), saveRecord.roster);
  std::copy(firstEntries.begin(), firstEntries.end(), saveRecord.roster);
}

int CountEffects(int type) {
  int n = 0;
  for (int slot = 0; slot < NO_EFFECT; ++slot) n += effectTable[slot].type == type ? 1 : 0;
  return n;
}

// Steps until the running case is about to see step t.
void StepUntilCaseSees(EventTrace& trace, int t) {
  for (int k = 0; k < 2000 && eventId > 0 && eventTime != t; ++k) trace.Step(1);
  ASSERT_EQ(eventTime, t);
}

// The fight's opponent brought down: its hp to 0, and once the defeat has
// begun the heroine's walk before the defeat sequence cut short. True once
// the sequence has started event next.
bool FellOpponent(EventTrace& trace, int type, int next) {
  const int slot = FindPartner(type);
  if (slot < 0) return false;
  entityTable[slot].hp = 0;
  for (int k = 0; k < 60 && eventId != next; ++k) {
    trace.Step(1);
    EntityRecord& e = entityTable[slot];
    if (e.typeCode == type && e.deathCounter > 0 && e.deathCounter < 1000) e.deathCounter = 1000;
  }
  return eventId == next;
}

TEST_F(TownFlashback, TheThreeFightsRunFromTheTownsRosterToTheReloadedSave) {
  ScratchFolder scratch;
  WriteTheTown(scratch);
  JoinSixMembers();
  Heroine().x = 1234.75;
  const int startY = TruncToInt(Heroine().y);
  saveRecord.backgroundId = 7;
  saveSlot = 0;
  EventTrace trace;
  UpdateTownMembers();
  ASSERT_EQ(eventId, 415) << "six members start the flashback";

  // The first fight: entry 0 is type 1045, so entry 1 (1023) is fought.
  trace.StepUntilEnded(1000);
  ASSERT_EQ(eventId, 0);
  EXPECT_EQ(trace.caseSteps().back(), 760);
  EXPECT_MARKS(trace, {"t=1 returnPoint[0]=1234", "t=1 returnPoint[1]=" + std::to_string(startY),
                       "t=1 returnPoint[3]=7", "t=200 currentArea=5", "t=200 flag(415)=1"});
  EXPECT_EQ(trace.LinesStartingWith("t=214 Spawn(1023, ").size(), 1u);
  EXPECT_EQ(trace.LinesStartingWith("t=214 Spawn(1011, ").size(), 1u);
  EXPECT_EQ(trace.LinesStartingWith("t=450 Spawn(1023, ").size(), 1u);
  EXPECT_EQ(trace.CountLines("Spawn(1045"), 0);
  // The watcher turns at 490, walks off from 623 and is gone at 700.
  for (const char* mark : {"t=490 FaceRight(", "t=623 Walk(", "t=700 Walk(", "t=700 Remove("}) {
    EXPECT_EQ(trace.LinesStartingWith(mark).size(), 1u) << mark;
  }
  EXPECT_EQ(trace.LinesStartingWith("t=622 Walk(").size(), 0u);
  EXPECT_EQ(trace.LinesStartingWith("t=214 tCount[3]=").size(), 1u);
  EXPECT_EQ(trace.LinesStartingWith("t=214 tCount[2]=").size(), 1u);
  EXPECT_EQ(GetEventFlag(415), 1);
  EXPECT_EQ(Heroine().typeCode, 1013);
  EXPECT_EQ(saveRecord.chapter, 1);
  EXPECT_EQ(bossBattle, 1) << "the fight against the opponent of 450";

  ASSERT_TRUE(FellOpponent(trace, 1023, 416));
  trace.StepUntilEnded(400);
  EXPECT_EQ(trace.caseSteps().back(), 295);
  EXPECT_EQ(trace.LinesStartingWith("t=214 Spawn(1024, ").size(), 1u) << "entry 2";

  ASSERT_TRUE(FellOpponent(trace, 1024, 417));
  trace.StepUntilEnded(400);
  EXPECT_EQ(trace.LinesStartingWith("t=214 Spawn(1022, ").size(), 1u) << "entry 4";
  EXPECT_EQ(GetEventFlag(416), 1);
  EXPECT_EQ(GetEventFlag(417), 1);

  ASSERT_TRUE(FellOpponent(trace, 1022, 418));
  trace.StepUntilEnded(700);
  EXPECT_EQ(trace.caseSteps().back(), 600) << "the world reset ended it";
  // The world rules load the auto save at the fifth frame after the reset.
  trace.Step(5);
  EXPECT_EQ(saveSlot, 0);
  EXPECT_EQ(currentArea, 8);
  EXPECT_EQ(Heroine().typeCode, 1);
  EXPECT_EQ(Heroine().x, 1234);
  EXPECT_NEAR(Heroine().y, startY, 20) << "less the fall of the step";
  EXPECT_EQ(saveRecord.backgroundId, 7);
  EXPECT_EQ(GetEventFlag(415), 2);
  EXPECT_EQ(GetEventFlag(418), 1);
  EXPECT_EQ(saveRecord.chapter, 5);
  EXPECT_EQ(eventId, 0);

  // With the flashback behind her a boss falls the ordinary way: its
  // sequence runs on its slot instead of freeing it and starting a fight.
  const int boss = SpawnEntity(1023, TruncToInt(Heroine().x) + 300, startY, 4);
  ASSERT_GE(boss, 4);
  entityTable[boss].boss = 2;
  entityTable[boss].active = 1;
  entityTable[boss].hp = 0;
  bool ordinarySequence = false;
  for (int k = 0; k < 40; ++k) {
    trace.Step(1);
    EntityRecord& e = entityTable[boss];
    if (e.typeCode == 1023 && e.deathCounter > 0 && e.deathCounter < 1000) e.deathCounter = 1000;
    ordinarySequence = ordinarySequence || (e.typeCode == 1023 && e.deathCounter > 1001);
    EXPECT_FALSE(eventId >= 416 && eventId <= 418) << eventId;
  }
  EXPECT_TRUE(ordinarySequence);
}

// The first fight's case, watched right after it ran (before the entities
// step): the opponent's x and state, the heroine's attack.
struct Look {
  int t;
  double shake;  // the opponent's x after the case less before it
  int hitStun, stagger, defeat, atkF, attackFlag;
};
std::vector<Look> looks;
void WatchedFirstFight(int t) {
  const double before = EntityView(tCount[3]).x;
  FirstFlashbackFight(t);
  const EntityRecord& opponent = EntityView(tCount[3]);
  looks.push_back({t, opponent.x - before, opponent.hitStun, opponent.staggerTimer, opponent.defeat, Heroine().atkF,
                   Heroine().attackFlag});
}
const Look* LookAt(int t) {
  for (const Look& look : looks) {
    if (look.t == t) return &look;
  }
  ADD_FAILURE() << "the case did not run t " << t;
  return nullptr;
}

TEST_F(TownFlashback, TheFirstFightsComboShakesHitsAndFellsTheOpponentThenDebrisFlies) {
  ScratchFolder scratch;
  WriteTheTown(scratch);
  JoinSixMembers({3});  // entry 0 is type 1023 itself
  looks.clear();
  EventTrace trace;
  trace.SetCase(415, WatchedFirstFight);
  StartEvent(415);
  StepUntilCaseSees(trace, 239);
  const int opponent = tCount[3];
  ASSERT_EQ(EntityView(opponent).typeCode, 1023);
  EXPECT_EQ(EntityView(opponent).boss, 2);
  EXPECT_EQ(EntityView(opponent).solid, 0);
  EXPECT_EQ(EntityView(opponent).facing, 0);
  EXPECT_EQ(EntityView(tCount[2]).typeCode, 1011);
  EXPECT_EQ(EntityView(tCount[2]).boss, 2);
  StepUntilCaseSees(trace, 302);
  // Shakes 240..300: left by 5 on steps with t mod 6 above 2, else right.
  for (int t = 239; t <= 301; ++t) {
    const Look* look = LookAt(t);
    if (look == nullptr) break;
    const double shake = t < 240 || t > 300 ? 0 : t % 6 > 2 ? -5 : 5;
    EXPECT_EQ(look->shake, shake) << "t " << t;
  }
  struct Blow {
    int t, atkF, hitStun, stagger, defeat;
  };
  const Blow blows[] = {{240, 601, 20, 24, 0}, {260, 701, 20, 24, 0}, {280, 801, 20, 24, 0}, {300, 901, -1, 14, 1}};
  for (const Blow& blow : blows) {
    const Look* look = LookAt(blow.t);
    if (look == nullptr) continue;
    EXPECT_EQ(look->atkF, blow.atkF) << "t " << blow.t;
    EXPECT_EQ(look->attackFlag, 1) << "t " << blow.t;
    if (blow.hitStun >= 0) {
      EXPECT_EQ(look->hitStun, blow.hitStun) << "t " << blow.t;
    }
    EXPECT_EQ(look->stagger, blow.stagger) << "t " << blow.t;
    EXPECT_EQ(look->defeat, blow.defeat) << "t " << blow.t;
  }
  if (const Look* look = LookAt(299)) {
    EXPECT_EQ(look->defeat, 0);
  }
  int sparks = 0;
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    const EffectRecord& fx = effectTable[slot];
    sparks += fx.type == 38 && fx.visual == 55 && fx.owner == opponent && fx.layer == 4 ? 1 : 0;
  }
  EXPECT_EQ(sparks, 4) << "a spark off the opponent at each blow";

  // The debris of 450: the draws in the order size, angle, speed, five times.
  StepUntilCaseSees(trace, 450);
  const int r1[] = {0, 10, 5, 3, 7};
  const int spread[] = {0, 72, 10, 20, 30};
  const int pace[] = {0, 70, 35, 1, 2};
  ClearRandomIntQueue();
  for (int k = 0; k < 5; ++k) {
    QueueRandomIntResult(r1[k]);
    QueueRandomIntResult(spread[k]);
    QueueRandomIntResult(pace[k]);
  }
  // Only what this step spawns counts: the defeat at 300 left pieces too.
  std::vector<int> typeBefore(NO_EFFECT);
  for (int slot = 0; slot < NO_EFFECT; ++slot) typeBefore[slot] = effectTable[slot].type;
  trace.Step(1);
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  const int back = FindPartner(1023);
  ASSERT_GE(back, 4);
  std::vector<const EffectRecord*> debris;
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    const EffectRecord& fx = effectTable[slot];
    if (fx.type == 21 && typeBefore[slot] != 21) debris.push_back(&fx);
  }
  ASSERT_EQ(debris.size(), 5u);
  const double spriteSize = EntityView(back).spriteSize;
  for (int k = 0; k < 5; ++k) {
    bool found = false;
    for (const EffectRecord* fx : debris) {
      if (fx->angle != 72 * k + spread[k]) continue;
      found = true;
      EXPECT_DOUBLE_EQ(fx->size, (2 + 0.1 * r1[k]) * spriteSize / 192 * 1.33) << k;
      EXPECT_DOUBLE_EQ(fx->speed, 5 + 0.1 * pace[k]) << k;
      EXPECT_EQ(fx->owner, -1);
      EXPECT_EQ(fx->visual, 97);
      EXPECT_EQ(fx->layer, 1);
      EXPECT_EQ(fx->pattern, 99997);
      EXPECT_EQ(fx->paramC, 1);
    }
    EXPECT_TRUE(found) << "the piece at angle " << 72 * k + spread[k];
  }
}

// The veil after each listed step, with the veil drawn between steps (the
// drawing resets a value below 0).
struct VeilCase {
  const char* what;
  int id;
  int enteredAt;  // eventTime written by a defeat sequence; -1: StartEvent
  int steps;
  std::vector<ChainStep> veil;
};

TEST_F(TownFlashback, EachSceneDrawsItsVeilStepByStep) {
  const VeilCase cases[] = {
      {"415: up by 10, down by 12 without a floor",
       415,
       -1,
       340,
       {{415, 31, 10}, {415, 56, 255}, {415, 181, 255}, {415, 215, 243}, {415, 216, 241}, {415, 335, 3},
        {415, 336, 1}, {415, 337, -1}, {415, 338, -2}}},
      {"416: up by 20, down by 22",
       416,
       0,
       300,
       {{416, 31, 20}, {416, 42, 240}, {416, 43, 255}, {416, 191, 255}, {416, 215, 233}, {416, 295, 73}}},
      {"417 as 416", 417, 0, 300, {{417, 43, 255}, {417, 215, 233}, {417, 295, 73}}},
      {"418: up by 10 above 480, past 255", 418, 0, 540, {{418, 480, 0}, {418, 481, 10}, {418, 506, 260}}},
      {"419: down 15 from 235 before up 10, up 12 more from 371 but not on the chain step",
       419,
       -1,
       480,
       {{419, 31, 10}, {419, 56, 255}, {419, 235, 250}, {419, 284, 5}, {419, 285, 0}, {419, 286, -5},
        {419, 371, 7}, {419, 407, 255}, {419, 470, 255}, {419, 471, 250}}},
      {"420: up by 10 above 200, past 255", 420, -1, 300, {{420, 200, 0}, {420, 201, 10}, {420, 226, 260}}},
  };
  for (const VeilCase& c : cases) {
    SCOPED_TRACE(c.what);
    PrepareEventWorld();
    ScratchFolder scratch;
    WriteTheTown(scratch);
    JoinSixMembers();
    SetEventFlag(411);  // 419's start needs it
    if (c.enteredAt >= 0) saveRecord.eventFlags[415 - 256] = 1;
    bfade = 0;
    EventTrace trace;
    if (c.enteredAt < 0) {
      StartEvent(c.id);
    } else {
      eventId = c.id;
      eventTime = c.enteredAt;
    }
    ASSERT_EQ(eventId, c.id);
    const std::vector<ChainStep> steps = RunWithVeilDrawn(trace, c.steps, nullptr);
    for (const ChainStep& v : c.veil) EXPECT_EQ(VeilOn(steps, v.id, v.t), v.bfade) << v.id << " t " << v.t;
    eventId = 0;
  }
}

// The t of the first step event id ran, or -1.
int FirstStepOf(const std::vector<ChainStep>& steps, int id) {
  for (const ChainStep& s : steps) {
    if (s.id == id) return s.t;
  }
  return -1;
}

TEST_F(TownFlashback, TheVisionsGoOnAsTheirScenes) {
  ScratchFolder scratch;
  WriteTheTown(scratch);
  SetEventFlag(411);
  {
    EventTrace trace;
    StartEvent(419);
    ASSERT_EQ(eventId, 419);
    const std::vector<ChainStep> steps = RunWithVeilDrawn(trace, 480, nullptr);
    EXPECT_MARKS(trace, {"t=200 MoveToAreaMarker(5, 6)", "t=210 StartChat(46000)", "t=340 StartChat(46001)",
                         "t=470 Walk(0, 1)", "t=471 ChainTo(135, 0)", "t=471 eventId=135"});
    EXPECT_EQ(trace.LinesStartingWith("t=471 Walk").size(), 0u) << "no walk on the chain step";
    EXPECT_EQ(FirstStepOf(steps, 135), 1) << "the chain wrote 0; the walk's case sees 1";
    EXPECT_EQ(GetEventFlag(419), 0) << "the walk marks it, later";
    eventId = 0;
  }
  PrepareEventWorld();
  {
    EventTrace trace;
    StartEvent(420);
    ASSERT_EQ(eventId, 420);
    const std::vector<ChainStep> steps = RunWithVeilDrawn(trace, 310, nullptr);
    EXPECT_MARKS(trace, {"t=1 DismissEnemies(2)", "t=120 StartChat(46005)", "t=180 StartChat(46006)",
                         "t=301 ChainTo(137, 0)", "t=301 eventId=137"});
    EXPECT_EQ(trace.LinesStartingWith("t=301 flag(420)=1").size(), 1u) << "flagged on the chain step";
    EXPECT_EQ(trace.LinesStartingWith("t=1 Spawn(1020, ").size(), 1u);
    EXPECT_EQ(trace.LinesStartingWith("t=1 Spawn(1013, ").size(), 1u);
    EXPECT_EQ(FirstStepOf(steps, 137), 1);
    EXPECT_EQ(FindPartner(1013) >= 0 && FindPartner(1020) >= 0, true) << "the two go on into the parting";
  }
}

// A roster entry that names nobody leaves the fight without an opponent:
// nothing is spawned for it, no spark or debris, nothing read outside the
// cast (the sanitizers watch).
TEST_F(TownFlashback, AnEntryThatNamesNobodyGivesNoOpponent) {
  struct Entries {
    const char* what;
    std::vector<int> first;
  };
  const Entries cases[] = {
      {"entry 0 empty", {0}},
      {"entry 0 beyond the roster's members", {49}},
      {"entry 0 below 0", {-7}},
      {"entry 0 a member the cast has no type for", {40}},
      {"entry 0 type 1045 and entry 1 empty", {2, 0}},
  };
  for (const Entries& c : cases) {
    SCOPED_TRACE(c.what);
    PrepareEventWorld();
    ScratchFolder scratch;
    WriteTheTown(scratch);
    JoinSixMembers(c.first);
    EventTrace trace;
    StartEvent(415);
    StepUntilCaseSees(trace, 500);
    EXPECT_EQ(tCount[3], -1);
    EXPECT_EQ(EntityView(tCount[2]).typeCode, 1011) << "the watcher comes all the same";
    EXPECT_EQ(trace.CountLines("Spawn("), 1) << "only the watcher";
    EXPECT_EQ(CountEffects(38), 0) << "no sparks";
    EXPECT_EQ(CountEffects(21), 0) << "no debris";
    EXPECT_EQ(Heroine().atkF, 0) << "the combo ran, reset at 350";
    eventId = 0;
  }
}

TEST_F(TownFlashback, AFullEntityTableGivesNoOpponentAndNoWatcher) {
  ScratchFolder scratch;
  WriteTheTown(scratch);
  JoinSixMembers();
  EventTrace trace;
  StartEvent(415);
  StepUntilCaseSees(trace, 214);
  // Props stay through the town's clearing: every slot a spawn may take.
  for (int slot = 4; slot <= 96; ++slot) {
    entityTable[slot] = EntityRecord{};
    entityTable[slot].typeCode = PROP_TYPE;
    entityTable[slot].x = -100000;
  }
  trace.StepUntilEnded(600);
  EXPECT_EQ(trace.caseSteps().back(), 760);
  EXPECT_EQ(tCount[3], -1);
  EXPECT_EQ(tCount[2], -1);
  EXPECT_EQ(trace.LinesStartingWith("t=214 Spawn(1023, ").size(), 1u);
  int failedSpawns = 0;
  for (const std::string& line : trace.lines()) {
    failedSpawns += line.find(" Spawn(") != std::string::npos && line.find(") = -1") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(failedSpawns, 3) << "the opponent, the watcher and the opponent of 450";
  EXPECT_EQ(CountEffects(38), 0);
  EXPECT_EQ(CountEffects(21), 0);
  EXPECT_EQ(entityTable[HEROINE_SLOT].typeCode, 1013);
}

TEST_F(TownFlashback, AStoredAreaOutsideTheMapKeepsHerInTheTownOnItsStartTile) {
  ScratchFolder scratch;
  WriteTheTown(scratch);
  currentArea = 5;
  LoadArea(5);
  saveRecord.backgroundId = 11;
  saveRecord.eventFlags[415 - 256] = 1;
  const int returnPoint[] = {5000, 1000, 20, 3};
  std::copy(std::begin(returnPoint), std::end(returnPoint), saveRecord.returnPoint);
  EventTrace trace;
  eventId = 418;
  eventTime = 550;
  trace.Step(1);
  EXPECT_EQ(currentArea, 5);
  EXPECT_EQ(Heroine().x, kStartTileX);
  EXPECT_EQ(saveRecord.backgroundId, 11);
  EXPECT_EQ(Heroine().typeCode, 1);
  EXPECT_EQ(GetEventFlag(415), 2);
  EXPECT_EQ(saveRecord.chapter, 5);
  EXPECT_EQ(eventId, 418) << "the scene goes on";
}

TEST_F(TownFlashback, ASaveThatCannotBeWrittenEndsTheSceneAndPlayGoesOn) {
  ScratchFolder scratch;
  WriteTheTown(scratch, false);
  saveRecord.eventFlags[415 - 256] = 2;
  Heroine().x = 777;
  bfade = 1200;
  EventTrace trace;
  eventId = 418;
  eventTime = 600;
  trace.Step(1);
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(GetEventFlag(418), 1);
  EXPECT_EQ(autoSave, 0);
  EXPECT_EQ(loadSaveOnStart, 0);
  EXPECT_EQ(bfade, 0) << "the veil lifted";
  EXPECT_GT(modeTimer, 5) << "no world reset";
  trace.Step(10);
  EXPECT_EQ(Heroine().x, 777) << "still where she was";
  EXPECT_EQ(GetEventFlag(415), 2);
  EXPECT_EQ(eventId, 0);
}

}  // namespace
