// Boss 1012: the actions that attack from above or fill the screen: pillar
// drops around the heroine, the leap with its meteor rain, the row of
// pillars, the rain lattice and the triple jump with rings.
#include <cstdint>

#include "behaviours/behaviour_idioms.h"
#include "behaviours/boss_1012.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "entities/player.h"
#include "events/events.h"
#include "world/world.h"

namespace {

// A pillar hangs 190 px above the top of the screen.
void DropPillar(int slot, double strength, double x) {
  FireBoss1012Bullet(slot, {strength, 2, 1.25, 0, -20, 67, 1}, x, -camY - 190, 90);
}

// The meteors of the rain while the heroine can see it: on every step that
// is a multiple of 5 - id2 (a divisor of 0 or less: on none).
void RainMeteors(const EntityRecord& e, int slot) {
  const int every = 5 - e.id2;
  if (every <= 0 || !Every(e.time, every)) return;
  PlaySoundEffect(117, 1.9);
  if (e.id2 == 0 && (RandomInt(0, 2) != 0 || GetDifficulty() >= 2)) {
    const int heading = RandomInt(0, 60) + 60;
    const int x = RandomInt(0, 1160) - camX + 60;
    FireBoss1012Bullet(slot, {8, 2, 2.05, 8.6, 22, -1, 0}, x, -camY - 80, heading);
  }
  const int heroineX = TruncToInt(EntityView(0).x);
  if (e.id2 == 1 || (GetDifficulty() >= 4 && heroineX % 2 == 0)) {
    // The products pass the int range after some 3.3 million steps alive.
    const std::int64_t alive = e.aliveFrames;
    const double heading = static_cast<double>(alive * 644 % 61 + 60);
    const double x = static_cast<double>(alive * 364 % 1920 - camX);
    FireBoss1012Bullet(slot, {150, 2, 2.05, 8.6, 22, -1, 0}, x, -camY - 80, heading);
  }
}

int Spacing27(const EntityRecord& e) { return TruncToInt(Facing(e, 240 - 14 * GetDifficulty())); }

}  // namespace

void Boss1012PillarDrops(int slot, EntityRecord& e) {
  if (e.time < 120) {
    FacePlayer(slot);
    StartCastPose(e);
  }
  if (At(e.time, 123) || At(e.time, 163) || At(e.time, 183) || At(e.time, 203)) {
    if (At(e.time, 183)) {
      DropPillar(slot, 12, e.x + 112);
      DropPillar(slot, 12, e.x - 112);
    }
    DropPillar(slot, 12, EntityView(0).x);
  }
  if (At(e.time, 430)) EndInRecovery(slot, e);
}

// It leaps above the screen and hangs there while meteors rain, then comes
// down on the heroine.
void Boss1012MeteorRain(int slot, EntityRecord& e) {
  if (e.time > 102 && e.time < 600 && e.air > 1) AddForwardVelocity(slot, 0.5);
  if (At(e.time, 101)) FacePlayer(slot);
  if (At(e.time, 102)) {
    StartJump(slot, 30);
    if (e.cutInCount < 1) StartPortraitCutIn(slot);
    e.gravity = 0.3;
  }
  if (e.time > 222 && e.time < 600) {
    if (e.time > 570 && e.id2 == 1) e.time = 600;
    if (GetPlayerRoomCoord(0) == 11 || roomTime > 90) RainMeteors(e, slot);
    e.ySpeed = 0;
  }
  if (At(e.time, 600)) {
    e.x = EntityView(0).x;
    e.gravity = 0.75;
  }
  if (e.time > 702) {
    ResetActionClock(slot);
    e.mode = 0;
  }
}

// Two rows of pillars, the second between the columns of the first.
void Boss1012PillarRow(int slot, EntityRecord& e) {
  e.super = -2;
  if (At(e.time, 103)) {
    FaceScreenCentre(slot);
    StartJump(slot, 16);
  }
  // The clock waits while it drifts in the air, away from the centre.
  if (e.time > 102 && e.time < 120 && e.air > 1) {
    e.time = 111;
    AddBackwardVelocity(slot, 1.5);
  }
  if (e.time > 115 && e.time < 120) {
    e.aiValues[1] = 90;
    StartCastPose(e);
  }
  if (At(e.time, 123)) {
    const int s = Spacing27(e);
    for (int i = 1; i <= 12; ++i) DropPillar(slot, 11, e.x + i * s);
  }
  if (At(e.time, 303)) {
    const int s = Spacing27(e);
    for (int i = 0; i <= 12; ++i) DropPillar(slot, 9, e.x + i * s + s / 2.0);
  }
  if (At(e.time, 500)) EndInRecovery(slot, e);
}

void Boss1012RainLattice(int slot, EntityRecord& e) {
  if (e.time < 120) {
    e.aiValues[1] = 90;
    FacePlayer(slot);
    StartCastPose(e);
  }
  if (At(e.time, 140)) {
    PlaySoundEffect(59, 1.2);
    constexpr int kColumns[] = {2, 3, 4, 5, 5, 6};
    const int n = kColumns[GetDifficulty()];
    const int w = 1280 / n;
    for (int i = -3; i <= n + 2; ++i) {
      for (int j = 0; j <= 1; ++j) {
        FireBoss1012Bullet(slot, {26, 0, 0.5, 9.24, -1, 25252525, 1}, i * w - camX, -camY - 128, 45 + 90 * j);
      }
    }
  }
  if (At(e.time, 370)) EndInRecovery(slot, e);
}

void Boss1012TripleJump(int slot, EntityRecord& e) {
  if (e.time < 110) e.atkF = 0;
  if (e.air >= 2) {
    if (e.time > 260) {
      SetForwardVelocity(slot, 2);
    } else if (e.time > 190) {
      SetBackwardVelocity(slot, 3);
    } else if (e.time > 137) {
      SetForwardVelocity(slot, 2);
    }
  }
  if (At(e.time, 101)) FacePlayer(slot);
  if (At(e.time, 137)) StartJump(slot, 17);
  if (At(e.time, 190)) StartJump(slot, 15);
  if (At(e.time, 260)) StartJump(slot, 22);
  const int d = GetDifficulty();
  const bool volley = At(e.time, 157) || At(e.time, 210) || At(e.time, 280) || At(e.time, 287) ||
                      (At(e.time, 294) && d >= 2) || (At(e.time, 301) && d >= 3);
  if (volley) {
    const int c = RandomInt(0, 359);
    const int spin = RandomInt(180, 222);
    const int n = d <= 1 ? 7 : d == 2 ? 11 : d == 3 ? 12 : d == 4 ? 14 : 15;
    const double step = 360.0 / n;
    for (int i = 0; i < n; ++i) {
      FireBoss1012Bullet(slot, {11, 2, 1.6, 2.6, 14, 5245245, 0}, e.x, e.y, c + i * step);
      FireBoss1012Bullet(slot, {11, 2, 1.6, 5.6, 14, 5245245, 0}, e.x, e.y, 2 * c + spin + i * step);
    }
  }
  if (At(e.time, 405)) {
    StartAction201(slot);
    e.mode = 8;
    e.atkF = 0;
  }
}
