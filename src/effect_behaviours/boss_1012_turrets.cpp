// Boss 1012's beam turrets: they fly to a station above the screen centre,
// show thin warning lines, then fire a star of beams that widen, hurt, and
// shrink away, with bullets of their own. The rotating turret turns its
// beams and fires rings; the aimed turret points its beams where the heroine
// was at its arrival and fires aimed fans. One skeleton, one row per kind.
#include "core/frame_dispatcher.h"
#include "core/sound_effects.h"
#include "effect_behaviours/bullet_scripts.h"
#include "entities/entities.h"
#include "entities/entity_services.h"
#include "world/world.h"

namespace {

struct TurretKind {
  bool rotating;
  int step, pieces;    // of each beam
  int beams[6];        // by difficulty 0..5
  double fullWidth;    // above it the width jitters
  int jitterLow, jitterHigh;
  int shrinkAfter;     // steps after the arrival
};

constexpr TurretKind kRotating{true, 37, 20, {5, 5, 7, 8, 9, 10}, 2.1, -1000, 3000, 239};
constexpr TurretKind kAimed{false, 25, 32, {6, 5, 9, 9, 10, 10}, 1.7, 0, 2200, 229};

// A pattern-40 bullet of the turret.
EffectArgs TurretBullet(const EffectRecord& t, double strength, double size, double speed, int visual) {
  EffectArgs a = BulletFrom(t);
  a.strength = strength;
  a.side = 2;
  a.size = size;
  a.speed = speed;
  a.life = 255;
  a.visual = visual;
  a.layer = 5;
  a.pattern = 40;
  a.paramC = 99999;
  a.paramD = 5;
  a.paramE = t.visual;
  return a;
}

// Every 62 frames a ring of difficulty + 7.
void FireRing(const EffectRecord& t, int colour) {
  if (!Every(frame, 62)) return;
  const int m = GetDifficulty() + 7;
  EffectArgs a = TurretBullet(t, 14, 4.0, 2.15, colour == 6 ? 123 : 128);
  for (int j = 0; j < m; ++j) {
    a.angle = j * 360.0 / m + 52.0 * frame;
    Spawn(a);
  }
}

// Every 40 frames, until 66 steps of growth, a burst of three volleys at the
// heroine, one every third frame: fans of five and of three in turn.
void FireFans(int slot, EffectRecord& t) {
  if (Every(frame, 40) && t.fvals[8] <= 66) {
    t.fvals[5] = 3;
    t.fvals[6] = AngleEffectToPlayer(slot);
    t.fvals[2] += 1;
  }
  if (t.fvals[5] <= 0 || !Every(frame, 3)) return;
  const int m = 2 * GetDifficulty() + 5;
  t.fvals[5] -= 1;
  const bool five = TruncToInt(t.fvals[2]) % 2 != 0;
  EffectArgs a = TurretBullet(t, 10, 1.5, 6.0, 129);
  for (int j = 0; j < m; ++j) {
    for (int o = -4; o <= 4; o += 2) {
      if (!five && (o == -4 || o == 4)) continue;
      a.angle = j * 360.0 / m + t.fvals[6] + o;
      Spawn(a);
    }
  }
}

void UpdateTurret(BulletStep& s, const TurretKind& kind) {
  EffectRecord& t = s.b;
  // It fades in from life 1, which also outlasts the age limit.
  t.life += 15;
  if (t.life >= 223) t.life = 222;
  if (t.age < 4) {
    t.speed = 15;
    t.fvals[3] = 640 - camX;
    t.fvals[4] = GetScreenCentreY() - 181.12;
    t.fvals[1] = 90;
  }
  const int colour = kind.rotating ? (t.paramA % 2 != 0 ? 6 : 0) : 3;
  if (t.age == t.fvals[1]) {
    AimEffectAtPlayer(s.slot);
    t.fvals[7] = kind.rotating ? RandomInt(0, 359) : AngleEffectToPlayer(s.slot);
  }
  s.step.motionMode = MOTION_EASE_TO_POINT;
  if (t.age > t.fvals[1]) {
    t.x = t.fvals[3];
    t.y = t.fvals[4];
    t.speed = 0;
    s.step.motionMode = MOTION_POLAR;
    t.fvals[8] += 1;
    if (kind.rotating) {
      FireRing(t, colour);
    } else {
      FireFans(s.slot, t);
    }
    double w = t.fvals[8] * 0.034;
    int style = 0;
    if (t.age < t.fvals[1] + 83) {
      // The warning lines.
      t.fvals[8] = 18;
      style = 1;
    }
    if (t.age == t.fvals[1] + 83) PlaySoundEffect(13, 1.77);
    int power = w > 0.8 ? 1 : 0;
    const bool full = w > kind.fullWidth;
    if (full) w = kind.fullWidth + 0.0001 * RandomInt(kind.jitterLow, kind.jitterHigh);
    if (kind.rotating && (full || GetDifficulty() >= 4)) {
      const bool odd = (t.paramA + OwnerView(t).facing) % 2 != 0;
      t.fvals[7] += odd ? -0.27 : 0.27;
    }
    if (t.age > t.fvals[1] + kind.shrinkAfter) {
      t.fvals[9] += 1;
      power = 0;
      w -= 0.17 * t.fvals[9];
    }
    const int n = kind.beams[GetDifficulty()];
    for (int j = 0; j < n; ++j) {
      DrawBeam(t.x, t.y, kind.step, kind.pieces, 255, w, colour, j * 360.0 / n + t.fvals[7], style, 0,
               TruncToInt(2 * w), t.owner, power);
    }
    if (w <= 0) t.life = 0;
    t.fvals[0] += 1;
  }
  if (t.fvals[0] == 556) t.life = 0;
}

void Pattern18903(BulletStep& s) { UpdateTurret(s, kRotating); }
void Pattern18904(BulletStep& s) { UpdateTurret(s, kAimed); }

}  // namespace

void RegisterBoss1012Turrets() {
  RegisterPattern(4, 18903, Pattern18903);
  RegisterPattern(4, 18904, Pattern18904);
}
