// The full-screen washes, dimmings, fades and flashes of the play overlays:
// one fill cell of the palette picture (dark or light) stretched over the
// screen or a band of it, in its own colour, blend and alpha.
#pragma once

#include <algorithm>

#include "world/cell_draws.h"
#include "world/strip_layers.h"

constexpr int DARK_CELL = 64;
constexpr int LIGHT_CELL = 80;

// A colour of the tint layers, each channel held within 0..255.
inline StripColour TintColour(int r, int g, int b) {
  return Rgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

// The cell over the screen widened by two pixels on every side.
inline void CoverScreenWith(int cell, int blend, int alpha, StripColour colour = StripColour{}) {
  DrawPaletteCover(cell, colour, blend, alpha);
}

// The cell stretched over the rectangle (x, y, w, h).
inline void FillRectWith(int cell, double x, double y, double w, double h, int blend, int alpha,
                         StripColour colour = StripColour{}) {
  DrawPaletteRect(cell, 16, x, y, w, h, colour, blend, alpha);
}
