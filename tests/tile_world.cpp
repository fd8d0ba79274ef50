/*
 * Builds a small tile world directly in the game's global tables and moves entities through it
 * step by step. Starting play resets the world itself, so tiles laid before that call are lost. A
 * step moves the entity first and runs the terrain pass last, so the pass works on the new height.
 */
#include "tile_world.h"

#include <cstring>
#include <initializer_list>

#include "core/frame_dispatcher.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "entities/terrain_pass.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"

void ResetTileWorld() {
  ResetWorld(1);
  ResetWorld(0);
  // What a world reset keeps and these tests change.
  editMode = -2;
  missionActive = 0;
  std::memset(&areaMap, 0, sizeof areaMap);
  std::memset(brokenBlocks, 0, sizeof brokenBlocks);
  std::memset(collisionMasks, 0, sizeof collisionMasks);
  for (int column = 0; column < MASK_CELLS; ++column) {
    for (int row = 0; row < MASK_CELLS; ++row) {
      collisionMasks[SHAPE_SOLID][column][row] = 1;
      collisionMasks[SHAPE_LEDGE][column][row] = row < 4 ? 2 : 0;
    }
  }
}

void StartPlayOnFloor() {
  ResetTileWorld();
  gameMode = GAME_MODE_PLAY;
  playMode = 0;
  frame = 0;
  FillShape(0, 60, 20, 20, SHAPE_SOLID);
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x = 640;
  // The floor's top edge is at 20 * 64 = 1280, so her lower body edge rests on 1279, the last
  // pixel above it.
  heroine.y = 1280 - 1 - heroine.bodyBottom;
}

void SetShape(int column, int row, int shape) { areaMap.collisionPlane[column][row] = static_cast<short>(shape); }

void FillShape(int firstColumn, int lastColumn, int topRow, int bottomRow, int shape) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    for (int row = topRow; row <= bottomRow; ++row) SetShape(column, row, shape);
  }
}

int PlaceEnemy(double x, double y) {
  EntityRecord& enemy = entityTable[5];
  std::memset(&enemy, 0, sizeof enemy);
  enemy.typeCode = 1099;
  enemy.hp = enemy.maxHp = 100;
  enemy.active = 1;
  enemy.x = x;
  enemy.y = y;
  enemy.scale = enemy.timeScale = enemy.speedScale = enemy.damageScale = enemy.hitDamageScale = 1.0;
  enemy.gravity = 0.75;
  enemy.spriteSize = 128;
  enemy.bodyTop = enemy.bodyBottom = 36;
  enemy.bodyLeft = enemy.bodyRight = 16;
  enemy.time = 100;
  enemy.aliveFrames = 100;
  return 5;
}

void StepEntity(int slot) {
  EntityRecord& e = entityTable[slot];
  for (int* flag : {&e.grounded, &e.ceilingHit, &e.wallLeft, &e.wallRight}) {
    if (*flag > 0) --*flag;
  }
  // The move uses the speed from before gravity is added: from rest with gravity 0.75, the first
  // step moves 0 and the second 0.75. The fall count below reads the updated speed, so it already
  // counts that first step.
  if (e.air > 0) {
    e.y += e.ySpeed;
    e.ySpeed += e.gravity;
  }
  e.fallFrames = e.ySpeed > 0 ? e.fallFrames + 1 : 0;
  RunTerrainPass(slot);
}
