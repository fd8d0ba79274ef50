// The NPC look reader's core over any bytes: exactly one look or nothing.
#include "raw_record_check.h"
#include "resources/npc_looks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const NpcLook look = CheckWholeRecordOrNothing<NpcLook>(ParseNpcLook, data, size);
  char path[64];
  FormatNpcLookPath(look.bag, path, sizeof path);
  return 0;
}
