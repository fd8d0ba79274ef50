// The arena enemies: six ordinary enemy types (1110, 1117, 1118, 1119, 1120,
// 1147) that share one state machine. They idle and watch, run, then choose
// their signature attack (mode 1), a dash (2) that always ends in a jump (3),
// or the 1147 barrage (11); the arena waves bring them in by mode 100.
#include <algorithm>
#include <cstdlib>

#include "behaviours/behaviour_idioms.h"
#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_behaviours/bomb_and_strike_column.h"
#include "effects/effects.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// An extra an event script placed stays inert.
constexpr double kInertMark = 99954;

bool IsOdd(int v) { return v % 2 != 0; }
bool OnGround(const EntityRecord& e) { return e.air < 1; }
bool Airborne(const EntityRecord& e) { return e.air > 1; }
// +1 facing right, -1 facing left.
int Ahead(const EntityRecord& e) { return FacesRight(e) ? 1 : -1; }

struct Origin {
  int x, y;
};
// The raised hand of 1119 and 1147.
Origin HandOrigin(const EntityRecord& e) {
  const double s = e.spriteSize;
  return {TruncToInt(e.x + Ahead(e) * (s / 8.75)), TruncToInt(e.y - s / 3.15)};
}
Origin Origin1118(const EntityRecord& e) {
  const double s = e.spriteSize;
  return {TruncToInt(e.x + Ahead(e) * (s / 3)), TruncToInt(e.y - s / 18)};
}
double AngleToHeroineFrom(const Origin& o) {
  const EntityRecord& h = EntityView(0);
  return AngleBetweenPoints(o.x, o.y, TruncToInt(h.x), TruncToInt(h.y));
}

// An enemy shot (type 21, side 2, life 255) of the slot from the origin.
EffectArgs ShotFrom(int slot, const Origin& o, int pattern, int visual, int layer) {
  EffectArgs a;
  a.owner = slot;
  a.side = 2;
  a.x = o.x;
  a.y = o.y;
  a.type = EFFECT_PATTERN;
  a.visual = visual;
  a.layer = layer;
  a.pattern = pattern;
  return a;
}

// ---- the words of the attacks ----

// Faces the heroine while the action has only just begun.
void EarlyFacing(int slot, const EntityRecord& e) {
  if (e.time <= 101) FacePlayer(slot);
}
// At 114 the attack is counted and the wind-up pose starts; a harder
// difficulty shortens the wind-up.
void CountedWindUp(EntityRecord& e) {
  if (!At(e.time, 114)) return;
  e.aiValues[6] += 1;
  e.atkF = 101;
  e.aFrame = 0;
  e.time += 2 * GetDifficulty() + 25;
}
// The attack waits while the entity is being hit.
void HitHold(EntityRecord& e, int a, int b, int c) {
  if (a < e.time && e.time < b && e.hitStun > 0) e.time = c;
}
void Pose(EntityRecord& e, int atkF) {
  e.atkF = atkF;
  e.aFrame = 0;
}
// A finished action: the next mode, its clock from 100.
void EndAction(int slot, int mode) {
  SetEntityMode(slot, mode);
  ResetActionClock(slot);
}

// ---- mode 0: idle, watch, run, choose ----

// The heroine is seen within a band 1280 px to each side and 98 px up and
// down on screen.
bool SeesHeroine(const EntityRecord& e) {
  const EntityRecord& h = EntityView(0);
  return BoxesOverlap(TruncToInt(e.x + camX), TruncToInt(e.y + camY), 1280, 98, TruncToInt(h.x + camX),
                      TruncToInt(h.y + camY), 4, 4, 3);
}

// The first attack of a 1118 (and of a 1119 on its odd choices): a wave
// entity of variant 2 jumps instead.
int FirstAttack(const EntityRecord& e, int mode) {
  if (e.boss == 0) mode = 1;
  if (e.boss > 0 && e.id == 2) mode = 3;
  if (e.boss > 0 && e.id == 3) mode = 1;
  return mode;
}

// Each rule overrides the one before; the draws are all made.
int ChooseMove(const EntityRecord& e, double* ai) {
  const int type = e.typeCode;
  int mode = RandomInt(1, 2);
  ai[9] += 1;
  if (e.id == 2 || e.id == 3) ai[8] += 1;
  if (type == 1118 || type == 1119) {
    mode = RandomInt(1, 3);
    const bool firstRules = type == 1118 ? ai[9] == 1 : IsOdd(TruncToInt(ai[9]));
    if (firstRules) mode = FirstAttack(e, mode);
  }
  const bool onScreen = IsOnScreen(1, 1, TruncToInt(e.x + camX), TruncToInt(e.y + camY));
  if (!onScreen || AbsDiff(TruncToInt(e.x), TruncToInt(EntityView(0).x)) > 960) mode = 3;
  if (type == 1120) mode = RandomInt(2, 3);
  if (type == 1147) {
    ai[19] += 1;
    mode = RandomInt(2, 3);
    if (IsOdd(TruncToInt(ai[19]))) mode = 11;
  }
  return mode;
}

void Idle(int slot, EntityRecord& e) {
  double* ai = e.aiValues;
  if (e.time < 100 && e.boss == 0 && e.aliveFrames > 3) e.time = 100;
  if (e.time >= 100 && e.time < 1000) {
    if (e.staggerTimer > 0) ai[5] = 1.0;
    e.time = TruncToInt(ai[5] * 20 + 4 + e.time);
    ai[4] = 0;
    if (SeesHeroine(e)) {
      // Facing right this already lies past the run.
      if (FacesRight(e)) {
        e.time += 1000;
      } else {
        e.time = 1000;
      }
      ai[4] = 2.0;
    }
    if (e.typeCode == 1119) e.time += 24;
    if (e.typeCode == 1120) e.time += RandomInt(30, 38);
    if (e.typeCode == 1147) e.time += 33;
    if (e.boss > 0) e.time = 1000;
  }
  if (At(e.time, 1000)) {
    ai[5] = 1.0;
    const int skip = RandomInt(0, 2);
    if (skip == 0 && ai[4] > 0) e.time = 1075;
  }
  if (e.time > 1000 && e.time < 1050) {
    if (Every(e.time, 60)) FacePlayer(slot);
    AddForwardVelocity(slot, e.typeCode == 1147 ? 0.62 : 0.87);
    if (OnGround(e) && (e.wallRight > 0 || e.wallLeft > 0)) StartJump(slot, 17.6);
  }
  if (e.time < 1055 || e.air > 0) return;
  EndAction(slot, ChooseMove(e, ai));
}

// ---- mode 1: the signature attacks ----

void BackwardHop1110(int slot, EntityRecord& e) {
  if (At(e.time, 105)) {
    e.gravity = 0.5;
    FacePlayer(slot);
    StartJump(slot, 14);
  }
  if (Airborne(e)) AddBackwardVelocity(slot, 0.5);
  if (e.time > 106 && OnGround(e)) {
    e.gravity = 0.75;
    EndAction(slot, 0);
  }
}

// After the take-off at `after`: a knock-back above 5 px a step knocks the
// attack out (the pose ends and the clock jumps to `out`, past the leap's
// push); landing ends the pose.
void EndLeapPose(EntityRecord& e, int after, int out) {
  if (e.time <= after) return;
  if (std::abs(TruncToInt(e.xKnock)) > 5) {
    e.time = out;
    e.atkF = 0;
  }
  if (OnGround(e)) e.atkF = 0;
}

void FinishLeap(int slot, EntityRecord& e) {
  e.atkF = 0;
  e.gravity = 0.75;
  EndAction(slot, 0);
}

// Variant 2: one long low leap.
void LongLeap1117(int slot, EntityRecord& e) {
  if (At(e.time, 125)) {
    e.gravity = 0.32;
    e.atkF = 101;
    StartJump(slot, 5);
  }
  if (Airborne(e) && e.time < 999) AddForwardVelocity(slot, 1.5);
  if (e.time < 125) AddForwardVelocity(slot, 1.0);
  EndLeapPose(e, 125, 999);
  if (e.time > 186 && OnGround(e)) FinishLeap(slot, e);
}

// Variants 0 and 1: a hop (forward or backward), then a low leap.
void HopAndLeap1117(int slot, EntityRecord& e) {
  const bool forwardHop = e.id == 0;
  if (At(e.time, 125)) {
    e.gravity = 0.55;
    StartJump(slot, forwardHop ? 7.5 : 11.5);
  }
  if (e.time < 125) AddForwardVelocity(slot, 1.0);
  if (Airborne(e) && e.time <= 999) {
    if (forwardHop) {
      AddForwardVelocity(slot, 0.266);
    } else {
      AddBackwardVelocity(slot, 0.466);
    }
  }
  if (e.time > 125 && e.time <= 999 && OnGround(e)) e.time = 1000;
  if (At(e.time, 1005)) {
    e.atkF = 101;
    e.gravity = 0.25;
    StartJump(slot, 4.5);
  }
  if (Airborne(e) && e.time > 999 && e.time < 1999) AddForwardVelocity(slot, 1.76);
  EndLeapPose(e, 1005, 1999);
  if (e.time > 1085 && OnGround(e)) FinishLeap(slot, e);
}

void JumpingAttack1117(int slot, EntityRecord& e) {
  EarlyFacing(slot, e);
  if (e.id == 0 || e.id == 1) {
    HopAndLeap1117(slot, e);
  } else if (e.id == 2) {
    LongLeap1117(slot, e);
  } else {
    // No attack of its own: it would wait in this mode for ever.
    EndAction(slot, 0);
  }
}

// One volley of the 1118 spread shots by variant: the sound's pitch, the
// number of shots and what they share; the shots of variant 1 fan out by
// `fan` degrees, those of variant 2 are the two strands of a weave (paramC 0
// and 1), those of variant 3 scatter by up to 18 degrees.
struct SpreadVolley {
  double pitch;
  int count;
  double strength, size, speed;
  int layer;
  double fan;
};

bool IsVolleyTime1118(int variant, int t) {
  switch (variant) {
    case 0: return t == 193 || t == 200 || t == 207;
    case 1: return t == 199;
    case 2: return t == 203;
    case 3: return In(t, 190, 218) && Every(t, 4);
    default: return false;
  }
}

void FireSpreadVolley(int slot, const EntityRecord& e) {
  static constexpr SpreadVolley kVolleys[4] = {
      {1.25, 1, 8, 2.0, 17.5, 5, 0},
      {1.0, 3, 10, 2.0, 11, 5, 25},
      {0.8, 2, 13, 3.0, 12.5, 6, 0},
      {1.5, 1, 9, 1.75, 13, 5, 0},
  };
  const int v = e.id;
  if (!IsVolleyTime1118(v, e.time)) return;
  const SpreadVolley& row = kVolleys[v];
  PlaySoundAtEntity(slot, 61, row.pitch);
  const double c = FacesRight(e) ? 0 : 180;
  EffectArgs a = ShotFrom(slot, Origin1118(e), 17525, 89, row.layer);
  a.strength = row.strength;
  a.size = row.size;
  a.speed = row.speed;
  a.paramA = v;
  for (int k = 0; k < row.count; ++k) {
    a.angle = c + row.fan * (k - (row.count - 1) / 2);
    if (v == 3) a.angle = c + RandomInt(-18, 18);
    a.paramC = v == 2 ? k : 0;
    Spawn(a);
  }
}

void SpreadShots1118(int slot, EntityRecord& e) {
  EarlyFacing(slot, e);
  if (At(e.time, 121)) {
    Pose(e, 101);
    e.time += 3 * GetDifficulty() + 15;
  }
  HitHold(e, 165, 190, 164);
  FireSpreadVolley(slot, e);
  if (At(e.time, 221)) Pose(e, 201);
  if (At(e.time, 230)) e.atkF = 0;
  if (At(e.time, 265)) {
    SetEntityMode(slot, 0);
    if (RandomInt(0, 2) > 0) SetEntityMode(slot, 3);
    if (e.id2 == 1) {
      e.id += 1;
      if (e.id == 4) e.id = 0;
    }
    ResetActionClock(slot);
  }
}

// The pose and the end of the 1119 attack and of the barrage: the clock
// starts over from 0, without ResetActionClock.
void EndPoses(EntityRecord& e, int last, bool after) {
  if (At(e.time, 220)) Pose(e, 201);
  if (At(e.time, 235)) Pose(e, 0);
  if (after ? e.time > last : At(e.time, last)) {
    e.time = 0;
    e.mode = 0;
  }
}

// Shock rings and aimed shots alternate with the attack counter.
void RingsOrAimedShots1119(int slot, EntityRecord& e) {
  EarlyFacing(slot, e);
  CountedWindUp(e);
  if (e.time > 112 && e.time < 223) e.super = -2;
  HitHold(e, 135, 160, 135);
  const bool rings = IsOdd(e.id + TruncToInt(e.aiValues[6])) || IsBackgroundId(67) || IsBackgroundId(68);
  const int t = e.time;
  if (rings && (t == 165 || t == 168 || t == 171)) {
    PlaySoundAtEntity(slot, 61, 1.5);
    EffectArgs a = ShotFrom(slot, HandOrigin(e), 37373, 96, 5);
    a.strength = 24;
    a.size = 0.25;
    a.paramA = e.id;
    Spawn(a);
  }
  if (!rings && (t == 165 || t == 185 || t == 205)) {
    static constexpr int kParamD[4] = {2, 0, 3, 1};
    PlaySoundAtEntity(slot, 61, 1.5);
    const Origin o = HandOrigin(e);
    EffectArgs a = ShotFrom(slot, o, -1, 48, 5);
    a.strength = 24;
    a.size = 0.4;
    a.speed = 10 - 0.6 * e.id - 0.5;
    a.angle = AngleToHeroineFrom(o);
    a.paramA = a.paramC = e.id;
    a.paramD = In(e.id, 0, 3) ? kParamD[e.id] : 0;
    Spawn(a);
  }
  EndPoses(e, 250, false);
}

void SignatureAttack(int slot, EntityRecord& e) {
  switch (e.typeCode) {
    case 1110: BackwardHop1110(slot, e); break;
    case 1117: JumpingAttack1117(slot, e); break;
    case 1118: SpreadShots1118(slot, e); break;
    case 1119: RingsOrAimedShots1119(slot, e); break;
    default: break;
  }
}

// ---- modes 2 and 3: dash, then jump ----

// 1120 draws which way it dashes and jumps; a 1147 never draws and always
// dashes forward.
bool MovesBackByDraw(const EntityRecord& e) { return IsOdd(TruncToInt(e.aiValues[17])); }

void Dash(int slot, EntityRecord& e) {
  const int type = e.typeCode;
  const int t = e.time;
  const bool fast = e.id == 3;
  if (type == 1120 && At(t, 102)) {
    FacePlayer(slot);
    e.aiValues[17] = RandomInt(0, 100);
  }
  if (type == 1117 && At(t, 105)) FacePlayer(slot);
  if (type == 1118 && t > 120 && t < 185) AddForwardVelocity(slot, fast ? 1.12 : 0.9);
  if (type == 1119 && t > 110 && t < 189) AddForwardVelocity(slot, fast ? 1.15 : 0.93);
  if ((type == 1147 || type == 1120) && t > 110 && t < 165) {
    if (!MovesBackByDraw(e)) {
      AddForwardVelocity(slot, type == 1147 ? 0.75 : 0.5);
    } else {
      AddBackwardVelocity(slot, type == 1147 ? 0.6 : 0.5);
    }
  }
  if (t >= 191) {
    e.atkF = 0;
    EndAction(slot, 3);
  }
}

void TakeOff(int slot, EntityRecord& e) {
  const double j = e.id;
  switch (e.typeCode) {
    case 1120:
      e.aiValues[17] = RandomInt(0, 100);
      e.gravity = 0.5;
      StartJump(slot, 0.5 * j + 12);
      break;
    case 1119:
      e.gravity = 0.55;
      StartJump(slot, 0.5 * j + 14);
      break;
    case 1147:
      e.gravity = 0.55;
      StartJump(slot, 0.5 * j + 11);
      break;
    case 1118:
      e.gravity = 0.5;
      if (RandomInt(0, 2) > 0) StartJump(slot, RandomInt(0, 2) + 14);  // one time in three it stays
      break;
    default: break;
  }
}

// Back (b) or forward (f) in the air, by the move counters and the variant.
void AirMove(int slot, const EntityRecord& e) {
  const int c = TruncToInt(e.aiValues[9]);
  const int n = TruncToInt(e.aiValues[8]);
  const int v = e.id % 3;
  const bool fast = e.id == 3;
  const bool rule1118 = (n % 3 != 0 && v == 2) || (n % 3 == 0 && v != 2);
  double back = 0;
  double forward = 0;
  switch (e.typeCode) {
    case 1119:
      if ((IsOdd(c) && v == 1) || (!IsOdd(c) && v != 1)) back = 0.578; else forward = 0.94 - 0.05 * e.id;
      break;
    case 1147:
      if ((c % 3 != 0 && v == 1) || (!IsOdd(c) && v != 1)) back = 0.99; else forward = 0.99 - 0.05 * e.id;
      break;
    case 1118:
      if (rule1118) back = 0.54; else forward = fast ? 0.86 : 0.64;
      break;
    case 1120:
      if (rule1118) back = 0.5;
      else if (MovesBackByDraw(e)) back = fast ? 0.61 : 0.5;
      else forward = fast ? 0.65 : 0.54;
      break;
    default: return;
  }
  if (back > 0) AddBackwardVelocity(slot, back);
  if (forward > 0) AddForwardVelocity(slot, forward);
}

// 1120 drops a bomb (type 3) from the air, thrown ahead.
void DropBomb1120(int slot, const EntityRecord& e) {
  const double s = e.spriteSize;
  EffectArgs a;
  a.strength = 41;
  a.owner = slot;
  a.x = e.x + Ahead(e) * (s / 12);
  a.y = e.y - s / 3.5;
  a.size = 0.75;
  a.type = 3;
  a.visual = 3;
  a.layer = 5;
  a.paramD = 2;
  a.paramE = Ahead(e) * RandomInt(1500, 3500);
  Spawn(a);
}

void Jump(int slot, EntityRecord& e) {
  const int t = e.time;
  if (At(t, 145)) TakeOff(slot, e);
  if (e.typeCode == 1117 && t <= 165) AddForwardVelocity(slot, 1.0);
  if (t > 145 && Airborne(e)) AirMove(slot, e);
  if (e.typeCode == 1120 && At(t, 170) && Airborne(e)) DropBomb1120(slot, e);
  if (t >= 166 && OnGround(e)) {
    SetEntityMode(slot, 0);
    if (e.typeCode == 1118 && RandomInt(0, 1) == 1) SetEntityMode(slot, 1);
    e.gravity = 0.75;
    ResetActionClock(slot);
  }
}

// ---- mode 11: the barrage (also every entry in mode 100) ----

// Strike columns dropped from the top of the view ahead of the entity; an
// older one drops three, farther out and later.
void DropColumns(int slot, const EntityRecord& e) {
  PlaySoundEffect(42, 1.456);
  struct Drop {
    int offset, age;
  };
  static constexpr Drop kDrops[3] = {{118, 9991}, {354, 9971}, {590, 9951}};
  const int count = e.aliveFrames > 600 ? 3 : 1;
  for (int k = 0; k < count; ++k) {
    const EffectArgs column = StrikeColumnArgs(slot, e.x + Ahead(e) * kDrops[k].offset, -camY, 41, 2809, 3);
    SpawnStrikeColumn(column, kDrops[k].age);
  }
}

void FireFan(int slot, const EntityRecord& e) {
  PlaySoundAtEntity(slot, 61, 1.5);
  const int variant = e.id;
  EffectArgs a = ShotFrom(slot, HandOrigin(e), variant == 0 ? 6969 : 6969134, 169, 5);
  a.strength = 24;
  a.size = 2.4;
  a.paramA = a.paramC = variant;
  if (variant == 0) {
    a.speed = 7.77;
    a.paramD = a.paramE = 5;
    for (int h = 0; h < 2; ++h) {
      for (int k = -2; k <= 2; ++k) {
        a.angle = 13 * k + 180 * h;
        Spawn(a);
      }
    }
    return;
  }
  a.speed = 7.57;
  for (int k = -3; k <= 3; ++k) {
    if (k == 0) continue;
    a.angle = 270 + 9 * k;
    Spawn(a);
  }
}

void Barrage(int slot, EntityRecord& e) {
  EarlyFacing(slot, e);
  e.super = -2;
  CountedWindUp(e);
  HitHold(e, 135, 160, 135);
  const int t = e.time;
  switch (e.id) {
    case 3:
      if (At(t, 167)) DropColumns(slot, e);
      break;
    case 2:
      // The stream keeps the aim taken at its start; it fires on the frame
      // counter's cadence, not the clock's.
      if (At(t, 166)) e.ang = TruncToInt(AngleToHeroineFrom(HandOrigin(e)));
      if (t > 166 && t < 235 && Every(frame, 4)) {
        EffectArgs a = ShotFrom(slot, HandOrigin(e), 6969, 169, 5);
        a.strength = 33;
        a.size = 2.4;
        a.speed = 15.55;
        a.angle = e.ang;
        a.paramA = a.paramC = e.id;
        a.paramD = a.paramE = 3;
        Spawn(a);
      }
      break;
    case 0:
    case 1:
      if (t == 165 || t == 180 || t == 195) FireFan(slot, e);
      break;
    default: break;
  }
  EndPoses(e, 299, true);
}

// ---- mode 100: the entry of an arena wave ----

void Entry(int slot, EntityRecord& e) {
  if (e.time < 60) {
    e.time = 60;
    // At least 1: a small maximum would leave it falling in with none.
    e.hp = std::max(1, e.maxHp / 8);
  }
  if (At(e.time, 102)) StartJump(slot, 14);
  if (Airborne(e)) AddForwardVelocity(slot, 1.0);
  if (OnGround(e) && e.time > 105) EndAction(slot, 0);
  Barrage(slot, e);
}

bool IsInert(int slot, const EntityRecord& e) {
  if (e.aiValues[6] == kInertMark) return true;
  if (eventId > 0) return true;
  if (missionActive > 0 && saveRecord.playTime < 60 && e.typeCode == 1117) return true;
  return slot < 4 || e.friendly > 0;
}

}  // namespace

void UpdateEnemy1110(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  e.solid = 0;
  SetBodyExtents(slot);
  e.super = 0;
  if (IsInert(slot, e)) return;
  switch (e.mode) {
    case 0: Idle(slot, e); break;
    case 1: SignatureAttack(slot, e); break;
    case 2: Dash(slot, e); break;
    case 3: Jump(slot, e); break;
    case 11: Barrage(slot, e); break;
    case 100: Entry(slot, e); break;
    default: break;
  }
}

void RegisterArenaEnemies() {
  for (int type : {1110, 1117, 1118, 1119, 1120, 1147}) RegisterBehaviour(type, UpdateEnemy1110);
}
