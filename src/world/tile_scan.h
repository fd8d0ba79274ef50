// The scan of the room passes over a window of tiles.
#pragma once

#include <algorithm>
#include <cstdint>

#include "resources/area_map.h"
#include "world/world.h"

// The tile's top-left corner on the logical screen (32-bit wrap, as the
// game's integers do).
inline int TileScreenX(int column) {
  return static_cast<int>(static_cast<std::uint32_t>(column * 64) + static_cast<std::uint32_t>(camX));
}
inline int TileScreenY(int row) {
  return static_cast<int>(static_cast<std::uint32_t>(row * 64) + static_cast<std::uint32_t>(camY));
}

// Calls visit(column, row, screenX, screenY) for each tile of the window,
// columns left to right and each column top to bottom: the order decides
// which marker is first and how far a crumbling chain gets in one pass.
template <typename Visit>
void ForEachTile(const TileWindow& window, Visit&& visit) {
  for (int column = window.firstColumn; column <= window.lastColumn; ++column)
    for (int row = window.firstRow; row <= window.lastRow; ++row)
      visit(column, row, TileScreenX(column), TileScreenY(row));
}

// ForEachTile over only the tiles of the window inside the grid whose event
// code is not 0, in the same order, with the code as read at the visit:
// a room's event plane is mostly empty, and the passes that look for codes
// cover thousands of tiles every sub-step, skipped cutscenes included.
// visit(column, row, code, screenX, screenY).
template <typename Visit>
void ForEachEventTile(const TileWindow& window, Visit&& visit) {
  const int lastColumn = std::min(window.lastColumn, AREA_COLUMNS - 1);
  const int firstRow = std::max(window.firstRow, 0), lastRow = std::min(window.lastRow, AREA_ROWS - 1);
  for (int column = std::max(window.firstColumn, 0); column <= lastColumn; ++column) {
    const std::int16_t* cells = areaMap.eventPlane[column];
    for (int row = firstRow; row <= lastRow; ++row) {
      if (cells[row] != 0) visit(column, row, static_cast<int>(cells[row]), TileScreenX(column), TileScreenY(row));
    }
  }
}
