// The row-wave and special effect painters: pictures cut into one-pixel rows
// or columns and shifted each by its own wave, a tunnel of converging strips,
// the two glitch screens with their random cycle, the stage spotlights and
// the ring tunnel.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "entity_render/pose_rules.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/graphic_slots.h"
#include "world/background_painters.h"
#include "world/cell_draws.h"
#include "world/strip_layers.h"
#include "world/world.h"

namespace {

// The sky rooms stay silent and their sky invisible until event 346 has
// run: the factor on their alpha, and the music stopped every 15 frames.
double SkyHoldFactor() {
  if ((GetEventFlag(346) <= 0 && eventId <= 0) || eventId == 362) {
    if (sFrame % 15 == 0) StopMusic();
    return 0.0;
  }
  return waveBackdropAlpha;
}

// Rows 0..719 of a picture, row i from cell row top + i, shifted sideways by
// shift(i) and drawn 1920 wide.
template <typename Shift>
void DrawShiftedRows(int slot, int top, StripColour colour, int alpha, Shift shift) {
  if (AreSpritesSkipped()) return;  // the rows only draw
  for (int i = 0; i < 720; ++i) {
    SelectSpriteSource(0, top + i, 1280, 1, slot);
    const int u = shift(i);
    ColourNextDraw(colour);
    StretchCell(u - 480, i, 1920, 1, 1, alpha);
  }
}

}  // namespace

void DrawSkyWaveRows() {
  const int alpha = TruncToInt(255 * SkyHoldFactor());
  DrawShiftedRows(147, 1440, StripColour{}, alpha, [](int i) {
    const double s = SineWave(14, frame + 0.85 * i, 2.49);
    return i % 2 != 0 ? TruncToInt(s) : TruncToInt(14 - s);
  });
}

void DrawSkyBarrelColumns() {
  const int alpha = TruncToInt(255 * SkyHoldFactor());
  double x = -128;
  for (int i = 0; i < 1280; ++i) {
    SelectSpriteSource(ModInt(TruncToInt(i + 1.5 * frame), 277), 2160, 1, 720, 147);
    const int a = std::abs(i - 640);
    SetDrawColour(255, 255, 255, std::min(1.0, 0.0008 * a + 0.75));
    const double k = 0.0021 * a;
    const double h = (k * k + 1.1) * 720;
    const double w = 0.0006 * a + 1;
    StretchCell(x, -(h - 720) / 2, w, h, 1, alpha);
    x += w;
  }
}

void DrawSkyTunnel(int rowOffset) {
  const int q = TruncToInt(3.1 * frame);
  auto selectStrip = [&](int c) {
    SelectSpriteSource(0, static_cast<int>((static_cast<long long>(q) + c) % 360) * 2 + rowOffset, 1280, 2, 147);
  };
  double y = 0;
  for (int c = 0; c < 360; ++c) {
    const double h = (360.0 - c) / 360 * 3;
    const double k = 4.06 - 0.0085 * c;
    selectStrip(c);
    StretchCell(640 - 640 * k, y, 1280 * k, h, 1, 255);
    y += h;
  }
  y = 900;
  for (int c = 0; c < 360; ++c) {
    const double h = c < 5 ? 2.0 : c < 10 ? 1.75 : c < 15 ? 1.5 : c < 20 ? 1.25 : 1.0;
    const double k = 2.8 - 0.005 * c;
    selectStrip(c);
    StretchCell(640 - 640 * k, y, 1280 * k, -h, 1, 255);
    y -= h;
  }
}

void DrawRushTownWaves() {
  if (bossRushActive > 0) tileDarkness = 255.0;
  if (!(tileDarkness > 0)) return;
  SelectSpriteSource(0, 1080, 640, 360, 114);
  StretchCell(0, 0, 1280, 720, 1, TruncToInt(255 * tileDarkness));
  rushWaveAlpha = bossBattle > 0 ? (rushWaveAlpha < INT_MAX ? rushWaveAlpha + 1 : rushWaveAlpha) : 0;
  const int a = std::min(rushWaveAlpha, 255);
  if (a < 1) return;
  for (int i = 0; i < 720; ++i) {
    SelectSpriteSource(0, 1080 + i, 1280, 1, 114);
    const int e = i % 2 == 0 ? TruncToInt(SineWave(5, frame + 0.55 * i, 1.99))
                             : TruncToInt(6 - SineWave(6, frame + 0.95 * i, 1.59));
    StretchCell(TruncToInt(e + 272.0) - 352, 2 * i + 1, 1408, 2, 1, a);
  }
}

// ---- the glitch screens ----

namespace {

// The middle of the cycle runs at about half speed and may roll a burst of
// flashes; the draws are made frozen or not.
void SlowGlitchMiddle() {
  if (!(137 < glitchTimer && glitchTimer < 500)) return;
  const int hold = RandomInt(0, 1);
  glitchTimer -= hold;
  const int roll = RandomInt(0, 650);
  if (roll == 0) glitchFlashes = RandomInt(3, 5);
}

// The yellow wash fading the picture in and out, and the dark wash over it.
void DrawGlitchWashes(int h) {
  DrawPaletteRect(80, 16, -4, 4, 1288, 728, Rgb(255, 255, 0), 3, 255 - h);
  const int m = std::min(255, 2 * (255 - h) - 128);
  if (m > 0) DrawPaletteRect(64, 16, -4, 4, 1288, 728, StripColour{}, 1, m);
}

void StartGlitchCycle() {
  if (glitchAmplitude <= 0) {
    pulseScaleY = 0.5;
    glitchAmplitude = 15;
  }
}

}  // namespace

void DrawVoidGlitchRows() {
  if (!IsWorldFrozen()) ++glitchTimer;
  StartGlitchCycle();
  int h = glitchTimer < 127 ? 2 * glitchTimer : 255;
  SlowGlitchMiddle();
  int f = 0;
  if (137 < glitchTimer && glitchTimer < 500 && glitchFlashes > 0 && sFrame % 4 == 0) {
    f = RandomInt(250, 255);
    --glitchFlashes;
  }
  if (574 < glitchTimer && glitchTimer < 595 && sFrame % 3 == 0) h = RandomInt(40, 150);
  if (glitchTimer > 600) {
    h = 255 - 2 * (glitchTimer - 600);
    if (h <= 0) {
      const int timer = RandomInt(0, 50);
      const int band = RandomInt(0, 26);
      const int amplitude = RandomInt(6, 17);
      const int speed = RandomInt(80, 450);
      const int brightness = RandomInt(990, 1000);
      const int mode = RandomInt(0, 2);
      glitchTimer = timer - 60;
      glitchBand = band;
      glitchAmplitude = amplitude;
      pulseScaleX = speed * 0.01;
      pulseScaleY = brightness * 0.001;
      glitchMode = mode;
    }
  }
  if (roomTime <= 10) {
    backgroundTint[0] = 0;
    backgroundTint[1] = 41;
    backgroundTint[2] = 141;
  }
  if (h > 0) {
    const int A = glitchAmplitude;
    const StripColour colour{true, backgroundTint[0], backgroundTint[1], backgroundTint[2], pulseScaleY};
    DrawShiftedRows(112, 720 * glitchBand, colour, 255, [A](int i) {
      const double t = frame + 0.45 * i;
      const double s = SineWave(A, t, pulseScaleX);
      const double s2 = SineWave(A, t, 4.49);
      if (glitchMode == 1) {
        switch (i % 4) {
          case 0: return TruncToInt(2 * (A - s2));
          case 1: return TruncToInt(s2 + A);
          case 2: return TruncToInt(2 * (s2 + A));
          default: break;
        }
      }
      return glitchMode > 0 || i % 2 != 0 ? TruncToInt(s) : TruncToInt(A - s2);
    });
  }
  if (stgTime > 0) DrawPaletteRect(80, 16, -4, 4, 1288, 728, WhiteAt(0.4), 1, 145);
  DrawGlitchWashes(h);
  DrawPaletteRect(64, 16, -4, 4, 1288, 728, StripColour{}, 11, f);
}

void DrawUnderwaterGlitchRows() {
  // The band is shared with the void screen, which shows up to 27 bands; this
  // picture has three, and a band beyond them would show nothing.
  if (glitchBand < 0 || glitchBand > 2) glitchBand = 0;
  if (!IsWorldFrozen()) glitchTimer += ModInt(frame, 2) + 1;
  StartGlitchCycle();
  int h = glitchTimer < 127 ? 4 * glitchTimer : 255;
  SlowGlitchMiddle();
  if (glitchTimer > 600) {
    h = 255 - 4 * (glitchTimer - 600);
    if (h <= 0) {
      glitchTimer = 0;
      glitchBand = glitchBand >= 2 ? 0 : glitchBand + 1;
      const int amplitude = RandomInt(40, 50);
      const int speed = RandomInt(68, 80);
      glitchAmplitude = amplitude;
      pulseScaleX = speed * 0.01;
      pulseScaleY = 1.0;
      glitchMode = 0;
    }
  }
  if (h > 0) {
    DrawShiftedRows(129, 720 * glitchBand, WhiteAt(pulseScaleY), 255,
                    [](int i) { return TruncToInt(SineWave(45, 2 * i + frame, 0.67)); });
  }
  DrawGlitchWashes(h);
}

// ---- spotlights ----

namespace {

// The beams of a stage: for rows i and columns o = i, i + 3, ... below 24,
// each swinging on its own wave and coloured from the rainbow.
struct Beams {
  int lastRow;
  double centreY, rowStep;  // centre y = centreY + rowStep x i
  double scaleBase, scaleStep;
  int swingBase, swingStep;
  double speedBase, speedStep;
  double alphaDivisor;
};

void DrawBeams(const Beams& b) {
  for (int i = 1; i <= b.lastRow; ++i) {
    for (int o = i; o < 24; o += 3) {
      const int a = 77 * i + 33 * o;
      SelectSpriteSource(1280, 0, 87, 724, 173);
      const double* c = RainbowEntry(TruncToInt(77.0 * a + 1.2 * frame));
      SetDrawColour(TruncToInt(c[0]), TruncToInt(c[1]), TruncToInt(c[2]), 1.0);
      const double angle = DegToRad(SineWave(b.swingBase - a % 12, static_cast<double>(b.swingStep) * a + sFrame,
                                             (a % 7) * b.speedStep + b.speedBase));
      TurnCell(64 * o, b.centreY + b.rowStep * i, (a % 8) * b.scaleStep + b.scaleBase, angle, 2,
               TruncToInt((225 - a % 19) * 100.0 / b.alphaDivisor / i));
    }
  }
}

}  // namespace

void DrawStageSpotlights() {
  if (currentBgm != 70) return;
  DrawBeams(Beams{5, 54, 16, 1.9, 0.03, 36, 179, 1.9, 0.16, 183});
}

void DrawStageSpotlightsScrolling() {
  long long y0 = static_cast<long long>(camY) - 720;
  if (y0 < 2880) y0 += (2880 - y0 + 1439) / 1440 * 1440;
  SelectSpriteSource(0, 0, 1280, 1440, 173);
  for (int j = -2; j <= 2; ++j)
    for (int n = 0; n < 17; ++n) StretchCell(0, static_cast<double>(y0 + 1440 * j - 1620), 1280, 1440, 1, 255);
  DrawBeams(Beams{4, camY + 11210.0, 64, 2.2, 0.16, 40, 199, 1.2, 0.1, 233});
}

void DrawRingTunnel() {
  const double turn = DegToRad(0.2 * sFrame);
  const int cx = TruncToInt(std::cos(turn) * 160 + 640);
  const int cy = TruncToInt(std::sin(turn) * 80 + 360);
  // The rainbow entry of the room (room x x room y x 28), or of the time in a
  // boss battle; RainbowEntry counts a negative one round the table, since a
  // room left of or above the map has a negative coordinate.
  const long long k = bossBattle > 0
                          ? 4LL * sFrame
                          : static_cast<long long>(GetPlayerRoomCoord(1)) * GetPlayerRoomCoord(0) * 28;
  const double* rainbow = RainbowEntry(k);
  for (int n = 16; n >= -1; --n) {
    const double s = 7 * n + (frame % 100) * 0.14;
    if (!(s > 0)) continue;
    SelectSpriteSource(80, 0, 16, 9, SLOT_PALETTE);
    if (n % 2 == 0)
      SetDrawColour(0, 0, 0, 1.0);
    else
      SetDrawColour(TruncToInt(rainbow[0]), TruncToInt(rainbow[1]), TruncToInt(rainbow[2]), 0.4);
    TurnCell(cx, cy, s, 0, 1, 255);
  }
}
