// The ambient overlays the tile pass lays over a room: rippling rows of the
// prepared background strips, colour washes, the battle sky of the sky-water
// look and the ground light that follows the heroine; and the black shade.
// Every wave runs on the room's logic frames unless it names another clock,
// so an overlay stands still while the world is frozen.
#include <algorithm>
#include <cstdlib>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/cell_draws.h"
#include "world/world.h"

namespace {

constexpr int kAlpha = 1, kAdd = 2;
constexpr int kDarkCell = 64, kLightCell = 80;
constexpr int kZoneWithRainbow = 30;

// While a cutscene skip stops the kit drawing, the rows only cost: they are
// left out (the ground light's memory still moves).
bool rowsShown = true;

// One row of a strip picture (1280 wide): source row `row`, `rows` high, of
// slot, stretched into (x, y, w, h).
void DrawRow(int slot, int row, int rows, double x, double y, double w, double h, int blend, int alpha,
             StripColour colour = StripColour{}) {
  if (!rowsShown) return;
  SelectSpriteSource(0, row, 1280, rows, slot);
  ColourNextDraw(colour);
  StretchCell(x, y, w, h, blend, alpha);
}

// The row just drawn, once more in another colour, blend and alpha.
void DrawRowAgain(double x, double y, double w, double h, int blend, int alpha, StripColour colour = StripColour{}) {
  if (!rowsShown) return;
  ColourNextDraw(colour);
  StretchCell(x, y, w, h, blend, alpha);
}

// Rows placed one under another from the top: each at the sum of the heights
// of the rows before it.
struct RunningY {
  double y = 0;
  double Take(double height) {
    const double top = y;
    y += height;
    return top;
  }
};

// One sideways wave of a row: trunc(SineWave(amplitude, frame + step x i,
// speed)), or with `fromAmplitude` trunc(amplitude - that sine).
struct Wave {
  int amplitude;
  double step, speed;
  bool fromAmplitude;
};

int Shift(const Wave& w, int i) {
  const double s = SineWave(w.amplitude, frame + w.step * i, w.speed);
  return TruncToInt(w.fromAmplitude ? w.amplitude - s : s);
}

// The wave of the odd rows and the one of the even rows.
int OddEvenShift(const Wave& odd, const Wave& even, int i) { return Shift(i % 2 != 0 ? odd : even, i); }

// Height factor of a bulging row: max(|trunc(SineWave(amplitude, 2k + frame, speed))|, 1).
int Bulge(int amplitude, int k, double speed) {
  return std::max(std::abs(TruncToInt(SineWave(amplitude, 2 * k + frame, speed))), 1);
}

// trunc(a + b x frame) as a row counter, wide enough for any frame.
long long FrameRow(double a, double b) { return TruncToInt(a + b * frame); }

// A cell of the palette picture (dark or light) over a rectangle.
void DrawFill(int cell, double x, double y, double w, double h, StripColour colour, int blend, int alpha) {
  DrawPaletteRect(cell, 16, x, y, w, h, colour, blend, alpha);
}

void DrawScreenFill(int cell, StripColour colour, int alpha) { DrawFill(cell, 0, 0, 1280, 720, colour, kAlpha, alpha); }

StripColour Black() { return Rgb(0, 0, 0); }

StripColour RainbowColour(long long step) {
  const double* c = RainbowEntry(step);
  return Rgb(TruncToInt(c[0]), TruncToInt(c[1]), TruncToInt(c[2]));
}

// The vertical gradient of slot 21 over a rectangle (a negative height runs
// it upward from the bottom edge).
void DrawGradient(double x, double y, double w, double h, StripColour colour, int blend, int alpha) {
  SelectSpriteSource(665, 0, 10, 39, 21);
  ColourNextDraw(colour);
  StretchCell(x, y, w, h, blend, alpha);
}

// The additive highlight of indices 1 and 6 over row i, only while its
// strength is above 0.
void DrawRowHighlight(int i, double x, int o, StripColour colour) {
  const double s = (SineWave(50, 1.3 * i - frame, 1.9) * 0.01 + 0.5) * 0.13333333333333333;
  if (s > 0) DrawRowAgain(x, i, 1920, 1, kAdd, TruncToInt(o * s), colour);
}

// Two-pixel rows of slot 145 on every third row (counted with the frame),
// at alpha trunc(o x 0.85 x (k x 0.01 + 0.5)) with k = SineWave(50, frame, kSpeed).
void DrawEveryThirdRow(int top, int amplitude, double step, double kSpeed, StripColour colour, int o) {
  const double k = SineWave(50, frame, kSpeed);
  const int alpha = TruncToInt(o * 0.85 * (k * 0.01 + 0.5));
  for (int i = 0; i < 360; ++i) {
    if ((static_cast<long long>(i) + frame) % 3 != 0) continue;
    const int x = TruncToInt(amplitude - SineWave(amplitude, frame + step * i, 1)) - 480;
    DrawRow(145, 2 * i + top, 2, x, 2 * i + 1, 1920, 2, kAlpha, alpha, colour);
  }
}

// ---- the eight looks ----

// Blue waves.
void DrawBlueWaves(int o) {
  static const Wave kWaves[4] = {
      {15, 0.45, 18.49, false}, {70, 0.35, 21.49, false}, {25, 0.25, 23.49, true}, {60, 0.15, 26.49, true}};
  const StripColour blue = Rgb(0, 0, 255);
  const long long drift = FrameRow(0, 0.4);
  for (int i = 0; i < 720; ++i) {
    const int x = Shift(kWaves[i % 4], i) - 480;
    DrawRow(145, static_cast<int>((i + drift) % 720) + 720, 1, x, i, 1920, 1, kAlpha, o, blue);
    DrawRowHighlight(i, x, o, blue);
  }
  DrawEveryThirdRow(2160, 42, 0.85, 1.7, blue, o);
}

// The height of row j of the travelling bulge of background 28.
int BulgeHeight(int j) {
  switch (static_cast<int>(FrameRow(j, 0.75) % 200)) {
    case 1: case 13: return 3;
    case 2: case 12: return 5;
    case 6: case 11: return 8;
    case 7: case 10: return 10;
    case 8: case 9: return 12;
    default: return 2;
  }
}

// The battle layer of the sky-water look in its three backgrounds; false in
// any other.
bool DrawBattleLayer() {
  RunningY y;
  switch (saveRecord.backgroundId) {
    case 28: {
      const int alpha = TruncToInt(255 * battleGlow * 0.37453183520599254);
      for (int j = 0; j < 360; ++j) {
        const int row = static_cast<int>(FrameRow(j + 10000, 0.22) % 360) * 2 + 2880;
        const double h = 2.0 * BulgeHeight(j);
        DrawRow(145, row, 2, TruncToInt(SineWave(8, frame + 1.5 * j, 1.49)), y.Take(h), 2560, h, kAdd, alpha);
      }
      return true;
    }
    case 93: {
      const int alpha = TruncToInt(255 * battleGlow * 0.2309468822170901);
      for (int j = 0; j < 720; ++j) {
        const int row = static_cast<int>(FrameRow(j + 10000, 0.22) % 700) + 3600;
        const int x = OddEvenShift({18, 2.5, 3.49, false}, {18, 2.5, 3.49, true}, j) - 256;
        const double h = 2.0 * Bulge(4, j, 0.73);
        DrawRow(146, row, 1, x, y.Take(h), 2560, h, kAdd, alpha);
      }
      return true;
    }
    case 9: {
      const int alpha = TruncToInt(255 * battleGlow * 0.2857142857142857);
      const int a = TruncToInt(SineWave(60, frame, 0.67));
      for (int j = 0; j < 720; ++j) {
        const int row = static_cast<int>(FrameRow(j + 10000, -0.07) % 720) + 3600;
        const int x = TruncToInt(-SineWave(a, frame + 1.25 * j, 1.49)) - 256;
        const double h = 2.0 * Bulge(4, j, 1.73);
        DrawRow(145, row, 1, x, y.Take(h), 2560, h, kAdd, alpha);
      }
      return true;
    }
    default:
      return false;
  }
}

// Sky water; the battle layers are drawn at any battleGlow, unseen at 0.
void DrawSkyWater(int o) {
  const StripColour sky = Rgb(121, 227, 255);
  const StripColour dim{true, 121, 227, 255, SineWave(18, sFrame, 0.625) * 0.01 + 0.3};
  for (int i = 0; i < 360; ++i) {
    const int x = OddEvenShift({45, 1.85, 1.39, true}, {45, 1.85, 1.39, false}, i) - 480;
    DrawRow(156, 2 * i, 2, x, 2 * i + 1, 1920, 2, kAlpha, o, dim);
    DrawRowAgain(x, 2 * i + 1, 1920, 2, kAdd, TruncToInt(o * 0.45), sky);
  }
  DrawScreenFill(kLightCell, Rgb(133, 208, 248), TruncToInt(o * (SineWave(15, frame, 0.5) * 0.01 + 0.1)));
  const bool battleLayer = DrawBattleLayer();
  const int v = TruncToInt(o * battleGlow * 0.79);
  const int b = TruncToInt(battleGlow * 1.75 * o * 0.9);
  const StripColour glow = Rgb(39, 201, 228);
  DrawGradient(-20, 720, 1320, -288, glow, kAdd, v);
  DrawGradient(-20, 720, 1320, -160, Black(), kAlpha, b);
  DrawGradient(-20, -96, 1320, 480, glow, kAdd, v);
  DrawGradient(-20, -96, 1320, 352, Black(), kAlpha, b);
  if (battleLayer) {
    SelectSpriteSource(0, 0, 640, 360, 188);
    TurnCell(640, 360, 1.75, 0, kAdd, TruncToInt((SineWave(1, frontEndClock, 0.5) + 2.5) * battleGlow));
  }
}

// Double ripple.
void DrawDoubleRipple(int o) {
  for (int i = 0; i < 720; ++i) {
    const int x = OddEvenShift({23, 0.55, 3.19, false}, {33, 0.55, 2.19, true}, i) - 480;
    DrawRow(146, i + 2160, 1, x, i, 1920, 1, kAlpha, o);
  }
  static const Wave kWaves[4] = {{27, 2, 1.69, false}, {27, 2, 1.69, true}, {17, 3, 1.19, true}, {17, 3, 1.19, false}};
  for (int k = 0; k < 720; ++k) DrawRow(146, k + 1440, 1, Shift(kWaves[k % 4], k) - 320, k, 1702.4, 1.33, kAlpha, o / 2);
}

void DrawSteelWash(int o) { DrawScreenFill(kLightCell, StripColour{true, 65, 102, 129, 0.5}, o); }

// Shallow ripple with a rising shimmer.
void DrawShimmer(int o) {
  for (int i = 0; i < 360; ++i) {
    const int x = OddEvenShift({18, 0.55, 3.19, false}, {18, 0.55, 3.19, true}, i) - 480;
    DrawRow(145, 2 * i + 2160, 2, x, 2 * i + 1, 1920, 2, kAlpha, o);
  }
  const long long drift = FrameRow(0, 1.66);
  RunningY y;
  for (int k = 0; k < 360; ++k) {
    const int row = static_cast<int>((k + drift) % 360) * 2 + 720;
    const double h = 1.33 * Bulge(4, k, 0.73);
    DrawRow(146, row, 2, TruncToInt(SineWave(13, 2 * k + frame, 1.49)) - 320, y.Take(h), 1702.4, h, kAdd, o / 17);
  }
}

// Deep waves; background 110 takes its own strip and a slow sway.
void DrawDeepWaves(int o) {
  const bool own = saveRecord.backgroundId == 110;
  static const Wave kWaves[4] = {
      {15, 0.45, 4.49, false}, {50, 0.95, 8.49, false}, {35, 0.65, 8.49, true}, {50, 0.95, 8.49, true}};
  const long long drift = FrameRow(0, 0.4);
  for (int i = 0; i < 720; ++i) {
    int x = 0;
    if (own)
      x = i % 12 < 6 ? Shift({12, 0.35, 0.01, false}, i) : Shift({7, 0.65, 0.01, false}, i);
    else
      x = Shift(kWaves[i % 4], i);
    x -= 480;
    if (own)
      DrawRow(217, (i / 2) % 360 + 360, 1, x, i, 1920, 1, kAlpha, o);
    else
      DrawRow(145, static_cast<int>((i + drift) % 720) + 720, 1, x, i, 1920, 1, kAlpha, o);
    DrawRowHighlight(i, x, o, StripColour{});
  }
  if (!own) DrawEveryThirdRow(1440, 22, 0.45, 0.7, StripColour{}, o);
}

// The item icon of tCount[2] cut into slices that ripple, at the share
// tCount[3] percent, and the rainbow border strips above and below.
void DrawRainbowIconAndBorders(int o) {
  static const Wave kWaves[4] = {
      {12, 0.475, 2.49, false}, {22, 0.375, 3.49, true}, {12, 0.475, 2.49, true}, {22, 0.375, 3.49, true}};
  const int n = tCount[2];
  const int alpha = TruncToInt(o * 0.497 * tCount[3] * 0.01);
  for (int j = 0; j < 720; ++j) {
    if (!rowsShown) break;
    SelectSpriteSource(32 * (n % 32), 32 * (n / 32) + TruncToInt(j * 0.044444444444444446), 32, 2, 4);
    StretchCell(Shift(kWaves[j % 4], j) + 128, j - 21, 984.6153846153846, 0.5128205128205129, kAlpha, alpha);
  }
  const int p = WrapOver(TruncToInt(1.75 * sFrame), 95);
  for (int row = 0; row < 2; ++row) {
    for (int k = -1; k <= 25; ++k) {
      if (!rowsShown) return;
      SelectSpriteSource(68, 420, 163, 152, 176);
      ColourNextDraw(RainbowColour(TruncToInt(0.84 * frame - 0.6 * k)));
      if (row == 0)
        TurnCell(95 * k - p, -21.2, 1, 0, kAlpha, 89);
      else
        TurnCell(p + 95 * k, 739.2, 1, 0, kAlpha, TruncToInt(o * 0.6));
    }
  }
}

// Rainbow rows in zone 30, a quiet ripple elsewhere.
void DrawRainbowOrRipple(int o) {
  if (atArea == kZoneWithRainbow) {
    for (int i = 0; i < 720; ++i) {
      const int x = OddEvenShift({35, 0.25, 3.49, false}, {35, 0.25, 3.49, true}, i) - 480;
      DrawRow(153, i, 1, x, i, 1920, 1, kAlpha, o, RainbowColour(TruncToInt(0.74 * frame - 0.18 * i)));
    }
    DrawRainbowIconAndBorders(o);
    return;
  }
  for (int i = 0; i < 720; ++i) {
    const int x = OddEvenShift({15, 0.45, 4.49, false}, {15, 0.45, 4.49, true}, i) - 480;
    DrawRow(145, i, 1, x, i, 1920, 1, kAlpha, o);
  }
  RunningY y;
  for (int k = 0; k < 360; ++k) {
    const double h = 1.5 * Bulge(5, k, 2);
    const int alpha = TruncToInt(TriangleWave(WrapInt(3LL * k + frame), 2) * 0.4291845493562232);
    DrawRow(146, 2 * k, 2, TruncToInt(SineWave(18, 2 * k + frame, 4.49)) - 320, y.Take(h), 1920, h, kAlpha, alpha);
  }
}

// The light on the ground under the heroine: each two-pixel column's memory
// rises toward the target her distance gives and drops at once where the
// target is 0; every 20th displayed frame it dims for a flicker.
void DrawGroundLight(int o) {
  const EntityRecord& heroine = entityTable[0];
  const double dy = std::abs(camY + heroine.y - 576);
  bool selected = false;
  for (int c = 0; c < GROUND_GLOW_COLUMNS; ++c) {
    const double dx = std::abs(camX + heroine.x - 2 * c);
    const int v = std::max(TruncToInt(TruncToInt(255 - dx * 1.6) - dy * 0.85), 0);
    int& memory = groundGlowMemory[c];
    memory += v > 0 ? 4 : -1;
    memory = std::clamp(memory, 0, std::min(o, v));
    const int value = sFrame % 20 == 0 ? TruncToInt(memory * 0.5714285714285714) : memory;
    if (value <= 0 || !rowsShown) continue;
    if (!selected) SelectSpriteSource(665, 21, 12, 22, 21);
    selected = true;
    StretchCell(2 * c, 576, 2, 29.26, kAdd, value);
    StretchCell(2 * c, 576, 2, 29.26, kAdd, value);
    StretchCell(2 * c, 576, 2, 29.26, kAdd, value / 2);
  }
}

// The tail every look but the sky water ends with: dark gradients at the top
// and bottom edge, and the ground light.
void DrawOverlayTail(int o) {
  DrawGradient(-20, 720, 1320, -416, Black(), kAlpha, atArea == kZoneWithRainbow ? TruncToInt(o * 0.9) : o);
  DrawGradient(-20, -96, 1320, 416, Black(), kAlpha, o);
  DrawGroundLight(o);
}

}  // namespace

void DrawAmbientOverlay(int index) {
  // Only the eight alphas exist: any other index is no overlay.
  if (index < 0 || index > 7) return;
  const int o = ambientOverlayAlpha[index];
  if (o < 1) return;
  rowsShown = !AreSpritesSkipped();
  DrawFill(kDarkCell, -2, -2, 1284, 724, StripColour{}, kAlpha, o);
  switch (index) {
    case 6: DrawBlueWaves(o); break;
    case 5: DrawSkyWater(o); return;
    case 2: DrawDoubleRipple(o); break;
    case 3: DrawSteelWash(o); break;
    case 4: DrawShimmer(o); break;
    case 1: DrawDeepWaves(o); break;
    case 0: DrawRainbowOrRipple(o); break;
    default: break;
  }
  DrawOverlayTail(o);
}

void DrawAmbientShade() {
  if (ambientShade <= 0) return;
  DrawScreenFill(kDarkCell, StripColour{}, ambientShade);
}
