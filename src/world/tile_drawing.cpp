// Drawing single tiles, and the editor views of event codes and collision shapes.
#include <cstdio>
#include <cstdlib>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "hud/hud.h"
#include "resources/collision_masks.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int TILE_SHEET_SLOT = 3;
constexpr int TILE_SHEET_COLUMNS = 32;
constexpr int TILE_CELL = 32;

bool IsPulseBackground(int id) { return id == 65 || id == 66 || id == 81 || id == 88; }

}  // namespace

// The sign carries the mirroring and a magnitude above 5000 the flip, so -5012 gives picture 12
// both mirrored and flipped, while 5000 itself is still an unflipped index. Widening to 64 bits
// first keeps the absolute value defined for the lowest int.
TilePicture DecodeTileCode(int code) {
  const long long magnitude = std::llabs(static_cast<long long>(code));
  TilePicture picture;
  picture.mirrored = code < 0;
  picture.flipped = code < -5000 || code > 5000;
  picture.index = static_cast<int>(magnitude > 5000 ? magnitude - 5000 : magnitude);
  return picture;
}

void DrawTile(int screenX, int screenY, double size, int code, int blendMode, int kind) {
  const int backgroundId = saveRecord.backgroundId;
  double x = screenX / viewScale, y = screenY / viewScale;
  size /= viewScale;
  const TilePicture picture = DecodeTileCode(code);
  double width = size, height = size;
  // A negative extent draws back from its anchor, so the anchor moves to the opposite edge and the
  // picture still covers the same cell.
  if (picture.mirrored) {
    width = -size;
    x += size;
  }
  if (picture.flipped) {
    height = -size;
    y += size;
  }
  int alpha = kind == 4 ? foregroundAlpha : 255;
  int nearest = 1;
  const bool pulse = IsPulseBackground(backgroundId);
  if (pulse) alpha /= 2;
  if (backgroundId == 101) alpha /= 3;
  // Replacing the kind here, before the kind tests below, means background 104 glows on each tile
  // and skips the colours of kinds 1, 2 and 9.
  if (backgroundId == 104) {
    blendMode = 2;
    kind = 3;
  }
  const bool silhouette = IsSilhouetteBackground() || backgroundId == 57 || backgroundId == 60;
  if (silhouette) nearest = 0;

  // Smooth sampling takes the inner 30 x 30 pixels, so that no pixel of the
  // neighbouring cell bleeds in. A picture beyond the sheet draws nothing.
  const int inset = nearest ? 0 : 1;
  // Index 37 lies in column 5 of row 1, so its cell starts at (160, 32), or (161, 33) when sampled
  // smoothly.
  const int cellX = picture.index % TILE_SHEET_COLUMNS * TILE_CELL, cellY = picture.index / TILE_SHEET_COLUMNS * TILE_CELL;
  if (SelectSpriteSource(cellX + inset, cellY + inset, TILE_CELL - 2 * inset, TILE_CELL - 2 * inset,
                         TILE_SHEET_SLOT) < 0)
    return;

  if (kind == 1) SetDrawColour(128, 128, 128, 1.0);
  if (kind == 2) SetDrawColour(37, 107, 17, 1.0);
  if (kind == 8) alpha = TruncToInt(alpha / 1.15);
  if (kind == 9) {
    // Each tile column is 5 table entries ahead of its left neighbour, so the colours run across
    // the screen: frame 100 at screenX 128 reads entry 130.
    int i = ModInt(TruncToInt(frame * 1.2 + 5 * (screenX / 64)), 700);
    if (i < 0) i += 700;  // a tile left of the view would index before the table
    SetDrawColour(TruncToInt(rainbowTable[i][0]), TruncToInt(rainbowTable[i][1]), TruncToInt(rainbowTable[i][2]), 0.8);
  }
  // Set after the kind's colours, so the background's colour wins where both apply.
  if (silhouette)
    SetDrawColour(0, 0, 0, 1.0);
  else if (backgroundId == 64)
    SetDrawColour(124, 124, 124, 0.8);
  else if (backgroundId == 7)
    SetDrawColour(194, 194, 194, 0.8);

  auto stage = [&](int blend, int param) { StageSprite(x, y, width, height, 0, 0, blend, param, nearest, 1); };
  stage(blendMode, alpha);
  // A negative kind opts out of the room tint; level 84 gives a strength of 1.1344.
  if (roomTint.on > 0 && kind >= 0) SetDrawColour(roomTint.r, roomTint.g, roomTint.b, roomTint.level * 0.0016 + 1.0);
  if (kind == 3) {
    // The glow replaces the plain draw: the additive copy is drawn twice,
    // the second time in plain colour.
    int glowAlpha = alpha;
    // Neighbouring columns are two frames apart in phase, so the glow travels sideways.
    if (backgroundId == 104) glowAlpha = TruncToInt((SineWave(80, 2 * (screenX / 64) + frame, 7.0) + 120) / 1.67);
    stage(2, glowAlpha);
    DrawStagedSprite(1, 1);
  }
  DrawStagedSprite(1, 1);
  if (pulse) {
    stage(2, TriangleWave(frame, 0.5) / 2 + 128);
    DrawStagedSprite(1, 1);
  }
  if (screenTint.alpha > 0) {
    SetDrawColour(screenTint.r, screenTint.g, screenTint.b, 1.0);
    stage(backgroundId == 83 ? 11 : 2, screenTint.alpha);
    DrawStagedSprite(1, 1);
  }
  // Darkness is drawn last so that it also dims the glow and tint passes; 0.5 gives alpha 127.
  if (tileDarkness > 0) {
    SetDrawColour(0, 0, 0, 1.0);
    stage(1, TruncToInt(tileDarkness * 255));
    DrawStagedSprite(1, 1);
  }
}

// Codes up to 1000 index slot 6 directly, 1001 to 4999 index slot 10 less 1000, and from 5000 on
// cell 0 carries a printed number: 5007 shows 7.
void DrawEventCodeCell(double x, double y, double size, int code) {
  int slot = 6, cell = code;
  if (code >= 5000) {
    slot = 10;
    cell = 0;
  } else if (code > 1000) {
    slot = 10;
    cell = code - 1000;
  }
  SelectSpriteSource(cell % 32 * 32, cell / 32 * 32, 32, 32, slot);
  StageSprite(x, y, size, size, 0, 0, 1, 192, 1, 1);
  DrawStagedSprite(1, 1);
  if (code < 5000) return;
  char number[16];
  std::snprintf(number, sizeof number, "%d", code - 5000);
  // Drawn into locals because C++ leaves the evaluation order of call arguments open, which could
  // swap the two random draws.
  const int green = RandomInt(0, 127);
  const int blue = RandomInt(0, 255);
  DrawSpriteText(number, x, y, 24, 15, 7, 32, 255, green, blue, 0, 1);
}

// The size is that of one mask cell, not of the whole tile; i runs across and j down, as the
// collision test indexes the mask.
void DrawCollisionShape(double x, double y, double cellSize, int shape, int highlight) {
  if (shape < 0 || shape >= COLLISION_SHAPES) return;
  for (int i = 0; i < MASK_CELLS; ++i) {
    for (int j = 0; j < MASK_CELLS; ++j) {
      // Solid (1) and one-way (2) cells look the same here.
      if (collisionMasks[shape][i][j] <= 0) continue;
      SelectSpriteSource(0, 0, 32, 32, 2);
      StageSprite(x + cellSize * i, y + cellSize * j, cellSize, cellSize, 0, 0, highlight ? 10 : 1, 128, 1, 1);
      DrawStagedSprite(1, 1);
    }
  }
}
