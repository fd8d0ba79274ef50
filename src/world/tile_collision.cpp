// The tile collision test every movement, probe and projectile asks.
#include "core/sprite_drawing.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "world/world.h"

namespace {

constexpr int TILE_SIZE = 64;
constexpr int MASK_CELL_SIZE = 4;
constexpr int HAZARD_TILE_CODE = 197;

// Whether a weapon of the kind breaks a block of the kind: its own kind, and
// a few heavier weapons that also break lighter blocks.
bool WeaponBreaksBlock(int blockKind, int weapon) {
  struct Pair {
    int block, weapon;
  };
  static constexpr Pair extra[] = {{1, 2}, {3, 2}, {4, 5}, {6, 5}, {6, 4}};
  if (weapon == blockKind) return true;
  for (const Pair& pair : extra)
    if (pair.block == blockKind && pair.weapon == weapon) return true;
  return false;
}

// The mask cell under the pixel; a shape without a mask is empty.
int ReadMaskCell(int shape, int offsetX, int offsetY) {
  if (shape < 0 || shape >= COLLISION_SHAPES) return 0;
  return collisionMasks[shape][offsetX / MASK_CELL_SIZE][offsetY / MASK_CELL_SIZE];
}

bool TestTile(int x, int y, int index, int mode) {
  const int column = x / TILE_SIZE;
  const int row = y / TILE_SIZE;
  // The outermost column and row are never solid.
  if (column < 1 || row < 1 || column >= AREA_COLUMNS || row >= AREA_ROWS) return false;
  if (GetBrokenBlockCell(column, row) > 0) return false;
  const int code = GetEventCell(column, row);
  switch (mode) {
    case TILE_HAZARD:
      return code == HAZARD_TILE_CODE;
    case TILE_WEAPON_HIT:
      if (code < 1 || code > 30 || GetTileCell(1, column, row) == 0 || !WeaponBreaksBlock(code, index)) return false;
      BreakBlock(column, row, true);
      return true;
    case TILE_SOLID:
    case TILE_ENTITY_PROBE: {
      const int cell = ReadMaskCell(GetCollisionShapeCell(column, row), x - column * TILE_SIZE, y - row * TILE_SIZE);
      if (cell == 1) return true;
      // A one-way cell holds what falls or stands on it, not what rises
      // through it; an index that is no entity slot reads a blank record,
      // which is at rest.
      return mode == TILE_ENTITY_PROBE && cell == 2 && EntityView(index).ySpeed >= 0;
    }
    default:
      return false;
  }
}

}  // namespace

bool TestTileCollision(int x, int y, int /*probeKind*/, int index, int mode) {
  const bool hit = TestTile(x, y, index, mode);
  if (debugDraw) {
    const bool shapeTest = mode == TILE_SOLID || mode == TILE_ENTITY_PROBE;
    DrawDebugDot(x + camX, y + camY, shapeTest ? (hit ? 48 : 0) : 32);
  }
  return hit;
}
