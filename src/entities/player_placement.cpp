// Placing the heroine on a tile of the loaded area: the start tile, a warp
// arrival marker.
#include <cstdint>

#include "core/diagnostics.h"
#include "entities/entities.h"
#include "resources/area_map.h"
#include "world/world.h"

namespace {
constexpr int kStartTileCode = 34;

// An area without a start tile is told once per area in the debug log, not
// every time a script asks again.
std::uint32_t reportedAreas = 0;

void ReportMissingStartTile() {
  const int bit = currentArea >= 0 && currentArea < 31 ? currentArea : 31;
  if (reportedAreas & (1u << bit)) return;
  reportedAreas |= 1u << bit;
  WriteLog(0, "area %d has no start tile (event code 34): the heroine stays at (%d, %d)", currentArea,
           static_cast<int>(entityTable[0].x), static_cast<int>(entityTable[0].y));
}
}  // namespace

bool PlacePlayerOnEventCode(int code) {
  for (int column = 0; column < AREA_COLUMNS; ++column) {
    for (int row = 0; row < AREA_ROWS; ++row) {
      if (GetEventCell(column, row) != code) continue;
      entityTable[0].x = column * 64;
      entityTable[0].y = row * 64;
      return true;
    }
  }
  return false;
}

bool PlacePlayerAtStartTile() {
  if (PlacePlayerOnEventCode(kStartTileCode)) return true;
  // She stays where she is, inside the area, rather than at a made-up place.
  ReportMissingStartTile();
  return false;
}
