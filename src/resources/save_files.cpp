// Saved games and the system file: saving copies a few live values of the
// heroine and the world into saveRecord and writes the whole block; loading
// reads it back and copies those values out again.
#include "resources/save_files.h"

#include <cstdio>
#include <vector>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "frontend/frontend.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "resources/record_files.h"
#include "resources/resources.h"
#include "world/world.h"

// Keeps the running game in saveRecord and moves it to and from disk as one block. WriteSaveSlot
// first gathers the live values of the heroine and the world, then writes the file. ReadSaveSlot
// reads into scratch bytes, checks them and only then copies the values out to the game. While
// autoSave is set, both use the auto save whatever slot the caller names. The system record has
// its own pair of functions and file.
SaveRecord saveRecord{};
// The extern declaration in the header gives this const external linkage; without it the name
// would be private to this source file.
const SaveRecord saveTemplate{};
SystemRecord systemRecord{};
int saveSlot = 0;
int chosenDifficulty = 0;
std::uint8_t autoSave = 0;

namespace {

const char kSysFilePath[] = "save/sys.dat";
const char kAutoSavePath[] = "save/auto.save";

// Only values that live outside saveRecord are gathered here; the other fields are written as they
// already stand in the record.
void CopyLiveValuesIntoSave() {
  const EntityRecord& heroine = entityTable[0];
  saveRecord.version = SAVE_VERSION;
  saveRecord.tileSwitch = tileSwitch;
  saveRecord.hp = heroine.hp;
  saveRecord.mp = heroine.mp;
  saveRecord.boostGauge = heroine.boostGauge;
  saveRecord.castGauge = heroine.castGauge;
  saveRecord.playerX = TruncToInt(heroine.x);
  saveRecord.playerY = TruncToInt(heroine.y);
  saveRecord.facing = heroine.facing;
  saveRecord.magicType = heroine.magicType;
  saveRecord.bgm = lastBgm;
  saveRecord.area = currentArea;
  saveRecord.foregroundHidden = foregroundHidden;
  saveRecord.playerType = heroine.typeCode;
}

void CopySaveOntoHeroine() {
  EntityRecord& heroine = entityTable[0];
  heroine.hp = saveRecord.hp;
  heroine.maxHp = GetPlayerMaxHp();
  heroine.mp = saveRecord.mp;
  heroine.castGauge = saveRecord.castGauge;
  heroine.boostGauge = saveRecord.boostGauge;
  heroine.maxMp = GetPlayerMaxMp();
  heroine.ySpeed = 0;
  heroine.typeCode = saveRecord.playerType;
  heroine.facing = saveRecord.facing;
  heroine.magicType = saveRecord.magicType;
  if (heroine.typeCode <= 0) InitPlayerEntity(0);
}

}  // namespace

int WriteSaveSlot(int slot) {
  const bool inAutoSaveZone = autoSave != 0;
  if (inAutoSaveZone) slot = AUTO_SAVE_SLOT;
  CopyLiveValuesIntoSave();
  char path[64];
  FormatSaveSlotPath(slot, path, sizeof path);
  if (!WriteFileReplacing(path, &saveRecord, sizeof saveRecord)) return 0;
  // An auto save ends here, leaving lastSlot, the system file and the captures as they were.
  if (inAutoSaveZone) return 1;
  // A save at a save point supersedes the auto save, but only now that the
  // slot itself is on disk: a failed write must never lose both.
  systemRecord.lastSlot = slot;
  if (slot != AUTO_SAVE_SLOT && FileExists(kAutoSavePath)) std::remove(kAutoSavePath);
  DeleteCaptureFiles();
  return WriteSysFile();
}

int ReadSaveSlot(int restore, int slot) {
  if (gameMode == GAME_MODE_PLAY) currentBgm = -1;  // the next music request restarts the track
  if (autoSave != 0) slot = AUTO_SAVE_SLOT;
  if (GetPlayMode() != 0) return 0;
  char path[64];
  FormatSaveSlotPath(slot, path, sizeof path);
  std::vector<std::uint8_t> bytes;
  if (!ReadRecordFile(path, sizeof(SaveRecord), bytes)) {
    if (FileExists(path)) ReportRefusedFile(path, "not one saved game (%zu bytes) long", sizeof(SaveRecord));
    return 0;
  }
  const int parsed = ParseSaveRecord(bytes.data(), bytes.size(), saveRecord);
  lastBgm = -1;
  if (parsed != SAVE_READ_OK) {
    // Reported before the record is blanked, because ParseSaveRecord has already copied the
    // refused bytes and the message needs their version.
    ReportRefusedFile(path, "version %d, not %d; the progress starts blank", saveRecord.version, SAVE_VERSION);
    saveRecord = saveTemplate;
    return 0;
  }

  CopySaveOntoHeroine();
  const int previousArea = currentArea;
  currentArea = saveRecord.area;
  tileSwitch = saveRecord.tileSwitch;
  foregroundHidden = saveRecord.foregroundHidden;
  // Only 1 gives alpha 0; any other saved value, such as 0 or 2, gives 255.
  foregroundAlpha = foregroundHidden == 1 ? 0 : 255;
  // The old area number was kept for this test: a save from the area already current does not load
  // it again.
  if (currentArea != previousArea && restore != 0) LoadArea(currentArea);
  EntityRecord& heroine = entityTable[0];
  // Placed after LoadArea, so the saved position is the one that stands.
  heroine.x = saveRecord.playerX;
  heroine.y = saveRecord.playerY;

  if (restore != 0) {
    PreloadGraphicGroup(0);
    PlayMusic(saveRecord.bgm);
  }
  // A game-over reload carries the play and run time of the lost attempt.
  if (pendingTotalPlayTime > 0) {
    saveRecord.totalPlayTime = pendingTotalPlayTime;
    saveRecord.totalRunTime = pendingTotalRunTime;
    // This must follow the restore above, since WriteSaveSlot copies the live heroine and world
    // back into saveRecord; earlier, it would store the values of the lost attempt.
    WriteSaveSlot(slot);
    // Clearing the play time is enough to make this happen once, as the run time is read only
    // under the same test.
    pendingTotalPlayTime = 0;
  }
  return 1;
}

int WriteSysFile() { return WriteFileReplacing(kSysFilePath, &systemRecord, sizeof systemRecord) ? 1 : 0; }

int ReadSysFile() {
  std::vector<std::uint8_t> bytes;
  if (ReadRecordFile(kSysFilePath, sizeof(SystemRecord), bytes) &&
      ParseSystemRecord(bytes.data(), bytes.size(), systemRecord)) {
    return 1;
  }
  if (FileExists(kSysFilePath)) {
    ReportRefusedFile(kSysFilePath, "not one system record (%zu bytes) long; taken as missing", sizeof(SystemRecord));
  }
  // Slot 0 is a real slot, so -1 stands for no last save.
  systemRecord.lastSlot = -1;
  return 0;
}
