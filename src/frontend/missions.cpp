// Missions: the table of forced conditions and enemies, the start in play
// and the driver that places the heroine, spawns the fight, counts the time
// and records the clear.
#include <cstdint>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "frontend/list_files.h"
#include "frontend/stage_lists.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr const char* kMissionList = "pack/stat/mission.txt";

// The forced conditions of a mission; times in frames.
struct MissionRow {
  int limit;
  int medalTimes[MISSION_MEDALS - 1];  // SILVER, GOLD, PLATINUM, RAINBOW
  int maxHp;
  int difficulty;
  int magicType;  // below 0 the magic stays free; -2 also sends the companion away
  double enemyHpFactor;
  int noSpawn;    // the rooms spawn nothing from the map
  int allowance;  // living bosses that may remain at the clear
};

// Missions 14..38 have no fight of their own: they keep these.
constexpr MissionRow kDefaultMission = {24000, {216000, 216000, 216000, 216000}, 50, 2, -1, 1.0, 0, 0};

const MissionRow kMissionRows[MISSION_COUNT] = {
    {1500, {525, 291, 237, 217}, 55, 3, 0, 1.75, 0, 0},
    {1800, {687, 480, 393, 327}, 10, 3, 1, 0.24, 0, 0},
    {2100, {855, 705, 600, 533}, 120, 5, 4, 0.06, 0, 0},
    {2100, {945, 780, 711, 635}, 25, 2, 0, 0.1221, 0, 0},
    {2700, {1494, 1305, 1161, 1074}, 280, 4, -1, 0.175, 1, 0},
    {2880, {1770, 1245, 750, 655}, 30, 2, 3, 0.32, 0, 0},
    {2700, {1425, 1020, 765, 718}, 10, 2, 0, 0.055, 0, 0},
    {600, {135, 129, 122, 117}, 125, 5, -2, 0.155, 0, 2},
    {2100, {1029, 813, 717, 655}, 25, 3, 2, 0.165, 0, 0},
    {3600, {1206, 1032, 933, 813}, 10, 2, 0, 0.5, 0, 0},
    {2520, {2085, 1812, 1641, 1353}, 35, 2, 0, 0.115, 0, 0},
    {2880, {963, 802, 717, 645}, 12, 1, 1, 0.315, 0, 0},
    {2880, {1878, 1605, 1350, 1257}, 99999, 5, 4, 155.0, 0, 0},
    {2880, {1449, 1260, 1155, 1021}, 15, 2, 4, 0.07, 0, 0},
    kDefaultMission, kDefaultMission, kDefaultMission, kDefaultMission, kDefaultMission,
    kDefaultMission, kDefaultMission, kDefaultMission, kDefaultMission, kDefaultMission,
    kDefaultMission, kDefaultMission, kDefaultMission, kDefaultMission, kDefaultMission,
    kDefaultMission, kDefaultMission, kDefaultMission, kDefaultMission, kDefaultMission,
    kDefaultMission, kDefaultMission, kDefaultMission, kDefaultMission, kDefaultMission,
    {43200, {42000, 40800, 39600, 38400}, 999, 0, 0, 1.0, 0, 0},
};

// One enemy of a mission, placed beside the heroine.
struct MissionSpawn {
  int mission;
  int type;
  int dx, dy;
  int id, id2;
};
const MissionSpawn kMissionSpawns[] = {
    {0, 1117, 256, 0, 0, 0},     {0, 1117, 384, 0, 0, 0},
    {1, 1118, 256, 0, 0, 1},     {1, 1118, 512, 0, 0, 1},    {1, 1118, 320, -256, 0, 1},
    {1, 1118, -576, -256, 0, 1}, {1, 1118, -256, -384, 0, 1},
    {2, 1036, -256, 0, 1, 1},    {2, 1036, 256, 0, 1, 1},
    {3, 1016, -384, 0, 5, 1},    {3, 1021, 384, 0, 1, 1},
    {4, 1012, 320, 0, 0, 1},
    {5, 1014, 0, -192, 0, 1},    {5, 1009, 384, 0, 0, 1},    {5, 1009, -384, 0, 0, 1},
    {6, 1016, 512, 0, 5, 2},
    {7, 1038, 640, 0, 0, 1},     {7, 1011, -640, 0, 0, 1},
    {7, 1096, -192, 0, 0, 1},    {7, 1096, -320, 0, 0, 1},   {7, 1096, -448, 0, 0, 1},
    {7, 1096, 192, 0, 0, 1},     {7, 1096, 320, 0, 0, 1},    {7, 1096, 448, 0, 0, 1},
    {8, 1012, 384, 0, 0, 2},
    {9, 1035, 512, 0, 0, 1},
    {10, 1013, 512, 0, 0, 2},    {10, 1013, -512, 0, 0, 1},
    {11, 1009, 512, 0, 0, 3},    {11, 1009, -512, 0, 0, 3},  {11, 1009, -384, 0, 0, 3},
    {11, 1009, 384, 0, 0, 3},
    {12, 1021, 512, 0, 0, 3},    {12, 1021, -512, 0, 1, 3},
    {13, 1022, 384, 0, 0, 1},    {13, 1022, -448, 0, 0, 1},  {13, 1022, 288, 0, 0, 2},
    {39, 1038, 512, 0, 0, 2},
};

bool IsMission(int mission) { return mission >= 0 && mission < MISSION_COUNT; }

// A mission that cannot be played goes back as a NO at its result does: to
// the main menu's mission page, the cursor on the mission.
void ReturnToMissionPage() {
  SetGameMode(GAME_MODE_MAIN_MENU);
  mainMenuPage = 4;
  menuCursor = 4;
  missionNumber = selectedMission;
}

void AbandonMission(int record, const ListProblem& problem) {
  ReportRefusedFile(kMissionList, "mission record %d, line %d (%s): %s; the mission is abandoned", record,
                    problem.line, MissionFieldName(problem.line), problem.what);
  ReturnToMissionPage();
}

// The running mission's record; false (the mission abandoned) when the file,
// the record or one of its values cannot be used.
bool ReadCurrentMission(MissionRecord& record) {
  const ListProblem problem = ReadListFile(kMissionList, [&](ListLineSource source, void* context) {
    return ReadMissionRecord(source, context, missionNumber, record);
  });
  if (problem.what != nullptr) {
    AbandonMission(missionNumber, problem);
    return false;
  }
  missionLockTile = record.lockTile;
  return true;
}

// Frame 36: the room emptied, the camera locked, the full conditions set.
void PrepareMissionRoom(const MissionRecord& r) {
  DismissEnemies(0);
  DismissEnemies(2);
  DismissEnemies(3);
  if (r.lockTile > 0) {
    cameraLockX = static_cast<int>(MissionCameraLockX(r));
    camX = -cameraLockX;
  }
  DismissEnemies(2);
  missionFrame += 1;
  MissionTable(missionNumber, 0);
  StartBossBattle(0);
}

// A clear records the time when none is stored or it beats the stored one;
// a negative stored time (a damaged file) counts as none.
void RecordClearTime(int mission, int frames) {
  std::int32_t& best = systemRecord.bestTimes[mission];
  if (best > 0 && best <= frames) return;
  best = frames;
  saveRecord.en = -99999;  // the result shows "NEW RECORD!"
}

// From frame 91: the time left, the time-out and the clear.
void CheckMissionEnd() {
  missionTimeLeft = missionLimit - saveRecord.playTime;
  if (missionTimeLeft < 0) entityTable[HEROINE_SLOT].hp = 0;
  if (CountLiveBosses() - missionBossAllowance > 0) return;
  worldHeld = 1;
  StopMusic();
  missionCleared = 1;
  const int clearTime = saveRecord.playTime < INT32_MAX ? saveRecord.playTime + 1 : INT32_MAX;
  RecordClearTime(missionNumber, clearTime);
  WriteSysFile();
}

}  // namespace

const char* const missionMedalNames[MISSION_MEDALS] = {"  BRONZE", "  SILVER", "    GOLD", "PLATINUM", " RAINBOW"};

void MissionTable(int mission, int part) {
  if (!IsMission(mission)) return;
  const MissionRow& row = kMissionRows[mission];
  if (part == 1) {
    DismissEnemies(4);
    const EntityRecord& heroine = entityTable[HEROINE_SLOT];
    for (const MissionSpawn& s : kMissionSpawns) {
      if (s.mission != mission) continue;
      const int slot = SpawnEntity(s.type, TruncToInt(heroine.x + s.dx), TruncToInt(heroine.y + s.dy), FIRST_SPAWN_SLOT);
      if (EntityRecord* e = EntityPtr(slot)) {
        e->id = s.id;
        e->id2 = s.id2;
      }
    }
    return;
  }
  if (part == 0) {
    missionBossAllowance = 0;
    missionMaxHp = 50;
    missionEnemyHpFactor = 1.0;
    missionTimeLeft = 3600;
    missionMagicType = -1;
    missionMaxHp = row.maxHp;
    chosenDifficulty = row.difficulty;
    saveRecord.difficulty = row.difficulty;
  } else if (part != 2) {
    return;
  }
  missionLimit = row.limit;
  missionTimes[0] = row.limit;
  for (int m = 1; m < MISSION_MEDALS; ++m) missionTimes[m] = row.medalTimes[m - 1];
  missionEnemyHpFactor = row.enemyHpFactor;
  missionMagicType = row.magicType;
  missionNoSpawn = row.noSpawn;
  missionBossAllowance = row.allowance;
}

void StartMission() {
  if (!IsMission(selectedMission)) {
    std::fprintf(stderr, "missions: mission %d outside 0..%d; back to the mission page\n", selectedMission,
                 MISSION_COUNT - 1);
    ReturnToMissionPage();
    return;
  }
  missionNumber = selectedMission;
  missionActive = 1;
  missionFrame = 0;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.hp = GetPlayerMaxHp();
  heroine.mp = GetPlayerMaxMp();
  cameraLockX = 0;
  PlayMusic(missionNumber == 39 ? 66 : 53);
  saveRecord.chapter = 5;
  SetEventFlag(346);
  SetEventFlag(362);
  for (std::int32_t& counter : saveRecord.hexp) counter = 999999;
  MissionTable(missionNumber, 2);
}

int CountLiveBosses() {
  int n = 0;
  for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) {
    const EntityRecord& e = entityTable[slot];
    n += e.typeCode > 0 && e.active > 0 && e.boss > 0 && e.defeat == 0 && e.hp > 0;
  }
  return n;
}

int StoredBestTime(int mission) {
  if (!IsMission(mission)) return 0;
  return systemRecord.bestTimes[mission] > 0 ? systemRecord.bestTimes[mission] : 0;
}

void ReadMissionStart() {
  if (!IsMission(missionNumber)) return;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  if (missionFrame <= 150) saveRecord.playTime = 1;  // the clock starts after the lead-in
  if (missionFrame >= 61 && missionFrame <= 89 && missionLockTile > 1) heroine.x = 64 * missionLockTile - camX;
  if (missionFrame >= 91 && missionCleared == 0) CheckMissionEnd();
  missionFrame += 1;
  if (missionFrame >= 31 && missionMagicType >= 0) heroine.magicType = missionMagicType;
  const int f = missionFrame;
  if (f == 59) {
    MissionTable(missionNumber, 1);
    StartBossBattle(0);
  }
  if (f == 61) StartBossBattle(0);
  if (f == 16) {
    ReadSysFile();
    missionFrame = 29;
  }
  if (missionFrame == 31) missionFrame = 35;
  if (f == 46) StartBossBattle(0);
  const int g = missionFrame;
  if (g != 30 && g != 35 && g != 36) return;
  StopSoundEffect(156);
  MissionRecord record;
  if (!ReadCurrentMission(record)) return;
  if (g == 36) {
    PrepareMissionRoom(record);
  } else {
    PlaceChallengeHeroine(record.area, record.roomX, record.roomY, record.heroineTileX, record.heroineTileY);
  }
}
