// Progression queries over the saved game: what the heroine owns, what her
// badges give and cost, her maxima, the to-do list with its map markers and
// the queue of side notifications.
#include <algorithm>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {
// Badge n is stored as item 64 + n, so the 31 badges fill items 64 to 94, just below the HP pots
// that start at 96.
constexpr int BADGES = 31;
constexpr int FIRST_BADGE_ITEM = 64;
constexpr int STATUS_COUNT = 43;
constexpr int MAP_MARKERS = 32;
constexpr int TODO_ENTRIES = 100;
constexpr int ROSTER_ENTRIES = 32;

// Owned ids of items first..last (inclusive).
int CountOwned(int first, int last) {
  // Any positive stored value counts once, so a stack of three still adds one. The bounds are not
  // checked here; callers pass fixed ranges inside the item table.
  int count = 0;
  for (int id = first; id <= last; ++id) {
    if (saveRecord.items[id] > 0) ++count;
  }
  return count;
}

bool BadgeEquipped(int badge) { return GetBadgeState(badge) > 1; }

// The bar fill of one entity.
double HpRatioOf(const EntityRecord& e) { return e.maxHp == 0 ? 0.0 : static_cast<double>(e.hp) / e.maxHp; }

// A to-do with several rooms has one row per room. No row may use room (0, 0), because
// AddMapMarker reads that pair as a free entry.
struct TodoMarker {
  int todo;
  int area, roomX, roomY;
};
// The rooms each to-do marks on the map, in the order they are added.
constexpr TodoMarker kTodoMarkers[] = {
    {2, 1, 1, 11},   {2, 2, 12, 16},  {4, 2, 2, 15},   {5, 5, 15, 12},  {6, 0, 21, 14},  {6, 0, 22, 14},
    {7, 4, 17, 13},  {8, 4, 17, 16},  {9, 4, 17, 16},  {10, 2, 0, 15},  {10, 3, 12, 10}, {11, 2, 13, 4},
    {11, 2, 14, 4},  {12, 1, 20, 12}, {12, 1, 19, 12}, {13, 4, 23, 3},  {14, 7, 11, 4},  {15, 3, 11, 15},
    {15, 3, 11, 16}, {16, 3, 2, 3},   {16, 3, 3, 3},   {17, 1, 23, 2},  {19, 1, 12, 0},  {19, 1, 13, 0},
    {20, 0, 11, 14}, {25, 7, 24, 14}, {27, 2, 16, 13}, {27, 2, 16, 14}, {28, 0, 14, 11}, {28, 0, 14, 10},
    {28, 0, 13, 10}, {29, 0, 5, 4},   {29, 0, 6, 4},   {30, 3, 10, 6},  {30, 3, 11, 6},  {32, 4, 23, 5},
    {33, 0, 23, 11}, {33, 0, 3, 16},  {34, 2, 3, 12},  {34, 2, 4, 12},  {34, 2, 4, 15},
};
// To-do 7's marker leads to a warp point; once that point is found it is not needed.
bool MarkerWanted(const TodoMarker& marker) { return marker.todo != 7 || saveRecord.warpsFound[3] <= 0; }
}  // namespace

int CountHpPots() { return GetPlayMode() == 2 ? 10 : CountOwned(96, 159); }
int CountAtkOrbs() {
  // Play mode 2 ignores the saved items: difficulty 3 gives 6 + 16 = 22 orbs, difficulty 4 gives 8
  // + 20 = 28.
  if (GetPlayMode() == 2) return 2 * GetDifficulty() + (GetDifficulty() < 4 ? 16 : 20);
  return CountOwned(160, 223);
}
int CountMpPots() { return GetPlayMode() == 2 || GetPlayMode() == 3 ? 24 : CountOwned(224, 287); }
int CountGpPots() { return GetPlayMode() == 2 || GetPlayMode() == 3 ? 16 : CountOwned(288, 351); }
int CountGoldenItems() { return CountOwned(352, 415); }
// The shop's pots are the last five ids of the full range, so outside play mode 2 CountHpPots
// includes them too.
int CountShopHpPots() { return CountOwned(155, 159); }
int CountShopAtkOrbs() { return CountOwned(219, 223); }
int CountShopMpPots() { return CountOwned(283, 287); }
int CountShopGpPots() { return CountOwned(347, 351); }
int CountShopGoldenItems() { return CountOwned(411, 415); }
int CountNpcsInTown() {
  if (GetPlayMode() == 2) return 32;
  return static_cast<int>(std::count_if(saveRecord.roster, saveRecord.roster + ROSTER_ENTRIES,
                                        [](int member) { return member > 0; }));
}

int GetBadgeState(int badge) {
  if (badge < 0 || badge >= BADGES) return 0;
  return saveRecord.items[FIRST_BADGE_ITEM + badge];
}

int SumEquippedBadgeCosts() {
  int sum = 0;
  for (int badge = 0; badge < BADGES; ++badge) {
    if (BadgeEquipped(badge)) sum += badgeCosts[badge];
  }
  return sum;
}

// The cap bites from 23 golden items on: 22 give 98 points, 23 would give 102 and are held at 99.
int GetBadgeCapacity() { return GetPlayMode() == 2 ? 50 : std::min(99, 10 + 4 * CountGoldenItems()); }
int GetFreeBadgePoints() { return GetBadgeCapacity() - SumEquippedBadgeCosts(); }

// Each badge adds or takes a share of the base, truncated at every step.
int GetPlayerMaxHp() {
  // Badge shares are taken from b, not from the running total, so they do not compound. With 10
  // pots b is 250; badge 0 makes it 268, badge 1 then adds 31.25 for 299, and 10 townspeople scale
  // that by 1.2 to 358.
  const int b = 50 + 20 * CountHpPots();
  int h = b;
  if (BadgeEquipped(0)) h = TruncToInt(b + 0.075 * b);
  if (BadgeEquipped(1)) h = TruncToInt(h + 0.125 * b);
  if (BadgeEquipped(19)) h = TruncToInt(h - 0.25 * b);
  if (BadgeEquipped(20)) h = TruncToInt(0.25 * b + h);
  h = TruncToInt(h * (1 + 0.02 * CountNpcsInTown()));
  if (HasStatusEffect(HEROINE_SLOT, 30)) h = TruncToInt(h * 1.125);
  // Asking for the maximum can unlock an achievement, though not during a boss battle or a
  // mission.
  if (h >= 1000) {
    if (bossBattle <= 0 && missionActive <= 0) UnlockAchievement(102);
    h = 999;
  }
  // These overrides come after the cap, so badges and the 999 limit do not affect them; the boss
  // rush value wins over the mission's.
  if (missionActive > 0) h = missionMaxHp;
  if (bossRushActive > 0 && bossRushKind == 2) h = 500;
  return std::max(h, 1);
}

int GetPlayerMaxMp() {
  int m = 4000 + 500 * CountMpPots();
  if (m <= 0) return m;
  const int b = m;
  if (BadgeEquipped(2)) m = TruncToInt(m + 0.05 * b);
  if (BadgeEquipped(3)) m = TruncToInt(m + 0.1 * b);
  // Badge 19 trades a quarter of the base HP for this MP, and badge 20 does the reverse.
  if (BadgeEquipped(19)) m = TruncToInt(m + 0.375 * b);
  if (BadgeEquipped(20)) m = TruncToInt(m - 0.375 * b);
  if (HasStatusEffect(HEROINE_SLOT, 31)) m = TruncToInt(m * 1.25);
  return m;
}

// The tables of difficulty have six rows; a save may hold anything.
int GetDifficulty() { return std::clamp(saveRecord.difficulty, 0, 5); }

bool IsBackgroundId(int id) { return saveRecord.backgroundId == id; }
bool IsSilhouetteBackground() { return IsBackgroundId(56); }

// Ids 256 to 767 map to indices 0 to 511; any other id reads as an unset flag.
int GetEventFlag(int id) {
  if (id < 256 || id > 767) return 0;
  return saveRecord.eventFlags[id - 256];
}

bool HasStatusEffect(int slot, int status) {
  if (slot < 0 || slot >= ENTITY_SLOTS || status < 0 || status >= STATUS_COUNT) return false;
  // The timer alone is not enough: outside play or during an event every status reads as off, so
  // the maxima lose their status bonuses for that time.
  return gameMode == GAME_MODE_PLAY && eventId <= 0 && EntityView(slot).statusTimers[status] > 0;
}

double GetHpRatio(int slot) {
  const EntityRecord* entity = EntityPtr(slot);
  if (!entity) return 0.0;
  const bool enemySlot = slot >= PLAYER_SLOTS;
  if (enemySlot && autoTalkMode > 0 && saveRecord.chapter < 5) return 0.55;
  if (bossBattle > 0 && atArea == 30 && enemySlot && entity->boss < 1 && entity->aliveFrames > 239 &&
      ambientOverlay > 0) {
    return 0.5;
  }
  if (missionActive <= 0) return HpRatioOf(*entity);
  // In a mission the bar shows the weakest enemy on the field.
  double lowest = 1.0;
  // The requested slot no longer matters here. Empty slots are skipped, and with no enemy left the
  // bar stays at 1.0.
  for (int s = FIRST_SPAWN_SLOT; s <= LAST_SPAWN_SLOT; ++s) {
    if (entityTable[s].typeCode > 0) lowest = std::min(lowest, HpRatioOf(entityTable[s]));
  }
  return lowest;
}

void AddTodo(int id) {
  int* const todo = saveRecord.todo;
  // A repeated to-do adds no markers and no notification, and neither does one that finds the list
  // full.
  if (std::find(todo, todo + TODO_ENTRIES, id) != todo + TODO_ENTRIES) return;
  int* const free = std::find_if(todo, todo + TODO_ENTRIES, [](int entry) { return entry <= 0; });
  if (free == todo + TODO_ENTRIES) return;
  *free = id;
  // Must be set before the loop, since AddMapMarker copies it into each marker.
  tCount[4] = id;  // the to-do the new markers belong to
  for (const TodoMarker& marker : kTodoMarkers) {
    if (marker.todo == id && MarkerWanted(marker)) AddMapMarker(marker.area, marker.roomX, marker.roomY);
  }
  QueueNotification(0, 1000 + id);
}

bool RemoveTodo(int id) {
  bool removed = false;
  for (int& entry : saveRecord.todo) {
    if (entry == id) {
      entry = 0;
      removed = true;
    }
  }
  return removed;
}

void AddMapMarker(int area, int roomX, int roomY) {
  for (int m = 0; m < MAP_MARKERS; ++m) {
    // An entry is taken if either coordinate is nonzero, so room (12, 0) counts as occupied.
    if (saveRecord.markerRoomX[m] != 0 || saveRecord.markerRoomY[m] != 0) continue;
    saveRecord.markerArea[m] = area;
    saveRecord.markerRoomX[m] = roomX;
    saveRecord.markerRoomY[m] = roomY;
    saveRecord.markerTodo[m] = tCount[4];
    QueueNotification(0, 39);
    return;
  }
}

// Only the id identifies a duplicate, so a to-do with two rooms queues notification 39 once while
// it waits. The whole queue is searched before a gap is filled, as the duplicate may sit behind
// it. POPUP_ENTRIES as the result means the queue was full.
int QueueNotification(int kind, int id) {
  for (int i = 0; i < POPUP_ENTRIES; ++i) {
    if (popupQueue.id[i] == id) return i;
  }
  for (int i = 0; i < POPUP_ENTRIES; ++i) {
    if (popupQueue.id[i] <= 0) {
      popupQueue.id[i] = id;
      popupQueue.kind[i] = kind;
      return i;
    }
  }
  return POPUP_ENTRIES;
}
