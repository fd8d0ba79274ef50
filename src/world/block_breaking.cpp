// Breaking the blocks of tile plane 1.
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "world/world.h"

void BreakBlock(int column, int row, bool withSound) {
  // The tile is marked even when nothing is seen of the break.
  SetBrokenBlockCell(column, row, 1);
  const int picture = GetTileCell(1, column, row);
  if (picture == 0 || !IsOnScreen(1, 1, column * 64 + camX, row * 64 + camY)) return;
  // Blocks removed in the first frames of a room make no debris: one piece
  // per 16 x 16 part of the block's picture.
  if (roomResetTime > 5) {
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        const int angle = RandomInt(0, 360);
        const int life = RandomInt(128, 255);
        SpawnEffect(1.0, -1, 0, column * 64 + 16 * i + 8, row * 64 + 16 * j + 8, 1.5, 0, angle, life, 2, 2, 0, 15,
                    picture, i, j, 0);
      }
    }
  }
  if (withSound) PlaySoundEffect(201, 1.0);
  for (int k = 0; k < 3; ++k) {
    const int size = RandomInt(0, 10);
    const int speed = RandomInt(0, 70);
    const int angle = RandomInt(0, 120);
    SpawnEffect(1.0, -1, 0, column * 64 + 32, row * 64 + 32, (size * 0.1 + 2) * 1.25, speed * 0.1 + 5,
                angle + 120 * k, 255, 21, 97, 0, 0, 99997, 1, 0, 0);
  }
}
