// The arrival in town traced through the real director: the entrance of the
// three on the road (261), the passage through the glowing gate (139) and the
// welcome in town (261 from 2201), the light burst's draws, and the passage
// without a companion on a full effect table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/town_gate.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using ArrivalInTown = EventTraceTest;

// The cast cuts toward zero and leaves no decimals, so a computed position can be compared with
// the whole numbers in a trace line: 118.4 becomes "118".
std::string Int(double v) { return std::to_string(static_cast<long long>(v)); }

// Steps until the running case has seen t (the steps a conversation holds
// included); false when it never did within `most` steps.
bool RunThrough(EventTrace& trace, int t, int most = 4000) {
  // The check comes before the step, so a t that has just run returns at once without stepping
  // further. Only the last step seen is compared, so within one case the calls must ask for rising
  // t; an earlier t runs on to the limit and gives false.
  for (int i = 0; i < most; ++i) {
    if (!trace.caseSteps().empty() && trace.caseSteps().back() == t) return true;
    trace.Step(1);
  }
  return false;
}

// NO_EFFECT is both the answer of a failed search and the end of the real slots, so the record at
// that index is not counted.
int CountLiveOf(int type, int visual, int pattern) {
  int n = 0;
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    const EffectRecord& e = effectTable[slot];
    if (e.type == type && e.visual == visual && e.pattern == pattern) ++n;
  }
  return n;
}

bool TodoListed(int id) {
  for (int v : saveRecord.todo) {
    if (v == id) return true;
  }
  return false;
}

int SlotOfType(int type) { return FindEntityByType(type); }

TEST_F(ArrivalInTown, TheThreeEnterFromFarAheadAndTheTownsfolkNearThemLeave) {
  struct Row {
    int facing;
    int offsets[3];  // 1011, 1038, 1036 from her x at step 5
  };
  // The left row is not the right row negated: in both, 1036 stands leftmost, 1038 in the middle
  // and 1011 rightmost.
  const Row rows[] = {{1, {1568, 1475, 1401}}, {0, {-1440, -1532, -1605}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.facing == 1 ? "facing right" : "facing left");
    PrepareEventWorld();
    entityTable[HEROINE_SLOT].facing = row.facing;
    // Placed before the event starts, so that its removal can be seen and the later search by type
    // finds the 1011 spawned at step 5, not this one.
    const int old = SpawnEntity(1011, 3000, 1200, 4);
    ASSERT_GE(old, 4);
    EventTrace trace;
    StartEvent(261);
    trace.Step(4);
    EXPECT_EQ(entityTable[old].typeCode, 0) << "the 1011 already there is gone by step 4";
    trace.Step(1);  // t = 4
    // Her x and the camera are read before step 5, because that step places the three from these
    // values.
    const double x = entityTable[HEROINE_SLOT].x;
    // World y is screen y minus the camera, so this is the height 512 pixels down the screen: with
    // camY at -1440 it would be 1952.
    const int y = TruncToInt(512.0 - camY);
    trace.Step(1);  // t = 5
    const std::vector<std::string> spawns = trace.LinesStartingWith("t=5 Spawn(");
    ASSERT_EQ(spawns.size(), 3u);
    const int types[] = {1011, 1038, 1036};
    const int firstSlots[] = {4, 66, 4};
    for (int i = 0; i < 3; ++i) {
      // Searching with rfind from position 0 tests for a prefix: type, position and first slot
      // must match in this order, while the slot returned after the equals sign stays open.
      EXPECT_EQ(spawns[i].rfind("t=5 Spawn(" + std::to_string(types[i]) + ", " +
                                    Int(std::trunc(x + row.offsets[i])) + ", " + std::to_string(y) + ", " +
                                    std::to_string(firstSlots[i]) + ") = ",
                                0),
                0u)
          << spawns[i];
    }
    const int h = SlotOfType(1011), m = SlotOfType(1038), g = SlotOfType(1036);
    EXPECT_GE(h, 4);
    EXPECT_GE(g, 4);
    EXPECT_GE(m, 66) << "placed from slot 66 even in an empty room";
    // This one is an assertion because the three slots index entityTable right below; a failed
    // search must stop the test here.
    ASSERT_TRUE(h < 99 && m < 99 && g < 99);
    EXPECT_EQ(entityTable[h].facing, 0);
    EXPECT_EQ(entityTable[h].solid, 0);
    EXPECT_EQ(entityTable[h].friendly, 1);
    EXPECT_EQ(entityTable[h].atkF, 1101);
    EXPECT_EQ(entityTable[m].solid, 0);
    EXPECT_EQ(entityTable[m].friendly, 1);
    EXPECT_EQ(entityTable[g].solid, 0);
    EXPECT_EQ(entityTable[g].friendly, 1);
    EXPECT_EQ(entityTable[g].id, 1) << "variant 1";
    EXPECT_EQ(noContactDamage, 1);

    // Two townsfolk by h: one just inside 640 pixels, one just outside.
    const int near = SpawnEntity(1028, 0, y, 4);
    const int far = SpawnEntity(1028, 0, y, 4);
    ASSERT_GE(near, 4);
    ASSERT_GE(far, 4);
    // The two stand on opposite sides of h, so the distance must be taken without its sign. The
    // limit itself is outside: 639 goes, 640 stays.
    entityTable[near].x = entityTable[h].x - 639;
    entityTable[far].x = entityTable[h].x + 640;
    trace.Step(1);  // t = 6
    EXPECT_EQ(entityTable[near].typeCode, 0) << "639 pixels from h: sent away";
    EXPECT_EQ(entityTable[far].typeCode, 1028) << "640 pixels from h: stays";
    // The scene is only at step 6 and would not end by itself, so it is dropped by hand before the
    // next row starts it anew.
    eventId = 0;
  }
}

// The meeting turns one actor toward another; one who has left is nobody,
// so no one is turned toward the world's left edge.
TEST_F(ArrivalInTown, AnActorWhoLeftTurnsNobodyTowardHim) {
  EventTrace trace;
  StartEvent(261);
  // 369 is the last step before the turning begins, so all three are still in place and g has not
  // yet been turned.
  ASSERT_TRUE(RunThrough(trace, 369));
  const int h = SlotOfType(1011), m = SlotOfType(1038), g = SlotOfType(1036);
  ASSERT_GE(h, 4);
  ASSERT_GE(m, 4);
  ASSERT_GE(g, 4);
  // With g to the right of x 0, a turn toward the world's left edge would set facing to 0. Only
  // then does a facing that stays 1 prove anything.
  ASSERT_GT(entityTable[g].x, 0);
  entityTable[m].typeCode = 0;  // g would turn toward m from 370 to 450
  entityTable[g].facing = 1;
  ASSERT_TRUE(RunThrough(trace, 380));
  EXPECT_EQ(entityTable[g].facing, 1) << "turned toward nobody";
  eventId = 0;
}

TEST_F(ArrivalInTown, TheMeetingThePassageAndTheWelcomePlayThrough) {
  EventTrace trace;
  // A recognisable point that the passage must hand on: the glow of step 110 is expected at
  // exactly this place.
  targetPoint = {5200, 900};
  // Entries 1 and 2 are put in first so that the end of the scene can be seen to take them off and
  // list 4 and 10 instead.
  AddTodo(1);
  AddTodo(2);
  StartEvent(261);

  // The meeting.
  ASSERT_TRUE(RunThrough(trace, 2));
  EXPECT_EQ(shownEventCg, 6);
  ASSERT_TRUE(RunThrough(trace, 160));
  // Copied before step 161, which aims the camera 1203.2 pixels to the right of where she stood:
  // from x 1000 it would be 2203.
  const double x161 = entityTable[HEROINE_SLOT].x;
  ASSERT_TRUE(RunThrough(trace, 161));
  EXPECT_EQ(eventCameraX, TruncToInt(x161 + 1203.2));
  ASSERT_TRUE(RunThrough(trace, 1556));
  EXPECT_EQ(whiteF, 275) << "above 255 for one step";
  EXPECT_EQ(eventCgShown, 0);
  ASSERT_TRUE(RunThrough(trace, 1557));
  EXPECT_EQ(whiteF, 280);
  EXPECT_EQ(eventCgShown, 1);
  EXPECT_EQ(eventCgAlpha, 255) << "the picture shown at once";
  ASSERT_TRUE(RunThrough(trace, 1709));
  EXPECT_EQ(whiteF, 0);
  ASSERT_TRUE(RunThrough(trace, 1807));
  EXPECT_EQ(bfade, 255);
  ASSERT_TRUE(RunThrough(trace, 2090));
  EXPECT_EQ(eventCameraX, -1);
  // The chain takes effect within step 2090. From here t counts the steps of 139 from its own
  // start, so the next calls ask for small numbers again.
  EXPECT_EQ(eventId, 139);

  // The passage.
  ASSERT_TRUE(RunThrough(trace, 5));
  EXPECT_EQ(eventCgShown, 0);
  EXPECT_EQ(eventCgAlpha, 0);
  EXPECT_EQ(currentArea, 0);
  ASSERT_TRUE(RunThrough(trace, 6));
  EXPECT_EQ(hueTint.targetAlpha, 255) << "set again after the room reset of step 5";
  EXPECT_EQ(hueTint.blendMode, 3);
  ASSERT_TRUE(RunThrough(trace, 10));
  // Both numbers come from the call MoveToAreaMarker(5, 7) in this step: 5 is the area and 7 the
  // start point that places her.
  EXPECT_EQ(currentArea, 5);
  EXPECT_EQ(startPointIndex, 7);
  EXPECT_EQ(entityTable[HEROINE_SLOT].x, 19426);
  EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 1);
  EXPECT_EQ(entityTable[HEROINE_SLOT].burstDone, 1) << "hidden";
  EXPECT_EQ(FindEffectOfType(EFFECT_COMPANION), NO_EFFECT) << "effects cleared";
  ASSERT_TRUE(RunThrough(trace, 11));
  EXPECT_EQ(hueTint.targetAlpha, 255) << "set again after the room reset of step 10";
  EXPECT_EQ(hueTint.targetR, 202);
  EXPECT_EQ(hueTint.targetB, 160);
  EXPECT_EQ(hueTint.steps, 35);
  ASSERT_TRUE(RunThrough(trace, 99));
  // A reference, so every later read gives her position at that moment. A value needed from before
  // a step must be copied first, as hx, at and y2290 are.
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int hx = TruncToInt(heroine.x - 448), hy = TruncToInt(heroine.y + 70.4);
  ASSERT_TRUE(RunThrough(trace, 100));
  const int h = SlotOfType(1011);
  ASSERT_TRUE(h >= 4 && h < 99);
  EXPECT_EQ(trace.LinesStartingWith("t=100 Spawn(1011, " + std::to_string(hx) + ", " + std::to_string(hy) + ", 4)")
                .size(),
            1u);
  EXPECT_EQ(entityTable[h].layer, 9);
  EXPECT_EQ(entityTable[h].friendly, 2);
  // Step 101 shifts him 320 pixels to the left, so his x is kept from the step that spawned him.
  const double before = entityTable[h].x;
  ASSERT_TRUE(RunThrough(trace, 101));
  EXPECT_DOUBLE_EQ(entityTable[h].x, before - 320);
  ASSERT_TRUE(RunThrough(trace, 103));
  const std::string at = Int(std::trunc(heroine.x)) + ", " + Int(std::trunc(heroine.y));
  ASSERT_TRUE(RunThrough(trace, 104));
  EXPECT_EQ(trace.LinesStartingWith("t=104 Spawn(1043, " + at + ", 4)").size(), 1u);

  ASSERT_TRUE(RunThrough(trace, 110));
  // Step 110 is the first mark, so the search can only find the glow spawned in this very step.
  const int glow = FindEffectOfType(77);
  ASSERT_NE(glow, NO_EFFECT);
  const EffectRecord& g = effectTable[glow];
  EXPECT_DOUBLE_EQ(g.x, 5200);
  EXPECT_DOUBLE_EQ(g.y, 900);
  EXPECT_DOUBLE_EQ(g.size, 18.1);
  EXPECT_EQ(g.visual, 62);
  EXPECT_EQ(g.layer, 7);
  EXPECT_EQ(g.paramD, 58);
  EXPECT_EQ(g.paramE, 2);
  ASSERT_TRUE(RunThrough(trace, 580));
  // One glow on each mark of c = t + 1010, each one spawned.
  std::vector<int> glowSteps;
  // Lines of other calls fail to fill all four fields and are skipped. The mark is always t +
  // 1010, so step 110 must pass 1120 and step 570 must pass 1580.
  for (const std::string& line : trace.lines()) {
    int t = 0, a = 0, layer = 0, slot = -1;
    if (std::sscanf(line.c_str(), "t=%d SpawnGateGlow(%d, %d) = %d", &t, &a, &layer, &slot) != 4) continue;
    glowSteps.push_back(t);
    EXPECT_EQ(a, t + 1010) << line;
    EXPECT_EQ(layer, 7) << line;
    EXPECT_GE(slot, 0) << line;
  }
  // The count is made of 21 spaced marks, from 110 to 442, and one on each of the 128 steps from
  // 443 to 570: 21 + 128 = 149.
  ASSERT_EQ(glowSteps.size(), 149u);
  EXPECT_EQ(glowSteps.front(), 110);
  EXPECT_EQ(glowSteps[1], 150);
  EXPECT_EQ(glowSteps[20], 442) << "the last mark before every step";
  EXPECT_EQ(glowSteps[21], 443);
  EXPECT_EQ(glowSteps.back(), 570);
  EXPECT_MARKS(trace, {"t=580 SpawnLightBurst(7)"});
  EXPECT_EQ(CountLive(77), 0) << "the burst frees every glow";
  EXPECT_EQ(CountLiveOf(21, 118, 370024), 350);
  // From 222 here to -6 at step 586 is a fall of 228 in six steps, 38 a step, which carries the
  // value below zero.
  EXPECT_EQ(whiteF, 222);
  ASSERT_TRUE(RunThrough(trace, 586));
  EXPECT_EQ(whiteF, -6) << "no floor in the passage";
  // Called by hand because the traced steps leave the negative value standing; it is the drawer
  // that brings it back to 0.
  DrawWipesAndFlashes();
  EXPECT_EQ(whiteF, 0) << "the drawer clears it";
  ASSERT_TRUE(RunThrough(trace, 713));
  EXPECT_EQ(eventId, 139);
  ASSERT_TRUE(RunThrough(trace, 714));
  // The net gain is 3 a step, so step 713 still stands at 254 and 139 goes on; 257 is the first
  // value past 255 and triggers the chain.
  EXPECT_EQ(bfade, 257) << "+5 under the -2: past 255 on step 714";
  EXPECT_EQ(eventId, 261);
  // The chain passes 2200 and the time has already moved on by one, so the welcome begins at 2201
  // and not at the start of the meeting.
  EXPECT_EQ(eventTime, 2201);

  // The welcome.
  ASSERT_TRUE(RunThrough(trace, 2290));
  // A copy, since step 2291 lifts her by about 1504 pixels and the reference would then show the
  // new height.
  const double y2290 = heroine.y;
  ASSERT_TRUE(RunThrough(trace, 2291));
  EXPECT_NEAR(heroine.x, 14700, 16);
  EXPECT_NEAR(heroine.y, y2290 - 1504, 32) << "and one step of her fall once shown";
  EXPECT_EQ(heroine.facing, 1);
  EXPECT_EQ(heroine.burstDone, 0) << "shown";
  ASSERT_TRUE(RunThrough(trace, 2299));
  // Read before step 2300, which spawns him 118.4 pixels to her right.
  const std::string beside = Int(std::trunc(heroine.x + 118.4)) + ", " + Int(std::trunc(heroine.y));
  ASSERT_TRUE(RunThrough(trace, 2300));
  EXPECT_EQ(trace.LinesStartingWith("t=2300 Spawn(1011, " + beside + ", 4)").size(), 1u);
  ASSERT_TRUE(RunThrough(trace, 2441));
  EXPECT_EQ(bfade, 252);
  ASSERT_TRUE(RunThrough(trace, 2492));
  EXPECT_EQ(bfade, 0);
  ASSERT_TRUE(RunThrough(trace, 2945));
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(GetEventFlag(261), 1);
  EXPECT_FALSE(TodoListed(1));
  EXPECT_FALSE(TodoListed(2));
  EXPECT_TRUE(TodoListed(4));
  EXPECT_TRUE(TodoListed(10));
  EXPECT_EQ(helpCardId, 12) << "the card opens once the event has ended";
  EXPECT_EQ(eventCameraX, 0);
  // The t values fall back after each chain, because every line carries the time of the case then
  // running: 2090 is followed by 5, and 714 by 2291.
  EXPECT_MARKS(trace, {"t=141 StartChat(30)", "t=250 StartChat(31)", "t=350 StartChat(32)", "t=570 StartChat(33)",
                       "t=790 StartChat(35)", "t=1060 StartChat(36)", "t=1470 StartChat(37)",
                       "t=1740 StartChat(38)", "t=2090 ChainTo(139, 0)", "t=5 MoveToAreaMarker(0, 0)",
                       "t=10 MoveToAreaMarker(5, 7)", "t=714 ChainTo(261, 2200)", "t=2291 StartChat(39)",
                       "t=2580 StartChat(40)", "t=2945 EndEvent()", "t=2945 PlayRoomMusic()"});
  EXPECT_TRUE(trace.LinesStartingWith("t=2641 ").empty()) << "2640 jumps to 2741";
}

TEST_F(ArrivalInTown, TheBurstTakesItsSixDrawsInOrderForEachParticle) {
  // With the camera away from zero, a particle left in screen coordinates would fail the position
  // checks below.
  camX = -300;
  camY = -1440;
  // 1120 and 1453 are the marks of steps 110 and 443. The two glows give the burst something to
  // free; 1121 lies between the marks 1120 and 1160 and spawns nothing.
  ASSERT_GE(SpawnGateGlow(1120, 7), 0);
  ASSERT_GE(SpawnGateGlow(1453, 7), 0);
  EXPECT_EQ(SpawnGateGlow(1121, 7), -1) << "no mark";
  const int draws[] = {230, 45, 40, 200, 300, 1000};  // life, heading, p, q, screen y, screen x
  // Six values cover a single particle, so only the first one is checked field by field and the
  // other 349 are merely counted.
  for (int v : draws) QueueRandomIntResult(v);
  SpawnLightBurst(3);
  EXPECT_EQ(CountLive(77), 0);
  EXPECT_EQ(CountLiveOf(21, 118, 370024), 350);
  int first = 0;
  while (effectTable[first].type != 21) ++first;
  const EffectRecord& p = effectTable[first];
  EXPECT_EQ(p.life, 230);
  EXPECT_DOUBLE_EQ(p.angle, 45);
  // The draws give speed 40 * 0.005 + 1.8 = 2.0 and size (0.1 + 0.5) * 3.25 = 1.95. Screen point
  // 1000, 300 becomes world point 1300, 1740 once the camera is subtracted.
  EXPECT_DOUBLE_EQ(p.speed, 40 * 0.005 + 1.8);
  EXPECT_DOUBLE_EQ(p.size, (200 * 0.0005 + 0.5) * 3.25);
  EXPECT_DOUBLE_EQ(p.x, 1000 + 300);
  EXPECT_DOUBLE_EQ(p.y, 300 + 1440);
  EXPECT_EQ(p.layer, 3);
  EXPECT_EQ(p.owner, 0);
  EXPECT_EQ(p.side, 0);
  ClearAllEffects();
}

TEST_F(ArrivalInTown, WithoutTheCompanionOnAFullTableThePassageWritesNothingIntoNone) {
  EventTrace trace;
  ASSERT_EQ(FindEffectOfType(EFFECT_COMPANION), NO_EFFECT);
  // A failed search returns this index, so code that used the result unchecked would write here.
  // The odd values 777 and 888 make such a write visible.
  EffectRecord& none = effectTable[NO_EFFECT];
  none.x = 777;
  none.y = 888;
  // Enters the passage directly, without the meeting before it.
  ChainTo(139, 0);
  ASSERT_TRUE(RunThrough(trace, 11));
  FillEffectTable();  // after the passage's own clear at step 10
  ASSERT_TRUE(RunThrough(trace, 714));
  EXPECT_EQ(eventId, 261) << "chained on";
  // A full table changes only the result of the calls, not their number: the passage tries all 149
  // marks and still reaches its chain.
  EXPECT_EQ(trace.CountLines("SpawnGateGlow("), 149);
  EXPECT_EQ(trace.CountLines("SpawnGateGlow(1120, 7) = -1"), 1) << "no room for a glow";
  EXPECT_EQ(none.x, 777);
  EXPECT_EQ(none.y, 888);
  EXPECT_EQ(none.type, 0);
  eventId = 0;
  // Wipes the planted values so that later tests do not find them in the shared record.
  std::memset(&none, 0, sizeof none);
  ClearAllEffects();
}

}  // namespace
