// The pattern grid, glow and wash painters: whole-screen pictures, grids of
// tiles scrolled by the camera or by time, the star field, glow bands and
// plain colour washes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "world/background_painters.h"
#include "world/cell_draws.h"
#include "world/strip_layers.h"
#include "world/world.h"

// Paints screen-filling layers: stretched pictures, scrolling tile grids, paired cloud grids, a
// star field, glow bands and colour washes. A painter selects a source cell and then stretches it
// one or more times; the selection lasts over those draws while a colour serves a single draw, so
// ColourNextDraw is repeated before each tinted one. The grid painters turn the camera or the
// frame count into an anchor wrapped to one tile and leave the loops to DrawTileGrid. Motion and
// pulsing are worked out afresh from the frame counters, camera and room globals, so nothing is
// remembered between calls.
void DrawPaletteRect(int paletteX, int paletteH, double x, double y, double w, double h, StripColour colour,
                     int blend, int alpha, int nearest) {
  SelectSpriteSource(paletteX, 0, 16, paletteH, SLOT_PALETTE);
  ColourNextDraw(colour);
  StretchCell(x, y, w, h, blend, alpha, nearest);
}

namespace {

// One grid: a cell drawn tile by tile, columns and rows fixed.
struct TileGrid {
  int slot, srcX, srcY, srcW, srcH;
  double tileW, tileH;
  // Both ends are drawn, so -2 to 14 is 17 columns. The negative indices fill the space left of
  // and above an anchor that lies inside the screen.
  int firstColumn, lastColumn, firstRow, lastRow;
};

// What every tile gets: its colour, its draw, and an optional additive copy.
struct TileLook {
  StripColour colour;
  int blend = 1;
  int alpha = 255;
  int addAlpha = -1;       // >= 0: a second draw, blend 2, at this alpha
  bool colourAdd = false;  // the colour also before the additive draw
};

// Tile (i, j) at (x0 + i x tile width + shift, y0 + j x tile height).
void DrawTileGrid(const TileGrid& g, int x0, int y0, const TileLook& look, int shiftX = 0) {
  SelectSpriteSource(g.srcX, g.srcY, g.srcW, g.srcH, g.slot);
  for (int i = g.firstColumn; i <= g.lastColumn; ++i) {
    for (int j = g.firstRow; j <= g.lastRow; ++j) {
      const double x = x0 + i * g.tileW + shiftX;
      const double y = y0 + j * g.tileH;
      ColourNextDraw(look.colour);
      StretchCell(x, y, g.tileW, g.tileH, look.blend, look.alpha);
      if (look.addAlpha >= 0) {
        // The base draw has used up the colour, so without this the additive copy comes out white.
        if (look.colourAdd) ColourNextDraw(look.colour);
        StretchCell(x, y, g.tileW, g.tileH, 2, look.addAlpha);
      }
    }
  }
}

StripColour RoomTintColour() { return Rgb(roomTint.r, roomTint.g, roomTint.b); }

// The camera grids of slot 44: the camera over the divisor, wrapped up by
// whole tiles.
void DrawCameraGrid(int srcY, int tile, int lastColumn, int lastRow, int divisor, StripColour colour, int alpha) {
  const TileGrid grid{44, 67, srcY, 64, 64, static_cast<double>(tile), static_cast<double>(tile), -2, lastColumn,
                      -2, lastRow};
  TileLook look;
  look.colour = colour;
  look.alpha = alpha;
  // With camX -300 and divisor 4 the quotient is -75, and one 128-pixel tile up makes the anchor
  // 53. A larger divisor makes the grid follow the camera more slowly; divisor 0 holds it still.
  DrawTileGrid(grid, WrapUp(DivideToward(camX, divisor), tile), WrapUp(DivideToward(camY, divisor), tile), look);
}

// The time grids drift left and down one pixel every divisor frames.
void DrawTimeGrid(const TileGrid& grid, int divisor, const TileLook& look, int shiftX) {
  // At frame 1200 with divisor 2 the drift is 600. For 256-pixel tiles y becomes 600 - 2 * 256 =
  // 88, and x goes from -600 up three tiles to 168.
  const int drift = DivideToward(frame, divisor);
  // The negation is done in 64 bits and the division by 1 clamps it back to int, so the lowest
  // drift cannot overflow.
  const int x0 = WrapUp(DivideToward(-static_cast<long long>(drift), 1), static_cast<int>(grid.tileW));
  DrawTileGrid(grid, x0, WrapOver(drift, static_cast<int>(grid.tileH)), look, shiftX);
}

}  // namespace

// ---- whole-screen pictures and washes ----

void DrawTownPicture(int row) {
  SelectSpriteSource(0, 360 * row, 640, 360, 114);
  StretchCell(0, 0, 1280, 720, 1, 255);
}

void DrawBg3Gradient() {
  SelectSpriteSource(0, 170, 32, 170, 44);
  StretchCell(0, 0, 1280, 720, 0, 255);
}

void DrawBg3Glow(int alpha) {
  SelectSpriteSource(0, 345, 32, 170, 44);
  StretchCell(0, 0, 1280, 720, 1, alpha);
}

void DrawPaletteWash(int column, int alpha, int blend) {
  // Column 5, for instance, is the palette cell at x 80. The unset colour leaves the cell's own
  // colour unchanged.
  DrawPaletteRect(16 * column, 16, 0, 0, 1280, 720, StripColour{}, blend, alpha);
}

// ---- tile grids ----

void DrawTintedPatternGrid(int alpha, int divisor, int srcY) {
  TileLook look;
  look.colour = RoomTintColour();
  look.alpha = alpha;
  // The shift is exactly one tile, so the pattern keeps its phase and just the range of covered
  // columns moves left.
  DrawTimeGrid(TileGrid{44, 67, srcY, 64, 64, 256, 256, -2, 14, -2, 8}, divisor, look, -256);
}

void DrawBonusGrid(int alpha, int divisor) {
  TileLook look;
  look.alpha = alpha;
  DrawTimeGrid(TileGrid{149, 0, 0, 420, 280, 420, 280, -2, 7, -2, 4}, divisor, look, 0);
}

void DrawTintedTileGrid(int alpha, int divisor, int srcY) {
  DrawCameraGrid(srcY, 128, 14, 8, divisor, RoomTintColour(), alpha);
}

// Shares its name with the grid helper above; the three int arguments select this overload, which
// draws untinted.
void DrawTileGrid(int alpha, int divisor, int srcY) { DrawCameraGrid(srcY, 128, 14, 8, divisor, StripColour{}, alpha); }

void DrawColouredTileGrid(int alpha, int divisor, int srcY, int red, int green, int blue) {
  DrawCameraGrid(srcY, 128, 14, 8, divisor, Rgb(red, green, blue), alpha);
}

void DrawTintedSmallTileGrid(int alpha, int divisor) {
  DrawCameraGrid(0, 64, 18, 12, divisor, RoomTintColour(), alpha);
}

void DrawRainbowWallpaper(int alpha, int dimFrom) {
  // The strip is 322 by 302 enlarged 7.5 times, and the camera wraps at that same width of 2415,
  // so the wrap shows no jump. It goes first because the smaller grid lies over it.
  DrawStrip(Strip(143, 0, 0, 322, 302, 2415, 2265, 0).Copies(-2, 14).Alpha(alpha), WrapInto(camX, 2415));
  TileLook look;
  look.alpha = alpha;
  // Dims the small grid alone; the strip behind it has already been drawn at full brightness.
  if (dimFrom >= 31) look.colour = WhiteAt(0.5);
  DrawTileGrid(TileGrid{142, 0, 0, 120, 166, 240, 332, -2, 14, -2, 8}, WrapInto(camX, 240), WrapInto(camY, 332),
               look);
}

// ---- the cloud grids of backgrounds 65 and 66 ----

namespace {

// Two grids of one anchor: the first with an additive copy, the second in
// blend 13 one row deeper.
struct CloudPair {
  int srcY1, srcY2;
  double tileW, tileH;
  int alpha1, addAlpha, alpha2;
  StripColour colour;
};

void DrawCloudPair(int id, const CloudPair& c, int x0, int y0) {
  // Id 66 takes its clouds from the cell 504 pixels further right, at x 635; any other id uses x
  // 131.
  const int f = id == 66 ? 504 : 0;
  TileLook first;
  first.colour = c.colour;
  first.alpha = c.alpha1;
  first.addAlpha = c.addAlpha;
  first.colourAdd = true;
  DrawTileGrid(TileGrid{44, f + 131, c.srcY1, 504, 340, c.tileW, c.tileH, -2, 2, -2, 2}, x0, y0, first);
  TileLook second;
  second.colour = c.colour;
  second.blend = 13;
  second.alpha = c.alpha2;
  DrawTileGrid(TileGrid{44, f + 131, c.srcY2, 504, 340, c.tileW, c.tileH, -2, 2, -2, 3}, x0, y0, second);
}

}  // namespace

void DrawDriftingCloudGrid(int id) {
  const bool b66 = id == 66;
  const int k = b66 ? 5 : 8;
  // Id 66 drifts right and down one pixel every 2 frames, other ids left and down one every 4.
  // DrawLargeCloudGrid moves the opposite way and divides the camera by less, so the two grids
  // slide across each other.
  const long long x0 = b66 ? frame / 2 + static_cast<long long>(camX / k) : -(frame / 4) + static_cast<long long>(camX / k);
  const long long y0 = b66 ? frame / 2 + static_cast<long long>(camY / k) : frame / 4 + static_cast<long long>(camY / k);
  const CloudPair pair{106, 446, 1008, 680, 64, TriangleWave(frame, 0.2) / 10,
                       TruncToInt(TriangleWave(frame, 0.1) * 4.0 / 23), StripColour{}};
  // The wrap lengths must equal the tile size given in the pair, 1008 by 680, or the clouds would
  // jump when the anchor wraps.
  DrawCloudPair(id, pair, WrapInto(TruncToInt(static_cast<double>(x0)), 1008),
                WrapInto(TruncToInt(static_cast<double>(y0)), 680));
}

void DrawLargeCloudGrid(int id) {
  const bool b66 = id == 66;
  const int k = b66 ? 3 : 6;
  const long long x0 = b66 ? -static_cast<long long>(frame) + camX / k : frame / 3 + static_cast<long long>(camX / k);
  const long long y0 = b66 ? -static_cast<long long>(frame) + camY / k : -(frame / 3) + static_cast<long long>(camY / k);
  // The motion treats any id but 66 alike, but the blue tint belongs to 65 alone.
  const CloudPair pair{446, 446, 1512, 1020, 112, TruncToInt(TriangleWave(frame, 0.5) * 2.0 / 9),
                       TruncToInt(TriangleWave(frame, 0.25) * 20.0 / 93),
                       id == 65 ? Rgb(58, 145, 177) : StripColour{}};
  DrawCloudPair(id, pair, WrapInto(TruncToInt(static_cast<double>(x0)), 1512),
                WrapInto(TruncToInt(static_cast<double>(y0)), 1020));
}

// ---- the star field ----

// The wrapping 32-bit star hash of column term o and row term m:
// m o + o^2 + m^2 + trunc(m / 2) - m - o - m^3 - o^2 m^3.
int StarHash(int m, int o) {
  // Unsigned arithmetic makes the wrap well defined, while m / 2 stays signed to truncate toward
  // zero. For m 2 and o 3 the sum is 6 + 9 + 4 + 1 - 2 - 3 - 8 - 72 = -65.
  const std::uint32_t M = static_cast<std::uint32_t>(m), O = static_cast<std::uint32_t>(o);
  const std::uint32_t m3 = M * M * M;
  const std::uint32_t h = M * O + O * O + M * M + static_cast<std::uint32_t>(m / 2) - M - O - m3 - O * O * m3;
  return static_cast<int>(h);
}

namespace {

// |v| with the 32-bit wrap (|INT_MIN| stays INT_MIN).
int WrappingAbs(int v) {
  const std::uint32_t u = static_cast<std::uint32_t>(v);
  return static_cast<int>(v < 0 ? 0u - u : u);
}

// The brightness of a twinkle or glint at hash h, 0 outside its window.
int StarBrightness(int h) {
  // Brightness climbs from 5 at t 101 to 250 at t 150 and falls back to 5 at t 199. A negative
  // hash leaves a remainder of 0 or less, which is dark.
  const int t = h % 4500;
  if (!(100 < t && t < 200)) return 0;
  return t < 150 ? 5 * (t - 100) : 250 - 5 * (t - 150);
}

// The palette cell (80, 0) over one tile.
void DrawStarLight(double x, double y, StripColour colour, int blend, int alpha) {
  ColourNextDraw(colour);
  StretchCell(x, y, 64, 64, blend, alpha);
}

}  // namespace

int StarTwinkleHash(int i, int j, int sFrameValue) {
  // Adding 100 keeps both terms positive for the columns and rows at -2. The hash moves 1.2 a
  // frame, so a star is lit for about 82 frames in each 3750.
  const int m = i + 100, o = j + 100;
  return WrappingAbs(TruncToInt(StarHash(m, o) + 1.2 * sFrameValue));
}

int StarGlintHash(int p, int c, int r, int sFrameValue) {
  const int m = r + 100, o = c + 100;
  // Higher layers run faster: after the multiplication by p + 3 the hash moves 0.3 a frame for p 0
  // and about 3.35 for p 5.
  const int h = WrappingAbs(TruncToInt((0.0638 * p + 0.1) * sFrameValue + StarHash(m, o)));
  return static_cast<int>(static_cast<std::uint32_t>(h) * static_cast<std::uint32_t>(p + 3));
}

void DrawStarGrid() {
  const bool b65 = saveRecord.backgroundId == 65;
  // Background 65 fades the stars in: nothing up to roomTime 100, then rising to the ceiling of
  // 0.625 at 725.
  const double d = b65 ? std::clamp((roomTime - 100) * 0.001, 0.0, 0.625) : 1.0;
  const StripColour tint1_5 = Rgb(TruncToInt(backgroundTint[0] * 1.5), TruncToInt(backgroundTint[1] * 1.5),
                                  TruncToInt(backgroundTint[2] * 1.5));
  const StripColour t = b65 ? Rgb(84, 216, 255) : tint1_5;
  long long x0 = camX;
  // Slides 3 pixels a frame against or along the facing; the restart after 64 frames covers 192
  // pixels, exactly three tiles, and so stays unseen.
  if (stgTime > 0) x0 += (frame % 64) * 3 * (EntityView(0).facing == 1 ? -1 : 1);
  const int sx = WrapInto(static_cast<int>(x0), 64);
  // For camY -10 this gives 64 + 54 = 118, and row -2 then starts at -10, so the top edge is
  // covered.
  const int sy = 64 + ((camY % 64) + 64) % 64;  // down to (.., 64], then up into [64, 128)
  SelectSpriteSource(0, 0, 64, 64, 195);
  for (int i = -2; i <= 24; ++i) {
    for (int j = -2; j <= 14; ++j) {
      const double x = sx + 64 * i, y = sy + 64 * j;
      ColourNextDraw(t);
      StretchCell(x, y, 64, 64, 1, TruncToInt(255 * d));
      if (stgTime > 0) {
        ColourNextDraw(t);
        StretchCell(x, y, 64, 64, 2, TruncToInt(d * (SineWave(60, frame, 12) + 180) / 1.66));
      }
      const int h = TruncToInt(i * j + sFrame * 3.25);
      // Lights a cell during about a tenth of each 900-step cycle, and then on one frame in four,
      // with i + j staggering the diagonals.
      if (h % 900 <= 90 && (static_cast<long long>(sFrame) + i + j) % 4 == 0) {
        ColourNextDraw(tint1_5);
        StretchCell(x, y, 64, 64, 13, TruncToInt(155 * d));
      }
    }
  }
  if (stgTime >= 1) return;
  SelectSpriteSource(80, 0, 16, 16, SLOT_PALETTE);
  // With no red in the tint a single layer of twinkles is drawn; otherwise six layers of glints in
  // the tint, each a little brighter than the last.
  if (backgroundTint[0] == 0) {
    const StripColour c = b65 ? Rgb(0, 255, 255) : StripColour{};
    for (int i = -2; i <= 24; ++i) {
      for (int j = -2; j <= 14; ++j) {
        const int u = StarBrightness(StarTwinkleHash(i, j, sFrame));
        if (u > 0) DrawStarLight(sx + 64 * i, sy + 64 * j, c, 13, TruncToInt(0.885 * u * d));
      }
    }
    return;
  }
  for (int p = 0; p <= 5; ++p) {
    const StripColour c = b65 ? Rgb(0, 255, 255)
                              : StripColour{true, backgroundTint[0], backgroundTint[1], backgroundTint[2], 0.1 * p + 0.8};
    for (int col = -1; col <= 23; ++col) {
      for (int row = -1; row <= 13; ++row) {
        const int u = StarBrightness(StarGlintHash(p, col, row, sFrame));
        if (u <= 0) continue;
        const int alpha = TruncToInt(0.975 * u * d);
        DrawStarLight(sx + 64 * col, sy + 64 * row, c, 2, alpha);
        // On background 65 the fade limits one draw to alpha 152, and this second additive draw
        // lays the same light on again.
        if (b65) DrawStarLight(sx + 64 * col, sy + 64 * row, c, 2, alpha);
      }
    }
  }
}

// ---- glows ----

void DrawLowerGlow() {
  SelectSpriteSource(36, 172, 24, 170, 44);
  StretchCell(0, 360, 1280, 360, 2, TruncToInt(TriangleWave(sFrame, 0.24) * 0.25 + 180));
  if (frame % 3 == 0) StretchCell(0, 360, 1280, 360, 2, 15);
}

void DrawMirroredGlowBands(int red, int green, int blue, int height, int y) {
  SelectSpriteSource(36, 344, 24, 170, 44);
  const StripColour c = Rgb(red, green, blue);
  const double h = 2.0 * height + 360;
  struct Band {
    double top, size, speed;
  };
  // The bands overlap around the middle. With height 40 and y 0 the first covers 320 to 760, and
  // the mirrored one runs from 400 up to -40. Their speeds differ slightly, so the pulses drift
  // apart.
  const Band bands[] = {{360.0 - height + y, h, 0.33}, {360.0 + height + y, -h, 0.32}};
  for (const Band& b : bands) {
    ColourNextDraw(c);
    StretchCell(0, b.top, 1280, b.size, 13, TruncToInt(TriangleWave(sFrame, b.speed) * 0.45 + 120));
    if (frame % 7 == 0) {
      ColourNextDraw(c);
      StretchCell(0, b.top, 1280, b.size, 13, 44);
    }
  }
}
