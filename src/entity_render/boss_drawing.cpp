// The pose rules, standard cells, folded wind-ups and the sprite step the
// boss draw routines share.
#include "entity_render/boss_drawing.h"

#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "devtools/devtools.h"
#include "world/world.h"

namespace {

constexpr int kBlendAdd = 2;

bool IsSecondJump(int jump) { return (jump >= 2 && jump <= 9) || jump > 98; }

int FoldValue(const EntityRecord& e, const Fold& fold, int v) {
  // The wrap comes first, then the single replacement, and the wind-up overrides both. With
  // kRise90 the values 92, 93, 94, 95, 96 become 92, 93, 94, 93, 92, because 95 folds to 95 and is
  // then replaced by 93.
  if (v > fold.bound) v = fold.base + ModInt(v - fold.shift, 4);
  v = Replace(v, fold.from, fold.to);
  return fold.below > 0 ? FirstBelow(e, fold.below, fold.windUp, v) : v;
}

}  // namespace

int MotionPose(const EntityRecord& e, MotionRules rules) {
  int status = 0;
  // Later tests overwrite earlier ones, so the order is the priority: vertical motion beats
  // dashing, and dashing beats walking.
  if (e.xSpeed != 0) status = 1;
  if (e.xSpeed != 0 && e.slideTimer > 0) status = 5;
  if (e.ySpeed < 0) status = 2;
  if (e.ySpeed < 0 && IsSecondJump(e.jump)) status = rules.secondJumpRises ? 2 : 3;
  if (e.ySpeed > 0 && e.fallFrames > 1) status = 4;
  // Adds hanging at zero vertical speed to the falling pose and does not wait for fallFrames; a
  // rising entity keeps 2 or 3.
  if (rules.airborne && e.ySpeed >= 0 && e.air > 1) status = 4;
  return status;
}

int StaggerPose(const EntityRecord& e, int status) { return e.staggerTimer > 0 ? 7 : status; }

int TierPoses(int slot, int status) {
  if (TestActionTier(slot, 1)) status = 6;
  if (TestActionTier(slot, 2)) status = 9;
  return status;
}

int ActionPose(const EntityRecord& e, int status, std::initializer_list<ActionWindow> windows) {
  for (const ActionWindow& w : windows) {
    if (e.atkF >= w.first && e.atkF <= w.last) status = w.status;
  }
  return status;
}

int StandardCell(const EntityRecord& e, int status) {
  switch (status) {
    case 1: return 10 + ModInt(CellT(e, 0.18), 5);
    case 2: case 3: return FirstBelow(e, 6, 20, Swing(21, CellT(e, 0.25)));
    case 4: return FirstBelow(e, 4, 40, Swing(41, CellT(e, 0.25)));
    case 5: return FirstBelow(e, 4, 50, Swing(51, CellT(e, 0.45)));
    case 7: return e.staggerTimer < 4 ? 81 : 80;
    default: return NO_CELL_RULE;
  }
}

int FoldT(const EntityRecord& e, const Fold& fold) { return FoldValue(e, fold, fold.start + CellT(e, fold.pace)); }
int FoldF(const EntityRecord& e, const Fold& fold) { return FoldValue(e, fold, fold.start + CellF(fold.pace)); }

int StepCell(const EntityRecord& e, std::initializer_list<CellStep> steps) {
  // The list must not be empty, since its first entry is read unconditionally. Keep the steps in
  // ascending order of from: with {0, 5}, {8, 6} a counter of 10 matches both, and the later one
  // wins.
  int cell = steps.begin()->cell;
  for (const CellStep& step : steps) {
    if (e.aFrame >= step.from) cell = step.cell;
  }
  return cell;
}

void DrawBossSprite(int slot, const BossLook& look) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  e->lastStatus = e->status;
  SelectSheetCell(drawCell, look.sheet);
  e->sheet = look.sheet;
  // The two tests are compared for inequality, so type 1130 is mirrored the opposite way to the
  // others.
  const bool turn = (e->facing == 1) != (e->typeCode == 1130);
  // The beam step can move the entity, so the body's position has to be computed after it.
  if (DrawTeleportBeam(slot, turn)) return;
  const SpriteBody body{e->x + camX, e->y + camY + look.bob, e->spriteSize / 64, static_cast<double>(look.angle),
                        turn ? 1 : 0};
  const int* tint = look.tint ? look.tint : entityTint;
  SetDrawColour(tint[0], tint[1], tint[2], 1.0);
  StageSpriteBody(body, look.blendMode, 255);
  DrawStagedSpriteOutlined(1, 0, e->sizeCells, tint[0], tint[1], tint[2]);
  if (look.silhouette) {
    SetDrawColour(0, 0, 0, 1.0);
    DrawStagedSpriteOutlined(1, 0, e->sizeCells, 0, 0, 0);
  }
  if (look.flicker && e->godMode > 0 && ModInt(frame, 3) != 1) DrawSpriteBodyCopy(body, 255, 255, 0, kBlendAdd, 255);
  if (look.glow && e->teleportTimer > 0) {
    SpriteBody glow = body;
    // Takes the bob back out, so the glow stays at the unbobbed height.
    if (!look.glowBobbed) glow.y -= look.bob;
    // The glow brightens by 4 per timer step: 10 gives 40, and 64 gives 256, capped at 255. The
    // product is formed in 64 bits so a large timer cannot overflow.
    DrawSpriteBodyCopy(glow, 0, 255, 255, kBlendAdd, static_cast<int>(std::min(4LL * e->teleportTimer, 255LL)));
  }
  if (debugDraw) DrawDebugDot(TruncToInt(body.x), TruncToInt(body.y), 32);
}
