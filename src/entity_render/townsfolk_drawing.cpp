// Townsfolk, put together from their look: body, face, hair, eyes, hat,
// clothing, glasses and bag, every outline first and then every fill, so no
// outline falls across a neighbouring layer.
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
#include "resources/npc_looks.h"
#include "world/world.h"

namespace {

// The costume sheet a negative hair value asks for.
int CostumeSheet(int hair) {
  switch (hair) {
    case -6: return 69;
    case -5: return 68;
    case -4: return 67;
    case -3: return 66;
    case -2: return 64;
    default: return 63;
  }
}

struct NpcStaging {
  double x;
  double y;
  double scale;
  int turn;
};

void Stage(const NpcStaging& at, int blend, int alpha) {
  StageSprite(at.x, at.y, at.scale, at.scale, 0, at.turn, blend, alpha, 1, 1);
}

// A coloured layer: its fill and a white highlight at the given alpha in the
// fill pass, its outline (over an additive copy) in the outline pass.
void DrawColouredLayer(int cell, int sheet, int colour, int highlight, const NpcStaging& at, int pass,
                       const EntityRecord& e) {
  SelectSheetCell(cell, sheet);
  SetDrawColour(GetLookColour(colour, 0), GetLookColour(colour, 1), GetLookColour(colour, 2), 1.0);
  Stage(at, 0, 255);
  if (pass == 1) DrawStagedSprite(1, 0);
  Stage(at, 2, highlight);
  if (pass == 1) DrawStagedSprite(1, 0);
  if (pass == 0) DrawStagedSpriteOutlined(1, 0, e.sizeCells, entityTint[0], entityTint[1], entityTint[2]);
}

// The body or the face; false when the beam replaces the figure.
bool DrawPlainLayer(int slot, int cell, int sheet, const NpcStaging& at, int pass, const EntityRecord& e) {
  SelectSheetCell(cell, sheet);
  if (DrawTeleportBeam(slot, at.turn != 0)) return false;
  Stage(at, 0, 255);
  if (pass == 0) DrawStagedSpriteOutlined(1, 0, e.sizeCells, entityTint[0], entityTint[1], entityTint[2]);
  if (pass == 1) DrawStagedSprite(1, 0);
  return true;
}

// One pass over the layers; false when the beam ended the drawing.
bool DrawNpcPass(int slot, EntityRecord& e, const NpcLook& look, int c, const NpcStaging& at, int pass) {
  // A look value may be anything a look file holds: cells far outside the
  // sheets draw nothing.
  auto styled = [c](int style) { return OffsetCell(c, 20LL * style); };
  e.sheet = 50;
  if (!DrawPlainLayer(slot, c, 50, at, pass, e)) return false;
  if (!DrawPlainLayer(slot, styled(look.mouth), 45, at, pass, e)) return false;
  DrawColouredLayer(styled(look.hair), 47, look.hairColour, 96, at, pass, e);
  DrawColouredLayer(styled(look.eye), 46, look.eyeColour, 128, at, pass, e);
  if (look.hat >= 0) DrawColouredLayer(styled(look.hat), 48, look.hatColour, 128, at, pass, e);
  DrawColouredLayer(styled(look.cloth), 49, look.clothColour, 128, at, pass, e);
  if (look.glasses >= 0) DrawColouredLayer(c + 20, 50, look.glasses, 128, at, pass, e);
  if (look.bag >= 0) DrawColouredLayer(c + 40, 50, look.bag, 128, at, pass, e);
  return true;
}

}  // namespace

void DrawNpc(int slot, int screenX, int screenY, int status, double sizeDivisor) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity || slot >= NPC_LOOK_SLOTS) return;
  EntityRecord& e = *entity;
  const NpcLook& look = npcLooks[slot];
  if (look.hair < 0) {
    e.id = look.hairColour;
    DrawLayeredEnemy(slot, CostumeSheet(look.hair));
    return;
  }
  drawCell = 0;
  if (screenX == 0) screenX = TruncToInt(e.x + camX);
  if (screenY == 0) screenY = TruncToInt(e.y + camY);
  int pose = 0;
  if (IsMoving(e) || IsAirborne(e)) pose = 1;
  if (status >= 0) pose = status;
  int c = 0;
  if (pose == 0) c = Bounce(6, CellT(e, 0.133));
  if (pose == 1) c = 10 + CellT(e, 0.18) % 5;
  // A forced pose (the look designer's preview) leaves the counter alone.
  if (status < 0) {
    e.status = pose;
    RestartOnNewPose(e);
    e.lastStatus = e.status;
  }
  hue = c;
  const int turn = e.facing == 1 ? 1 : 0;
  const NpcStaging at{static_cast<double>(screenX), static_cast<double>(screenY), e.spriteSize / 64 / sizeDivisor,
                      turn};
  for (int pass = 0; pass < 2; ++pass) {
    if (!DrawNpcPass(slot, e, look, c, at, pass)) return;
  }
  // The flickers cover the last layer drawn, at the figure's own size.
  const NpcStaging whole{at.x, at.y, e.spriteSize / 64, turn};
  if (e.godMode > 0 && frame % 3 != 1) {
    SetDrawColour(255, 255, 0, 1.0);
    Stage(whole, 2, 255);
    DrawStagedSprite(1, 0);
  }
  if (e.teleportTimer > 0) {
    SetDrawColour(0, 255, 255, 1.0);
    Stage(whole, 2, static_cast<int>(std::min(4LL * e.teleportTimer, 255LL)));
    DrawStagedSprite(1, 0);
  }
  if (debugDraw) DrawDebugDot(screenX, screenY, 32);
}
