// Boss 1014's barrages: each glides to a fixed point of the screen, takes the
// casting pose and fills the room with scripted bullets, then glides home and
// hovers again. The shell rain lobs a sweeping line of shells, the laser fan
// fires twelve rays after a telegraph, the barrage holds for 1160 steps of
// spirals, volleys and ring salvos.
#include <algorithm>
#include <cmath>

#include "behaviours/behaviour_idioms.h"
#include "behaviours/boss_1014.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "entities/player.h"
#include "world/world.h"

namespace {

constexpr int kHover = 1;
constexpr int kCastingPose = 501;
constexpr double kEmitterOffset = 42.24;
constexpr int kRaysPerSide = 6;
constexpr int kLastFireStep = 531;

// ---- the shared frame ----

// The first step: walls no longer hold the boss, and the clock jumps.
bool FirstStep(EntityRecord& e, int jumpTo) {
  if (e.time > 101) return false;
  e.noTerrain = 1;
  e.time = jumpTo;
  return true;
}

// The glide's pace (1/speed of the distance per step) and world point.
void AimGlide(EntityRecord& e, double speed, double x, double y) {
  e.moveSpeed = speed;
  e.aiValues[3] = x;
  e.aiValues[4] = y;
}
// The glide out to a point of the screen.
void GlideToScreenPoint(EntityRecord& e, double speed, double a, double b) {
  e.moveMode = 3;
  AimGlide(e, speed, a - camX, b - camY);
}

// The glide back (a glide stopped meanwhile stays stopped): just below the
// home height, a little to one side.
void GlideHome(EntityRecord& e) {
  e.atkF = 0;
  const int dx = RandomInt(-50, 50);
  AimGlide(e, 45, e.x + dx, e.aiValues[1] + 23);
}
void SinkHome(EntityRecord& e, double dy) {
  if (e.y < e.aiValues[1]) e.y += dy;
}

void Finish(int slot, EntityRecord& e) {
  e.noTerrain = 0;
  e.moveMode = 0;
  ChangeBoss1014Action(slot, kHover);
}

// After 230 the boss faces the heroine while not posing and faces left while
// casting (the casting rule from castFrom on).
void FaceInBarrage(int slot, EntityRecord& e, int castFrom) {
  if (e.time <= 230) return;
  if (e.atkF < 1) FacePlayer(slot);
  if (e.atkF > 400 && e.time > castFrom) e.facing = 0;
}

void StartCast(int slot, EntityRecord& e) {
  e.atkF = kCastingPose;
  if (e.cutInCount < 1) StartPortraitCutIn(slot);
}

// ---- the shell rain ----

double SweepStep() {
  static constexpr double kStep[6] = {4.0, 4.0, 3.0, 2.5, 2.0, 1.5};
  return kStep[GetDifficulty()];
}

void ThrowShells(int slot, EntityRecord& e) {
  double& sweep = e.aiValues[15];
  if (sweep < -10 || sweep > 10) return;
  sweep += e.aiValues[7];
  PlaySoundAtEntity(slot, 36, 1.0);
  EffectArgs shell = EnemyBullet(slot, 16, e.x, e.y, 3.75, 14.5, 270, 9, 4, 73737);
  shell.paramE = 1;
  shell.paramC = TruncToInt(1.75 * sweep);
  Spawn(shell);
  if (e.id != 5) return;
  shell.paramC = RandomInt(-10, 10);
  Spawn(shell);
  EffectArgs ring = EnemyBullet(slot, 16, e.x, e.y, 4.35, 15.0, 0, 9, 4, -5571);
  ring.paramE = 1;
  for (int k = 0; k < 12; ++k) {
    ring.angle = 30 * k;
    Spawn(ring);
  }
}

// ---- the laser fan ----

int Repetitions(const EntityRecord& e) { return e.id2 == 1 ? 999 : 4 + GetDifficulty() / 2; }

// The six headings of one emitter: the right one turns with the fan, the
// left one mirrors it.
double RightHeading(const EntityRecord& e, int k) { return e.aiValues[7] + 60 * k; }

void DrawTelegraphs(int slot, const EntityRecord& e, int alpha) {
  for (int k = 0; k < kRaysPerSide; ++k) {
    DrawBeam(e.x + kEmitterOffset, e.y, 18, 45, alpha, 1.0, 6, RightHeading(e, k), 5, 0, 2, slot, 0);
    DrawBeam(e.x - kEmitterOffset, e.y, 18, 45, alpha, 1.0, 6, 360 - e.aiValues[7] + 60 * k, 5, 0, 2, slot, 0);
  }
}

// Side shots along a ray: every n-th point, none (0) but on the step of 531.
int SideShotInterval(const EntityRecord& e, int time) {
  static constexpr int kInterval[6] = {13, 13, 13, 12, 11, 10};
  const bool last = e.aiValues[14] >= Repetitions(e) - 1;
  if (time != kLastFireStep || (!last && e.id <= 4)) return 0;
  const int n = kInterval[GetDifficulty()];
  return last ? n : TruncToInt(1.67 * n);
}

// One ray from an emitter: a segment at each of at most 63 points 14 px
// apart, side shots every n-th, until a solid tile or the space above the
// screen ends it.
void FireRay(int slot, double x, double y, int heading, int alpha, bool lastStep, int sideEvery) {
  EffectArgs segment = EnemyBullet(slot, 12, x, y, 1.25, 0, heading, 45, 5, 543345);
  segment.life = alpha;
  segment.paramD = lastStep ? 45 : 0;
  segment.paramE = 6;
  EffectArgs side = EnemyBullet(slot, 11, x, y, 1.25, 0, 0, 109, 5, 543344);
  side.paramE = 6;
  const double dx = std::cos(DegToRad(heading)) * 14;
  const double dy = std::sin(DegToRad(heading)) * 14;
  for (int j = 0; j < 63; ++j) {
    segment.x = side.x = x;
    segment.y = side.y = y;
    Spawn(segment);
    if (sideEvery > 0 && j % sideEvery == 0) {
      side.angle = j % (2 * sideEvery) == 0 ? heading - 90 : heading + 90;
      Spawn(side);
    }
    if (TestTileCollision(TruncToInt(x), TruncToInt(y), 0, slot, TILE_SOLID) || y < -camY - 32) return;
    x += dx;
    y += dy;
  }
}

void FireFan(int slot, const EntityRecord& e, int time) {
  const int alpha = std::clamp(20 * time - 8620, 1, 255);
  const int sideEvery = SideShotInterval(e, time);
  const bool lastStep = time == kLastFireStep;
  for (int k = 0; k < kRaysPerSide; ++k) {
    FireRay(slot, e.x + kEmitterOffset, e.y, TruncToInt(RightHeading(e, k)), alpha, lastStep, sideEvery);
    FireRay(slot, e.x - kEmitterOffset, e.y, TruncToInt(360 - e.aiValues[7] - 60 * k), alpha, lastStep, sideEvery);
  }
}

// ---- the barrage ----

int RingHeadings() {
  static constexpr int kHeadings[6] = {7, 7, 9, 11, 12, 14};
  return kHeadings[GetDifficulty()];
}
int SpiralArms() {
  static constexpr int kArms[6] = {3, 3, 4, 5, 6, 6};
  return kArms[GetDifficulty()];
}
double VolleyBursts(const EntityRecord& e) {
  static constexpr double kBursts[6] = {2, 2, 4, 4, 5, 5};
  return kBursts[GetDifficulty()] * (e.id == 5 ? 1.67 : 1);
}

void FireAimedShots(int slot, const EntityRecord& e) {
  const double aim = GetAngleToPlayer(slot);
  EffectArgs shot = EnemyBullet(slot, 22, e.x, e.y, 2.5, 3.3, 0, 51, 4, -5572);
  shot.paramD = 3;
  shot.paramE = 1;
  for (double turn : {0, 14, -14}) {
    shot.angle = aim + turn;
    Spawn(shot);
  }
}

// One ring of a salvo: two bullets curling opposite ways per heading.
void FireRing(int slot, const EntityRecord& e) {
  const int n = RingHeadings();
  EffectArgs bullet = EnemyBullet(slot, 10, e.x, e.y, 2.75, 12.0, 0, 126, 4, 9944999);
  for (int k = 0; k < n; ++k) {
    bullet.angle = e.aiValues[16] + k * 360.0 / n;
    for (int turn : {1, -1}) {
      bullet.paramE = turn;
      Spawn(bullet);
    }
  }
}

void RingSalvos(int slot, EntityRecord& e) {
  if (e.aiValues[19] <= 840) return;
  if (TruncToInt(e.aiValues[19]) % 80 == 0) {
    PlaySoundEffect(198, 1.454);
    e.aiValues[18] += 1;
    e.aiValues[17] = 16;
    e.aiValues[16] = RandomInt(0, 359);
    if (e.id > 4) FireAimedShots(slot, e);
  }
  if (Every(frame, 3) && e.aiValues[17] > 0) {
    e.aiValues[17] -= 1;
    FireRing(slot, e);
  }
}

void FireSpirals(int slot, const EntityRecord& e) {
  const int m = SpiralArms();
  const double speed = 6 + 0.01 * SineWave(ById(17, e.id, 400), frame, 3);
  EffectArgs bullet = EnemyBullet(slot, 9, e.x, e.y, 3.25, speed, 0, 118, 4, 9945499);
  bullet.paramE = 1;
  for (int k = 0; k < m; ++k) {
    bullet.angle = frame + k * 360.0 / m;
    Spawn(bullet);
  }
  if (e.id <= 4) return;
  bullet.strength = 22;
  for (int k = 0; k < m; ++k) {
    bullet.angle = k * 360.0 / m - frame;
    Spawn(bullet);
  }
}

void FireVolleyBurst(int slot, EntityRecord& e) {
  PlaySoundEffect(223, 1.66);
  e.aiValues[17] -= 1;
  const int volley = TruncToInt(e.aiValues[18]);
  e.aiValues[16] += IsEven(volley) ? 2 : -2;
  EffectArgs bullet = EnemyBullet(slot, 9, e.x, e.y, 2.3, 5.0, 0, 124, 4, 994499);
  bullet.paramD = bullet.paramE = volley;
  for (int k = 0; k < 8; ++k) {
    bullet.angle = e.aiValues[16] + 45 * k;
    Spawn(bullet);
  }
}

void SpiralsAndVolleys(int slot, EntityRecord& e) {
  if (e.aiValues[19] >= 800) return;
  const int clock = TruncToInt(e.aiValues[19]);
  if (IsEven(frame) && clock > 270 && clock < 720) FireSpirals(slot, e);
  if (Every(frame, 3) && e.aiValues[17] > 0 && e.time > 331) FireVolleyBurst(slot, e);
  if (e.time > 330 && e.aiValues[19] > 120 && clock % 50 == 0) {
    e.aiValues[18] += 1;
    e.aiValues[17] = VolleyBursts(e);
    e.aiValues[16] = RandomInt(0, 359);
  }
}

}  // namespace

void Boss1014ShellRain(int slot, EntityRecord& e) {
  FirstStep(e, 230);
  if (At(e.time, 230)) {
    const int column = RandomInt(0, 8);
    GlideToScreenPoint(e, 45, 416 + 64 * column, 256);
  }
  if (At(e.time, 330)) {
    e.atkF = kCastingPose;
    e.aiValues[15] = -10;
    e.aiValues[7] = SweepStep();
    if (RandomInt(0, 1) == 0) {
      e.aiValues[7] = -e.aiValues[7];
      e.aiValues[15] = 10;
    }
  }
  if (e.time > 370 && Every(e.time, 8)) ThrowShells(slot, e);
  if (At(e.time, 570)) GlideHome(e);
  if (e.time >= 561) SinkHome(e, 1);
  FaceInBarrage(slot, e, 330);
  if (At(e.time, 670)) Finish(slot, e);
}

// Every rule of a step reads the clock as the step found it; the faster
// clock's extra steps count from the next step on. From 94 repetitions on the
// clock keeps its pace and the fan turns instead.
void Boss1014LaserFan(int slot, EntityRecord& e) {
  if (FirstStep(e, 229)) {
    e.aiValues[14] = 0;
    return;
  }
  const int time = e.time;
  const bool fastClock = e.aiValues[14] < 94;
  int extra = 0;
  if (At(time, 230)) GlideToScreenPoint(e, 37, 640, 128);
  if (At(time, 330)) {
    if (e.aiValues[14] == 0) {
      e.aiValues[7] = RandomInt(0, 359);
    } else {
      e.aiValues[7] += RandomInt(20, 45);
    }
    e.aiValues[15] = 60;
    StartCast(slot, e);
  }
  if (time > 330 && time <= 431) {
    if (fastClock) extra += (IsEven(frame) ? 1 : 0) + (Every(frame, 3) ? 1 : 0);
    DrawTelegraphs(slot, e, std::min(255, 15 * time - 4965));
  }
  if (In(time, 429, 431)) PlaySoundAtEntity(slot, 13, 1.5);
  if (time > 431 && time <= kLastFireStep) {
    if (fastClock) {
      if (time < 530) extra += 1;
    } else {
      e.aiValues[7] -= 0.4;
    }
    FireFan(slot, e, time);
  }
  if (At(time, 542)) {
    e.aiValues[14] += 1;
    if (e.aiValues[14] < Repetitions(e)) e.time = 329;
  }
  if (At(time, 690)) GlideHome(e);
  if (time >= 691) SinkHome(e, 0.75);
  FaceInBarrage(slot, e, 230);
  if (At(time, 800)) {
    Finish(slot, e);
    return;
  }
  e.time += extra;
}

void Boss1014Barrage(int slot, EntityRecord& e) {
  if (FirstStep(e, 229)) {
    e.aiValues[17] = 0;
    e.aiValues[19] = 90;
    e.aiValues[14] = 0;
    return;
  }
  if (At(e.time, 230)) GlideToScreenPoint(e, 37, 640, 128);
  if (At(e.time, 330)) StartCast(slot, e);
  RingSalvos(slot, e);
  if (e.time > 330 && e.time <= 431) {
    e.aiValues[19] += 1;
    if (e.aiValues[19] < 1250) e.time = 420;
  }
  if (e.aiValues[19] == 840) {
    e.aiValues[4] += 51.2;
    e.aiValues[16] = e.aiValues[17] = e.aiValues[18] = 0;
  }
  SpiralsAndVolleys(slot, e);
  if (At(e.time, 542)) {
    e.aiValues[14] += 1;
    e.time += 100;
  }
  if (At(e.time, 690)) GlideHome(e);
  if (e.time >= 691) SinkHome(e, 0.75);
  FaceInBarrage(slot, e, 230);
  if (At(e.time, 788)) {
    e.aiValues[17] = e.aiValues[18] = e.aiValues[19] = 0;
    Finish(slot, e);
  }
}
