// The companion's picture (visual 11): her pose from the heroine's state,
// the money counter of her scripted mode, the charge rings with their sounds
// and sparkles, her place above the freeze overlay at a game over, and the
// freeing of her slot once her life is gone. It runs once per displayed
// frame and keeps its counters (fvals[2] ring fade, fvals[8] charge ticks)
// in her record.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "core/timeline.h"
#include "effects/effect_visuals.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

void DrawMoneyCounter(const EffectRecord& e) {
  char text[32];
  std::snprintf(text, sizeof text, "%05d en", saveRecord.en);
  const int v = sFrame % 3 == 0 ? 230 : 128;
  DrawSpriteText(text, camX + e.x - 72, camY + e.y - 110, 26, 18, 170, 32, 255, v, v, 2, 0);
}

// Wing beat over 24 steps.
int WingColumn(int age) {
  const int a = PosMod(age, 24);
  if (a <= 4) return 0;
  if (a <= 8) return 1;
  if (a <= 12) return 2;
  if (a <= 16) return 1;
  if (a <= 20) return 0;
  return 3;
}

// The turn toward the heroine and back at a game over: 0, 1, 2, 1, 0 in
// steps of 6 frames from 565.
int GameOverColumn(int timer) {
  if (timer <= 570) return 0;
  if (timer <= 576) return 1;
  if (timer <= 582) return 2;
  if (timer <= 588) return 1;
  return 0;
}

struct Pose {
  int column;
  int row;
  int bob;
};

Pose ChoosePose(const EffectRecord& e, const EntityRecord& o, EffectDraw& d) {
  Pose p{0, o.hp <= 0 || o.slowMo >= 2.0 ? 1 : 0, 0};
  const int wing = WingColumn(e.age);
  if (o.shoot > 0 && gameOverTimer <= 0) {
    p.row = 1;
    p.column = wing + 5;
  } else {
    p.column = wing + 1;
    if (o.castTimer > 50 && gameOverTimer <= 0) {
      p.row = 4;
      if (o.castTimer <= 53) {
        p.column = 0;
      } else if (o.castTimer <= 56) {
        p.column = 1;
      } else {
        p.column = PosMod(TruncToInt(e.age * 0.162), 4) + 2;
        if (p.column == 5) p.column = 3;
      }
    }
  }
  d.turn = o.facing == 1;
  if (companionSide == 2) d.turn = true;
  if (companionSide == 1) d.turn = false;
  if (o.castTimer > 50) d.turn = false;
  return p;
}

// The game-over sequence: she turns to face the heroine and is drawn above
// the freeze overlay.
void GameOverPose(EffectRecord& e, Pose& p, EffectDraw& d) {
  if (gameOverTimer <= 0 || e.owner >= 4 || companionMode > 0) return;
  p.row = 1;
  p.column = 2;
  if (gameOverTimer >= 565) {
    p.row = 5;
    p.column = GameOverColumn(gameOverTimer);
  }
  d.turn = EntityView(HEROINE_SLOT).x >= e.x;
  if (missionActive <= 0) e.layer = 11;
}

// A charge sparkle: a type-20 icon that follows her centre and never
// fades; its visual ends it.
void SpawnChargeSparkle(int slot, const EffectRecord& e, int bob, int visual, double size) {
  EffectArgs a;
  a.owner = e.owner;
  a.x = e.x;
  a.y = e.y + bob;
  a.size = size;
  a.type = 20;
  a.visual = visual;
  a.layer = 4;
  a.paramA = 1;
  a.pattern = slot;
  a.paramE = -999;
  Spawn(a);
}

// The ring's large scale, drawn anew for each bead once it has collapsed.
struct RingScale {
  double base;     // 1 + offset
  double perR;     // times R
  int randomTop;   // RandomInt (0, top) x 0.01
};

// Four arms of 23 beads about her centre; a ring whose radius base has
// shrunk below 0 shows only two bright beads of a growing random scale.
void DrawRing(const EffectRecord& e, double radiusBase, int cellX, const RingScale& large) {
  const int cx = TruncToInt(e.x);
  const int cy = TruncToInt(e.y);
  for (int k = 0; k < 4; ++k) {
    for (int j = 0; j < 23; ++j) {
      int alpha = std::clamp(TruncToInt(5 * e.fvals[2] - 3 * j), 0, 255);
      const int radius = std::max(0, TruncToInt(radiusBase - 0.5 * j));
      const double angle = DegToRad(90.0 * k + frame + 3 * j);
      const int bx = cx + TruncToInt(std::cos(angle) * radius);
      const int by = cy + TruncToInt(std::sin(angle) * radius);
      double scale = 1.0;
      if (radiusBase < 0) {
        const int grow = RandomInt(0, large.randomTop);
        scale = 1 - large.perR * radiusBase + large.base + grow * 0.01;
        alpha = k == 0 && j <= 1 ? 255 : 0;
      }
      SelectSpriteSource(cellX, 93, 31, 31, 5);
      StageSprite(camX + bx, camY + by, scale, -10000, 0, 0, 2, alpha, 1, 1);
      DrawStagedSprite(1, 0);
    }
  }
}

void ChargeGlow(const EffectRecord& e, EffectDraw& d) {
  d.glow = true;
  d.glowAlpha = TriangleWave(TruncToInt(e.fvals[0]), e.fvals[1] * 0.01 + 1);
  companionGlow = d.glowAlpha;
}

// While the heroine charges: the charge sounds and sparkles by the tick
// counter, and the inner ring.
void DrawInnerCharge(int slot, EffectRecord& e, const EntityRecord& o, int bob, EffectDraw& d) {
  e.fvals[8] += 1;
  const int t = TruncToInt(e.fvals[8]);
  const bool frozen = IsWorldFrozen();
  if (In(o.shoot, 304, 369) && Every(t, 20) && !frozen) PlaySoundAtEntity(e.owner, 26, 1.0);
  if (o.shotPower < 500 && Every(t, 15) && o.shoot >= 370) {
    if (!frozen) PlaySoundAtEntity(e.owner, 26, 1.33);
    SpawnChargeSparkle(slot, e, bob, 57, 1.6);
  }
  if (o.shotPower >= 500 && Every(t, 10)) {
    if (!frozen) PlaySoundAtEntity(e.owner, 26, 1.67);
    SpawnChargeSparkle(slot, e, bob, 98, 0.8);
    SpawnChargeSparkle(slot, e, bob, 57, 1.3);
  }
  e.fvals[2] += 1;
  DrawRing(e, 500 - 1.4 * o.shoot, 31 * (o.magicType == 2 ? 7 : 4), {0.67, 0.01, 100});
  ChargeGlow(e, d);
}

void Visual11(int slot, EffectRecord& e, EffectDraw& d) {
  const EntityRecord& o = OwnerView(e);
  if (o.burstDone) {
    d.hidden = true;
    return;
  }
  if (companionMode == -5) DrawMoneyCounter(e);
  d.outline = 2;
  Pose p = ChoosePose(e, o, d);
  GameOverPose(e, p, d);
  if (o.typeCode == 1035) p.row += 2;
  p.bob = TruncToInt(TriangleWave(frame, 1.5) * 0.02);
  if (e.fvals[6] > 400) p = {5, 0, 0};
  if (companionMode == -5) {
    p.row = 0;
    p.column = 5;
  }
  if (companionMode > 0) p = {7, 0, 0};
  d.sheet = 157;
  Source(d, 64LL * p.column, 64LL * p.row + p.bob, 64, 64);
  d.tinted = true;
  e.size = 2.0;
  companionGlow = 0;

  if (o.shoot == 400) e.fvals[2] = 0;
  if (o.shoot > 400 && gameOverTimer <= 0) {
    e.fvals[2] += 1;
    DrawRing(e, 650 - 1.4 * o.shoot, 93, {0.75, 0.02, 200});
    ChargeGlow(e, d);
  }
  if (o.shoot <= 303 || gameOverTimer > 0) {
    e.fvals[2] = 0;
    e.fvals[8] = 0;
  } else {
    DrawInnerCharge(slot, e, o, p.bob, d);
  }
  if (autoTalkMode >= 1 && autoTalkMode <= 9) SetDrawColour(0, 0, 0, 1.0);
  // Her slot is freed here; the tail still draws her this once.
  if (e.life <= 0) {
    e.type = 0;
    NoteEffectFreed(slot);
  }
}

}  // namespace

void RegisterCompanionVisual() { RegisterEffectVisual(EFFECT_COMPANION, Visual11); }
