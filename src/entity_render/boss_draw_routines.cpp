// The bosses drawn as one cell of their own sheet: each routine names its
// poses (motion, stagger, action windows) and the cell of every pose, and the
// shared frame picks, restarts and draws.
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "entity_render/boss_drawing.h"
#include "entity_render/draw_routines.h"
#include "frontend/frontend.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// The folded wind-ups several bosses share.
constexpr Fold kSwing60{60, 0.25, 62, 63, 0, 66, 64, 60, 2};
// Differs from kSwing60 in four cell numbers, each two lower: 62, 63, 66 and 64 become 60, 61, 64
// and 62.
constexpr Fold kLow60{60, 0.25, 60, 61, 0, 64, 62, 60, 2};
// The last two fields are left to their defaults. Its users read it through FoldF, not FoldT.
constexpr Fold kSpin91{91, 0.25, 90, 91, 0, 94, 92};  // on the frame clock

// The floating bob of the tier-2 and hovering poses.
int HoverBob(const EntityRecord& e) { return Bob(e.aFrame, 0.7, 0.033); }
// Uses HoverBob's two constants but reads the global frame, so the movement does not start over
// when an entity's aFrame does.
int FrameBob() { return Bob(frame, 0.7, 0.033); }

// The spinning poses of 1036 and 1022: 15 and 16 hover, 18 spins in place.
int SpinCell(const EntityRecord& e, BossFrame& f) {
  // The hover is added to f.bob, not assigned: for 1036 acting in the air the pose step has
  // already stored a float there, and both must count.
  switch (f.status) {
    case 15: f.bob += FrameBob(); return FoldF(e, kSpin91);
    case 16: {
      f.bob += FrameBob();
      const int m = ModInt(e.aFrame, 16);
      // One round takes 16 counts: 90 for 0 to 3, 94 for 4 to 7, 95 for 8 to 11, 94 for 12 to 15.
      // At aFrame 22, m is 6 and the cell is 94.
      return m > 11 ? 94 : m > 7 ? 95 : m > 3 ? 94 : 90;
    }
    case 18: return FoldF(e, kSpin91);
    // Both callers send just 15, 16 and 18 here, so this return covers a status added to their
    // case lists but not to this switch.
    default: return NO_CELL_RULE;
  }
}

// The pose rule of both 1036 and 1022: changing a window here changes both bosses, and any new
// status needs a cell in both routines.
int Pose1036(int slot, const EntityRecord& e) {
  // The calls nest from the inside out: the motion pose is handed to the stagger step, that result
  // to the tier step, and the action windows come last.
  const int status = TierPoses(slot, StaggerPose(e, MotionPose(e, {})));
  return ActionPose(e, status, {{301, 400, 16}, {401, 500, 15}, {601, 700, 17}, {501, 600, 18}});
}

// The cast of 1036 on the ground: 31 to 34 after a wind-up, and from counter
// 42 on the loop shows 35, 31, 35, 36.
int GroundCast1036(const EntityRecord& e) {
  int v = FirstBelow(e, 3, 30, 31 + ModInt(CellT(e, 0.242), 4));
  // The second loop is derived from the first. v = 31 gives 34 + 3 = 37, replaced by 35; 32 gives
  // 34, replaced by 31; 33 gives 35; 34 gives 36. The 37 must be replaced before the 34, as the
  // calls are nested.
  if (e.aFrame >= 42) v = Replace(Replace(34 + ModInt(v, 4), 37, 35), 34, 31);
  return v;
}

// 1025's cast: 30 to 34 after a wind-up; above 30 the row moves by the mode.
int Cast1025(const EntityRecord& e) { return FoldT(e, {30, 0.25, 30, 31, 0, 34, 32, 30, 2}); }

}  // namespace

// The pattern of all the routines below: the first lambda settles f.status, the second turns that
// status into a cell number, and the third names the sheet and the look. A status without a case
// of its own falls to StandardCell, as 4 does here for the window 501 to 600.
void DrawType1043(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        f.status = StaggerPose(e, MotionPose(e, {false, true}));
        f.status = ActionPose(e, f.status, {{401, 500, 15}, {501, 600, 4}});
      },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: return Bounce(6, CellU(e, 0.1388));
          case 15: return FoldT(e, {90, 0.186, 91, 92, 0, 95, 93});
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& /*e*/, const BossFrame& /*f*/) {
        // Before the third chapter it shows only as a black shape.
        BossLook look = BossSheet(166);
        // Set in every chapter; the silhouette alone depends on the saved chapter.
        look.blendMode = 1;
        look.silhouette = saveRecord.chapter < 3;
        return look;
      });
}

void DrawType1038(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        f.status = TierPoses(slot, StaggerPose(e, MotionPose(e, {})));
        // Window order and status numbers are unrelated, so follow a status to its case below
        // before renumbering: 1101 to 1200 gives 21, while 1201 to 1300 gives 20.
        f.status = ActionPose(e, f.status,
                              {{401, 500, 15}, {501, 600, 16}, {601, 700, 17}, {701, 800, 18}, {801, 900, 30},
                               {901, 1000, 22}, {1001, 1100, 28}, {1101, 1200, 21}, {1201, 1300, 20},
                               {1301, 1400, 24}});
      },
      [&](EntityRecord& e, BossFrame& f) {
        // Worked out before the switch because cases 20, 21 and 28 all swing on it.
        const int swingAlive = CellA9(e, 0.152);
        switch (f.status) {
          case 0: return Bounce(6, CellU(e, 0.157));
          case 6: return FoldT(e, kSwing60);
          case 9: f.bob += HoverBob(e); return FoldT(e, kRise90);
          case 15: return 70;
          // Climbs from 70 and holds 74, so a long window does not run on into later cells of the
          // sheet.
          case 16: return std::min(74, 70 + CellT(e, 0.2));
          // The last entry is computed anew on each draw, so after 50 and 51 the pose goes on
          // alternating between 52 and 53.
          case 17: return StepCell(e, {{0, 50}, {5, 51}, {9, 52 + ModInt(CellU(e, 0.257), 2)}});
          case 18: return 54;
          case 22: return 58;
          case 20: case 21:
            f.bob += Bob(e.aliveFrames, 0.7, 0.033);
            // Both poses hold 63 for counters 0 to 9 and then part: 20 swings from 67, 21 from 64.
            return e.aFrame >= 10 ? Swing(f.status == 20 ? 67 : 64, swingAlive) : 63;
          // The remainder gives 91, 92, 93, 94, and 94 is replaced by 92, so the loop runs 91, 92,
          // 93, 92 and returns through the middle cell. Counters 0 to 4 show 90.
          case 24: return e.aFrame >= 5 ? Replace(91 + ModInt(CellU(e, 0.257), 4), 94, 92) : 90;
          case 28: f.bob += Bob(e.aliveFrames, 0.7, 0.033); return Swing(60, swingAlive);
          // The landing cell 58 is chosen by air, not by the counter, so it appears as soon as air
          // is 1 or less, even early in the window.
          case 30: return e.air <= 1 ? 58 : StepCell(e, {{0, 55}, {5, 56 + ModInt(CellU(e, 0.257), 2)}});
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& /*e*/, const BossFrame& f) {
        return BossSheet(73, f.bob);
      });
}

void DrawType1020(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        f.status = ActionPose(e, TierPoses(slot, StaggerPose(e, MotionPose(e, {}))), {{1001, 1100, 15}});
      },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: return ModInt(CellT(e, 0.17), 7);
          // Six steps but five different cells: 10 to 14, then 15 replaced by 11.
          case 1: return Replace(10 + ModInt(CellT(e, 0.16), 6), 15, 11);
          case 6: return FoldT(e, kSwing60);
          case 9: f.bob += HoverBob(e); return FoldT(e, kRise90);
          case 15: return Swing(51, CellT(e, 0.25));
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& /*e*/, const BossFrame& f) {
        return BossSheet(30, f.bob);
      });
}

void DrawType1021(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        f.status = ActionPose(e, TierPoses(slot, StaggerPose(e, MotionPose(e, {}))), {{301, 400, 15}});
      },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: return Bounce(8, CellT(e, 0.17));
          case 6: return FoldT(e, kSwing60);
          case 9: return FoldT(e, kRise90);
          // Plays its cells downward, 62 to 60, and from counter 13 stays on cell 0 for as long as
          // the pose lasts.
          case 15: return StepCell(e, {{0, 62}, {5, 61}, {9, 60}, {13, 0}});
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& /*e*/, const BossFrame& /*f*/) {
        // The bob is not passed on because no pose here adds to it. A pose that is made to hover
        // must also hand f.bob to BossSheet, as 1020 does.
        return BossSheet(31);
      });
}

void DrawType1036(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        f.status = Pose1036(slot, e);
        // It floats while it acts in the air.
        if (e.air >= 2 && e.atkF >= 1) f.bob = Bob(frame, 0.82, 0.0375);
      },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: return Bounce(10, CellT(e, 0.19));
          // The same status has two sets of cells: the ground cast from the row at 30, and the low
          // fold from the row at 60 when air is above 1.
          case 6: return e.air <= 1 ? GroundCast1036(e) : FoldT(e, kLow60);
          case 9: {
            int v = FoldT(e, {50, 0.25, 50, 51, 0, 54, 52});
            // An even mode, 0 included, moves the fold ten cells on, so 52 becomes 62. This
            // happens before FirstBelow, so the opening cell is 60 in both cases.
            if (IsEven(e.mode)) v += 10;
            return FirstBelow(e, 4, 60, v);
          }
          case 17: return FoldT(e, kLow60);
          case 15: case 16: case 18: return SpinCell(e, f);
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& e, const BossFrame& f) {
        // Variants 1 and 2 have their own sheets; any other id, 0 included, uses 159.
        const int sheet = e.id == 1 ? 181 : e.id == 2 ? 182 : 159;
        return BossSheet(sheet, f.bob);
      });
}

void DrawType1022(int slot) {
  // Takes the status alone from the shared rule; the extra float that 1036 gets while acting in
  // the air is not added here.
  DrawBoss(
      slot, false, [&](EntityRecord& e, BossFrame& f) { f.status = Pose1036(slot, e); },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: return ModInt(CellT(e, 0.15), 8);
          case 6: case 17: return FoldT(e, kLow60);
          case 9: f.bob += HoverBob(e); return FoldT(e, kLow60);
          case 15: case 16: case 18: return SpinCell(e, f);
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& e, const BossFrame& f) {
        BossLook look = BossSheet(33, f.bob);
        // The fifth variant flickers purple outside missions.
        static const int kPurple[3] = {155, 58, 120};
        static const int kPale[3] = {218, 130, 225};
        // Two frames in three are purple, and those where sFrame divides by 3 are pale. The chosen
        // array outlives this lambda because both are static, which matters since the look is
        // returned to the caller.
        if (e.id == 5 && missionActive < 1) look.tint = ModInt(sFrame, 3) != 0 ? kPurple : kPale;
        return look;
      });
}

void DrawType1025(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        // Walking, rising and falling keep the idle pose.
        f.status = StaggerPose(e, 0);
        // Tier 1 is tested directly instead of through TierPoses. The window comes afterwards, so
        // its 16 can replace the 6.
        if (TestActionTier(slot, 1)) f.status = 6;
        f.status = ActionPose(e, f.status, {{201, 300, 16}});
      },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: {
            // The idle loop is kept and moved by whole rows of ten: rising adds 10, falling adds
            // 20. With fallFrames at 1 or less a downward speed still shows the idle row.
            int c = Bounce(6, CellT(e, 0.13));
            if (e.ySpeed < 0) c += 10;
            if (e.ySpeed > 0 && e.fallFrames > 1) c += 20;
            return c;
          }
          case 6: {
            const int v = Cast1025(e);
            // Cell 30, the wind-up, is common to all modes; later cells move ten per mode, so 33
            // in mode 2 becomes 53. The 10LL makes the sum 64 bits wide before WrapInt narrows it.
            return v > 30 ? WrapInt(v + 10LL * ModInt(e.mode, 4)) : v;
          }
          case 16: {
            const int v = Cast1025(e);
            // Cell 32 becomes 92 in an even mode and 72 in an odd one; 30 stays as it is.
            return v > 30 ? v + (IsEven(e.mode) ? 60 : 40) : v;
          }
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& /*e*/, const BossFrame& /*f*/) {
        return BossSheet(41);
      });
}

void DrawType1023(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) { f.status = ActionPose(e, StaggerPose(e, MotionPose(e, {})), {{201, 300, 16}}); },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: return Bounce(6, CellT(e, 0.19));
          // The walking cells have a second set 50 further on, used while atkF is above 1000.
          case 1: return StandardCell(e, 1) + (e.atkF > 1000 ? 50 : 0);
          case 16: return FoldF(e, kSpin91);
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& e, const BossFrame& /*f*/) {
        // The routine also serves type 1024, which differs just in its sheet.
        return BossSheet(e.typeCode == 1024 ? 37 : 36);
      });
}

void DrawType1012(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        f.status = TierPoses(slot, StaggerPose(e, MotionPose(e, {false, true})));
        // No window covers 601 to 700, so an action there keeps the pose found before. The last
        // window spans nine hundreds at once.
        f.status = ActionPose(e, f.status, {{401, 500, 15}, {501, 600, 16}, {701, 1600, 17}});
      },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: return Bounce(6, CellU(e, 0.157));
          case 1: return FirstBelow(e, 3, 0, 10 + ModInt(CellT(e, 0.173), 5));
          case 3: return FirstBelow(e, 6, 30, Swing(31, CellT(e, 0.25)));
          case 6: return FoldT(e, {60, 0.21, 61, 62, 62, 65, 63, 60, 2});
          case 9: return StepCell(e, {{0, 64}, {6, 63}, {11, 62}, {16, 61}, {21, 60}});
          case 15: return FoldT(e, {70, 0.23, 71, 72, 72, 75, 73, 70, 2});
          case 16: return 0;
          case 17: return FirstBelow(e, 4, 50, Swing(51, CellT(e, 0.25)));
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& /*e*/, const BossFrame& /*f*/) {
        return BossSheet(141);
      });
}

void DrawType1032(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        f.status = TierPoses(slot, StaggerPose(e, MotionPose(e, {true, true})));
        f.status = ActionPose(e, f.status, {{801, 899, 15}});
      },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: return ModInt(CellT(e, 0.1479), 5);
          case 1: return 10 + ModInt(CellT(e, 0.165), 5);
          case 6: return FoldT(e, {30, 0.25, 33, 34, 0, 37, 35, 30, 2});
          case 9: return StepCell(e, {{0, 34}, {6, 33}, {11, 32}, {16, 31}, {21, 30}});
          // Runs backwards through the row that the cast of status 6 uses, from 34 down to 30, so
          // changing those cells on the sheet affects both poses.
          case 15: return Swing(51, CellT(e, 0.25));
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& e, const BossFrame& /*f*/) {
        return BossSheet(e.typeCode == 1033 ? 54 : 53);
      });
}

void DrawType1030(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        f.status = StaggerPose(e, MotionPose(e, {true, true}));
        // The stagger cell is fixed at once: a later pose without a cell of
        // its own (18) keeps it.
        if (f.status == 7) f.cell = StandardCell(e, 7);
        if (TestActionTier(slot, 1)) f.status = 6;
        f.status = ActionPose(e, f.status, {{301, 400, 16}, {601, 700, 18}, {901, 1000, 17}});
      },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: return Bounce(8, CellT(e, 0.175));
          case 1: return 10 + ModInt(CellT(e, 0.198), 5);
          case 6: return FoldT(e, {30, 0.205, 31, 32, 32, 35, 33, 30, 2});
          case 16: return FoldT(e, kCast60);
          case 17: f.bob += Bob(e.aFrame, 0.725, 0.033); return FirstBelow(e, 4, 90, Swing(91, CellT(e, 0.25)));
          // The stagger cell was already stored by the pose step, so no new one is computed for 7,
          // nor for 18.
          case 7: case 18: return NO_CELL_RULE;
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& /*e*/, const BossFrame& f) {
        return BossSheet(172, f.bob);
      });
}

void DrawType1016(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        int s = TierPoses(slot, StaggerPose(e, MotionPose(e, {false, true})));
        // For type 1016 below mode 100 the motion, stagger and tier poses are all discarded: s
        // starts again at 16 and depends on atkF alone. At atkF 650 it passes through 16, 15 and
        // 17 and ends as 18.
        if (e.typeCode == 1016 && e.mode < 100) {
          s = 16;
          if (e.atkF > 400) s = 15;
          if (e.atkF > 500) s = 17;
        }
        // No upper bounds: the last threshold passed wins.
        if (e.atkF > 600) s = 18;
        if (e.atkF > 700) s = 30;
        if (e.atkF > 800) s = 25;
        f.status = s;
      },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: return Bounce(6, CellT(e, 0.188));
          case 1: return 10 + ModInt(CellT(e, 0.215), 6);
          case 3: return FirstBelow(e, 6, 30, Swing(31, CellT(e, 0.25)));
          case 6: return FoldT(e, {60, 0.22, 62, 63, 64, 66, 64, 60, 2});
          case 9: return StepCell(e, {{0, 63}, {6, 62}, {11, 61}, {16, 60}});
          case 15: return StepCell(e, {{0, 90}, {6, 91}, {11, 92}});
          case 16: return Swing(93, CellT(e, 0.12));
          case 17: return Swing(96, CellT(e, 0.12));
          case 18: return FoldT(e, {70, 0.22, 72, 73, 74, 76, 74, 70, 2});
          // Two nested openings: 24 for counters 0 to 2, 25 for 3 to 5, then the swing from 26.
          case 25: return FirstBelow(e, 3, 24, FirstBelow(e, 6, 25, Swing(26, CellT(e, 0.3))));
          case 30: f.bob += Bob(e.aFrame, 0.725, 0.033); return FirstBelow(e, 4, 50, Swing(51, CellT(e, 0.3)));
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& e, const BossFrame& f) {
        BossLook look = BossSheet(24, f.bob);
        // The sign is turned in 64 bits, because negating the smallest int would overflow; WrapInt
        // brings the result back to int.
        if (f.status == 18) look.angle = WrapInt(-static_cast<long long>(e.ang));
        // In a player slot it flickers whatever its mode; elsewhere from mode 100 up.
        look.flicker = e.mode > 99 || slot < PLAYER_SLOTS;
        return look;
      });
}

void DrawType1126(int slot) {
  // Written by the cell step and read by the look step of the same call, so the two lambdas must
  // run in that order. Being local, it carries nothing over to the next entity.
  int carried = 0;  // the carrying cell before the variant's offset
  DrawBoss(
      slot, true,
      [&](EntityRecord& e, BossFrame& f) {
        // Later lines override earlier ones, so air beats walking. The last test also catches the
        // top of a jump, where ySpeed is 0 but air is above 1.
        int s = 0;
        if (e.xSpeed != 0) s = 1;
        if (e.ySpeed < 0) s = 2;
        if (e.ySpeed > 0 && e.fallFrames > 1) s = 4;
        if (e.ySpeed >= 0 && e.air > 1) s = 4;
        s = StaggerPose(e, s);
        f.status = ActionPose(e, s, {{101, 200, 15}, {201, 300, 16}, {301, 400, 17}});
      },
      [&](EntityRecord& e, BossFrame& f) {
        int c = 0;
        switch (f.status) {
          case 0: c = Swing(0, CellT(e, 0.139)); break;
          case 1: c = 10 + ModInt(CellT(e, 0.15), 4); break;
          case 2: c = 20; break;
          case 4: c = FirstBelow(e, 3, 1, 21); break;
          case 7: c = 22; break;
          case 15: c = std::min(33, 30 + CellT(e, 0.164)); break;
          // The raising of status 15 played backwards at the same rate, held at 30. Truncation
          // makes 33 last for counter 0 alone: counter 1 gives 32.836, so 32, and counter 10 gives
          // 31.
          case 16: c = std::max(30, TruncToInt(33 - 0.164 * e.aFrame)); break;
          case 17: c = carried = Swing(40, CellT(e, 0.115)); break;
          default: break;
        }
        // Added after the switch, so carried keeps the plain cell. Cell 41 with id 2 becomes 145
        // for type 1127 and 121 otherwise.
        const long long offset = e.typeCode == 1127 ? 4 + 50LL * e.id : 40LL * e.id;
        return WrapInt(c + offset);
      },
      [&](EntityRecord& e, const BossFrame& /*f*/) {
        // What it carries is drawn before the beam test, facing away from the body.
        if (e.status == 17) {
          SelectSpriteSource(640, 64, 64, 64, 0);
          // The horizontal offset is -44 for facing 0 and +40 for facing 1. The load rises 3
          // pixels for each cell above 40: 41 gives 3 * 41 - 120 = 3, so it is staged 25 above the
          // entity's y. With the variant's offset included this height would be wrong.
          StageSprite(e.x + camX - 44 + 84.0 * e.facing, e.y + camY - 22 - (3 * carried - 120), 2.0, 2.0, 0,
                      e.facing != 1 ? 1 : 0, 0, 255, 1, 1);
          DrawStagedSpriteOutlined(1, 0, 2, entityTint[0], entityTint[1], entityTint[2]);
        }
        BossLook look = BossSheet(76);
        look.glow = false;
        return look;
      });
}
