// The layered enemies: the shared bunny body (graphic slot 65) with a costume
// of the enemy's own sheet over it, the body drawn under the costume and once
// more over it. Townsfolk in an enemy costume are drawn the same way.
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "entity_render/draw_notation.h"
#include "entity_render/draw_routines.h"
#include "entity_render/entity_render.h"
#include "entity_render/pose_rules.h"
#include "hud/hud.h"
#include "world/world.h"

namespace {

constexpr int kBodySheet = 65;

int ChooseLayeredPose(const EntityRecord& e) {
  int status = 0;
  if (IsMoving(e)) status = 1;
  if (IsRising(e)) status = 2;
  if (IsFalling(e)) status = 4;
  if (IsStaggered(e)) status = 7;
  if (e.typeCode != kTownsfolkType) {
    if (InAction(e, 101, 200)) status = 15;
    if (InAction(e, 201, 300)) status = 16;
  }
  return status;
}

// The spin attack of types 1118, 1119, 1136, 1147 and 1153 at a pace: past
// 41 it turns round 42, 43, 44, 43 (counted from 42, not from 0).
int SpinCell(const EntityRecord& e, double pace) {
  int v = 40 + CellT(e, pace);
  if (v > 41) v = 42 + ModInt(v - 42, 4);
  return FirstBelow(e, 2, 40, Replace(v, 45, 43));
}

int ChooseLayeredCell(const EntityRecord& e, int status) {
  switch (status) {
    case 7: return 4;
    case 1: return 10 + CellT(e, 0.18) % 5;
    case 2: return Swing(20, CellT(e, 0.25));
    case 4: return Swing(30, CellT(e, 0.25));
    case 15:
      switch (e.typeCode) {
        case 1117: return Swing(40, CellT(e, 0.25));
        case 1118: case 1136: return SpinCell(e, 0.19);
        case 1119: case 1147: case 1153: return SpinCell(e, 0.205);
        default: return 0;
      }
    case 16:
      if (e.typeCode == 1153) return SpinCell(e, 0.205) + 10;
      return e.aFrame >= 8 ? 40 : e.aFrame >= 5 ? 41 : 42;
    default: return Bounce(6, CellT(e, 0.15));
  }
}

// The costume of each variant lies beside the first: the sheets of four
// columns of poses step 5 and 50, the others 5 and 60.
int CostumeOffset(const EntityRecord& e, int sheet) {
  const int variant = e.id % 6;
  if (variant < 1) return 0;
  const bool narrow = e.typeCode == 1117 || e.typeCode == 1119 || e.typeCode == 1136 || sheet == 67 || sheet == 20;
  if (e.typeCode == 1136 && variant == 4) {
    static const int kCycle[4] = {0, 5, 50, 55};  // through the first four costumes
    return Cycle(kCycle, CellA(e, 0.8));
  }
  static const int kNarrow[5] = {5, 50, 55, 100, 105};
  static const int kWide[5] = {5, 60, 65, 120, 125};
  return narrow ? kNarrow[variant - 1] : kWide[variant - 1];
}

bool HasBodyLayer(const EntityRecord& e) { return e.typeCode != kTownsfolkType && e.typeCode != 1136; }

}  // namespace

void DrawLayeredEnemy(int slot, int sheet) {
  EntityRecord* entity = EntityPtr(slot);
  drawCell = 0;
  if (!entity) return;
  EntityRecord& e = *entity;
  e.status = ChooseLayeredPose(e);
  const int c = ChooseLayeredCell(e, e.status);
  double tilt = 0;
  if (e.typeCode == 1117 && e.status == 15) {
    tilt = std::min(0.625 * e.aFrame, 12.0);
    if (e.facing == 0) tilt = -tilt;
  }
  RestartOnNewPose(e);
  e.lastStatus = e.status;
  int base = c;
  if (e.typeCode == 1117 && e.status == 15) base -= 20;
  if (e.typeCode == 1153 && e.status == 16) base -= 10;
  drawCell = hue = c + CostumeOffset(e, sheet);

  const int turn = e.facing == 1 ? 1 : 0;
  const SpriteBody body{e.x + camX, e.y + camY, e.spriteSize / 64, tilt, turn};
  if (HasBodyLayer(e)) {
    SelectSheetCell(base, kBodySheet);
    StageSpriteBody(body, 0, 255);
    DrawStagedSpriteOutlined(1, 0, e.sizeCells, entityTint[0], entityTint[1], entityTint[2]);
  }
  e.sheet = sheet;
  SelectSheetCell(drawCell, sheet);
  if (DrawTeleportBeam(slot, turn != 0)) return;
  int colour[3] = {entityTint[0], entityTint[1], entityTint[2]};
  if (e.typeCode == 1136 && e.id % 6 == 4) {
    // The inverted rainbow, faded in over the first frames and out by [17].
    const double* rainbow = RainbowEntry(sFrame * 9LL);
    const double fade = std::max(std::min(0.033 * e.aliveFrames, 1.0) - 0.02 * e.aiValues[17], 0.0);
    for (int k = 0; k < 3; ++k) colour[k] = TruncToInt(fade * TruncToInt(255 - rainbow[k]));
  }
  SetDrawColour(colour[0], colour[1], colour[2], 1.0);
  StageSpriteBody(body, 0, 255);
  DrawStagedSpriteOutlined(1, 0, e.sizeCells, colour[0], colour[1], colour[2]);
  if (e.godMode > 0 && frame % 3 != 1) DrawSpriteBodyCopy(body, 255, 255, 0, 2, 255);
  if (HasBodyLayer(e)) {
    SelectSheetCell(base, kBodySheet);
    StageSpriteBody(body, 0, 255);
    DrawStagedSprite(1, 0);
  }
  if (e.teleportTimer > 0) {
    DrawSpriteBodyCopy(body, 0, 255, 255, 2, static_cast<int>(std::min(4LL * e.teleportTimer, 255LL)));
  }
  if (debugDraw) DrawDebugDot(TruncToInt(body.x), TruncToInt(body.y), 32);
}
