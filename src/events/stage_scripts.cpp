// The stage scripts the world rules run every step: the side volleys flying
// in from the screen edges, the ambush waves, the random flyers of
// background 28, the item radar and the badge count.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/math_random.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

int flyerTimer = 0;
int radarLevel = 0;

namespace {

// ---- side volleys ----

// A row of the flight plan as it is told: the timer values and the shots,
// "L r" from the left into row r, "R r" from the right. All at once: every
// shot at each time; in turn: the k-th shot at the k-th time.
enum Firing { kAll, kInTurn };
struct VolleyRow {
  int times[8];  // 0 ends the list
  const char* shots;
  Firing firing;
};
const VolleyRow kVolleyRows[] = {
    {{120, 180}, "L0", kAll},
    {{240}, "L0 R7", kAll},
    {{300, 360}, "R7", kAll},
    {{500, 560, 620}, "L7 R0", kAll},
    {{700, 750, 800}, "L0 R7", kAll},
    {{905}, "R0 L7", kAll},
    {{910}, "R1 L6", kAll},
    {{915}, "R2 L5", kAll},
    {{1000, 1030, 1060, 1090, 1120, 1150, 1180, 1210}, "L0 L1 L2 L3 L4 L5 L6 L7", kInTurn},
    {{1270, 1300, 1330, 1360, 1390, 1420, 1450, 1480}, "R7 R6 R5 R4 R3 R2 R1 R0", kInTurn},
    {{1550, 1610}, "R0 R1", kAll},
    {{1670}, "R0 R1 L7 L6", kAll},
    {{1730, 1790}, "L7 L6", kAll},
    {{1850, 1930}, "R0 R1 L7 L6", kAll},
    {{2000, 2090, 2180}, "R0 R7 L0 L7", kAll},
    {{2250}, "L0 R7", kAll},
    {{2255}, "L1 R6", kAll},
    {{2260}, "L2 R5", kAll},
    {{2265}, "L3 R4", kAll},
    {{2350}, "L4 R0", kAll},
    {{2355}, "L5 R1", kAll},
    {{2360}, "L6 R2", kAll},
    {{2365}, "L7 R3", kAll},
    {{2440, 2480, 2520}, "L4 R3", kAll},
    {{2600, 2680, 2760, 2840}, "R2 R3 R4 R5", kAll},
    {{2900, 2980, 3060, 3140, 3200, 3280, 3360, 3440}, "L2 L3 L4 L5", kAll},
    {{3240, 3400}, "L0 R0", kAll},
    {{3320}, "L7 R7", kAll},
    {{3500, 3530, 3560, 3590, 3620, 3650, 3680}, "R7 R6 R5 R4 R5 R6 R7", kInTurn},
    {{3750, 3780, 3810, 3840, 3870, 3900, 3930}, "L0 L1 L2 L3 L2 L1 L0", kInTurn},
    {{4000, 4100, 4200, 4300}, "R0 R1 R2 R3", kAll},
    {{4050, 4150, 4250, 4350}, "R7 R6 R5 R4", kAll},
    {{4400, 4480, 4560, 4640}, "L0 L1 L2 L3 L4", kAll},
    {{4440, 4520, 4600}, "L7 L6 L5 L4 L3", kAll},
    {{4700, 4720, 4740, 4760}, "R7 R5 R3 R1", kInTurn},
    {{4800, 4820, 4840, 4860}, "L0 L2 L4 L6", kInTurn},
    {{5050}, "L0 L1 L2 L3 L4 L5", kAll},
    {{5150}, "R0 R1 R2 R3 R4 R5", kAll},
    {{5250}, "L7 L6 L2 L3 L4 L5", kAll},
    {{5350}, "R7 R6 R2 R3 R4 R5", kAll},
};

// One fixed shot of the flight: one row per (timer, side, row).
struct VolleyShot {
  int timer;
  int fromLeft;
  int row;
};

// The plan's rows spelled out once, ordered by timer and, within a timer, as
// listed.
const std::vector<VolleyShot>& FixedVolleyShots() {
  static const std::vector<VolleyShot> shots = [] {
    std::vector<VolleyShot> all;
    for (const VolleyRow& plan : kVolleyRows) {
      std::vector<VolleyShot> told;
      for (const char* c = plan.shots; *c != '\0'; ++c) {
        if (*c == 'L' || *c == 'R') told.push_back({0, *c == 'L' ? 1 : 0, c[1] - '0'});
      }
      for (int k = 0; k < 8 && plan.times[k] != 0; ++k) {
        if (plan.firing == kInTurn) {
          if (k < static_cast<int>(told.size())) all.push_back({plan.times[k], told[k].fromLeft, told[k].row});
          continue;
        }
        for (const VolleyShot& shot : told) all.push_back({plan.times[k], shot.fromLeft, shot.row});
      }
    }
    std::stable_sort(all.begin(), all.end(), [](const VolleyShot& a, const VolleyShot& b) { return a.timer < b.timer; });
    return all;
  }();
  return shots;
}

// The random shots past 5500: a row drawn for each, the rows of a timer in
// the listed order.
struct RandomVolley {
  int above, below, every;
  int fromLeft;
};
constexpr RandomVolley kRandomVolleys[] = {
    {5500, 6600, 40, 1},
    {6000, 6600, 160, 0},
    {6750, 7750, 30, 0},
    {7250, 7750, 120, 1},
};

// The heroine, past the last volley, has come down into the lower screen:
// the flight ends and she falls on.
void EndSideVolleys() {
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  bgmFadeOut = 1;
  bgmFadeSpeed = 3;
  tileFadeTarget = 0;
  sideVolleyTimer = 0;
  heroine.jump = 0;
  heroine.ySpeed = heroine.aiValues[1];
  cameraLockX = 0;
}

// ---- ambush ----

// One spawn of a wave: high value, type, screen x, variant, and the
// difficulty it needs to be above (-1: every difficulty).
struct AmbushSpawn {
  int high;
  int type;
  int screenX;
  int variant;
  int difficultyAbove;
};
constexpr AmbushSpawn kAmbushSpawns[] = {
    {5, 1126, 1408, 0, 0},  {5, 1126, 1536, 0, -1}, {5, 1126, -64, 0, 1},   {5, 1126, -192, 1, -1},
    {6, 1126, -128, 1, 2},  {6, 1126, 1408, 0, -1}, {6, 1126, -128, 2, -1}, {6, 1126, -256, 0, 2},
    {7, 1126, -128, 0, -1}, {7, 1126, 1408, 1, 2},  {7, 1126, 1536, 1, -1}, {7, 1126, -128, 1, -1},
    {7, 1126, -256, 2, 1},  {7, 1126, 1408, 0, -1}, {7, 1126, -128, 2, 1},  {7, 1127, 1408, 0, -1},
    {7, 1127, 2688, 0, -1}, {7, 1126, 3136, 0, -1}, {7, 1104, 2688, 0, -1}, {7, 1104, 2688, 0, -1},
};

// The wave of one high value, in table order; they come in from below the
// view's edges and run in on their own (active).
void SpawnAmbushWave(int value) {
  for (const AmbushSpawn& spawn : kAmbushSpawns) {
    if (spawn.high != value || saveRecord.difficulty <= spawn.difficultyAbove) continue;
    SpawnEntityVariant(spawn.type, spawn.screenX - camX, 512 - camY, 4, spawn.variant, 1);
  }
}

// ---- flyers ----

// One flyer from the left (screen x -512) or the right (1664), then the next
// wait drawn.
void SpawnFlyer(bool fromLeft) {
  const int slot = SpawnEntity(1125, (fromLeft ? -512 : 1664) - camX, 640 - camY, 4);
  if (slot > 3) {
    EntityRecord& flyer = entityTable[slot];
    const int speed = RandomInt(1400, 1800);
    flyer.moveSpeed = speed * 0.001;
    FaceScreenCentre(slot);
    flyer.active = 1;
    const int variant = RandomInt(0, 7);
    flyer.id = variant;
  }
  flyerTimer = RandomInt(-5, 50);
}

// ---- radar ----

constexpr int RADAR_ITEM = 30;
constexpr double RADAR_REACH = 7680.0;

// The squared distance from (hx, hy) to the nearest item of a column that
// is still to be found, or best when none is nearer. Four cells are read
// at once so that the empty stretches of a column cost little.
double NearestInColumn(int column, double dx2, double hy, double best) {
  const std::int16_t* cells = areaMap.itemPlane[column];
  for (int row = 0; row < AREA_ROWS; row += 4) {
    std::uint64_t four;
    std::memcpy(&four, cells + row, sizeof four);
    if (four == 0) continue;
    for (int r = row; r < row + 4; ++r) {
      const int item = cells[r];
      if (item < 1 || item > 511 || saveRecord.items[item] >= 1) continue;
      const double dy = 64.0 * r + 32 - hy;
      best = std::min(best, dx2 + dy * dy);
    }
  }
  return best;
}

}  // namespace

void FireSideVolley(int fromLeft, int row) {
  const double y = 64 * (row + 1) + 40 - camY;
  const double x = (fromLeft != 0 ? -64 : 1344) - camX;
  SpawnEffect(10, -1, 2, x, y, 3, 0, fromLeft != 0 ? 0 : 180, 255, 28, 19, 5, 0, 0, 0, 0, 0);
}

void RunSideVolleys() {
  if (sideVolleyTimer < 1) return;
  const int t = sideVolleyTimer;
  const std::vector<VolleyShot>& shots = FixedVolleyShots();
  auto first = std::lower_bound(shots.begin(), shots.end(), t,
                                [](const VolleyShot& shot, int timer) { return shot.timer < timer; });
  for (auto shot = first; shot != shots.end() && shot->timer == t; ++shot) FireSideVolley(shot->fromLeft, shot->row);
  for (const RandomVolley& random : kRandomVolleys) {
    if (t > random.above && t < random.below && t % random.every == 0) {
      const int row = RandomInt(0, 7);
      FireSideVolley(random.fromLeft, row);
    }
  }
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  if (t > 8000 && heroine.aiValues[0] >= 1 && heroine.y + camY > 240) EndSideVolleys();
}

void RunAmbushWaves() {
  if (high < 1) return;
  // The heroine may cross several columns in one step: every wave passed
  // on the way comes, in order.
  const int column = GetPlayerRoomCoord(1);
  if (column > high) {
    for (int value = 5; value <= 7; ++value) {
      if (value > high && value <= column) SpawnAmbushWave(value);
    }
    high = column;
  }
  if (high >= 15) high += 1;
  if (high > 60 && CountEntitiesOfType(1126, 4, 1) == 0 && CountEntitiesOfType(1127, 4, 1) == 0 &&
      CountEntitiesOfType(1104, 4, 1) == 0) {
    StartEvent(102);
    high = 0;
  }
}

void SpawnRandomFlyers() {
  if (!IsBackgroundId(28)) return;
  flyerTimer += 1;
  if (flyerTimer < 121 || ambientOverlay != 0) return;
  const int b = RandomInt(0, 5);
  if (b == 1) {
    SpawnFlyer(true);
    SpawnFlyer(false);
  } else {
    const int side = RandomInt(0, 1);
    SpawnFlyer(side == 0);
  }
  const int chance = RandomInt(0, 4);
  if (chance == 0) flyerTimer = TruncToInt(flyerTimer * 1.5);
}

int CountEntitiesOfType(int type, int firstSlot, int onScreenOnly) {
  int count = 0;
  for (int slot = std::max(firstSlot, 0); slot < ENTITY_SLOTS; ++slot) {
    const EntityRecord& e = entityTable[slot];
    if (e.typeCode != type || e.active <= 0 || e.defeat > 0 || e.hp <= 0) continue;
    if (onScreenOnly != 0 && !IsOnScreen(1, 1, TruncToInt(e.x + camX), TruncToInt(e.y + camY))) continue;
    count += 1;
  }
  return count;
}

void UpdateItemRadar() {
  if (saveRecord.items[RADAR_ITEM] <= 0) return;
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const double hx = heroine.x, hy = heroine.y;
  // Only the nearest distance counts, so the columns are visited outward
  // from the heroine's and a side stops once its columns lie farther off
  // than the nearest item found.
  double best = RADAR_REACH * RADAR_REACH;
  // The first column whose centre is not left of her: the columns from it
  // on lie ever farther to the right, the ones before it to the left.
  const int right = std::clamp(TruncToInt(std::ceil((hx - 32) / 64)), 0, AREA_COLUMNS);
  bool leftOpen = true, rightOpen = true;
  for (int k = 0; leftOpen || rightOpen; ++k) {
    if (rightOpen) {
      const int column = right + k;
      const double dx = 64.0 * column + 32 - hx;
      rightOpen = column < AREA_COLUMNS && !(dx * dx >= best);
      if (rightOpen) best = NearestInColumn(column, dx * dx, hy, best);
    }
    if (leftOpen) {
      const int column = right - 1 - k;
      const double dx = 64.0 * column + 32 - hx;
      leftOpen = column >= 0 && !(dx * dx >= best);
      if (leftOpen) best = NearestInColumn(column, dx * dx, hy, best);
    }
  }
  const double nearest = std::sqrt(best);
  const double steps[5] = {512, 960, 1920, 2880, 3840};
  radarLevel = 0;
  for (int level = 5; level >= 1; --level) {
    if (nearest < steps[5 - level]) {
      radarLevel = level;
      break;
    }
  }
}

int CountOwnedBadges() {
  return static_cast<int>(
      std::count_if(saveRecord.items + 64, saveRecord.items + 96, [](std::int32_t count) { return count > 0; }));
}
