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

// Scanning column by column, each from the top, the first tile holding the
// code (or, scanning from the far end, the last one) takes the heroine.
bool PlacePlayerOnEventCodeFrom(int code, bool last) {
  for (int c = 0; c < AREA_COLUMNS; ++c) {
    const int column = last ? AREA_COLUMNS - 1 - c : c;
    for (int r = 0; r < AREA_ROWS; ++r) {
      const int row = last ? AREA_ROWS - 1 - r : r;
      if (GetEventCell(column, row) != code) continue;
      entityTable[0].x = column * 64;
      entityTable[0].y = row * 64;
      return true;
    }
  }
  return false;
}
}  // namespace

bool PlacePlayerOnEventCode(int code) { return PlacePlayerOnEventCodeFrom(code, false); }
bool PlacePlayerOnLastEventCode(int code) { return PlacePlayerOnEventCodeFrom(code, true); }

bool PlacePlayerAtStartTile() {
  if (PlacePlayerOnEventCode(kStartTileCode)) return true;
  // She stays where she is, inside the area, rather than at a made-up place.
  ReportMissingStartTile();
  return false;
}
