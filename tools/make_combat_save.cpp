// Makes the saved game of the long fights (tools/hour_of_combat.sh and the
// race hunt) from a saved game that owns the hammer, the companion and magic
// (the demo's slot 0): the same game with twenty HP pots and her HP full, so
// a minute of random fighting seldom ends in a game over. A saved game that
// cannot be played, lacks that gear or stands outside the area's 500 x 200
// tiles is refused.
//   make_combat_save FROM.sav TO.sav
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "archive_writer.h"
#include "resources/area_map.h"
#include "resources/save_files.h"

namespace {

constexpr int kHammer = 1, kCompanion = 8, kFirstHpPot = 96, kHpPots = 20;
constexpr int kTile = 64;

int Refuse(const char* path, const char* why) {
  std::fprintf(stderr, "make_combat_save: %s: %s\n", path, why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_combat_save FROM.sav TO.sav\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (const char* why = CheckSavedGame(bytes.data(), bytes.size())) return Refuse(argv[1], why);
  SaveRecord record;
  std::memcpy(&record, bytes.data(), sizeof record);
  if (record.items[kHammer] <= 0 || record.items[kCompanion] <= 0 || record.mp <= 0) {
    return Refuse(argv[1], "no hammer, companion or magic");
  }
  if (record.playerX < 0 || record.playerX >= AREA_COLUMNS * kTile || record.playerY < 0 ||
      record.playerY >= AREA_ROWS * kTile) {
    return Refuse(argv[1], "the heroine stands outside the area");
  }
  for (int pot = 0; pot < kHpPots; ++pot) record.items[kFirstHpPot + pot] = 1;
  record.hp = 50 + 20 * kHpPots;
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&record);
  if (!WriteFileReplacing(argv[2], std::vector<std::uint8_t>(raw, raw + sizeof record))) {
    return Refuse(argv[2], "cannot be written");
  }
  return 0;
}
