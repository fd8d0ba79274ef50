// Boss 1016's four shots from its muzzle: the green stream (103), the slow
// magenta shots (104), the growing bomb-shot (105) and the cyan burst (106).
// They share one frame; each is a row of the table below.
#include "behaviours/behaviour_idioms.h"
#include "behaviours/boss_1016.h"
#include "core/sound_effects.h"
#include "entities/motion_operations.h"

namespace {

struct ShotRow {
  int mode;
  bool (*shootsAt)(int time, int slot);
  double pitch;  // of sound 146 per shot; 0 for none
  int r, g, b;   // the muzzle glow
  int pattern;
  double strength, size, speed;
  int visual, paramC;
  double muzzleFactor;  // how far out the bullet starts: 1.2 for the bomb-shot
  int poseAt, endAt;
};

bool GreenStream(int t, int) { return t > 120 && Every(t, 8) && t < 160 + 15 * GetDifficulty(); }
bool MagentaShots(int t, int) { return t > 120 && Every(t, 27) && t < 212 + 20 * GetDifficulty(); }
bool BombShot(int t, int slot) { return At(t, 150) || ((At(t, 158) || At(t, 166)) && GetHpRatio(slot) < 0.45); }
bool CyanBurst(int t, int) { return t > 150 && t < 166 + 6 * GetDifficulty(); }

constexpr ShotRow kShots[] = {
    {103, GreenStream, 1.0, 0, 255, 0, -6, 16, 1.45, 11.8, 27, 8, 1.0, 212, 230},
    {104, MagentaShots, 0.625, 255, 0, 255, -6, 16, 1.45, 9.85, 27, 9, 1.0, 312, 333},
    {105, BombShot, 0, 255, 200, 0, -7, 21, 0.1, 0, 27, 10, 1.2, 280, 303},
    {106, CyanBurst, 0, 0, 255, 255, -6, 16, 1.45, 26.8, 118, 8, 1.0, 192, 213},
};

void Shoot(int slot, const EntityRecord& e, const ShotRow& row) {
  if (row.pitch > 0) PlaySoundAtEntity(slot, 146, row.pitch);
  DrawMuzzleGlows(e, row.r, row.g, row.b);
  EffectArgs a = EnemyBullet(slot, row.strength, e.x + (FacesRight(e) ? 59 : -59) * row.muzzleFactor, MuzzleY(e),
                             row.size, row.speed, MuzzleHeading(e), row.visual, 5, row.pattern);
  a.paramC = row.paramC;
  Spawn(a);
}

}  // namespace

void Boss1016Shot(int slot, EntityRecord& e) {
  const ShotRow* row = nullptr;
  for (const ShotRow& r : kShots) {
    if (r.mode == e.mode) row = &r;
  }
  if (row == nullptr) return;
  e.super = -1;
  if (e.time > 109 && e.atkF < 100) e.atkF = 101;
  if (At(e.time, 109)) FacePlayer(slot);
  if (e.mode == 106 && At(e.time, 150)) PlaySoundAtEntity(slot, 126, 1.0);
  if (row->shootsAt(e.time, slot)) Shoot(slot, e, *row);
  if (At(e.time, row->poseAt)) {
    e.atkF = 201;
    e.aFrame = 0;
  }
  if (e.time >= row->endAt) {
    e.aFrame = 0;
    ResetActionClock(slot);
    e.mode = 101;
  }
}
