// Enemy, boss, townsfolk and prop maximum hit points: base values, the
// difficulty, the heroine's progression, the zone and the scene factors.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// One row of the table. The loop puts difficulty into the save before the spawn, then applies boss
// and setUp to the spawned record, and calls SetEntityMaxHp last, so the calculation sees whatever
// setUp wrote, in the record or in the globals.
struct MaxHpCase {
  const char* name;
  int type;
  int difficulty;
  int boss;
  std::function<void(EntityRecord&)> setUp;
  int maxHp;
};

// Rows with nothing to prepare still need a callable here, because calling an empty std::function
// throws.
void NoSetUp(EntityRecord&) {}

void LiveInTown(int characters) {
  // Fills entries from the front with 1, 2, 3 and so on and leaves the rest as they are, so the
  // head count is right only on a roster that was emptied beforehand.
  for (int i = 0; i < characters; ++i) saveRecord.roster[i] = i + 1;
}

TEST(EntityMaxHp, FollowsTypeDifficultyProgressionAndScene) {
  ScratchFolder scratch;
  ResetWorld(1);
  // Expectations truncate after every factor, in double, in the game's order.
  const MaxHpCase cases[] = {
      {"an unlisted type at difficulty 1 with no progression", 1200, 1, 0, NoSetUp, 20},
      {"three characters in town add to the level and 2 each", 1200, 1, 0, [](EntityRecord&) { LiveInTown(3); }, 26},
      {"difficulty 0: 18, then a level of -0.01", 1200, 0, 0, NoSetUp, 17},
      {"a type-1020 boss at difficulty 2, down to a multiple of 10", 1020, 2, 1, NoSetUp, 2540},
      {"a type-1037 boss past mode 500 drops to its small base", 1037, 1, 1, [](EntityRecord& e) { e.mode = 501; },
       1090},
      {"a type-1013 boss in boss rush: 1950, then x 0.75", 1013, 1, 1, [](EntityRecord&) { bossRushActive = 1; }, 1530},
      {"event 415 stored as 1 gives x 0.195", 1101, 1, 0, [](EntityRecord&) { saveRecord.eventFlags[415 - 256] = 1; },
       5},
      {"event 415 stored as 2 gives no factor", 1101, 1, 0, [](EntityRecord&) { saveRecord.eventFlags[415 - 256] = 2; },
       30},
      {"zone 6 gives x 0.3355", 1101, 1, 0, [](EntityRecord&) { atArea = 6; }, 10},
      {"a mission's factor", 1101, 1, 0,
       [](EntityRecord&) {
         // Type 1101 has 30 at difficulty 1, so the mission makes it 30 x 1.5 = 45. The factor is
         // not put back afterwards: the loop clears missionActive alone, and the zone 30 row below
         // counts on that for its 30 x 3.5 = 105.
         missionActive = 1;
         missionEnemyHpFactor = 1.5;
       },
       45},
      {"zone 30 gives ordinary enemies x 3.5", 1101, 1, 0, [](EntityRecord&) { atArea = 30; }, 105},
      {"zone 30 leaves types below 1096 alone", 1053, 1, 0, [](EntityRecord&) { atArea = 30; }, 2000},
      {"type 1011 with id2 1 gets 5", 1011, 3, 1, [](EntityRecord& e) { e.id2 = 1; }, 5},
      {"type 1038 with id2 1 gets 5", 1038, 3, 1, [](EntityRecord& e) { e.id2 = 1; }, 5},
      {"type 1011 in its first phase", 1011, 1, 0, NoSetUp, 366},
      {"type 1011 in phase 2: 1111 x 1.25", 1011, 1, 0, [](EntityRecord& e) { e.aiValues[11] = 2; }, 1388},
      {"type 1148 with variant -1 is odd", 1148, 1, 0, [](EntityRecord& e) { e.id = -1; }, 18},
      {"type 1148 with variant -2 is even", 1148, 1, 0, [](EntityRecord& e) { e.id = -2; }, 160},
      {"type 1014 with id2 1: 593 x 20 / 51", 1014, 1, 0, [](EntityRecord& e) { e.id2 = 1; }, 232},
      {"a no-damage run raises the level by a half", 1048, 1, 0, [](EntityRecord&) { noDamageRun = 1; }, 10098},
      {"owned abilities count, item 8 does not", 1048, 1, 0,
       [](EntityRecord&) { saveRecord.items[2] = saveRecord.items[3] = saveRecord.items[8] = 1; }, 10015},
      // -0.5 and four steps of 0.0425 added one by one come to just below
      // 0.67, so 2000 x 1.67 truncates to 1339 and rounds down to 1330.
      {"owned abilities add their share one at a time", 1053, 0, 1,
       [](EntityRecord&) { saveRecord.items[2] = saveRecord.items[3] = saveRecord.items[4] = saveRecord.items[5] = 1; },
       1330},
      // 125 x 9000 x 9001 + 350 wraps twice round the 32-bit range.
      {"type 1035 with a far variant wraps", 1035, 1, 0, [](EntityRecord& e) { e.id = 9000; }, 1536190758},
      // Near the ends of the int range the last sums stay inside it.
      {"a far type-1035 variant with a townsperson", 1035, 5, 0,
       [](EntityRecord& e) {
         // Same variant as the row above, whose base wraps to 1536190758. Difficulty 5 lifts that
         // to the top of the range, and the townsperson's addition must then stop at INT_MAX
         // instead of wrapping to a negative number.
         e.id = 9000;
         LiveInTown(1);
       },
       INT_MAX},
      {"a far type-1035 boss rounded down", 1035, 1, 1, [](EntityRecord& e) { e.id = 4145; }, INT_MIN},
      {"type 1031 in the shooting stage", 1031, 1, 1,
       [](EntityRecord&) {
         stgTime = 5;
         noDamageRun = 1;
       },
       5080},
  };
  for (const MaxHpCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld(0);
    bossRushActive = 0;  // the front end's values outlive a world reset
    missionActive = 0;
    saveRecord.difficulty = c.difficulty;
    const int slot = SpawnEntity(c.type, 100, 100, 4);
    // The slot indexes entityTable on the next line, so a failed spawn has to end the test here.
    ASSERT_GE(slot, 4);
    EntityRecord& e = entityTable[slot];
    e.boss = c.boss;
    c.setUp(e);
    SetEntityMaxHp(slot);
    EXPECT_EQ(e.maxHp, c.maxHp);
  }
}

// The same slot is computed twice, first as an ordinary enemy and then as a boss, so the second
// call must replace the stored level rather than add to it.
TEST(EntityMaxHp, StoresTheLevelAndIgnoresSlotsOutsideTheTable) {
  ScratchFolder scratch;
  ResetWorld(1);
  ResetWorld(0);
  saveRecord.difficulty = 0;
  const int slot = SpawnEntity(1200, 100, 100, 4);
  ASSERT_GE(slot, 4);
  SetEntityMaxHp(slot);
  // This is the level behind the table's difficulty 0 row: 18 x (1 - 0.01) = 17.82, which
  // truncates to 17.
  EXPECT_DOUBLE_EQ(entityTable[slot].levelFactor, -0.01);
  entityTable[slot].boss = 1;
  SetEntityMaxHp(slot);
  EXPECT_DOUBLE_EQ(entityTable[slot].levelFactor, -0.5);
  // Nothing is asserted for these two calls. The test passes if they return without touching
  // memory outside the table.
  SetEntityMaxHp(-1);
  SetEntityMaxHp(99);
}

}  // namespace
