// The parallax strip painters: each draws one background's stack of strips,
// back to front, with its own fixed numbers.
#include <algorithm>
#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/timeline.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "world/background_painters.h"
#include "world/strip_layers.h"
#include "world/world.h"

namespace {

// The strip alpha of the curtains: (T x 2/13 + 150) with T the triangle wave.
double CurtainLevel() { return TriangleWave(frame, 1.0) * 2.0 / 13.0 + 150; }

// The row term of the ridge layers: (room row x 25) mod w, C's remainder.
int RowTerm(int w) { return ModInt(RoomRow() * 25, w); }

int Frame() { return frame; }

// An integer division of the camera, as the far layers measure it.
int CamDiv(int d, int from = 0) { return (camX - from) / d; }

}  // namespace

// WrapUp leaves the anchor at 1278 or more, so copy 0 may start beyond the left edge and the
// copies with negative indices fill the screen. An anchor raised to 1300 puts copy -1 at 22 and
// copy -2 at -1256. WrapUp never lowers an anchor, so one that is already larger stays as it is.
void DrawRidgeStrip() {
  DrawStrip(Strip(21, 222, 171, 426, 231, 1278, 693, TruncToInt(0.02 * camY) + 196).Copies(-3, 1).Blend(0, 255),
            WrapUp(AnchorScaled(0.02), 1278));
}

// Only the height follows heightScale. The width and the wrap both stay at 105, so the bars keep
// their spacing at any height.
void DrawTintedBars(double heightScale) {
  DrawStrip(Strip(74, 0, 0, 42, 360, 105, 742.5 * heightScale, -36).Copies(-2, 14).Paint(StripColour{true, 145, 207, 255, 1.2}),
            WrapUp(AnchorScaled(0.111), 105));
}

void DrawBarredSkyLayers() {
  DrawStrip(Strip(44, 0, 0, 32, 170, 1280, 720).Copies(0, 0), 0);
  // The strip wraps by 1089 but steps by 1210.
  DrawStrip(Strip(43, 485, 716, 605, 90, 1210, 180, 52).Step(1210), WrapUp(AnchorScaled(0.02), 1089));
  DrawTintedBars(1.0);
}

// Everything hangs on f, the top of the horizon band. The backdrop above is stretched down to the
// band's foot, the water fill starts at that foot, and the drifting strips are placed by their
// distance above it.
void DrawWaterHorizonLayers() {
  const int level = saveRecord.waterLevel;
  int f = 450;
  // With a level set, both branches follow the same slope, (camY + level) / 2 - 50. With camY
  // -600, level 700 gives f = 0. Level 500 starts at -50 and loses another 50, giving -100.
  if (level >= 1) {
    f = -camY < level ? TruncToInt((static_cast<double>(camY) + level) * 0.5 - 50) : -50;
    if (level < -camY) f = TruncToInt(f - (-static_cast<double>(camY) - level) * 0.5);
    // Holding f at -148 keeps the backdrop height f + 148.5 at 0.5. Without it the height would go
    // negative, and a negative size mirrors the picture.
    if (f < -148.5) f = -148;
  }
  DrawStrip(Strip(21, 604, 0, 61, 100, 1280, f + 148.5).Copies(0, 0), 0);
  // WrapDown only lowers an anchor, so a negative one passes unchanged and the copies up to 3 must
  // cover it. They end at x0 + 4884, which reaches the right edge of 1280 down to an anchor of
  // -3604.
  DrawStrip(Strip(21, 0, 170, 222, 27, 1221, 148.5, f).Copies(-2, 3), WrapDown(AnchorScaled(0.05), 1221));
  const int w = TruncToInt(f + 148.5);
  DrawStrip(Strip(21, 0, 197, 8, 8, 1280, 864, w).Copies(0, 0), 0);
  struct HorizonStrip {
    int srcY;
    double width, height;
    int top;
    double drift;
    int alpha;
  };
  // Sorted back to front: size, drift and alpha all grow down the table. The top is a distance
  // above the foot of the band. With f = 450 the foot is 598, so the first strip sits at 398 and
  // the last at -392.
  static const HorizonStrip kStrips[] = {{402, 760.5, 88.5, 200, 0.1, 150},
                                         {461, 1267.5, 147.5, 360, 0.234, 170},
                                         {461, -1774.5, 206.5, 550, 0.4, 190},
                                         {402, -2281.5, 265.5, 750, 0.6, 210},
                                         {402, 3371.55, 392.35, 990, 1.1, 230}};
  // The camera factor is the same 0.035 for all five, so only the drift term moves them against
  // each other. The wrap takes the absolute width because two of the widths are negative to mirror
  // the picture.
  for (const HorizonStrip& s : kStrips)
    DrawStrip(Strip(21, 10, s.srcY, 507, 59, s.width, s.height, w - s.top).Copies(-2, 3).Alpha(s.alpha),
              WrapPlusMinus(AnchorScaled(0.035, s.drift * Frame()), std::fabs(s.width)));
}

// The variant picks a column of slot 155 for three of the layers; the mirrored far layer uses the
// same cell for every variant. Camera factors rise from 0.02 to 1 for the slot 155 and backdrop
// layers, which gives the depth.
void DrawStreetLayers(int variant) {
  DrawStrip(Strip(43, 475, 714, 630, 91, 1890, 273, 275).Add(32), WrapUp(AnchorScaled(0.02), 1890));
  DrawStrip(Strip(43, 499, 0, 722, 203, 2888, 812, -15).Add(32), WrapUp(AnchorScaled(0.04), 2888));
  DrawStrip(Strip(155, 1280, 720, 1280, 360, -2560, 720).Step(2560).Offset(2560).Night().Add(16),
            WrapInto(AnchorScaled(0.09), 2560));
  DrawStrip(Strip(155, 1280 * variant, 720, 1280, 360, 2560, 720).Night(), WrapInto(AnchorScaled(0.15), 2560));
  // The wrap range is (-456, 912], exactly one step of 1368 long, so passing either end moves the
  // row by a whole copy and the picture does not jump.
  DrawStrip(Strip(43, 0, 0, 456, 82, -1368, 246, 375).Step(1368), WrapRange(AnchorScaled(0.6), 912, 1368));
  DrawPaletteCover(80, Rgb(172, 212, 252), 1, 92);
  DrawStrip(Strip(155, 3200 * variant, 0, 3200, 360, 6400, 720).Night(),
            WrapInto(TruncToInt((camX + 1280.0) * 0.925), 6400));
  // Entities of layer 10 are drawn between the last two pictures. They cover everything drawn so
  // far and are covered by the nearest picture, so this call must stay between the two strips.
  DrawEntityLayer(10);
  DrawStrip(Strip(155, 3200 * variant, 360, 3200, 360, 6400, 720).Night(), WrapInto(camX + 1280, 6400));
}

void DrawBg4Panorama(int variant) {
  DrawStrip(Strip(71, 640 * variant, 0, 640, 180, 2560, 720, RoomRowShift()).Night(), WrapUp(camX, 2560));
}

// Variant 1 repeats a narrow panel drawn 192 wide, the others one drawn 1280 wide. That is why the
// last copy differs: an anchor wrapped up to 383 with copies only up to 1 would end at 767, well
// short of the right edge.
void DrawLabPanels(int variant, int srcX) {
  const int w = variant == 1 ? 96 : 640;
  const int last = variant == 1 ? 32 : 1;
  const int x0 = WrapUp(camX, 2 * w);
  DrawStrip(Strip(104, srcX, 360 * variant, w, 360, 2 * w, 720, RoomRowShift()).Copies(-2, last), x0);
  // Variant 2 lays the picture from the next row of the sheet over the panel. It uses the same x0,
  // so the two stay aligned, and its alpha drops from 255 to 128 on one count of sFrame in four,
  // which makes it flicker.
  if (variant == 2)
    DrawStrip(Strip(104, srcX, 360 * variant + 360, w, 360, 2 * w, 720, RoomRowShift())
                  .Copies(-2, last)
                  .Blend(2, sFrame % 4 == 1 ? 128 : 255),
              x0);
}

// The 1280-pixel picture is cut into split columns, and col and row choose the cell. With split 2
// and scale 1, w is 640 and a copy is drawn 1280 wide. The divisor must not be 0 and scale must be
// above 0, because WrapUp adds the drawn width until the anchor reaches it.
void DrawPrprPanorama(int col, int row, int split, int mirror, double divisor, double brightness, double scale,
                      int offset) {
  if (split == 0) return;  // no picture is split into no parts
  const int w = 1280 / split;
  const double wide = w * 2 * scale;
  StripLayer layer = Strip(94, col * w, 360 * row, w, 360, wide * mirror, 720 * scale, RoomRowShift())
                         .Step(2 * scale * w)
                         .Paint(WhiteAt(brightness))
                         .Night();
  // Mirrored copies stand w further apart than the drawn width: 1920 instead of 1280 for split 2
  // at scale 1. The wrap below uses the width without the mirror sign, since adding a negative
  // width would never bring a low anchor up to it.
  if (mirror == -1) layer.extraStep = w;
  DrawStrip(layer, WrapUp(TruncToInt((offset + camX) / divisor), wide));
}

// At scale 5 this gives the 105 by 742.5 bars of DrawTintedBars, without their tint. The anchor is
// at least one width, so the last copy ends at 16 widths or more; that reaches 1280 from a scale
// of about 3.81 upward.
void DrawBarCurtain(double heightScale, int y, double scale) {
  DrawStrip(Strip(74, 0, 0, 42, 360, 21 * scale, 148.5 * scale * heightScale, y).Copies(-2, 14).Step(21 * scale),
            WrapUp(AnchorScaled(0.001), 21 * scale));
}

namespace {

// The step is half a pixel under the width. After truncation the copies lie 83 or 84 pixels apart
// (0, 83, 167, 250), so neighbours touch or overlap by one pixel and no gap shows.
StripLayer Rail(int top) {
  return Strip(74, 85, 0, 42, 7, 84, 11.55, top).Copies(-2, 13).Step(83.5).Bilinear();
}
// The curtain is built of 65 slices, each 21 wide. The sway reads the wave four frames later for
// each copy index, so neighbouring slices differ slightly in height and the whole row ripples
// instead of moving as one piece.
StripLayer Curtain(int base, double amplitude, double speed, int alpha) {
  return Strip(74, 42, 0, 42, 74, 21, 244.2).Copies(-3, 61).Blend(11, alpha).Sway(base, amplitude, speed);
}

}  // namespace

// The rail goes first, 8 pixels above the curtain, and the curtain is drawn over it. With level 1
// and y 0, b is 595, the rail is at 587 and the curtain sways about 595.
void DrawRailAndCurtain(double level, int y) {
  const int b = TruncToInt(100 * level + 495);
  DrawStrip(Rail(y + b - 8), WrapUp(AnchorScaled(0.003), 84));
  DrawStrip(Curtain(y + b, 3, 3.0, TruncToInt(CurtainLevel())), WrapUp(AnchorScaled(0.002), 21));
}

// Draws four ridges upright, then the same four upside down below them. Both passes share one
// table and one anchor formula, so a reflection stays under its ridge as the camera moves.
void DrawReflectedRidges(double level, int y, double scale) {
  const double t = 100 * level;
  struct Ridge {
    int slot, srcX, srcY, srcW, srcH;
    double width, k2;
    // The k2 factor stretches the height only, and p is the camera factor, which rises from 0.005
    // to 0.03 so that later ridges pass faster.
    double p;
    int first, last;
    double step;  // 0: the width
    double offset;
    // Serves as a marker and as a modulus: 825 and 722 pick out the two ridges that shift with the
    // room row, and 0 leaves the ridge alone. A row other than these two values would get no
    // offset at all.
    int rowTermW;
    // The share of y a ridge follows, from 0.6 at the back to 0.9 in front, so a change of y
    // spreads the ridges apart; c is the fixed base of the top.
    double k;
    int c;
    bool coloured;
  };
  const Ridge ridges[] = {
      {43, 485, 716, 605, 90, 1028.5 * scale, 1.7, 0.005, -2, 3, 605, 0, 0, 0.6, 352, false},
      {75, 499, 219, 825, 310, 825 * scale, 1, 0.01, -2, 2, 0, -25, 825, 0.7, 224, true},
      {75, 499, 535, 722, 159, 722 * scale, 1, 0.02, -3, 1, 0, -45, 722, 0.8, 344, true},
      {75, 499, 0, 722, 188, 722 * scale, 1, 0.03, -2, 2, 0, 0, 0, 0.9, 320, true},
  };
  // All upright ridges come before any reflection, so the reflections lie over them. Swapping the
  // two loops would let a nearer upright ridge cover the reflection of a farther one.
  for (int pass = 0; pass < 2; ++pass) {
    for (int n = 0; n < 4; ++n) {
      const Ridge& r = ridges[n];
      const double h = r.srcH * r.k2 * scale;
      const int upright = TruncToInt(t + r.k * y) + r.c;
      // With level 1, scale 1 and y 0, the second ridge is 310 high with its top at 324. The
      // mirrored one is placed at 324 + 620 = 944, and 944 less 310 is 634, the foot of the
      // upright one. The y share is counted twice here, so a reflection moves twice as far as its
      // ridge.
      const double top = pass == 0 ? upright : TruncToInt(r.k * y + 2 * h + TruncToInt(t + r.k * y)) + r.c;
      StripLayer layer = Strip(r.slot, r.srcX, r.srcY, r.srcW, r.srcH, r.width, pass == 0 ? h : -h, top)
                             .Copies(r.first, r.last)
                             .Step(r.step != 0 ? r.step : r.width);
      // The row term moves the copies by the heroine's room row: subtracted
      // from the second layer, added to the third.
      if (r.rowTermW == 825) layer.Offset(r.offset - RowTerm(825));
      if (r.rowTermW == 722) layer.Offset(r.offset + RowTerm(722));
      const int addAlpha = pass == 0 ? 90 : 180;
      if (r.coloured)
        layer.Paint(Rgb(226, 249, 247)).AddInColour(addAlpha, Rgb(0, pass == 0 ? 149 : 199, 247)).Bilinear();
      else
        layer.Add(addAlpha);
      // The first ridge has a fixed step of 605 but a width of 1028.5 x scale, so the copies
      // overlap. It wraps by half its width, which at scale 1.155 is about 594, near one step; the
      // other ridges step and wrap by their full width.
      const double wrap = n == 0 ? r.width / 2 : r.width;
      DrawStrip(layer, WrapUp(AnchorScaled(r.p), wrap));
    }
  }
}

// Any skip other than 0 draws nothing. Up to room time 950 the scene rests at b = 85; after that b
// grows with the square of the time and reaches about 575 at 1650. The bars follow a quarter of b
// and the ridges all of it, so the ridges sink much faster.
void DrawSinkingRidges(int skip) {
  if (skip != 0) return;
  const int t = roomTime;
  const int b = t <= 950 ? 85 : TruncToInt((t - 950.0) * (t - 950.0) * 0.001 + 85);
  DrawBarCurtain(1.0, TruncToInt(0.25 * b - 121.6), 5.5);
  DrawReflectedRidges(1.0, TruncToInt(b - 86.4), 1.155);
  // The cover fades in and out: 9 at time 1651, 252 at 1678, full 255 from 1679 to 1710, 246 at
  // 1711 and 0 again from 1739. The sums are done in long long so that 9 x t cannot overflow.
  long long c = 0;
  if (t > 1650 && t <= 1710) c = std::min(255LL, 9LL * t - 14850);
  if (t > 1710) c = std::max(0LL, 15645 - 9LL * t);
  if (c > 0) {
    // The same alpha is laid on twice, in blend 1 and then in blend 2.
    DrawPaletteCover(80, StripColour{}, 1, static_cast<int>(c));
    DrawPaletteCover(80, StripColour{}, 2, static_cast<int>(c));
  }
}

void DrawBg4Band(int variant) {
  DrawStrip(Strip(71, 320 * variant, 180, 320, 180, 1280, 720, RoomRowShift()), WrapUp(camX, 1280));
}

void DrawBg4BandWithLamp(int variant) {
  StripLayer band = Strip(71, 320 * variant, 180, 320, 180, 1280, 720, RoomRowShift());
  if (saveRecord.chapter > 2) band.Add(214);
  DrawStrip(band, WrapUp(camX, 1280));
  const int row = RoomRow();
  // Room rows 3, 4 and 5 have their own lamp pictures and every other row takes k = 13. The source
  // x is 31k + 93, so row 3 reads from 589 and the default from 496.
  const int k = row == 3 ? 16 : row == 4 ? 15 : row == 5 ? 14 : 13;
  SelectSpriteSource(31 * k + 93, 155, 31, 31, 5);
  // The lamp has a fixed screen x and does not follow camX. It is staged after the band so that it
  // lies on top of it.
  StageSprite(554.1125541125541, RoomRowShift() + 403.2, 124, 124, 0, 0, 1, 215, 1, 1);
  DrawStagedSprite(1, 1);
}

void DrawBg1Picture(int blue) {
  StripLayer layer = Strip(23, 0, 0, 640, 360, 1280, 720);
  if (blue == 1) layer.Paint(Rgb(0, 32, 224));
  DrawStrip(layer, WrapUp(camX, 1280));
}

void DrawBg1FarPicture() {
  DrawStrip(Strip(23, 1059, 1696, 640, 360, 1280, 720), WrapUp(AnchorScaled(0.94), 1280));
}

namespace {

// Each copy is two degrees further along the wave than its left neighbour, and tops stay between
// 116 and 316. The 1280 only shifts the phase: copy 0 at frame 0 takes 2560 degrees, the same as
// 40, and lands at 280.
int RainNearY(const StripLayer&, int i) {
  const int turn = TruncToInt(i + 0.8 * frame + 1280);
  return TruncToInt(100 * std::sin(DegToRad(2.0 * turn))) + 216;
}
int RainFarY(const StripLayer&, int j) {
  // Here the tops stay between 141 and 291. The index is widened to double before frame is added,
  // so the sum cannot overflow an int.
  return TruncToInt(75 * std::sin(DegToRad(3.0 * (static_cast<double>(j) + frame)))) + 216;
}

}  // namespace

// Both rows are a little brighter on every third frame, which makes the rain shimmer. The anchors
// grow with frame as well as the camera, so they are wrapped both ways into (0, 24].
void DrawRainStreaks() {
  const bool third = frame % 3 == 0;
  StripLayer nearRow = Strip(44, 32, 0, 12, 172, 24, 344).Copies(-2, 60).Paint(WhiteAt(third ? 0.55 : 0.5));
  nearRow.copyY = RainNearY;
  DrawStrip(nearRow, WrapInto(AnchorScaled(0.25, 0.1 * frame), 24));
  StripLayer farRow = Strip(44, 32, 0, 8, 172, 24, 516).Copies(-2, 60).Paint(WhiteAt(third ? 0.85 : 0.8));
  farRow.copyY = RainFarY;
  DrawStrip(farRow, WrapInto(AnchorScaled(0.05, 0.3 * frame), 24));
}

// The first strip fills the width and stands still; the rest move at factors rising from 0.025 to
// 1. The two hill layers take the room row with opposite signs: in row 2 the offsets are -75 and
// 5.
void DrawBg2Layers() {
  DrawStrip(Strip(43, 463, 0, 29, 230, 1280, 525).Copies(0, 0), 0);
  DrawStrip(Strip(43, 0, 0, 456, 82, 1254, 225.5, 245).Paint(Rgb(217, 167, 121)).Bilinear(),
            WrapUp(AnchorScaled(0.025), 1254));
  DrawStrip(Strip(43, 499, 219, 825, 310, 1237.5, 465, 15).Offset(-25 - RowTerm(825)).Paint(WhiteAt(0.95)).Bilinear(),
            WrapUp(AnchorScaled(0.05), 1237.5));
  // The offset can push the copies right, so an extra one is kept at the left. With anchor 2500
  // and room row 10 the offset is 205: copy -2 starts at 178 and only copy -3, at -1085, covers
  // the left edge.
  DrawStrip(Strip(43, 499, 535, 722, 174, 1263.5, 304.5, 165)
                .Copies(-3, 1)
                .Offset(RowTerm(722) - 45)
                .Paint(WhiteAt(0.975))
                .Bilinear(),
            WrapUp(AnchorScaled(0.1), 1263.5));
  DrawStrip(Strip(43, 499, 0, 722, 203, 1444, 406, 85), WrapUp(AnchorScaled(0.15), 1444));
  DrawStrip(Strip(43, 0, 0, 456, 82, 1368, 246, 325).Paint(WhiteAt(0.75)), WrapUp(AnchorScaled(0.925), 1368));
  DrawStrip(Strip(43, 0, 0, 456, 82, -912, 164, 435), WrapUp(camX, 912));
  static const double kPostRows[] = {589, 622, 646.057};
  DrawStrip(Strip(43, 0, 82, 80, 33, 160, 66).Copies(-2, 6).Rows(kPostRows, 3), WrapUp(camX, 160));
}

// Depends on beachO, which DrawBeachLayers sets: the larger it is, the fainter the shafts. With a
// level of 150 the alpha is 18 at beachO 0 and 3 at 0.8. A value above 0 for option (3, 0) turns
// the shafts off.
void DrawLightShafts() {
  if (GetOption(3, 0) > 0) return;
  const double f = 1 - beachO;
  const int a = saveRecord.backgroundId == 109 ? -96 : 0;
  const double level = TriangleWave(frame, 1.0) * 2.0 / 19.0 + 150;
  for (int srcX : {42, 84}) {
    // Each copy is 882 wide but stepped by only 21, so up to eleven copies of each cell overlap at
    // one point. That is why the single alphas are so low.
    DrawStrip(Strip(74, srcX, 0, 42, 74, 882, 976.8)
                  .Copies(-2, 8)
                  .Step(21)
                  .Sway(485 + a, 4, 1.7)
                  .Alpha(TruncToInt(level * 0.125 * f))
                  .Add(TruncToInt(f * level * 0.02)),
              WrapUp(AnchorScaled(0.002), 21));
  }
}

void DrawLowCurtain() {
  DrawStrip(Strip(74, 42, 0, 42, 74, 21, 244.2).Copies(-3, 122).Sway(687, 6, 1.7).Alpha(115).Add(35),
            WrapUp(AnchorScaled(0.002), 21));
}

void DrawGlowBand(double heightScale, double parallax) {
  StripLayer band = Strip(21, 0, 523, 510, 86, 2040, 283.8 * heightScale, 9).Copies(-2, 3).Alpha(120).Add(50);
  // Set on the first draw alone, so the additive second draw keeps its own sampling.
  band.draws[0].nearest = 0;
  // The band drifts right with time: it wraps both ways so that it never
  // leaves the screen however long the room is shown.
  DrawStrip(band, WrapInto(AnchorScaled(0.181 * parallax, 0.128 * frame), 2040));
}

// The anchor is computed exactly as for the upper and lower rows in DrawCaveLayers, and the upper
// row has the same place and size, so the red version lines up with it for the same srcX.
void DrawCaveRows(int alpha, int srcX) {
  const int x0 = WrapInto(CamDiv(15, 1280), 492);
  const StripColour red{true, 144, 26, 43, 0.8};
  DrawStrip(Strip(160, srcX, 0, 164, 80, 492, 240, -92.4).Copies(-2, 18).Paint(red).Alpha(alpha), x0);
  DrawStrip(Strip(160, srcX, 0, 164, 80, -492, -240, 720).Copies(-2, 18).Step(492).Offset(492).Paint(red).Alpha(alpha),
            x0);
}

// srcX does more than choose the cell: below 1 it selects the plain cave, with a dark blue wall, a
// smaller middle layer and an extra pulsing layer. Otherwise the wall is light brown and the final
// cover is laid on twice.
void DrawCaveLayers(int alpha, int srcX) {
  const bool plain = srcX < 1;
  // The tops are 166 apart, the height of one tile, so the wall has neither gaps nor overlaps from
  // -166 down to 1660.
  static const double kWallRows[] = {-166, 0, 166, 332, 498, 664, 830, 996, 1162, 1328, 1494};
  DrawStrip(Strip(142, 0, 0, 120, 166, 120, 166)
                .Copies(-2, 14)
                .Rows(kWallRows, 11)
                .Paint(plain ? StripColour{true, 200, 200, 255, 0.2} : Rgb(235, 196, 152))
                .Alpha(alpha),
            WrapInto(CamDiv(50), 120));
  const double s = plain ? 2 : 2.5;
  DrawStrip(Strip(160, srcX, 112, 328, 164, 328 * s, 164 * s, 92.8).Copies(-2, 18).Alpha(alpha),
            WrapInto(CamDiv(25, 1280), 328 * s));
  // The 35 added to the wave equals its amplitude, which keeps the additive alpha from going below
  // 0; its peak is 70 x 2 / 3, truncated to 46.
  if (plain)
    DrawStrip(Strip(160, srcX + 164, 0, 148, 203, 148, 203, 410)
                  .Copies(-2, 8)
                  .Add(TruncToInt((SineWave(35, frame, 1.0) + 35) * 2 / 3)),
              WrapInto(CamDiv(20) + frame / 2, 148));
  const int x0 = WrapInto(CamDiv(15, 1280), 492);
  DrawStrip(Strip(160, srcX, 0, 164, 80, 492, 240, -92.4).Copies(-2, 18).Paint(WhiteAt(0.8)).Alpha(alpha), x0);
  DrawStrip(Strip(160, srcX, 0, 164, 80, -492, -240, 693.2)
                .Copies(-2, 18)
                .Step(492)
                .Offset(492)
                .Paint(WhiteAt(0.8))
                .Alpha(alpha),
            x0);
  // The additive alpha is an integer division: 255 gives 10, and below 25 the second draw has
  // alpha 0.
  DrawStrip(Strip(160, srcX, 0, 164, 80, 492, -240, 749.2).Copies(-2, 18).Alpha(alpha).Add(alpha / 25),
            WrapInto(AnchorOver(5.66, 1280), 492));
  DrawPaletteCover(64, StripColour{}, 1, 82);
  if (srcX >= 1) DrawPaletteCover(64, StripColour{}, 1, 82);
}

// The alpha reaches every layer, so the whole scene can be faded together. Variant 0 adds a second
// mirrored row and variant 1 three nearer layers; any other value stops after the shared four.
void DrawMoonLayers(int alpha, int variant) {
  DrawStrip(Strip(148, 1280, 720, 38, 360, 114, 720).Copies(-2, 18).Alpha(alpha), WrapInto(CamDiv(62, 1280), 114));
  DrawStrip(Strip(148, 0, 0, 2240, 720, 1456, 468).Copies(-2, 4).Blend(2, alpha), WrapInto(CamDiv(48, 1280), 1456));
  DrawStrip(Strip(148, 0, 720, 1280, 720, 960, 540, 128).Copies(-2, 4).Paint(WhiteAt(0.8)).Alpha(TruncToInt(0.8 * alpha)),
            WrapInto(TruncToInt(CamDiv(24, 1280) + 0.66 * frame), 960));
  // The sum is taken in long long so that frame plus the camera term cannot overflow. The offset
  // of 960 places copy 0 of the mirrored layer at x0 + 960 and copy -1 at x0.
  const int x4 = WrapInto(static_cast<int>(static_cast<long long>(frame) + CamDiv(18, 1280)), 960);
  StripLayer mirrored = Strip(148, 0, 720, 1280, 720, -960, 540, 192).Copies(-2, 4).Step(960).Offset(960).Alpha(alpha);
  DrawStrip(mirrored, x4);
  if (variant == 0) {
    mirrored.y = 384;
    DrawStrip(mirrored, x4);
  }
  if (variant == 1) {
    DrawStrip(Strip(148, 0, 1440, 552, 192, 828, 288, 304).Copies(-2, 4).Paint(WhiteAt(0.73)).Alpha(alpha),
              WrapInto(TruncToInt((camX - 1280.0) * 0.4), 828));
    DrawStrip(Strip(148, 0, 1440, 552, 192, -966, 336, 329.6).Copies(-2, 4).Step(966).Offset(966).Alpha(alpha),
              WrapInto(CamDiv(2, 1280), 966));
    DrawStrip(Strip(148, 1280, 1440, 750, 233, 1875, 582.5, 196).Copies(-2, 4).Alpha(alpha),
              WrapInto(TruncToInt((camX - 1280.0) * 2 / 3), 1875));
  }
}

void DrawBeachLayers() {
  // beachO is shared state that DrawLightShafts also reads. It is 0.5 at camX -1950 and stops at
  // 0.8 from -1320 on. Further left than -2999 it is not written and keeps its last value.
  if (camX >= -2999) beachO = std::min(0.8, (camX + 3000) / 2100.0);
  const double y = saveRecord.backgroundId == 109 ? -96 : 0;
  const int x0 = WrapInto(AnchorOver(42.5, 1280), 1428);
  DrawStrip(Strip(191, 0, 0, 476, 245, 1428, 735, y).Copies(-2, 4), x0);
  // Laid over the first picture at the same anchor, so a rising beachO blends one into the other
  // in place. At the limit of 0.8 the alpha is 204.
  DrawStrip(Strip(191, 476, 0, 476, 245, 1428, 735, y).Copies(-2, 4).Alpha(TruncToInt(255 * beachO)), x0);
  DrawStrip(Strip(191, 952, 0, 476, 245, 952, 490, y).Copies(-2, 4), WrapInto(AnchorOver(37.5, 1280), 952));
}

namespace {

// One far layer of the forests: anchor trunc((camX - 1280) / D) into (0, W]
// with W the drawn width; a mirrored layer is drawn at x0 + W i + W.
struct ForestRow {
  int slot, srcX, srcY, srcW, srcH;
  // A brightness of 0 means that no colour is set, not that the row is black.
  double width, height, y, divisor, brightness;
};
// The order is both the drawing order and an index: DrawForestRow treats row 6 specially, and the
// forest town draws rows 0 to 3 by number. Inserting a row means changing those numbers too.
constexpr ForestRow kForestRows[] = {
    {180, 0, 407, 475, 184, 950, 368, 0, 42.5, 0},         {180, 0, 232, 624, 157, -1248, 314, 227.6, 29.5, 0.8},
    {180, 0, 232, 624, 157, 1248, 314, 266, 22.5, 0},      {180, 0, 0, 640, 198, 640, 198, 350, 15.5, 0.8},
    {180, 0, 0, 640, 198, -640, 198, 414, 12.5, 0},        {180, 0, 681, 246, 81, -492, 162, 64, 10.5, 0.6},
    {109, 0, 842, 1117, 393, 2792.5, 982.5, 64, 9.5, 0.66}, {180, 0, 681, 246, 81, 492, 162, 32, 8.5, 0.8},
    {180, 0, 681, 246, 81, -492, 162, 0, 6.5, 0},          {180, 0, 624, 640, 55, 1280, 110, 496, 7.5, 0.8},
    {180, 0, 624, 640, 55, -1280, 110, 539, 5.5, 0},
};

// The top comes from the caller and not from the table, so that the forest town can reuse rows at
// other heights.
void DrawForestRow(int n, double y) {
  const ForestRow& r = kForestRows[n];
  const double w = std::fabs(r.width);
  StripLayer layer = Strip(r.slot, r.srcX, r.srcY, r.srcW, r.srcH, r.width, r.height, y).Copies(-2, 4);
  if (r.brightness > 0) layer.Paint(WhiteAt(r.brightness));
  if (r.width < 0) layer.Step(w).Offset(w);
  const int anchor = AnchorOver(r.divisor, 1280);
  if (n == 6) {
    // The near hill: wrapped up only, its first copy alone dimmed.
    layer.Copies(-3, 3).FirstCopyOnly();
    DrawStrip(layer, WrapUp(anchor, w));
    return;
  }
  DrawStrip(layer, WrapInto(anchor, w));
}

}  // namespace

void DrawForestLayers() {
  for (int n = 0; n < 11; ++n) DrawForestRow(n, kForestRows[n].y);
  DrawStrip(Strip(180, 478, 407, 41, 101, 1284, 1202.4, -2).Copies(0, 0).Blend(2, 100), -2);
}

void DrawCrystalCaveLayers(int alpha) {
  DrawStrip(Strip(144, 0, 780, 1440, 431, 1800, 538.75).Copies(-2, 4).Alpha(alpha / 2),
            WrapInto(CamDiv(24, 1280), 1800));
  // These two anchors round down, not toward zero.
  DrawStrip(Strip(144, 0, 230, 1440, 555, 1627.2, 627.15).Copies(-2, 4).Alpha(alpha / 2),
            WrapInto(TruncToInt(std::floor((camX - 2560) / 16.0)), 1627.2));
  // Each copy is made of three pieces with two source cells: the picture at 384 to 584, a copy
  // flipped both ways above it, and the picture's last pixel line stretched from 584 to 776 to
  // fill the space below. The cell must be selected again inside the loop because the last piece
  // changes it.
  const int x0 = WrapInto(TruncToInt(std::floor(camX / 8.0)), 1920);
  for (int i = -1; i <= 1; ++i) {
    const int x = x0 + 1920 * i;
    SelectSpriteSource(0, 0, 960, 100, 144);
    StageSprite(x, 384, 1920, 200, 0, 0, 1, alpha, 1, 1);
    DrawStagedSprite(1, 1);
    StageSprite(x + 1920, 200, -1920, -200, 0, 0, 1, alpha, 1, 1);
    DrawStagedSprite(1, 1);
    SelectSpriteSource(0, 99, 960, 1, 144);
    StageSprite(x, 584, 1920, 192, 0, 0, 1, alpha, 1, 1);
    DrawStagedSprite(1, 1);
  }
  // PosMod keeps the index within 0 to 699, so the colour runs through the table about once every
  // 583 frames.
  const double* glow = rainbowTable[PosMod(TruncToInt(1.2 * frame), 700)];
  DrawStrip(Strip(21, 665, 0, 10, 39, 1320, -480, 720)
                .Copies(0, 0)
                .Paint(StripColour{true, static_cast<int>(glow[0]), static_cast<int>(glow[1]),
                                   static_cast<int>(glow[2]), 0.8})
                .Alpha(125),
            -20);
}

void DrawBg1Layers() {
  DrawStrip(Strip(23, 681, 0, 40, 360, 80, 720).Copies(-2, 30).Step(40), WrapUp(CamDiv(55), 40));
  // The step is one and a half widths, which leaves gaps of half a picture. The wrap range
  // (-270.5, 541] is one step long, so a wrap moves the row by a whole copy. Subtracting the frame
  // term makes it drift left.
  DrawStrip(Strip(23, 721, 0, 541, 67, 541, 67, 318).Copies(-2, 3).Step(811.5).Blend(2, 255),
            WrapRange(TruncToInt(CamDiv(42) - frame / 11.2), 541, 811.5));
  DrawStrip(Strip(74, 682, 293, 530, 94, 1590, 282, 144).Copies(-2, 4).Offset(-640), WrapInto(CamDiv(30), 1590));
  DrawStrip(Strip(74, 1076, 0, 148, 203, 296, 406, 384).Copies(-2, 4).Add(TruncToInt(SineWave(35, frame, 1.0) + 45)),
            WrapInto(CamDiv(12) - frame / 4, 296));
  DrawStrip(Strip(23, 721, 200, 464, 158, -928, 316, 338).Copies(-3, 3).Paint(Rgb(0, 64, 160)).AddInColour(
                200, Rgb(0, 64, 160)),
            WrapUp(CamDiv(12), 928));
  const int x0 = WrapUp(CamDiv(8), 928);
  DrawStrip(Strip(23, 721, 200, 464, 198, 928, 396, 445).Copies(-3, 3), x0);
  DrawStrip(Strip(23, 721, 200, 464, 198, 928, 396, 381).Copies(-3, 3), x0);
}

// Wrapped into (0, 80], the columns need copies up to 15 to reach the right
// edge: up to 14 they would end as far as 80 pixels short of it.
void DrawBg1Columns() {
  DrawStrip(Strip(23, 641, 0, 40, 360, 80, 720).Copies(-2, 15).Add(25), WrapInto(AnchorOver(45.5), 80));
}

namespace {

// The three near layers of the park (the second one wide, the others at
// the 1745.55 step): placed and wrapped.
struct NearLayer {
  StripLayer layer;
  int x0;
};
NearLayer ParkNearLayer(int slot, int n, double y) {
  switch (n) {
    case 0:
      return {Strip(slot, 0, 1581, 1293, 197, 1939.5, 295.5, y).Copies(-3, 3).Step(1745.55),
              WrapUp(AnchorOver(1.08), 1745.55)};
    case 1:
      return {Strip(slot, 0, 842, 1117, 393, 2234, 786, y).Copies(-3, 3), WrapUp(camX, 2234)};
    default:
      return {Strip(slot, 0, 1409, 1293, 151, 1939.5, 226.5, y).Copies(-3, 3).Step(1745.55), WrapUp(camX, 1745.55)};
  }
}

}  // namespace

// Variant 2 enlarges the three far layers. Only variant 0 goes on to the near layers and the last
// additive strip.
void DrawParkLayers(int variant) {
  const double o = variant == 2 ? 1.0 : 0.75;
  DrawStrip(Strip(90, 0, 0, 2560, 716, 2560 * o, 716 * o).Copies(-2, 32), WrapInto(AnchorOver(47.5), 2560 * o));
  const double u = variant == 2 ? 2 : 1;
  DrawStrip(Strip(109, 0, 273, 552, 141, 552 * u, 141 * u, 240).Copies(-2, 3).Add(25),
            WrapInto(AnchorOver(27.5), 552 * u));
  const double v = variant == 2 ? 1.75 : 1;
  DrawStrip(Strip(109, 0, 0, 1224, 244, 1224 * v, 244 * v, 368).Copies(-2, 3).Add(25),
            WrapInto(AnchorOver(17.5), 1224 * v));
  if (variant != 0) return;
  static const double kNearY[] = {-64, 64, -32};
  for (int n = 0; n < 3; ++n) {
    NearLayer near = ParkNearLayer(109, n, kNearY[n]);
    if (n == 1) near.layer.Paint(WhiteAt(0.66)).FirstCopyOnly();
    DrawStrip(near.layer, near.x0);
  }
  DrawStrip(Strip(109, 0, 445, 1313, 177, 1313, 177, 416).Copies(-2, 3).Offset(-128).Add(25), WrapInto(camX, 1313));
}

void DrawBlueParkLayers() {
  static const double kNearY[] = {-64, 64, -32};
  for (int n = 0; n < 3; ++n) {
    NearLayer near = ParkNearLayer(109, n, kNearY[n]);
    // Layer 1 ends up with three draws and the others with four. Four is all that the draws array
    // holds, so no further draw can be added here.
    near.layer.Paint(Rgb(0, 0, 255)).Also(13, 255);
    if (n != 1) near.layer.Also(13, 255);
    near.layer.Also(13, 155);
    DrawStrip(near.layer, near.x0);
  }
}

namespace {

// The light shafts of the halls: slot 21's beam, anchor trunc(camX / 34.5).
void DrawHallShafts(double width, double height, int last, StripColour colour, int alpha) {
  DrawStrip(Strip(21, 665, 0, 12, 73, width, height).Copies(-2, last).Paint(colour).Blend(2, alpha),
            WrapInto(AnchorOver(34.5), width));
}

// A veil of slot 128: every copy goes through the sprite filter (which makes
// the sprite buffer again) and is drawn from it.
void DrawVeil(StripLayer layer, int x0) {
  // Replaces whatever copies and blend the caller set; only the cell, size and top are taken from
  // the layer. The alpha swings around 200 by 40.
  layer.Copies(-1, 2).Blend(2, TruncToInt(SineWave(40, frame, 1.5) + 200)).Bilinear();
  SelectStripCell(layer);
  for (int i = layer.first; i <= layer.last; ++i) {
    StageSprite(StripCopyX(layer, x0, i), layer.y, layer.width, layer.height, 0, 0, layer.draws[0].blend,
                layer.draws[0].alpha, layer.draws[0].nearest, 1);
    // Must stand between staging and drawing, which is why the veil cannot go through DrawStrip.
    // For a frame count of 0 or more, the fourth value runs from -180 to 179 and starts over about
    // every 554 frames.
    ApplySpriteFilter(0, 4, 0, ModInt(TruncToInt(0.65 * frame), 360) - 180, 0, 0, 0);
    DrawStagedSprite(0, 1);
  }
}

}  // namespace

// Variant 1 lowers the slot 21 layers by 172, the columns by one and a half times that, and adds
// tints, blue beams and a veil. The first three layers drift faster as their divisors fall, from
// about 0.36 to 0.65 pixels per frame.
void DrawBg1HallLayers(int variant) {
  const int o = variant == 1 ? 172 : 0;
  DrawStrip(Strip(23, 1210, 363, 605, 400, 1210, 800).Copies(-2, 3),
            WrapInto(TruncToInt(frame / 2.78125 + camX / 44.5), 1210));
  DrawStrip(Strip(23, 605, 363, 605, 400, 1210, 800).Copies(-2, 3),
            WrapInto(TruncToInt(frame / 2.15625 + camX / 34.5), 1210));
  DrawStrip(Strip(23, 0, 363, 605, 400, 1210, 800).Copies(-2, 3),
            WrapInto(TruncToInt(frame / 1.53125 + camX / 24.5), 1210));
  DrawStrip(Strip(21, 307, 622, 223, 50, 669, 150, o + 240).Copies(-2, 3).Step(1204.2).Alpha(128),
            WrapRange(AnchorOver(34.5), 669, 1204.2));
  DrawStrip(Strip(21, 0, 569, 280, 130, 560, 260, o + 272).Copies(-2, 3), WrapInto(AnchorOver(24.5), 560));
  DrawStrip(Strip(21, 280, 631, 27, 123, 54, 246, TruncToInt(1.5 * o + 528)).Copies(-2, 23),
            WrapInto(AnchorOver(17.5), 54));
  DrawHallShafts(60, 365, 22, StripColour{true, 0, 205, 255, 0.8}, 200);
  if (variant != 1) return;
  DrawPaletteCover(80, StripColour{true, 255, 255, 0, 0.4}, 3, 155);
  DrawPaletteCover(64, StripColour{}, 11, 140);
  DrawHallShafts(102, 620.5, 12, Rgb(0, 0, 255), 100);
  DrawStrip(Strip(21, 665, 0, 12, 73, 1280, -324, 720).Copies(0, 0).Paint(Rgb(0, 0, 255)).Blend(2, frame % 4 == 0 ? 68 : 60),
            0);
  DrawVeil(Strip(128, 0, 0, 632, 352, 1106, 616, -32),
           WrapInto(TruncToInt(frame / 7.5 + camX / 120), 1106));
}

void DrawRainbowVeil() {
  // Moves 11 pixels in 120 frames. The product is taken in long long because frame x 11 could
  // overflow an int, and the clamp below brings the sum back into range before it is narrowed.
  const long long drift = static_cast<long long>(frame) * 11 / 120 + camX / 120;
  DrawVeil(Strip(128, 0, 0, 632, 352, 2370, 1320, -32),
           WrapInto(static_cast<int>(std::clamp(drift, -2147483647LL, 2147483647LL)), 2370));
}

void DrawBg0AndBg1Layers() {
  // Effect layer 9 is drawn first, so all the strips lie over it.
  DrawEffectLayer(9);
  DrawStrip(Strip(21, 222, 113, 248, 150, 496, 300, 131).Copies(-2, 3).Paint(WhiteAt(0.6)),
            WrapInto(AnchorOver(32.5), 496));
  DrawStrip(Strip(21, 222, 113, 248, 150, 496, 300, 208).Copies(-2, 3), WrapInto(AnchorOver(24.5), 496));
  DrawHallShafts(60, 365, 22, StripColour{true, 0, 205, 255, 0.8}, 200);
  DrawStrip(Strip(23, 721, 200, 464, 158, -928, 316, 381).Copies(-3, 3).Paint(WhiteAt(0.6)), WrapUp(CamDiv(13), 928));
  DrawStrip(Strip(23, 721, 200, 464, 198, 928, 396, 424).Copies(-3, 3).Paint(WhiteAt(0.7)), WrapUp(CamDiv(9), 928));
}

void DrawBg5Layers(int variant) {
  DrawStrip(Strip(74, 190, 313, 196, 257, 392, 514).Copies(-2, 3).Add(25),
            WrapInto(TruncToInt(frame / 11.125 + camX / 44.5), 392));
  DrawStrip(Strip(74, 9, 685, 1098, 149, 2196, 298, 52).Copies(-2, 3).Alpha(200),
            WrapInto(TruncToInt(frame / 7.5 + CamDiv(30)), 2196));
  // The step is two and a half widths, leaving 1116 empty pixels between copies; the wrap uses the
  // step for the same reason.
  DrawStrip(Strip(74, 389, 486, 372, 55, 744, 110, 248).Copies(-2, 3).Step(1860), WrapUp(AnchorOver(18.33), 1860));
  DrawStrip(Strip(74, 42, 467, 148, 203, 296, 406, 352).Copies(-2, 4).Add(TruncToInt(SineWave(35, frame, 1.0) + 45)),
            WrapInto(TruncToInt(frame / 3.125 + CamDiv(10)), 296));
  if (variant != 0) return;
  for (int n = 0; n < 3; ++n) {
    NearLayer near = ParkNearLayer(74, n, 0);
    DrawStrip(near.layer, near.x0);
  }
}

void DrawFireBand() {
  DrawStrip(Strip(93, 0, 0, 248, 115, 496, 230, 352).Copies(-1, 2), WrapInto(AnchorOver(22), 496));
}

void DrawRainbowGlow() {
  DrawStrip(Strip(128, 632, 0, 632, 352, 1011.2, 563.2, -32)
                .Copies(-1, 2)
                .Blend(2, TruncToInt((SineWave(50, frame, 1.5) + 100) * 0.8))
                .Bilinear(),
            WrapInto(TruncToInt(0.12 * frame + CamDiv(50)), 1011.2));
}

void DrawRainbowGlow2() { DrawRainbowGlow(); }

namespace {

// Layers 2 to 4 of the forest town: the forest's rows higher up.
void DrawForestTownMiddle() {
  // All three rows are raised by the same 102 pixels (227.6 to 125.6, 266 to 164, 350 to 248), so
  // they keep their places relative to each other.
  DrawForestRow(1, 125.6);
  DrawForestRow(2, 164);
  DrawForestRow(3, 248);
}

}  // namespace

void DrawForestTownLayers() {
  DrawForestRow(0, kForestRows[0].y);
  DrawForestTownMiddle();
  // The step is 1.6 times the width, so there are gaps. WrapRange takes the width as its upper end
  // and the step as its length, giving (-125.01, 208.35].
  DrawStrip(Strip(198, 0, 290, 463, 290, 208.35, 130.5, 320)
                .Copies(-2, 8)
                .Step(333.36)
                .Paint(Rgb(154, 204, 246))
                .Add(255)
                .Bilinear(),
            WrapRange(AnchorOver(12.775, 1280), 208.35, 333.36));
  DrawStrip(Strip(199, 0, 0, 1342, 380, 899.14, 254.6, 210).Copies(-2, 4).Bilinear(),
            WrapInto(AnchorOver(10.95, 1280), 899.14));
  DrawStrip(Strip(199, 0, 420, 202, 22, 135.34, 14.74, 414).Copies(-2, 4).Step(388.4258).Bilinear(),
            WrapRange(AnchorOver(10.55, 1280), 135.34, 388.4258));
  DrawStrip(Strip(198, 0, 290, 463, 290, 926, 580).Copies(-2, 4).Step(1138.98).Outlined(2),
            WrapRange(AnchorOver(1.075, 1280), 926, 1138.98));
}

void DrawForestMidLayers() { DrawForestTownMiddle(); }

// ---- the foreground pass ----

void DrawForegroundPosts(double level) {
  // Uses the same height formula as the rail in DrawRailAndCurtain with y 0: level 0.505 gives 545
  // - 8 = 537. The step is again half a pixel under the width to close the seams.
  DrawStrip(Strip(44, 131, 0, 36, 106, 72, 174.9, TruncToInt(100 * level + 495) - 8).Copies(-2, 43).Step(71.5),
            WrapInto(AnchorScaled(0.83, 0.178 * frame), 72));
}

// Like DrawRailAndCurtain, but 144 pixels lower and faded by lightStreakLevel: at 0.555 both
// alphas are halved and at 1.11 they reach 0.
void DrawForegroundRailAndCurtain(double level) {
  if (ambientOverlay > 0 || GetEventFlag(415) == 1) return;
  const double k = 1 - lightStreakLevel / 1.11;
  const int b = TruncToInt(100 * level + 639);
  DrawStrip(Rail(b - 8).Alpha(TruncToInt(255 * k)), WrapUp(AnchorScaled(0.003), 84));
  DrawStrip(Curtain(b, 4, 2.0, TruncToInt(CurtainLevel() * k)), WrapUp(AnchorScaled(0.002), 21));
}

void DrawRoomForeground() {
  switch (saveRecord.backgroundId) {
    case 36:
      DrawForegroundPosts(0.505);
      break;
    case 11:
      DrawForegroundRailAndCurtain(0);
      // Independent of the early return in the call above: the orange cover is still drawn in
      // chapters 1 to 4 when the rail and curtain are left out.
      if (saveRecord.chapter >= 1 && saveRecord.chapter <= 4) DrawPaletteCover(80, Rgb(255, 127, 0), 3, 60);
      break;
    case 92:
      DrawSinkingRidges(1);
      // The argument 1 is the skip value, so this background draws nothing in the foreground pass.
      break;
    default:
      break;
  }
}
