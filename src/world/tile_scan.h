// The scan of the room passes over a window of tiles.
#pragma once

#include <cstdint>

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
