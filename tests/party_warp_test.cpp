// The party warp traced through the real director: each of the four events
// gathers its party, the burst rises and the flash takes her to her marker
// in area 8; 347 and 349 end there, 312 frees the companion and starts the
// fight, 348 plays the crowd and the prop. Rosters with holes, a missing
// holder, a nearly full effect table and a skip are played too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/math_random.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/entity_render.h"
#include "event_trace.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

using PartyWarp = EventTraceTest;

// Truncates toward zero before printing, so a computed position can be compared with the whole
// numbers in a trace line: 19542.8 becomes "19542" and -2.7 becomes "-2".
std::string Int(double v) { return std::to_string(static_cast<long long>(std::trunc(v))); }

// Steps until the running case has seen t; false when it never did.
bool RunThrough(EventTrace& trace, int t, int most = 5000) {
  // The newest step is checked before another is run, so asking for a step that was just seen
  // returns at once and leaves the world alone. Only the newest step is compared, so the calls of
  // a test must ask for rising times. A time already behind costs the full number of steps and
  // then gives false.
  for (int i = 0; i < most; ++i) {
    if (!trace.caseSteps().empty() && trace.caseSteps().back() == t) return true;
    trace.Step(1);
  }
  return false;
}

// The roster the tests give the town: ten members, each of another type,
// joined through their story flags so the town rules keep them in place.
// Roster value k names bossTypes[k - 1].
constexpr int kRoster[10] = {2, 3, 4, 9, 11, 16, 5, 6, 7, 8};
// 1045, 1023, 1024, 1016, 1015, 1036, 1025, 1022, 1038, 1020
constexpr int kJoinFlags[] = {412, 262, 272, 284, 371, 344, 398, 280, 264, 295};

// Roster, story flags and items go straight into the saved record, and WriteBossTypes runs last,
// when all of them are in place. A test that wants a hole in the cast has to make it after this
// call.
void JoinTheParty() {
  for (int i = 0; i < 10; ++i) saveRecord.roster[i] = kRoster[i];
  // The flag array starts at flag 256, so flag 412 is stored at index 156 and flag 262 at index 6.
  for (int flag : kJoinFlags) saveRecord.eventFlags[flag - 256] = 1;
  // The town's own scene of six members has been seen: it would take over.
  saveRecord.eventFlags[415 - 256] = 2;
  // Item 33 is owned from the start and gotItemId is cleared, so the scene opens no item get at
  // 250 and a later check for gotItemId 0 has a known starting value.
  saveRecord.items[33] = 1;
  gotItemId = 0;
  WriteBossTypes();
}

// Floor under the gathering place, room types of a real area, and area 8
// as a map file of the scratch folder: its arrival markers in row 19 over a
// floor from row 20 on.
constexpr int kMarkerColumns[9] = {0, 0, 0, 0, 330, 305, 310, 316, 332};  // markers 4..8
// Both tables are indexed by the marker number itself; the four leading zeros only pad them so
// that marker 4 sits at index 4. Marker 6 therefore has code 176 in column 310, which starts at x
// 310 * 64 = 19840.
constexpr int kMarkerCodes[9] = {0, 0, 0, 0, 231, 232, 176, 177, 178};

// Builds the map in memory and writes the struct's raw bytes, so the file has exactly the layout
// of AreaMap. It has to be called before a scene reaches step 1850, where the warp moves her to
// area 8, and the scratch folder must live until then.
void WriteArea8(const ScratchFolder& scratch) {
  auto map = std::make_unique<AreaMap>();
  for (auto& column : map->roomTypes) {
    for (auto& room : column) room = 1;
  }
  for (int column = 0; column < AREA_COLUMNS; ++column) {
    for (int row = 20; row < 24; ++row) map->collisionPlane[column][row] = SHAPE_SOLID;
  }
  for (int n = 4; n <= 8; ++n) map->eventPlane[kMarkerColumns[n]][19] = static_cast<std::int16_t>(kMarkerCodes[n]);
  scratch.Write("data/area/area8.map", std::string(reinterpret_cast<const char*>(map.get()), sizeof(AreaMap)));
}

// With tiles of 64 pixels the floor's top row 144 starts at y 9216. The target point at x 19700
// falls into column 307 and at y 9000 into row 140, so it hangs in the air above that floor.
void PrepareGathering() {
  FillShape(280, 340, 144, 145, SHAPE_SOLID);
  JoinTheParty();
  targetPoint = {19700, 9000};
}

// One row holds what a single event is expected to do, with the members A to E in spawn order. A
// member counts as hidden when its index is at or above the hidden field: 3 hides D and E, 4 hides
// only E, and 5 hides nobody.
struct EventRow {
  int event;
  int types[5];      // A..E as spawned at 100 (D, E hidden: 1011 turned into props)
  int hidden;        // the members from here on are hidden
  int chat;          // at 230
  int lines[3];      // the conversations at 615..617 (0 none)
  int poses[5];      // atkF at 930 of A..E (0: not touched, hidden)
  int marker;
};

// Each spoken line is conversation 60000 plus the type of its speaker, so 61045 belongs to 1045.
// In 348 the speakers are B and C, in 312 C and D, and in the other two events C, D and E.
const EventRow kRows[] = {
    {348, {1011, 1045, 1023, 1011, 1011}, 3, 40500, {61045, 61023, 0}, {101, 101, 201, 0, 0}, 7},
    {312, {1011, 1023, 1024, 1016, 1011}, 4, 40501, {61024, 61016, 0}, {101, 201, 201, 801, 0}, 5},
    {347, {1011, 1016, 1015, 1036, 1025}, 5, 40502, {61015, 61036, 61025}, {101, 801, 501, 101, 101}, 6},
    {349, {1011, 1025, 1022, 1038, 1020}, 5, 40503, {61022, 61038, 61020}, {101, 101, 101, 101, 101}, 8},
};

// Distances of A to E from her x of 19286. A is placed at 19542 and C, on her other side, at
// 19158.
const double kOffsets[5] = {256, 384, -128, -256, 512};

// Each row gets a fresh world and a fresh trace, then is played forward through one event. The
// checks follow event time because RunThrough only moves ahead, and the heroine reference points
// into the entity table, so it shows her current state at each stop.
TEST_F(PartyWarp, EachEventGathersItsPartyAndArrivesOnItsMarker) {
  ScratchFolder scratch;
  WriteArea8(scratch);
  for (const EventRow& row : kRows) {
    SCOPED_TRACE("event " + std::to_string(row.event));
    PrepareEventWorld();
    PrepareGathering();
    EventTrace trace;
    StartEvent(row.event);
    ASSERT_TRUE(RunThrough(trace, 6));
    EXPECT_EQ(eventCameraX, 19436) << "18742 - 96 + 790.4";
    EXPECT_EQ(bfade, 255);
    ASSERT_TRUE(RunThrough(trace, 102));
    const EntityRecord& heroine = entityTable[HEROINE_SLOT];
    EXPECT_DOUBLE_EQ(heroine.x, 19286);
    const std::vector<std::string> spawns = trace.LinesStartingWith("t=100 Spawn(");
    ASSERT_EQ(spawns.size(), 5u);
    for (int m = 0; m < 5; ++m) {
      int type = 0, x = 0, y = 0, first = 0, slot = -1;
      // The spawn's slot is read back from the trace text. Requiring five converted values makes a
      // changed line format fail here rather than leave slot at -1 for the table access below.
      ASSERT_EQ(std::sscanf(spawns[m].c_str(), "t=100 Spawn(%d, %d, %d, %d) = %d", &type, &x, &y, &first, &slot), 5);
      EXPECT_EQ(type, row.types[m]) << spawns[m];
      EXPECT_EQ(x, TruncToInt(19286 + kOffsets[m])) << spawns[m];
      ASSERT_GE(slot, 4);
      const EntityRecord& e = entityTable[slot];
      const bool hidden = m >= row.hidden;
      EXPECT_EQ(e.typeCode, hidden ? PROP_TYPE : row.types[m]) << spawns[m];
      EXPECT_EQ(e.burstDone, hidden ? 1 : 0) << spawns[m];
      if (hidden) {
        EXPECT_EQ(e.solid, 0);
      }
    }
    ASSERT_TRUE(RunThrough(trace, 103));
    if (row.event == 347) {
      EXPECT_EQ(entityTable[FindEntityByType(1036)].id, 1) << "1036 in variant 1";
    }
    ASSERT_TRUE(RunThrough(trace, 930));
    for (int m = 0; m < row.hidden; ++m) {
      const int slot = FindEntityByType(row.types[m]);
      ASSERT_LT(slot, NO_ENTITY);
      EXPECT_EQ(entityTable[slot].atkF, row.poses[m]) << "member " << m;
      if (row.types[m] == 1015) {
        // Facing 1 is right, so a member with her on its left has to look right. Only 347 has a
        // 1015; it is spawned 128 pixels to her left, and from that side the expected value is 0.
        EXPECT_EQ(entityTable[slot].facing, heroine.x < entityTable[slot].x ? 1 : 0) << "turned away from her";
      }
    }
    ASSERT_TRUE(RunThrough(trace, 1849));
    // Her place is noted one step before the warp, because step 1850 overwrites her position.
    // These whole numbers are what the return point must hold afterwards.
    const int x = TruncToInt(heroine.x), y = TruncToInt(heroine.y);
    EXPECT_EQ(closeGateTiles, 1);
    ASSERT_TRUE(RunThrough(trace, 1850));
    EXPECT_EQ(currentArea, 8);
    EXPECT_EQ(startPointIndex, row.marker);
    EXPECT_EQ(saveRecord.returnPoint[0], x);
    EXPECT_EQ(saveRecord.returnPoint[1], y);
    // This field holds the area she left, which here happens to be 8 as well. The return point
    // test below starts from area 3 so that the two can be told apart.
    EXPECT_EQ(saveRecord.returnPoint[2], 8);
    // For marker 6 this is 310 * 64 + 99.2 = 19939.2.
    EXPECT_DOUBLE_EQ(heroine.x, kMarkerColumns[row.marker] * 64 + 99.2) << "on the marker, moved on";
    EXPECT_EQ(heroine.atkF, 1801);
    EXPECT_EQ(heroine.burstDone, 0);
    EXPECT_EQ(heroine.facing, 1);
    EXPECT_EQ(closeGateTiles, 0);
    EXPECT_EQ(eventCameraX, -1);
    std::vector<std::string> marks = {"t=230 PlayMusic(37)", "t=230 StartChat(" + std::to_string(row.chat) + ")"};
    if (row.event == 348) marks.push_back("t=270 StartChat(40550)");
    for (int i = 0; i < 3; ++i) {
      if (row.lines[i] > 0) marks.push_back("t=" + std::to_string(615 + i) + " StartChat(" + std::to_string(row.lines[i]) + ")");
    }
    marks.push_back("t=660 StartChat(40999)");
    marks.push_back("t=1850 MoveToAreaMarker(8, " + std::to_string(row.marker) + ")");
    EXPECT_MARKS(trace, marks);
    // An event without a third speaker must open nothing at 617, so the lines are counted: 348 and
    // 312 expect none, 347 and 349 expect one.
    EXPECT_EQ(trace.LinesStartingWith("t=617 StartChat").size(), row.lines[2] > 0 ? 1u : 0u);
    EXPECT_EQ(gotItemId, 0) << "item 33 owned: no item get";

    // 347 and 349 end soon after; 312 and 348 are played on below.
    if (row.event == 347) {
      ASSERT_TRUE(RunThrough(trace, 2530));
      EXPECT_EQ(saveRecord.items[33], 2);
      EXPECT_MARKS(trace, {"t=2330 Jump(0, 14)", "t=2450 StartChat(17000)", "t=2530 EndEvent()",
                           "t=2530 PlayRoomMusic()"});
    }
    if (row.event == 349) {
      ASSERT_TRUE(RunThrough(trace, 2730));
      // Marker 8 is in column 332, so she stands at exactly 21248 here, without the 99.2 she had
      // at her arrival.
      EXPECT_DOUBLE_EQ(heroine.x, kMarkerColumns[8] * 64) << "stood on marker 8 again";
      EXPECT_EQ(saveRecord.items[33], 1) << "349 raises nothing";
      EXPECT_MARKS(trace, {"t=2210 StartChat(18000)", "t=2550 StartChat(18001)", "t=2730 EndEvent()"});
    }
    if (row.event == 347 || row.event == 349) {
      EXPECT_EQ(eventId, 0);
      EXPECT_EQ(GetEventFlag(row.event), 1);
      EXPECT_EQ(bfade, 0);
    }
    // 312 and 348 are still running when their checks end at 1850. Clearing the id stops them, so
    // the next row begins with no event active.
    eventId = 0;
  }
}

TEST_F(PartyWarp, TheReturnPointIsThePlaceSheLeft) {
  ScratchFolder scratch;
  WriteArea8(scratch);
  PrepareGathering();
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  // Both coordinates carry a large fraction, which tells truncation from rounding: 19385.9 must be
  // stored as 19385, not 19386.
  heroine.x = 19385.9;
  heroine.y = 9111.6;
  currentArea = 3;
  saveRecord.backgroundId = 17;
  eventId = 349;
  eventTime = 1850;
  // Calls the scene once for step 1850 instead of stepping the whole world, so nothing else can
  // move her between the values set above and the ones stored.
  RunPartyWarpScene(349, 550);
  EXPECT_EQ(currentArea, 8);
  EXPECT_EQ(saveRecord.returnPoint[0], 19385);
  EXPECT_EQ(saveRecord.returnPoint[1], 9111);
  EXPECT_EQ(saveRecord.returnPoint[2], 3) << "the area she left, not area 8";
  EXPECT_EQ(saveRecord.returnPoint[3], 17) << "and its background";
  eventId = 0;
}

TEST_F(PartyWarp, ItemThirtyThreeIsGivenOnceAndRaisedTwice) {
  PrepareGathering();
  saveRecord.items[33] = 0;
  eventId = 347;
  // A step plays the current event time and then counts on, so two steps from 249 play 249 and
  // 250.
  eventTime = 249;
  EventTrace trace;
  trace.Step(2);
  EXPECT_EQ(gotItemId, 33) << "the item get opens at 250 while she does not own it";
  struct Case {
    int before, after, notice;  // -1: none queued
  };
  // A level of 1 or 2 rises by one and queues its own notice. An item she does not own stays at 0,
  // and 3 or more, even an out of range 7, is left as it is without a notice.
  const Case cases[] = {{0, 0, -1}, {1, 2, 42}, {2, 3, 43}, {3, 3, -1}, {7, 7, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // The queue is emptied for each case, so its first entry can only come from the call under
    // test.
    popupQueue = {};
    saveRecord.items[33] = c.before;
    UpgradeItem33();
    EXPECT_EQ(saveRecord.items[33], c.after);
    EXPECT_EQ(popupQueue.id[0] > 0 ? popupQueue.id[0] : -1, c.notice);
    if (c.notice > 0) {
      EXPECT_EQ(popupQueue.kind[0], 3);
    }
  }
  eventId = 0;
}

TEST_F(PartyWarp, EmptyAndDamagedRosterEntriesLeaveTheirMemberOut) {
  PrepareGathering();
  saveRecord.roster[3] = 0;   // B of 347
  saveRecord.roster[4] = 60;  // C: no such member
  saveRecord.roster[6] = -5;  // E
  eventId = 347;
  eventTime = 100;
  EventTrace trace;
  trace.Step(1);
  const std::vector<std::string> spawns = trace.LinesStartingWith("t=100 Spawn(");
  ASSERT_EQ(spawns.size(), 2u) << "A and D only";
  EXPECT_EQ(spawns[0].rfind("t=100 Spawn(1011, ", 0), 0u);
  EXPECT_EQ(spawns[1].rfind("t=100 Spawn(1036, ", 0), 0u);
  // The clock jumps from the spawns straight to the spoken lines, with the incomplete party still
  // standing in the world.
  eventTime = 615;
  ASSERT_TRUE(RunThrough(trace, 617));
  EXPECT_EQ(trace.LinesStartingWith("t=615 StartChat").size(), 0u) << "C names nobody";
  EXPECT_EQ(trace.LinesStartingWith("t=616 StartChat(61036)").size(), 1u) << "D";
  EXPECT_EQ(trace.LinesStartingWith("t=617 StartChat").size(), 0u) << "E names nobody";
  // An empty place has type 0, which would turn into conversation 60000 if the scene did not leave
  // it out.
  EXPECT_EQ(trace.CountLines("StartChat(60000)"), 0);

  // An empty first place of the cast takes A and the hidden members away.
  PrepareEventWorld();
  PrepareGathering();
  // Cleared after PrepareGathering, since that calls WriteBossTypes. A and the hidden members of
  // 348 all come from this one place, while B comes from another and must still appear.
  bossTypes[0] = 0;
  eventTime = 100;
  RunPartyWarpScene(348, 550);
  EXPECT_EQ(FindEntityByType(PROP_TYPE), NO_ENTITY) << "no hidden members spawned";
  EXPECT_LT(FindEntityByType(1045), NO_ENTITY);
  eventId = 0;
}

TEST_F(PartyWarp, TheBurstSpawnsByWindowAndTheFlashTakesHer) {
  PrepareGathering();
  eventId = 347;
  // Playing 99 to 101 includes the spawns at 100, which the burst needs because member A keeps its
  // angle in aiValues[1]. The steps between 101 and 840 are then left out.
  eventTime = 99;
  EventTrace trace;
  ASSERT_TRUE(RunThrough(trace, 101));
  eventTime = 840;  // the burst begins on the next step
  ASSERT_TRUE(RunThrough(trace, 930));
  const int a = FindEntityByType(1011);
  const double angle = entityTable[a].aiValues[1];
  EXPECT_GE(angle, 0);
  EXPECT_LE(angle, 359);
  ASSERT_TRUE(RunThrough(trace, 1561));

  // Lights per step by type and pattern in each window.
  struct Window {
    int first, last, type, pattern, perStep;
  };
  // Both ends of a window are included, and the rows with 0 prove that a pattern is silent outside
  // its time. At step 900, for example, three 370020 lights, one 370021 and two 370022 are
  // expected.
  const Window windows[] = {{841, 989, 21, 370020, 3},  {841, 890, 21, 370021, 0}, {891, 989, 21, 370021, 1},
                            {841, 870, 21, 370022, 0},  {871, 1489, 21, 370022, 2}, {990, 1489, 21, 370020, 0},
                            {990, 1489, 21, 370021, 0}, {1490, 1561, 21, 370022, 0}};
  for (const Window& w : windows) {
    for (int t = w.first; t <= w.last; ++t) {
      const std::string prefix = "t=" + std::to_string(t) + " SpawnLight(" + std::to_string(w.type) + ", " +
                                 std::to_string(w.pattern) + ")";
      ASSERT_EQ(trace.LinesStartingWith(prefix).size(), static_cast<size_t>(w.perStep)) << prefix;
    }
  }
  std::vector<int> every25, glows;
  for (const std::string& line : trace.lines()) {
    int t = 0, type = 0, pattern = 0;
    if (std::sscanf(line.c_str(), "t=%d SpawnLight(%d, %d)", &t, &type, &pattern) != 3) continue;
    if (pattern == 370023) every25.push_back(t);
    if (type == 44) glows.push_back(t);
  }
  ASSERT_FALSE(every25.empty());
  EXPECT_EQ(every25.front(), 900);
  EXPECT_EQ(every25.back(), 1475);
  // One light every 25 steps from 900 to 1475 makes 575 / 25 + 1 = 24.
  EXPECT_EQ(every25.size(), 24u);
  ASSERT_EQ(glows.size(), 21u + 109u) << "21 marks, then every step from 1453 to 1561";
  EXPECT_EQ(glows.front(), 1120);
  EXPECT_EQ(glows[20], 1452);
  EXPECT_EQ(trace.LinesStartingWith("t=1560 SpawnLight(21, 370024)").size(), 350u);
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    const EffectRecord& e = effectTable[slot];
    if (e.type != 21 || e.pattern != 370024) continue;
    // The camera values are offsets added to world positions, so the visible world runs from -camX
    // to 1280 - camX. With camX at -18000 that is 18000 to 19280.
    EXPECT_TRUE(e.x >= -camX && e.x <= 1280 - camX && e.y >= -camY && e.y <= 576 - camY) << "inside the view";
  }
  // The white rises by 33 a step from 1550, so the eighth step, 1557, gives 264. That is past 255,
  // so it is held until 1561, where it starts to fall by 66 and shows 198.
  EXPECT_MARKS(trace, {"t=1550 whiteF=33", "t=1557 whiteF=264", "t=1561 bfade=0", "t=1561 whiteF=198"});
  EXPECT_EQ(trace.LinesStartingWith("t=1558 whiteF").size(), 0u) << "held once at or above 255";
  EXPECT_EQ(entityTable[HEROINE_SLOT].burstDone, 1) << "hidden by the flash";
  EXPECT_EQ(fhueTint.alpha, 253) << "255 - 1.5, truncated";
  EXPECT_EQ(fhueTint.targetB, 6);
  ASSERT_TRUE(RunThrough(trace, 1580));
  // Nineteen more steps of 66 take it to -1056, and later code must cope with a value this far
  // below zero.
  EXPECT_EQ(whiteF, 198 - 19 * 66) << "no floor while she is hidden";
  ASSERT_TRUE(RunThrough(trace, 1730));
  EXPECT_EQ(fhueTint.targetAlpha, 0);
  ASSERT_TRUE(RunThrough(trace, 1731));
  // The tint loses 1.5 for each step after 1560. Step 1730 is the 170th and gives 255 - 255 = 0;
  // step 1731 gives -1.5, which truncates to -1.
  EXPECT_EQ(fhueTint.targetAlpha, -1) << "below 0 from 171 steps on";
  ASSERT_TRUE(RunThrough(trace, 1780));
  // 460 is 115 additions of 4, well beyond the 255 of a full fade.
  EXPECT_EQ(bfade, 460) << "+4 without a cap";
  eventId = 0;

  // One 370021 light from queued draws, its fields in argument order, after
  // the three 370020 lights of its step (size, heading each).
  ClearAllEffects();
  // The first six draws feed the three 370020 lights. Of the rest, -25 and 25 move the 370021
  // light from the target point in x and y, 53 gives its size of 2.7 + 5.3 = 8, and 0 is its
  // heading.
  for (int v : {1, 10, 2, 20, 3, 30, -25, 25, 53, 0}) QueueRandomIntResult(v);
  eventTime = 931;
  RunPartyWarpScene(347, 550);
  const int light = FindEffectOfType(21);
  ASSERT_NE(light, NO_EFFECT);
  int found = 0;
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    const EffectRecord& e = effectTable[slot];
    if (e.type != 21 || e.pattern != 370021) continue;
    found += 1;
    EXPECT_DOUBLE_EQ(e.x, targetPoint.x - 25);
    EXPECT_DOUBLE_EQ(e.y, targetPoint.y + 25);
    EXPECT_DOUBLE_EQ(e.size, 2.7 + 0.1 * 53);
    EXPECT_DOUBLE_EQ(e.speed, 2.7);
    EXPECT_EQ(e.angle, 0);
    EXPECT_EQ(e.life, 1);
    EXPECT_EQ(e.visual, 118);
    EXPECT_EQ(e.layer, 4);
    EXPECT_EQ(e.owner, 0);
  }
  EXPECT_EQ(found, 1);
  EXPECT_DOUBLE_EQ(effectTable[light].size, 0.7 + 0.1 * 1) << "the first 370020 light";
  EXPECT_EQ(effectTable[light].angle, 10);

  // The 370023 light after the two 370022 lights of its step (size, speed,
  // heading each): its size, then on multiples of 50 the extra turn; its
  // heading from the angle member A keeps, unwrapped.
  entityTable[a].aiValues[1] = 200.75;
  struct Every25 {
    int t, extra, heading;
  };
  // The heading is the kept angle plus the event time plus the extra turn, truncated. At 1000 that
  // is 200.75 + 1000 + 7, so 1207. 1025 is no multiple of 50, takes no extra draw and gives 1225.
  for (const Every25 c : {Every25{1000, 7, 1207}, Every25{1025, -1, 1225}}) {
    SCOPED_TRACE(c.t);
    ClearAllEffects();
    ClearRandomIntQueue();
    // Six zeros serve the two 370022 lights and the 100 is the size draw of the light under test.
    // The number of draws matters: one too many or too few would shift the values or leave some
    // queued.
    for (int v : {0, 0, 0, 0, 0, 0, 100}) QueueRandomIntResult(v);
    if (c.extra >= 0) QueueRandomIntResult(c.extra);
    eventTime = c.t;
    RunPartyWarpScene(347, 550);
    EXPECT_EQ(QueuedRandomIntResults(), 0) << "every queued draw taken";
    const int ring = FindEffectOfType(21);
    int seen = 0;
    for (int slot = ring; slot < NO_EFFECT; ++slot) {
      const EffectRecord& e = effectTable[slot];
      if (e.type != 21 || e.pattern != 370023) continue;
      seen += 1;
      EXPECT_DOUBLE_EQ(e.size, 4 + 0.06 * 100);
      EXPECT_EQ(e.angle, c.heading);
      EXPECT_EQ(e.visual, 85);
      EXPECT_EQ(e.life, 1);
    }
    EXPECT_EQ(seen, 1);
  }
  ClearAllEffects();
}

TEST_F(PartyWarp, ANearlyFullEffectTableDoesNotStopTheScene) {
  PrepareGathering();
  // Leaves three slots open. The fillers have a life of 30000, so none of them runs out during the
  // few steps played here.
  for (int slot = 0; slot < NO_EFFECT - 3; ++slot) {
    effectTable[slot].type = 1;
    effectTable[slot].life = 30000;
  }
  // The table was written directly, not through a spawn, so the slot index has to be told that it
  // no longer matches.
  InvalidateEffectSlotIndex();
  eventId = 349;
  eventTime = 1550;
  EventTrace trace;
  ASSERT_TRUE(RunThrough(trace, 1561));
  // A spawn that finds no slot is traced as -1. Step 1560 tries 350 lights, so even with a few
  // slots open at least 340 must fail.
  EXPECT_GE(trace.CountLines("SpawnLight(21, 370024) = -1"), 340) << "the table filled, the scene went on";
  EXPECT_EQ(whiteF, 198);
  ClearAllEffects();
  eventId = 0;
}

// ---- 312 ----

// The held companion: an effect of type 11 in a high slot, so the new one
// of the rescue takes a lower slot.
int PlaceHeldCompanion() {
  const int slot = 2000;
  EffectRecord& c = effectTable[slot];
  c.type = EFFECT_COMPANION;
  c.life = 255;
  InvalidateEffectSlotIndex();
  return slot;
}

TEST_F(PartyWarp, TheCompanionBobsInTheGripOf1127) {
  struct Case {
    int aFrame, dy, cell;
  };
  // trunc(aFrame x 0.115) mod 4 + 40; 43 reads as 41.
  const Case cases[] = {{0, 4, 40}, {8, 4, 40}, {9, 0, 41}, {18, -4, 42}, {27, 0, 41}, {35, 4, 40}, {40, 4, 40}};
  PrepareGathering();
  const int held = PlaceHeldCompanion();
  const int k = SpawnEntity(1127, 3000, 1000, 4);
  ASSERT_GE(k, 4);
  eventId = 312;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aFrame);
    entityTable[k].aFrame = c.aFrame;
    entityTable[k].x = 3000;
    entityTable[k].y = 1000;
    eventTime = 2000;
    CompanionRescue(2000);
    EXPECT_DOUBLE_EQ(effectTable[held].x, 3050);
    // With aFrame 18 the phase is trunc(2.07) = 2, which gives cell 42 and a rise of 4, so y is
    // 1000 - 26 - 4 = 970. With 27 the phase is 3, shown as cell 41 at the middle height.
    EXPECT_DOUBLE_EQ(effectTable[held].y, 1000 - 26 + c.dy);
    EXPECT_EQ(drawCell, c.cell);
    EXPECT_EQ(effectTable[held].fvals[6], 450);
    EXPECT_EQ(effectTable[held].fvals[8], 450);
    EXPECT_EQ(entityTable[k].layer, 12);
  }
  // Before 1127 is there only her x is fixed, and the cell is left.
  entityTable[k].typeCode = 0;
  effectTable[held].y = 77;
  drawCell = 5;
  CompanionRescue(2000);
  EXPECT_EQ(effectTable[held].x, 0);
  EXPECT_EQ(effectTable[held].y, 77);
  EXPECT_EQ(drawCell, 5) << "no holder: no phase";
  // Without a companion the holder still takes its layer and the phase its
  // cell; only the writes into her are left out.
  effectTable[held].type = 0;
  InvalidateEffectSlotIndex();
  const int again = SpawnEntity(1127, 3000, 1000, 4);
  ASSERT_GE(again, 4);
  entityTable[again].aFrame = 18;
  CompanionRescue(2000);
  EXPECT_EQ(drawCell, 42) << "the holder's phase";
  EXPECT_EQ(entityTable[again].layer, 12);
  // This record lies just past the slots the loops visit and is what a failed search leads to. A
  // write into it would show up in the next lookup that finds nothing.
  EXPECT_EQ(effectTable[NO_EFFECT].x, 0) << "nothing written into none";
  eventId = 0;
}

TEST_F(PartyWarp, TheRescueReleasesTheHeldCompanionAndTheFightBegins) {
  ScratchFolder scratch;
  WriteArea8(scratch);
  PrepareGathering();
  saveRecord.items[11] = 1;
  saveRecord.items[33] = 2;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  eventId = 312;
  eventTime = 1850;
  EventTrace trace;
  ASSERT_TRUE(RunThrough(trace, 1850));
  const int held = PlaceHeldCompanion();
  ASSERT_TRUE(RunThrough(trace, 1940));
  EXPECT_EQ(heroine.facing, 0);
  EXPECT_DOUBLE_EQ(effectTable[held].x, 0) << "before 1127 exists";
  const double x = heroine.x;
  // Turns screen row 512 into a world position, read one step before the spawns that use it.
  const int row = TruncToInt(512 - camY);
  ASSERT_TRUE(RunThrough(trace, 1941));
  const std::vector<std::string> bosses = trace.LinesStartingWith("t=1941 Spawn(");
  ASSERT_EQ(bosses.size(), 2u);
  EXPECT_EQ(bosses[0].rfind("t=1941 Spawn(1126, " + Int(x - 2784 + 64) + ", " + std::to_string(row) + ", 4)", 0), 0u);
  EXPECT_EQ(bosses[1].rfind("t=1941 Spawn(1127, " + Int(x - 2784 - 64) + ", " + std::to_string(row) + ", 4)", 0), 0u);
  const int guard = FindEntityByType(1126), k = FindEntityByType(1127);
  ASSERT_LT(guard, NO_ENTITY);
  ASSERT_LT(k, NO_ENTITY);
  EXPECT_EQ(entityTable[guard].boss, 1);
  EXPECT_EQ(entityTable[k].atkF, 301);
  EXPECT_EQ(noContactDamage, 1);
  ASSERT_TRUE(RunThrough(trace, 1942));
  EXPECT_DOUBLE_EQ(effectTable[held].x, entityTable[k].x + 50);
  ASSERT_TRUE(RunThrough(trace, 2370));
  // The camera aims past the pair by 8 percent: 1.08 * 2784 is 3006.72 pixels on the side she
  // faces.
  EXPECT_EQ(eventCameraX, TruncToInt(heroine.x + 1.08 * (heroine.facing == 1 ? 2784 : -2784)));
  ASSERT_TRUE(RunThrough(trace, 2630));
  EXPECT_GE(heroine.atkF, 201) << "she owns item 11: an attack in the air";
  EXPECT_LE(heroine.atkF, 202) << "201, counted on once by her own step";
  ASSERT_TRUE(RunThrough(trace, 2648));
  entityTable[guard].spriteSize = 100;
  entityTable[k].spriteSize = 100;
  // The places are noted before step 2649, since the bursts start from them and the actors go on
  // to take their own step.
  const double gx = entityTable[guard].x, gy = entityTable[guard].y;
  const double kx = entityTable[k].x, ky = entityTable[k].y;
  // s = trunc(100 x 4 / 7) = 57, s / 2 = 28: x, y, heading for 1126, then 1127.
  for (int v : {0, 57, 90, 10, 20, 180}) QueueRandomIntResult(v);
  ASSERT_TRUE(RunThrough(trace, 2649));
  EXPECT_EQ(saveRecord.items[8], 1);
  EXPECT_EQ(effectTable[held].fvals[6], 0) << "the held one is released";
  EXPECT_EQ(effectTable[held].fvals[8], 0);
  EXPECT_EQ(effectTable[held].layer, 4);
  const int fresh = FindEffectOfType(EFFECT_COMPANION);
  ASSERT_LT(fresh, held) << "the new one took a lower slot";
  EXPECT_DOUBLE_EQ(effectTable[fresh].x, kx - 26);
  EXPECT_EQ(effectTable[fresh].paramA, 5);
  int bursts = 0;
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    const EffectRecord& e = effectTable[slot];
    if (e.type != 38) continue;
    bursts += 1;
    // The queued headings tell the two bursts apart, 90 for 1126 and 180 for 1127. Each starts
    // half of s up and left of its actor and adds its draws, so the one on 1127 lies at kx - 18
    // and ky - 8.
    const bool onGuard = e.angle == 90;
    EXPECT_DOUBLE_EQ(e.x, (onGuard ? gx - 28 + 0 : kx - 28 + 10)) << slot;
    EXPECT_DOUBLE_EQ(e.y, (onGuard ? gy - 28 + 57 : ky - 28 + 20)) << slot;
  }
  EXPECT_EQ(bursts, 2);
  EXPECT_EQ(companionBackLayer, 1);
  EXPECT_EQ(entityTable[k].atkF, 0);
  EXPECT_EQ(entityTable[k].layer, 0);
  EXPECT_EQ(entityTable[guard].staggerTimer, 26) << "27, counted down once by its own step";
  EXPECT_EQ(entityTable[k].staggerTimer, 26);
  ASSERT_TRUE(RunThrough(trace, 2809));
  // Both values are drained just before the last step, so the refill at the end of the event
  // becomes visible.
  heroine.hp = 1;
  heroine.mp = 0;
  ASSERT_TRUE(RunThrough(trace, 2810));
  EXPECT_EQ(heroine.hp, heroine.maxHp);
  EXPECT_EQ(heroine.mp, heroine.maxMp);
  EXPECT_EQ(bossBattle, 1);
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(GetEventFlag(312), 1);
  // 640 is half the view's width of 1280, so the camera is locked to the world x at the middle of
  // the current screen.
  EXPECT_EQ(cameraLockX, 640 - camX);
  EXPECT_EQ(saveRecord.items[33], 3);
  EXPECT_MARKS(trace, {"t=2149 StartChat(16005)", "t=2369 StartChat(16006)", "t=2520 StartChat(16007)",
                       "t=2790 StartChat(16008)", "t=2810 BossHandOff(27, 1)"});
}

TEST_F(PartyWarp, WithoutTheHolderTheRescueSpawnsNoCompanionFromABlankRecord) {
  PrepareGathering();
  const int held = PlaceHeldCompanion();
  eventId = 312;
  // Starts directly on the rescue step, so neither 1126 nor 1127 has been spawned. The layer
  // change and item 8 do not depend on them and must still happen.
  eventTime = 2649;
  EventTrace trace;
  trace.Step(1);
  EXPECT_EQ(CountEffectsOfType(EFFECT_COMPANION), 1) << "only the held one";
  EXPECT_EQ(CountEffectsOfType(38), 0) << "no actor, no burst";
  EXPECT_EQ(effectTable[held].layer, 4);
  EXPECT_EQ(saveRecord.items[8], 1);
  eventId = 0;
}

// ---- 348 ----

TEST_F(PartyWarp, TheCrowdGathersAndThePropPlaysThrough) {
  ScratchFolder scratch;
  WriteArea8(scratch);
  PrepareGathering();
  eventId = 348;
  eventTime = 1850;
  EventTrace trace;
  ASSERT_TRUE(RunThrough(trace, 2329));
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const double x = heroine.x + 32;
  ASSERT_TRUE(RunThrough(trace, 2330));
  const struct {
    double dx;
    int variant;
  } crowd[] = {{192, 2}, {204.8, 3}, {352, 0}, {384, 1}, {-224, 10}, {-288, 11}, {-416, 12}};
  const std::vector<std::string> spawns = trace.LinesStartingWith("t=2330 Spawn(1154, ");
  ASSERT_EQ(spawns.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(spawns[i].rfind("t=2330 Spawn(1154, " + Int(x + crowd[i].dx) + ", ", 0), 0u) << spawns[i];
    int slot = -1;
    ASSERT_EQ(std::sscanf(spawns[i].substr(spawns[i].find(" = ")).c_str(), " = %d", &slot), 1);
    EXPECT_EQ(entityTable[slot].id, crowd[i].variant);
  }
  // Two townsfolk in the crowd's room for the turns.
  const int folk[2] = {SpawnEntity(1028, TruncToInt(x), TruncToInt(heroine.y), 4),
                       SpawnEntity(1028, TruncToInt(x), TruncToInt(heroine.y), 4)};
  ASSERT_GE(folk[0], 4);
  ASSERT_GE(folk[1], 4);
  ASSERT_TRUE(RunThrough(trace, 2889));
  for (int f : folk) entityTable[f].facing = 0;
  // The two townsfolk take these draws in the order they were spawned. A 4 turns the first to the
  // right, and a 3 leaves the second at the 0 set just before.
  for (int v : {4, 3}) QueueRandomIntResult(v);
  ASSERT_TRUE(RunThrough(trace, 2890));
  EXPECT_EQ(entityTable[folk[0]].facing, 1) << "a 4 turns it right";
  EXPECT_EQ(entityTable[folk[1]].facing, 0);
  EXPECT_EQ(trace.LinesStartingWith("t=2890 Emote(0, ").size(), 5u) << "all but variants 2 and 3";
  ASSERT_TRUE(RunThrough(trace, 3270));
  const int prop = FindEntityByType(1124);
  ASSERT_LT(prop, NO_ENTITY);
  EXPECT_EQ(entityTable[prop].atkF, 801);
  EXPECT_EQ(entityTable[prop].burstDone, 0) << "shown";
  EXPECT_EQ(entityTable[prop].id, 10);
  ASSERT_TRUE(RunThrough(trace, 3420));
  EXPECT_EQ(entityTable[prop].atkF, 901);
  EXPECT_EQ(entityTable[prop].status, 17);
  ASSERT_TRUE(RunThrough(trace, 3450));
  EXPECT_EQ(entityTable[prop].atkF, 1001);
  ASSERT_TRUE(RunThrough(trace, 3640));
  EXPECT_EQ(entityTable[prop].atkF, 1101);
  ASSERT_TRUE(RunThrough(trace, 3890));
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(eventCameraX, 0);
  EXPECT_EQ(cameraLockX, 0);
  EXPECT_EQ(GetEventFlag(348), 1);
  EXPECT_MARKS(trace, {"t=2230 StartChat(36000)", "t=2830 StartChat(36001)", "t=3110 HideHeroine()",
                       "t=3590 StartChat(36002)", "t=3670 ShowHeroine()", "t=3840 StartChat(36003)"});
}

// ---- the skip ----

TEST_F(PartyWarp, PauseTakes347ToItsEndInAFewFramesWithTheSameArrival) {
  ScratchFolder scratch;
  WriteArea8(scratch);
  PrepareGathering();
  EventTraceOptions options;
  options.holdPauseFrom = 6;
  EventTrace trace(options);
  StartEvent(347);
  int frames = 0;
  int area = -1, marker = -1, atkF = -1, facing = -1;
  double x = 0;
  for (; frames < 120 && eventId > 0; ++frames) {
    trace.Frame();
    // A frame can run many steps during the skip, so she is looked at after each one and the first
    // sight of pose 1801 is kept. The area alone would not prove an arrival.
    if (area < 0 && currentArea == 8 && entityTable[HEROINE_SLOT].atkF == 1801) {
      area = currentArea;
      marker = startPointIndex;
      atkF = entityTable[HEROINE_SLOT].atkF;
      facing = entityTable[HEROINE_SLOT].facing;
      x = entityTable[HEROINE_SLOT].x;
    }
  }
  EXPECT_EQ(eventId, 0);
  // After the ramp 2530 - 43 = 2487 steps remain, which is 25 frames at 100 steps each.
  EXPECT_LT(frames, 75) << "the ramp's 43 steps, then 100 steps a frame";
  EXPECT_EQ(trace.CountLines("conversationId="), 0) << "no conversation opened";
  EXPECT_MARKS(trace, {"t=1850 MoveToAreaMarker(8, 6)"});
  EXPECT_EQ(area, 8);
  EXPECT_EQ(marker, 6);
  EXPECT_EQ(atkF, 1801);
  EXPECT_EQ(facing, 1);
  EXPECT_NEAR(x, kMarkerColumns[6] * 64 + 99.2, 200) << "on the marker, then moved only by her own steps";
  EXPECT_EQ(saveRecord.items[33], 2);
}

}  // namespace
