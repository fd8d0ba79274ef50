// The ambushes and the actors who pass, and the visitors who beam in,
// traced through the real director from a world that meets each start:
// the ambush rows on both facings, the falling prop with and without its
// visitor (and with a full table), the two meetings with 1012, the visit
// rows with their arrivals, departures, frees and to-dos, the talk-only
// hint and the visitor on a tile column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "story_test_support.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using AmbushesAndVisits = EventTraceTest;


// The slots 4..98 that hold the type.
std::vector<int> SlotsOf(int type) {
  // The slots come out in ascending order, and callers lean on that: they pair the results with a
  // row's spawns by index or take the last one as the newest. The list is a snapshot, so it has to
  // be asked for again after any step that may spawn or free.
  std::vector<int> slots;
  for (int slot = 4; slot < ENTITY_SLOTS; ++slot) {
    if (entityTable[slot].typeCode == type) slots.push_back(slot);
  }
  return slots;
}

// Writes the record straight into the table without a spawn, so the case picks the exact slot and
// no Spawn line is expected for it. The whole record is reset first, so nothing of a former
// occupant survives, and the actor stands at the heroine's height.
void Put(int slot, int type, double x) {
  EntityRecord& e = entityTable[slot];
  e = EntityRecord{};
  e.typeCode = type;
  e.x = x;
  e.y = Heroine().y;
  e.hp = 10;
}

// Every spawnable slot taken by a prop of the room.
void FillTheTable() {
  // That makes 93 props. Slots 97 and 98 stay as they were, and the cases about a missing actor
  // compare slot 98 before and after the run.
  for (int slot = 4; slot <= 96; ++slot) Put(slot, 1099, 3000);
}

// The trace line of a spawn at step t, at (x, y) truncated, into slot.
std::string SpawnLine(int t, int type, double x, double y, int slot) {
  // Coordinates are cut toward zero, not rounded down: -170.24 becomes -170. The fourth argument
  // is fixed at 4, so a spawn with another value there would not match the line.
  return "t=" + std::to_string(t) + " Spawn(" + std::to_string(type) + ", " +
         std::to_string(static_cast<long long>(std::trunc(x))) + ", " +
         std::to_string(static_cast<long long>(std::trunc(y))) + ", 4) = " + std::to_string(slot);
}

// Starts the event and asserts it is running.
void Start(int id) {
  // A failed ASSERT leaves only this helper, not the test that called it, so the calling case
  // still goes on to its own checks.
  StartEvent(id);
  ASSERT_EQ(eventId, id) << "its start refused";
}

// The beam timer as the case set it on this step (the entity step of the
// same step may have counted it on by one).
bool InBeamFrom(const EntityRecord& e, int set) { return e.teleportTimer == set || e.teleportTimer == set + 1; }

// Steps until the case has run step n.
void StepTo(EventTrace& trace, int n) {
  // Stops at the first step at or past n, since timelines can jump: going from 60 to 125, a call
  // for 100 would stop at 125. It does nothing when n has already run, and gives up once the event
  // ends or after 3000 steps, so callers that need the exact step check it themselves.
  for (int i = 0; i < 3000 && eventId > 0 && (trace.caseSteps().empty() || trace.caseSteps().back() < n); ++i) {
    trace.Step(1);
  }
}

// ---- the ambushes ----

struct AmbushSpawnSeen {
  int type;
  double d;  // in front of her
  int id;    // the variant it must have (0 when left as spawned)
};
// The spawns are listed in the order of the slots they take, because the case pairs them by index
// with the ascending result of SlotsOf. All spawns of one row share one type, as only the first
// one's type is looked up.
struct AmbushRow {
  int event;
  int cameraRight;  // eventCameraX + camX when she faces right
  int cameraLeft;
  std::vector<AmbushSpawnSeen> spawns;
};

const AmbushRow kAmbushRows[] = {
    {385, 152, -152, {{1144, 1216, 0}}},
    {386, 1216, 1216, {{1144, 1216, 1}}},
    {387, 152, -152, {{1144, 1216, 2}}},
    {413, 1216, 1216, {{1127, 896, 1}, {1127, 992, 0}}},
    {414, 1216, 1216, {{1126, 960, 2}, {1126, 768, 1}, {1126, 864, 0}}},
};

TEST_F(AmbushesAndVisits, EachAmbushSpawnsAimsTheCameraAndHandsOverToTheFightAt80) {
  for (const AmbushRow& row : kAmbushRows) {
    for (int facing : {1, 0}) {
      SCOPED_TRACE(std::to_string(row.event) + (facing ? " facing right" : " facing left"));
      // The world is rebuilt for each facing as well as each row: the pass before has left its
      // event's flag at 1 and bossBattle at 1.
      PrepareEventWorld();
      Heroine().facing = facing;
      // A scrolled camera makes the check of eventCameraX + camX tell a screen position from a
      // world one. With camX at -300, the expected 152 stands for an eventCameraX of 452.
      camX = -300;
      // Enemies of the room: 387 clears them all before its own.
      for (int slot : {4, 9, 40, 98}) Put(slot, 1099, 2000);
      EventTrace trace;
      Start(row.event);
      trace.Step(1);
      // Her place is read between step 0 and step 1 because she walks on each of the steps 0..49.
      // The spawns of step 1 are measured from where she stood before it, so a later reading would
      // be off by her walk.
      const double hx = Heroine().x;
      const double hy = Heroine().y;
      trace.Step(1);  // step 1
      if (row.event == 387) {
        EXPECT_TRUE(SlotsOf(1099).empty()) << "slots 4..98 emptied before the spawn";
      } else {
        // The four props put in before the start must all still be there, which shows that the
        // clearing belongs to 387 alone among these rows.
        EXPECT_EQ(SlotsOf(1099).size(), 4u);
      }
      const std::vector<int> spawned = SlotsOf(row.spawns[0].type);
      ASSERT_EQ(spawned.size(), row.spawns.size());
      for (std::size_t i = 0; i < spawned.size(); ++i) {
        const EntityRecord& e = entityTable[spawned[i]];
        const AmbushSpawnSeen& want = row.spawns[i];
        // Where it was put (the entity step of that step moves it on).
        EXPECT_EQ(trace.CountLines(SpawnLine(1, want.type, facing ? hx + want.d : hx - want.d, hy + 64, spawned[i])), 1)
            << i;
        EXPECT_EQ(e.boss, 1) << i;
        EXPECT_EQ(e.id, want.id) << i;
      }
      EXPECT_EQ(eventCameraX + camX, facing ? row.cameraRight : row.cameraLeft);
      trace.StepUntilEnded(200);
      EXPECT_EQ(trace.caseSteps().back(), 80);
      // The leading space keeps the text from matching a longer call name that merely ends in
      // Walk.
      EXPECT_EQ(trace.CountLines(" Walk(0, 1)"), 50) << "steps 0..49";
      EXPECT_MARKS(trace, {"t=80 EndEvent()", "t=80 StartBossBattle(0)"});
      EXPECT_EQ(trace.CountLines("PlayMusic"), 0) << "no music change";
      EXPECT_EQ(eventId, 0);
      EXPECT_EQ(bossBattle, 1);
      EXPECT_EQ(FlagOf(row.event), 1);
      // The end gives the event's camera target back as -1, and the fight's lock takes over,
      // worked out from the scroll at that moment: with camX at -300 it would be 940.
      EXPECT_EQ(eventCameraX, -1);
      EXPECT_EQ(cameraLockX, 640 - camX);
    }
  }
}

// ---- 388: the falling prop ----

TEST_F(AmbushesAndVisits, TheVisitorBehindThePropComesOnlyAfterEvent256) {
  for (bool met : {true, false}) {
    SCOPED_TRACE(met ? "256 done" : "256 not done");
    PrepareEventWorld();
    // 261 is set in both passes so that the event can start; 256 is the only difference between
    // them, so whatever differs in the trace comes from it.
    Flag({261});
    if (met) Flag({256});
    EventTrace trace;
    Start(388);
    trace.StepUntilEnded(3000);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(FlagOf(388), 1);
    EXPECT_EQ(trace.caseSteps().back(), 555) << "ends on the first step above 554";
    EXPECT_EQ(trace.CountLines("t=123 Spawn(1009,"), met ? 1 : 0);
    EXPECT_EQ(trace.CountLines("StartChat(27)"), met ? 1 : 0);
    EXPECT_EQ(trace.CountLines("t=520 StartChat(28)"), 1);
    EXPECT_TRUE(SlotsOf(1009).empty()) << "the visitor is gone at the end";
    const std::vector<int>& steps = trace.caseSteps();
    // The list holds the case steps in the order they ran, so the entry after 186 is where the
    // scene went next: 187 when it simply counts on, 443 when it jumps. As the scene runs on to
    // 555, 186 is not the last entry.
    const auto at186 = std::find(steps.begin(), steps.end(), 186);
    ASSERT_NE(at186, steps.end());
    EXPECT_EQ(*(at186 + 1), met ? 187 : 443) << "without the visitor the scene jumps to its last part";
    if (met) {
      EXPECT_EQ(trace.CountLines("t=215 Emote(4, "), 1);
      EXPECT_EQ(trace.CountLines("t=445 EmoteCompanion(1, -70)"), 1);
    }
  }
}

TEST_F(AmbushesAndVisits, ThePropThrowsSixPiecesOfDebrisDrawnInOrder) {
  Flag({261, 256});
  EventTrace trace;
  Start(388);
  // The numbers are queued only after step 80, since a random draw in any earlier step would take
  // them from the front of the queue and shift every piece.
  trace.Step(81);  // steps 0..80
  // Each piece draws r1, its angle, r2, in this order.
  for (int k = 0; k < 6; ++k) {
    // For k = 2 the draws are 2, 25 and 14. They must give a size of 2.2 x 128/192 x 1.45, about
    // 2.127, an angle of 240 + 25 = 265 and a speed of 5 + 1.4 = 6.4.
    QueueRandomIntResult(k);           // r1
    QueueRandomIntResult(10 * k + 5);  // angle's part
    QueueRandomIntResult(7 * k);       // r2
  }
  trace.Step(1);  // step 81
  const std::vector<int> props = SlotsOf(1017);
  ASSERT_EQ(props.size(), 1u);
  const EntityRecord& prop = entityTable[props[0]];
  EXPECT_EQ(prop.active, 1);
  EXPECT_EQ(prop.aiValues[0], 12);
  EXPECT_EQ(prop.x, 736 - camX);
  std::vector<const EffectRecord*> debris;
  for (int i = 0; i < EFFECT_SLOTS; ++i) {
    // Type and pattern together pick out the pieces. They are collected by effect slot, so the
    // checks below also require that the pieces took their slots in the order they were drawn.
    if (effectTable[i].type == 21 && effectTable[i].pattern == 99997) debris.push_back(&effectTable[i]);
  }
  ASSERT_EQ(debris.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const EffectRecord& d = *debris[k];
    EXPECT_EQ(d.owner, -1);
    EXPECT_EQ(d.visual, 97);
    EXPECT_EQ(d.layer, 0);
    EXPECT_EQ(d.paramC, 1);
    // The prop's size as spawned (128; its own step sets its size later).
    EXPECT_DOUBLE_EQ(d.size, (2 + 0.1 * k) * (128.0 / 192) * 1.45);
    // The second draw turns the heading, the third sets the speed.
    EXPECT_DOUBLE_EQ(d.angle, 120 * k + 10 * k + 5);
    EXPECT_DOUBLE_EQ(d.speed, 5 + 0.1 * (7 * k));
  }
  // All 18 queued numbers, three for each of six pieces, were used up within step 81.
  EXPECT_EQ(QueuedRandomIntResults(), 0);
}

TEST_F(AmbushesAndVisits, AFullTableGetsNoPropAndNoDebris) {
  // 256 is set so that the visitor would be due as well; with the table full, neither the prop nor
  // the visitor finds a slot, and the scene must still reach its end.
  Flag({261, 256});
  FillTheTable();
  EventTrace trace;
  Start(388);
  // Runs steps 0..81, so the step that would throw the debris is included.
  trace.Step(82);
  EXPECT_TRUE(SlotsOf(1017).empty());
  for (int i = 0; i < EFFECT_SLOTS; ++i) EXPECT_NE(effectTable[i].pattern, 99997) << i;
  trace.StepUntilEnded(3000);
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(FlagOf(388), 1);
  EXPECT_EQ(Heroine().facing, 1) << "she turned toward no visitor";
}

// ---- 395 ----

TEST_F(AmbushesAndVisits, TheTwoWalkersPassAndAreGoneAt318) {
  Flag({621});
  EventTrace trace;
  Start(395);
  trace.Step(1);
  // Taken after step 0 and before step 1, the step in which both walkers are placed relative to
  // her.
  const double hx = Heroine().x;
  trace.Step(1);
  const std::vector<int> a = SlotsOf(1036);
  const std::vector<int> b = SlotsOf(1022);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  // The distance is counted from her in the world, but the height is a screen height of 272 turned
  // into a world one by taking camY off.
  EXPECT_EQ(trace.CountLines(SpawnLine(1, 1036, hx + 1152, 272 - camY, a[0])), 1);
  EXPECT_EQ(trace.CountLines(SpawnLine(1, 1022, hx + 1008, 272 - camY, b[0])), 1);
  EXPECT_EQ(entityTable[a[0]].id, 1);
  EXPECT_EQ(entityTable[a[0]].facing, 1);
  EXPECT_EQ(entityTable[b[0]].facing, 0);
  trace.StepUntilEnded(2000);
  EXPECT_EQ(trace.caseSteps().back(), 318);
  // The walk is logged once a step from 151 to 318, the last step included, which makes 168 lines.
  EXPECT_EQ(trace.CountLines(" Walk(" + std::to_string(a[0]) + ", 0.84)"), 318 - 150) << "151..318";
  EXPECT_MARKS(trace, {"t=120 StartChat(34100)", "t=298 StartChat(34101)", "t=318 EndEvent()"});
  EXPECT_TRUE(SlotsOf(1036).empty());
  EXPECT_TRUE(SlotsOf(1022).empty());
}

// ---- 365 and 366 ----

TEST_F(AmbushesAndVisits, TheFollowerArrivesAtOnceWhenNearAndIsBroughtForwardWhenFar) {
  struct Case {
    const char* what;
    double offset;     // from her, put there before step 110
    bool brought;      // moved 928 in front of her at 110 (she has turned to it)
  };
  // The two offsets fall on either side of the reach of 150. The far one is also behind her, so
  // that case covers her turn and the move to her new front.
  for (const Case& c : {Case{"within 150", 100, false}, Case{"1200 away", -1200, true}}) {
    SCOPED_TRACE(c.what);
    PrepareEventWorld();
    Flag({343});
    // The to-do is cleared first, so finding 20 listed at the end shows that this event added it.
    saveRecord.todo[0] = 0;
    EventTrace trace;
    Start(365);
    trace.Step(2);
    const std::vector<int> m = SlotsOf(1012);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(entityTable[m[0]].active, 1);
    // With the two steps before, this makes 110 steps, 0..109. The walker is then moved by hand
    // just before step 110, the one that measures the distance.
    trace.Step(108);  // to step 109
    entityTable[m[0]].x = Heroine().x + c.offset;
    const double hx = Heroine().x;
    trace.Step(1);  // step 110
    if (c.brought) {
      EXPECT_EQ(Heroine().facing, 0) << "she faces the walker behind her";
      // She now faces left, so 928 in front of her means hx - 928. The tolerance leaves room for
      // the walker's own movement within the same step.
      EXPECT_NEAR(entityTable[m[0]].x, hx - 928, 16);
      EXPECT_EQ(trace.caseSteps().back(), 110);
      trace.Step(1);
      EXPECT_EQ(trace.caseSteps().back(), 111) << "still walking";
    } else {
      trace.Step(1);
      EXPECT_EQ(trace.caseSteps().back(), 10001) << "arrived at once";
    }
    // Puts the walker within reach in both cases, so the far one also arrives and the scene can go
    // on to the talk at 10060.
    entityTable[m[0]].x = Heroine().x + 60;
    trace.StepUntilEnded(2000);
    EXPECT_MARKS(trace, {"t=10060 StartChat(49)", "t=10290 EndEvent()"});
    EXPECT_TRUE(Listed(20));
    EXPECT_EQ(FlagOf(365), 1);
  }
}

TEST_F(AmbushesAndVisits, TheRunnerJumpsTo124WhenNearAndFrom170To226) {
  Flag({345});
  // The to-do stands in the list beforehand; otherwise its absence at the end would prove nothing.
  saveRecord.todo[0] = 20;
  EventTrace trace;
  Start(366);
  trace.Step(2);
  const std::vector<int> n = SlotsOf(1012);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(entityTable[n[0]].boss, 2);
  // 160 to the left of the view's left edge, given in world coordinates and cut to a whole number.
  EXPECT_EQ(entityTable[n[0]].x, std::trunc(-160 - camX));
  trace.Step(58);  // to step 59: it still walks
  EXPECT_EQ(trace.caseSteps().back(), 59);
  // 150 is the edge of the reach and still counts as near.
  entityTable[n[0]].x = Heroine().x - 150;
  trace.Step(2);
  // This is a reference and not a copy, so it also shows the steps added by the run to the end
  // below. The jump sets the counter to 124 and it counts on before the next step, which is why
  // 125 follows 60 and 124 itself is not in the list.
  const std::vector<int>& steps = trace.caseSteps();
  EXPECT_EQ(steps[steps.size() - 2], 60);
  EXPECT_EQ(steps.back(), 125) << "reached her: the scene went on at 124";
  trace.StepUntilEnded(2000);
  const auto at170 = std::find(steps.begin(), steps.end(), 170);
  ASSERT_NE(at170, steps.end());
  EXPECT_EQ(*(at170 + 1), 226);
  EXPECT_EQ(steps.back(), 535);
  EXPECT_EQ(trace.CountLines("t=310 Jump("), 1);
  EXPECT_TRUE(SlotsOf(1012).empty());
  EXPECT_FALSE(Listed(20));
  EXPECT_EQ(bossBattle, 0) << "no battle follows";
}

TEST_F(AmbushesAndVisits, TheMeetingsWithoutTheirWalkerActOnNobody) {
  for (int id : {365, 366}) {
    SCOPED_TRACE(id);
    PrepareEventWorld();
    Flag({343, 345});
    FillTheTable();
    // A copy of slot 98 from before the start. The bytes are compared afterwards, so a write to
    // any field on behalf of the missing walker would show.
    const EntityRecord none = entityTable[98];
    EventTrace trace;
    Start(id);
    for (int f = 0; f < 300 && eventId > 0; ++f) trace.Step(1);
    EXPECT_EQ(trace.CountLines("CatchUpWalker"), 0);
    EXPECT_EQ(std::memcmp(&entityTable[98], &none, sizeof none), 0) << "the none slot untouched";
    // 366 clears the room's actors, while 365 leaves all 93 props of the full table standing.
    EXPECT_EQ(SlotsOf(1099).size(), id == 366 ? 0u : 93u);
  }
}

// ---- the beam-in visits ----

struct ArrivalSeen {
  int type;
  // Offsets from her in the world, not mirrored by her facing: a negative dx is always to the left
  // of her.
  double dx, dy;
  int facing;
  // -1 means the value is not checked.
  int id;
  int active;
};
// The three vectors after the arrivals run parallel to them, one entry for each visitor in the
// same order. They are read by the same index, so a new visitor needs an entry in each.
struct VisitRow {
  int event;
  std::vector<int> flags;
  std::vector<ArrivalSeen> arrivals;  // in spawn order
  std::vector<int> arrivalSteps;
  std::vector<int> departureSteps;  // by arrival
  std::vector<int> departureAtkF;
  int endStep;
};

const VisitRow kVisitRows[] = {
    {376, {312, 330}, {{1018, 128, 0, 0, -1, 1}, {1020, -128, 0, 1, -1, 0}}, {100, 116}, {345, 550}, {801, 101}, 670},
    {390, {271}, {{1023, 128, 0, 0, -1, 1}}, {100}, {245}, {201}, 350},
    {391, {312}, {{1046, -128, 22, 1, 1, 1}, {1046, -170.24, -40, 1, -1, 0}}, {100, 118}, {245, 245}, {201, 201}, 340},
    {392, {347}, {{1046, 134.4, 25, 0, -1, 1}, {1046, 176.64, -42, 0, 1, 0}}, {100, 118}, {245, 245}, {201, 201}, 340},
};

TEST_F(AmbushesAndVisits, EachVisitorArrivesInABeamsTailAndLeavesInABeamOfItsOwn) {
  for (const VisitRow& row : kVisitRows) {
    SCOPED_TRACE(row.event);
    PrepareEventWorld();
    for (int f : row.flags) Flag({f});
    EventTrace trace;
    Start(row.event);
    std::vector<int> slots;
    for (std::size_t i = 0; i < row.arrivals.size(); ++i) {
      // Stops one step short of the arrival, so her place is read just before the step that
      // measures the visitor from it.
      StepTo(trace, row.arrivalSteps[i] - 1);
      const double hx = Heroine().x;
      const double hy = Heroine().y;
      trace.Step(1);
      ASSERT_EQ(trace.caseSteps().back(), row.arrivalSteps[i]);
      const ArrivalSeen& a = row.arrivals[i];
      const std::vector<int> now = SlotsOf(a.type);
      ASSERT_FALSE(now.empty());
      // The last slot is the newest visitor: in 391 and 392 both are of type 1046, and the second
      // takes a higher slot than the first.
      const EntityRecord& e = entityTable[now.back()];
      slots.push_back(now.back());
      EXPECT_EQ(trace.CountLines(SpawnLine(row.arrivalSteps[i], a.type, hx + a.dx, hy + a.dy, now.back())), 1) << i;
      EXPECT_EQ(e.facing, a.facing) << i;
      if (a.id >= 0) {
        EXPECT_EQ(e.id, a.id) << i;
      }
      EXPECT_EQ(e.active, a.active) << i << ": only the first is put in play";
      EXPECT_TRUE(InBeamFrom(e, 164)) << i << ": put into the beam's tail";
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
      // The departure steps of a row must not decrease, since StepTo cannot go back. Where both
      // visitors leave at 245, the second call runs nothing and the same state is checked for the
      // other slot.
      StepTo(trace, row.departureSteps[i]);
      EXPECT_EQ(entityTable[slots[i]].atkF, row.departureAtkF[i]) << i;
      EXPECT_TRUE(InBeamFrom(entityTable[slots[i]], 1)) << i << ": its beam starts";
    }
    trace.StepUntilEnded(2000);
    EXPECT_EQ(trace.caseSteps().back(), row.endStep);
    for (int slot : slots) EXPECT_EQ(entityTable[slot].typeCode, 0) << "freed at the end";
    EXPECT_EQ(FlagOf(row.event), 1);
  }
}

TEST_F(AmbushesAndVisits, TheVisitsTalkAndTurnTheHeroineAsTheyTellIt) {
  struct Case {
    int event;
    std::vector<int> flags;
    std::vector<std::string> marks;
    int facingAfter139;  // -1: as she stood
  };
  // Marks that end in "= " leave the returned number open, so the case does not depend on which
  // effect slot the emote got.
  const Case cases[] = {
      {376, {312, 330}, {"t=139 Emote(1, 0, -90, 0) = ", "t=170 Turn(0)", "t=200 Turn(0)", "t=230 Turn(0)",
                         "t=305 StartChat(30100)", "t=520 StartChat(30101)"}, -1},
      {390, {271}, {"t=139 Emote(0, 0, -90, 0) = ", "t=139 FaceRight(0)", "t=185 StartChat(30105)"}, 1},
      {391, {312}, {"t=139 Emote(0, 0, -90, 0) = ", "t=139 FaceLeft(0)", "t=185 StartChat(30125)"}, 0},
      {392, {347}, {"t=139 Emote(0, 0, -90, 0) = ", "t=139 FaceRight(0)", "t=185 StartChat(30126)"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    PrepareEventWorld();
    // She starts facing away from the expected side, so the check after step 139 can pass only if
    // the event turned her.
    Heroine().facing = c.facingAfter139 == 1 ? 0 : 1;
    for (int f : c.flags) Flag({f});
    EventTrace trace;
    Start(c.event);
    // Runs steps 0..139, which includes the step of the emote and the turn.
    trace.Step(140);
    if (c.facingAfter139 >= 0) {
      EXPECT_EQ(Heroine().facing, c.facingAfter139);
    }
    trace.StepUntilEnded(2000);
    for (const std::string& mark : c.marks) EXPECT_EQ(trace.CountLines(mark), 1) << mark;
    EXPECT_EQ(trace.CountLines(" Walk(0, 0.765)"), 10) << "steps 0..9";
  }
}

TEST_F(AmbushesAndVisits, TheVisitsAddTheirToDosByTheFlags) {
  struct Case {
    int event;
    std::vector<int> flags;  // besides the start's
    std::vector<int> added;
    std::vector<int> notAdded;
  };
  // Read down the rows, 271 keeps 391 from adding 16, and 256 brings 28 unless 264 is set too. For
  // 392, 289 drops 17 and 284 drops 29, while 256 brings it neither 16 nor 28.
  const Case cases[] = {
      {376, {}, {9}, {}},
      {390, {}, {30}, {}},
      {391, {}, {16}, {28}},
      {391, {271}, {}, {16, 28}},
      {391, {256}, {16, 28}, {}},
      {391, {256, 264}, {16}, {28}},
      {392, {}, {17, 29}, {16, 28}},
      {392, {289}, {29}, {17}},
      {392, {284, 256}, {17}, {29, 16, 28}},
  };
  // The flags that let each event start, in the order 376, 390, 391, 392. The index is 0 for 376
  // and the number less 389 for the others, so 392 reads entry 3.
  const std::vector<int> starts[] = {{312, 330}, {271}, {312}, {347}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.event) + " with " + std::to_string(c.flags.size()) + " flags");
    PrepareEventWorld();
    for (int f : starts[c.event == 376 ? 0 : c.event - 389]) Flag({f});
    for (int f : c.flags) Flag({f});
    EventTrace trace;
    Start(c.event);
    trace.StepUntilEnded(2000);
    EXPECT_EQ(eventId, 0);
    for (int todo : c.added) EXPECT_TRUE(Listed(todo)) << todo;
    for (int todo : c.notAdded) EXPECT_FALSE(Listed(todo)) << todo;
  }
}

TEST_F(AmbushesAndVisits, Visit391BeamsAndFreesEveryVisitorOfItsType) {
  Flag({312});
  EventTrace trace;
  Start(391);
  trace.Step(20);  // past the dismissal of the first steps
  // These stand in the room before the event's own two arrive at 100 and 118, so those take the
  // free slots 4 and 5. The departure goes by type and slot range, not by who was spawned, so
  // strangers in 30 and 96 are beamed away too.
  Put(30, 1046, 2400);
  Put(96, 1046, 2500);
  Put(97, 1046, 2600);  // beyond 96: not the visits' to touch
  StepTo(trace, 245);
  // The visit's own two and the three put in by hand.
  ASSERT_EQ(SlotsOf(1046).size(), 5u);
  for (int slot : {4, 5, 30, 96}) {
    EXPECT_EQ(entityTable[slot].atkF, 201) << slot;
    EXPECT_TRUE(InBeamFrom(entityTable[slot], 1)) << slot;
  }
  EXPECT_EQ(entityTable[97].teleportTimer, 0);
  trace.StepUntilEnded(2000);
  // The one in slot 97 outlives the event, which shows that the freeing at the end stops at 96
  // just as the beam does.
  EXPECT_EQ(SlotsOf(1046), std::vector<int>{97});
}

// ---- 396 and 398 ----

TEST_F(AmbushesAndVisits, TheTalkOnlyHintEndsAt56WithToDo31) {
  EventTrace trace;
  Start(396);
  trace.StepUntilEnded(500);
  EXPECT_EQ(trace.caseSteps().back(), 56);
  EXPECT_MARKS(trace, {"t=36 StartChat(12345)", "t=56 EndEvent()"});
  EXPECT_TRUE(Listed(31));
  EXPECT_EQ(FlagOf(396), 1);
}

TEST_F(AmbushesAndVisits, TheColumnVisitorStandsOnItsTileColumnAndBeamsAway) {
  struct Case {
    double x;
    int facing;
    // The spot is 996 in front of her, brought to a multiple of 64 and moved on by 32, half a
    // column. In C++ the remainder takes the sign of the number, so it rounds toward zero on both
    // sides: -3000 + 996 = -2004 goes to -1984, not to -2048.
    double spawnX;
  };
  // 1996 less its remainder 12 is 1984; -2004 less its remainder -20 is
  // -1984; 4 less 4 is 0. Each plus 32.
  for (const Case& c : {Case{1000, 1, 2016}, Case{-3000, 1, -1952}, Case{1000, 0, 32}}) {
    SCOPED_TRACE(c.x);
    PrepareEventWorld();
    Flag({268});
    // Listed in advance, so the check at the end shows that the event took it off.
    saveRecord.todo[0] = 32;
    EventTrace trace;
    Start(398);
    trace.Step(2);
    // She is moved after step 1 because step 2 is the one that reads her place and facing to
    // choose the column.
    Heroine().x = c.x;
    Heroine().facing = c.facing;
    trace.Step(1);  // step 2
    const std::vector<int> a = SlotsOf(1020);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(trace.CountLines("t=2 Spawn(1020, " + std::to_string(static_cast<int>(c.spawnX)) + ", "), 1);
    EXPECT_EQ(entityTable[a[0]].facing, 0);
    StepTo(trace, 310);
    EXPECT_EQ(entityTable[a[0]].facing, 1);
    EXPECT_EQ(entityTable[a[0]].atkF, 101);
    EXPECT_TRUE(InBeamFrom(entityTable[a[0]], 1));
    trace.StepUntilEnded(2000);
    EXPECT_EQ(trace.caseSteps().back(), 530);
    EXPECT_MARKS(trace, {"t=210 StartChat(150)", "t=280 StartChat(151)", "t=500 StartChat(152)"});
    // The event logs no removal of its own; the visitor's departure rests on the atkF and beam
    // timer set at 310.
    EXPECT_EQ(trace.CountLines("Remove("), 0) << "its own beam removes it";
    EXPECT_FALSE(Listed(32));
  }
}

TEST_F(AmbushesAndVisits, TheColumnVisitorMissingIsBeamedNowhere) {
  Flag({268});
  // With no slot free for the visitor, the scene must still talk its way to the same last step,
  // 530, and must not set the beam on slot 98 in its place.
  FillTheTable();
  const EntityRecord none = entityTable[98];
  EventTrace trace;
  Start(398);
  trace.StepUntilEnded(2000);
  EXPECT_EQ(trace.caseSteps().back(), 530);
  EXPECT_EQ(std::memcmp(&entityTable[98], &none, sizeof none), 0) << "the none slot untouched";
}

// ---- every timeline of these scenes, read through and skipped ----

TEST_F(AmbushesAndVisits, EveryTimelineRunsToItsEndReadThroughAndSkipped) {
  struct Row {
    int id;
    // The flags the event needs to start; an empty list means that it starts in the prepared world
    // as it is.
    std::vector<int> flags;
    int end;
  };
  const Row rows[] = {
      {385, {}, 80},        {386, {}, 80},      {387, {}, 80},      {413, {}, 80},
      {414, {}, 80},        {388, {261}, 555},  {365, {343}, 10290},  {395, {621}, 318},  {366, {345}, 535},
      {376, {312, 330}, 670}, {390, {271}, 350}, {391, {312}, 340}, {392, {347}, 340},
      {396, {}, 56},        {398, {268}, 530},
  };
  for (const Row& row : rows) {
    // The second argument is ignored on purpose: the last step and the event's flag must come out
    // the same whether the timeline is read through or skipped.
    PlayReadThroughAndSkipped(row.id, row.flags, [&row](const EventTrace& trace, bool) {
      EXPECT_EQ(trace.caseSteps().back(), row.end);
      EXPECT_EQ(FlagOf(row.id), 1);
    });
  }
}

}  // namespace
