// Boss 1012: the actions in which it stands or jumps and fires, each handing
// over to the recovery (7), the aimed stream (10), the second choice (12) or
// the hop (0).
#include "behaviours/behaviour_idioms.h"
#include "behaviours/boss_1012.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"

namespace {

// The bullets of the shooting actions (place and heading by the action).
constexpr Boss1012Bullet kRing3{11, 2, 1.67, 8.6, 14, 44, 0};
constexpr Boss1012Bullet kCross5{10, 2, 1.75, 9.0, 20, -1, 0};
constexpr Boss1012Bullet kSweep6{10, 2, 1.75, 11.5, 20, -1, 1};
constexpr Boss1012Bullet kRing9{14, 2, 1.25, -17.0, 14, 46, 0};
constexpr Boss1012Bullet kAimed10{14, 2, 1.6, 13.0, 14, 44, 0};

Boss1012Bullet Flame4() { return {14, 2, 2.5, 28.5, 49, 524524, 1}; }
Boss1012Bullet TrailCarrier20() { return {15, 0, 2.5, 17.5 + 2.5 * GetDifficulty(), -1, 2344328, 4}; }
Boss1012Bullet GrowingCarrier61() { return {30, 2, 0.1, 11.0 + 2 * GetDifficulty(), -1, 234432, 7}; }
Boss1012Bullet Burst62() { return {30, 2, 2.5, 18.5 + 3 * GetDifficulty(), 49, 5245240, 0}; }

void FireFromMouth(int slot, const EntityRecord& e, const Boss1012Bullet& kind, double angle) {
  FireBoss1012Bullet(slot, kind, MouthX(e), MouthY(e), angle);
}
void FireFromHand(int slot, const EntityRecord& e, const Boss1012Bullet& kind, double angle) {
  FireBoss1012Bullet(slot, kind, HandX(e), HandY(e), angle);
}

// The glow in the hand of the hand attacks, with their call.
void LightHand(int slot, const EntityRecord& e, int sound, double pitch, int r, int g, int b) {
  SpawnAttachedEffect(slot, sound, pitch, TruncToInt(Facing(e, 56)), 3, r, g, b);
}

// The opening of the hand attacks: super armour, the hand pose, facing the
// heroine at 101.
void StartHandAttack(EntityRecord& e) {
  e.super = -2;
  if (e.time < 103) e.atkF = 401;
}

// The opening of the mouth attacks: aim with the heading store at start.
void AimFromMouth(int slot, EntityRecord& e, double heading) {
  e.aiValues[1] = heading;
  FacePlayer(slot);
  StartCastPose(e);
}

// The end of a hand attack: the second choice.
void EndHandAttack(int slot, EntityRecord& e) {
  StartAction201(slot);
  e.super = 0;
  e.mode = 12;
  e.atkF = 0;
}

// Below the ratio, on the toss of a coin at 102: another action instead,
// from its start (the rest of this step still runs).
void SwitchAtStart(int slot, EntityRecord& e, double below, int mode) {
  if (At(e.time, 102) && Ratio(slot) < below && RandomInt(0, 1) == 0) {
    e.mode = mode;
    e.time = 100;
    e.atkF = 0;
  }
}

}  // namespace

// The ring at the top of the jump; 360 div n leaves a gap when n does not
// divide 360.
void Boss1012RingJump(int slot, EntityRecord& e) {
  if (e.time > 102 && e.air > 1) SetForwardVelocity(slot, 3.7);
  if (At(e.time, 101)) FacePlayer(slot);
  if (At(e.time, 102)) {
    e.gravity = 0.45;
    StartJump(slot, 16.6);
  }
  if (e.ySpeed > -3 && e.time > 102 && e.time < 1000) {
    PlaySoundAtEntity(slot, 186, 3.75);
    const int n = GetDifficulty() + 4;
    int h = TruncToInt(e.x * 5 + 90);
    for (int k = 0; k < n; ++k) {
      h += FacesRight(e) ? -(360 / n) : 360 / n;
      FireBoss1012Bullet(slot, kRing3, e.x, e.y, h);
    }
    e.time = 1000;
  }
  if (e.time > 1000 && e.air <= 1) {
    ResetActionClock(slot);
    e.mode = 0;
    e.gravity = 0.75;
  }
}

// One behaviour step per frame in this action (the frame driver sees to it).
void Boss1012FlameStream(int slot, EntityRecord& e) {
  StartHandAttack(e);
  const int d = GetDifficulty();
  if (At(e.time, 175)) PlaySoundAtEntity(slot, 13, 3.1);
  if (In(e.time, 175 - d, 186 + 4 * d)) FireFromHand(slot, e, Flame4(), AwayHeading(e));
  if (At(e.time, 101)) FacePlayer(slot);
  if (At(e.time, 120)) {
    e.time += 2;
    LightHand(slot, e, 123, 1.0, 255, 255, 0);
  }
  if (At(e.time, 305)) EndHandAttack(slot, e);
}

void Boss1012CrossVolley(int slot, EntityRecord& e) {
  SwitchAtStart(slot, e, 0.66, 51);
  if (e.id == 1) {
    e.mode = 12;
  } else if (e.time > 101 && e.time < 120) {
    AimFromMouth(slot, e, 0);
  }
  const int k = TruncToInt(13 - 1.4 * GetDifficulty());
  if (Every(e.time, k) && e.time > 163 && e.time < 220) {
    e.aiValues[1] += RandomInt(0, 350);
    PlaySoundAtEntity(slot, 190, 1.25);
    int h = TruncToInt(e.aiValues[1]);
    for (int n = 0; n < 4; ++n) {
      h += FacesRight(e) ? -90 : 90;
      FireFromMouth(slot, e, kCross5, h);
    }
  }
  if (At(e.time, 275)) EndInRecovery(slot, e);
}

// From straight down toward the facing side, 10 degrees every second step.
void Boss1012FanSweep(int slot, EntityRecord& e) {
  SwitchAtStart(slot, e, 0.8, 4);
  if (e.time < 120) AimFromMouth(slot, e, 90);
  const int d = GetDifficulty();
  const int g = d <= 1 ? 3 : d <= 3 ? 2 : 1;
  if (Every(e.time, 2) && e.time > 133 && e.time < 160) {
    e.aiValues[1] += FacesRight(e) ? -10 : 10;
    if (Every(e.time, 2 * g)) {
      FireFromMouth(slot, e, kSweep6, TruncToInt(e.aiValues[1]));
      PlaySoundAtEntity(slot, 124, 1.0);
    }
  }
  if (At(e.time, 210)) EndInRecovery(slot, e);
}

void Boss1012ReversingRings(int slot, EntityRecord& e) {
  if (e.time < 120) AimFromMouth(slot, e, GetAngleToPlayer(slot));
  if (Every(e.time, 2) && e.time > 133 && e.time < 193) {
    for (int i = 0; i < 20; ++i) FireFromMouth(slot, e, kRing9, TruncToInt(e.aiValues[1]) + 18 * i);
  }
  if (At(e.time, 230)) {
    StartAction201(slot);
    e.mode = 10;
    e.atkF = 101;
    e.aFrame = 1;
  }
}

void Boss1012AimedStream(int slot, EntityRecord& e) {
  if (e.time < 120) AimFromMouth(slot, e, 0);
  if (Every(e.time, 4) && e.time > 140 && e.time < 165 + 8 * GetDifficulty()) {
    const double toHeroine = GetAngleToPlayerFromOffset(slot, FacesRight(e) ? 23 : -23, -68);
    FireFromMouth(slot, e, kAimed10, toHeroine);
  }
  if (At(e.time, 250)) EndInRecovery(slot, e);
}

// A harmless carrier along the floor that leaves a harmful trail; at the
// higher difficulties the shot may come again, any number of times.
void Boss1012TrailShot(int slot, EntityRecord& e) {
  StartHandAttack(e);
  if (At(e.time, 160)) PlaySoundAtEntity(slot, 13, 3.1);
  if (At(e.time, 170)) {
    e.time += frame % 3;
    FireFromHand(slot, e, TrailCarrier20(), AwayHeading(e));
  }
  if (At(e.time, 101)) FacePlayer(slot);
  if (At(e.time, 120)) {
    e.time += 2;
    LightHand(slot, e, 123, 1.0, 0, 255, 0);
  }
  if (At(e.time, 208) && GetDifficulty() > 3 && RandomInt(0, 1) == 1) e.time = 119;
  if (At(e.time, 270)) EndHandAttack(slot, e);
}

// Up and forward; the bullets stop, turn on the heroine and dive.
void Boss1012ArcingSpread(int slot, EntityRecord& e) {
  if (e.time < 120) AimFromMouth(slot, e, 90);
  if (Every(e.time, 35) && e.time > 133 && e.time < 320) {
    int c = RandomInt(270, 340);
    const int left = RandomInt(200, 270);
    if (!FacesRight(e)) c = left;
    const int d = GetDifficulty();
    const int spread = 1 - (d <= 1) + (d >= 3) + (d >= 4) + (d >= 5);
    for (int i = -spread; i <= spread; ++i) {
      Boss1012Bullet kind{15, 2, 0.8, 16.5 + 0.1 * RandomInt(33, 100), 74, 585877, 1};
      FireFromMouth(slot, e, kind, c + 6 * i);
    }
    PlaySoundAtEntity(slot, 124, 0.8);
  }
  if (At(e.time, 400)) EndInRecovery(slot, e);
}

// Ended by the common frame at 300.
void Boss1012GrowingTrailShot(int slot, EntityRecord& e) {
  StartHandAttack(e);
  if (e.time > 160 && e.time < 169) PlaySoundAtEntity(slot, 122, 1.0);
  if (At(e.time, 160)) {
    LightHand(slot, e, 15, 1.6, 0, 255, 255);
    FireFromHand(slot, e, GrowingCarrier61(), AwayHeading(e));
  }
  if (At(e.time, 101)) FacePlayer(slot);
  if (At(e.time, 120)) LightHand(slot, e, 123, 1.0, 0, 255, 255);
}

// Three windows crossed in irregular strides: level, then 12 and 24 degrees
// up. Ended by the common frame at 290.
void Boss1012TripleBurst(int slot, EntityRecord& e) {
  StartHandAttack(e);
  if (At(e.time, 160) || At(e.time, 190) || At(e.time, 220)) PlaySoundAtEntity(slot, 13, 3.1);
  struct Window {
    int after, upTo;
    double right, left;
  };
  constexpr Window kWindows[] = {{159, 176, 0, 180}, {189, 206, -12, 192}, {219, 236, -24, 204}};
  const int before = e.time;
  for (const Window& w : kWindows) {
    if (before > w.after && before <= w.upTo) {
      e.time += frame % 3;
      FireFromHand(slot, e, Burst62(), FacesRight(e) ? w.right : w.left);
    }
  }
  if (At(e.time, 101)) FacePlayer(slot);
  if (At(e.time, 120)) {
    e.time += 2;
    LightHand(slot, e, 123, 1.0, 255, 0, 0);
  }
}
