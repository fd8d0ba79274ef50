// One stretched or turned draw of the selected cell, for the painters that
// place their tiles, rows and beams one by one rather than as strips.
#pragma once

#include <cstdint>

#include "core/sprite_drawing.h"
#include "world/strip_layers.h"

// The colour of the next draw only (an unset colour leaves it white).
inline void ColourNextDraw(const StripColour& c) {
  if (c.set) SetDrawColour(c.r, c.g, c.b, c.brightness);
}

// The selected cell stretched into (x, y, w, h); a negative size mirrors.
inline void StretchCell(double x, double y, double w, double h, int blend, int alpha, int nearest = 1) {
  StageSprite(x, y, w, h, 0, 0, blend, alpha, nearest, 1);
  DrawStagedSprite(1, 1);
}

// The selected cell turned by angle (radians) about its centre (x, y), scaled
// by scale on both axes.
inline void TurnCell(double x, double y, double scale, double angle, int blend, int alpha) {
  StageSprite(x, y, scale, SQUARE_REQUEST, angle, 0, blend, alpha, 1, 1);
  DrawStagedSprite(1, 0);
}

// Cell x of the palette picture (one colour per 16-pixel column) over the
// rectangle.
void DrawPaletteRect(int paletteX, int paletteH, double x, double y, double w, double h, StripColour colour,
                     int blend, int alpha, int nearest = 1);

// The value a / d truncated toward zero, 0 for d 0 (and no overflow for
// the one quotient that does not fit).
inline int DivideToward(long long a, int d) {
  if (d == 0) return 0;
  const long long q = a / d;
  return q > 2147483647LL ? 2147483647 : q < -2147483647LL - 1 ? -2147483647 - 1 : static_cast<int>(q);
}

// While y is above w subtract w (whole steps): into (.., w].
inline int WrapOver(long long y, int w) {
  if (w <= 0 || y <= w) return static_cast<int>(y);
  return static_cast<int>(y - (y - 1) / w * w);
}
