// The characters who move and fight like the heroine: the hammer fighter
// (types 1013, 1045) with her hammer, the fighter of types 1009 and 1015, and
// type 1039, who in one phase of the town is drawn as the latter.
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
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// The motion poses every character starts from; a jump's second rise is
// pose 3 unless the character has none.
int ChooseMotionPose(const EntityRecord& e, bool secondRise) {
  int status = 0;
  if (IsMoving(e)) status = 1;
  if (IsMoving(e) && e.slideTimer > 0) status = 5;
  if (IsRising(e)) status = 2;
  // A jump count of 2 to 9, or above 98, marks the second rise. This must follow the plain rising
  // test, which would otherwise set the pose back to 2.
  if (IsRising(e) && ((e.jump >= 2 && e.jump <= 9) || e.jump > 98)) status = secondRise ? 3 : 2;
  if (IsFalling(e)) status = 4;
  return status;
}

// The cells of the motion poses and the stagger, -1 for another pose.
int MotionCell(const EntityRecord& e, int status) {
  switch (status) {
    case 5: return FirstBelow(e, 4, 50, 51 + ThereAndBack(CellT(e, 0.45)));
    case 2: case 3: return FirstBelow(e, 6, 20, 21 + ThereAndBack(CellT(e, 0.25)));
    case 4: return FirstBelow(e, 4, 40, 41 + ThereAndBack(CellT(e, 0.25)));
    case 7: return e.staggerTimer < 4 ? 81 : 80;
    // Walking, idling and the action poses end here; the callers take -1 as the sign to use their
    // own cells.
    default: return -1;
  }
}

// The drawing every character ends with; false when the beam replaced it.
bool DrawCharacterBody(int slot, EntityRecord& e, int cell, int sheet, int yOffset, const int outline[3]) {
  // Has to run before lastStatus is overwritten, or the change of pose could no longer be seen.
  // The callers have already picked the cell, so a restart here does not alter the cell passed in.
  RestartOnNewPose(e);
  e.lastStatus = e.status;
  drawCell = hue = cell;
  SelectSheetCell(cell, sheet);
  e.sheet = sheet;
  const int turn = e.facing == 1 ? 1 : 0;
  // The beam step may move the entity, so the body is placed afterwards. The false result also
  // lets callers leave out what they draw on top, such as the hammer or the item.
  if (DrawTeleportBeam(slot, turn != 0)) return false;
  const SpriteBody body{e.x + camX, e.y + camY + yOffset, e.spriteSize / 64, 0, turn};
  DrawSpriteBody(slot, body, e.godMode > 0 && frame % 3 != 1, outline);
  if (debugDraw) DrawDebugDot(TruncToInt(body.x), TruncToInt(body.y), 32);
  return true;
}

// ---- the hammer fighter ----

// The combo string 1201..1899 runs in 30-step windows: 20, 21, 28 over and
// over; the window ends themselves (1230, 1260, ...) keep the pose before.
int ComboStringPose(int atkF, int status) {
  // The two closing poses are tested from the top down, before the repeating windows: 1751 and up
  // gives 25, 1651 to 1750 gives 29.
  if (atkF > 1750) return 25;
  if (atkF > 1650) return 29;
  const int step = (atkF - 1201) % 30;
  if (step == 29) return status;
  static const int kPoses[3] = {20, 21, 28};
  // Integer division numbers the windows: 1275 gives 74 / 30 = 2, pose 28, and 1300 gives 3, which
  // wraps to pose 20. atkF must be at least 1201; 1171 would give index -1.
  return kPoses[(atkF - 1201) / 30 % 3];
}

int ChooseFighterPose(int slot, const EntityRecord& e) {
  int status = ChooseMotionPose(e, true);
  if (IsStaggered(e)) status = 7;
  if (TestActionTier(slot, 1)) status = 6;
  if (TestActionTier(slot, 2)) status = 9;
  static const struct {
    int first, last, status;
  } kMoves[] = {{601, 699, 20},   {701, 799, 21},   {801, 899, 28},   {901, 999, 29},
                {1001, 1099, 22}, {1101, 1199, 25}, {1901, 1999, 24}};
  for (const auto& move : kMoves) {
    if (InAction(e, move.first, move.last)) status = move.status;
  }
  // The status handed in is this frame's motion or stagger pose, so that is what shows at a window
  // end such as 1230.
  if (InAction(e, 1201, 1899)) status = ComboStringPose(e.atkF, status);
  return status;
}

// The choice passed from ChooseFighterCell to the drawing: body is a cell of sheet 19, the last
// digit of hammer picks a column of sheet 88, and yOffset shifts body and hammer together so they
// stay joined.
struct FighterCell {
  int body;
  int hammer = 0;  // 0: no hammer
  int yOffset = 0;
};

// The hammer value when it lies in first..last, else none.
int HammerWithin(int h, int first, int last) { return h >= first && h <= last ? h : 0; }

FighterCell ChooseFighterCell(const EntityRecord& e, int status) {
  const int aF = e.aFrame;
  const int motion = MotionCell(e, status);
  if (motion >= 0) return {motion};
  switch (status) {
    case 1: return {10 + CellT(e, 0.17) % 5};
    case 6: {
      const int v = FoldAbove(60 + CellT(e, 0.25), 63, 64, 3);
      return {aF < 2 ? 60 : v};
    }
    case 9: {
      const int v = Replace(FoldAbove(90 + CellT(e, 0.226), 91, 92, 4), 95, 93);
      return {aF < 2 ? 90 : v, 0, TriangleBob(aF, 0.7, 0.033)};
    }
    case 22: {
      int v = 14 + CellT(e, 0.26);
      if (v == 14) v = 42;
      else if (v > 15) v = 16 + v % 2;
      // The hammer runs on its own faster count and shows for part of the swing: a count of 4
      // gives 13 + 2 = 15 and brings it in, while a count of 10 gives 19 and hides it again.
      return {v, HammerWithin(13 + CellT(e, 0.65), 15, 18)};
    }
    case 20: {
      int v = 50 + CellT(e, 0.26);
      // Tested from the top down. The swing plays 50, 51, 52, alternates 54 and 53 for the values
      // 53 to 56, then returns through 51 and rests on 50.
      if (v >= 58) v = 50;
      else if (v == 57) v = 51;
      else if (v >= 53 && v <= 56) v = 53 + v % 2;
      return {v, HammerWithin(48 + CellT(e, 0.45), 52, 55)};
    }
    case 21: {
      int v = 55 + CellT(e, 0.26);
      // The raw values 64, 65 and 66 close the swing with cells 54, 50 and 51, and 51 then holds
      // however long the pose lasts.
      if (v >= 66) v = 51;
      else if (v == 65) v = 50;
      else if (v == 64) v = 54;
      else if (v >= 56 && v <= 63) v = 56 + ThereAndBack(v % 4);
      return {v, HammerWithin(52 + CellT(e, 0.45), 54, 59)};
    }
    case 24: {
      int v = 68 + CellT(e, 0.33);
      // Here 70 just switches the hammer on, once the raw value has passed the two opening cells;
      // DrawFighterHammer uses column 0 for this pose whatever the value.
      const int h = v > 69 ? 70 : 0;
      if (v == 68) v = 40;
      else if (v == 69) v = 41;
      else if (v > 69) v = 70 + ThereAndBack(v % 4);
      return {v, h};
    }
    // The body stops on cell 51 instead of running on into unrelated cells.
    case 28: return {std::min(46 + CellT(e, 0.26), 51), HammerWithin(43 + CellT(e, 0.45), 45, 49)};
    case 29: {
      const int v = Replace(FoldAbove(24 + CellT(e, 0.26), 26, 27, 4), 30, 28);
      return {v, HammerWithin(42 + CellT(e, 0.45), 46, 49)};
    }
    case 25: {
      int v = 47 + CellT(e, 0.36);
      if (v == 49) v = 55;
      else if (v > 49) v = 67 + ThereAndBack(v % 4);
      return {v, HammerWithin(42 + CellT(e, 0.45), 46, 49)};
    }
    // The idle cycle of six cells; a set attackFlag moves it 30 cells on, which is three rows down
    // the sheet, to 30 to 35.
    default: return {CellT(e, 0.17) % 6 + (e.attackFlag != 0 ? 30 : 0)};
  }
}

// The hammer's row of sheet 88 per pose (0: none).
int HammerRow(int status) {
  // These are pixel offsets into the sheet, not row numbers: 320 is the sixth row of 64-pixel
  // cells.
  switch (status) {
    case 20: case 21: return 320;
    case 28: return 256;
    case 22: return 64;
    case 29: return 128;
    case 24: return 448;
    case 25: return 640;
    default: return 0;
  }
}

void DrawFighterHammer(const EntityRecord& e, int status, const FighterCell& cell) {
  const int row = HammerRow(status);
  if (cell.hammer <= 0 || row == 0) return;
  // The tens digit is dropped, so a hammer value of 52 to 55 selects columns 2 to 5.
  const int column = status == 24 ? 0 : cell.hammer % 10;
  const double scale = e.spriteSize / 64;
  int offset = status == 28 ? TruncToInt(2 * scale) : 0;
  if (e.facing != 1) offset = -offset;
  const int turn = e.facing == 1 ? 1 : 0;
  SelectSpriteSource(column * 64, row, 64, 64, 88);
  SpriteBody hammer{e.x + camX + offset, e.y + camY + cell.yOffset, scale, 0, turn};
  if (saveRecord.hexp[0] >= 600) {
    // The glow of a practised swing: ever larger, fainter copies.
    const int n = std::min(e.aFrame, 40);
    for (int i = 1; i < n; ++i) {
      double spread = (e.aFrame / 5 + 2) * 0.25;
      if (sFrame % 3 == 1) spread *= 2;
      if (status == 22) spread *= 1.25;
      // At aFrame 10 the spread is (2 + 2) * 0.25 = 1, so the first copies have alpha 255, 127 and
      // 85 at scales 1.05, 1.10 and 1.15. The doubling on one sFrame in three halves these, which
      // makes the glow pulse.
      const int alpha = TruncToInt((255 / i) / spread);
      if (alpha < 2) continue;
      SpriteBody copy = hammer;
      copy.scale *= 1 + 0.05 * i;
      StageSpriteBody(copy, 2, alpha);
      DrawStagedSprite(1, 0);
    }
  }
  // The solid hammer goes last so that it lies over its glow copies.
  StageSpriteBody(hammer, 0, 255);
  DrawStagedSprite(1, 0);
}

// ---- the fighter of types 1009 and 1015 ----

int Choose1009Pose(int slot, const EntityRecord& e) {
  int status = ChooseMotionPose(e, false);
  // Hanging in the air without rising also counts as falling. It stands before the stagger and
  // action tests so that they can still override it.
  if (e.ySpeed >= 0 && IsAirborne(e)) status = 4;
  if (IsStaggered(e)) status = 7;
  if (TestActionTier(slot, 1)) status = 6;
  if (TestActionTier(slot, 2)) status = 9;
  if (InAction(e, 501, 600)) status = 15;
  if (InAction(e, 601, 700)) status = 16;
  if (InAction(e, 701, 800)) status = 17;
  return status;
}

int Choose1009Cell(const EntityRecord& e, int status) {
  const int aF = e.aFrame;
  const int motion = MotionCell(e, status);
  if (motion >= 0) return motion;
  switch (status) {
    case 1: return 10 + CellT(e, 0.215) % 6;
    case 6: {
      int v = 30 + CellT(e, 0.16);
      // The cells run from 30 up to 34, step back through 33, 32 and 31, and then rest on 30.
      if (v == 35) v = 33;
      else if (v == 36) v = 32;
      else if (v == 37) v = 31;
      else if (v > 37) v = 30;
      return aF < 2 ? 30 : v;
    }
    // The outer hold wins over the inner one: 51 for counts 0 to 2, 50 for 3 to 5, then the moving
    // cells from 52.
    case 15: return FirstBelow(e, 3, 51, FirstBelow(e, 6, 50, 52 + ThereAndBack(CellT(e, 0.25))));
    case 16: return aF >= 5 ? 50 : 51;
    case 17: return FirstBelow(e, 3, 60, 61 + ThereAndBack(CellT(e, 0.25)));
    // Counts down one cell per five counts: 65 up to count 5, 64 from 6, and 60 from 26 on, where
    // the clamp holds it.
    case 9: return 65 - std::clamp((aF - 1) / 5, 0, 5);
    default: {
      static const int kIdle[6] = {0, 1, 2, 3, 2, 1};
      return Cycle(kIdle, CellT(e, 0.178));
    }
  }
}

}  // namespace

void DrawType1013(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  // The pose must be stored before DrawCharacterBody, which compares and records e.status.
  e.status = ChooseFighterPose(slot, e);
  const FighterCell cell = ChooseFighterCell(e, e.status);
  // A local copy, so that the special outline below does not change the shared room tint.
  int outline[3] = {entityTint[0], entityTint[1], entityTint[2]};
  if (e.id == 5 && missionActive < 1) {
    const bool bright = sFrame % 3 == 0;
    outline[0] = bright ? 18 : 55;
    outline[1] = bright ? 190 : 58;
    outline[2] = bright ? 225 : 155;
  }
  if (!DrawCharacterBody(slot, e, cell.body, 19, cell.yOffset, outline)) return;
  DrawFighterHammer(e, e.status, cell);
}

void DrawType1009(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  e.status = Choose1009Pose(slot, e);
  DrawCharacterBody(slot, e, Choose1009Cell(e, e.status), 40, 0, entityTint);
}

void DrawType1039(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  // Decided before the pose is touched, since DrawType1009 chooses its own pose, cell and sheet.
  if (currentArea == 5 && IsEventPhase411()) {
    DrawType1009(slot);
    return;
  }
  int status = ChooseMotionPose(e, true);
  if (IsStaggered(e)) status = 7;
  if (InAction(e, 101, 200)) status = 33;
  if (InAction(e, 201, 300)) status = 6;
  e.status = status;
  const int aF = e.aFrame;
  // May be -1. The switch replaces it for the poses with cells of their own, and the default
  // branch keeps a valid motion cell or falls back to the idle cycle.
  int c = MotionCell(e, status);
  switch (status) {
    case 7: c = e.staggerTimer < 4 ? 51 : 50; break;
    case 1: c = 10 + CellT(e, 0.17) % 5; break;
    case 33: c = Replace(FoldAbove(30 + CellT(e, 0.32), 33, 32, 4), 35, 33); break;
    case 6:
      // Plays 33 down to 30, four counts each, with 30 held from count 12 on.
      c = 33 - std::clamp(aF / 4, 0, 3);
      // Clearing atkF here means drawing changes the action state: the next draw no longer finds
      // the 201 to 300 window and picks another pose.
      if (aF >= 16) e.atkF = 0;  // the throw ends by itself
      break;
    default:
      if (c < 0) {
        static const int kIdle[6] = {0, 1, 2, 3, 2, 1};
        c = Cycle(kIdle, CellT(e, 0.14));
      }
      break;
  }
  if (!DrawCharacterBody(slot, e, c, 113, 0, entityTint)) return;
  // The item she shows off, bobbing over her hand.
  if (e.status == 33 && e.atkF > 116) {
    const int x = TruncToInt(e.x + camX + (e.facing != 1 ? -60 : 4));
    const int y = TruncToInt(e.y + camY - 43.5 + SineWave(3, frame, 5.3));
    DrawItemIcon(x, y, 54, TruncToInt(e.aiValues[18]), 22);
  }
}
