// The swaying layered backdrops: wide panorama bands stacked in depth, each
// moving at its own fraction of the scroll made since the room was entered,
// or swinging with the title backdrop's shared position.
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "events/events.h"
#include "entities/entities.h"
#include "frontend/frontend.h"
#include "resources/settings_file.h"
#include "world/background_painters.h"
#include "world/cell_draws.h"
#include "world/strip_layers.h"
#include "world/world.h"

void StepBackdropSway() {
  if (backdropSwayDir == 0) {
    backdropSwaySpeed -= 0.01;
    if (backdropSway < -1220) backdropSwayDir = 1;
  } else if (backdropSwayDir == 1) {
    backdropSwaySpeed += 0.01;
    if (backdropSway > -60) backdropSwayDir = 0;
  }
  backdropSway += backdropSwaySpeed;
  backdropSwaySpeed = std::clamp(backdropSwaySpeed, -0.3, 0.3);
}

namespace {

// Every draw of these backdrops samples bilinearly.
void DrawBand(double x, double y, double w, double h, int blend, int alpha) { StretchCell(x, y, w, h, blend, alpha, 0); }

// The scroll since the room was entered: 0 at entry, more negative as the
// view moves right.
double ScrollSinceEntry() { return static_cast<double>(roomEntryScrollX) + camX; }

bool MinimizeEffects() { return GetOption(3, 0) > 0; }

// The opening of every swaying painter: the black fill, the title picture's
// cross-fade and the sway steps (two on odd frames). The anchor is taken at
// every step: the swinging position before the step with useSway, else the
// painter's own scroll anchor; the last one is drawn.
double OpenSwayBackdrop(bool blackFill, int useSway, double scrollAnchor, bool oneStep = false) {
  if (blackFill) DrawPaletteRect(64, 16, -2, -2, 1284, 724, StripColour{}, 1, 255, 0);
  backdropAlpha = std::clamp(backdropAlpha + (titleMenuState > 0 ? 18 : -18), 0, 255);
  const int steps = oneStep || sFrame % 2 == 0 ? 1 : 2;
  double d = 0;
  for (int n = 0; n < steps; ++n) {
    d = useSway ? backdropSway : scrollAnchor;
    StepBackdropSway();
  }
  return d;
}

// Band b of slot 89, two rows trimmed off each edge when trimmed.
void SelectBg6Band(int b, int trimmed) {
  if (trimmed == 1)
    SelectSpriteSource(0, 720 * b + 2, 2560, 716, 89);
  else
    SelectSpriteSource(0, 720 * b, 2560, 720, 89);
}

// The shimmer alphas of bands 6 and the second pass of band 3, from g.
int Band6Alpha(int g) { return TruncToInt((0.46 - SineWave(16, sFrame, 0.35) * 0.01) * g); }
int Band3GlowAlpha(int g) { return TruncToInt((0.35 - SineWave(12, sFrame, 0.75) * 0.01) * g); }

// One pass of a band copy: its selection, colour, blend, alpha and how many
// times it is drawn.
struct BandPass {
  int band;
  int blend;
  int alpha;
  int times;
};

// The passes of band L at base alpha g: band 6 shimmers additively, bands 3
// and 7 add a second glow pass unless effects are minimised.
int BandPasses(int L, int g, bool second, BandPass passes[2]) {
  passes[0] = BandPass{L, L == 6 ? 2 : 1, L == 6 ? Band6Alpha(g) : g, 1};
  if (!second) return 1;
  if (L == 3) {
    passes[1] = BandPass{8, 2, Band3GlowAlpha(g), 2};
    return 2;
  }
  if (L == 7) {
    passes[1] = BandPass{7, 2, TruncToInt(g * 0.25), 1};
    return 2;
  }
  return 1;
}

}  // namespace

void DrawBg6SwayLayers(int useSway, int top, int bottom, int y, int trimmed) {
  const double d = OpenSwayBackdrop(false, useSway, 0.1 * ScrollSinceEntry() - 326);
  for (int L = top; L >= bottom; --L) {
    const bool wide = L == 2 && trimmed;
    const double s = wide ? 1.05 : 0.9;
    double u = wide ? -60 : 0;
    const double f = 1 - 0.08 * L;
    BandPass passes[2];
    const int count = BandPasses(L, L == 7 ? 108 : 216, true, passes);
    for (int j = 0; j <= 20; ++j) {
      const double x = (TruncToInt(2560 * s * j) + d) * f + 853.3333333333334;
      for (int p = 0; p < count; ++p) {
        if (L == 2) u -= 112;
        SelectBg6Band(passes[p].band, trimmed);
        SetDrawColour(29, 255, 255, 1.0);
        for (int t = 0; t < passes[p].times; ++t)
          DrawBand(x, y + u, 2560 * s, 720 * s, passes[p].blend, passes[p].alpha);
      }
    }
  }
}

void DrawBg6Layers(int useSway, int top, int bottom, int y, int trimmed) {
  const bool minimize = MinimizeEffects();
  const double d = OpenSwayBackdrop(top == 7 && y <= 0, useSway, 0.1 * ScrollSinceEntry(), minimize);
  for (int L = top; L >= bottom; --L) {
    const bool wide = L == 2 && trimmed;
    const double s = wide ? 1.05 : 0.9;
    const double u = wide ? -60 : 0;
    BandPass passes[2];
    const int count = BandPasses(L, 255, !minimize, passes);
    for (int j = -2; j <= 2; ++j) {
      const double x = (TruncToInt(2304 * s * j) + d) * (1 - 0.08 * L);
      for (int p = 0; p < count; ++p) {
        SelectBg6Band(passes[p].band, trimmed);
        for (int t = 0; t < passes[p].times; ++t)
          DrawBand(x, y + u, 2560 * s, 720 * s, passes[p].blend, passes[p].alpha);
      }
    }
  }
  // Once the battle of event 261 has begun, the room takes the blue look of
  // the deep sky.
  if (bossBattle > 0 && GetEventFlag(261) > 0) {
    bfade = std::max(0, bfade - 12);
    DrawPaletteRect(80, 16, -2, -2, 1284, 724, Rgb(255, 255, 0), 3, 255, 0);
    waterBlendMode = 2;
    waterAlpha = 125;
    roomTint.r = 0;
    roomTint.g = 64;
    roomTint.b = 155;
    roomTint.on = 2;
    roomTint.level = 84;
    TintFade& layer = hue1Tint[1];
    layer.r = 0;
    layer.g = 32;
    layer.b = 60;
    layer.blendMode = 2;
    layer.alpha = 90;
  }
}

void DrawTitleSwayLayers(int useSway) {
  const double d = OpenSwayBackdrop(true, useSway, (ScrollSinceEntry() - 2560) * 0.07);
  const double factors[3] = {1.0, 0.6, 0.3};
  for (int n = 2; n >= 0; --n) {
    SelectSpriteSource(0, 720 * n, 2560, 720, 86);
    DrawBand(d * factors[n], 0, 2560, 720, 1, n == 0 ? 255 - backdropAlpha : 255);
  }
  SelectSpriteSource(0, 0, 2560, 720, 87);
  DrawBand(d * factors[0], 0, 2560, 720, 1, backdropAlpha);
}

void DrawSkySwayLayers(int useSway) {
  const double d = OpenSwayBackdrop(true, useSway, 0.1 * ScrollSinceEntry());
  struct Layer {
    int srcY, srcH;
    double s, f, top;
  };
  const Layer layers[] = {{0, 720, 1.25, 0.06, 0}, {722, 716, 0.55, 0.84, 368}};
  for (const Layer& l : layers) {
    SelectSpriteSource(0, l.srcY, 2560, l.srcH, 90);
    for (int j = -2; j <= 2; ++j)
      DrawBand(d * l.f + TruncToInt(2304 * l.s * j), l.top, 2560 * l.s, 720 * l.s, 1, 255);
  }
}

namespace {

// The sky town bands 4 down to bottom: far bands move at half their factor;
// band 1 sits 64 lower in grey.
void DrawSkytownBands(int slot, int bottom, double d) {
  static const int kRow[5] = {1, 2, 2, 3, 4};
  for (int j = 4; j >= std::max(bottom, 0); --j) {
    double g = 1 - 0.1 * j;
    if (j >= 3) g /= 2;
    SelectSpriteSource(0, 720 * kRow[j], 2560, 716, slot);
    for (int k = -2; k <= 120; ++k) {
      const int x = TruncToInt(d * g + 2560.0 * k);
      if (x >= 5120 || x <= -5120) continue;
      if (j == 1) SetDrawColour(100, 100, 100, 1.0);
      DrawBand(x, j == 1 ? 64 : 0, 2560, 720, 1, 255);
    }
  }
}

// The sky towns' own anchor: the shooting stage rushes them left whatever
// useSway is.
double SkytownAnchor(double d) { return stgTime > 0 ? 0.1 * ScrollSinceEntry() - 4.22 * frame : d; }

}  // namespace

void DrawSkytownLayers(int useSway, int bottom) {
  const double d = OpenSwayBackdrop(true, useSway, 0.1 * ScrollSinceEntry() - 0.455 * frame);
  DrawSkytownBands(97, bottom, SkytownAnchor(d));
}

void DrawSkytownBLayers(int useSway, int bottom) {
  const double d = OpenSwayBackdrop(true, useSway, 0.1 * ScrollSinceEntry());
  DrawSkytownBands(197, bottom, SkytownAnchor(d));
}

void DrawHillLayers(int useSway, int bottom, double scrollFactor) {
  const double d = OpenSwayBackdrop(true, useSway, 0.1 * (roomEntryScrollX + scrollFactor * camX));
  for (int i = 4; i >= bottom; --i) {
    const double s = i == 4 ? 1.0 : 0.9;
    double w = std::max(0.1, 1.2 - 0.26 * i);
    int drift = 0;
    if (i == 1) {
      w = 0.1;
      drift = TruncToInt(0.185 * sFrame) % 7680;
      if (drift > 2560) drift = WrapOver(drift, 2560);
    }
    SelectSpriteSource(0, 720 * i, 2560, 716, 92);
    for (int m = -2; m <= 2; ++m) DrawBand(d * w + TruncToInt(2560 * s * m) - drift, 0, 2560, 720, 1, 255);
    if (i == 1) DrawLowCurtain();
  }
}

void DrawSkyAndBg6Mirror(int useSway, int y, int plain) {
  const double d = OpenSwayBackdrop(true, useSway, 0.1 * ScrollSinceEntry());
  struct Band {
    int slot, srcY, srcH;
    int top;
    bool mirrored;
    int greenAlpha;  // the green glow of the reflections, unless plain
  };
  const Band bands[4] = {{89, 4, 712, 720, true, 85},
                         {89, 724, 712, 720, true, 170},
                         {90, 722, 716, 128, false, 0},
                         {90, 0, 720, 0, false, 0}};
  for (int n = 3; n >= 0; --n) {
    const Band& b = bands[n];
    const double s = n == 3 ? 1.05 : 0.8;
    const double f = n == 3 ? 0.06 : 1 - 0.08 * n;
    SelectSpriteSource(0, b.srcY, 2560, b.srcH, b.slot);
    const double h = b.mirrored ? -720 * s : 720 * s;
    for (int j = -2; j <= 2; ++j) {
      const double x = d * f + TruncToInt(2304 * s * j);
      if (plain || b.greenAlpha == 0) {
        DrawBand(x, y + b.top, 2560 * s, h, 1, 255);
        continue;
      }
      SetDrawColour(0, 255, 0, 1.0);
      DrawBand(x, y + b.top, 2560 * s, h, 1, b.greenAlpha);
      DrawBand(x, y + b.top, 2560 * s, h, 1, b.greenAlpha);
      SetDrawColour(0, 255, 0, 1.0);
      DrawBand(x, y + b.top, 2560 * s, h, 2, 255);
    }
  }
}
