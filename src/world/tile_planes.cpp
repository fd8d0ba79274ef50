// Cell reads and writes of the loaded area's planes, held to the tile grid.
#include "resources/area_map.h"
#include "world/world.h"

namespace {

bool IsInsideGrid(int column, int row) {
  return column >= 0 && column < AREA_COLUMNS && row >= 0 && row < AREA_ROWS;
}

// The one range test of every plane: reads outside the grid answer 0, writes
// there change nothing.
int ReadCell(const AreaPlane& plane, int column, int row) {
  return IsInsideGrid(column, row) ? plane[column][row] : 0;
}

void WriteCell(AreaPlane& plane, int column, int row, int value) {
  if (IsInsideGrid(column, row)) plane[column][row] = static_cast<std::int16_t>(value);
}

bool IsTilePlane(int plane) { return plane >= 0 && plane < 10; }

}  // namespace

int GetCollisionShapeCell(int column, int row) { return ReadCell(areaMap.collisionPlane, column, row); }
int GetEventCell(int column, int row) { return ReadCell(areaMap.eventPlane, column, row); }
int GetItemCell(int column, int row) { return ReadCell(areaMap.itemPlane, column, row); }
int GetTileCell(int plane, int column, int row) {
  return IsTilePlane(plane) ? ReadCell(areaMap.tilePlanes[plane], column, row) : 0;
}
int GetBrokenBlockCell(int column, int row) { return ReadCell(brokenBlocks, column, row); }

void SetCollisionShapeCell(int column, int row, int value) { WriteCell(areaMap.collisionPlane, column, row, value); }
void SetEventCell(int column, int row, int value) { WriteCell(areaMap.eventPlane, column, row, value); }
void SetTileCell(int plane, int column, int row, int value) {
  if (IsTilePlane(plane)) WriteCell(areaMap.tilePlanes[plane], column, row, value);
}
void SetBrokenBlockCell(int column, int row, int value) { WriteCell(brokenBlocks, column, row, value); }
