// NPC look files.
#include "resources/npc_looks.h"

#include <vector>

#include "core/diagnostics.h"
#include "kit/kit.h"
#include "resources/record_files.h"

// Moves NPC looks between numbered files and the npcLooks table, one raw record per file. The file
// number and the slot are independent, so a look may be read into any slot of the table.
NpcLook npcLooks[NPC_LOOK_SLOTS] = {};

int ReadNpcSet(int file, int slot) {
  if (slot < 0 || slot >= NPC_LOOK_SLOTS) return 0;
  char path[64];
  FormatNpcLookPath(file, path, sizeof path);
  std::vector<std::uint8_t> bytes;
  if (!ReadRecordFile(path, sizeof(NpcLook), bytes)) {
    // Only a file that exists but was refused is reported; a missing one gives 0 quietly.
    if (FileExists(DataPathOnDisk(path).c_str())) {
      ReportRefusedFile(path, "not one NPC look (%zu bytes) long", sizeof(NpcLook));
    }
    return 0;
  }
  return ParseNpcLook(bytes.data(), bytes.size(), npcLooks[slot]) ? 1 : 0;
}

int WriteNpcSet(int file, int slot) {
  if (slot < 0 || slot >= NPC_LOOK_SLOTS) return 0;
  char path[64];
  FormatNpcLookPath(file, path, sizeof path);
  return WriteFileReplacing(path, &npcLooks[slot], sizeof(NpcLook)) ? 1 : 0;
}
