// Breaking the blocks of tile plane 1.
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "world/world.h"

void BreakBlock(int column, int row, bool withSound) {
  SetBrokenBlockCell(column, row, 1);
  if (GetTileCell(1, column, row) == 0 || !IsOnScreen(1, 1, column * 64 + camX, row * 64 + camY)) return;
  if (withSound) PlaySoundEffect(201, 1.0);
}
