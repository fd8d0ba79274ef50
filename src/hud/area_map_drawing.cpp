// The explored-room map of an area: the HUD's corner map, the save point's
// overview, the pause menu's map page and the warp screen's area view. The
// corner map runs every frame, so it also keeps the heroine's room visited,
// applies the room's backdrop with its ambient loop and publishes the room's
// colour for the panels.
#include <algorithm>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"
#include "world/world.h"

namespace {

constexpr int kCellSlot = 2;
constexpr int kBlank = 16;

// What a shape rule asks of one neighbour, compared with the rule's own type k.
enum Need : signed char { ANY, IS, NOT };

// One shape rule: the room's type, what it asks of its left, right, upper and
// lower neighbour, and the cell it gives. A neighbour outside the grid counts
// as no room, so "left k" holds only from column 1 on and "no left k" at
// column 0, as the rules mean it.
struct ShapeRule {
  int type;
  Need left, right, up, down;
  int cell;
};

// Later matches replace earlier ones.
constexpr ShapeRule kShapeRules[] = {
    {2, NOT, IS, ANY, ANY, 1},   // a corridor's left end
    {2, IS, NOT, ANY, ANY, 3},   // its right end
    {2, IS, IS, ANY, ANY, 9},    // its middle
    {3, ANY, ANY, NOT, IS, 2},   // a shaft's top
    {3, ANY, ANY, IS, NOT, 4},   // its bottom
    {3, ANY, ANY, IS, IS, 10},   // its middle
    {4, IS, IS, NOT, ANY, 12},   // open room, top edge
    {4, IS, IS, ANY, NOT, 14},   // bottom edge
    {4, NOT, ANY, IS, IS, 11},   // left edge
    {4, ANY, NOT, IS, IS, 13},   // right edge
    {2, NOT, IS, ANY, ANY, 1},   // the corridor's left end once more
    {4, NOT, ANY, NOT, ANY, 5},  // top-left corner
    {4, ANY, NOT, NOT, ANY, 6},  // top-right corner
    {4, ANY, NOT, ANY, NOT, 7},  // bottom-right corner
    {4, NOT, ANY, ANY, NOT, 8},  // bottom-left corner
    {4, IS, IS, IS, IS, 15},     // inside
    {4, NOT, ANY, NOT, NOT, 1},  // a one-row strip: left end
    {4, ANY, NOT, NOT, NOT, 3},  // right end
    {4, IS, IS, NOT, NOT, 9},    // middle
    {4, NOT, NOT, NOT, IS, 2},   // a one-column strip: top
    {4, NOT, NOT, ANY, NOT, 4},  // bottom
    {4, NOT, NOT, IS, IS, 10},   // middle
    {5, ANY, ANY, ANY, ANY, 22}, // the type of its own (23 with a room two columns in, see below)
};

bool Meets(Need need, int neighbour, int k) {
  return need == ANY || (need == IS) == (neighbour == k);
}

bool InGrid(int j, int i) { return j >= 0 && j < ROOM_COLUMNS && i >= 0 && i < ROOM_ROWS; }

int TypeAt(int j, int i) { return InGrid(j, i) ? areaMap.roomTypes[j][i] : 0; }

struct Colour {
  int code, r, g, b;
};
constexpr Colour kMusicColours[] = {
    {1, 117, 192, 109},  {2, 103, 109, 171},  {3, 144, 117, 79},   {4, 186, 109, 142},  {6, 155, 115, 115},
    {9, 104, 143, 204},  {10, 210, 171, 79},  {11, 117, 192, 109}, {12, 231, 154, 133}, {13, 192, 117, 109},
    {14, 117, 117, 192}, {15, 151, 111, 159}, {16, 151, 111, 249}, {17, 111, 166, 219}, {18, 80, 103, 222},
    {19, 186, 109, 142}, {20, 219, 166, 111}, {21, 191, 62, 57},   {22, 76, 189, 255},  {23, 36, 179, 222},
    {24, 125, 210, 176}, {25, 136, 179, 122}, {26, 113, 207, 193}, {27, 147, 189, 93},  {28, 198, 48, 44},
    {29, 228, 190, 55},  {30, 68, 105, 174},  {31, 48, 110, 155},  {50, 103, 103, 144}, {51, 107, 181, 207},
};

struct Rgb {
  int r, g, b;
};

Rgb MusicColour(int code) {
  if (code == 5) {  // the rainbow rooms
    const double* c = RainbowEntry(static_cast<long long>(sFrame) * 6);
    return {std::min(250, TruncToInt(c[0])), std::min(250, TruncToInt(c[1])), std::min(250, TruncToInt(c[2]))};
  }
  for (const Colour& c : kMusicColours) {
    if (c.code == code) return {c.r, c.g, c.b};
  }
  return {255, 255, 255};
}

// The icon cell of a room mark (0 none).
int IconCell(int mark) {
  constexpr int kIcons[15] = {0, 0, 19, 18, 20, 21, 24, 25, 20, 26, 27, 28, 29, 21, 19};
  return mark >= 0 && mark < 15 ? kIcons[mark] : 0;
}

int RoomMark(int area, int j, int i) { return saveRecord.roomMarks[area][j][i]; }

void DrawCell(int cell, double x, double y, double size, Rgb c, int blend, int alpha) {
  SetDrawColour(c.r, c.g, c.b, 1.0);
  DrawSlotStretched(kCellSlot, 32 * cell, 0, 32, 32, x, y, size, size, blend, alpha, 1);
}

// The backdrop's ambient loop starts or stops only when the backdrop changes,
// so a loop is not restarted each time its sound's cool-down ends.
void ApplyRoomBackground(int background) {
  if (background <= 0 || background == saveRecord.backgroundId) return;
  saveRecord.backgroundId = background;
  if (background == 28) {
    PlaySoundEffectLooped(81, 1.0);
  } else if (background == 57 || background == 60) {
    PlaySoundEffectLooped(104, 1.0);
  } else {
    StopSoundEffect(81);
    StopSoundEffect(104);
  }
}

struct MapCall {
  double x, y, cell, r;
  bool small;
  int select;
  int shown;  // area s
  int hx, hy;
  bool drawn;              // nothing is drawn while a boss rush or a mission runs
  bool markersShown;       // small map, the overview, or the pause holding the world
  bool labelled[48];       // to-do ids already labelled in this call
};

void DrawMarkerLabel(MapCall& m, int todo, double cellX, double cellY) {
  if (todo < 0 || todo >= 48 || m.labelled[todo]) return;
  m.labelled[todo] = true;
  const int d = m.select == 1 ? 60 : 0;
  const double cx = cellX + m.cell / 2 - 1, cy = cellY - 35;
  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotCentred(126, 0, 0, 453, 62, cx, cy, 1, SQUARE_REQUEST, 0, 0, 1, TruncToInt((225 - d) * m.r), 0);
  DrawSlotCentred(126, 0, 0, 453, 62, cx, cy, 1, SQUARE_REQUEST, 0, 0, 2,
                  TruncToInt((SineWave(50, sFrame, 1.5) + 128) * m.r), 0);
  SetBlendMode(1, std::min(255, TruncToInt(m.r * 380)));
  DrawFontText(todoTexts[todo], cellX - 226 + 20, cellY - 57, 15, 0, 255, 255, 255, -101);
  SetBlendMode(1, 255);
}

void VisitMarkers(MapCall& m, int j, int i, double cellX, double cellY) {
  const bool heroineCell = j == m.hx && i == m.hy;
  for (int k = 0; k < 32; ++k) {
    // Reached: the marker of the heroine's room goes, but only while the
    // current area is the one shown, so browsing leaves the markers alone.
    if (heroineCell && m.shown == currentArea && saveRecord.markerArea[k] == currentArea &&
        saveRecord.markerRoomX[k] == j && saveRecord.markerRoomY[k] == i) {
      saveRecord.markerRoomX[k] = saveRecord.markerRoomY[k] = 0;
    }
    if (saveRecord.markerArea[k] != m.shown || saveRecord.markerRoomX[k] != j || saveRecord.markerRoomY[k] != i ||
        (j == 0 && i == 0) || !m.markersShown || !m.drawn) {
      continue;
    }
    const double* c = RainbowEntry(static_cast<long long>(sFrame) * 15);
    DrawCell(24, cellX, cellY, m.cell, {TruncToInt(c[0]), TruncToInt(c[1]), TruncToInt(c[2])}, 1,
             TruncToInt(m.r * 255));
    if (!m.small && !IsActionDown(0, ACTION_HAMMER, 0)) DrawMarkerLabel(m, saveRecord.markerTodo[k], cellX, cellY);
  }
}

void VisitCell(MapCall& m, int j, int i, double cellX, double cellY) {
  const bool inGrid = InGrid(j, i);
  const int t = TypeAt(j, i);
  // An empty cell of the running world has neither music nor backdrop.
  if (inGrid && t < 1 && worldHeld == 0) {
    areaMap.roomMusic[j][i] = 0;
    areaMap.roomBackgrounds[j][i] = 0;
  }
  const int music = inGrid ? areaMap.roomMusic[j][i] : 0;
  const bool hidden = m.shown == 8 && music > 54;
  const int mark = inGrid ? RoomMark(m.shown, j, i) : 0;
  int n = inGrid ? (t >= -2 ? RoomShape(j, i) : 0) : kBlank;
  if (inGrid && (t < 1 || mark == 0)) n = m.small ? kBlank : 0;
  if (hidden) n = kBlank;

  const bool heroineCell = inGrid && j == m.hx && i == m.hy;
  if (heroineCell && eventId == 0 && worldHeld == 0 && m.shown == currentArea &&
      RoomMark(currentArea, j, i) == 0) {
    saveRecord.roomMarks[currentArea][j][i] = 1;
    saveRecord.mapPercent[currentArea] = TruncToInt(GetExploredFraction(currentArea) * 100);
  }

  const bool room = n != kBlank && t > 0 && mark > 0;
  const Rgb colour = room ? MusicColour(music) : Rgb{255, 255, 255};
  if (m.drawn) {
    if (m.small) {
      DrawCell(hidden ? kBlank : n, cellX, cellY, m.cell, hidden ? Rgb{255, 255, 255} : colour, 1,
               TruncToInt(m.r * 200));
    } else if (t > 0 && mark > 0 && !hidden) {
      DrawCell(n, cellX, cellY, m.cell, colour, 1, TruncToInt(m.r * 200));
    }
    if (t > 0 && mark > 0 && music == 5 && !hidden) {
      DrawCell(n, cellX, cellY, m.cell, {255, 255, 255}, 2, TruncToInt(m.r * 155));
    }
  }

  if (heroineCell) {
    if (m.small && music != 5) atArea = music;
    if (music == 0) areaMap.roomMusic[j][i] = static_cast<std::int16_t>(lastBgm);
    ApplyRoomBackground(areaMap.roomBackgrounds[j][i]);
    if (m.shown == currentArea) {
      roomMapColour[0] = colour.r;
      roomMapColour[1] = colour.g;
      roomMapColour[2] = colour.b;
      if (m.drawn && !hidden) DrawCell(17, cellX, cellY, m.cell, colour, 2, TruncToInt(TriangleWave(sFrame, 1.3) * m.r));
    }
  }
  if (inGrid && m.drawn && !hidden && IconCell(mark) > 0) {
    DrawCell(IconCell(mark), cellX, cellY, m.cell, {255, 255, 255}, 1, TruncToInt(m.r * 255));
  }
  if (inGrid) VisitMarkers(m, j, i, cellX, cellY);
}

// The area shown by a call: the current area for the corner map, the overview
// and the closing pause screen, the warp screen's choice, else the pause map's.
int ShownArea(bool small, int select) {
  if (select >= 100) return select - 100;
  if (small || select == 1 || (pauseExit > 0 && pauseSlide <= 10)) return currentArea;
  return viewMap;
}

void DrawOverviewCaption(const MapCall& m) {
  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotStretched(1, 64, 0, 16, 16, m.x, m.y, 26 * m.cell, 18 * m.cell, 1, TruncToInt(m.r * 255), 1);
  std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%.2f%% - %s", GetExploredFraction(currentArea) * 100,
                areaNames[currentArea]);
  SetSpriteTextBlend(1, TruncToInt(m.r * 310));
  DrawSpriteText(textBuffer, m.x + 2, m.y + 2, 26, 19, 7, TEXT_BUFFER_BYTES, 255, 255, 255, 2, 1);
}

}  // namespace

int RoomShape(int j, int i) {
  const int t = TypeAt(j, i);
  const int left = TypeAt(j - 1, i), right = TypeAt(j + 1, i), up = TypeAt(j, i - 1), down = TypeAt(j, i + 1);
  int n = 0;
  for (const ShapeRule& rule : kShapeRules) {
    if (t != rule.type || !Meets(rule.left, left, t) || !Meets(rule.right, right, t) || !Meets(rule.up, up, t) ||
        !Meets(rule.down, down, t)) {
      continue;
    }
    n = rule.cell;
    if (t == 5 && j > 1 && left > 0) n = 23;
  }
  return n;
}

void DrawAreaMap(int x, int y, int halfWidth, int halfHeight, double cellSize, int /*spare*/, int select) {
  configRecord.options[32] = 0;  // the option would hide the map's backing and the bars
  MapCall m{};
  m.small = halfWidth >= 1;
  m.select = select;
  m.shown = ShownArea(m.small, select);
  // An area outside the sixteen (a damaged save) has nothing to show.
  if (m.shown < 0 || m.shown >= AREA_COUNT || currentArea < 0 || currentArea >= AREA_COUNT) return;
  mapShownArea = m.shown;
  m.r = m.small ? 1.0 : select >= 100 ? warpMenuFade / 244.0 * mapReveal : select == 1 ? savePointMapFade : mapReveal;

  if ((!m.small && worldHeld != 0) || select >= 100) {
    std::copy(&storedRoomTypes[m.shown][0][0], &storedRoomTypes[m.shown][0][0] + ROOM_COLUMNS * ROOM_ROWS,
              &areaMap.roomTypes[0][0]);
    std::copy(&storedRoomMusic[m.shown][0][0], &storedRoomMusic[m.shown][0][0] + ROOM_COLUMNS * ROOM_ROWS,
              &areaMap.roomMusic[0][0]);
    mapReveal = std::min(1.0, mapReveal + 0.065);
  }
  m.x = x;
  m.y = y;
  m.cell = cellSize;
  if (!m.small) {
    const int shiftX = m.shown == 5 || m.shown == 2 ? 2 : m.shown == 3 ? 1 : 0;
    const int shiftY = m.shown == 1 ? 1 : 0;
    m.x = TruncToInt(x + shiftX * cellSize);
    m.y = TruncToInt(y + shiftY * cellSize);
  }
  m.drawn = !(bossRushActive > 0 || missionActive > 0);
  m.markersShown = m.small || select == 1 || worldHeld != 0;
  if (select == 1) DrawOverviewCaption(m);

  m.hx = GetPlayerRoomCoord(1);
  m.hy = GetPlayerRoomCoord(0);
  if (worldHeld == 0 && InGrid(m.hx, m.hy) && areaMap.roomMusic[m.hx][m.hy] > 0) {
    lastRoomMusic = areaMap.roomMusic[m.hx][m.hy];
  }

  // The corner map's window follows the heroine and may reach past the grid,
  // where it shows blank cells; a heroine far outside only clamps the window.
  const int hw = std::clamp(halfWidth, 0, ROOM_COLUMNS), hh = std::clamp(halfHeight, 0, ROOM_ROWS);
  int col0 = 0, row0 = 0, cols = ROOM_COLUMNS, rows = ROOM_ROWS;
  if (m.small) {
    col0 = std::max(0, std::min(m.hx, 2 * ROOM_COLUMNS) - hw);
    row0 = std::max(0, std::min(m.hy, 2 * ROOM_ROWS) - hh);
    cols = 2 * hw + 1;
    rows = 2 * hh + 1;
  }
  for (int c = 0; c < rows; ++c) {
    for (int b = 0; b < cols; ++b) VisitCell(m, col0 + b, row0 + c, m.x + m.cell * b, m.y + m.cell * c);
  }
}
