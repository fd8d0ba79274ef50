// The steps every entity draw routine shares: the standard sprite step, the
// sprite body with its flicker and glow copies, the teleport beam with its
// move, the placement at the warp target and the action tier test.
#include <algorithm>
#include <climits>
#include <iterator>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sprite_drawing.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "world/world.h"

namespace {

// Per slot: the beam's move has run for the beam in progress. The timer
// counts entity steps while the beam is looked at once per drawn frame, so
// the midpoint and the end may be passed between two draws or drawn twice.
bool beamMoved[ENTITY_SLOTS] = {};
// Per slot: the beam in progress was drawn before its midpoint. A visitor
// put straight into a beam's tail (a timer set past 120) never had a
// midpoint, so it is neither moved nor removed; the player side always
// starts its beams at 1 and keeps the move on the first drawn frame.
bool beamSeenBefore[ENTITY_SLOTS] = {};

constexpr int kBlendNone = 0;
constexpr int kBlendAdd = 2;

// The beam column: the selected source stretched to width x height, its top
// m pixels above the sprite's centre.
void DrawBeamColumn(const EntityRecord& e, int m, bool turn) {
  const int width = std::max(TruncToInt(e.spriteSize - m), 16);
  const int height = TruncToInt(e.spriteSize + m);
  SetDrawColour(255, 255, 255, 1.0);
  StageSprite(e.x + camX - width / 2, e.y + camY - m, width, height, 0, turn ? 1 : 0, kBlendAdd, 255, 1, 1);
  DrawStagedSprite(1, 1);
}

// The midpoint of the beam: the player side goes to its warp target (in
// another area when one is set), anyone else leaves unless a boss fight runs.
void MoveBeamedEntity(int slot, EntityRecord& e) {
  if (slot < PLAYER_SLOTS) {
    roomResetTime = 0;
    if (warpTargetArea > 0) {
      const int from = currentArea;
      currentArea = eventId == 330 ? 5 : warpTargetArea - 1;
      LoadArea(currentArea);
      ResetRoomState();
      warpTargetArea = from + 1;  // the way back
    }
    PlaceAtWarpTarget(slot);
  } else if (bossBattle <= 0) {
    e.typeCode = 0;
  }
}

int PartnerDoorCode() {
  if (warpDoorCode == 208) return 240;
  if (warpDoorCode == 240) return 208;
  return 0;
}

void PlaceOnTile(EntityRecord& e, int i, int j) {
  e.x = 64 * i + 32;
  e.y = 64 * j + 64;
}

// Whether tile (i, j) is the warp target, by the first rule that fits; places
// the entity there when it is.
bool PlaceOnMatchingTile(EntityRecord& e, int i, int j) {
  const int code = GetEventCell(i, j);
  const int above = GetEventCell(i, j - 1);
  // The door of the same number (109 leads to 109, 208 and 240 pair up).
  if ((warpDoorCode == 109 && code == 109) ||
      (warpTarget >= 0 && warpTarget < 5000 && code == PartnerDoorCode() && above == warpTarget + 209)) {
    PlaceOnTile(e, i, j);
    return true;
  }
  // A marker tile, given by the negative of its code: she lands beside it,
  // facing the way the warp screen chose.
  if (warpTarget < 0 && code == -static_cast<long long>(warpTarget)) {
    if (warpMenuCursor == 0) e.facing = 0;
    if (warpMenuCursor == 1) e.facing = 1;
    double x = 64 * i + 32;
    if (e.facing == 0) x += 128;
    if (e.facing == 1) x -= 128;
    if (code == 1016) x -= 64;
    e.x = x;
    e.y = 64 * j - 128;
    return true;
  }
  // A warp point: the room's music follows her.
  if (code == 32 && above == warpTarget) {
    PlaceOnTile(e, i, j);
    queuedBgm = GetRoomMusicTrack();
    bgmSwitchTimer = 320;
    return true;
  }
  return false;
}

}  // namespace

void StageSpriteBody(const SpriteBody& body, int blendMode, int alpha) {
  StageSprite(body.x, body.y, body.scale, body.scale, DegToRad(body.angle), body.turn, blendMode, alpha, 1, 1);
}

void ResetEntityRenderState() {
  std::fill(std::begin(beamMoved), std::end(beamMoved), false);
  std::fill(std::begin(beamSeenBefore), std::end(beamSeenBefore), false);
}

void ForgetEntityBeam(int slot) {
  if (slot < 0 || slot >= ENTITY_SLOTS) return;
  beamMoved[slot] = false;
  beamSeenBefore[slot] = false;
}

void SelectSheetCell(int cell, int sheet) {
  // A cell far past the sheet's rows stays outside the sheet instead of overflowing.
  const long long row = cell / 10 * 64LL;
  SelectSpriteSource(cell % 10 * 64, SaturateInt(row), 64, 64, sheet);
}

void DrawSpriteBodyCopy(const SpriteBody& body, int r, int g, int b, int blendMode, int alpha) {
  SetDrawColour(r, g, b, 1.0);
  StageSpriteBody(body, blendMode, alpha);
  DrawStagedSprite(1, 0);
}

void DrawSpriteBody(int slot, const SpriteBody& body, bool flicker, const int outline[3]) {
  const EntityRecord& e = EntityView(slot);
  SetDrawColour(entityTint[0], entityTint[1], entityTint[2], 1.0);
  StageSpriteBody(body, kBlendNone, 255);
  DrawStagedSpriteOutlined(1, 0, e.sizeCells, outline[0], outline[1], outline[2]);
  if (flicker) DrawSpriteBodyCopy(body, 255, 255, 0, kBlendAdd, 255);
  if (e.teleportTimer > 0) {
    DrawSpriteBodyCopy(body, 0, 255, 255, kBlendAdd, static_cast<int>(std::min(4LL * e.teleportTimer, 255LL)));
  }
}

void DrawStdSprite(int slot, int sheet, int yOffset, int angle) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  e->lastStatus = e->status;
  SelectSheetCell(drawCell, sheet);
  e->sheet = sheet;
  const bool turn = (e->facing == 1) != (e->typeCode == 1130);
  if (DrawTeleportBeam(slot, turn)) return;
  const SpriteBody body{e->x + camX, e->y + camY + yOffset, e->spriteSize / 64, static_cast<double>(angle),
                        turn ? 1 : 0};
  DrawSpriteBody(slot, body, e->godMode > 0 && frame % 3 != 1, entityTint);
  // A random flicker in the colour its behaviour chose.
  if (e->typeCode == 1146) {
    const int alpha = RandomInt(64, 255);
    DrawSpriteBodyCopy(body, TruncToInt(e->aiValues[10]), TruncToInt(e->aiValues[11]), TruncToInt(e->aiValues[12]),
                       13, alpha);
  }
  if (debugDraw) DrawDebugDot(TruncToInt(body.x), TruncToInt(body.y), 32);
}

bool DrawTeleportBeam(int slot, bool turn) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return false;
  const int t = e->teleportTimer;
  if (t > 0) e->godMode = -30;  // no harm while beaming
  if (t < 120) beamMoved[slot] = false;
  if (t <= 0) beamSeenBefore[slot] = false;
  if (t > 0 && t < 120) beamSeenBefore[slot] = true;
  if (t > 64 && t <= 120) DrawBeamColumn(*e, (t - 64) * 166, turn);
  if (t > 120 && t < 174) DrawBeamColumn(*e, std::max(0, (176 - t) * 166), turn);
  // The move runs once per beam, on the first drawn frame at or past the
  // midpoint, however far the steps of one frame carried the timer.
  const bool hadMidpoint = t == 120 || beamSeenBefore[slot] || slot < PLAYER_SLOTS;
  if (t >= 120 && !beamMoved[slot] && hadMidpoint) {
    beamMoved[slot] = true;
    MoveBeamedEntity(slot, *e);
    if (e->typeCode == 0) beamMoved[slot] = false;  // the slot is free for whoever comes next
  }
  if (t > 64 && t <= 120) return true;
  if (t > 120) {
    if (t >= 176) {
      e->teleportTimer = 0;
      beamMoved[slot] = false;
      beamSeenBefore[slot] = false;
      return true;
    }
    return e->teleportTimer < 172;
  }
  return false;
}

void PlaceAtWarpTarget(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  for (int i = 0; i < 500; ++i) {
    for (int j = 1; j < 200; ++j) {
      if (PlaceOnMatchingTile(*e, i, j)) break;
    }
  }
}

bool TestActionTier(int slot, int tier) {
  if (tier < 0 || tier > 2) return false;
  const int atkF = EntityView(slot).atkF;
  return atkF > 100 * tier && atkF < 100 * tier + 100;
}
