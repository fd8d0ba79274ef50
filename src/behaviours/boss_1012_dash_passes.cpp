// Boss 1012: the dash series. It jumps back and dashes out of the screen
// (52), crosses it again and again level with an after-image trail (53), or,
// in its second form, passes over the upper part of the screen with an
// attack (54), pauses off screen (60), and ends with a last dash that jumps
// in the middle of the screen and hands over to the run (8).
#include "behaviours/behaviour_idioms.h"
#include "behaviours/boss_1012.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "world/world.h"

namespace {

// Beyond the screen edges by more than margin pixels.
bool OffScreen(const EntityRecord& e, int margin) { return e.x < -camX - margin || e.x > 1280 - camX + margin; }

// The series' bullets besides the boss's own kinds: layer, paramC and paramD.
int FireDashBullet(int slot, const Boss1012Bullet& kind, double x, double y, double angle, int layer, int paramC,
                   int paramD) {
  EffectArgs a = Boss1012BulletArgs(slot, kind, x, y, angle);
  a.layer = layer;
  a.paramC = paramC;
  a.paramD = paramD;
  return Spawn(a);
}

// Four shield orbs around the boss, a quarter turn apart from a random start.
void SpawnShieldOrbs(int slot, const EntityRecord& e) {
  const int g = RandomInt(0, 359);
  for (int i = 0; i < 4; ++i) {
    FireDashBullet(slot, {35, 2, 1.0, 0, 74, -924, frame % 2}, e.x, e.y, g + 90 * i, 2, -1, 2);
  }
}

// Flying level through everything, with the after-image trail.
void FlyLevel(int slot, EntityRecord& e, int trail) {
  e.ySpeed = 0;
  e.super = -2;
  e.hitStun = 0;
  e.noTerrain = 1;
  e.atkF = 701;
  StartEntityTrail(slot, trail, 0, 255, 255);
}

// The start of every action of the series: knock-back cleared, and back to
// the hop while a scene talks (the rest of the step still runs).
void StartSeriesStep(int slot, EntityRecord& e) {
  ClearMeleeKnockback(slot);
  if (autoTalkMode != 0) e.mode = 0;
}

// The rainbow orbs of the second form's last dash, up and backward.
void ShedRainbowOrbs(int slot, const EntityRecord& e) {
  int h = RandomInt(175, 240);
  if (!FacesRight(e)) h = RandomInt(300, 365);
  if (!Every(e.time, 12 - GetDifficulty())) return;
  const int speed = RandomInt(30, 40);
  FireDashBullet(slot, {34, 2, 0.53, 0.1 * speed, 108, 1245245, 255}, e.x, e.y, h, 5, 0, 0);
}

// ---- the attacks of the passes ----

void FireMissiles(int slot, const EntityRecord& e) {
  constexpr int kLast[] = {160, 170, 180, 180, 190, 190};
  if (e.time <= 150 || e.time > kLast[GetDifficulty()] || !Every(e.time, 9)) return;
  PlaySoundAtEntity(slot, 124, 1.5);
  FireDashBullet(slot, {33, 2, 3.0, 17.0, 49, -1235, 5}, e.x, e.y, 270, 5, 10, 270);
}

// A ring of 16 bullets 24 degrees apart (16 x 24 = 384: one overlaps).
void FireRing(int slot, const EntityRecord& e, double speed, int first) {
  PlaySoundAtEntity(slot, 109, 0.7);
  for (int i = 0; i < 16; ++i) FireBoss1012Bullet(slot, {25, 2, 2.0, speed, 14, 524524, 0}, e.x, e.y, first + 24 * i);
}

void FireFansAndRings(int slot, const EntityRecord& e) {
  const int t = e.time;
  const int d = GetDifficulty();
  if (At(t, 158) || At(t, 162) || At(t, 166) || At(t, 170)) {
    PlaySoundAtEntity(slot, 109, 0.7);
    const int a = TruncToInt(GetAngleToPlayer(slot));
    for (int i = -2; i <= 2; ++i) FireBoss1012Bullet(slot, {25, 2, 1.6, -8.6, 14, 524525, 0}, e.x, e.y, a + 28 * i);
  }
  if (At(t, 180) && d > 2) FireRing(slot, e, 5.6, TruncToInt(GetAngleToPlayer(slot)));
  if (At(t, 175) && d > 3) FireRing(slot, e, 4.3, RandomInt(0, 359));
  if (At(t, 170) && d > 4) FireRing(slot, e, 3.0, RandomInt(0, 359));
}

// Shots left behind the boss that rise from a spread of heights.
void FireRisingShots(int slot, const EntityRecord& e) {
  if (e.time <= 139 || e.time > 185 || !Every(e.time, 9)) return;
  PlaySoundAtEntity(slot, 120, 0.9);
  const double last = 0.75 * GetDifficulty() + 1;
  for (int i = 0; i <= last; ++i) {
    const int v = RandomInt(-94, 94);
    const int paramE = FacesRight(e) ? 355 * i - 1500 : 355 * i + 1500;
    FireDashBullet(slot, {18, 2, 0.6, 1.0, 74, 4546, paramE}, e.x - Facing(e, 13), e.y + 5 + v, 270, 2, 0, 999);
  }
}

// Six spokes 60 degrees apart, turning 32 degrees a volley with the facing.
void FireSpokes(int slot, EntityRecord& e) {
  if (e.time <= 120 || e.time >= 150 || !Every(e.time, 3)) return;
  PlaySoundAtEntity(slot, 109, 1.0);
  e.aiValues[14] += Facing(e, 32);
  const int last = 3 * GetDifficulty() + 2;
  for (int i = 0; i <= 5; ++i) {
    for (int j = 0; j <= last; ++j) {
      const Boss1012Bullet spoke{31, 2, 1.75, 2.1 + 0.65 * j, 49, 5544, j % 2 == 0 ? 1 : 3};
      FireBoss1012Bullet(slot, spoke, e.x, e.y, 60 * (i + j) + e.aiValues[14]);
    }
  }
}

void AttackOfPass(int slot, EntityRecord& e) {
  switch (TruncToInt(e.aiValues[7])) {
    case 0: FireMissiles(slot, e); break;
    case 1: FireFansAndRings(slot, e); break;
    case 2: FireRisingShots(slot, e); break;
    case 4: FireSpokes(slot, e); break;
    default: break;  // 3: a low pass
  }
}

// Off screen after a pass: the next pass of a scripted series, or the pause
// before the last dash; the fifth scripted pass ends with the shield orbs
// and three dashes.
void EndPass(int slot, EntityRecord& e) {
  StartAction201(slot);
  e.mode = 60;
  double& scripted = e.aiValues[11];
  if (scripted >= 1 && scripted <= 4) {
    e.mode = 54;
    e.aiValues[7] = RandomInt(0, 3);
    if (scripted <= 3) e.aiValues[7] = scripted;
  }
  if (scripted == 4) {
    e.mode = 54;
    e.aiValues[7] = 4;
  }
  if (scripted == 5) {
    SpawnShieldOrbs(slot, e);
    e.xSpeed = 0;
    e.mode = 53;
    scripted = 99;
  }
  if (scripted > 0) scripted += 1;
  e.xSpeed = 0;
  e.aiValues[8] = 0;
}

}  // namespace

void Boss1012DashSeriesStart(int slot, EntityRecord& e) {
  StartSeriesStep(slot, e);
  if (e.time < 110) {
    e.atkF = 0;
    e.time += 17;
  }
  if (e.time > 132) e.gravity = 0.95;
  if (e.time > 132 && e.time < 178 && e.air > 1) {
    e.super = -2;
    SetBackwardVelocity(slot, 2.4);
  }
  if (At(e.time, 145) && e.id > 0) SpawnShieldOrbs(slot, e);
  if (At(e.time, 178)) PlaySoundAtEntity(slot, 121, 1.0);
  if (e.time > 178) {
    FlyLevel(slot, e, 26);
    AddForwardVelocity(slot, 2.9);
  }
  if (At(e.time, 137)) StartJump(slot, 20);
  if (e.time < 201 || !OffScreen(e, 448)) return;
  StartAction201(slot);
  e.mode = 53;
  if (e.hp % 2 == 0 || TruncToInt(EntityView(0).x) % 2 == 0) {
    e.mode = 54;
    e.aiValues[7] = RandomInt(0, 2);
  }
  if (e.aiValues[11] == 1) e.mode = 54;
  if (e.id == 0) e.mode = 53;
  e.aiValues[8] = 0;
}

void Boss1012Dash(int slot, EntityRecord& e) {
  StartSeriesStep(slot, e);
  const bool last = e.aiValues[8] >= 2;
  if (At(e.time, 101)) {
    // It re-enters from the side it faces, turned toward the screen.
    PlaySoundAtEntity(slot, 121, 1.0);
    e.atkF = 901;
    const int o = e.aiValues[11] > 50 ? 256 : 128;
    if (!FacesRight(e)) e.x = -camX - o;
    e.y = 448 - camY;
    if (e.aiValues[8] == 1) e.y += 64;
    if (e.id == 0) e.y = 496 - camY;
    if (FacesRight(e)) e.x = 1280 - camX + o;
    TurnAround(slot);
  }
  if (e.time > 100 && (e.time < 153 || e.aiValues[8] <= 1)) {
    FlyLevel(slot, e, 33);
    if (e.id == 0) AddForwardVelocity(slot, 3 + 0.277 * GetDifficulty());
    if (e.id == 1) AddForwardVelocity(slot, 3.2);
  }
  if (last) {
    if (At(e.time, 162)) {
      StartJump(slot, 12.5);
      e.jump = 1;
      e.gravity = 0.75;
      e.atkF = 0;
      e.noTerrain = 0;
    }
    if (e.time > 162 && e.air > 1) AddForwardVelocity(slot, 0.95);
    if (e.time > 153 && e.time < 162) {
      // It glides.
      e.hitStun = 0;
      e.ySpeed = 0;
      e.super = -2;
      e.noTerrain = 1;
      e.xSpeed *= 0.999;
    }
    if (e.id > 0 && e.time > 128 && e.time < 167) ShedRainbowOrbs(slot, e);
    if (e.time > 221 && e.air < 1) {
      StartAction201(slot);
      e.noTerrain = 0;
      FacePlayer(slot);
      e.mode = 8;
      e.gravity = 0.75;
      e.atkF = 0;
    }
  }
  if (e.time > 120 && OffScreen(e, 160)) {
    StartAction201(slot);
    e.aiValues[8] += 1;
    e.mode = 53;
  }
  if (e.aiValues[8] >= 2 && e.time >= 163 && e.air <= 1) e.xSpeed = 0;
}

void Boss1012Pass(int slot, EntityRecord& e) {
  ClearMeleeKnockback(slot);
  e.ySpeed = 0;
  e.hitStun = 0;
  e.super = -2;
  if (At(e.time, 150)) PlaySoundAtEntity(slot, 121, 1.0);
  if (At(e.time, 101)) {
    e.atkF = 901;
    if (!FacesRight(e)) e.x = -camX - 128;
    const int r = RandomInt(0, 2);
    e.y = (2.5 + 0.35 * r) * 64 - camY;
    if (e.aiValues[7] >= 4) e.y = 128 - camY;
    if (e.aiValues[7] == 3) e.y = 512 - camY;
    if (FacesRight(e)) e.x = 1408 - camX;
    TurnAround(slot);
  }
  if (e.time > 100 && e.time < 130) {
    e.noTerrain = 1;
    e.atkF = 701;
    AddForwardVelocity(slot, 2.95);
  }
  if (e.time > 130 && e.time < 150) e.xSpeed *= 0.999;
  AttackOfPass(slot, e);
  if (e.time > 150) {
    StartEntityTrail(slot, 33, 0, 255, 255);
    AddForwardVelocity(slot, 3.95);
  }
  if (e.time >= 201 && OffScreen(e, 448)) EndPass(slot, e);
}

// The next dash is the last one.
void Boss1012LastDashPause(int slot, EntityRecord& e) {
  if (e.time < 161) return;
  StartAction201(slot);
  e.mode = 53;
  e.aiValues[8] = 4;
}
