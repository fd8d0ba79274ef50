// The stage scripts on the prepared event world, called as the world rules
// will call them each step: the side volleys (the flight plan, its random
// rows and its end), the ambush waves and event 102 after them, the random
// flyers of background 28, the item radar and the badge count.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/math_random.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using StageScripts = EventTraceTest;

// The records are overwritten directly, behind the back of the slot index, so the index has to be
// invalidated afterwards or lookups could use stale entries.
void ClearEffects() {
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) effectTable[slot] = EffectRecord{};
  InvalidateEffectSlotIndex();
}

// The world rules' step of the side volleys: the clock first, then the shots.
void VolleyStep() {
  // A timer of 0 means no flight, and then the clock stands still. Because it is raised before the
  // shots run, a flight started at 1 is first looked at with the timer at 2.
  if (sideVolleyTimer >= 1) {
    sideVolleyTimer += 1;
    RunSideVolleys();
  }
}

// The volley shots in the table, in slot order, as "L3" / "R0" by where
// they start and head, with their row from their screen height.
std::vector<std::string> VolleyShots() {
  // Positions in the table are world coordinates, and adding the camera offset gives the screen. A
  // left shot starts at -64 heading 0 degrees, a right one at 1344 (64 past 1280) heading 180.
  // Screen y 104 is row (104 - 40) / 64 - 1 = 0, and y 552 is row 7. A question mark shows a wrong
  // start or a height between rows, so such a shot cannot match.
  std::vector<std::string> shots;
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
    const EffectRecord& e = effectTable[slot];
    if (e.type != 28) continue;
    const double screenX = e.x + camX, screenY = e.y + camY;
    const bool left = screenX == -64 && e.angle == 0;
    const bool right = screenX == 1344 && e.angle == 180;
    const double row = (screenY - 40) / 64 - 1;
    shots.push_back(std::string(left ? "L" : right ? "R" : "?") + std::to_string(static_cast<int>(row)) +
                    (row == std::floor(row) ? "" : "?"));
  }
  return shots;
}

TEST_F(StageScripts, AFlightStartedAt1FiresItsFirstShot119StepsLaterFromTheLeftIntoRow0) {
  // Offsets other than 0 make a mix-up of world and screen coordinates show in the checks below.
  camX = -300;
  camY = -1000;
  ClearEffects();
  sideVolleyTimer = 1;
  // 118 steps take the timer from 1 to 119, one short of the first shot.
  for (int step = 1; step <= 118; ++step) VolleyStep();
  EXPECT_TRUE(VolleyShots().empty()) << "nothing before the timer reads 120";
  VolleyStep();
  ASSERT_EQ(VolleyShots(), std::vector<std::string>{"L0"});
  const EffectRecord& shot = effectTable[FindEffectOfType(28)];
  EXPECT_EQ(shot.x, -64 + 300);
  EXPECT_EQ(shot.y, 104 + 1000) << "screen y 104 is world y 104 - camY";
  EXPECT_EQ(shot.side, 2);
  EXPECT_EQ(shot.strength, 10);
  EXPECT_EQ(shot.size, 3);
  EXPECT_EQ(shot.speed, 0);
  EXPECT_EQ(shot.life, 255);
  EXPECT_EQ(shot.visual, 19);
  EXPECT_EQ(shot.layer, 5);
  EXPECT_EQ(shot.owner, -1);
}

TEST_F(StageScripts, EachTimerValueFiresItsShotsInTheListedOrder) {
  struct Row {
    int timer;
    std::vector<int> draws;  // the rows the random shots draw
    std::vector<std::string> shots;
  };
  // Shots are listed in the order they take their slots. In the random rows the draws are used in
  // the same order: at 6080 the draws 3 and 5 give L3 and then R5, at 7320 the draws 4 and 1 give
  // R4 and then L1.
  const Row rows[] = {
      // Rows fired one shot per time, in turn.
      {1000, {}, {"L0"}},
      {1090, {}, {"L3"}},
      {1210, {}, {"L7"}},
      {1270, {}, {"R7"}},
      {1480, {}, {"R0"}},
      {3590, {}, {"R4"}},
      {3620, {}, {"R5"}},
      {3930, {}, {"L0"}},
      {4740, {}, {"R3"}},
      {4860, {}, {"L6"}},
      // Rows fired whole at each of their times.
      {905, {}, {"R0", "L7"}},
      {915, {}, {"R2", "L5"}},
      {2090, {}, {"R0", "R7", "L0", "L7"}},
      {2980, {}, {"L2", "L3", "L4", "L5"}},
      {3440, {}, {"L2", "L3", "L4", "L5"}},
      {4480, {}, {"L0", "L1", "L2", "L3", "L4"}},
      {5250, {}, {"L7", "L6", "L2", "L3", "L4", "L5"}},
      {5350, {}, {"R7", "R6", "R2", "R3", "R4", "R5"}},
      // Between the listed times nothing.
      {121, {}, {}},
      {1015, {}, {}},
      {5500, {}, {}},
      // The random rows: one draw per shot; where two fall together the
      // left goes first below 6600 and the right first above 6750.
      {5520, {6}, {"L6"}},
      {6080, {3, 5}, {"L3", "R5"}},
      {6560, {0, 7}, {"L0", "R7"}},
      {6600, {}, {}},
      {6780, {2}, {"R2"}},
      {7320, {4, 1}, {"R4", "L1"}},
      {7680, {6, 6}, {"R6", "L6"}},
      {7750, {}, {}},
      {8040, {}, {}},
  };
  camX = -1280;
  camY = -720;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.timer);
    // Shots of the previous row would otherwise be counted again, and draws it left over would
    // shift the random rows of this one.
    ClearEffects();
    ClearRandomIntQueue();
    for (int draw : row.draws) QueueRandomIntResult(draw);
    // The timer is set by hand and the shots are run without VolleyStep, which would first move
    // the clock on by one.
    sideVolleyTimer = row.timer;
    RunSideVolleys();
    EXPECT_EQ(VolleyShots(), row.shots);
    EXPECT_EQ(QueuedRandomIntResults(), 0) << "one draw per random shot";
  }
}

TEST_F(StageScripts, AfterTimer8000TheFlightEndsOnceSheHasComeDownBelowScreenY240) {
  struct Row {
    const char* what;
    int timer;
    double firstValue;
    double screenY;
    bool ends;
  };
  // Three conditions must hold together: the timer past 8000, a first behaviour value of at least
  // 1 and a screen height greater than 240. The limits 8000 and 240 themselves do not end the
  // flight.
  const Row rows[] = {
      {"down past 240", 8001, 1, 241, true},
      {"at 240", 8001, 1, 240, false},
      {"her first behaviour value below 1", 8001, 0.5, 300, false},
      {"at timer 8000", 8000, 1, 300, false},
      {"long after", 9500, 3, 600, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    camY = -1000;
    // The lock, the tile fade and the music fade get values that the ending must change, so that a
    // flight that goes on can be told from one that ends.
    cameraLockX = 77;
    tileFadeTarget = 255;
    bgmFadeOut = 0;
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    heroine.aiValues[0] = row.firstValue;
    heroine.aiValues[1] = 7.5;
    // Turns the screen height into a world height for camY -1000: screen y 241 is world y 1241.
    heroine.y = row.screenY + 1000;
    heroine.jump = 1;
    heroine.ySpeed = -3;
    sideVolleyTimer = row.timer;
    RunSideVolleys();
    // A flight that goes on must leave both the timer and the camera lock alone, as RunSideVolleys
    // itself does not count.
    if (!row.ends) {
      EXPECT_EQ(sideVolleyTimer, row.timer);
      EXPECT_EQ(cameraLockX, 77);
      continue;
    }
    EXPECT_EQ(sideVolleyTimer, 0);
    EXPECT_EQ(bgmFadeOut, 1);
    EXPECT_EQ(bgmFadeSpeed, 3);
    EXPECT_EQ(tileFadeTarget, 0);
    // Her jump is cancelled and the upward speed of -3 is replaced, so she goes down from here.
    EXPECT_EQ(heroine.jump, 0);
    EXPECT_EQ(heroine.ySpeed, 7.5) << "her second behaviour value";
    EXPECT_EQ(cameraLockX, 0);
  }
}

// The spawned slots 4.. as "type@screenX/variant".
std::vector<std::string> Spawned() {
  // Starts at slot 4, the first one the waves spawn into, and skips records whose type is 0 or
  // less. Reading in slot order gives the order of spawning when the slots were empty.
  std::vector<std::string> found;
  for (int slot = 4; slot < ENTITY_SLOTS; ++slot) {
    const EntityRecord& e = entityTable[slot];
    if (e.typeCode <= 0) continue;
    found.push_back(std::to_string(e.typeCode) + "@" + std::to_string(static_cast<int>(e.x + camX)) + "/" +
                    std::to_string(e.id));
  }
  return found;
}

// The heroine in room column `column`, the view on that room.
void PutHeroineInColumn(int column) {
  // Column 5 puts the view's left edge at world x 6400 and her at 7040, the middle of the room.
  // Spawn positions are compared on screen, so they do not depend on the column.
  camX = -1280 * column;
  camY = -720;
  entityTable[HEROINE_SLOT].x = 1280.0 * column + 640;
  entityTable[HEROINE_SLOT].y = 720 + 400;
}

TEST_F(StageScripts, TheFirstAmbushWaveGrowsWithTheDifficulty) {
  struct Row {
    int difficulty;
    std::vector<std::string> spawns;
  };
  // Difficulty 0 brings two, 1 adds the one at 1408 and 3 adds the one at -64. The additions keep
  // their place in the table instead of going to the end.
  const Row rows[] = {
      {0, {"1126@1536/0", "1126@-192/1"}},
      {1, {"1126@1408/0", "1126@1536/0", "1126@-192/1"}},
      {3, {"1126@1408/0", "1126@1536/0", "1126@-64/0", "1126@-192/1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.difficulty);
    // Empties the entity slots of the row before, so that the new wave starts at slot 4 again.
    PrepareEventWorld();
    saveRecord.difficulty = row.difficulty;
    PutHeroineInColumn(5);
    high = 1;
    RunAmbushWaves();
    // The counter has moved on from 1 to her column, and this is what keeps the second call below
    // from bringing the wave again.
    EXPECT_EQ(high, 5);
    EXPECT_EQ(Spawned(), row.spawns);
    for (int slot = 4; slot < 4 + static_cast<int>(row.spawns.size()); ++slot) {
      EXPECT_EQ(entityTable[slot].y + camY, 512);
      EXPECT_EQ(entityTable[slot].active, 1) << "they run in from off screen";
    }
    // She has not moved, so the number spawned must stay the same.
    RunAmbushWaves();
    EXPECT_EQ(Spawned().size(), row.spawns.size()) << "a wave comes once";
  }
}

TEST_F(StageScripts, AJumpFromColumn1To10BringsWaves5To7TogetherInTableOrder) {
  saveRecord.difficulty = 0;
  PutHeroineInColumn(10);
  // The counter still stands at the start while she is already in column 10, so a single call has
  // to catch up on the waves between, thirteen spawns at difficulty 0.
  high = 1;
  RunAmbushWaves();
  EXPECT_EQ(high, 10);
  EXPECT_EQ(Spawned(), (std::vector<std::string>{"1126@1536/0", "1126@-192/1",                      // 5
                                                 "1126@1408/0", "1126@-128/2",                      // 6
                                                 "1126@-128/0", "1126@1536/1", "1126@-128/1",       // 7
                                                 "1126@1408/0", "1127@1408/0", "1127@2688/0",
                                                 "1126@3136/0", "1104@2688/0", "1104@2688/0"}));
}

TEST_F(StageScripts, Event102StartsPast60OnceNoAmbusherIsActiveAliveAndOnScreen) {
  PutHeroineInColumn(0);
  high = 15;
  // From 15 the counter needs 45 steps to reach 60, and 60 itself does not yet start the event.
  for (int step = 0; step < 45; ++step) RunAmbushWaves();
  EXPECT_EQ(high, 60) << "from 15 on it rises every step";
  EXPECT_EQ(eventId, 0);

  // One ambusher still on screen holds it; off screen or down it does not.
  const int slot = SpawnEntityVariant(1127, 600, 1100, 4, 0, 1);
  ASSERT_GE(slot, 4);
  entityTable[slot].hp = 100;
  // The counter passes 60 here, but the living ambusher on screen holds the event back while the
  // counting goes on.
  RunAmbushWaves();
  EXPECT_EQ(high, 61);
  EXPECT_EQ(eventId, 0);
  // World x 5000 is far right of a view that starts at 0. The next call starts the event and sets
  // the counter back to 0, which ends the script.
  entityTable[slot].x = 5000;
  RunAmbushWaves();
  EXPECT_EQ(eventId, 102);
  EXPECT_EQ(high, 0);
}

TEST_F(StageScripts, CountEntitiesOfTypeTakesTheActiveLivingOnesFromTheFirstSlot) {
  camX = 0;
  camY = 0;
  struct Row {
    const char* what;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*change)(EntityRecord&);
    int firstSlot;
    int onScreenOnly;
    int count;
  };
  const Row rows[] = {
      {"all three", [](EntityRecord&) {}, 4, 1, 3},
      {"from slot 11", [](EntityRecord&) {}, 11, 1, 2},
      {"from below 0", [](EntityRecord&) {}, -7, 1, 3},
      {"inactive", [](EntityRecord& e) { e.active = 0; }, 4, 1, 2},
      {"defeated", [](EntityRecord& e) { e.defeat = 2; }, 4, 1, 2},
      {"no hp", [](EntityRecord& e) { e.hp = 0; }, 4, 1, 2},
      {"off screen", [](EntityRecord& e) { e.x = -2000; }, 4, 1, 2},
      {"off screen, counted anyway", [](EntityRecord& e) { e.x = -2000; }, 4, 0, 3},
      {"another type", [](EntityRecord& e) { e.typeCode = 1127; }, 4, 1, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Rebuilt for each row, so that a change made to slot 10 does not last. Three matching
    // entities are the base count, and a row that spoils one expects 2.
    for (int slot : {10, 11, 40}) {
      entityTable[slot] = EntityRecord{};
      entityTable[slot].typeCode = 1126;
      entityTable[slot].active = 1;
      entityTable[slot].hp = 5;
      entityTable[slot].x = 300;
      entityTable[slot].y = 300;
    }
    // Only the entity in slot 10 is altered. A start at slot 11 passes over it without any change,
    // and a start below 0 is taken as the beginning of the table.
    row.change(entityTable[10]);
    EXPECT_EQ(CountEntitiesOfType(1126, row.firstSlot, row.onScreenOnly), row.count);
  }
}

TEST_F(StageScripts, FlyersOverBackground28TakeTheirDrawsInOrder) {
  saveRecord.backgroundId = 28;
  camX = -2000;
  camY = -700;
  ambientOverlay = 0;

  // One flyer, from the right: b, side, speed, variant, the next wait, the
  // 1 in 5 (taken: the wait grows by half).
  flyerTimer = 120;
  // In order: 0 for a single flyer, 1 for the right side, 1500 for speed 1.5, variant 5, a wait of
  // 20, and a 0 that makes the wait longer by half, 20 + 10 = 30.
  for (int draw : {0, 1, 1500, 5, 20, 0}) QueueRandomIntResult(draw);
  SpawnRandomFlyers();
  // Nothing may be left in the queue, or the call took fewer draws than planned and the values
  // would stand for something else.
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  EXPECT_EQ(flyerTimer, 30);
  const EntityRecord& one = entityTable[4];
  EXPECT_EQ(one.typeCode, 1125);
  EXPECT_EQ(one.x + camX, 1664);
  EXPECT_EQ(one.y + camY, 640);
  EXPECT_DOUBLE_EQ(one.moveSpeed, 1.5);
  EXPECT_EQ(one.facing, 0) << "toward the screen centre";
  EXPECT_EQ(one.active, 1);
  EXPECT_EQ(one.id, 5);

  // Two flyers, the left one first; the 1 in 5 not taken.
  entityTable[4] = EntityRecord{};
  flyerTimer = 120;
  // The leading 1 asks for two flyers, so no side is drawn. Speed 1400 and variant 7 go to the
  // left one, 1800 and 0 to the right one; the wait is 50, and the final 3 leaves it as it is.
  for (int draw : {1, 1400, 7, -5, 1800, 0, 50, 3}) QueueRandomIntResult(draw);
  SpawnRandomFlyers();
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  EXPECT_EQ(flyerTimer, 50);
  EXPECT_EQ(entityTable[4].x + camX, -512);
  EXPECT_EQ(entityTable[4].facing, 1);
  EXPECT_DOUBLE_EQ(entityTable[4].moveSpeed, 1.4);
  EXPECT_EQ(entityTable[4].id, 7);
  EXPECT_EQ(entityTable[5].x + camX, 1664);
  EXPECT_DOUBLE_EQ(entityTable[5].moveSpeed, 1.8);
  EXPECT_EQ(entityTable[5].id, 0);

  // Before the wait is over, under an ambient overlay and over another
  // background: nothing drawn, nothing spawned.
  struct Row {
    const char* what;
    int background, overlay, timer, timerAfter;
  };
  // The timer is compared before it is raised: 119 becomes 120 without a flyer, and one comes when
  // a call starts at 120. An overlay stops the flyers but not the clock, while another background
  // stops both.
  const Row rows[] = {
      {"the wait not over", 28, 0, 119, 120},
      {"an ambient overlay", 28, 3, 400, 401},
      {"another background", 27, 0, 400, 400},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    saveRecord.backgroundId = row.background;
    ambientOverlay = row.overlay;
    flyerTimer = row.timer;
    // A probe: if the call drew any number, this one would be gone from the queue.
    QueueRandomIntResult(1);
    SpawnRandomFlyers();
    EXPECT_EQ(QueuedRandomIntResults(), 1);
    EXPECT_EQ(flyerTimer, row.timerAfter);
    EXPECT_EQ(FindEntityByType(1125), NO_ENTITY);
  }
  // The overlay is a global, so it is cleared before other tests can see it.
  ambientOverlay = 0;
}

// The heroine on the centre of cell (column 100, row 50).
void PutHeroineOnCell() {
  entityTable[HEROINE_SLOT].x = 64 * 100 + 32;
  entityTable[HEROINE_SLOT].y = 64 * 50 + 32;
}

// Level 5 is a distance below 512, then the limits are 960, 1920, 2880 and 3840. Seven cells are
// 448 pixels and give 5; eight are exactly 512 and already give 4. The distance is a straight
// line: 36 and 48 cells make 60, or 3840 pixels, and level 0, while 36 and 47 stay just below.
TEST_F(StageScripts, TheRadarLevelFollowsTheNearestItemStillToBeFound) {
  struct Row {
    int columns, rows;  // the item's cell from hers
    int level;
  };
  // Cells 64 pixels apart: the thresholds fall on whole cells.
  const Row rows[] = {
      {0, 0, 5},   {7, 0, 5},    {8, 0, 4},    {-8, 0, 4},   {0, 8, 4},   {14, 0, 4},
      {15, 0, 3},  {0, -15, 3},  {29, 0, 3},   {30, 0, 2},   {-44, 0, 2}, {45, 0, 1},
      {59, 0, 1},  {-60, 0, 0},  {36, 48, 0},  {36, 47, 1},  {99, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.columns) + "," + std::to_string(row.rows));
    ClearAreaPlanes();
    // Item 30 is the radar itself; without it UpdateItemRadar leaves the level alone.
    saveRecord.items[30] = 1;
    PutHeroineOnCell();
    areaMap.itemPlane[100 + row.columns][50 + row.rows] = 97;
    // A value the radar does not give, so that a level of 0 has to come from the call.
    radarLevel = -1;
    UpdateItemRadar();
    EXPECT_EQ(radarLevel, row.level);
  }
}

TEST_F(StageScripts, TheRadarPassesOverOwnedItemsAndValuesThatAreNoItem) {
  struct Row {
    const char* what;
    int nearValue;  // the value in the cell 3 columns from hers
    int owned;      // its count
    int level;
  };
  // The near cell is 192 pixels away and gives level 5 if it counts. If it is passed over, the
  // item 20 cells off is the nearest, 1280 pixels away, and gives 3.
  const Row rows[] = {
      {"an unowned item", 40, 0, 5},
      {"an owned item", 40, 1, 3},
      {"item 600", 600, 0, 3},
      {"value -3", -3, 0, 3},
      {"item 511", 511, 0, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ClearAreaPlanes();
    saveRecord.items[30] = 1;
    PutHeroineOnCell();
    areaMap.itemPlane[103][50] = static_cast<std::int16_t>(row.nearValue);
    // The counts run from 0 to 511, so 600 and -3 may stand in the plane but must not be used as
    // an index here.
    if (row.nearValue >= 0 && row.nearValue < 512) saveRecord.items[row.nearValue] = row.owned;
    areaMap.itemPlane[80][50] = 41;  // 20 cells off: level 3
    UpdateItemRadar();
    EXPECT_EQ(radarLevel, row.level);
  }
  // Without the radar the level stays as the world rules left it.
  saveRecord.items[30] = 0;
  radarLevel = 2;
  UpdateItemRadar();
  EXPECT_EQ(radarLevel, 2);
}

// The nearest item found over every cell of the plane, as the radar is told.
int RadarLevelByFullScan(double hx, double hy) {
  // Starts well above the last limit of 3840, so a plane without any item to find ends at level 0.
  double nearest = 7680;
  for (int c = 0; c < AREA_COLUMNS; ++c) {
    for (int r = 0; r < AREA_ROWS; ++r) {
      const int item = areaMap.itemPlane[c][r];
      // An item counts when its number is 1 to 511 and she owns none of it. The number is tested
      // first, which keeps the lookup inside the counts.
      if (item < 1 || item > 511 || saveRecord.items[item] >= 1) continue;
      nearest = std::min(nearest, PointDistance(hx, hy, 64 * c + 32, 64 * r + 32));
    }
  }
  const double steps[] = {512, 960, 1920, 2880, 3840};
  // The first limit above the distance decides: 960 is not below 512 or 960 but is below 1920, so
  // k is 2 and the level 3.
  for (int k = 0; k < 5; ++k) {
    if (nearest < steps[k]) return 5 - k;
  }
  return 0;
}

TEST_F(StageScripts, TheRadarsOutwardSearchAgreesWithAScanOfEveryCell) {
  // The fixed seed makes a failing trial come back on the next run.
  std::mt19937 generator(57);
  for (int trial = 0; trial < 40; ++trial) {
    ClearAreaPlanes();
    const int items = std::uniform_int_distribution<int>(0, 30)(generator);
    for (int k = 0; k < items; ++k) {
      const int c = std::uniform_int_distribution<int>(0, AREA_COLUMNS - 1)(generator);
      const int r = std::uniform_int_distribution<int>(0, AREA_ROWS - 1)(generator);
      // The range goes past both ends of the valid numbers on purpose, so that some cells hold
      // values the search must pass over.
      areaMap.itemPlane[c][r] = static_cast<std::int16_t>(std::uniform_int_distribution<int>(-5, 700)(generator));
    }
    // A third of the items are owned, so the nearest item in the plane is often not the one that
    // counts.
    for (int id = 0; id < 512; ++id) saveRecord.items[id] = id % 3 == 0 ? 1 : 0;
    saveRecord.items[30] = 1;
    // Includes positions left of and above the first cell, where a search outward from her own
    // cell has to begin outside the plane.
    const double hx = std::uniform_real_distribution<double>(-3000, 35000)(generator);
    const double hy = std::uniform_real_distribution<double>(-2000, 15000)(generator);
    entityTable[HEROINE_SLOT].x = hx;
    entityTable[HEROINE_SLOT].y = hy;
    UpdateItemRadar();
    EXPECT_EQ(radarLevel, RadarLevelByFullScan(hx, hy)) << "at " << hx << ", " << hy << " with " << items;
  }
}

TEST_F(StageScripts, OwnedBadgesAreTheItems64To95WithACountAbove0) {
  // Clears a few items on either side of the badge range too, so that counts from elsewhere cannot
  // enter the result.
  for (int id = 60; id < 100; ++id) saveRecord.items[id] = 0;
  EXPECT_EQ(CountOwnedBadges(), 0);
  // 63 and 96 lie just outside the range and must not count. 64, 80 and 95 do, and with item 70
  // below they make the 4; a count of 2 still makes one badge.
  for (int id : {63, 64, 80, 95, 96}) saveRecord.items[id] = 1;
  saveRecord.items[70] = 2;   // worn
  saveRecord.items[71] = -1;  // not a count
  EXPECT_EQ(CountOwnedBadges(), 4);
}

}  // namespace
