// Boss 1014: a floating caster. Every step it floats, trails sparkles, builds
// its charge and flashes while casting; then it enters, hovers beside the
// heroine, fires fans of shots and, once charged, heavy shots, and below given
// health ratios switches into its barrages (boss_1014_barrages.cpp). The
// peaceful copy in the hub only runs the set-up.
#include "behaviours/boss_1014.h"

#include <algorithm>

#include "behaviours/behaviour_idioms.h"
#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

enum Action {
  kEntrance = 0,
  kHover = 1,
  kShotFan = 2,
  kChargedShot = 3,
  kShellRain = 4,
  kLaserFan = 5,
  kBarrage = 55,
};

constexpr int kShootingPose = 701;
constexpr int kCastingPose = 501;
constexpr int kChargeStart = 300;

// The effects of the set-up that only show (particles, glows, flashes): owner,
// side 0, life 255, speed 0.
EffectArgs Show(int owner, double x, double y, double size, double angle, int type, int visual, int layer) {
  EffectArgs a;
  a.owner = owner;
  a.x = x;
  a.y = y;
  a.size = size;
  a.angle = angle;
  a.type = type;
  a.visual = visual;
  a.layer = layer;
  return a;
}

// Two sparkles about the boss, one above and one below by the same wave.
void SpawnSparkles(const EntityRecord& e) {
  const double wave = TriangleWave(frame, 1) * 0.01;
  for (double dy : {wave, -wave}) {
    const int dx = RandomInt(0, 30);
    EffectArgs a = Show(-1, e.x - 15 + dx, e.y + dy, 1.5, 90, 12, 1, 0);
    a.paramC = RandomInt(0, 3);
    Spawn(a);
  }
}

void SpawnChargeGlow(int slot, const EntityRecord& e) {
  EffectArgs a = Show(slot, e.x, e.y, 1.6, 0, 71, 57, 4);
  a.paramA = 1;
  a.pattern = slot;
  Spawn(a);
}

void SpawnCastFlash(int slot, double x, double y) { Spawn(Show(slot, x, y, 1.86, 0, 22, 23, 5)); }

// The charge counter: 0 idle, 300 and up while a charge builds (a little
// faster below 450), saturated at 500 before the step's +1.
void StepCharge(int slot, EntityRecord& e) {
  if (e.shoot > 220 && e.shoot < 450 && Every(frame, 4)) e.shoot += 1;
  e.shoot = std::min(e.shoot, 500);
  double& flyOff = e.aiValues[2];
  if (flyOff > 0) {
    flyOff -= 1;
    e.xSpeed += 8;
  }
  if (flyOff < 0) {
    flyOff += 1;
    e.xSpeed -= 8;
  }
  if (e.shoot > 0) e.shoot += 1;
  if (Every(frame, 20) && e.shoot > 303 && e.shoot < 370) PlaySoundAtEntity(slot, 26, 1.0);
  if (Every(frame, 15) && e.shoot > 369) {
    PlaySoundAtEntity(slot, 26, 1.33);
    SpawnChargeGlow(slot, e);
  }
}

// A shot from the boss's front: 35 px ahead, level.
EffectArgs FrontShot(int slot, const EntityRecord& e, double strength, double size, double speed, int type) {
  EffectArgs a = Show(slot, e.x + (FacesRight(e) ? 35 : -35), e.y, size, FacesRight(e) ? 0 : 180, type, 10, 5);
  a.strength = strength;
  a.side = 2;
  a.speed = speed;
  return a;
}

// ---- the actions ----

void Entrance(int slot, EntityRecord& e) {
  if (In(e.time, 101, 149)) e.y += 0.75;
  if (!At(e.time, 160)) return;
  e.aiValues[1] = e.id == 5 ? 528 - camY : e.y;
  ChangeBoss1014Action(slot, kHover);
}

int Counter(double v) { return TruncToInt(v); }

// The choice at the end of the hover; later rules override earlier ones.
int ChooseAction(int slot, EntityRecord& e) {
  int next = kShotFan;
  if (e.shoot > 0) next = kChargedShot;
  if (GetHpRatio(slot) < 0.8) {
    e.aiValues[17] += 1;
    if (Counter(e.aiValues[17]) % 4 == 1) next = kShellRain;
  }
  if (GetHpRatio(slot) < 0.575) {
    e.aiValues[13] += 1;
    const int n = Counter(e.aiValues[13]);
    if (n % 7 == 1) next = kLaserFan;
    if (n % 6 == 3) next = kBarrage;
    if (GetDifficulty() == 5) {
      if (e.aiValues[13] == 5) next = kLaserFan;
      if (e.aiValues[13] == 8) next = kBarrage;
    }
  }
  return next;
}

void Hover(int slot, EntityRecord& e) {
  double& drift = e.aiValues[14];
  if (e.time < 200) {
    const double hx = EntityView(HEROINE_SLOT).x;
    if (e.x < hx) drift += 1;
    if (e.x > hx) drift -= 1;
    drift = std::clamp(drift, -20.0, 20.0);
  }
  if (At(e.time, 190) && GetHpRatio(slot) < 0.9) {
    e.aiValues[16] += 1;
    const int check = Counter(e.aiValues[16]) % 5;
    if (e.shoot < kChargeStart && (check == 1 || check == 4)) e.shoot = kChargeStart;
  }
  AddVelocityX(slot, drift / 21);
  FacePlayer(slot);
  drift *= 0.975;
  if (At(e.time, 240)) ChangeBoss1014Action(slot, ChooseAction(slot, e));
}

// The last shot step of the fan: more shots with the difficulty and form 5.
int LastFanShot(const EntityRecord& e) {
  static constexpr int kLast[6] = {152, 152, 152, 159, 166, 173};
  return kLast[GetDifficulty()] + (e.id == 5 ? 21 : 0) - 33;
}

void ShotFan(int slot, EntityRecord& e) {
  if (At(e.time, 101)) {
    SpawnCastFlash(slot, e.x + (FacesRight(e) ? -11 : -2), e.y);
    e.atkF = kShootingPose;
  }
  if (In(e.time, 102, LastFanShot(e)) && e.time % 7 == 4) {
    PlaySoundEffect(51, 1.0);
    Spawn(FrontShot(slot, e, 8, 2.25, 17.5, 13));
  }
  if (At(e.time, 243)) ChangeBoss1014Action(slot, kHover);
}

void ChargedShot(int slot, EntityRecord& e) {
  if (At(e.time, 105)) e.atkF = kShootingPose;
  if (At(e.time, 140) || (e.id > 4 && (At(e.time, 160) || At(e.time, 180)))) {
    PlaySoundEffect(32, 1.2);
    EffectArgs shot = FrontShot(slot, e, 21, 3.5, 15.5 + 1.5 * GetDifficulty(), 16);
    shot.pattern = 1;
    Spawn(shot);
    e.shoot = -55;
  }
  if (At(e.time, 190)) ChangeBoss1014Action(slot, kHover);
}

void RunAction(int slot, EntityRecord& e) {
  switch (e.mode) {
    case kEntrance: Entrance(slot, e); break;
    case kHover: Hover(slot, e); break;
    case kShotFan: ShotFan(slot, e); break;
    case kChargedShot: ChargedShot(slot, e); break;
    case kShellRain: Boss1014ShellRain(slot, e); break;
    case kLaserFan: Boss1014LaserFan(slot, e); break;
    case kBarrage: Boss1014Barrage(slot, e); break;
    default: break;
  }
}

}  // namespace

void ChangeBoss1014Action(int slot, int action) {
  SetEntityMode(slot, action);
  ResetActionClock(slot);
}

void UpdateBoss1014(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  sizeUnit = 2.0;
  if (Every(frame, 6) && (e.aiValues[5] > 0 || e.friendly > 0)) SpawnSparkles(e);
  if (IsPlayerSlot(slot) && e.atkF > 200) e.ySpeed = 0;
  SetBodyExtents(slot);
  e.meleeK = 0;
  e.hurtInvincibility = 180;
  e.boss = 2;
  if (e.id > 4) {
    if (eventId == 5) targetPoint = {e.x, e.y};
    if (e.time > 99) e.cannotDie = 0;
  }
  e.hitWidth = TruncToInt(sizeUnit * 6 * e.scale);
  e.hitHeight = TruncToInt(sizeUnit * 7 * e.scale);
  if (e.friendly > 0 && saveRecord.town > 0) e.bodyBottom = e.bodyTop = TruncToInt(sizeUnit * 18 * 3);
  e.timeScale = 0.9;
  // It floats, but for the scene of event 5 and its defeat, which stop its glide.
  if (eventId == 5 || e.deathCounter > 0) {
    e.moveMode = 0;
  } else {
    e.gravity = 0;
    e.ySpeed = 0;
  }
  e.super = e.moveMode > 0 ? -1 : 0;
  if (e.friendly > 0) return;
  if (e.aiValues[5] == 0 && e.time > 59) e.aiValues[5] = 1.0;
  StepCharge(slot, e);
  if (e.atkF == kCastingPose && e.aFrame > 10 && Every(e.aFrame, 18) && eventId < 1) SpawnCastFlash(slot, e.x, e.y);
  RunAction(slot, e);
}

void RegisterBoss1014() { RegisterBehaviour(1014, UpdateBoss1014); }
