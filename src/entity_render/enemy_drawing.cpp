// The ordinary enemies: each picks its pose from motion and action code,
// restarts its frame counter on a new pose (unless it keeps counting), picks
// a cell of its sheet and ends in the standard sprite step.
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/draw_notation.h"
#include "entity_render/draw_routines.h"
#include "entity_render/entity_render.h"
#include "entity_render/pose_rules.h"
#include "events/events.h"
#include "hud/hud.h"
#include "world/world.h"

namespace {

// The start of every enemy routine: no cell, idle. Null for a slot outside
// the table.
EntityRecord* BeginPose(int slot) {
  EntityRecord* e = EntityPtr(slot);
  drawCell = 0;
  // Status is rebuilt from zero on each draw, so a pose lasts only while its condition holds.
  // Routines whose choice leaves drawCell alone, such as the default case of type 1124, end up
  // with cell 0.
  if (e) e->status = 0;
  return e;
}

// The pose from the action windows first..last -> status, in order (a later
// one overrides), over the status already chosen.
struct Window {
  int first;
  int last;
  int status;
};
// N is deduced from the argument, so a routine can pass a shared table or a braced list in place.
// Where the call stands among the other status tests sets the priority: a stagger test placed
// after it beats the action pose, one placed before it loses to it.
template <int N>
void ApplyWindows(EntityRecord& e, const Window (&windows)[N]) {
  for (const Window& w : windows) {
    if (InAction(e, w.first, w.last)) e.status = w.status;
  }
}
constexpr Window kTiers15To16[] = {{101, 200, 15}, {201, 300, 16}};
constexpr Window kTiers15To17[] = {{101, 200, 15}, {201, 300, 16}, {301, 400, 17}};

// The sheet for variant 1 (or 2), else the common one.
int SheetFor(const EntityRecord& e, int variant, int sheet, int common) { return e.id == variant ? sheet : common; }

// The slow bob of the floating enemies.
int FloatBob(double speed, double factor) { return TriangleBob(frame, speed, factor); }

// The variant offsets that count by id mod 6 (a negative id adds nothing).
int VariantOffset(const EntityRecord& e, const int (&offsets)[5]) {
  // With the offsets of type 1114, id 8 gives v = 2 and adds 45, while id 6 gives 0 and adds
  // nothing. C's remainder keeps the sign, so a negative id never indexes the array.
  const int v = e.id % 6;
  return v >= 1 ? offsets[v - 1] : 0;
}

// The members that perform the standard step themselves also keep the cell
// for the developer panel.
void DrawStdSpriteKeepingCell(int slot, int sheet, int yOffset, int angle) {
  // Stored before the draw call, so hue holds the cell the routine chose.
  hue = drawCell;
  DrawStdSprite(slot, sheet, yOffset, angle);
}

// The 6-step there-and-back cycle b, b+1, b+2, b+3, b+2, b+1.
int Wave6(int b, int k) {
  // For example, b = 13 and step 4 give 13 + 2 = 15. The end values 0 and 3 appear once per cycle,
  // so the wave turns without holding a cell twice.
  const int steps[6] = {0, 1, 2, 3, 2, 1};
  return b + Cycle(steps, k);
}

}  // namespace

void DrawType1101(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  // Cells 62 to 65, each held for four or five counts: aFrame 0 to 4 gives 62, and 5 (1.1
  // truncated) gives 63. There is only one pose, so the counter is not restarted here.
  drawCell = 62 + CellT(*e, 0.22) % 4;
  DrawStdSprite(slot, 60, 0, 0);
}

void DrawType1113(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  drawCell = e->id == 4 ? 116 : e->id == 5 ? 117 : OffsetCell(106, e->id);
  const int d = TruncToInt(e->aiValues[5]);
  // The offset is 2 at d = 0, falls to -20 at 45 and 46, and is back at 2 at 90. Both halves use
  // integer division and meet at the same value, so there is no jump in the middle.
  const int offset = d > 45 ? 2 - (90 - d) / 2 : 2 - d / 2;
  // Value 6 only mirrors the angle. The offset above uses the unmirrored amount, so a swing to
  // either side has the same vertical shift.
  const double swing = e->aiValues[6] == 2 ? -e->aiValues[5] : e->aiValues[5];
  DrawStdSprite(slot, 60, offset, TruncToInt(e->aiValues[8] + swing));
}

void DrawType1116(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  ApplyWindows(*e, kTiers15To16);
  drawCell = e->status == 15 ? 126 : e->status == 16 ? 127 : 125;
  DrawStdSprite(slot, 61, 2, TruncToInt(e->aiValues[8]));
}

void DrawType1134(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  ApplyWindows(*e, kTiers15To16);
  const int bob = TriangleBob(e->aFrame, 0.5, 0.03);  // from the counter before a restart
  RestartOnNewPose(*e);
  const int aF = e->aFrame;
  drawCell = 14;
  // Opens from 14 to 17, reaching 17 at aFrame 22 (14 + 3.08); the cap then holds it there.
  if (e->status == 15) drawCell = std::min(TruncToInt(14 + 0.14 * aF), 17);
  // The subtraction happens before truncation, so 17 shows only at count 0: count 1 is already
  // 16.86, thus 16. Cell 14 is reached at count 15 and held.
  if (e->status == 16) drawCell = std::max(TruncToInt(17 - 0.14 * aF), 14);
  // The body is drawn before drawCell is overwritten for the second layer. Both calls get the same
  // bob, so the layers move together.
  DrawStdSprite(slot, 105, bob, 0);
  // The second layer over the body.
  drawCell = 4 + CellT(*e, 0.25) % 4;
  DrawStdSprite(slot, 105, bob, 0);
}

void DrawType1144(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  ApplyWindows(*e, {{101, 200, 15}, {201, 300, 16}, {301, 400, 17}, {401, 500, 18}});
  // Runs once the status is final and before aFrame is read, so that the cells below count from
  // the start of the pose. A status test added after this line would change the cell without
  // restarting the counter.
  RestartOnNewPose(*e);
  const int aF = e->aFrame;
  const int k = CellT(*e, 0.188);
  int c = Wave6(0, k);
  if (e->status == 15 || e->status == 18) {
    // Statuses 15 and 18 share the lead-in 10, 11, 12 and then loop over 13 to 16 or 23 to 26. The
    // loop step k also counts from the start of the pose, so the loop is entered part-way: at
    // aFrame 24, v is 13 and k is 4, which gives 15 or 25.
    const int v = TruncToInt(0.13 * aF + 10);
    c = v <= 12 ? v : Wave6(e->status == 15 ? 13 : 23, k);
  } else if (e->status == 16) {
    // Runs 13 down to 10. At aFrame 21 the value is 9.85, truncated to 9, so the cell is held at
    // 10 and the action code is cleared. This draw routine therefore changes entity state, not
    // only the picture.
    c = TruncToInt(13 - 0.15 * aF);
    if (c < 10) {
      c = 10;
      e->atkF = 0;  // the action ends with the pose
    }
  } else if (e->status == 17) {
    c = Wave6(4, CellT(*e, 0.178));
  }
  // Each id has its own block of 30 cells, and the cells chosen above stay within 0 to 26. The
  // product is taken in 64 bits, so a large id cannot overflow it.
  drawCell = OffsetCell(c, 30LL * e->id);
  DrawStdSprite(slot, 192, 0, 0);
}

void DrawType1099(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  ApplyWindows(*e, {{101, 200, 15}});
  RestartOnNewPose(*e);
  const int aF = e->aFrame;
  int base = 66;
  // The attack goes through three pairs that flicker on each count: 76/77 up to count 5, 86/87 for
  // 6 to 10, then 78/79. Idle flickers between 66 and 67.
  if (e->status == 15) base = aF >= 11 ? 78 : aF >= 6 ? 86 : 76;
  drawCell = base + aF % 2;
  DrawStdSprite(slot, SheetFor(*e, 1, 108, 60), FloatBob(0.7, 0.033), 0);
}

namespace {

// Type 1124's charge: the wind-up at double speed, then held at 33.
int Charge1124(EntityRecord& e) {
  // The cell comes from the counter before the extra step. The extra step applies up to aFrame 17
  // (24.93); from 18 on v is 25 or more and the counter is left alone. Cell 33 is reached at 45.
  // Because the counter is changed here, each additional call in a frame would speed up the
  // wind-up.
  const int v = TruncToInt(0.29 * e.aFrame + 20);
  if (v < 25) e.aFrame += 1;
  return std::min(v, 33);
}
// Its release: 33 down to 25, then the end cells.
int Release1124(const EntityRecord& e) {
  // Cell 25 is held twice as long as its neighbours, since v = 25 (counts 29 to 32) and v = 24
  // (counts 33 to 36) both show it. Then 26 and 27 follow, and 28 stays from count 45 on.
  const int v = TruncToInt(33 - 0.25 * e.aFrame);
  if (v <= 21) return 28;
  if (v >= 22 && v <= 24) return 49 - v;  // 24 -> 25, 23 -> 26, 22 -> 27
  return v;
}

}  // namespace

void DrawType1124(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  // Statuses 21, 28, 22 and 25 repeat 16, 17, 18 and 6 with cells 30 higher, so a change to one
  // set has to be made to its twin. Codes 701 to 800 have no window and show the idle cell 0.
  ApplyWindows(*e, {{101, 200, 15}, {201, 300, 16}, {301, 400, 17}, {401, 500, 18}, {501, 600, 6}, {601, 700, 9},
                    {801, 900, 21}, {901, 1000, 28}, {1001, 1100, 22}, {1101, 1200, 25}});
  RestartOnNewPose(*e);
  const int aF = e->aFrame;
  // Rise reaches 45 at count 24 and fall reaches 40 at count 20. The fall is quicker because
  // truncation takes it to 44 at count 1 already.
  const int rise = std::min(TruncToInt(0.21 * aF + 40), 45);
  const int fall = std::max(TruncToInt(45 - 0.21 * aF), 40);
  switch (e->status) {
    case 15: drawCell = std::min(TruncToInt(0.19 * aF + 10), 14); break;
    case 16: drawCell = Charge1124(*e); break;
    case 21: drawCell = Charge1124(*e) + 30; break;
    case 17: drawCell = rise; break;
    case 28: drawCell = rise + 30; break;
    case 18: drawCell = fall; break;
    case 22: drawCell = fall + 30; break;
    case 9: drawCell = 14; break;
    case 6: drawCell = Release1124(*e); break;
    case 25: drawCell = Release1124(*e) + 30; break;
    default: break;
  }
  DrawStdSprite(slot, 72, 0, 0);
}

void DrawType1102(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsFalling(*e)) e->status = 4;
  if (IsRising(*e)) e->status = 2;
  // Applied last, so an action overrides rising and falling. Statuses 4 and 15 share the idle cell
  // 12, but they still count as poses of their own for the restart below.
  ApplyWindows(*e, {{1, 100, 16}, {101, 200, 15}});
  RestartOnNewPose(*e);
  drawCell = 12;
  if (e->status == 2) drawCell = 13;
  if (e->status == 16) drawCell = 14 + ThereAndBack(CellT(*e, 0.185));
  DrawStdSprite(slot, 60, e->status == 16 ? FloatBob(0.7, 0.043) : 0, 0);
}

void DrawType1114(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  ApplyWindows(*e, kTiers15To17);
  // Tested after the windows, so a stagger interrupts the attack poses.
  if (IsStaggered(*e)) e->status = 7;
  RestartOnNewPose(*e);
  int c = Wave6(0, CellT(*e, 0.185));
  if (e->status == 15) c = std::min(20 + CellT(*e, 0.2), 24);
  if (e->status == 17) c = std::max(24 - CellT(*e, 0.2), 20);
  if (e->status == 16) c = Wave6(30, CellT(*e, 0.235));
  if (e->status == 7) c = Wave6(10, CellT(*e, 0.275));
  // The cells chosen above end in 0 to 4 and go no higher than 33. That is why an offset of 5 fits
  // a second variant between the cells of the first, and why 40/45 and 80/85 start further blocks
  // without overlap. A longer cycle would run into a neighbouring variant.
  drawCell = c + VariantOffset(*e, {40, 45, 5, 80, 85});
  const int sheet = e->typeCode == 1129 || e->typeCode == 1150 ? 98 : 61;
  DrawStdSprite(slot, sheet, FloatBob(1.5, 0.02), 0);
}

void DrawType1100(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  ApplyWindows(*e, kTiers15To16);
  RestartOnNewPose(*e);
  const int aF = e->aFrame;
  drawCell = Wave6(70, CellT(*e, 0.15));
  // Cell 80 leads in for counts 0 to 5. The loop then counts from aF - 5, so it begins at its
  // first step: aFrame 6 gives step 0 and cell 81.
  if (e->status == 15) drawCell = aF >= 6 ? Wave6(81, TruncToInt((aF - 5) * 0.175)) : 80;
  if (e->status == 16) drawCell = aF >= 11 ? 80 : aF >= 6 ? 81 : 82;
  DrawStdSprite(slot, 60, 0, 0);
}

void DrawType1107(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  ApplyWindows(*e, {{101, 200, 15}});
  RestartOnNewPose(*e);
  static const int kWalk[8] = {45, 46, 47, 48, 49, 48, 47, 46};
  // The attack reaches 29 at count 14 (3.01) and holds it; otherwise the eight-step cycle runs.
  drawCell = e->status == 15 ? std::min(26 + CellT(*e, 0.215), 29) : Cycle(kWalk, CellT(*e, 0.165));
  DrawStdSprite(slot, 60, 0, 0);
}

void DrawType1130(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  ApplyWindows(*e, {{101, 200, 15}, {201, 300, 17}});
  if (IsStaggered(*e)) e->status = 7;
  RestartOnNewPose(*e);
  drawCell = 122;
  if (e->status == 15) drawCell = std::min(122 + CellT(*e, 0.215), 128);
  // The scaled counter is truncated before the subtraction, so 128 is held for counts 0 to 4, as
  // long as a normal step. Subtracting first and truncating afterwards would drop to 127 at count
  // 1.
  if (e->status == 17) drawCell = std::max(128 - CellT(*e, 0.215), 122);
  if (e->status == 7) drawCell = 129;
  DrawStdSprite(slot, SheetFor(*e, 1, 108, 60), 0, 0);
}

void DrawType1137(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsStaggered(*e)) e->status = 7;
  // Comes after the stagger test, so the attack pose wins when both apply.
  ApplyWindows(*e, {{101, 200, 15}});
  RestartOnNewPose(*e);
  drawCell = Wave6(90, CellT(*e, 0.195));
  if (e->status == 15) {
    drawCell = CellT(*e, 0.155);
    // After 0, 1, 2 the pose flickers between 2 and 3 from count 20 on. The flicker follows sFrame
    // and not the entity's own counter, so a restart does not set its phase.
    if (drawCell > 2) drawCell = 2 + sFrame % 2;
  }
  if (e->status == 7) drawCell = 94;
  // Leaves without drawing, but only after status, counter and cell have been brought up to date.
  if (e->time <= 1 && e->defeat == 0) return;
  if (e->defeat == 0) {
    // The thread it hangs from, up past the top of the screen.
    SelectSpriteSource(80, 0, 16, 16, 1);
    // The strip is 768 high and starts 768 above the entity, so its lower end meets the entity's
    // y. Starting one pixel to the left centres its width of 3 on x. Once defeat is set, the body
    // is drawn without it.
    StageSprite(e->x - 1 + camX, e->y + camY - 768, 3, 768, 0, 0, 2, 160, 1, 0);
    DrawStagedSprite(1, 1);
  }
  DrawStdSprite(slot, 105, 0, e->ang);
}

void DrawType1133(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if ((IsMoving(*e) || e->time > 99) && e->mode == 1) e->status = 1;
  if (IsStaggered(*e)) e->status = 7;
  ApplyWindows(*e, {{101, 200, 15}, {201, 300, 17}, {301, 400, 16}, {501, 600, 6}, {701, 800, 9}, {801, 900, 18}});
  // The last word on the pose: during this event variant 1 holds status 15 whatever its motion,
  // stagger or action code say.
  if (e->id == 1 && eventId == 331) e->status = 15;
  RestartOnNewPose(*e);
  int c = 0;
  switch (e->status) {
    case 15:
      c = CellT(*e, 0.155);
      if (c > 2) c = 2 + sFrame % 2;
      break;
    case 1: c = 20 + CellT(*e, 0.195) % 6; break;
    case 17: c = std::max(2 - CellT(*e, 0.155), 0); break;
    case 9: c = std::min(10 + CellT(*e, 0.145), 12); break;
    case 18: c = std::max(12 - CellT(*e, 0.145), 10); break;
    case 16:
      c = 30 + CellT(*e, 0.255);
      // Climbs from 30 to 37, then flickers between 37 and 38 from count 32 on.
      if (c > 37) c = 37 + sFrame % 2;
      break;
    case 6:
      c = 38 - CellT(*e, 0.255);
      // The reverse of status 16: 38 down to 30, then the idle cell 0 from count 36 on, so the
      // pose does not run into the cells below 30.
      if (c < 30) c = 0;
      break;
    case 7: c = 13; break;
    default: break;
  }
  // The cells above go no higher than 38, so the block of variant 1 can start at 40.
  drawCell = e->id == 1 ? c + 40 : c;
  DrawStdSprite(slot, 105, e->id == 1 ? -30 : -20, 0);
}

void DrawType1131(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsAirborne(*e)) e->status = 2;
  // Tested after the airborne check, so a fall replaces status 2 with 4.
  if (IsFalling(*e)) e->status = 4;
  ApplyWindows(*e, {{101, 200, 15}, {201, 300, 17}});
  if (IsStaggered(*e)) e->status = 7;
  RestartOnNewPose(*e);
  static const int kIdle[4] = {146, 147, 148, 148};
  int c = Cycle(kIdle, CellT(*e, 0.145));
  switch (e->status) {
    case 15:
      c = 135 + CellT(*e, 0.165);
      // Cells 138 and 139 belong to the airborne poses, so the count is folded back before it
      // reaches them. The sequence is 135, 136, 137, 136, and then 137 is held from count 25 on.
      if (c == 138) c = 136;
      else if (c > 138) c = 137;
      break;
    case 2: c = 138; break;
    case 4: c = 139; break;
    case 7: c = 149; break;
    case 17: c = 0; break;
    default: break;
  }
  drawCell = c;
  DrawStdSprite(slot, 60, 0, 0);
}

void DrawType1132(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  RestartOnNewPose(*e);
  drawCell = 96 + CellT(*e, 0.2875) % 4;
  DrawStdSprite(slot, 60, 0, e->id == 1 ? 90 : e->id == 2 ? -90 : 0);
}

void DrawType1148(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsStaggered(*e)) e->status = 7;
  const int u = CellT(*e, 0.935);
  // In 64 steps there are four pulses of ten steps, at 0, 16, 32 and 48, with cell 56 between
  // them. The first pulse shows 58 and the others 57. The test by 64 must come first, because its
  // steps also satisfy the test by 16. The counter is not restarted here, so a stagger does not
  // shift the rhythm.
  drawCell = u % 64 <= 9 ? 58 : u % 16 <= 9 ? 57 : 56;
  if (e->status == 7) drawCell = 59;
  DrawStdSprite(slot, 151, 0, 0);
}

void DrawType1146(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  drawCell = 8;
  // Its colour: the inverted rainbow, or a random shade by variant.
  int r = 0;
  int g = 0;
  int b = 0;
  switch (e->id) {
    case 1:
      g = RandomInt(160, 255);
      b = RandomInt(160, 255);
      break;
    case 2:
      r = RandomInt(160, 255);
      g = RandomInt(160, 255);
      break;
    case 3:
      r = RandomInt(0, 66);
      g = RandomInt(160, 255);
      b = RandomInt(0, 66);
      break;
    default: {
      const double* rainbow = RainbowEntry(sFrame * 9LL);
      r = TruncToInt(255 - rainbow[0]);
      g = TruncToInt(255 - rainbow[1]);
      b = TruncToInt(255 - rainbow[2]);
      break;
    }
  }
  // Only the sparks stop while the world is frozen. The colour was already chosen above, so the
  // random variants keep changing shade.
  if (!IsWorldFrozen()) {
    for (int spark = 0; spark < 2; ++spark) {
      const int angle = RandomInt(0, 359);
      SpawnEffect(1, slot, 0, e->x, e->y, 0.5, 0, angle, 255, 21, 55, -1, 0, 333331, r, g, b);
    }
  }
  // The colour the sparks received is also written to the entity, before the sprite is drawn.
  // These three values are overwritten on each draw, so this type cannot keep anything else in
  // them.
  e->aiValues[10] = r;
  e->aiValues[11] = g;
  e->aiValues[12] = b;
  DrawStdSprite(slot, 192, 0, 0);
}

void DrawType1138(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsMoving(*e) || IsAirborne(*e)) e->status = 1;
  if (IsStaggered(*e)) e->status = 7;
  RestartOnNewPose(*e);
  static const int kIdle[4] = {112, 113, 114, 113};
  static const int kWalk[8] = {122, 123, 124, 123, 122, 125, 126, 125};
  drawCell = Cycle(kIdle, CellT(*e, 0.115));
  if (e->status == 1) drawCell = Cycle(kWalk, CellT(*e, 0.135));
  if (e->status == 7) drawCell = 115;
  DrawStdSprite(slot, 105, 0, 0);
}

void DrawType1145(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsRising(*e)) e->status = 2;
  // Tests the speed directly and comes after the rising check, so downward motion wins; a stagger
  // in turn overrides both.
  if (e->ySpeed > 0) e->status = 4;
  if (IsStaggered(*e)) e->status = 7;
  const int idle = 90 + CellT(*e, 0.115) % 5;  // from the counter before a restart
  RestartOnNewPose(*e);
  drawCell = idle;
  if (e->status == 2) drawCell = 96;
  if (e->status == 4) drawCell = 97;
  if (e->status == 7) drawCell = 95;
  DrawStdSprite(slot, e->id != 0 ? 192 : 151, 0, 0);
}

void DrawType1112(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  ApplyWindows(*e, kTiers15To17);
  RestartOnNewPose(*e);
  drawCell = 140;
  if (e->status == 15) drawCell = std::min(140 + CellT(*e, 0.215), 145);
  if (e->status == 17) drawCell = std::max(145 - CellT(*e, 0.215), 140);
  if (e->status == 16) {
    // Cell 155 is held for v = 155 to 158, then 159 to 161 show 156 to 158, and 162 shows 159. The
    // tests read v and not drawCell, so a cell already remapped is not remapped again. At aFrame
    // 48 v reaches 162 and the counter is cleared, so 159 lasts one draw.
    const int v = 150 + CellT(*e, 0.255);
    drawCell = v;
    if (v >= 156 && v <= 158) drawCell = 155;
    if (v >= 159 && v <= 161) drawCell = v - 3;
    if (v >= 162) {
      drawCell = 159;
      e->aFrame = 0;  // the loop starts over
    }
  }
  DrawStdSprite(slot, SheetFor(*e, 1, 151, 60), 0, 0);
}

void DrawType1106(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  ApplyWindows(*e, {{101, 200, 15}});
  if (IsStaggered(*e)) e->status = 7;
  RestartOnNewPose(*e);
  drawCell = 26;
  if (e->status == 15) drawCell = std::min(26 + CellT(*e, 0.215), 29);
  if (e->status == 7) drawCell = 17;
  DrawStdSprite(slot, 60, 0, 0);
}

void DrawType1108(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  ApplyWindows(*e, {{101, 200, 16}, {201, 300, 15}});
  if (IsStaggered(*e)) e->status = 7;
  RestartOnNewPose(*e);
  const int aF = e->aFrame;
  // Status 15 holds cell 93 for the first 21 counts and only then turns. A stagger changes the
  // status, so it also ends the rotation.
  const bool spinning = e->status == 15 && aF >= 21;
  drawCell = 90 + ThereAndBack(CellT(*e, 0.225));
  if (e->status == 15) drawCell = spinning ? 90 + ThereAndBack(CellT(*e, 0.215)) : 93;
  if (e->status == 16) drawCell = aF >= 21 ? 93 : 94;
  if (e->status == 7) drawCell = 94;
  int angle = 0;
  if (spinning) {
    // At aFrame 21 this is -34.5, truncated to -34, and 34 for the other facing. Negating after
    // the truncation keeps the two directions exactly mirrored.
    angle = TruncToInt((-aF - 2.0) * 1.5);
    if (e->facing != 1) angle = -angle;
  }
  DrawStdSprite(slot, 60, e->status == 0 ? FloatBob(1.1, 0.09) : 0, angle);
}

void DrawType1109(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsMoving(*e)) e->status = 1;
  if (IsStaggered(*e)) e->status = 7;
  RestartOnNewPose(*e);
  drawCell = 103 + ThereAndBack(CellT(*e, 0.115));
  if (e->status == 1) drawCell = Wave6(100, CellT(*e, 0.215));
  if (e->status == 7) drawCell = 115;
  DrawStdSprite(slot, SheetFor(*e, 1, 108, 60), 0, 0);
}

void DrawType1135(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsMoving(*e)) e->status = 1;
  if (IsStaggered(*e)) e->status = 7;
  RestartOnNewPose(*e);
  drawCell = 86;
  if (e->status == 1) drawCell = 80 + CellT(*e, 0.215) % 6;
  if (e->status == 7) drawCell = 87;
  DrawStdSprite(slot, 105, 0, 0);
}

void DrawType1115(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsMoving(*e)) e->status = 1;
  if (IsFalling(*e)) e->status = 4;
  if (IsStaggered(*e)) e->status = 7;
  // Applied last, so the attack poses override moving, falling and stagger.
  ApplyWindows(*e, kTiers15To16);
  RestartOnNewPose(*e);
  int c = Wave6(120, CellT(*e, 0.155));
  switch (e->status) {
    case 1: c = 130 + CellT(*e, 0.215) % 10; break;
    case 4: case 7: c = 124; break;
    case 15: {
      const int f = CellT(*e, 0.285) % 16;
      // Up and back over 16 steps: f = 7 and f = 8 both give 147, and f = 15 gives 140, which the
      // next cycle's f = 0 repeats. Both end cells are thus held for two steps.
      c = 140 + f > 147 ? std::max(155 - f, 140) : 140 + f;
      break;
    }
    case 16:
      c = 150 + CellT(*e, 0.225) % 14;
      // After 150 to 156 the second half runs backwards through another group of cells: 157
      // becomes 166 and 163 becomes 160.
      if (c > 156) c = 323 - c;
      break;
    default: break;
  }
  drawCell = c;
  DrawStdSprite(slot, 61, 0, 0);
}

void DrawType1104(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsMoving(*e)) e->status = 1;
  if (IsAirborne(*e)) e->status = 2;
  if (IsStaggered(*e)) e->status = 7;
  RestartOnNewPose(*e);
  drawCell = 35;
  if (e->status == 2) drawCell = 38;
  if (e->status == 1) drawCell = 36 + CellT(*e, 0.185) % 3;
  if (e->status == 7) drawCell = 39;
  DrawStdSprite(slot, 60, 0, 0);
}

void DrawType1103(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsStaggered(*e)) e->status = 7;
  ApplyWindows(*e, {{101, 200, 15}});
  // Being airborne is tested last, so it overrides both the attack and the stagger.
  if (IsAirborne(*e)) e->status = 2;
  RestartOnNewPose(*e);
  static const int kIdle[4] = {22, 23, 24, 23};
  int c = Cycle(kIdle, CellT(*e, 0.138));
  if (e->status == 2) c = 23;
  if (e->status == 7) c = 25;
  if (e->status == 15) c = 0;
  // Type 1105 is drawn from the cells 17 before (its attack pose lies outside the sheet).
  drawCell = e->typeCode == 1105 ? c - 17 : c;
  DrawStdSprite(slot, SheetFor(*e, 2, 108, 60), 0, 0);
}

void DrawType1098(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsStaggered(*e)) e->status = 7;
  ApplyWindows(*e, {{101, 200, 15}});
  if (IsAirborne(*e)) e->status = 2;
  RestartOnNewPose(*e);
  static const int kIdle[4] = {50, 51, 52, 51};
  int c = Cycle(kIdle, CellT(*e, 0.118));
  if (e->status == 2) c = std::min(53 + CellT(*e, 0.14), 55);
  if (e->status == 7) c = 61;
  if (e->status == 15) c = 57 + CellT(*e, 0.37) % 4;
  // Variant 1 changes cell offset and sheet together. Its cells run from 100 to 111 on sheet 105,
  // so neither choice can be altered alone.
  drawCell = e->id == 1 ? c + 50 : c;
  DrawStdSprite(slot, e->id == 1 ? 105 : SheetFor(*e, 2, 108, 60), 0, 0);
}

void DrawType1097(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsStaggered(*e)) e->status = 7;
  ApplyWindows(*e, kTiers15To16);
  RestartOnNewPose(*e);
  static const int kIdle[8] = {30, 31, 32, 31, 30, 33, 34, 33};
  int c = Cycle(kIdle, CellT(*e, 0.118));
  if (e->status == 7) c = 21;
  if (e->status == 15) {
    c = 40 + CellT(*e, 0.21);
    // The flicker uses a second rate on the same counter, not a fresh count. It starts at aFrame
    // 15, where 3.6 truncates to 3, an odd step, so 44 shows before 43.
    if (c > 42) c = 43 + CellT(*e, 0.24) % 2;
  }
  if (e->status == 16) c = std::max(43 - CellT(*e, 0.17), 40);
  drawCell = e->id == 1 ? c + 4 : c;
  DrawStdSpriteKeepingCell(slot, e->id == 1 ? 108 : SheetFor(*e, 2, 151, 60), 0, 0);
}

void DrawType1096(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  if (IsMoving(*e)) e->status = 1;
  if (IsStaggered(*e)) e->status = 7;
  // The landing pose overrides moving and stagger, but falling, rising and the action window,
  // tested below, replace it.
  if (e->land > 3 && e->air <= 1) e->status = 19;
  if (IsFalling(*e)) e->status = 4;
  if (IsRising(*e)) e->status = 2;
  ApplyWindows(*e, {{101, 200, 15}});
  RestartOnNewPose(*e);
  static const int kIdle[4] = {0, 10, 20, 10};
  int c = Cycle(kIdle, CellT(*e, 0.12));
  switch (e->status) {
    case 1: c = 0; break;
    case 2: c = std::min(CellT(*e, 0.2), 4); break;
    case 4: c = 3; break;
    case 19:
      c = 3 - CellT(*e, 0.2);
      // The landing runs 3, 2, 1, 0 and then settles through the idle cells: -1 (counts 20 to 24)
      // shows 10, and anything lower holds 20.
      if (c == -1) c = 10;
      else if (c < -1) c = 20;
      break;
    case 15:
      c = 20 + CellT(*e, 0.2);
      // Turns back after 24: a count of 25 gives 24 again, 26 gives 23, and from 29 on the pose
      // stays at 20.
      if (c > 24) c = std::max(49 - c, 20);
      break;
    case 7: c = 11; break;
    default: break;
  }
  drawCell = e->typeCode == 1111 ? c + 110 : c;
  DrawStdSpriteKeepingCell(slot, SheetFor(*e, 2, 108, 60), 0, 0);
}

namespace {

// The bob of types 1139 and 1046: each cell held for its number of steps of
// the counter, the whole cycle over again (a negative counter shows the first).
template <int N>
int HeldCycle(int aF, const int (&lengths)[N], const int (&cells)[N]) {
  // With lengths 5, 4, 4, 3 the total is 16. A counter of 10 leaves 5 after the first cell and 1
  // after the second, so the third is shown. The lengths must be positive: a total of 0 would
  // divide by zero. With positive lengths the loop always finds a cell.
  int total = 0;
  for (int length : lengths) total += length;
  int u = aF % total;
  for (int i = 0; i < N; ++i) {
    if (u < lengths[i]) return cells[i];
    u -= lengths[i];
  }
  return cells[N - 1];
}

}  // namespace

void DrawType1139(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  RestartOnNewPose(*e);
  // aF mod 16: 0..4, 5..8, 9..12, 13..15.
  drawCell = OffsetCell(HeldCycle(e->aFrame, {5, 4, 4, 3}, {0, 1, 2, 1}), 10LL * e->id);
  DrawStdSpriteKeepingCell(slot, 108, FloatBob(1.5, 0.02), 0);
}

void DrawType1046(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  RestartOnNewPose(*e);
  // aF mod 24: 0..4, 5..8, 9..12, 13..16, 17..20, 21..23.
  const bool resting = e->aiValues[18] == 1;
  // A counter of 13 uses up 5 + 4 + 4 and shows the fourth cell, 2. While resting, cell 5 replaces
  // the cycle and the bob is dropped, but the counter is not held back here.
  int c = HeldCycle(e->aFrame, {5, 4, 4, 4, 4, 3}, {1, 2, 3, 2, 1, 4});
  if (resting) c = 5;
  drawCell = e->id == 1 ? c + 10 : c;
  DrawStdSpriteKeepingCell(slot, 161, resting ? 0 : FloatBob(1.5, 0.02), 0);
}

void DrawType1154(int slot) {
  EntityRecord* e = BeginPose(slot);
  if (!e) return;
  RestartOnNewPose(*e);
  drawCell = OffsetCell(94, e->id);
  DrawStdSpriteKeepingCell(slot, 76, 0, 0);
}
