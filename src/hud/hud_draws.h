// The two sprite draws the HUD pieces are made of: a rectangle of a graphic
// slot stretched over a screen rectangle, or centred and scaled.
#pragma once

#include "core/sprite_drawing.h"

// Source (sx, sy, sw, sh) of the slot stretched over (x, y, w, h); a
// negative size mirrors.
inline void DrawSlotStretched(int slot, int sx, int sy, int sw, int sh, double x, double y, double w, double h,
                              int blend, int alpha, int nearest, int transparent = 1) {
  SelectSpriteSource(sx, sy, sw, sh, slot);
  StageSprite(x, y, w, h, 0, 0, blend, alpha, nearest, transparent);
  DrawStagedSprite(1, 1);
}

// Source (sx, sy, sw, sh) of the slot centred at (x, y), scaled by (scaleX,
// scaleY) (SQUARE_REQUEST: as scaleX), turned by angle radians, mirrored by turn.
inline void DrawSlotCentred(int slot, int sx, int sy, int sw, int sh, double x, double y, double scaleX,
                            double scaleY, double angle, int turn, int blend, int alpha, int nearest) {
  SelectSpriteSource(sx, sy, sw, sh, slot);
  StageSprite(x, y, scaleX, scaleY, angle, turn, blend, alpha, nearest, 1);
  DrawStagedSprite(1, 0);
}

// The scroll of a row of ornaments 95 pixels apart: lowered by 95 until at
// most 95.
inline int WrapOrnamentOffset(int n) { return n > 95 ? (n - 1) % 95 + 1 : n; }

// The whole picture of a slot, at its nominal size, centred at (x, y) and
// scaled; a slot without a picture draws nothing.
void DrawWholeSlotCentred(int slot, double x, double y, double scale, int blend, int alpha, int nearest);
