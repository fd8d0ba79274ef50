// Progression queries: maxima, badges, difficulty, flags, statuses, bar
// fills, the to-do list with its markers and the notification queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/frame_dispatcher.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Marks the items first to first + count - 1 as owned with a 1, so Own(96, 47) fills 96 to 142.
// Nothing is checked against the size of the item table; the caller keeps the range inside it.
void Own(int first, int count) {
  for (int id = first; id < first + count; ++id) saveRecord.items[id] = 1;
}
// Badge n lives in item 64 + n. A 2 there means equipped, while a 1 is a badge owned but not worn,
// which costs no points.
void Equip(std::initializer_list<int> badges) {
  for (int badge : badges) saveRecord.items[64 + badge] = 2;
}
// Fills the roster from its start with the ids 1 upward, since a 0 would look like an empty place.
void LiveInTown(int characters) {
  for (int i = 0; i < characters; ++i) saveRecord.roster[i] = i + 1;
}
// An entry counts as used when either room coordinate is not 0, so a marker for room (0, 0) would
// be missed; the cases here use rooms with coordinates above 0.
int MarkersUsed() {
  int used = 0;
  for (int m = 0; m < 32; ++m) used += saveRecord.markerRoomX[m] != 0 || saveRecord.markerRoomY[m] != 0;
  return used;
}

// A game in play with nothing owned and no event, battle, mission or rush.
void FreshGame() {
  ClearRecordTables();
  // Indexed by badge number, 0 to 30. The free points case rests on these: badges 0 and 4 cost 4 +
  // 9 = 13, which leaves 17 of a capacity of 30. Badge 1, owned but not equipped, would take 6
  // more if it were counted.
  static const int kCosts[31] = {4, 6, 3, 5, 9, 5, 3, 6, 4, 5, 4, 4, 4, 4, 7, 6,
                                 6, 5, 7, 4, 4, 7, 8, 8, 8, 2, 8, 8, 8, 8, 9};
  // The length is that of the destination, so kCosts must be at least as large as badgeCosts or
  // the copy reads past its end.
  std::memcpy(badgeCosts, kCosts, sizeof badgeCosts);
  gameMode = GAME_MODE_PLAY;
  playMode = 0;
  // Cases switch these globals on and never put them back, so without the reset a mission or rush
  // would leak into the rows after it.
  missionActive = missionMaxHp = 0;
  bossRushActive = bossRushKind = 0;
}

// One row of the table: setUp changes a fresh game, then query reads one number from it. Truth
// values and answers made of several fields are packed into that single int.
struct QueryCase {
  const char* name;
  std::function<void()> setUp;
  std::function<int()> query;
  int expected;
};

TEST(ProgressionQueries, Table) {
  // The HP rows start from 50 and truncate after each badge. Badge 0 gives 50 * 1.075 = 53.75, cut
  // to 53; badge 1 adds 6.25, making 59.25, cut to 59. Truncating only at the end would give 60.
  // Badge 19 likewise takes 12.5 from 53 and leaves 40, not 41.
  const auto maxHp = [] { return GetPlayerMaxHp(); };
  // The MP rows start from 4000 and gain 500 for each upgrade, so two upgrades make 5000 and the
  // 24 of a boss rush 16000. Badge shares are taken of the upgraded value: 5 and 10 percent of
  // 5000 add 750, giving 5750.
  const auto maxMp = [] { return GetPlayerMaxMp(); };
  // Shared by three rows to fix the order of the rules: the sum stops at 999, and a mission's own
  // value replaces it afterwards, so 321 wins over the cap.
  const auto capped = [] {
    Own(96, 47);
    Equip({0, 1, 20});
    LiveInTown(32);
  };
  // Packed answers read by decimal places: 1201 is entry 1, kind 2 and a stored id; 41713 is area
  // 4, room 17, 13; 391002 is notice 39 followed by 1002, the to-do's number plus 1000. Rows for
  // ids out of range plant a value in the neighbouring item or last flag, so reading or clamping
  // to it would show. Event flags are stored from id 256, so 415 sits at index 159. The 12 from a
  // full queue is one past its last entry.
  const QueryCase cases[] = {
      {"maximum HP with nothing", [] {}, maxHp, 50},
      {"badge 0 adds 7.5 percent", [] { Equip({0}); }, maxHp, 53},
      {"badge 1 then adds 12.5 percent of the base", [] { Equip({0, 1}); }, maxHp, 59},
      {"ten town characters make it 70", [] { Equip({0, 1}); LiveInTown(10); }, maxHp, 70},
      {"badge 19 takes a quarter of the base after badge 0's truncation",
       [] { Equip({0, 19}); }, maxHp, 40},
      {"status 30 on the heroine", [] { entityTable[0].statusTimers[30] = 5; }, maxHp, 56},
      {"status 30 counts for nothing during an event",
       [] { entityTable[0].statusTimers[30] = 5; eventId = 300; }, maxHp, 50},
      {"47 upgrades, three badges, 32 characters stop at 999", capped, maxHp, 999},
      {"the cap holds in a boss battle too", [=] { capped(); bossBattle = 1; }, maxHp, 999},
      {"a mission takes its own value after the cap",
       [=] { capped(); missionActive = 1; missionMaxHp = 321; }, maxHp, 321},
      {"boss rush of kind 2 gives 500", [] { bossRushActive = 1; bossRushKind = 2; }, maxHp, 500},
      {"boss rush of kind 1 does not", [] { bossRushActive = 1; bossRushKind = 1; }, maxHp, 50},
      {"at least 1", [] { missionActive = 1; missionMaxHp = 0; }, maxHp, 1},
      {"maximum MP with nothing", [] {}, maxMp, 4000},
      {"badge 2 adds 5 percent", [] { Equip({2}); }, maxMp, 4200},
      {"badge 3 adds 10 percent", [] { Equip({3}); }, maxMp, 4400},
      {"badge 19 adds 37.5 percent", [] { Equip({19}); }, maxMp, 5500},
      {"badge 20 takes 37.5 percent", [] { Equip({20}); }, maxMp, 2500},
      {"two upgrades and badges 2 and 3 take shares of 5000", [] { Own(224, 2); Equip({2, 3}); }, maxMp, 5750},
      {"status 31 on the heroine", [] { entityTable[0].statusTimers[31] = 1; }, maxMp, 5000},
      {"boss rush fixes 24 MP upgrades", [] { playMode = 2; }, maxMp, 16000},
      {"badge capacity with 23 golden items is 99", [] { Own(352, 23); }, [] { return GetBadgeCapacity(); }, 99},
      {"badge capacity in boss rush is 50", [] { playMode = 2; }, [] { return GetBadgeCapacity(); }, 50},
      {"free points count only equipped badges",
       [] { Own(352, 5); Equip({0, 4}); saveRecord.items[65] = 1; }, [] { return GetFreeBadgePoints(); }, 17},
      {"badge state of badge 31 is none", [] { saveRecord.items[95] = 2; }, [] { return GetBadgeState(31); }, 0},
      {"badge state of badge -1 is none", [] { saveRecord.items[63] = 2; }, [] { return GetBadgeState(-1); }, 0},
      {"shop golden items", [] { Own(405, 11); }, [] { return CountShopGoldenItems(); }, 5},
      {"counters count values above 0 only",
       [] { Own(160, 3); saveRecord.items[163] = -1; }, [] { return CountAtkOrbs(); }, 3},
      {"boss rush attack upgrades at difficulty 3", [] { playMode = 2; saveRecord.difficulty = 3; },
       [] { return CountAtkOrbs(); }, 22},
      {"boss rush attack upgrades at difficulty 4", [] { playMode = 2; saveRecord.difficulty = 4; },
       [] { return CountAtkOrbs(); }, 28},
      {"the other fixed mode fixes the regeneration upgrades", [] { playMode = 3; },
       [] { return CountGpPots(); }, 16},
      {"the other fixed mode keeps the HP upgrades owned", [] { playMode = 3; Own(96, 2); },
       [] { return CountHpPots(); }, 2},
      {"a stored difficulty of 9 reads as 5", [] { saveRecord.difficulty = 9; }, [] { return GetDifficulty(); }, 5},
      {"a stored difficulty of -3 reads as 0", [] { saveRecord.difficulty = -3; },
       [] { return GetDifficulty(); }, 0},
      {"event flag keeps a stored 2", [] { saveRecord.eventFlags[415 - 256] = 2; },
       [] { return GetEventFlag(415); }, 2},
      {"event flag of id 800 is 0", [] { saveRecord.eventFlags[511] = 1; }, [] { return GetEventFlag(800); }, 0},
      {"event flag of id 255 is 0", [] {}, [] { return GetEventFlag(255); }, 0},
      {"a running status in play", [] { entityTable[5].statusTimers[12] = 3; },
       [] { return HasStatusEffect(5, 12) ? 1 : 0; }, 1},
      {"a running status during an event is off", [] { entityTable[5].statusTimers[12] = 3; eventId = 256; },
       [] { return HasStatusEffect(5, 12) ? 1 : 0; }, 0},
      {"status 43 is off", [] {}, [] { return HasStatusEffect(0, 43) ? 1 : 0; }, 0},
      {"slot 99 has no status", [] {}, [] { return HasStatusEffect(99, 0) ? 1 : 0; }, 0},
      {"a full queue gives 12", [] { for (int i = 0; i < 12; ++i) popupQueue.id[i] = 100 + i; },
       [] { return QueueNotification(0, 50); }, 12},
      {"an id already queued gives its entry", [] { popupQueue.id[0] = 9; popupQueue.id[3] = 77; },
       [] { return QueueNotification(1, 77); }, 3},
      {"a new id takes the first free entry", [] { popupQueue.id[0] = 9; popupQueue.id[1] = -1; },
       [] { return QueueNotification(2, 78) * 1000 + popupQueue.kind[1] * 100 + (popupQueue.id[1] == 78); },
       1201},
      {"a to-do added twice is listed once", [] { AddTodo(2); AddTodo(2); },
       [] { return static_cast<int>(std::count(saveRecord.todo, saveRecord.todo + 100, 2)); }, 1},
      {"a to-do added twice marks its rooms once", [] { AddTodo(2); AddTodo(2); }, MarkersUsed, 2},
      {"each marker's notice comes before the to-do's own", [] { AddTodo(2); },
       [] { return popupQueue.id[0] * 10000 + popupQueue.id[1]; }, 391002},
      {"to-do 7 marks its room while warp 3 is unfound", [] { AddTodo(7); },
       [] { return saveRecord.markerArea[0] * 10000 + saveRecord.markerRoomX[0] * 100 + saveRecord.markerRoomY[0]; },
       41713},
      {"markers carry their to-do", [] { AddTodo(34); }, [] { return saveRecord.markerTodo[2]; }, 34},
      {"to-do 7 after warp 3 marks nothing", [] { saveRecord.warpsFound[3] = 1; AddTodo(7); }, MarkersUsed, 0},
      {"to-do 7 after warp 3 still queues its notice", [] { saveRecord.warpsFound[3] = 1; AddTodo(7); },
       [] { return popupQueue.id[0]; }, 1007},
      {"a full to-do list takes nothing", [] { std::fill_n(saveRecord.todo, 100, 3); AddTodo(2); }, MarkersUsed, 0},
      {"a 33rd marker is dropped",
       [] {
         // Fills all 32 entries in area 1. The + 1 keeps every room's x above 0; from m = 25 on
         // the rooms repeat, and the repeats must still take entries of their own for the table to
         // be full.
         for (int m = 0; m < 32; ++m) AddMapMarker(1, m % 25 + 1, 1);
         // No other marker is in area 6, so counting that area finds this one wherever it might
         // have been stored, even over an older entry.
         AddMapMarker(6, 5, 5);
       },
       [] { return static_cast<int>(std::count(saveRecord.markerArea, saveRecord.markerArea + 32, 6)); }, 0},
      {"removing a to-do clears every copy", [] { saveRecord.todo[3] = 8; saveRecord.todo[9] = 8; },
       [] { return (RemoveTodo(8) ? 10 : 0) + static_cast<int>(std::count(saveRecord.todo, saveRecord.todo + 100, 8)); },
       10},
      {"removing a missing to-do answers false", [] {}, [] { return RemoveTodo(8) ? 1 : 0; }, 0},
  };
  for (const QueryCase& c : cases) {
    // Names the row in a failure message, as every row fails on the same line below.
    SCOPED_TRACE(c.name);
    // The queries read global state, so each row must start from the reset; it comes before setUp,
    // which it would otherwise undo.
    FreshGame();
    c.setUp();
    EXPECT_EQ(c.query(), c.expected);
  }
}

// Like QueryCase, but the query is fixed to GetHpRatio, so a row gives the slot to ask about and a
// fraction to expect.
struct RatioCase {
  const char* name;
  std::function<void()> setUp;
  int slot;
  double expected;
};

// During a mission the slot asked about no longer matters: the row asks for slot 0 and gets the
// lowest ratio among the enemies. Slot 5 has 0.3 and slot 9 has 10 / 40 = 0.25, which wins; slot
// 97 holds 0.01 but lies outside the slots searched.
TEST(ProgressionQueries, HpRatioTable) {
  // Gives the same type to whichever slot is named, the heroine's slot 0 included, so the type
  // cannot be why she keeps her plain ratio in a talk scene. Other fields stay as FreshGame left
  // them.
  const auto enemyAt = [](int slot, int hp, int maxHp) {
    entityTable[slot].typeCode = 1100;
    entityTable[slot].hp = hp;
    entityTable[slot].maxHp = maxHp;
  };
  const RatioCase cases[] = {
      {"hp over maximum", [=] { enemyAt(6, 25, 100); }, 6, 0.25},
      {"a maximum of 0 gives 0", [=] { enemyAt(6, 25, 0); }, 6, 0.0},
      {"slot 99 gives 0", [] {}, 99, 0.0},
      {"slot -1 gives 0", [] {}, -1, 0.0},
      {"an enemy in an early talk scene", [=] { enemyAt(6, 25, 100); autoTalkMode = 1; saveRecord.chapter = 4; },
       6, 0.55},
      {"the heroine in an early talk scene", [=] { enemyAt(0, 25, 100); autoTalkMode = 1; }, 0, 0.25},
      {"a mission shows the weakest spawned enemy",
       [=] { missionActive = 1; enemyAt(5, 30, 100); enemyAt(9, 10, 40); enemyAt(97, 1, 100); }, 0, 0.25},
      {"a mission with no enemy gives a full bar", [] { missionActive = 1; }, 4, 1.0},
      {"zone 30 battle under an overlay", [=] {
         enemyAt(6, 25, 100);
         bossBattle = 1;
         atArea = 30;
         ambientOverlay = 2;
         entityTable[6].aliveFrames = 240;
       }, 6, 0.5},
      {"zone 30 battle, a boss keeps its ratio", [=] {
         enemyAt(6, 25, 100);
         bossBattle = 1;
         atArea = 30;
         ambientOverlay = 2;
         entityTable[6].aliveFrames = 240;
         // The only difference from the row above, so the plain 25 / 100 instead of 0.5 must come
         // from the boss mark.
         entityTable[6].boss = 1;
       }, 6, 0.25},
  };
  for (const RatioCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshGame();
    c.setUp();
    // Compares within a few units of the last place, because a fraction such as 0.55 has no exact
    // binary form and may differ by a rounding step.
    EXPECT_DOUBLE_EQ(GetHpRatio(c.slot), c.expected);
  }
}

}  // namespace
