// The iris of an area exit: the back buffer blacked out (or filled with
// another colour) except a circle that closes on the heroine.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/frame_dispatcher.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "hud/hud.h"
#include "resources/graphic_slots.h"

namespace {

constexpr int kLightCell = 80;

// The filled rectangle [x1, x2) x [y1, y2) of the back buffer, clipped to it;
// nothing when it is empty there.
void FillSpan(long long x1, long long y1, long long x2, long long y2, int colour) {
  x1 = std::max(x1, 0LL);
  y1 = std::max(y1, 0LL);
  x2 = std::min<long long>(x2, screenWidth);
  y2 = std::min<long long>(y2, screenHeight);
  if (x1 >= x2 || y1 >= y2) return;
  SetDrawColour((colour >> 16) & 255, (colour >> 8) & 255, colour & 255, 1.0);
  StageSprite(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2 - x1),
              static_cast<double>(y2 - y1), 0, 0, 0, 255, 1, 0);
  DrawStagedSprite(1, 1);
}

// Row y outside the circle: from the left edge to cx - half and from cx + half
// to the right edge.
void FillRowOutside(long long cx, long long y, long long half, int colour) {
  if (y < 0 || y >= screenHeight) return;
  FillSpan(0, y, cx - half, y + 1, colour);
  FillSpan(cx + half, y, screenWidth, y + 1, colour);
}

}  // namespace

void DrawIrisWipe(int cx, int cy, int radius, int colour) {
  const std::uint8_t unscaled = drawUnscaled;
  const std::uint8_t zoomed = applyZoom;
  drawUnscaled = 1;
  applyZoom = 0;
  // The light cell tinted by the colour, copied with blending off.
  SelectSpriteSource(kLightCell, 0, 16, 16, SLOT_PALETTE);
  const long long x = cx, y = cy, r = radius;
  const long long w = screenWidth, h = screenHeight;
  FillSpan(0, 0, w, y - r, colour);
  FillSpan(0, y - r, x - r, h, colour);
  FillSpan(x - r, y + r + 1, w, h, colour);
  FillSpan(x + r, y - r, w, y + r + 1, colour);
  // The band of the circle, row by row by the midpoint circle walk.
  // Once x passes the rows of the back buffer every later row lies outside
  // it (y never falls below x): a huge radius ends there.
  const long long lastRow = std::max(std::abs(y), std::abs(h - y)) + 1;
  long long px = 0, py = r, d = 3 - 2 * r;
  while (px <= py && px <= lastRow) {
    FillRowOutside(x, y + py, px, colour);
    FillRowOutside(x, y - py, px, colour);
    FillRowOutside(x, y + px, py, colour);
    FillRowOutside(x, y - px, py, colour);
    if (d < 0) {
      d += 4 * px + 6;
    } else {
      d += 4 * (px - py) + 10;
      --py;
    }
    ++px;
  }
  drawUnscaled = unscaled;
  applyZoom = zoomed;
}
