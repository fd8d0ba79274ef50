// The shooting stage's timeline: waves of stage enemies (type 1129) placed
// at points of the view, the closing talks, the stage boss and its battle,
// then the fade-out and the return to area 0.
#include <algorithm>
#include <initializer_list>

#include "behaviours/behaviours.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/timeline.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "world/world.h"

namespace {

constexpr int kWaveEnemy = 1129;
constexpr int kStageBoss = 1031;

// One spawn of a wave: the point as fractions of the view and the variant.
struct WaveSpawn {
  double fx, fy;
  int variant;
};

// A row fires on the multiples of step from first to last (a single time is
// first = last, step 1), spawning one or two wave enemies.
struct WaveRow {
  int first, last, step;
  WaveSpawn spawns[2];
  int count;
};

constexpr WaveRow kWaves[] = {
    {450, 649, 33, {{1.3, 0.2, 3}}, 1},
    {700, 899, 33, {{1.3, 0.8, 3}}, 1},
    {1000, 1232, 40, {{1.3, 0.4, 2}, {1.3, 0.6, 2}}, 2},
    {1333, 1333, 1, {{1.3, 0.25, 1}}, 1},
    {1433, 1433, 1, {{1.3, 0.75, 1}}, 1},
    {1650, 1849, 35, {{1.3, 0.2, 2}}, 1},
    {1600, 1799, 35, {{1.3, 0.8, 3}}, 1},
    {1900, 2149, 45, {{0.8, -0.1, 0}, {0.9, 1.1, 0}}, 2},
    {2300, 2300, 1, {{1.3, 0.51, 8}}, 1},
    {2750, 2750, 1, {{-0.3, 0.2, 9}, {-0.3, 0.8, 9}}, 2},
    {2950, 3149, 25, {{1.3, 0.4, 3}, {1.3, 0.6, 3}}, 2},
    {3200, 3200, 1, {{0.8, -0.1, 0}, {0.9, 1.1, 0}}, 2},
    {3333, 3333, 1, {{1.3, 0.5, 1}}, 1},
    {3500, 3500, 1, {{0.8, -0.1, 0}, {0.9, 1.1, 0}}, 2},
    {3700, 3700, 1, {{1.3, 0.25, 4}, {1.3, 0.75, 4}}, 2},
    {3920, 3920, 1, {{1.2, 0.4, 1}, {1.2, 0.6, 1}}, 2},
    {4070, 4070, 1, {{1.313, 0.2, 1}, {1.313, 0.8, 1}}, 2},
    {4280, 4280, 1, {{1.3, 0.5, 5}}, 1},
    {4500, 4500, 1, {{-0.3, 0.7, 9}, {-0.3, 0.3, 9}}, 2},
    {4750, 4750, 1, {{-0.3, 0.4, 9}, {-0.3, 0.6, 9}}, 2},
    {5000, 5000, 1, {{1.35, 0.8, 5}, {1.35, 0.2, 5}}, 2},
    {5060, 5060, 1, {{1.2, 0.4, 4}, {1.2, 0.6, 4}}, 2},
    {5350, 5604, 50, {{1.3, 0.22, 2}, {1.3, 0.78, 2}}, 2},
    {5670, 5670, 1, {{0.8, -0.1, 0}, {0.9, 1.1, 0}}, 2},
    {5720, 5720, 1, {{1.2, 0.2, 4}, {1.2, 0.8, 4}}, 2},
    {5750, 5750, 1, {{1.2, 0.25, 3}, {1.2, 0.75, 3}}, 2},
    {5780, 5780, 1, {{1.2, 0.4, 4}, {1.2, 0.6, 4}}, 2},
    {6030, 6030, 1, {{1.4, 0.3, 7}, {1.4, 0.7, 7}}, 2},
    {6100, 6179, 55, {{0.8, -0.1, 0}, {0.7, 1.1, 0}}, 2},
    {6355, 6355, 1, {{1.3, 0.5, 4}}, 1},
    {6500, 6500, 1, {{1.3, 0.33, 1}, {1.3, 0.67, 1}}, 2},
    {6550, 6550, 1, {{1.2, 0.2, 1}, {1.2, 0.8, 1}}, 2},
    {6600, 6600, 1, {{1.1, 0.5, 1}}, 1},
    {6850, 6850, 1, {{1.3, 0.49, 8}}, 1},
    {7150, 7150, 1, {{1.2, 0.75, 8}, {1.2, 0.25, 8}}, 2},
};

// Marks a room of the loaded area as no room; rooms outside the grid (the
// heroine at its last column or row, or outside the world) are left alone.
void RemoveRoom(int roomX, int roomY) {
  if (roomX < 0 || roomX >= ROOM_COLUMNS || roomY < 0 || roomY >= ROOM_ROWS) return;
  areaMap.roomTypes[roomX][roomY] = 0;
}

// The screen tint eases toward black (alpha 255) or away from it (alpha 0).
void TintTowardBlack(int alpha, int steps) {
  hueTint.targetAlpha = alpha;
  hueTint.targetR = hueTint.targetG = hueTint.targetB = 0;
  hueTint.blendMode = 11;
  hueTint.steps = steps;
}

void OpenStageTalk(int id) {
  StartChat(id);
  talkWithoutFreeze = 1;
}

// The heroine's closing moves, in the order the timeline gives them.
void RunClosingSequence(int t) {
  EntityRecord* heroine = EntityPtr(HEROINE_SLOT);
  if (!heroine) return;
  if (At(t, 100250)) {
    roomChangeEnabled = 0;
    TintTowardBlack(255, 3);
    heroine->noTerrain = 1;
  }
  if (At(t, 100460)) {
    heroine->aiValues[0] = -100000;  // the escorts take their rank
    heroine->x = 896 - camX;
    heroine->facing = 0;
    heroine->y += 1440;
    roomChangeEnabled = 1;
    heroine->noTerrain = 0;
  }
  if (At(t, 100461)) {
    heroine->y = 540 - camY;
    heroine->facing = 0;
  }
  if (At(t, 100500)) {
    currentArea = 0;
    LoadArea(0);
    ResetRoomState();
    PlacePlayerAtStartTile();
  }
  if (At(t, 100505)) {
    for (int mode : {2, 3, 4}) DismissEnemies(mode);
    EndEvent();
    StartEvent(104);  // also the escorts' signal to fly off
    heroine->facing = 0;
    bfade = 255;
    TintTowardBlack(0, 2);
    stgTime = 0;
    heroine->atkF = 0;
  }
}

}  // namespace

int SpawnWaveEntity(int type, double fx, double fy, int variant) {
  const int slot = SpawnEntity(type, TruncToInt(fx * 1280 - camX), TruncToInt(fy * 720 - camY), FIRST_SPAWN_SLOT);
  EntityRecord* e = EntityPtr(slot);
  if (slot < 0 || !e) return -1;
  if (variant < 0) {
    e->friendly = 0;
    e->boss = 2;
  } else {
    e->id = variant;
  }
  e->active = 1;  // on screen or not
  return slot;
}

void RunWaveStageScript(int t) {
  if (bossBattle > 0) return;  // a timed step passing meanwhile is lost
  if (t <= 100 && atArea != 6) {
    const int roomX = GetPlayerRoomCoord(1);
    const int roomY = GetPlayerRoomCoord(0);
    RemoveRoom(roomX, roomY + 1);
    RemoveRoom(roomX + 1, roomY + 1);
  }
  for (const WaveRow& row : kWaves) {
    if (!Every(t, row.step, row.first, row.last)) continue;
    for (int k = 0; k < row.count; ++k) {
      SpawnWaveEntity(kWaveEnemy, row.spawns[k].fx, row.spawns[k].fy, row.spawns[k].variant);
    }
  }
  if (At(t, 7775)) {
    bgmFadeOut = 1;
    bgmFadeSpeed = 1;
  }
  if (At(t, 7975)) OpenStageTalk(20500);
  if (In(t, 7975, 8329)) StartEvent(103);
  if (At(t, 8000)) SpawnWaveEntity(kStageBoss, 1.4, 1.12, -1);
  if (At(t, 8115)) OpenStageTalk(20501);
  if (At(t, 8200)) {
    bgmFadeOut = 0;
    PlayMusic(71);
    EndEvent();
    eventId = 0;
    conversationId = 0;
    StartBossBattle(0);
  }
  if (At(t, 10000)) stgTime -= 1;  // the world rules add it back: the timeline waits
  if (At(t, 100130)) {
    StartChat(20502);
    stgTime += 55;
  }
  if (t > 100130) bfade = std::min(255, bfade + 5);
  RunClosingSequence(t);
}
