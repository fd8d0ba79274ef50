// What the boss draw routines share: the pose rules every boss reads from its
// motion and action code, the standard cells of those poses, the folded
// wind-ups, the routine's frame (choose the pose and the cell, restart the
// counter on a new pose) and the boss sprite step with its variations.
#pragma once

#include <climits>
#include <initializer_list>

#include "entities/entities.h"
#include "entity_render/draw_notation.h"
#include "entity_render/entity_render.h"

// A pose with no cell rule of its own keeps the cell chosen so far.
constexpr int NO_CELL_RULE = INT_MIN;

// The motion poses: 1 walking, 5 dashing, 2 rising, 3 rising from a second
// jump (2 where the boss has no second-jump pose), 4 falling, and with the
// airborne rule 4 also while it hangs in the air.
struct MotionRules {
  bool secondJumpRises = false;  // a second jump shows as rising (2)
  bool airborne = false;
};
int MotionPose(const EntityRecord& e, MotionRules rules);
// 7 while staggered, else the pose as it was.
int StaggerPose(const EntityRecord& e, int status);
// 6 in a tier-1 action, then 9 in a tier-2 action.
int TierPoses(int slot, int status);

// An action window: first <= atkF <= last gives the pose.
struct ActionWindow {
  int first;
  int last;
  int status;
};
// The windows in order; a later match overrides an earlier one.
int ActionPose(const EntityRecord& e, int status, std::initializer_list<ActionWindow> windows);

// The standard cells of the motion and stagger poses (1, 2, 3, 4, 5, 7);
// NO_CELL_RULE for any other pose.
int StandardCell(const EntityRecord& e, int status);

// A folded wind-up: v = start + trunc(count x pace); above bound v becomes
// base + ((v - shift) mod 4); then from becomes to; while aFrame < below the
// cell is windUp instead.
struct Fold {
  int start;
  double pace;
  int bound;
  int base;
  int shift;
  int from;
  int to;
  int windUp = 0;
  int below = 0;  // 0: no wind-up
};
// Counted on the animation counter (t) or on the frame clock (f).
int FoldT(const EntityRecord& e, const Fold& fold);
int FoldF(const EntityRecord& e, const Fold& fold);
// Wind-ups several bosses share: the rise 90 to 94 and the cast 60 to 64.
inline constexpr Fold kRise90{90, 0.226, 91, 92, 0, 95, 93, 90, 2};
inline constexpr Fold kCast60{60, 0.205, 61, 62, 62, 65, 63, 60, 2};

// Cells held from given counter values on: the last step the counter has
// reached decides, the first holds before any.
struct CellStep {
  int from;
  int cell;
};
int StepCell(const EntityRecord& e, std::initializer_list<CellStep> steps);

// The bob of a floating pose: trunc(TW(k, s) x factor).
inline int Bob(int k, double s, double factor) { return TriangleBob(k, s, factor); }

// The pose, cell and bob a routine chose this frame.
struct BossFrame {
  int status = 0;
  int cell = NO_CELL_RULE;
  int bob = 0;
};

// The shared frame of a boss routine on the entity: drawCell and the pose
// start at 0, choose(e, f) gives the pose (it may fix a cell at once),
// cellOf(e, f) the cell of the pose (NO_CELL_RULE keeps the cell fixed so
// far), the counter restarts on a new pose (before the cell is chosen when
// restartFirst) and hue copies the cell. The chosen frame is returned.
template <typename Choose, typename CellOf>
BossFrame RunBossFrame(EntityRecord& e, bool restartFirst, Choose choose, CellOf cellOf);
// A whole boss routine: the frame, then look(e, f) says how the sprite step
// draws it (it may draw what lies under the body first).
template <typename Choose, typename CellOf, typename Look>
void DrawBoss(int slot, bool restartFirst, Choose choose, CellOf cellOf, Look look);

// How a boss sprite differs from the standard step.
struct BossLook {
  int sheet = 0;
  int bob = 0;
  int angle = 0;
  int blendMode = 0;            // staged blend of the body (at 255)
  const int* tint = nullptr;    // the body's colour in place of the room tint (not the outline's)
  bool silhouette = false;      // the body again in black with black outlines
  bool flicker = true;          // the yellow invincibility copy may show
  bool glow = true;             // the cyan beam glow
  bool glowBobbed = true;       // the glow follows the bob
};
// The standard step with the boss's variations: cell drawCell of the sheet,
// teleport beam, body in the room tint inside its outline, silhouette, invincibility
// flicker, beam glow and developer dot.
void DrawBossSprite(int slot, const BossLook& look);
inline BossLook BossSheet(int sheet, int bob = 0) {
  BossLook look;
  look.sheet = sheet;
  look.bob = bob;
  return look;
}

// The turning magic circle under a caster (kind 0 or 1).
void DrawMagicCircle(int slot, int kind);

// ---- template body ----

template <typename Choose, typename CellOf>
BossFrame RunBossFrame(EntityRecord& e, bool restartFirst, Choose choose, CellOf cellOf) {
  drawCell = 0;
  e.status = 0;
  BossFrame f;
  choose(e, f);
  e.status = f.status;
  const auto restart = [&e] {
    if (e.status != e.lastStatus) e.aFrame = 0;
    e.lastStatus = e.status;
  };
  if (restartFirst) restart();
  const int cell = cellOf(e, f);
  if (cell != NO_CELL_RULE) f.cell = cell;
  if (f.cell == NO_CELL_RULE) f.cell = 0;
  if (!restartFirst) restart();
  drawCell = hue = f.cell;
  return f;
}

template <typename Choose, typename CellOf, typename Look>
void DrawBoss(int slot, bool restartFirst, Choose choose, CellOf cellOf, Look look) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  const BossFrame f = RunBossFrame(*e, restartFirst, choose, cellOf);
  DrawBossSprite(slot, look(*e, f));
}
