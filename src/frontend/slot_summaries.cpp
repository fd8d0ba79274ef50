// The save slots' summaries for the title's file menu: each slot is read
// into the saved-game block only for as long as its figures are worked out,
// then the live block is put back, so looking at the slots changes nothing
// of the running game.
#include <vector>

#include "entities/entities.h"
#include "frontend/frontend.h"
#include "resources/record_files.h"
#include "resources/save_files.h"

void ReadSlotSummaries() {
  static SaveRecord live;
  live = saveRecord;
  for (int slot = 0; slot < SUMMARY_SLOTS; ++slot) {
    SlotSummary& summary = slotSummaries[slot];
    summary = SlotSummary{};
    char path[64];
    FormatSaveSlotPath(slot, path, sizeof path);
    std::vector<std::uint8_t> bytes;
    ReadRecordFile(path, sizeof(SaveRecord), bytes);
    if (CheckSavedGame(bytes.data(), bytes.size()) != nullptr) continue;
    ParseSaveRecord(bytes.data(), bytes.size(), saveRecord);
    // The heroine's maxima follow from the slot's items and badges.
    summary.hp = GetPlayerMaxHp();
    summary.mp = GetPlayerMaxMp() / 100;
    double explored = 0;  // a file may hold any percentages: summed without overflow
    for (int area = 0; area < 10; ++area) explored += saveRecord.mapPercent[area];
    summary.mapPercent = explored / 10.0;
    summary.area = saveRecord.area;
    summary.difficulty = saveRecord.difficulty;
  }
  saveRecord = live;
}
