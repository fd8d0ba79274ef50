// Saved games and the system file.
#pragma once

#include <cstdint>

// The saved-game block. The full on-disk layout comes with the save files;
// these are the fields the game core uses so far.
struct SaveRecord {
  std::int32_t version;
  std::int32_t area;
  std::int32_t backgroundId;
  std::int32_t chapter;
  std::int32_t difficulty;
  std::int32_t town;
  std::int32_t mapPercent[16];
  std::int32_t eventFlags[512];
  std::int32_t achievementCounters[16];
  std::int32_t runTime;
  std::int32_t totalRunTime;
  std::int32_t totalPlayTime;
};

extern SaveRecord saveRecord;
extern int saveSlot;

int ReadSaveSlot(int mode, int slot);
