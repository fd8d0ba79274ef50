// The pure core of the NPC look reader.
#include <cstdio>

#include "resources/npc_looks.h"
#include "resources/raw_records.h"

bool ParseNpcLook(const std::uint8_t* bytes, std::size_t size, NpcLook& look) {
  return CopyRawRecord(bytes, size, look);
}

void FormatNpcLookPath(int file, char* path, std::size_t size) {
  std::snprintf(path, size, "data/npc/set%d.npc", file);
}
