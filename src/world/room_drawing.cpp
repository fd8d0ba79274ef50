// Room drawing: the tile planes behind and in front of the entities, block
// outlines, lights, items, the save points and warp portals (drawn and used),
// the water band and the full-screen washes.
#include <algorithm>
#include <cstdint>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "devtools/devtools.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "world/tile_scan.h"
#include "world/world.h"

namespace {

// Draws a room in back-to-front order: DrawRoomTiles lays down what is behind the entities,
// DrawForegroundTiles what is in front, and lights, water and washes have calls of their own.
// GetTileWindow turns the camera into a range of cells, and the tile loops then test each cell's
// position, event code and broken state. Drawing is mixed with play: the foreground pass also
// works save points, warp portals and block triggers, so it must still run when sprites are
// skipped. The background id and area decide which planes appear and how they blend.
constexpr int kBgCaptureSlot = 156;

bool IsOneOf(int value, std::initializer_list<int> list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// A small whole-pixel offset shared by map items, save points and portals, so they float in step.
int Bob() { return TruncToInt(TriangleWave(frame, 1) * 0.01); }

// Planes 0, 1, 3 and 4 are left out in these looks.
bool HidesMainPlanes(int background) { return IsOneOf(background, {37, 80, 103}); }

// The colour of the two-pixel outline copies.
void SetOutlineCopyColour() {
  const int background = saveRecord.backgroundId;
  const double brightness = SineWave(50, sFrame, 6) * 0.0001 + 0.625;
  if (background == 95 || background == 6)
    SetDrawColour(0, 0, 0, 1.0);
  else if (background == 49)
    SetDrawColour(96, 131, 191, brightness);
  else
    SetDrawColour(255, 255, 255, brightness);
}

// Four copies of a tile picture two pixels right, left, down and up; the
// downward one only when asked.
void DrawOutlineCopies(int x, int y, int code, int kind, bool withDown) {
  const int offsets[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
  for (int i = 0; i < 4; ++i) {
    // Index 2 is the downward copy, the one a tile standing on another tile of its plane can do
    // without.
    if (i == 2 && !withDown) continue;
    // Set again for each copy, because a colour lasts for a single draw.
    SetOutlineCopyColour();
    DrawTile(x + offsets[i][0], y + offsets[i][1], 64, code, 0, kind);
  }
}

bool HasBlock(int column, int row) { return GetTileCell(1, column, row) != 0; }
bool IsBroken(int column, int row) { return GetBrokenBlockCell(column, row) > 0; }
bool HasIntactBlock(int column, int row) { return HasBlock(column, row) && !IsBroken(column, row); }

// A block with blocks on all eight sides, none of the four beside it broken,
// needs no outline.
bool IsEnclosed(int column, int row) {
  for (int dc = -1; dc <= 1; ++dc)
    for (int dr = -1; dr <= 1; ++dr)
      if ((dc != 0 || dr != 0) && !HasBlock(column + dc, row + dr)) return false;
  // The tile code alone does not tell a broken block, so that is asked separately. Diagonal
  // neighbours need no such test, as the outline copies shift along one axis at a time.
  return !IsBroken(column + 1, row) && !IsBroken(column - 1, row) && !IsBroken(column, row + 1) &&
         !IsBroken(column, row - 1);
}

bool HidesBlockOutlines(int background) {
  return (background >= 17 && background <= 23) || IsOneOf(background, {65, 66, 81, 84, 88, 89, 101, 104});
}

void DrawCountdownMarker(int x, int y) {
  const int k = ModInt(TruncToInt(frame * 0.18), 8);
  const double cx = x + 32, cy = y + 32 + TruncToInt(TriangleWave(frame, 1.9) * 0.018);
  const int alpha = TriangleWave(frame, 1.4);
  SelectSpriteSource(24 * k + 101, 0, 24, 28, 25);
  for (int i = 0; i < 8; ++i) {
    // Eight additive copies at scales from 1.5 to about 2.1 make a flickering halo. Each call
    // takes eight random numbers, so changing the loop count shifts the random sequence.
    const int grow = RandomInt(0, 400);
    const double scale = 1.5 + grow * 0.0015;
    StageSprite(cx, cy, scale, scale, 0, 0, 2, alpha, 1, 1);
    DrawStagedSprite(1, 0);
  }
  StageSprite(cx, cy, 1.5, 1.5, 0, 0, 1, 255, 1, 1);
  DrawStagedSpriteOutlined(1, 0, 1, 255, 255, 255);
  StageSprite(cx, cy, 1.5, 1.5, 0, 0, 2, alpha / 5, 1, 1);
  DrawStagedSprite(1, 0);
}

void DrawCountdownGate(int x, int y) {
  const int type = entityTable[0].typeCode;
  SelectSpriteSource(32 * ModInt(TruncToInt(frame * 0.4), 6), 0, 32, 32, 35);
  // The tint follows the heroine's type and colours the first draw; the pulsing additive draw
  // after it is white.
  SetDrawColour(GetTypeColour(type, 0), GetTypeColour(type, 1), GetTypeColour(type, 2), 1.0);
  StageSprite(x, y, 64, 64, 0, 0, 1, 128, 1, 1);
  DrawStagedSprite(1, 1);
  StageSprite(x, y, 64, 64, 0, 0, 2, TriangleWave(frame, 1.4), 1, 1);
  DrawStagedSprite(1, 1);
}

void DrawBlock(int x, int y, int code, int eventCode) {
  int blend = 0, kind = 0;
  switch (eventCode) {
    case 68: kind = 2; break;
    case 65: kind = 1; break;
    case 67: blend = 2; break;
    case 66: blend = 3; break;
    case 64: blend = 11; break;
    case 77:
      // Code 77 flickers: one frame in three uses the other kind and blend, the remaining two look
      // like an ordinary block.
      if (ModInt(frame, 3) == 0) {
        kind = 3;
        blend = 2;
      }
      break;
    default: break;
  }
  DrawTile(x, y, 64, code, blend, kind);
}

void DrawAmbientOverlays() {
  for (int i = 0; i < 8; ++i) DrawAmbientOverlay(i);
}

// Items lying on the map, with a sparkle every 8th frame; an item inside an
// intact block stays hidden.
void DrawMapItems(const TileWindow& window) {
  if (missionActive > 0) return;
  ForEachTile(window, [](int column, int row, int x, int y) {
    const int id = GetItemCell(column, row);
    // The range test keeps the index into the saved items within 1 to 511, and an item with a
    // nonzero entry there is not shown.
    if (id <= 0 || id >= 512 || saveRecord.items[id] != 0) return;
    if (GetCollisionShapeCell(column, row) != 0 && HasIntactBlock(column, row)) return;
    if (!IsNearScreenCentre(x, y)) return;
    DrawItemIcon(x, y + Bob(), 64, id, 2);
    if (ModInt(frame, 8) == 0) {
      const int dx = RandomInt(0, 51);
      // The effect is placed in room coordinates, not the screen x and y. The random offset keeps
      // it between 12.8 and 63.8 pixels from the cell's left edge, so inside the cell.
      SpawnEffect(1.0, -1, 0, column * 64 + 12.8 + dx, row * 64 + 32 + TriangleWave(frame, 1) * 0.01, 1.5, 0, 270,
                  255, 1, 1, 0, 0, 0, 0, 0, 0);
    }
  });
}

bool HeroineOverlaps(int x, int y, int halfW, int halfH) {
  const EntityRecord& heroine = entityTable[0];
  // The heroine's room position plus the camera is her screen position; the box to test must be
  // given on screen too, as a centre and half sizes.
  return BoxesOverlap(x, y, halfW, halfH, TruncToInt(heroine.x + camX), TruncToInt(heroine.y + camY), 1, 1);
}

bool IsHeroineStill(const EntityRecord& heroine) {
  return heroine.xSpeed == 0 && heroine.slideTimer <= 0 && heroine.atkF == 0 && eventId <= 0;
}

void MarkHeroineRoom(int mark) {
  const int rx = GetPlayerRoomCoord(1), ry = GetPlayerRoomCoord(0);
  // The marks are indexed by area, column and row, so a position outside any of these is dropped
  // instead of written.
  if (rx < 0 || rx >= ROOM_COLUMNS || ry < 0 || ry >= ROOM_ROWS || currentArea < 0 || currentArea >= AREA_COUNT) return;
  saveRecord.roomMarks[currentArea][rx][ry] = mark;
}

void UseSavePoint(int x, int y) {
  EntityRecord& heroine = entityTable[0];
  if (missionActive > 0 || bossRushActive > 0 || heroine.air > 1 || !HeroineOverlaps(x + 32, y + 32, 32, 32)) return;
  // The prompt appears as soon as she overlaps the point; opening the question further needs her
  // to stand still and press down.
  interactPromptAlpha += 76;
  enterable = 4;
  if (IsHeroineStill(heroine) && IsActionDown(0, ACTION_DOWN, 1) && !IsWorldFrozen() && savePromptState == 0) {
    inputLatches[0][ACTION_UP] = 0;
    OpenQuestionBox(3);
  }
}

void UseWarpPortal(int column, int row, int x, int y) {
  EntityRecord& heroine = entityTable[0];
  // The reach is centred on (x + 32, y + 128): from x - 32 to x + 96 and from 64 pixels above the
  // cell's top to 320 below it.
  if (heroine.air > 1 || GetEventFlag(298) <= 0 || !HeroineOverlaps(x + 32, y + 128, 64, 192)) return;
  // The warp point's number stands in the cell above; one outside the table
  // neither counts as found nor opens the warp screen.
  const int w = GetEventCell(column, row - 1) - 5000;
  // A 5007 above the portal means point 7; an empty cell gives -5000 and counts as unknown.
  const bool known = w >= 0 && w < 36;
  // A pending event takes the place of the menu and starts on contact, with no button press.
  if (prepare > 0) {
    StartEvent(prepare);
  } else if (warpMenuOpen <= 0 && roomResetTime > 65 && heroine.teleportTimer <= 0 && IsHeroineStill(heroine) &&
             IsActionDown(0, ACTION_DOWN, 0) && known) {
    warpPointIndex = w;
    warpMenuCursor = w;
    OpenWarpMenu();
  }
  // Touching the portal is enough to record it; the warp screen need not have opened.
  if (known) saveRecord.warpsFound[w] = 1;
  interactPromptAlpha += 76;
  enterable = 3;
  MarkHeroineRoom(7);
}

void DrawDeveloperViews(const TileWindow& window) {
  // The two views are switched separately: edit modes 3 to 5 or the debug panel show event codes,
  // edit mode 0 or debugDraw shows collision shapes.
  const bool codes = editMode == 3 || editMode == 4 || editMode == 5 || debugPanel;
  const bool shapes = editMode == 0 || debugDraw;
  if (!codes && !shapes) return;
  ForEachTile(window, [&](int column, int row, int x, int y) {
    if (!IsNearScreenCentre(x, y)) return;
    const int code = GetEventCell(column, row);
    if (codes && code > 0) DrawEventCodeCell(x, y + TriangleWave(frame, 1) * 0.01, 64, code);
    const int shape = GetCollisionShapeCell(column, row);
    if (!shapes || shape <= 0) return;
    if (shape == 1) {
      SelectSpriteSource(480, 0, 32, 32, 2);
      StageSprite(x, y, 64, 64, 0, 0, 1, 128, 1, 1);
      DrawStagedSprite(1, 1);
    } else {
      DrawCollisionShape(x, y, 4, shape, 0);
    }
  });
}

void DrawRotated(double x, double y, double scale, double angle, int blend, int alpha) {
  StageSprite(x, y, scale, scale, angle, 0, blend, alpha, 0, 1);
  DrawStagedSprite(1, 0);
}

void DrawScreenWash(int slot, int srcX, int srcY, int w, int h, int r, int g, int b, int blend, int alpha) {
  SetDrawColour(r, g, b, 1.0);
  SelectSpriteSource(srcX, srcY, w, h, slot);
  // The wash runs 2 pixels past each edge of the 1280 by 720 screen, so no border shows.
  StageSprite(-2, -2, 1284, 724, 0, 0, blend, alpha, 1, 1);
  DrawStagedSprite(1, 1);
}

}  // namespace

TileWindow GetTileWindow(int extraColumns, int extraRows) {
  // The camera is negated in 64 bits so that the lowest int cannot overflow. With camX -1000 the
  // first visible column is 15, and without extras the window runs from 14 to 36.
  const std::int64_t c = -static_cast<std::int64_t>(camX) / 64, r = -static_cast<std::int64_t>(camY) / 64;
  // A viewScale of 2 makes a cell 32 pixels wide, so 40 columns fit across the screen instead of
  // 20.
  const double cell = 64 / viewScale;
  auto clamp = [](std::int64_t v, int last) { return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(v, 0), last)); };
  TileWindow window;
  // Clamping keeps the window inside the area's arrays; a camera wholly outside leaves just the
  // edge cells.
  window.firstColumn = clamp(c - 1 - extraColumns, AREA_COLUMNS - 1);
  window.lastColumn = clamp(TruncToInt(1280 / cell + c) + std::int64_t{1} + extraColumns, AREA_COLUMNS - 1);
  window.firstRow = clamp(r - 1 - extraRows, AREA_ROWS - 1);
  window.lastRow = clamp(TruncToInt(720 / cell + r) + std::int64_t{1} + extraRows, AREA_ROWS - 1);
  return window;
}

void DrawRoomTiles() {
  const int background = saveRecord.backgroundId;
  // During a cutscene skip the tile planes only draw: they are left out.
  const bool tiles = !AreSpritesSkipped();
  const bool mainPlanes = !HidesMainPlanes(background) && tiles;
  // Area 6 loses the whole first pass, which means plane 0 and also the outline copies of plane 3.
  const bool plane0 = mainPlanes && atArea != 6;
  const TileWindow window = GetTileWindow(0, 0);
  if (plane0) ForEachTile(window, [&](int column, int row, int x, int y) {
    if (!IsNearScreenCentre(x, y)) return;
    if (const int code = GetTileCell(0, column, row)) {
      if (background == 49) SetDrawColour(96, 131, 191, 1.0);
      DrawTile(x, y, 64, code, 0, -1);
    }
    if (const int code = GetTileCell(3, column, row)) {
      // The downward copy is drawn where the plane ends or the block below is broken, so stacked
      // tiles get no line between them.
      const bool withDown = GetTileCell(3, column, row + 1) == 0 || IsBroken(column, row + 1);
      DrawOutlineCopies(x, y, code, 0, withDown);
    }
  });
  DrawLightSources(0);
  if (mainPlanes && !HidesBlockOutlines(background)) {
    ForEachTile(window, [&](int column, int row, int x, int y) {
      if (column > 498 || !HasIntactBlock(column, row)) return;
      const int code = GetEventCell(column, row);
      // The enclosed test comes last because it may read all eight neighbours.
      if (code == 7 || code == 71 || !IsOnScreen(1, 1, x, y) || IsEnclosed(column, row)) return;
      // Outlines get a full pass before any block is drawn, so the blocks cover everything but the
      // outer two-pixel rim. Drawn in the block loop, they would spill over neighbours already
      // finished.
      DrawOutlineCopies(x, y, GetTileCell(1, column, row), -1, true);
    });
  }
  // Pass 1 goes first, so its decorations lie behind those of pass 0.
  DrawDecorations(1);
  DrawDecorations(0);
  // The marker's sizes are random draws: it runs even during a skip, when
  // the marked tiles are the only ones this pass visits.
  auto marker = [](int column, int row, int code, int x, int y) {
    if (code == 238 && IsNearScreenCentre(x, y) && !IsBroken(column, row)) DrawCountdownMarker(x, y);
  };
  if (mainPlanes) {
    ForEachTile(window, [&](int column, int row, int x, int y) {
      if (!IsNearScreenCentre(x, y)) return;
      marker(column, row, GetEventCell(column, row), x, y);
      if (const int code = GetTileCell(3, column, row)) DrawTile(x, y, 64, code, 0, 0);
      if (const int code = GetTileCell(4, column, row)) DrawTile(x, y, 64, code, 0, 0);
    });
  } else {
    // Backgrounds 37, 80 and 103 also come this way, since they hide the main planes but keep the
    // marker.
    ForEachEventTile(window, marker);
  }
  // Area 30 has its overlays here, beneath the effects and blocks; elsewhere they follow the block
  // loop.
  if (atArea == 30) DrawAmbientOverlays();
  DrawEffectLayer(0);
  DrawEffectLayer(8);
  if (tiles) ForEachTile(window, [&](int column, int row, int x, int y) {
    const int eventCode = GetEventCell(column, row);
    // The plane test sits inside the loop because plane 5 and the gates are still drawn in looks
    // that hide the blocks.
    if (mainPlanes && HasIntactBlock(column, row) && IsOnScreen(1, 1, x, y))
      DrawBlock(x, y, GetTileCell(1, column, row), eventCode);
    if (!IsNearScreenCentre(x, y)) return;
    if (const int code = GetTileCell(5, column, row)) {
      if (background == 80) {
        if (!IsBroken(column, row)) DrawTile(x, y, 64, code, 2, 9);
      } else {
        DrawTile(x, y, 64, code, 0, 0);
      }
    }
    if (eventCode == 237) DrawCountdownGate(x, y);
  });
  if (atArea != 30) DrawAmbientOverlays();
  DrawAmbientShade();
  DrawEffectLayer(1);
  DrawMapItems(window);
  DrawEffectLayer(12);
  // Request 1 captures the room before the foreground is drawn; request 2 waits for the end of
  // DrawForegroundTiles and so includes it.
  if (bgCaptureRequest == 1) CaptureBackground();
}

void DrawLightSources(int pass) {
  // The wash goes under the glows of pass 1.
  if (pass == 1) DrawLightWash();
  const int codes[3] = {40, 39, 41};
  if (pass < 0 || pass > 2) return;
  const int background = saveRecord.backgroundId;
  bool lowHidden = IsOneOf(background, {29, 30, 67, 33, 31, 4, 58, 59, 61, 62});
  if (background == 6 || background == 68)
    lowHidden = lowHidden || GetRoomType(GetPlayerRoomCoord(1), GetPlayerRoomCoord(0)) <= 2;
  // The wide margin keeps glows whose source is far outside the view but whose light reaches in.
  ForEachEventTile(GetTileWindow(22, 15), [&](int column, int row, int code, int x, int y) {
    if (code != codes[pass]) return;
    // 656 is the screen height less one tile, so sources in or below the bottom row are left out
    // on these backgrounds.
    if (lowHidden && y >= 656) return;
    const std::int64_t off = std::int64_t{x} - 640;
    const std::int64_t away = off < 0 ? -off : off;
    if (background == 59 && away > 640) return;
    if (background == 64 && away > 576) return;
    // The glow takes the cell's centre in room coordinates, unlike the screen positions tested
    // above.
    DrawLightGlow(column * 64 + 32, row * 64 + 32);
  });
}

void DrawLightWash() {
  if (roomWash.blendMode <= 0 || roomWash.alpha <= 0) return;
  DrawScreenWash(1, 80, 0, 16, 16, roomWash.r, roomWash.g, roomWash.b, roomWash.blendMode, roomWash.alpha);
}

void DrawForegroundTiles() {
  const int background = saveRecord.backgroundId;
  const TileWindow window = GetTileWindow(0, 0);
  if (!AreSpritesSkipped()) ForEachTile(window, [&](int column, int row, int x, int y) {
    if (!IsNearScreenCentre(x, y)) return;
    if (const int code = GetTileCell(6, column, row)) DrawTile(x, y, 64, code, 1, 4);
    if (const int code = GetTileCell(2, column, row)) {
      if (background == 37 || background == 80) {
        DrawTile(x, y, 64, code, 1, 8);
        DrawTile(x, y, 64, code, 2, 9);
      } else {
        DrawTile(x, y, 64, code, 1, 4);
      }
    }
  });
  // One marker and one portal are drawn a call however many cells carry the codes, but the use
  // checks still run for each cell.
  bool markerDrawn = false, portalDrawn = false;
  ForEachEventTile(window, [&](int column, int row, int code, int x, int y) {
    if (code == 224) {
      UseSavePoint(x, y);
      if (!markerDrawn && IsNearScreenCentre(x, y)) {
        markerDrawn = true;
        // With a second save point two rows below, and no 5001 above, the marker moves 28 pixels
        // left.
        const bool twin = GetEventCell(column, row + 2) == 224 && GetEventCell(column, row - 1) != 5001;
        DrawSavePointMarker(twin ? x - 28 : x, y + Bob());
      }
    } else if (code == 112 || code == 32) {
      if (!portalDrawn && IsNearScreenCentre(x, y)) {
        portalDrawn = true;
        if (code == 112)
          DrawWarpPortal(x - 32, y + 352 + Bob(), true);
        else
          DrawWarpPortal(x - 28, y + Bob(), false);
      }
      // Code 112 is just the big picture; code 32 also lets the heroine use the portal.
      if (code == 32) UseWarpPortal(column, row, x, y);
    }
  });
  DrawDeveloperViews(window);
  RunBlockTriggers();
  if (bgCaptureRequest == 2) CaptureBackground();
}

void DrawSavePointMarker(int x, int y) {
  SelectSpriteSource(64 * ModInt(TruncToInt(frame * 0.425), 33), 0, 64, 64, 16);
  // A motionDivisor of 2 halves the marker to scale 1.4.
  const double scale = 2.8 / motionDivisor;
  DrawRotated(x + 64, y - 128, scale, 0, 1, 255);
  DrawRotated(x + 64, y - 128, scale, 0, 2, TriangleWave(frame, 1.4));
}

void DrawWarpPortal(int x, int y, bool big) {
  const double cx = x + 64, cy = y - 128 + TruncToInt(SineWave(4, 1, sFrame));
  double scale = 2.8;
  if (big) {
    const int n = ModInt(TruncToInt(frame * 0.5), 30);
    // The sheet holds three pictures to a row: n 7 is column 1, row 2, at (80, 120).
    SelectSpriteSource(80 * (n % 3), 60 * (n / 3), 80, 60, 221);
    scale = 3.8;
  } else {
    SelectSpriteSource(64 * ModInt(TruncToInt(frame * 0.5), 30), 0, 64, 64, 78);
  }
  DrawRotated(cx, cy, scale, 0, 1, 255);
  DrawRotated(cx, cy, scale, 0, 2, TriangleWave(frame, 1.4) / 3);
  SelectSpriteSource(155, 93, 31, 31, 5);
  const int flare = RandomInt(0, 1500);
  DrawRotated(cx, cy, 2.4 + flare * 0.001, 0, 2, 24);
  SelectSpriteSource(0, 0, 128, 72, 79);
  const int haze = RandomInt(0, 2300);
  DrawRotated(cx, cy, 2.8 + haze * 0.001, 0, 2, 205);
  // Every other sFrame lays the haze down twice at the same random size, which makes it shimmer.
  if (ModInt(sFrame, 2) == 0) DrawRotated(cx, cy, 2.8 + haze * 0.001, 0, 2, 205);
  const int rings = big ? 7 : 5;
  for (int i = 0; i < rings; ++i) {
    // Odd rings turn backwards and each pair turns faster: ring 3 moves -0.032 radians a frame,
    // ring 0 moves 0.016.
    const double angle = (i % 2 ? -1 : 1) * (24.0 * i + sFrame) * (i / 2 + 1) * 0.016;
    DrawRotated(cx, cy, (i % 3) * 0.3 + 1.5, angle, 2, 255);
  }
}

void DrawWaterSurface() {
  const int line = saveRecord.waterLevel;
  if (line <= 0 || waterBlendMode <= 0) return;
  const std::int64_t viewTop = -static_cast<std::int64_t>(camY);
  const double top = static_cast<double>(std::max<std::int64_t>(line, viewTop)) + camY;
  // The extra layer begins when the heroine is 360 pixels below the line and gains one alpha step
  // per 10 pixels: 1360 below gives 100.
  const double below = entityTable[0].y - (static_cast<double>(line) + 360);
  int depth = below > 0 ? TruncToInt(below * 0.1) : 0;
  if (depth > 255) depth = 255;
  const int alpha = TruncToInt(waterAlpha * waterAlphaScale);
  SelectSpriteSource(2560, 0, 1280, 720, 18);
  StageSprite(0, top, 1280, 720, 0, 0, waterBlendMode, alpha, 1, 1);
  DrawStagedSprite(1, 1);
  StageSprite(0, top, 1280, 720, 0, 0, waterBlendMode, TruncToInt(depth * waterAlphaScale), 1, 1);
  DrawStagedSprite(1, 1);
  for (int i = -2; i <= 55; ++i) {
    // Adding i gives neighbouring pieces successive pictures, so the crest seems to travel. With
    // top at 0 the row sits at -36 and is out of sight.
    SelectSpriteSource(ModInt(TruncToInt(i + frame * 0.11), 6) * 24 + 2560, 720, 24, 36, 18);
    StageSprite(24 * i, top - 36, 24, 36, 0, 0, waterBlendMode, alpha, 1, 1);
    DrawStagedSprite(1, 1);
  }
}

void DrawRoomColourWash() {
  if (saveRecord.backgroundId == 110) {
    DrawScreenWash(1, 80, 0, 16, 16, 255, 128, 0, 3, 32);
    DrawScreenWash(188, 0, 0, 640, 360, 255, 128, 0, 3, 205);
  } else {
    DrawScreenWash(1, 80, 0, 16, 16, 243, 121, 64, 2, 222);
  }
}

void OpenQuestionBox(int id) {
  // The request is dropped silently here, so the caller cannot tell whether the box opened.
  if (IsSkippingCutscene() || skipRamp > 1) return;
  questionBox.id = id;
  questionBox.choice = 0;
  questionBox.time = 0;
}

void CaptureBackground() {
  // Cleared first, so one request makes one capture.
  bgCaptureRequest = 0;
  SaveDrawScreen(0, 0, screenWidth, screenHeight, "save/bg.bmp");
  // The slot releases the previous capture.
  const int handle = LoadImageFile("save/bg.bmp");
  StoreGraphicSlot(kBgCaptureSlot, handle);
  graphicSlotState[kBgCaptureSlot] = SLOT_LOADED;
  // The filter works in place on the handle the slot already holds, so the stored picture is the
  // filtered one.
  ApplyImageFilter(handle, handle, 4, 0, 0, -255, 0);
}
