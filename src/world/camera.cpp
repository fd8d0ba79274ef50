// The camera: per-room scroll rules, room crossings, shake and the zoom.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "devtools/devtools.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// The view of a heroine far outside the world (a position from a saved game
// near either end of the int range) stops within 2^30 pixels of the origin,
// so the screen offsets the passes build on the camera (640 - camX,
// -camY - 64, a tile's column * 64 + camX) stay in the int range. No room of
// the world comes near it.
constexpr int kCameraReach = 1 << 30;

void KeepCameraInReach() {
  camX = std::clamp(camX, -kCameraReach, kCameraReach);
  camY = std::clamp(camY, -kCameraReach, kCameraReach);
}

// The camera offset that shows the room holding world position pos, for
// rooms of the given size.
int RoomOrigin(double pos, int size) { return TruncToInt(-size * std::trunc(pos / size)); }

// Adds with the 32-bit wrap of the game's integers.
int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Decreases camY one by one until it lies on the 64-pixel grid (C remainder),
// then goes 8 pixels down the world: a held room shows from 8 pixels above a
// tile row.
int SnapToTileGrid(int y) {
  std::int64_t v = y;
  const std::int64_t r = v % 64;
  if (r > 0) v -= r;
  if (r < 0) v -= 64 + r;
  v += 8;
  return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int>(v));
}

bool IsRoomInGrid(int rx, int ry) { return rx >= 0 && rx < ROOM_COLUMNS && ry >= 0 && ry < ROOM_ROWS; }

void HoldDeathZoneCamera(const EntityRecord& heroine) {
  if (heroine.deathZone < 900) return;
  camX = deathZoneCameraX;
  camY = deathZoneCameraY;
}

double ScrollDivisor() {
  double d = 8;
  if (cameraLockX > 0) d = 33.3;
  if (eventCameraX > 0) d = 15.3;
  if ((bossRushActive > 0 || missionActive > 0) && roomTime <= 120) d = 1;
  if (bossRushActive > 0 && roomTime > 120 && bossRushStageFrame <= 66) d = 999999;
  return d;
}

// Moves the wanted centre one pixel at a time until the view lies inside the
// screen.
void KeepViewInsideScreen(double& x, double& y, double viewW, double viewH) {
  // In the order of the game: right, bottom, left, top.
  if (std::isfinite(x) && x + viewW / 2 >= 1280) x -= std::floor(x + viewW / 2 - 1280) + 1;
  if (std::isfinite(y) && y + viewH / 2 >= 720) y -= std::floor(y + viewH / 2 - 720) + 1;
  if (std::isfinite(x) && x - viewW / 2 <= 0) x += std::floor(viewW / 2 - x) + 1;
  if (std::isfinite(y) && y - viewH / 2 <= 0) y += std::floor(viewH / 2 - y) + 1;
}

bool IsZoomlessBackground(int id) {
  return id == 82 || id == 83 || id == 101 || id == 103 || id == 104 || id == 110;
}

void DrawZoomDebug(double viewW, double viewH) {
  char line[160];
  std::snprintf(line, sizeof line, "(%.1f, %.1f) (%.1f,%.1f) BX %.2f BY %.2f %d %d ", zoomCentreX, zoomCentreTargetX,
                zoomCentreY, zoomCentreTargetY, viewW, viewH, zoomCap.frames, zoomCap.stamp);
  DrawFontString(line, 100, 400, 255, 255, 255, 0, 0);
  std::snprintf(line, sizeof line, "+CAMERA POS %.6f %.6f", zoom, zoomTarget);
  DrawFontString(line, zoomCentreX, zoomCentreY, 255, 255, 255, 0, 0);
  // A quarter-scale sketch of the screen and the view.
  SelectSpriteSource(80, 0, 16, 16, 1);
  StageSprite(50, 50, 320, 180, 0, 0, 1, 96, 1, 1);
  DrawStagedSprite(1, 1);
  SelectSpriteSource(80, 0, 16, 16, 1);
  StageSprite(50 + zoomViewLeft / 4, 50 + zoomViewTop / 4, viewW / 4, viewH / 4, 0, 0, 1, 160, 1, 1);
  DrawStagedSprite(1, 1);
}

}  // namespace

void UpdateScroll() {
  EntityRecord& heroine = entityTable[0];
  HoldDeathZoneCamera(heroine);
  if (roomChangeEnabled == 1 && worldHeld <= 0 && warpMenuOpen <= 0) {
    const int savedX = camX, savedY = camY;
    const int rx = GetPlayerRoomCoord(1), ry = GetPlayerRoomCoord(0);
    const int t = GetRoomType(rx, ry);
    bool followX = t == -1, followY = t == -2;
    if (t >= 0) {
      if (t != roomType) TriggerRoomChange(0);
      roomType = t;
      followX = t == 2;
      followY = t == 3;
      if (t == 4) {
        followX = (rx < ROOM_COLUMNS - 1 && GetRawRoomType(rx + 1, ry) == 4) || (rx > 0 && GetRawRoomType(rx - 1, ry) == 4);
        followY = (ry < ROOM_ROWS - 1 && GetRawRoomType(rx, ry + 1) == 4) || (ry > 0 && GetRawRoomType(rx, ry - 1) == 4);
      }
      camX = RoomOrigin(heroine.x, 1280);
      camY = RoomOrigin(heroine.y, 720);
    }
    if (followX) {
      camX = TruncToInt(640 - heroine.x);
      if (cameraLockX > 0) camX = 640 - cameraLockX;
      if (eventCameraX > 0) camX = 640 - eventCameraX;
      // The view stops at the room's edge where the next room scrolls otherwise.
      const int edge = TruncToInt(-1280.0 * rx);
      if (rx + 1 >= ROOM_COLUMNS || GetRoomType(rx + 1, ry) != t) camX = camX < edge ? edge : camX;
      if (rx - 1 < 0 || GetRoomType(rx - 1, ry) != t) camX = camX > edge ? edge : camX;
    }
    bool snap = false;
    if (followY) {
      camY = TruncToInt(360 - heroine.y);
      if (cameraLockY > 0) camY = 360 - cameraLockY;
      // The rooms above and below compare their raw types: 5 stays 5 here.
      const int edge = TruncToInt(-720.0 * ry);
      if ((ry + 1 >= ROOM_ROWS || GetRawRoomType(rx, ry + 1) != t) && camY < edge) {
        camY = edge;
        snap = true;
      }
      if ((ry - 1 < 0 || GetRawRoomType(rx, ry - 1) != t) && camY > edge) {
        camY = edge;
        snap = true;
      }
    }
    if (!followY || snap) camY = SnapToTileGrid(camY);
    if (IsSilhouetteBackground()) camY = TruncToInt(camY - 70.4);
    if (((!followX && camX != savedX) || (!followY && camY != savedY)) && screenShake <= 0) {
      if (heroine.deathZone > 0) {
        // A fall out of the room while the death zone runs is final: the
        // camera stays on what it would have shown.
        roomChangeEnabled = 0;
        heroine.deathZone = 999;
        roomChangeTimer = 0;
        return;
      }
      TriggerRoomChange(0);
    }
    KeepCameraInReach();
    scrollTargetX = camX;
    scrollTargetY = camY;
    const double d = ScrollDivisor();
    camX = TruncToInt(savedX + (static_cast<double>(scrollTargetX) - savedX) / d);
    camY = TruncToInt(savedY + (static_cast<double>(scrollTargetY) - savedY) / d);
    if (roomChangeTimer > 0) {
      camX = scrollTargetX;
      camY = scrollTargetY;
    }
  }
  if (screenShake > 0) {
    const int s = screenShake;
    const int span = WrapAdd(s, s);
    const int dx = RandomInt(0, span);
    camX = WrapAdd(camX, WrapAdd(s, -dx));
    const int dy = RandomInt(0, span);
    camY = WrapAdd(camY, WrapAdd(s, -dy));
    screenShake -= 1;
    if (screenShake == 0) {
      camX = scrollTargetX;
      camY = scrollTargetY;
    }
  }
  KeepCameraInReach();
  HoldDeathZoneCamera(heroine);
}

void TriggerRoomChange(int) {
  EntityRecord& heroine = entityTable[0];
  if (heroine.deathZone >= 900) return;
  roomChangeTimer = 10;
  if (roomEntryShiftY != 0) {
    heroine.y += roomEntryShiftY;
    const int companion = FindEffectOfType(EFFECT_COMPANION);
    EffectRecord* effect = companion == NO_EFFECT ? nullptr : EffectPtr(companion);
    if (effect) {
      effect->x = heroine.x;
      effect->y = heroine.y;
    }
  }
  if (roomResetTime > 60 && saveRecord.chapter == 1) {
    saveRecord.chapter = 2;
    // The room below the heroine's is marked visited; the marks hold only
    // the rooms of the grid.
    const int rx = GetPlayerRoomCoord(1), ry = GetPlayerRoomCoord(0) + 1;
    if (IsRoomInGrid(rx, ry) && currentArea >= 0 && currentArea < AREA_COUNT)
      saveRecord.roomMarks[currentArea][rx][ry] = 1;
  }
  roomEntryShiftY = 0;
}

void UpdateZoom() {
  if (IsWorldFrozen()) return;
  if (zoom < 1.0) zoom = 1.0;
  const double viewW = 1280 / zoom, viewH = 720 / zoom;
  if (zoomCap.frames > 0) zoomCap.frames -= 1;
  if (zoomCap.frames == 0) zoomCap.stamp = 0;
  if (bossBattle <= 0 && zoomTarget > 1.0) {
    zoomTarget -= 0.15;
    if (zoomTarget < 1.0) zoomTarget = 1.0;
  }
  const EntityRecord& heroine = entityTable[0];
  double refX = heroine.x, refY = heroine.y;
  if (zoomFocus.on > 0) {
    refX = std::trunc((heroine.x + zoomFocus.x) / 2);
    refY = std::trunc((heroine.y + zoomFocus.y) / 2);
    const std::int64_t d = std::llabs(static_cast<std::int64_t>(TruncToInt(heroine.x)) - TruncToInt(zoomFocus.x));
    // Equal x values leave the target at the cap below, without a division.
    zoomTarget = d == 0 ? 1.7 : static_cast<double>(1280 / d) * 0.6;
  }
  if (heroine.atkF <= 0 && zoomTarget > 1.35) zoomTarget = 1.35;
  if (zoomTarget > 1.7) zoomTarget = 1.7;
  if (zoomCap.frames > 0 && zoomTarget > zoomCap.zoom) zoomTarget = zoomCap.zoom;
  zoomAuraAlpha += zoomTarget >= 1.7 ? 0.15 : -0.015;
  if (zoomAuraAlpha < 0) zoomAuraAlpha = 0;
  if (zoomAuraAlpha > 1) zoomAuraAlpha = 1;
  if (IsZoomlessBackground(saveRecord.backgroundId) || ambientOverlay > 0) {
    zoom = 1.0;
    return;
  }
  if (zoomTarget < 1.0) zoomTarget = 1.0;
  if (zoom < 1.0) zoom = 1.0;
  zoomCentreTargetX = refX + camX + heroine.xSpeed;
  zoomCentreTargetY = refY + camY;
  KeepViewInsideScreen(zoomCentreTargetX, zoomCentreTargetY, viewW, viewH);
  zoom += (zoomTarget - zoom) / (zoomTarget > 1.01 ? 15 : 8);
  zoomCentreX += (zoomCentreTargetX - zoomCentreX) / 25.75;
  zoomCentreY = zoomCentreTargetY - 16;
  KeepViewInsideScreen(zoomCentreX, zoomCentreY, viewW, viewH);
  zoomViewLeft = zoomCentreX - viewW / 2;
  zoomViewTop = zoomCentreY - viewH / 2;
  if (debugDraw) DrawZoomDebug(viewW, viewH);
}
