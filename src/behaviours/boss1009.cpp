// Boss 1009: a walking boss that fights with thrown objects. Between walks it
// tosses bombs, leaps at the heroine, throws fire bombs, sends up
// mine-droppers and, once in a fight, summons the big bomber after leaping
// out of sight. Variant 1 always throws fire bombs and never leaps out;
// variant 3 holds the camera, walks no more and summons.
#include <algorithm>

#include "behaviours/behaviour_idioms.h"
#include "behaviours/behaviours.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "entities/player.h"
#include "world/world.h"

namespace {

// These are the values of e.mode, and UpdateBoss1009 runs one action per step. kWalk is the hub
// where ChooseAction picks the next attack. One chain runs outside that choice: kFireBombs can
// lead to kBigBomber, then kHopBack, kLeapOut and back to kWalk.
enum Action {
  kWalk = 0,
  kLeap = 1,
  kBombToss = 2,
  kFanShots = 3,
  kFireBombs = 4,
  kMineDropper = 5,
  kFallingMines = 10,
  kBigBomber = 19,
  kHopBack = 199,
  kLeapOut = 1999,
};

// An air of 1 still counts as standing; Walk asks for less than 1 before it jumps at a wall.
bool Standing(const EntityRecord& e) { return e.air <= 1; }
bool Airborne(const EntityRecord& e) { return e.air > 1; }
// +1 facing right, -1 facing left.
int Ahead(const EntityRecord& e) { return FacesRight(e) ? 1 : -1; }

// Mode and clock change together because every action takes its cues from e.time; a clock left
// over from the last action would skip the early ones.
void Change(int slot, int action) {
  SetEntityMode(slot, action);
  ResetActionClock(slot);
}
// The end of an attack: walk on, or leap and shoot below half health.
int WalkOrFanShots(int slot) { return GetHpRatio(slot) < 0.5 ? kFanShots : kWalk; }

// ---- the thrown objects ----

// Thrown from the hand (bombs and fire bombs).
EffectArgs FromHand(int slot, const EntityRecord& e, double strength, int type, int visual, double size) {
  EffectArgs a;
  a.strength = strength;
  a.owner = slot;
  // Ahead is subtracted, so the object leaves from slightly behind the body's centre, while
  // FromAbove adds it and starts in front.
  a.x = e.x - Ahead(e) * e.spriteSize / 12;
  a.y = e.y + e.spriteSize * 2 / 11 - 11;
  a.size = size;
  a.type = type;
  a.visual = visual;
  a.layer = 5;
  a.paramD = 2;
  return a;
}
// The arguments are taken by value, so one prepared object can be thrown several times with
// different paramE values.
void Throw(EffectArgs a, int value) {
  a.paramE = value;
  Spawn(a);
}

// Sent up from above the head (the hovering objects).
EffectArgs FromAbove(int slot, const EntityRecord& e, double strength, int type, int visual, double size) {
  EffectArgs a;
  a.strength = strength;
  a.owner = slot;
  a.side = 2;
  a.x = e.x + Ahead(e) * e.spriteSize / 6;
  a.y = e.y - e.spriteSize * 2 / 11 - 14;
  a.size = size;
  a.type = type;
  a.visual = visual;
  a.layer = 5;
  return a;
}

// The throw pose of the summons: wind-up at 103, throw at 141.
void SummonPoses(int slot, EntityRecord& e) {
  if (At(e.time, 103)) e.atkF = 101;
  if (At(e.time, 141)) {
    FacePlayer(slot);
    e.atkF = 701;
    e.aFrame = 0;
  }
  if (At(e.time, 255)) e.atkF = 0;
}

// ---- the actions ----

int ChooseAction(int slot, EntityRecord& e) {
  // Later tests override earlier ones, so fire bombs beat the mine-dropper and the cycle, and
  // variant 3 overrides them all. Counting from 0, the plain cycle is toss, toss, leap, walk.
  static constexpr int kCycle[4] = {kBombToss, kBombToss, kLeap, kWalk};
  double* ai = e.aiValues;
  int action = kCycle[PosMod(TruncToInt(ai[7]), 4)];
  ai[7] += 1;
  // Counts choices made at or below 0.68 health. The remainder test picks the mine-dropper at
  // counts 1, 6, 11; the fire bombs below work the same way at 1, 5, 9.
  if (GetHpRatio(slot) <= 0.68) ai[12] += 1;
  if (PosMod(TruncToInt(ai[12]), 5) == 1) action = kMineDropper;
  if (GetHpRatio(slot) <= 0.35) ai[11] += 1;
  if (PosMod(TruncToInt(ai[11]), 4) == 1 || e.id2 == 1) action = kFireBombs;
  // The count was already raised above, so the parity flips with each choice. With a count of 1,
  // slot 4 picks the falling mines and slot 5 the dropper.
  if (e.id2 == 3) action = (slot + TruncToInt(ai[7])) % 2 == 0 ? kMineDropper : kFallingMines;
  return action;
}

void Walk(int slot, EntityRecord& e) {
  if (At(e.time, 150)) FacePlayer(slot);
  if (e.time >= 151 && e.id2 != 3) AddForwardVelocity(slot, 0.8);
  if (e.air < 1 && (e.wallRight > 0 || e.wallLeft > 0)) StartJump(slot, 14);
  // ChooseAction may return kWalk, which restarts the clock and gives another full walk.
  if (e.time >= 221) Change(slot, ChooseAction(slot, e));
}

void LeapAtHeroine(int slot, EntityRecord& e) {
  if (At(e.time, 101)) FacePlayer(slot);
  if (At(e.time, 102)) StartJump(slot, 19);
  // Landing is not tested until the step after take-off, otherwise the boss could count as landed
  // before leaving the ground.
  if (e.time < 103) return;
  if (Airborne(e)) SetForwardVelocity(slot, 3.7);
  if (Standing(e)) Change(slot, WalkOrFanShots(slot));
}

void BombToss(int slot, EntityRecord& e) {
  if (At(e.time, 141)) {
    FacePlayer(slot);
    e.atkF = 101;
  }
  if (At(e.time, 162)) {
    PlaySoundAtEntity(slot, 127, 1.0);
    const int d = GetDifficulty();
    const int s = Ahead(e);
    const EffectArgs bomb = FromHand(slot, e, 9, 3, 3, 0.75);
    // The sign follows the facing, so 3500 becomes -3500 when facing left. Difficulty 3 adds a
    // farther bomb ahead, 4 and 5 the same two values with the sign reversed.
    Throw(bomb, 3500 * s);
    if (d >= 3) Throw(bomb, 5000 * s);
    if (d >= 4) Throw(bomb, -3500 * s);
    if (d >= 5) Throw(bomb, -5000 * s);
  }
  if (At(e.time, 180)) e.atkF = 0;
  if (e.time >= 211) Change(slot, WalkOrFanShots(slot));
}

void FireFan(int slot, const EntityRecord& e) {
  PlaySoundAtEntity(slot, 190, 1.0);
  // c sets both the number of shots and their spacing. Facing right, difficulty 1 gives c = -1 and
  // two shots at 67 and 44 degrees; difficulty 5 gives c = 3 and six shots from 79 down to 24, 11
  // apart.
  const int c = std::max(GetDifficulty() - 2, -1);
  EffectArgs shot;
  shot.strength = 7;
  shot.owner = slot;
  shot.side = 2;
  shot.x = e.x;
  shot.y = e.y;
  shot.size = 1.5;
  shot.speed = 14.0;
  shot.type = 13;
  shot.visual = 10;
  shot.layer = 5;
  for (int k = 1; k <= c + 3; ++k) {
    shot.angle = 90 + Ahead(e) * k * (3 * c - 20);
    Spawn(shot);
  }
}

// Clock 102..1000 the leap, 1000..2000 the hop back after the fan, from 2000
// the landing; at difficulty 5 one extra leap.
void FanShots(int slot, EntityRecord& e) {
  if (At(e.time, 101)) {
    // The allowance for one extra leap. The repeat resumes at clock 102 and so skips this line,
    // which keeps it from being refilled.
    e.aiValues[17] = 1.0;
    FacePlayer(slot);
  }
  if (At(e.time, 102)) {
    e.gravity = 0.45;
    StartJump(slot, 16.6);
  }
  if (e.time > 102 && e.time <= 1000 && Airborne(e)) SetForwardVelocity(slot, 3.7);
  if (e.time > 1000 && Airborne(e)) SetBackwardVelocity(slot, 1.4);
  // ySpeed is negative while rising, so this fires as the leap nears its top.
  if (e.ySpeed > -3 && e.time > 102 && e.time < 1000) {
    FireFan(slot, e);
    // The tests around it exclude 1000 itself, so the hop just started is not mistaken for a
    // landing in this step. The next step reads 1001, and the fan fires once per leap.
    e.time = 1000;
    StartJump(slot, 7.6);
  }
  if (e.time > 1000 && e.time < 2000 && Standing(e)) {
    if (GetDifficulty() == 5 && e.aiValues[17] > 0) {
      e.aiValues[17] -= 1;
      e.time = 101;  // the next step takes off again
    } else {
      e.time = 2000;
    }
  }
  if (e.time > 2060) {
    // Undoes the lighter gravity set at take-off before another action runs.
    e.gravity = 0.75;
    Change(slot, kWalk);
  }
}

// Throw n (0..4) at 162 + 30 n, facing the heroine again 21 steps before
// the 2nd to 5th; the 3rd needs difficulty 2, the 4th 3, the 5th 4.
void FireBombs(int slot, EntityRecord& e) {
  static constexpr double kReach[5] = {3250, 8200, 12850, 17000, 21650};
  static constexpr int kFromDifficulty[5] = {0, 0, 2, 3, 4};
  // Indexed by difficulty, unlike the two tables above, which go by throw; the difficulty has to
  // stay within 0..5.
  static constexpr double kShort[6] = {1.35, 1.35, 1.0, 0.88, 0.775, 0.6};
  const int d = GetDifficulty();
  e.super = -2;
  if (At(e.time, 141)) {
    FacePlayer(slot);
    e.atkF = 101;
    if (e.cutInCount < 1) StartPortraitCutIn(slot);
  }
  for (int n = 0; n < 5; ++n) {
    if (d < kFromDifficulty[n]) continue;
    const int at = 162 + 30 * n;
    if (n > 0 && At(e.time, at - 21)) {
      FacePlayer(slot);
      e.atkF = 101;
      e.aFrame = 0;
    }
    if (!At(e.time, at)) continue;
    PlaySoundAtEntity(slot, 127, 1.0);
    // Each throw sends a pair with opposite values: the third throw at difficulty 2 gives 12850
    // and -12850.
    const double value = kShort[d] * kReach[n] * Ahead(e);
    const EffectArgs bomb = FromHand(slot, e, 14, 78, 133, 1.0);
    Throw(bomb, TruncToInt(value));
    Throw(bomb, TruncToInt(-value));
  }
  if (At(e.time, 232)) e.atkF = 0;
  if (At(e.time, 262)) {
    TurnAround(slot);
    e.atkF = 501;
  }
  if (At(e.time, 595)) e.atkF = 601;
  if (At(e.time, 604)) {
    StartJump(slot, 8.6);
    e.atkF = 0;
  }
  if (e.time < 675) return;
  e.atkF = 0;
  FacePlayer(slot);
  int next = WalkOrFanShots(slot);
  // aiValues[19] stays 0 until LeapOut has run, so the big bomber comes once. The variant 1 test
  // follows and overrides it.
  if (e.aiValues[19] == 0) next = kBigBomber;
  if (e.id2 == 1) next = kWalk;
  Change(slot, next);
}

void MineDropper(int slot, EntityRecord& e) {
  SummonPoses(slot, e);
  const int d = GetDifficulty();
  // One object below difficulty 3, two at 3 and 4, three at 5, with the sound only for the first.
  const bool drop = At(e.time, 145) || (At(e.time, 155) && d >= 3) || (At(e.time, 165) && d >= 5);
  if (At(e.time, 145)) PlaySoundAtEntity(slot, 127, 2.5);
  if (drop) Spawn(FromAbove(slot, e, 11, 79, 136, 2.0));
  if (e.time < 301) return;
  // Variant 3 restarts this same action instead of going back to kWalk.
  Change(slot, e.id2 == 3 ? kMineDropper : WalkOrFanShots(slot));
}

void FallingMines(int slot, EntityRecord& e) {
  struct Mine {
    int dx, delay, fromDifficulty;
  };
  // The delay goes into paramA. Three mines come at difficulty 0 and 1, four at 2 and 3, five from
  // 4.
  static constexpr Mine kMines[5] = {{0, 300, 0}, {24, 0, 0}, {-24, 600, 0}, {-12, 500, 2}, {12, 400, 4}};
  SummonPoses(slot, e);
  if (At(e.time, 145)) {
    const int d = GetDifficulty();
    EffectArgs a = FromAbove(slot, e, 19, 80, 138, 1.0);
    // Kept aside because a.x is overwritten in the loop; each dx counts from this point, not from
    // the previous mine.
    const double x = a.x;
    for (const Mine& m : kMines) {
      if (d < m.fromDifficulty) continue;
      a.x = x + m.dx;
      a.paramA = m.delay;
      a.paramE = RandomInt(3, 35);
      Spawn(a);
    }
  }
  if (e.time >= 511) Change(slot, kWalk);
}

void BigBomber(int slot, EntityRecord& e) {
  e.super = -2;
  SummonPoses(slot, e);
  if (At(e.time, 145)) {
    EffectArgs a = FromAbove(slot, e, 19, 104, 194, 1.0);
    a.paramA = 300;
    a.paramE = RandomInt(3, 35);
    Spawn(a);
  }
  if (e.time >= 261) Change(slot, kHopBack);
}

void HopBack(int slot, EntityRecord& e) {
  e.super = -2;
  if (At(e.time, 101)) FacePlayer(slot);
  // If the boss is still in the air at 102 the hop is skipped, and the action ends once it stands.
  if (At(e.time, 102) && Standing(e)) StartJump(slot, 13);
  if (e.time > 102 && Airborne(e)) SetBackwardVelocity(slot, 2.65);
  if (e.time >= 103 && Standing(e)) Change(slot, kLeapOut);
}

// Hangs above the screen from 223 to 799, then drops back in on the far
// side from the heroine.
void LeapOut(int slot, EntityRecord& e) {
  if (At(e.time, 101)) FacePlayer(slot);
  if (At(e.time, 102)) {
    StartJump(slot, 30);
    e.gravity = 0.3;
  }
  if (e.time > 102 && e.time < 600 && Airborne(e)) AddForwardVelocity(slot, 0.5);
  if (e.time > 222 && e.time < 800) {
    e.aiValues[19] = 1.0;
    // Cleared on every step of the wait, so gravity cannot build up a fall; from 800 on the boss
    // drops.
    e.ySpeed = 0;
  }
  if (At(e.time, 800)) {
    const double centre = GetScreenCentreX();
    // With the centre at 1000 and the heroine at 900, the boss comes down at 1288. A heroine
    // exactly at the centre also puts it on the right.
    e.x = EntityView(0).x <= centre ? centre + 288 : centre - 288;
    e.gravity = 0.75;
  }
  if (e.time >= 923) Change(slot, kWalk);
}

}  // namespace

void UpdateBoss1009(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  SetBodyExtents(slot);
  e.boss = 2;
  e.damageScale = 1.0;
  // At or below a quarter of health the scale stays at 0.2 until LeapOut has set aiValues[19].
  if (GetHpRatio(slot) <= 0.25 && e.aiValues[19] <= 0) e.damageScale = 0.2;
  // Reset before the action runs, so the actions that need -2 set it again on every step.
  e.super = 0;
  if (e.id2 == 3) {
    // Screen x is world x plus camX, so this is the world position now at screen x 640.
    cameraLockX = 640 - camX;
    e.super = -2;
  }
  switch (e.mode) {
    case kWalk: Walk(slot, e); break;
    case kLeap: LeapAtHeroine(slot, e); break;
    case kBombToss: BombToss(slot, e); break;
    case kFanShots: FanShots(slot, e); break;
    case kFireBombs: FireBombs(slot, e); break;
    case kMineDropper: MineDropper(slot, e); break;
    case kFallingMines: FallingMines(slot, e); break;
    case kBigBomber: BigBomber(slot, e); break;
    case kHopBack: HopBack(slot, e); break;
    case kLeapOut: LeapOut(slot, e); break;
    default: break;
  }
}

void RegisterBoss1009() { RegisterBehaviour(1009, UpdateBoss1009); }
