// Parallax strips: a rectangle of a background picture, stretched, repeated
// side by side and moved sideways at a fraction of the camera. A painter is a
// list of such layers drawn back to front; this header is the one place that
// knows how a layer is placed, wrapped and drawn.
#pragma once

// The colour set before one draw (it lasts that draw only): a colour at a
// brightness, or nothing (the draw stays white).
struct StripColour {
  bool set = false;
  int r = 255, g = 255, b = 255;
  double brightness = 1.0;
};
StripColour Rgb(int r, int g, int b);
StripColour WhiteAt(double brightness);

// One draw of a copy: blend mode, alpha, sampling and its own colour.
struct StripDraw {
  int blend = 1;
  int alpha = 255;
  int nearest = 1;
  StripColour colour;
  bool layerColour = false;  // takes the layer's colour (and night tint)
};

struct StripLayer {
  int slot = 0;
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  double width = 0, height = 0;  // drawn size; negative mirrors
  double y = 0;
  int first = -2, last = 2;  // copy indices
  double step = 0;           // copy step; 0 takes the drawn width
  double offset = 0;         // added to trunc(i x step + offset)
  int extraStep = 0;         // whole pixels added per copy index, outside the truncation
  StripColour colour;
  bool colourFirstCopyOnly = false;  // the colour only for copy `first`
  bool nightTint = false;
  StripDraw draws[4];
  int drawCount = 1;
  // Rows of a copy: every copy is drawn at each of these tops in turn.
  const double* rows = nullptr;
  int rowCount = 0;
  // A per-copy top (a swaying curtain, rain), replacing y.
  int (*copyY)(const StripLayer& layer, int i) = nullptr;
  double swayBase = 0, swayAmplitude = 0, swaySpeed = 0;
  int outlineWidth = 0;  // above 0: drawn with a white outline of that width

  StripLayer& Copies(int m, int n);
  StripLayer& Step(double s);
  StripLayer& Offset(double o);
  StripLayer& Blend(int mode, int alpha);
  StripLayer& Alpha(int alpha);
  StripLayer& Add(int alpha);                        // + add: a second additive draw, white
  StripLayer& AddInColour(int alpha, StripColour c);  // + add in its own colour
  StripLayer& Also(int blend, int alpha);            // a further draw in the layer's colour
  StripLayer& Paint(StripColour c);
  StripLayer& FirstCopyOnly();
  StripLayer& Night();
  StripLayer& Bilinear();
  StripLayer& Rows(const double* tops, int count);
  // Copy i at base + trunc(SineWave(amplitude, frame - 4i, speed) - 2).
  StripLayer& Sway(double base, double amplitude, double speed);
  StripLayer& Outlined(int width);
};

// A layer of slot, cell (x, y, w, h), drawn w' x h' at top y; copies -2..2
// at the drawn width, blend 1 alpha 255, nearest, white.
StripLayer Strip(int slot, int srcX, int srcY, int srcW, int srcH, double width, double height, double y = 0);

// ---- anchors ----
// trunc(camX x p + drift).
int AnchorScaled(double p, double drift = 0);
// trunc((camX - from) / d) with a real divisor.
int AnchorOver(double d, int from = 0);

// ---- wraps (whole steps; each step truncates the running value) ----
int WrapUp(int x0, double w);                 // while x0 < w add w
int WrapInto(int x0, double w);               // into (0, w]
int WrapRange(int x0, double b, double s);    // into (b - s, b]
int WrapPlusMinus(int x0, double w);          // into [-w, w]
int WrapDown(int x0, double w);               // while x0 >= w subtract w

// The screen x of copy i.
int StripCopyX(const StripLayer& layer, int x0, int i);
// Draws every copy of the layer from anchor x0 (already wrapped).
void DrawStrip(const StripLayer& layer, int x0);
// For tests: when set, called with every layer DrawStrip draws and its anchor.
extern void (*stripWatch)(const StripLayer& layer, int x0);
// Selects a layer's cell (for painters that draw copies themselves).
void SelectStripCell(const StripLayer& layer);
// The night tint holds while the story is before chapter 3.
bool NightTintHolds();
// The heroine's room row, and the 64-pixel drop of the layers that shift
// in room row 4.
int RoomRow();
double RoomRowShift();
// The palette cell (x, 0) of slot 1 over the whole screen (-2, -2, 1284, 724).
void DrawPaletteCover(int paletteX, StripColour colour, int blend, int alpha);
