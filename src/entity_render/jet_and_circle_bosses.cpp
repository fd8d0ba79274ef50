// The bosses that fire jets from their body while their behaviour raises
// them (1053, 1037), and the casters that stand on a turning magic circle in
// the shooting stage (1031, 1011).
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entity_render/boss_drawing.h"
#include "entity_render/draw_routines.h"
#include "events/events.h"
#include "world/world.h"

namespace {

// Draws four boss types and starts the effects that go with them. Each routine hands DrawBoss
// three callbacks that build on one another: the first settles f.status, the second turns that
// status into a cell and may add to f.bob, and the last describes the sheet to draw from. Poses
// are picked by a run of overrides in which a later match replaces an earlier one, so the order of
// those lines is part of the behaviour. Drawing also changes game state here: some callbacks spawn
// effects or write facing, atkF and aFrame back to the entity.
constexpr int kBlendAdd = 2;

// The jets: a body glow, two shoulder plumes swaying with its age and, on
// even frames outside the charge pose (24), two side blasts.
void SpawnJets(int slot, const EntityRecord& e, int status, bool plumes) {
  // The behaviour switches the jets on by raising aiValues[16] above 9999; a frozen world emits
  // nothing, so effects do not pile up while time stands still.
  if (e.aiValues[16] <= 9999 || IsWorldFrozen()) return;
  EffectArgs jet;
  jet.owner = slot;
  jet.type = 21;
  const int bodySize = RandomInt(0, 1700);
  EffectArgs body = jet;
  body.x = e.x;
  body.y = e.y;
  // The roll adds up to 1.7, so the glow flickers in size: a roll of 850 gives 9.25 + 0.85 = 10.1.
  body.size = 9.25 + bodySize * 0.001;
  body.visual = 164;
  body.layer = 2;
  body.pattern = 3709099;
  Spawn(body);
  if (!plumes) return;
  const double sway = SineWave(4, e.aliveFrames, 2.8);
  for (const double side : {-1.0, 1.0}) {
    EffectArgs plume = jet;
    plume.size = 0.9 + RandomInt(0, 1700) * 0.0001;
    plume.x = e.x + 34 * side;
    plume.y = e.y - 82;
    // The two plumes mirror each other: with a sway of 2 the left one is at -16 degrees and the
    // right one at 16.
    plume.angle = side < 0 ? -14 - sway : sway + 14;
    plume.visual = 170;
    plume.layer = 1;
    plume.pattern = 3709100;
    Spawn(plume);
  }
  if (ModInt(frame, 2) != 0 || status == 24) return;
  const double aim = SineWave(20, e.aliveFrames, 3.8);
  for (const double side : {1.0, -1.0}) {
    EffectArgs blast = jet;
    blast.size = 2.57 + RandomInt(0, 1200) * 0.001;
    blast.x = e.x + 33 * side;
    blast.y = e.y;
    blast.speed = 9;
    // Mirrored across the vertical axis: an aim of 10 sends the right blast at 10 degrees and the
    // left one at 170.
    blast.angle = side > 0 ? aim : 180 - aim;
    blast.visual = 164;
    blast.layer = 2;
    blast.pattern = 3709101;
    Spawn(blast);
  }
}

// The action poses the two jet bosses share after their own rules.
int JetBossPoses(const EntityRecord& e, int status) {
  status = ActionPose(e, status, {{401, 500, 18}, {901, 1000, 25}, {1001, 1100, 15}, {1501, 1600, 17}});
  // Mode above 500 replaces whatever the first table chose, and the 701 to 800 range must come
  // after it to turn 25 into 24. Both poses show cell 7; the difference is that 24 holds back the
  // side blasts in SpawnJets. Id 6 overrides everything with 16.
  if (e.mode > 500) status = 25;
  status = ActionPose(e, status, {{701, 800, 24}});
  if (e.id == 6) status = 16;
  return status;
}

// The cells the two jet bosses share; the standard cells otherwise.
int JetBossCell(const EntityRecord& e, BossFrame& f) {
  switch (f.status) {
    case 24: case 25: return 7;
    case 4: case 16: case 18:
      // Poses 4, 16 and 18 share their cells, but only 16 hovers, so the bob is added for it
      // alone.
      if (f.status == 16) f.bob += Bob(e.aFrame, 0.75, 0.043);
      return FirstBelow(e, 4, 40, Swing(41, CellT(e, 0.25)));
    case 15: return Swing(51, CellT(e, 0.25));
    case 17: f.bob += Bob(e.aFrame, 0.75, 0.043); return FoldT(e, kRise90);
    default: return StandardCell(e, f.status);
  }
}

// The walking dust of 1037: two puffs under its feet every third frame.
void SpawnWalkingDust(int slot, const EntityRecord& e) {
  if (ModInt(frame, 3) != 0 || IsWorldFrozen()) return;
  for (int i = 0; i < 2; ++i) {
    const int puff = RandomInt(0, 3);
    const int dx = RandomInt(0, 50);
    EffectArgs dust;
    dust.owner = slot;
    // The offset is centred on the boss: dx runs from 0 to 50, so a puff lands at most 25 to
    // either side.
    dust.x = e.x - 25 + dx;
    dust.y = e.y + 320.0 / 7;
    dust.size = 2.0;
    dust.angle = 270;
    dust.type = 93;
    dust.visual = 164;
    dust.layer = 4;
    dust.pattern = 445;
    dust.paramC = puff;
    Spawn(dust);
  }
}

// A wind-up held at first, then at second, before the swing from base.
int SwingAfterWindUps(const EntityRecord& e, int first, int second, double pace) {
  // The shorter limit has to be tested first, or the second wind-up cell would hide the first.
  // With 20 and 21 the swing starts at cell 22.
  return FirstBelow(e, 4, first, FirstBelow(e, 7, second, Swing(second + 1, CellT(e, pace))));
}
// The casting swing of 1011 from 62 after 60 and 61.
int CastSwing1011(const EntityRecord& e, double pace) {
  return FirstBelow(e, 3, 60, FirstBelow(e, 6, 61, Swing(62, CellT(e, pace))));
}

}  // namespace

void DrawType1053(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        int s = StaggerPose(e, MotionPose(e, {false, true}));
        if (TestActionTier(slot, 1)) s = 6;
        f.status = JetBossPoses(e, ActionPose(e, s, {{201, 300, 9}}));
        // Called once the pose is final, because SpawnJets compares it with 24.
        SpawnJets(slot, e, f.status, true);
      },
      [&](EntityRecord& e, BossFrame& f) {
        constexpr Fold kCast90{90, 0.186, 90, 91, 0, 94, 92};
        switch (f.status) {
          case 0: return Bounce(6, CellU(e, 0.1698));
          case 1: return 10 + ModInt(CellT(e, 0.16), 5);
          case 6: return FoldT(e, kCast90);
          // Uses the same fold as pose 6 but 40 cells lower, so cell 90 becomes 50.
          case 9: f.bob += Bob(e.aFrame, 0.7, 0.033); return FoldT(e, kCast90) - 40;
          default: return JetBossCell(e, f);
        }
      },
      [&](EntityRecord& /*e*/, const BossFrame& f) {
        return BossSheet(216, f.bob);
      });
}

void DrawType1037(int slot) {
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        f.status = JetBossPoses(e, TierPoses(slot, StaggerPose(e, MotionPose(e, {}))));
        // Late in its defeat only the body glow remains.
        SpawnJets(slot, e, f.status, e.deathCounter < 1120);
      },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: return Bounce(6, CellU(e, 0.1498));
          case 1: f.bob += Bob(e.aFrame, 1.7, 0.056); return Swing(10, CellT(e, 0.16));
          case 6: return FoldT(e, {90, 0.186, 91, 92, 0, 95, 93});
          case 9:
            e.facing = 0;  // it always turns left for this one
            f.bob += Bob(e.aFrame, 0.7, 0.033);
            return FoldT(e, kRise90) - 20;
          default: return JetBossCell(e, f);
        }
      },
      [&](EntityRecord& e, const BossFrame& f) {
        if (f.status == 1) SpawnWalkingDust(slot, e);
        return BossSheet(200, f.bob);
      });
}

void DrawType1031(int slot) {
  // Under the boss, and also while it is beamed.
  if (stgTime > 0 && EntityView(slot).time > 60) DrawMagicCircle(slot, 0);
  DrawBoss(
      slot, false,
      [&](EntityRecord& e, BossFrame& f) {
        int s = ActionPose(e, MotionPose(e, {true, true}), {{201, 300, 15}});
        // In the shooting stage a hit staggers it only in an event's later modes.
        if (e.staggerTimer > 0 && (stgTime <= 0 || (e.mode > 1 && eventId > 0))) {
          // The stagger cell is stored here, in the pose step; the cell step then answers pose 7
          // with NO_CELL_RULE instead of a cell of its own.
          s = 7;
          f.cell = StandardCell(e, 7);
        }
        if (TestActionTier(slot, 1)) s = 6;
        s = ActionPose(e, s, {{301, 400, 16}, {401, 500, 9}, {501, 600, 17}});
        // Smaller y is higher up. At or below the height in aiValues[4] the boss takes the rising
        // pose 2, above it the falling pose 4. Being last, this overrides every pose chosen
        // before.
        if (e.atkF >= 601 && e.atkF <= 700) s = e.y >= e.aiValues[4] ? 2 : 4;
        f.status = s;
      },
      [&](EntityRecord& e, BossFrame& f) {
        const int floatBob = Bob(frame, 1, 0.043);
        switch (f.status) {
          case 0:
            if (stgTime <= 0) return Bounce(6, CellT(e, 0.178));
            f.bob += floatBob;
            return FirstBelow(e, 2, 60, 60 + Bounce(6, CellT(e, 0.205)));
          case 1: return 10 + ModInt(CellT(e, 0.174), 5);
          case 6: {
            // v runs from 30 to 49, but only the first twelve steps are shown: 30 to 39 as they
            // are, then 40 as 31 and 41 as 30 to fold back. Step 42 clears the action below, so
            // changing the pace or these limits also changes how long the spell lasts.
            const int v = ModInt(CellT(e, 0.205), 20) + 30;
            if (v < 40) return v;
            if (v < 42) return v == 40 ? 31 : 30;
            // The spell is over: it ends the action itself.
            e.atkF = 0;
            e.aFrame = 0;
            return 0;
          }
          case 16: return FoldT(e, kCast60);
          case 15: f.bob += floatBob; return FirstBelow(e, 2, 50, 50 + Bounce(6, CellT(e, 0.205)));
          case 17: {
            f.bob += floatBob;
            int v = FirstBelow(e, 3, 70, Swing(71, CellT(e, 0.25)));
            // The flutter follows the distance flown, not time: the cells switch every ten pixels
            // of x. At x = 25 the remainder is 5 and cell 71 becomes 83; at x = 35 it is 15 and 71
            // stays.
            if (ModInt(TruncToInt(e.x), 20) <= 9 && v >= 71 && v <= 73) v += 12;
            return v;
          }
          case 9: f.bob += Bob(e.aFrame, 0.725, 0.033); return FoldT(e, kRise90);
          case 7: return NO_CELL_RULE;
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& /*e*/, const BossFrame& f) {
        BossLook look = BossSheet(52, f.bob);
        look.glowBobbed = false;
        return look;
      });
}

void DrawType1011(int slot) {
  if (stgTime > 0 && EntityView(slot).time > 100) DrawMagicCircle(slot, 1);
  DrawBoss(
      slot, true,
      [&](EntityRecord& e, BossFrame& f) {
        int s = MotionPose(e, {false, true});
        if (TestActionTier(slot, 1)) s = 6;
        // Here the stagger is applied after the tier pose, unlike in DrawType1053. The slide then
        // replaces both, and the action ranges have the last word.
        s = StaggerPose(e, s);
        if (e.slideTimer > 0) s = 5;
        f.status = ActionPose(e, s, {{1301, 1400, 16}, {1101, 1200, 15}, {101, 200, 17}, {501, 600, 18}});
      },
      [&](EntityRecord& e, BossFrame& f) {
        switch (f.status) {
          case 0: return ModInt(CellT(e, 0.18), 10);
          case 1: return 10 + ModInt(CellT(e, 0.205), 6);
          // The cycle has 20 steps but the cells stop at 69, so steps 9 to 19 hold that cell
          // before the cast starts over at 60.
          case 6: return std::min(69, 60 + ModInt(CellT(e, 0.21), 20));
          case 2: return SwingAfterWindUps(e, 20, 21, 0.35);
          case 3: return SwingAfterWindUps(e, 30, 31, 0.35);
          case 4: return Swing(42, CellT(e, 0.35));
          case 15: return 25;
          case 16: return CastSwing1011(e, 0.13);
          case 18: return CastSwing1011(e, 0.189) + 15;
          case 17: return CastSwing1011(e, 0.189) + 10;
          default: return StandardCell(e, f.status);
        }
      },
      [&](EntityRecord& /*e*/, const BossFrame& /*f*/) {
        BossLook look = BossSheet(14);
        look.glow = false;
        return look;
      });
}

void DrawMagicCircle(int slot, int kind) {
  const EntityRecord& e = EntityView(slot);
  SelectSpriteSource(0, 0, 140, 140, 99);
  // Kind 1 opens quickly after time 100: at 105 the base is 2.0, and from 108 on it stays at 3.0.
  // Kind 0 takes its base from aiValues[0], so the behaviour controls its size.
  double scale = kind == 1 ? SineWave(1, frame, 1.96) + std::min(0.4 * (e.time - 100.0), 3.0)
                           : SineWave(2, frame, 1.96) + e.aiValues[0] / 12;
  // The sine can outweigh a small base, and a negative scale must not reach the sprite.
  scale = std::max(scale, 0.0);
  const int alpha = TruncToInt(SineWave(40, frame, 1.86) + 100);
  // Degrees per frame: -2 for kind 0 and -1.577 for kind 1. The angle comes from the global frame,
  // so circles of one kind turn in step whatever the age of their owners.
  const double angle = (kind * 0.423 - 2) * frame;
  StageSprite(e.x + camX, e.y + camY, scale, scale, DegToRad(angle), 0, kBlendAdd, alpha, 0, 1);
  DrawStagedSprite(1, 0);
}
