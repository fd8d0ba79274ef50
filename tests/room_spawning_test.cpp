// Room entry: the spawner over a map built here, the clearers of entities and
// effects, and the town's scattering of townsfolk over its props.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "demo_play.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// A cleared world with the heroine at (x, y) and the camera on the first
// room, in an area without story rules for the codes used here.
void StartRoom(double x = 640, double y = 400) {
  ResetWorld(0);
  currentArea = 3;
  camX = 0;
  camY = 0;
  entityTable[0].x = x;
  entityTable[0].y = y;
}

// Event 256 is entry 0 of the flags, so Flag(257) sets entry 1 and Flag(313) entry 57; a number
// below 256 would index before the array.
void Flag(int event) { saveRecord.eventFlags[event - 256] = 1; }

// Counts the used slots from 4 up, fillers put in by a case included; the heroine in slot 0 stays
// out of it.
int SpawnedCount() {
  int count = 0;
  for (int slot = 4; slot < ENTITY_SLOTS; ++slot) count += entityTable[slot].typeCode > 0 ? 1 : 0;
  return count;
}

// The slot holding the first entity of the type, or -1.
int SlotOf(int type) {
  for (int slot = 4; slot < ENTITY_SLOTS; ++slot) {
    if (entityTable[slot].typeCode == type) return slot;
  }
  return -1;
}

struct SpawnCase {
  const char* name;
  std::function<void()> setUp;
  int marginX;
  int marginY;
  bool farOnly;
  std::function<void()> check;
};

TEST(SpawnRoomEntities, PlacesModifiesAndHoldsBackByTheRules) {
  ScratchFolder scratch;
  ResetWorld(1);
  // A code in column c and row r puts type 1101 at x = c * 64 + 32 and y = (r + 1) * 64: cell (5,
  // 199) gives 352 and 12800.
  const SpawnCase cases[] = {
      {"a code on row 199 spawns at y 12800",
       [] {
         StartRoom(1200, 12700);
         camY = -12080;
         SetEventCell(5, 199, 1101);
       },
       1, 1, false,
       [] {
         ASSERT_EQ(entityTable[4].typeCode, 1101);
         EXPECT_EQ(entityTable[4].x, 352);
         EXPECT_EQ(entityTable[4].y, 12800);
       }},
      {"farOnly holds back a code 1407 pixels away",
       [] {
         // Column 30 lies at x = 30 * 64 + 32 = 1952, and 1952 - 545 = 1407 is one pixel short of
         // the distance farOnly asks for. From 544, in the next case, it is 1408, and the limit
         // itself counts as far enough.
         StartRoom(545, 400);
         SetEventCell(30, 5, 1101);
       },
       30, 2, true, [] { EXPECT_EQ(SpawnedCount(), 0); }},
      {"farOnly lets a code 1408 pixels away spawn",
       [] {
         StartRoom(544, 400);
         SetEventCell(30, 5, 1101);
       },
       30, 2, true, [] { EXPECT_EQ(SlotOf(1101), 4); }},
      {"a code beside the heroine is too near outside the town",
       [] {
         StartRoom();
         SetEventCell(10, 5, 1101);
       },
       1, 1, false, [] { EXPECT_EQ(SpawnedCount(), 0); }},
      {"in the town nothing is too near",
       [] {
         StartRoom();
         saveRecord.town = 1;
         SetEventCell(10, 5, 1101);
       },
       1, 1, false,
       [] {
         ASSERT_EQ(SlotOf(1101), 4);
         EXPECT_EQ(entityTable[4].friendly, 1);
         EXPECT_EQ(entityTable[4].active, 1);
       }},
      {"outside the town margin 2 does not reach 2976 pixels",
       [] {
         StartRoom();
         // 46 * 64 + 32 = 2976. The next case uses the same cell and margin, so the town flag
         // alone is what widens the search from 2 to 6.
         SetEventCell(46, 5, 1101);
       },
       2, 1, false, [] { EXPECT_EQ(SpawnedCount(), 0); }},
      {"in the town margin 2 acts as 6",
       [] {
         StartRoom();
         saveRecord.town = 1;
         SetEventCell(46, 5, 1101);
       },
       2, 1, false, [] { EXPECT_EQ(SlotOf(1101), 4); }},
      {"in the town a member who has not joined is removed",
       [] {
         StartRoom();
         saveRecord.town = 1;
         // Column 12 is handled before column 14: 1012 gets slot 4, is removed as not joined, and
         // 1013 then finds slot 4 free. Entry 1 of rosterUnlocked is the one that admits 1013.
         SetEventCell(12, 5, 1012);
         SetEventCell(14, 5, 1013);
         rosterUnlocked[1] = 1;
       },
       1, 1, false,
       [] {
         EXPECT_EQ(SlotOf(1012), -1);
         EXPECT_EQ(SlotOf(1013), 4);  // the freed slot is taken again
       }},
      {"area 8 before events 257 and 313 spawns props only",
       [] {
         // At x = 100 the heroine is 700 pixels from column 12 (12 * 64 + 32 = 800), so nearness
         // is not what holds 1101 back. Event 257 is set without 313 to show that one of the two
         // does not open the area.
         StartRoom(100, 400);
         currentArea = 8;
         Flag(257);
         SetEventCell(12, 5, 1101);
         SetEventCell(14, 5, 1017);
       },
       1, 1, false,
       [] {
         EXPECT_EQ(SlotOf(1101), -1);
         EXPECT_EQ(SlotOf(1017), 4);
         EXPECT_EQ(entityTable[4].active, 1);
       }},
      {"area 8 after events 257 and 313 spawns every code",
       [] {
         StartRoom(100, 400);
         currentArea = 8;
         Flag(257);
         Flag(313);
         SetEventCell(12, 5, 1101);
         SetEventCell(14, 5, 1017);
       },
       1, 1, false, [] { EXPECT_EQ(SpawnedCount(), 2); }},
      {"area 8 with an arena running spawns every code, near ones too",
       [] {
         // The heroine is back at 640, 32 pixels from the code, so this spawn shows that a running
         // arena lifts the nearness rule along with the props-only rule.
         StartRoom();
         currentArea = 8;
         arenaState = 1;
         SetEventCell(10, 5, 1101);
       },
       1, 1, false, [] { EXPECT_EQ(SlotOf(1101), 4); }},
      {"a 195 two rows above a townsperson: facing right, fixed marker 2.0",
       [] {
         StartRoom(100, 400);
         SetEventCell(12, 5, 1028);
         SetEventCell(12, 3, 195);
       },
       1, 1, false,
       [] {
         ASSERT_EQ(SlotOf(1028), 4);
         EXPECT_EQ(entityTable[4].facing, 1);
         EXPECT_EQ(entityTable[4].aiValues[3], 2.0);
         EXPECT_GE(entityTable[4].aiValues[1], 10000);
         EXPECT_LE(entityTable[4].aiValues[1], 10100);
       }},
      {"a specific row overrides the general facing",
       [] {
         StartRoom(100, 400);
         SetEventCell(12, 5, 1019);
         // A 196 turns ordinary entities to the left, which is facing 0, as on the demo field
         // below; type 1019 has a rule of its own that gives facing 2.
         SetEventCell(12, 4, 196);
       },
       1, 1, false,
       [] {
         ASSERT_EQ(SlotOf(1019), 4);
         EXPECT_EQ(entityTable[4].facing, 2);
         EXPECT_EQ(entityTable[4].y, 6 * 64 - 32);
       }},
      {"the cell 5 above row 2 is off the grid, not the column before",
       [] {
         StartRoom(100, 400);
         SetEventCell(10, 2, 1101);
         // Five rows above row 2 is row -3. With 200 rows to a column, 10 * 200 - 3 equals 9 * 200
         // + 197, so a read without a bounds test would land on this 195. Facing 0 shows that it
         // was not taken up.
         SetEventCell(9, 197, 195);
       },
       1, 1, false,
       [] {
         ASSERT_EQ(SlotOf(1101), 4);
         EXPECT_EQ(entityTable[4].facing, 0);
       }},
      {"the cell below row 199 is off the grid, not the next column",
       [] {
         StartRoom(100, 12700);
         camY = -12080;
         SetEventCell(12, 199, 1101);
         // Row 200 of column 12 has the flat index 12 * 200 + 200 = 2600, the same as row 0 of
         // column 13. The 35 waits there, and x must still be the plain 800.
         SetEventCell(13, 0, 35);
       },
       1, 1, false,
       [] {
         ASSERT_EQ(SlotOf(1101), 4);
         EXPECT_EQ(entityTable[4].x, 12 * 64 + 32);
       }},
      {"the cell right of column 499 is off the grid, not the next plane",
       [] {
         StartRoom(31000, 400);
         camX = -30720;
         SetEventCell(499, 5, 1019);
         // Column 500, row 5 would fall on row 5 of the first spare column, which follows the
         // event plane in memory. The 197 put there must leave the facing at 0.
         areaMap.sparePlanes[0][0][5] = 197;
       },
       1, 1, false,
       [] {
         ASSERT_EQ(SlotOf(1019), 4);
         EXPECT_EQ(entityTable[4].facing, 0);
       }},
      {"a full table skips the codes it cannot hold and goes on",
       [] {
         StartRoom(100, 400);
         // Slots 4 to 95 are taken, 92 in all. 1101 gets slot 96 and the later codes get none, so
         // 97 and 98 stay empty and the count is 93. The 35 under 1102 belongs to a code without a
         // slot and must not touch 1101, whose x stays 672.
         for (int slot = 4; slot < 96; ++slot) entityTable[slot].typeCode = 9999;
         SetEventCell(10, 5, 1101);
         SetEventCell(11, 5, 1102);
         SetEventCell(11, 6, 35);
         SetEventCell(12, 5, 1103);
       },
       1, 1, false,
       [] {
         EXPECT_EQ(entityTable[96].typeCode, 1101);
         EXPECT_EQ(entityTable[96].x, 10 * 64 + 32);
         EXPECT_EQ(entityTable[97].typeCode, 0);
         EXPECT_EQ(entityTable[98].typeCode, 0);
         EXPECT_EQ(SpawnedCount(), 93);
       }},
      {"zone 30 spawns nothing with margin 2",
       [] {
         StartRoom(100, 400);
         // The zone is told by atArea, not by currentArea, which stays 3. This case and the next
         // differ in marginX alone, so the wider margin is what stops the spawn.
         atArea = 30;
         SetEventCell(12, 5, 1101);
       },
       2, 1, false, [] { EXPECT_EQ(SpawnedCount(), 0); }},
      {"zone 30 spawns with margin 1",
       [] {
         StartRoom(100, 400);
         atArea = 30;
         SetEventCell(12, 5, 1101);
       },
       1, 1, false, [] { EXPECT_EQ(SlotOf(1101), 4); }},
      {"type 1023 waits for event 272",
       [] {
         StartRoom(100, 400);
         SetEventCell(12, 5, 1023);
       },
       1, 1, false, [] { EXPECT_EQ(SpawnedCount(), 0); }},
      {"type 1023 after event 272 spawns friendly",
       [] {
         StartRoom(100, 400);
         Flag(272);
         SetEventCell(12, 5, 1023);
       },
       1, 1, false,
       [] {
         ASSERT_EQ(SlotOf(1023), 4);
         EXPECT_EQ(entityTable[4].friendly, 1);
       }},
      {"zone 6 makes every entity an active boss of 1 HP",
       [] {
         StartRoom(100, 400);
         atArea = 6;
         SetEventCell(12, 5, 1101);
       },
       1, 1, false,
       [] {
         ASSERT_EQ(SlotOf(1101), 4);
         EXPECT_EQ(entityTable[4].active, 1);
         EXPECT_EQ(entityTable[4].boss, 2);
         EXPECT_EQ(entityTable[4].hp, 1);
       }},
  };
  // An ASSERT in a check returns from its lambda only, so the cases after a failed one still run,
  // and the trace names the case in each message. setUp resets the world, which keeps the cells
  // and entities of one case out of the next.
  for (const SpawnCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    SpawnRoomEntities(c.marginX, c.marginY, c.farOnly);
    c.check();
  }
}

TEST(SpawnRoomEntities, TakesSlotsColumnByColumn) {
  ScratchFolder scratch;
  ResetWorld(1);
  StartRoom(100, 400);
  // The order of these calls does not count. Column 12 comes before column 13 whatever the rows,
  // and within column 13 row 1 comes before row 2, which gives 1102, 1103, 1101 in slots 4, 5 and
  // 6.
  SetEventCell(13, 2, 1101);
  SetEventCell(12, 8, 1102);
  SetEventCell(13, 1, 1103);
  SpawnRoomEntities(1, 1, false);
  EXPECT_EQ(entityTable[4].typeCode, 1102);
  EXPECT_EQ(entityTable[5].typeCode, 1103);
  EXPECT_EQ(entityTable[6].typeCode, 1101);
}

TEST(RoomClearing, ClearRoomEntitiesKeepsTheAllyOnlyDuringAnEvent) {
  ScratchFolder scratch;
  ResetWorld(1);
  for (int event : {0, 300}) {
    SCOPED_TRACE(event);
    StartRoom();
    eventId = event;
    EntityRecord& heroine = entityTable[0];
    heroine.rankGauge = 500;
    heroine.noticeLevel = 0.5;
    heroine.combo = 12;
    comboRankShown = 4;
    entityTable[4].typeCode = 1046;
    entityTable[4].active = 1;
    entityTable[5].typeCode = 1101;
    entityTable[5].active = 1;
    entityTable[98].typeCode = 1101;
    ClearRoomEntities();
    EXPECT_EQ(heroine.rankGauge, 0);
    EXPECT_EQ(heroine.noticeLevel, 0);
    EXPECT_EQ(heroine.combo, 0);
    EXPECT_EQ(comboRankShown, 0);
    // Her record is reset in part: gauge, notice and combo go to 0, but she keeps her type, since
    // slot 0 does not belong to the room.
    EXPECT_EQ(heroine.typeCode, 1);
    EXPECT_EQ(entityTable[4].typeCode, event > 0 ? 1046 : 0);
    EXPECT_EQ(entityTable[4].active, event > 0 ? 1 : 0);
    EXPECT_EQ(entityTable[5].typeCode, 0);
    EXPECT_EQ(entityTable[5].active, 0);
    EXPECT_EQ(entityTable[98].typeCode, 0);
  }
}

struct EffectSeed {
  int type;
  int owner;
  int side;
};

void SeedEffects() {
  // The effects go into slots 0 to 5 in this order, and the expected lists of both tests follow
  // it. The two of type 11 differ in owner, the two of type 21 in owner and side.
  const EffectSeed seeds[] = {{11, 2, 0}, {64, -1, 0}, {11, 5, 2}, {21, 0, 1}, {21, 4, 2}, {1, -1, 0}};
  int slot = 0;
  for (const EffectSeed& seed : seeds) {
    EffectRecord& effect = effectTable[slot++];
    effect.type = seed.type;
    effect.owner = seed.owner;
    effect.side = seed.side;
    effect.life = 100;
  }
}

TEST(RoomClearing, ClearRoomEffectsKeepsThePlayerCompanionAndAmbientParticles) {
  ScratchFolder scratch;
  ResetWorld(1);
  struct {
    const char* name;
    int chapter;
    int event;
    // The type expected in each seeded slot afterwards, with 0 for a freed one. In the last row
    // the 11 of owner 2 stays and the 11 of owner 5 goes, so the type alone does not decide.
    int types[6];
  } cases[] = {
      {"before chapter 3 nothing is freed", 2, 0, {11, 64, 11, 21, 21, 1}},
      {"during event 405 nothing is freed", 3, 405, {11, 64, 11, 21, 21, 1}},
      {"the companion of slot 2 and type 64 stay", 3, 0, {11, 64, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartRoom();
    saveRecord.chapter = c.chapter;
    eventId = c.event;
    SeedEffects();
    ClearRoomEffects();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(effectTable[i].type, c.types[i]) << i;
  }
}

TEST(RoomClearing, FadeAttackEffectsLeavesHarmlessEffectsAlone) {
  ScratchFolder scratch;
  ResetWorld(1);
  struct {
    const char* name;
    int autoTalk;
    int event;
    // Seeds with side 1 or 2 drop from 100 to 90, those with side 0 keep 100. Life is lowered, not
    // the effect freed, so the types do not matter here.
    int lives[6];
  } cases[] = {
      {"attack effects lose 10", 0, 300, {100, 100, 90, 90, 90, 100}},
      {"nothing in auto-dialogue", 1, 300, {100, 100, 100, 100, 100, 100}},
      {"nothing during event 405", 0, 405, {100, 100, 100, 100, 100, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartRoom();
    autoTalkMode = c.autoTalk;
    eventId = c.event;
    SeedEffects();
    effectTable[6].side = 1;  // a free slot with a side stays as it is
    effectTable[6].life = 100;
    FadeAttackEffects();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(effectTable[i].life, c.lives[i]) << i;
    EXPECT_EQ(effectTable[6].life, 100);
  }
  // Set back by hand so that auto-dialogue does not carry over into tests that run later in the
  // same process.
  autoTalkMode = 0;
}

TEST(ScatterTownEntities, MovesOnlyXOntoPropsWithFiftyDrawsASlot) {
  ScratchFolder scratch;
  ResetWorld(1);
  StartRoom();
  for (int slot = 4; slot < ENTITY_SLOTS; ++slot) {
    entityTable[slot].x = slot;
    entityTable[slot].y = 1000 + slot;
  }
  // With two props among slots 4 to 98 a draw hits one with a chance of 2 in 95, so fifty draws
  // succeed about 65 times in 100.
  const int props[] = {30, 60};
  for (int prop : props) entityTable[prop].typeCode = 1017;
  entityTable[10].typeCode = 1028;
  entityTable[11].typeCode = 1011;  // stays where it is
  entityTable[12].typeCode = 1128;
  entityTable[13].typeCode = 1039;
  entityTable[30].x = 5000;
  entityTable[60].x = 7000;

  // The same draws on a copy of the generator give the expected places.
  SeedRandomGenerator(12345);
  std::mt19937 reference(12345);
  double expected[ENTITY_SLOTS];
  for (int slot = 4; slot < ENTITY_SLOTS; ++slot) expected[slot] = entityTable[slot].x;
  for (int slot = 4; slot < ENTITY_SLOTS; ++slot) {
    const int type = entityTable[slot].typeCode;
    // Skipped types take no draw at all; one draw for them would shift the sequence for the slots
    // after. Empty slots, type 0, are not skipped and do draw.
    if (type == 1011 || type == 1017 || type == 1039 || type == 1128) continue;
    for (int attempt = 0; attempt < 50; ++attempt) {
      const int pick = 4 + static_cast<int>(reference() % 95);
      if (pick != slot && entityTable[pick].typeCode == 1017) {
        // Props are not moved, so expected[pick] is 5000 or 7000 in whatever order the slots come.
        // The break matters for the draw count too: a hit ends this slot's draws early.
        expected[slot] = expected[pick];
        break;
      }
    }
  }
  ScatterTownEntities();
  int moved = 0;
  for (int slot = 4; slot < ENTITY_SLOTS; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(entityTable[slot].x, expected[slot]);
    EXPECT_EQ(entityTable[slot].y, 1000 + slot);
    moved += entityTable[slot].x != slot ? 1 : 0;
  }
  // 90 of the 95 slots draw and about 59 of them should hit; the two props count as well, as their
  // x differs from their slot number. This shows that the comparison above did not pass on a table
  // where nothing moved.
  EXPECT_GT(moved, 50);
  EXPECT_EQ(entityTable[11].x, 11);
  EXPECT_EQ(entityTable[30].x, 5000);
  // Both used the generator the same number of times.
  EXPECT_EQ(static_cast<std::uint32_t>(GetRandomInteger(1000000)), reference() % 1000001u);
}

// A townsperson's draws: in background 49 only, each only where the cell
// test before it failed, the look number before the random look; in the
// town the facing is drawn first and no marker is drawn.
TEST(SpawnRoomEntities, TownspersonDrawsOnlyWhereTheCellsLeaveItOpen) {
  ScratchFolder scratch;
  ResetWorld(1);
  struct {
    const char* name;
    int background, town, below, above;
    std::vector<int> results;  // forced results of the draws, in order
    // In the fourth row 1, 1, 1, 10002 are the two facing draws, the marker draw and the look: the
    // second facing turns her from 1 to 0, and a marker draw of 1 gives 0.0 where a 0 gives 1.0.
    int facing;
    double marker, look;
  } cases[] = {
      {"elsewhere only the look is drawn", 0, 0, 0, 0, {10042}, 0, 0.0, 10042},
      {"a look from a set draws nothing", 0, 0, 0, 5007, {}, 0, 0.0, 7},
      {"background 49: both facings, the marker, the look", 49, 0, 0, 0, {1, 0, 0, 10001}, 1, 1.0, 10001},
      {"background 49: the second facing turns her left", 49, 0, 0, 0, {1, 1, 1, 10002}, 0, 0.0, 10002},
      {"background 49 over a 195: one facing draw, no marker draw", 49, 0, 195, 0, {0, 10003}, 1, 1.0, 10003},
      {"background 49 over a 196: no second facing draw", 49, 0, 196, 0, {0, 10004}, 0, 1.0, 10004},
      {"background 49 in the town: the town's facing first", 49, 1, 0, 0, {1, 0, 0, 10005}, 1, 0.0, 10005},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartRoom(100, 400);
    saveRecord.backgroundId = c.background;
    saveRecord.town = c.town;
    SetEventCell(12, 5, 1028);
    SetEventCell(12, 6, c.below);
    SetEventCell(12, 4, c.above);
    for (int result : c.results) QueueRandomIntResult(result);
    // A random look then draws its parts: nine, and no glasses or bag.
    const size_t lookDraws = c.above < 5000 ? 11 : 0;
    // With 5007 above, the look is fixed at 5007 - 5000 = 7, so lookDraws is 0 and nothing is
    // queued. Otherwise these zeros must come after the row's own results, as the parts are drawn
    // last.
    for (size_t d = 0; d < lookDraws; ++d) QueueRandomIntResult(0);
    const std::uint64_t before = GetRandomDrawCount();
    SpawnRoomEntities(1, 1, false);
    EXPECT_EQ(GetRandomDrawCount() - before, c.results.size() + lookDraws);
    // Together with the count this shows that the forced results were used up and that no draw
    // went beyond them.
    EXPECT_EQ(QueuedRandomIntResults(), 0);
    ASSERT_EQ(SlotOf(1028), 4);
    EXPECT_EQ(entityTable[4].facing, c.facing);
    EXPECT_EQ(entityTable[4].aiValues[3], c.marker);
    EXPECT_EQ(entityTable[4].aiValues[1], c.look);
    // Drops what a failed case left in the queue, which would otherwise become the first draws of
    // the next case.
    ClearRandomIntQueue();
  }
}

// The demo field from its saved game: a room change, as the camera starts it
// when she crosses into the field's east half, clears the old entities and
// spawns the field's afresh, the modifier above each turning it to the left.
TEST(SpawnRoomEntities, DemoFieldRoomChangeClearsAndRespawnsWithModifiers) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, DemoSaveBeforeEnemy(), 7));
  ASSERT_EQ(entityTable[0].x, 6592);

  struct Expected {
    int slot, type;
    double x, y;
    int facing;
  };
  // East of both ground enemies she would leave them facing right; their
  // 196s face them left. The flyer has no modifier and faces her.
  const Expected field[] = {
      {4, 1096, 7200, 2048, 0}, {5, 1104, 7520, 2048, 0}, {6, 1106, 8032, 1792, 0}, {7, 1097, 8608, 2048, 0}};
  // The second round starts with the first round's field still in the table, so it shows that a
  // change replaces the spawned entities instead of adding to them.
  for (int change = 0; change < 2; ++change) {
    SCOPED_TRACE(change);
    entityTable[0].x = 7800;
    camX = 640 - 7800;
    camY = -1440;
    entityTable[40].typeCode = 1101;  // left over from the rooms behind
    entityTable[4].x = 100;           // moved since it spawned
    roomChangeTimer = 10;
    // The camera may follow with a room change of its own toward the view it
    // wants; each one clears and spawns the same field.
    session.Step(10);
    // Waits for a follow-up change to finish, for 60 frames at the most, so a timer that stays
    // above 0 fails the check below instead of hanging the test.
    for (int f = 0; f < 60 && roomChangeTimer != 0; ++f) session.Step(1);
    EXPECT_EQ(roomChangeTimer, 0);
    EXPECT_EQ(entityTable[40].typeCode, 0);
    for (const Expected& e : field) {
      SCOPED_TRACE(e.type);
      EXPECT_EQ(entityTable[e.slot].typeCode, e.type);
      EXPECT_EQ(entityTable[e.slot].facing, e.facing);
      // Spawned at the tile, then stepped by the frames after the change:
      // still near the spot.
      EXPECT_NEAR(entityTable[e.slot].x, e.x, 64);
      // A smaller y is higher up: an entity may have risen by less than 64 pixels, but one below
      // its spawn height fails.
      EXPECT_LE(entityTable[e.slot].y, e.y);
      EXPECT_GT(entityTable[e.slot].y, e.y - 64);
    }
  }
}

}  // namespace
