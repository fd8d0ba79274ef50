// Boss rush: its start in play and the stage driver that plays the stage
// list, one boss after another, up to the finale's slow-down.
#include "core/call_trace.h"
#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "frontend/list_files.h"
#include "frontend/stage_lists.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

const char* StageListPath() {
  return bossRushKind == 0 ? "pack/stat/bossrush_demo.txt" : "pack/stat/bossrush_demoex.txt";
}

// A list the rush cannot go on with ends it as the pause menu's quit does:
// a stage with no boss that the game knows, or outside the map, could never
// be won.
void EndBossRushOnBadList(int record, const ListProblem& problem) {
  ReportRefusedFile(StageListPath(), "boss rush record %d, line %d (%s): %s; the boss rush ends", record,
                    problem.line, StageFieldName(problem.line), problem.what);
  SetGameMode(GAME_MODE_LOGOS);
}

// Record bossRushStage of the variant's list; false (the rush ended) when it
// is missing or cannot be played.
bool ReadCurrentStage(StageRecord& record) {
  const ListProblem problem = ReadListFile(StageListPath(), [&](ListLineSource source, void* context) {
    return ReadStageRecord(source, context, bossRushStage, HasMaxHpRow, record);
  });
  if (problem.what != nullptr) {
    EndBossRushOnBadList(bossRushStage, problem);
    return false;
  }
  return true;
}

// Frames 30 and 35: the heroine at the stage's place.
void PlaceHeroineForStage(const StageRecord& r) {
  PlaceChallengeHeroine(r.area, r.roomX, r.roomY, r.heroineTileX, r.heroineTileY);
}

// Frame 36: the room cleared, the boss in, the battle started.
void PlaceStageBoss(const StageRecord& r) {
  DismissEnemies(3);
  const double x = 1280 * r.roomX + 64 * r.bossTileX + 32;
  double y = 720 * r.roomY + 64 * r.bossTileY;
  if (r.bossType == 1014) y += 23.272727272727273;  // it stands lower than its tile
  const int slot = SpawnEntity(r.bossType, TruncToInt(x), TruncToInt(y), 4);
  if (EntityRecord* boss = EntityPtr(slot)) {
    boss->x = x;  // the spawn takes whole pixels
    boss->y = y;
    boss->id = r.variant;
    boss->boss = 2;
    FacePlayer(slot);
    FaceEntity(HEROINE_SLOT, slot);
  }
  StartBossBattle(0);
  if (r.cameraLock > 0) {
    cameraLockX = static_cast<int>(StageCameraLockX(r));
    camX = -cameraLockX;
  }
  DismissEnemies(2);
  bossRushStage += 1;
  ClearAiValues(HEROINE_SLOT);
  bossRushStageFrame += 1;
  if (bossRushKind == 2) entityTable[HEROINE_SLOT].boostGauge += 7200;
}

// After the last boss: the slow-down deepens every 20 passes, from 8 on
// every 5; at 10 the world stands still and the heroine gets item 42.
void StepFinaleSlowdown() {
  if (menuPage <= 0) return;
  if (ModInt(passCounter, menuPage <= 7 ? 20 : 5) != 0) return;
  menuPage += 1;
  if (menuPage == 10) {
    TraceCall("StartItemGet", {42});
    StartItemGet(42);
  }
}

}  // namespace

void PlaceChallengeHeroine(int area, int roomX, int roomY, int tileX, int tileY) {
  if (area != currentArea) {
    currentArea = area;
    TraceCall("LoadArea", {static_cast<double>(area)});
    LoadArea(currentArea);
    ResetRoomState();
    roomChangeEnabled = 1;
  }
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x = 1280 * roomX + 64 * tileX + 32;
  heroine.y = 720 * roomY + 64 * tileY;
  heroine.atkF = 0;
}

void StartBossRush() {
  bossRushActive = 1;
  bossRushStageFrame = 0;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.hp = GetPlayerMaxHp();
  heroine.mp = GetPlayerMaxMp();
  cameraLockX = 0;
  if (bossRushStage == 0) PlayMusic(84);
  SetEventFlag(307);
  saveRecord.chapter = 5;
  SetEventFlag(346);
  SetEventFlag(362);
  for (std::int32_t& counter : saveRecord.hexp) counter = 999999;
  saveRecord.items[40] = 1;
}

void ReadBossRushStage() {
  StepFinaleSlowdown();
  bossRushStageFrame += 1;
  if (bossRushStageFrame == 16) bossRushStageFrame = 29;
  if (bossRushStageFrame == 31) bossRushStageFrame = 35;
  const int f = bossRushStageFrame;
  if (f == 46) StartBossBattle(0);  // the boss placed at 36 is woken again
  if (f != 30 && f != 35 && f != 36) return;
  brTime = 0;
  StopSoundEffect(156);
  StageRecord record;
  if (!ReadCurrentStage(record)) return;
  if (f == 30 || f == 35) PlaceHeroineForStage(record);
  if (f == 36) PlaceStageBoss(record);
}

void UpdateChallengeMode() {
  if (bossRushActive == 1) ReadBossRushStage();
  if (missionActive == 1) ReadMissionStart();
}
