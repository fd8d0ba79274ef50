// Boss 1016's attacks in the air: the sweeping beam after a leap (110), the
// grid of eight rays around the hovering boss (111) and the ring of orbs
// that circles it while it sprays two spirals (112).
#include <algorithm>
#include <cmath>

#include "behaviours/behaviour_idioms.h"
#include "behaviours/boss_1016.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "world/world.h"

namespace {

// The two colour sets of the beam, by the parity of the beam count.
struct BeamSet {
  int visual;
  int beamColour;
  int tint[3];
  int trail[3];
  int glow[3];
  int fireAfter;  // e: the warning ends, the firing starts after it
  int fadeShift;  // d before the difficulty lowers it
};

constexpr BeamSet kRedSet{123, 0, {185, 0, 0}, {255, 0, 0}, {0, 255, 255}, 1116, 37};
constexpr BeamSet kCyanSet{118, 6, {0, 0, 185}, {0, 255, 255}, {255, 0, 0}, 1065, 0};

bool IsSolidPoint(double x, double y) { return TestTileCollision(TruncToInt(x), TruncToInt(y), 0, 0, 0); }

// A beam or ray laid from (x, y) along heading: piece j (0, 1, ...) is
// spawned by lay when j >= skip; the row stops after a piece in a solid tile
// or more than 32 px above the screen, else moves on by step pixels.
template <typename Lay>
void LayRow(double x, double y, double heading, double step, int count, int skip, Lay lay) {
  const double dx = std::cos(DegToRad(heading)) * step;
  const double dy = std::sin(DegToRad(heading)) * step;
  for (int j = 0; j < count; ++j) {
    if (j >= skip) lay(x, y);
    if (IsSolidPoint(x, y) || y < -camY - 32) return;
    x += dx;
    y += dy;
  }
}

// One piece of a beam or ray: a scripted bullet of the boss's that lives
// one step (the row is laid anew every step).
EffectArgs BeamPiece(int slot, int pattern, double strength, int side, double size, double heading, int life,
                     int visual) {
  EffectArgs a = EnemyBullet(slot, strength, 0, 0, size, 0, heading, visual, 5, pattern);
  a.side = side;
  a.life = life;
  a.paramE = 6;
  return a;
}

// The warning: a thin beam of no harm in the colour.
void DrawWarning(int slot, double x, double y, int step, int count, int alpha, int colour, double heading) {
  DrawBeam(x, y, step, count, alpha, 1.0, colour, heading, 5, 0, 2, slot, 0);
}

// Swings the beam: ang by a tenth of the swing speed, clockwise facing right.
void SwingBeam(EntityRecord& e) {
  e.ang = TruncToInt(FacesRight(e) ? e.ang + e.aiValues[17] / 10 : e.ang - e.aiValues[17] / 10);
}

void FireBeam(int slot, const EntityRecord& e, const BeamSet& set, int d, double w) {
  hueTint.steps = 4;
  hueTint.targetAlpha = 0;
  const int t = e.time;
  int alpha = std::min(255, 7 * (t - set.fireAfter));
  if (t >= d + 1125) alpha -= 11 * (t - d - 1112);
  const int side = t < d + 1131 && t != set.fireAfter + 1 ? 2 : 0;
  if (alpha <= 0) return;
  const EffectArgs piece = BeamPiece(slot, 543346, 15, side, 7.0, w, alpha, set.visual);
  LayRow(e.x, e.y, w, 14, 120, 0, [&](double x, double y) {
    EffectArgs a = piece;
    a.x = x;
    a.y = y;
    Spawn(a);
  });
}

// The start of actions 111 and 112: face the heroine, clear the hover and
// the grid, leap.
void LeapToHover(int slot, EntityRecord& e, double jump) {
  if (At(e.time, 101)) {
    FacePlayer(slot);
    e.aiValues[7] = e.aiValues[8] = e.aiValues[6] = 0;
  }
  if (At(e.time, 103)) StartJump(slot, jump);
}

// Every step from 133 of actions 111 and 112: the hover over the heroine at
// the height, weightless until the limit.
void Hover(int slot, EntityRecord& e, double g, double height, int limit) {
  if (e.time <= 132) return;
  HoldRankDecay();
  e.super = -8;
  if (e.time < limit) {
    e.gravity = 0;
    e.ySpeed = 0;
  }
  e.atkF = 701;
  if (Every(e.time, 30)) FacePlayer(slot);
  SteerHover(e, EntityView(HEROINE_SLOT).x, g, height, e.time, limit);
}

// After the end time gravity returns; back on the ground the walk follows.
void LandAfter(int slot, EntityRecord& e, int endAt) {
  if (e.time < endAt) return;
  e.gravity = 0.2;
  if (e.air > 0) return;
  e.gravity = 0.75;
  ResetActionClock(slot);
  e.mode = 101;
}

struct Ray {
  double x, y, heading;
};

// The grid's eight rays at spread z, in their order.
void GridRays(const EntityRecord& e, int z, Ray rays[8]) {
  const Ray grid[8] = {{e.x, e.y - z, 0}, {e.x, e.y - z, 180}, {e.x, e.y + z, 0},   {e.x, e.y + z, 180},
                       {e.x - z, e.y, 90}, {e.x - z, e.y, 270}, {e.x + z, e.y, 90}, {e.x + z, e.y, 270}};
  std::copy(grid, grid + 8, rays);
}

void LayRay(int slot, const EntityRecord& e, const Ray& ray) {
  if (Every(frame, 4)) PlaySoundAtEntity(slot, 143, 1.0);
  const int t = e.time;
  const int alpha = std::min(255, 7 * (t - 280));
  const int count = std::min(100, alpha / 2);
  if (IsSolidPoint(ray.x, ray.y)) return;
  const int skip = t < 440 ? 0 : 2 * (t - 440);
  const EffectArgs piece = BeamPiece(slot, 543347, 19, 2, 0, ray.heading, alpha, 124);
  LayRow(ray.x, ray.y, ray.heading, 20, count, skip, [&](double x, double y) {
    EffectArgs a = piece;
    a.x = x;
    a.y = y;
    a.size = 2.5 + RandomInt(0, 100) * 0.01;
    Spawn(a);
  });
}

int OrbCount(int d) {
  int n = d > 3 ? 7 : 8;
  if (d <= 1) n += 2;
  if (d == 0) n += 1;
  if (d > 3) n -= 1;
  if (d == 5) n -= 1;
  return n;
}

}  // namespace

void SteerHover(EntityRecord& e, double targetX, double g, double targetY, int clock, int hoverLimit) {
  e.aiValues[7] += e.x >= targetX ? -g : g;
  e.aiValues[8] += e.y < targetY ? 3 : -3;
  e.aiValues[7] = std::clamp(e.aiValues[7], -140.0, 140.0);
  e.xSpeed = e.aiValues[7] / 12;
  if (clock >= hoverLimit) return;
  e.aiValues[7] *= 0.98;
  e.aiValues[8] = std::clamp(e.aiValues[8], -120.0, 120.0);
  e.ySpeed = e.aiValues[8] / 12;
}

void Boss1016Beam(int slot, EntityRecord& e) {
  const BeamSet& set = IsEven(TruncToInt(e.aiValues[10])) ? kRedSet : kCyanSet;
  const int difficulty = GetDifficulty();
  int d = set.fadeShift;
  if (difficulty < 2) d -= 5;
  if (difficulty < 3) d -= 5;
  if (e.time > 102 && e.time <= 128) SetBossTint(set.tint[0], set.tint[1], set.tint[2], 215, 10);
  e.super = -8;
  if (e.time <= 1050) StartEntityTrail(slot, 26, set.trail[0], set.trail[1], set.trail[2]);
  if (e.time < 1000) {
    if (e.time > 102 && e.air > 1) AddBackwardVelocity(slot, 1.5);
    if (e.time > 182 && e.air < 1) e.time = 1000;  // landed from the leap back
  }
  if (At(e.time, 102)) {
    SpawnAttachedEffect(slot, 123, 1.1, 0, 0, set.glow[0], set.glow[1], set.glow[2]);
    e.aiValues[10] += 1;
    FacePlayer(slot);
    StartJump(slot, 17.2);
  }
  if (e.time > 1000 && e.time < 1030) AddForwardVelocity(slot, 1.73);
  if (At(e.time, 1032)) {
    FacePlayer(slot);
    StartJump(slot, 20.2);
  }
  if (e.time > 1015 && e.air > 1) AddBackwardVelocity(slot, 0.33);
  if (At(e.time, 1060)) {
    e.gravity = 0.033;
    e.ySpeed = 0;
    e.time += 19;
  }
  if (e.time > 1032 && e.time < 1055 && e.atkF < 100) {
    e.aiValues[17] = 15;
    e.ang = 0;
    e.atkF = 601;
  }
  if (e.time > 1032 && e.time < 1067) {
    e.aiValues[17] += 1;
    SwingBeam(e);
  }
  const double w = FacesRight(e) ? -e.ang : 180 - e.ang;
  if (At(e.time, set.fireAfter - 8)) PlaySoundAtEntity(slot, 144, 1.0);
  if (e.time > 1032 && e.time <= set.fireAfter) {
    DrawWarning(slot, e.x, e.y, 18, 45, std::min(255, 25 * (e.time - 1032)), set.beamColour, w);
  }
  if (e.time > set.fireAfter && e.time <= 1332) FireBeam(slot, e, set, d, w);
  if (e.time > 1066) {
    if (e.time < 1132) {
      e.aiValues[17] -= 3;
    } else {
      if (e.gravity < 0.75) e.gravity += 0.01;
      e.aiValues[17] *= 0.95;
      // One degree a step on toward a full turn back.
      if (FacesRight(e) && e.ang > -360) e.ang -= 1;
      if (!FacesRight(e) && e.ang < 360) e.ang += 1;
    }
    SwingBeam(e);
  }
  if (e.time > 1066 && e.air < 1) e.atkF = 0;
  if (e.time >= 1212) {
    e.gravity = 0.75;
    e.mode = 101;
    const int repeats = TruncToInt(e.aiValues[12]);
    if (repeats > 0 && repeats <= difficulty / 3 + 1) {
      e.aiValues[12] += 1;
      e.mode = 110;
    }
    ResetActionClock(slot);
  }
}

void Boss1016RayGrid(int slot, EntityRecord& e) {
  LeapToHover(slot, e, 18.2);
  const double g = e.time < 225 ? -1 : e.time < 288 ? 1 : 2;  // it backs away first
  Hover(slot, e, g, 256 - camY, 530);
  if (e.time > 182 && e.time <= 465) {
    if (e.time < 286 - 11 * GetDifficulty()) e.aiValues[6] += 1;
    Ray rays[8];
    GridRays(e, TruncToInt(1.5 * e.aiValues[6]), rays);
    for (const Ray& ray : rays) {
      if (e.time < 280) {
        DrawWarning(slot, ray.x, ray.y, 20, 70, std::min(255, 25 * (e.time - 182)), 3, ray.heading);
      } else {
        LayRay(slot, e, ray);
      }
    }
  }
  LandAfter(slot, e, 531);
}

void Boss1016OrbRing(int slot, EntityRecord& e) {
  LeapToHover(slot, e, 23.2);
  Hover(slot, e, 3, 192 - camY, 800);
  if (At(e.time, 182)) {
    const int b = RandomInt(0, 359);
    const int n = OrbCount(GetDifficulty());
    EffectArgs orb = EnemyBullet(slot, 29, e.x, e.y, 3.75, 0, 0, 141, 10, -933);
    orb.paramD = 2;
    orb.paramE = frame % 2;
    for (int k = 0; k < n; ++k) {
      orb.angle = b + k * 360.0 / n;
      Spawn(orb);
    }
  }
  if (e.time > 222 && e.time < 650 && IsEven(frame)) {
    EffectArgs spiral = EnemyBullet(slot, 25, e.x, e.y, 2.25, 2.75, 0, 126, 4, -934);
    spiral.paramC = -1;
    spiral.paramD = 2;
    for (int k = 0; k < 6; ++k) {
      spiral.angle = frame / 2 + 60 * k;
      Spawn(spiral);
      spiral.angle = 60 * k - frame / 2;
      Spawn(spiral);
    }
  }
  LandAfter(slot, e, 801);
}
