// The town members: the boss type list that doubles as the cast, who has
// joined the town (from the settled story flags), the saved roster in joining
// order, the town's story events as it grows, and the achievement reports.
#include <algorithm>
#include <iterator>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"

namespace {

constexpr int ROSTER_ENTRIES = 32;

// The cast by character number: portraits, name plates, roster entries and
// boss grades all index this list.
constexpr int kBossTypes[31] = {
    1011, 1045, 1023, 1024, 1025, 1022, 1038, 1020,  // 0..7
    1016, 1021, 1015, 1012, 1031, 1032, 1033, 1036,  // 8..15
    1037, 1030, 1039, 1043, 1037, 1040, 1041, 1042,  // 16..23
    1049, 1014, 1046, 1046, 1050, 1053, 1029,        // 24..30
};

// The story event whose settled flag lets roster members join. Members 16,
// 21..24, 26..28 and 31 never join.
struct Joining {
  int event;
  int members[5];  // member indices; -1 ends the list
};
constexpr Joining kJoinings[] = {
    {412, {0, -1}},
    {262, {1, -1}},
    {272, {2, 3, -1}},
    {284, {4, -1}},
    {371, {5, -1}},
    {344, {6, -1}},
    {398, {7, -1}},
    {280, {8, -1}},
    {358, {9, -1}},
    {264, {10, -1}},
    {366, {11, -1}},
    {316, {12, -1}},
    {290, {13, -1}},
    {324, {14, -1}},
    {295, {15, -1}},
    {399, {17, -1}},
    {296, {18, -1}},
    {411, {19, 20, 25, 29, 30}},
};

bool IsUnlockedMember(int member) { return member >= 1 && member <= ROSTER_ENTRIES && rosterUnlocked[member - 1] == 1; }

// One pass over the roster: a member who has not joined (or an entry that
// names no member at all) is cleared, and each entry drops into an empty
// entry just before it, so the list stays compact.
void CompactRoster() {
  std::int32_t* roster = saveRecord.roster;
  for (int k = 0; k < ROSTER_ENTRIES; ++k) {
    if (roster[k] != 0 && !IsUnlockedMember(roster[k])) roster[k] = 0;
    if (k > 0 && roster[k - 1] == 0 && roster[k] != 0) {
      roster[k - 1] = roster[k];
      roster[k] = 0;
    }
  }
}

// At most one member joins per step: the lowest index not yet in the list.
void UpdateRoster() {
  std::int32_t* roster = saveRecord.roster;
  for (int i = 0; i < ROSTER_ENTRIES; ++i) {
    if (rosterUnlocked[i] != 1) continue;
    CompactRoster();
    if (std::find(roster, roster + ROSTER_ENTRIES, i + 1) != roster + ROSTER_ENTRIES) continue;
    std::int32_t* empty = std::find(roster, roster + ROSTER_ENTRIES, 0);
    if (empty != roster + ROSTER_ENTRIES) *empty = i + 1;
    return;
  }
}

bool Done(int id) { return GetEventFlag(id) > 0; }
bool Settled(int id) { return GetSettledEventFlag(id) > 0; }

// The story events of a growing town, tried in order: once one has started,
// the later starts refuse at once.
void StartTownEvents() {
  if (eventId > 0 || bossRushActive > 0 || IsWorldFrozen() || GetPlayMode() != 0 || bossBattle > 0) return;
  const int members = CountNpcsInTown();
  if (members > 5 && !Done(411) && !Done(415)) {
    eventId = 0;
    StartEvent(415);
  }
  if (Done(422) && !Done(421) && currentArea == 8) StartEvent(423);
  if (GetEventFlag(415) == 1 || currentArea == 8 || stgTime > 0) return;
  if (members > 1 && !Done(353)) StartEvent(353);
  if (members > 3 && !Done(354) && Done(348)) StartEvent(354);
  if (members > 6 && !Done(355) && Done(312)) StartEvent(355);
  if (members > 9 && !Done(356) && Done(347)) StartEvent(356);
}

// Achievements earned by a story event: the event, whether its settled flag
// counts (a battle's own event not until the battle ends), and the reports.
struct EventAchievement {
  int event;
  bool settled;
  int achievements[2];  // 0 ends the list
};
constexpr EventAchievement kEventAchievements[] = {
    {400, false, {61}},     {261, false, {8}},  {330, false, {26}}, {351, true, {23}},  {313, true, {24}},
    {350, true, {25}},      {412, false, {28}}, {262, false, {9}},  {272, false, {16, 64}},
    {284, false, {22}},     {371, false, {13}}, {398, false, {21}}, {358, false, {15}}, {280, false, {10}},
    {399, false, {19}},     {295, false, {18}}, {296, false, {27}}, {264, false, {14}}, {316, false, {20}},
    {290, false, {11}},     {324, false, {12}}, {366, false, {17}}, {344, false, {30}}, {411, false, {29}},
};

// Nothing in the game records these; the reports are made all the same.
void ReportAchievements() {
  if (sFrame % 90 == 0) {
    const int topGrades = static_cast<int>(
        std::count_if(std::begin(saveRecord.bossRanks), std::end(saveRecord.bossRanks), [](int g) { return g >= 8; }));
    const int gradeSteps[4][2] = {{1, 44}, {5, 45}, {15, 46}, {22, 47}};
    for (const auto& step : gradeSteps) {
      if (topGrades >= step[0]) UnlockAchievement(step[1]);
    }
    if (Settled(307) && Settled(323)) UnlockAchievement(99);
  }
  for (const EventAchievement& row : kEventAchievements) {
    if (!(row.settled ? Settled(row.event) : Done(row.event))) continue;
    for (int id : row.achievements) {
      if (id != 0) UnlockAchievement(id);
    }
  }
  if (saveRecord.items[8] > 0) UnlockAchievement(32);
  if (saveRecord.chapter >= 5) UnlockAchievement(63);
  const int members = CountNpcsInTown();
  if (members > 14 && !Done(348)) UnlockAchievement(67);
  if (members > 23) UnlockAchievement(31);
}

}  // namespace

void WriteBossTypes() {
  std::copy(std::begin(kBossTypes), std::end(kBossTypes), bossTypes);
  std::fill(bossTypes + std::size(kBossTypes), bossTypes + BOSS_ROSTER_SIZE, 0);
}

void UpdateTownMembers() {
  WriteBossTypes();
  std::fill(std::begin(rosterUnlocked), std::end(rosterUnlocked), 0);
  for (const Joining& row : kJoinings) {
    if (!Settled(row.event)) continue;
    for (int member : row.members) {
      if (member < 0) break;
      rosterUnlocked[member] = 1;
    }
  }
  UpdateRoster();
  StartTownEvents();
  ReportAchievements();
}
