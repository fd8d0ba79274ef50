// Scenery patterns of the scripted bullets, all harmless: the light show of
// the great event scenes gathered on the event's target point, the smoke of
// broken blocks and defeated entities, a defeated boss's burst, and the
// glows some characters' drawing leaves on them.
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_behaviours/bullet_scripts.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// The light show goes out together when the scene's clock reaches 1561.
void EndWithTheScene(EffectRecord& b) {
  if (eventTime >= 1561) b.life = 0;
}

// A glow that stays where it is: its age held at 10 (the age limit never
// ends it) and its light rising by 5 up to 250 and a little over.
void HoldAndBrighten(EffectRecord& b) {
  b.speed = 0;
  b.age = 10;
  if (b.life < 250) b.life += 5;
}

// size += 0.002 x RandomInt (-100, 100): a soft flicker.
void Flicker(EffectRecord& b) {
  const int u = RandomInt(-100, 100);
  b.size += 0.002 * u;
}

// The converging spark: thrown far out along its angle at once, then easing
// back onto the target point (following it when it moves), fading near it.
void Pattern370020(BulletStep& s) {
  EffectRecord& b = s.b;
  if (At(b.age, 1)) {
    b.speed = RandomInt(512, 896);
    s.step.motionMode = MOTION_POLAR;
  } else {
    Flicker(b);
    if (At(b.age, 2)) {
      const int pace = RandomInt(200, 500);
      b.speed = 0.1 * pace;
    }
    b.fvals[3] = targetPoint.x;
    b.fvals[4] = targetPoint.y;
    b.paramD = TruncToInt(targetPoint.x);
    b.paramE = TruncToInt(targetPoint.y);
    s.step.motionMode = MOTION_EASE_TO_POINT;
    const double near = 128.0 / 3;
    if (AbsDiff(TruncToInt(b.x), b.paramD) < near && AbsDiff(TruncToInt(b.y), b.paramE) < near) {
      b.life -= s.slot % 6 + 5;
    }
  }
  EndWithTheScene(b);
}

// The core glow.
void Pattern370021(BulletStep& s) {
  EffectRecord& b = s.b;
  HoldAndBrighten(b);
  const int u = RandomInt(0, 800);
  b.size = 2.0 + 0.05 * (s.slot % 10) + 0.001 * u;
  EndWithTheScene(b);
}

// The rising mote takes a random column of the view at its first step (and,
// outside a boss battle, the bottom edge, heading up), then sways about it,
// odd slots one way and even slots the other.
void Pattern370022(BulletStep& s) {
  EffectRecord& b = s.b;
  b.size -= 0.002;
  b.life -= 1;
  b.speed *= 0.999;
  if (b.age < 2) {
    b.x = RandomInt(0, 1280) - camX;
    if (bossBattle < 1) {
      b.y = 720 - camY;
      b.angle = 270;
    }
    b.fvals[2] = b.x;
  } else {
    const double w = SineWave(s.slot % 5 + 10, b.age, 0.05 * (s.slot % 8) + 0.9);
    b.x = s.slot % 2 == 1 ? b.fvals[2] + w : b.fvals[2] - w;
  }
  if (b.size < 0) b.life = 0;
  EndWithTheScene(b);
}

// The halo; on background 104 it grows and fades.
void Pattern370023(BulletStep& s) {
  EffectRecord& b = s.b;
  Flicker(b);
  HoldAndBrighten(b);
  if (saveRecord.backgroundId == 104) {
    b.size += 0.08;
    b.life -= 6;
  }
  EndWithTheScene(b);
}

// The closing flash's particles slow, shrink and fade from their sixth step;
// they outlive the scene's clock.
void Pattern370024(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.age >= 6) {
    b.size -= 0.07;
    b.speed *= 0.98;
    b.life -= 8;
  }
  if (b.size < 0) b.life = 0;
}

// The pulsing orb: five short pulses, then it swells from 730 with the
// sound at 732 (every orb asks; the sound's repeat rule lets one through).
void Pattern370029(BulletStep& s) {
  EffectRecord& b = s.b;
  Flicker(b);
  HoldAndBrighten(b);
  const int t = eventTime;
  if (In(t, 400, 405) || In(t, 450, 455) || In(t, 500, 505) || In(t, 600, 605) || In(t, 650, 655)) b.size *= 1.03;
  if (t >= 730) b.size *= 1.0695;
  if (At(t, 732)) PlaySoundEffect(235, 0.68);
  EndWithTheScene(b);
}

// Block and defeat smoke: slows and goes at step 91, moving in whole pixels
// pushed out of walls.
void Pattern99997(BulletStep& s) {
  if (s.b.age >= 91) s.b.life = 0;
  s.b.speed *= 0.955;
  s.step.motionMode = MOTION_POLAR_PIXEL;
}

// The smoke of blocks a story trigger removes: from step 21 it fades by
// 30 - (i mod 20) a step.
void Pattern99996(BulletStep& s) {
  if (s.b.age >= 21) s.b.life += s.slot % 20 - 30;
  s.b.speed *= 0.875;
}

// A piece of a defeated boss's burst: falls ever faster on top of its
// flight, swells, and fades once it is large.
void PatternMinus540(BulletStep& s) {
  EffectRecord& b = s.b;
  b.fvals[0] += 1;
  b.y += b.fvals[0] * 2 / 3;
  b.size += 0.0027 * (s.slot % 32) + 0.01;
  if (b.size > 7) b.life -= s.slot % 6 + 7;
}

// A flat disc under its owner for two steps.
void Pattern333331(BulletStep& s) {
  EffectRecord& b = s.b;
  const EntityRecord& owner = OwnerView(b);
  b.x = owner.x;
  b.y = owner.y;
  b.sizeY = b.size * 0.25;
  if (b.age >= 3) b.life = 0;
}

// The golem's glow spins in place and grows, fading from step 36.
void PatternMinus93333(BulletStep& s) {
  EffectRecord& b = s.b;
  b.angle += 6;
  b.size += 0.1;
  if (b.age >= 36) b.life -= 25;
}

// A powered-up glow that bursts (with its visual's kill burst) at step 3.
void Pattern3709099(BulletStep& s) {
  if (s.b.age >= 3) Destroy(s.b);
}

void Pattern3709100(BulletStep& s) {
  if (s.b.age >= 3) s.b.life = 0;
}

// Stays for 20 steps while its owner holds pose 25, else fades by 40 a step.
void Pattern3709101(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.age < 21 && OwnerView(b).status == 25) return;
  b.life -= 40;
}

}  // namespace

void RegisterSceneryPatterns() {
  const struct {
    int chain, id;
    PatternScript fn;
  } rows[] = {
      {1, 370020, Pattern370020},   {1, 370021, Pattern370021},       {1, 370022, Pattern370022},
      {1, 370023, Pattern370023},   {1, 370024, Pattern370024},       {1, 370029, Pattern370029},
      {1, -540, PatternMinus540},   {1, 333331, Pattern333331},       {1, -93333, PatternMinus93333},
      {1, 3709099, Pattern3709099}, {1, 3709100, Pattern3709100},     {1, 3709101, Pattern3709101},
      {3, 99996, Pattern99996},     {3, 99997, Pattern99997},
  };
  for (const auto& row : rows) RegisterPattern(row.chain, row.id, row.fn);
}
