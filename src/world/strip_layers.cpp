// Parallax strips: placing, wrapping and drawing one layer of a background.
#include "world/strip_layers.h"

#include <cmath>
#include <cstdint>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "world/world.h"

// Describes one layer of background as a strip of repeated copies and draws it. Chained setters
// fill the layer and return it by reference; the anchor functions turn the camera position into a
// start x, and the wraps bring that x back into a range by whole steps. DrawStrip then takes the
// layer with its start x, places each copy from first to last, and runs through the layer's list
// of draws for every copy.
StripColour Rgb(int r, int g, int b) { return StripColour{true, r, g, b, 1.0}; }
StripColour WhiteAt(double brightness) { return StripColour{true, 255, 255, 255, brightness}; }

StripLayer Strip(int slot, int srcX, int srcY, int srcW, int srcH, double width, double height, double y) {
  StripLayer layer;
  layer.slot = slot;
  layer.srcX = srcX;
  layer.srcY = srcY;
  layer.srcW = srcW;
  layer.srcH = srcH;
  layer.width = width;
  layer.height = height;
  layer.y = y;
  layer.draws[0].layerColour = true;
  return layer;
}

StripLayer& StripLayer::Copies(int m, int n) {
  first = m;
  last = n;
  return *this;
}
StripLayer& StripLayer::Step(double s) {
  step = s;
  return *this;
}
StripLayer& StripLayer::Offset(double o) {
  offset = o;
  return *this;
}
StripLayer& StripLayer::Blend(int mode, int alpha) {
  draws[0].blend = mode;
  draws[0].alpha = alpha;
  return *this;
}
StripLayer& StripLayer::Alpha(int alpha) {
  draws[0].alpha = alpha;
  return *this;
}
// At most four draws fit a layer; a further one is dropped silently. Filtering is taken from the
// first draw, so this works before or after Bilinear.
StripLayer& StripLayer::AddInColour(int alpha, StripColour c) {
  if (drawCount < 4) {
    StripDraw& d = draws[drawCount++];
    d = StripDraw{};
    d.blend = 2;
    d.alpha = alpha;
    d.nearest = draws[0].nearest;
    d.colour = c;
  }
  return *this;
}
StripLayer& StripLayer::Add(int alpha) { return AddInColour(alpha, StripColour{}); }
// Unlike AddInColour, this draw follows the layer's own colour, so Paint and Night affect it too.
StripLayer& StripLayer::Also(int blend, int alpha) {
  if (drawCount < 4) {
    StripDraw& d = draws[drawCount++];
    d = StripDraw{};
    d.blend = blend;
    d.alpha = alpha;
    d.nearest = draws[0].nearest;
    d.layerColour = true;
  }
  return *this;
}
StripLayer& StripLayer::Paint(StripColour c) {
  colour = c;
  return *this;
}
// First means the lowest copy index, not index 0: after Copies(-1, 2) it is copy -1 that gets the
// colour.
StripLayer& StripLayer::FirstCopyOnly() {
  colourFirstCopyOnly = true;
  return *this;
}
StripLayer& StripLayer::Night() {
  nightTint = true;
  return *this;
}
StripLayer& StripLayer::Bilinear() {
  for (StripDraw& d : draws) d.nearest = 0;
  return *this;
}
// Only the pointer is kept, so the array must outlive every DrawStrip of this layer.
StripLayer& StripLayer::Rows(const double* tops, int count) {
  rows = tops;
  rowCount = count;
  return *this;
}

namespace {

// Each copy runs 4 frames behind the one before it, so the sway travels along the strip. The wave
// is cut to whole pixels before the base is added.
int SwayY(const StripLayer& layer, int i) {
  return TruncToInt(layer.swayBase +
                    TruncToInt(SineWave(static_cast<int>(layer.swayAmplitude), frame - 4.0 * i, layer.swaySpeed) - 2));
}

bool IsWhole(double w) { return w == std::floor(w) && std::fabs(w) < 1e9; }

// x0 + n x w for the n whole steps that bring x0 to within one step of the
// target, when the step is whole (each truncation then changes nothing); the
// loops of the wraps finish the last steps.
long long JumpToward(long long x0, double w, double target) {
  // A fractional step has to be walked, because StepBy drops the fraction at every add: from 0 by
  // 100.5 it reaches 100, then 200, where a jump of two steps would give 201.
  if (!IsWhole(w) || w <= 0) return x0;
  const long long step = static_cast<long long>(w);
  const double gap = target - static_cast<double>(x0);
  const long long n = static_cast<long long>(gap / static_cast<double>(step));
  // Stops one step short so that the caller's loop decides the end. From -1000 by 300 towards 300,
  // n is 4, the jump lands on -100, and WrapUp's loop goes on to 200 and 500.
  if (n > 1) return x0 + (n - 1) * step;
  if (n < -1) return x0 + (n + 1) * step;
  return x0;
}

int Saturate(long long v) {
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483647LL - 1) return -2147483647 - 1;
  return static_cast<int>(v);
}

// One whole step of the wrap: the running value truncated after the add.
long long StepBy(long long x0, double s) { return static_cast<long long>(std::trunc(static_cast<double>(x0) + s)); }

}  // namespace

StripLayer& StripLayer::Sway(double base, double amplitude, double speed) {
  swayBase = base;
  swayAmplitude = amplitude;
  swaySpeed = speed;
  copyY = SwayY;
  return *this;
}

StripLayer& StripLayer::Outlined(int width) {
  outlineWidth = width;
  return *this;
}

int AnchorScaled(double p, double drift) { return TruncToInt(camX * p + drift); }
// The camera is widened to double before the subtraction, which could overflow an int near the
// ends of its range.
int AnchorOver(double d, int from) { return TruncToInt((static_cast<double>(camX) - from) / d); }

// A step that is not positive would never end a wrap: such a layer keeps its
// anchor.
int WrapUp(int x0, double w) {
  if (!(w > 0)) return x0;
  long long x = x0;
  if (x < w) x = JumpToward(x, w, w);
  while (x < w) x = StepBy(x, w);
  return Saturate(x);
}

// For a whole w the result lies above 0 and up to w itself: with 1280, both 0 and 2560 give 1280,
// and 1300 gives 20.
int WrapInto(int x0, double w) {
  if (!(w > 0)) return x0;
  long long x = WrapUp(x0, w);
  if (x > w) x = JumpToward(x, w, w);
  while (x > w) x = StepBy(x, -w);
  return Saturate(x);
}

// For a whole s the result lies above b - s and up to b: with b 100 and s 300, 700 gives 100 and
// 250 gives -50.
int WrapRange(int x0, double b, double s) {
  if (!(s > 0)) return x0;
  long long x = x0;
  if (x < b) x = JumpToward(x, s, b);
  while (x < b) x = StepBy(x, s);
  if (x > b) x = JumpToward(x, s, b);
  while (x > b) x = StepBy(x, -s);
  return Saturate(x);
}

// Values from -w to w stay as they are, both ends included; 700 with w 300 becomes 100.
int WrapPlusMinus(int x0, double w) {
  if (!(w > 0)) return x0;
  long long x = x0;
  if (x > w) x = JumpToward(x, w, w);
  while (x > w) x = StepBy(x, -w);
  if (x < -w) x = JumpToward(x, w, -w);
  while (x < -w) x = StepBy(x, w);
  return Saturate(x);
}

// Only lowers, so a negative start passes through unchanged; a start equal to w becomes 0.
int WrapDown(int x0, double w) {
  if (!(w > 0)) return x0;
  long long x = x0;
  if (x >= w) x = JumpToward(x, w, w);
  while (x >= w) x = StepBy(x, -w);
  return Saturate(x);
}

// A step of 0 sets the copies edge to edge. The product is truncated once per copy, so fractions
// don't add up: a step of 100.5 puts copies 0, 1 and 2 at 0, 100 and 201 from x0.
int StripCopyX(const StripLayer& layer, int x0, int i) {
  const double step = layer.step != 0 ? layer.step : layer.width;
  return Saturate(static_cast<long long>(x0) + TruncToInt(i * step + layer.offset) +
                  static_cast<long long>(layer.extraStep) * i);
}

bool NightTintHolds() { return saveRecord.chapter < 3; }
int RoomRow() { return GetPlayerRoomCoord(0); }
double RoomRowShift() { return RoomRow() == 4 ? 64.0 : 0.0; }

void SelectStripCell(const StripLayer& layer) {
  SelectSpriteSource(layer.srcX, layer.srcY, layer.srcW, layer.srcH, layer.slot);
}

namespace {

void ApplyColour(const StripColour& c) {
  if (c.set) SetDrawColour(c.r, c.g, c.b, c.brightness);
}

void DrawCopyAt(const StripLayer& layer, int i, double x, double y) {
  for (int d = 0; d < layer.drawCount; ++d) {
    const StripDraw& draw = layer.draws[d];
    if (draw.layerColour) {
      // The night tint wins over the painted colour and ignores FirstCopyOnly; draws with a colour
      // of their own are not tinted.
      if (layer.nightTint && NightTintHolds())
        SetDrawColour(109, 109, 179, 0.6);
      else if (!layer.colourFirstCopyOnly || i == layer.first)
        ApplyColour(layer.colour);
    } else {
      ApplyColour(draw.colour);
    }
    StageSprite(x, y, layer.width, layer.height, 0, 0, draw.blend, draw.alpha, draw.nearest, 1);
    if (layer.outlineWidth > 0)
      DrawStagedSpriteOutlined(1, 1, layer.outlineWidth, 255, 255, 255);
    else
      DrawStagedSprite(1, 1);
  }
}

}  // namespace

void (*stripWatch)(const StripLayer& layer, int x0) = nullptr;

void DrawStrip(const StripLayer& layer, int x0) {
  if (stripWatch) stripWatch(layer, x0);
  SelectStripCell(layer);
  for (int i = layer.first; i <= layer.last; ++i) {
    const double x = StripCopyX(layer, x0, i);
    // Row tops take precedence: when set, the whole copy is drawn once at each top, and both copyY
    // and y are ignored.
    if (layer.rows) {
      for (int r = 0; r < layer.rowCount; ++r) DrawCopyAt(layer, i, x, layer.rows[r]);
    } else {
      DrawCopyAt(layer, i, x, layer.copyY ? layer.copyY(layer, i) : layer.y);
    }
  }
}

void DrawPaletteCover(int paletteX, StripColour colour, int blend, int alpha) {
  SelectSpriteSource(paletteX, 0, 16, 16, SLOT_PALETTE);
  if (colour.set) SetDrawColour(colour.r, colour.g, colour.b, colour.brightness);
  // Reaches two pixels past a 1280 by 720 screen on every side.
  StageSprite(-2, -2, 1284, 724, 0, 0, blend, alpha, 1, 1);
  DrawStagedSprite(1, 1);
}
