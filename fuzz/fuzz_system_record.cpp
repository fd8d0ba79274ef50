// The system file reader's core over any bytes: exactly one record or nothing.
#include "raw_record_check.h"
#include "resources/save_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckWholeRecordOrNothing<SystemRecord>(ParseSystemRecord, data, size);
  return 0;
}
