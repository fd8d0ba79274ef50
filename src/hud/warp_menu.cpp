// The warp screen: the twenty warp destinations as a scrolling grid of
// pictures with a small overview, the world map with a dot per found point,
// the chosen point's area map and name; a warp hands the heroine to the
// teleport beam.
#include <algorithm>
#include <cmath>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"
#include "world/world.h"

namespace {

constexpr int kDestinations = 20;
constexpr int kPictureSlot = 164;
constexpr int kWorldMapSlot = 214;
constexpr int kBackdropSlot = 215;

// The area the point lies in, the row of its name, and its dot on the world
// map picture (in the picture's own pixels).
struct WarpDestination {
  int area, nameRow, dotX, dotY;
};
constexpr WarpDestination kWarpDestinations[kDestinations] = {
    {0, 1, 171, 99},   {1, 10, 107, 93}, {0, 2, 183, 111}, {4, 19, 222, 52},  {7, 28, 81, 115},
    {5, 12, 138, 72},  {3, 25, 31, 78},  {2, 26, 100, 36}, {3, 16, 119, 48},  {4, 18, 187, 30},
    {4, 20, 206, 76},  {1, 15, 112, 36}, {7, 30, 73, 126}, {0, 6, 196, 123},  {1, 9, 125, 112},
    {2, 13, 104, 55},  {3, 23, 46, 45},  {2, 11, 78, 60},  {3, 29, 73, 19},   {1, 21, 120, 36},
};

// UpdateWarpMenu fills one status per destination. Any value above 0 refuses a warp, but only
// LOCKED hides the picture, dot and name, so HERE is drawn like FOUND.
enum WarpStatus { FOUND = 0, LOCKED = 1, HERE = 2 };

// The warp point code accepts more points than the screen has destinations;
// the screen's own wrap brings its cursor back into range.
void WrapCursor() {
  // The cursor indexes the status array, the tiles and kWarpDestinations, so it is wrapped on
  // entry to UpdateWarpMenu, before its first use as an index.
  if (warpMenuCursor < 0) warpMenuCursor = 19;
  if (warpMenuCursor > 19) warpMenuCursor = 0;
}

void CloseWarpMenu() {
  warpMenuOpen = 0;
  // The area previews copied other areas' room tables over the loaded map.
  ReloadCurrentArea();
}

void MoveCursor(int step) {
  warpMenuCursor += step;
  // Restarts the slide of the name and holds input back: UpdateWarpMenu reads input only above 49,
  // and from 40 the timer goes 42, 44, 46, 47, 48, 49, 50, so seven updates pass first.
  warpMenuTimer = 40;
  mapReveal = 0;
  inputCooldown = 8;
  PlaySoundEffect(224, 1.0);
}

void ReadWarpInput(const int (&status)[kDestinations]) {
  const int column = warpMenuCursor % 5;
  // The branches form one chain, so one action acts per call. The hammer does nothing here but
  // lose its latch, yet it comes first and blocks the others while it is down.
  if (IsActionDown(0, ACTION_HAMMER, 0)) {
    inputLatches[0][ACTION_HAMMER] = 0;
  } else if (IsActionDown(0, ACTION_SHOOT, 0)) {
    CloseWarpMenu();
    inputCooldown = 8;
    inputLatches[0][ACTION_SHOOT] = 0;
    PlaySoundEffect(226, 1.0);
  } else if (IsActionDown(0, ACTION_JUMP, 0)) {
    // LOCKED and HERE both refuse. The early return leaves the menu open and the cursor untouched.
    if (status[warpMenuCursor] > 0) {
      inputCooldown = 28;
      PlaySoundEffect(228, 1.0);
      return;
    }
    warpTarget = 5000 + warpMenuCursor;
    // The table counts areas from 0 and warpTargetArea from 1: destination 7 lies in area 2, so it
    // gives 3, with warpTarget 5007.
    warpTargetArea = kWarpDestinations[warpMenuCursor].area + 1;
    CloseWarpMenu();
    warpPointIndex = warpMenuCursor;
    // Starts the teleport count at 1; DrawWipesAndFlashes reads the same timer for its flashes at
    // 63 to 71 and 168 to 176.
    entityTable[HEROINE_SLOT].teleportTimer = 1;
    inputCooldown = 8;
    PlaySoundEffect(225, 1.0);
  } else if (IsActionDown(0, ACTION_RIGHT, 0)) {
    // Moves stop at the grid's edges instead of wrapping: from cursor 4, the end of the first row,
    // right does nothing.
    if (column < 4) MoveCursor(1);
  } else if (IsActionDown(0, ACTION_LEFT, 0)) {
    if (column > 0) MoveCursor(-1);
  } else if (IsActionDown(0, ACTION_UP, 0)) {
    if (warpMenuCursor >= 5) MoveCursor(-5);
  } else if (IsActionDown(0, ACTION_DOWN, 0)) {
    // A press of down still held from the opening is ignored until UpdateWarpMenu sees the key up
    // and clears warpMenuOpeningPress.
    if (warpMenuCursor <= 14 && warpMenuOpeningPress <= 0) MoveCursor(5);
  }
  WrapCursor();
}

void DrawTile(int u, int v, int status, double f, bool visible) {
  const int i = 5 * v + u;
  const bool selected = i == warpMenuCursor, locked = status == LOCKED;
  // Scale and glow ease before the visibility test, so the tiles keep settling while nothing is
  // drawn.
  warpTileScale[i] += ((selected ? 1.0 : 0.75) - warpTileScale[i]) / 6;
  warpTileGlow[i] += ((selected ? 1.0 : 0.0) - warpTileGlow[i]) * 2 / 11;
  if (!visible) return;
  // The large tile at the scroll position sits at (330, 300). Opacity drops by 0.01 per pixel of
  // distance on both axes together, so at rest a neighbour 336 or 231 pixels away is fully hidden.
  const double x = 330 - warpCursorX + 336 * u, y = 300 - warpCursorY + 231 * v;
  const double a = std::max(0.0, f - std::fabs(330 - x) * 0.01 - std::fabs(300 - y) * 0.01);
  // Strength of the small overview picture: 0.4 when found, about 0.7 with a pulse when also
  // selected, 0 when locked, and about 0.09 when locked but selected.
  double b = locked ? 0 : 0.4;
  if (selected) b += 0.3 + SineWave(30, sFrame, 4.5) * 0.01;
  if (locked) b *= 0.3;
  const double scale = warpTileScale[i], glow = warpTileGlow[i];
  const int sx = u * 293, sy = v * 201;
  const int paint = locked ? 0 : 255;
  auto draw = [&](double cx, double cy, double s, int blend, int alpha) {
    DrawSlotCentred(kPictureSlot, sx, sy, 293, 201, cx, cy, s, SQUARE_REQUEST, 0, 0, blend, alpha, 1);
  };
  SetDrawColour(255, 255, 255, b);
  draw(225 + 55 * u, 455 + 42 * v, scale * 0.125 + 0.05, 1, TruncToInt(255 * f));
  SetDrawColour(0, 0, 0, 1.0);
  draw(x, y, scale * 1.025, 1, TruncToInt(255 * a));
  SetDrawColour(paint, paint, paint, 0.6 + 0.4 * glow);
  draw(x, y, scale, 1, TruncToInt(255 * a));
  SetDrawColour(paint, paint, paint, 1.0);
  draw(x, y, scale, 1, TruncToInt(255 * glow * a));
  draw(x, y, scale, 11, TruncToInt(SineWave(55, sFrame, 5.85) * glow * a));
}

void DrawWorldMapPoint(int sx, int sy, int sw, int sh, double x, double y, int blend, int alpha) {
  DrawSlotCentred(kWorldMapSlot, sx, sy, sw, sh, x, y, 2, SQUARE_REQUEST, 0, 0, blend, alpha, 1);
}

// The two passes over the destinations: the dots of the found points, the
// chosen point's area map, and its bobbing marker.
void DrawWorldMap(const int (&status)[kDestinations], double f, bool visible) {
  if (visible) {
    SetDrawColour(255, 255, 255, 1.0);
    DrawSlotStretched(kWorldMapSlot, 0, 0, 277, 144, 606, 354, 554, 288, 1, TruncToInt(255 * f), 1);
  }
  // The dots are drawn in the first pass and the marker in the second, so no later dot can cover
  // the marker.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < kDestinations; ++i) {
      const WarpDestination& d = kWarpDestinations[i];
      // The map is drawn at twice its size from (606, 354), so dots are doubled too: destination 0
      // at (171, 99) lands on (948, 552).
      const double px = 606 + 2 * d.dotX, py = 354 + 2 * d.dotY;
      const bool found = status[i] != LOCKED;
      if (pass == 0 && found && visible) {
        SetDrawColour(255, 102, 66, 1.0);
        DrawWorldMapPoint(277, 0, 10, 8, px, py, 1, TruncToInt(255 * f));
        DrawWorldMapPoint(277, 0, 10, 8, px, py, 13, TruncToInt((SineWave(8, sFrame, 2.4) + 100) * f));
      }
      if (i != warpMenuCursor) continue;
      // Tests the open flag and not the fade: once CloseWarpMenu has restored the area, another
      // preview would overwrite its room tables again.
      if (warpMenuOpen > 0) DrawAreaMap(662, 90, 0, 0, 15.0, 0, d.area + 100);
      if (pass == 1 && found && visible) {
        const double* c = RainbowEntry(TruncToInt(sFrame * 1.84));
        SetDrawColour(TruncToInt(c[0]), TruncToInt(c[1]), TruncToInt(c[2]), 1.0);
        const double my = py - 20 + SineWave(4, sFrame, 4.9);
        DrawWorldMapPoint(277, 8, 10, 13, px, my, 1, TruncToInt(255 * f));
        DrawWorldMapPoint(277, 8, 10, 13, px, my, 2, TruncToInt((SineWave(80, sFrame, 3.4) + 150) * f));
      }
    }
  }
}

}  // namespace

void UpdateWarpMenu() {
  const int slideAtStart = warpMenuTimer;
  if (!IsActionDown(0, ACTION_DOWN, 0)) warpMenuOpeningPress = 0;
  WrapCursor();
  // Opening takes 16 updates to reach 244 and closing 13 to reach 0. This also runs while the menu
  // is closed, which is what lets it fade out.
  warpMenuFade = std::clamp(warpMenuFade + (warpMenuOpen > 0 ? 16 : -20), 0, 244);
  const double f = warpMenuFade / 244.0;
  // Truncation stops the climb at 53, where an eighth of the remaining 7 is less than one. The
  // name therefore comes to rest at 152, never at 159.
  warpMenuTimer = TruncToInt(warpMenuTimer + (60 - warpMenuTimer) * 0.125);
  if (roomResetTime < 60) return;
  // Once faded out nothing shows; the screen's clocks still run.
  const bool visible = warpMenuFade > 0;
  if (visible) {
    SetDrawColour(255, 255, 255, 1.0);
    DrawSlotStretched(1, 80, 0, 16, 16, -2, -2, 1284, 724, 2, TruncToInt(warpMenuFade * 0.35), 1);
    DrawSlotStretched(kBackdropSlot, 0, 0, 640, 360, -2, -2, 1284, 724, 1, TruncToInt(warpMenuFade * 0.95), 1);
  }

  int status[kDestinations];
  bool allFound = true;
  for (int i = 0; i < kDestinations; ++i) {
    status[i] = saveRecord.warpsFound[i] > 0 ? FOUND : LOCKED;
    allFound = allFound && status[i] == FOUND;
  }
  if (allFound) UnlockAchievement(98);
  // Set after the count for the achievement, which accepts FOUND alone. It also overrides LOCKED,
  // so the current point shows its name even if it is not recorded as found.
  if (warpPointIndex >= 0 && warpPointIndex < kDestinations) status[warpPointIndex] = HERE;

  if (warpMenuOpen > 0 && warpMenuTimer > 49 && inputCooldown <= 0) ReadWarpInput(status);

  for (int v = 0; v < 4; ++v) {
    for (int u = 0; u < 5; ++u) DrawTile(u, v, status[5 * v + u], f, visible);
  }
  // Moves a seventh of the way, truncated, so the scroll stops once it is less than 7 pixels from
  // its goal.
  warpCursorX += TruncToInt((336 * (warpMenuCursor % 5) - warpCursorX) / 7.0);
  warpCursorY += TruncToInt((231 * (warpMenuCursor / 5) - warpCursorY) / 7.0);

  if (warpMenuOpen > 0) {
    const WarpDestination& d = kWarpDestinations[warpMenuCursor];
    SetBlendMode(1, 255);
    DrawFontText(status[warpMenuCursor] == LOCKED ? "???" : locateTexts[d.nameRow], 149, slideAtStart + 99, 0, 0, 255,
                 255, 255, 0);
  }
  DrawWorldMap(status, f, visible);
}
