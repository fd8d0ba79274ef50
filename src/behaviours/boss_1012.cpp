// Boss 1012: the common frame run before every action, the table of its
// actions, and the actions that move it and choose the next attack.
#include "behaviours/boss_1012.h"

#include "behaviours/behaviour_idioms.h"
#include "behaviours/behaviours.h"
#include "core/math_random.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "world/world.h"

namespace {

struct ActionRow {
  int mode;
  Boss1012Action fn;
};

// A mode without a row does nothing.
constexpr ActionRow kActions[] = {
    {0, Boss1012Hop},
    {-1, Boss1012SlowWalk},
    {-2, Boss1012Walk},
    {3, Boss1012RingJump},
    {4, Boss1012FlameStream},
    {5, Boss1012CrossVolley},
    {6, Boss1012FanSweep},
    {7, Boss1012Recovery},
    {8, Boss1012RunAndChoose},
    {9, Boss1012ReversingRings},
    {10, Boss1012AimedStream},
    {11, Boss1012PillarDrops},
    {12, Boss1012SecondChoice},
    {13, Boss1012MeteorRain},
    {14, Boss1012LongHop},
    {20, Boss1012TrailShot},
    {27, Boss1012PillarRow},
    {30, Boss1012ArcingSpread},
    {50, Boss1012RainLattice},
    {51, Boss1012TripleJump},
    {52, Boss1012DashSeriesStart},
    {53, Boss1012Dash},
    {54, Boss1012Pass},
    {60, Boss1012LastDashPause},
    {61, Boss1012GrowingTrailShot},
    {62, Boss1012TripleBurst},
    {777, Boss1012FinalA},
    {877, Boss1012AfterFinal},
    {987, Boss1012FinalB},
};

void RunAction(int slot, EntityRecord& e) {
  for (const ActionRow& row : kActions) {
    if (row.mode == e.mode) {
      row.fn(slot, e);
      return;
    }
  }
}

// The paramD of the casting glow: which action it lights.
int GlowKind(int mode) {
  switch (mode) {
    case 11: return 5;
    case 12: return 2;
    case 9: return 3;
    case 10: return 4;
    case 5: return 6;
    default: return 0;
  }
}

void SpawnCastingGlow(int slot, const EntityRecord& e) {
  EffectArgs a;
  a.strength = 1.0;
  a.owner = slot;
  a.side = 0;
  a.x = e.x + Facing(e, 25);
  a.y = e.y - 63;
  a.size = 1.86;
  a.type = 22;
  a.visual = 23;
  a.layer = 5;
  a.paramD = GlowKind(e.mode);
  Spawn(a);
}

// A first-form boss outside placement 2 does 3, 4 or 5 in place of the
// second form's lattice, triple jump, passes and trail shots, and the trail
// shot 20 in place of the pillar drops.
void RedirectFirstForm(EntityRecord& e) {
  if (e.id == 0 && In(e.mode, 50, 65) && e.mode != 52 && e.mode != 53) {
    e.mode = RandomInt(3, 5);
    e.atkF = 0;
    e.time = 100;
  }
  if (e.id == 0 && e.mode == 11) {
    e.mode = 20;
    e.atkF = 0;
    e.time = 100;
  }
}

// The attack after the hops and walks: the cross volley or the fan sweep,
// the ring jump at some health bands.
int AttackAfterMoving(int slot, bool bands) {
  int mode = RandomInt(5, 6);
  if (bands) {
    if (Ratio(slot) >= 0.5 && Ratio(slot) < 0.6) mode = 3;
    if (Ratio(slot) > 0.325 && Ratio(slot) < 0.4) mode = 3;
  }
  return mode;
}

// A hop of actions 0 and 14; true on landing (the hop counter is raised and
// the clock reset, the action itself again).
bool Hop(int slot, EntityRecord& e, double speed, bool jumpOnGround) {
  if (e.time > 102 && e.air > 1) SetForwardVelocity(slot, speed);
  if (At(e.time, 101)) FacePlayer(slot);
  if (At(e.time, 102) && (!jumpOnGround || e.air <= 1)) StartJump(slot, e.aiValues[0] * 3 + 17);
  if (e.time < 103 || e.air > 1) return false;
  e.aiValues[0] += RandomInt(1, 3);
  ResetActionClock(slot);
  return true;
}

// The walks: pushed forward on the ground after a start, then the attack
// choice at the end, the pillar drops now and then at low health.
struct WalkPace {
  int pushAfter;
  double push;
  int endAt;
  bool bands;
};

void Walk(int slot, EntityRecord& e, const WalkPace& w) {
  if (e.time > w.pushAfter && e.air <= 1) AddForwardVelocity(slot, w.push);
  if (At(e.time, 101)) FacePlayer(slot);
  if (e.time < w.endAt) return;
  ResetActionClock(slot);
  e.mode = AttackAfterMoving(slot, w.bands);
  if (Ratio(slot) <= 0.55 && RandomInt(0, 2) == 1) e.mode = 11;
}

bool AtEdge(const EntityRecord& e) {
  return e.wallRight >= 1 || e.wallLeft >= 1 || e.x < 81 - camX || e.x > 1200 - camX;
}

int Counter(double v) { return TruncToInt(v); }

// The choice at the end of the run: the plain default 12, then by the
// counters of the health band; later rules override.
void ChooseAfterRun(int slot, EntityRecord& e) {
  ResetActionClock(slot);
  e.mode = 12;
  if (Ratio(slot) > 0.5) {
    e.aiValues[18] += 1;
    const int n = Counter(e.aiValues[18]);
    if (n % 5 == 3) e.mode = 6;
    if (n % 5 == 4 && Ratio(slot) <= 0.66) e.mode = 61;
    if (n % 5 == 2) e.mode = 62;
    if (n % 6 == 5) e.mode = 11;
  }
  if (Ratio(slot) > 0.5) return;
  e.aiValues[10] += 1;
  const int n = Counter(e.aiValues[10]);
  switch (n % 10) {
    case 1: e.mode = 51; break;
    case 2: e.mode = 9; break;
    case 3: e.mode = 61; break;
    case 4:
      e.mode = 52;
      e.aiValues[8] = 0;
      e.aiValues[11] = 1.0;
      break;
    case 5: e.mode = 987; break;
    case 6: e.mode = 6; break;
    case 7: e.mode = 61; break;
    case 8: e.mode = 62; break;
    case 9: e.mode = 11; break;
    default: break;
  }
  if (n == 10) e.mode = 50;
  if (e.id != 0) return;
  switch (n % 7) {
    case 1: e.mode = 4; break;
    case 2: e.mode = 27; break;
    case 3: e.mode = 6; break;
    case 4: e.mode = 20; break;
    case 5: e.mode = 3; break;
    case 6: e.mode = 51; break;
    default: break;
  }
  if (Ratio(slot) <= 0.55) {
    e.aiValues[4] += 1;
    if (Counter(e.aiValues[4]) % 6 == 1) e.mode = 12;
  }
  if (e.aiValues[4] > 0) {
    e.aiValues[6] += 1;
    switch (Counter(e.aiValues[6]) % 14) {
      case 1: e.mode = 14; break;
      case 2:
      case 8: e.mode = 27; break;
      default: break;
    }
  }
}

}  // namespace

double MouthX(const EntityRecord& e) { return e.x + Facing(e, 23); }
double MouthY(const EntityRecord& e) { return e.y - 68; }
double HandX(const EntityRecord& e) { return e.x + Facing(e, 56); }
double HandY(const EntityRecord& e) { return e.y + 3; }
double AwayHeading(const EntityRecord& e) { return FacesRight(e) ? 0 : 180; }
double Facing(const EntityRecord& e, double v) { return FacesRight(e) ? v : -v; }
double Ratio(int slot) { return GetHpRatio(slot); }
void EndInRecovery(int slot, EntityRecord& e) {
  StartAction201(slot);
  e.mode = 7;
}

EffectArgs Boss1012BulletArgs(int slot, const Boss1012Bullet& kind, double x, double y, double angle) {
  EffectArgs a;
  a.strength = kind.strength;
  a.owner = slot;
  a.side = kind.side;
  a.x = x;
  a.y = y;
  a.size = kind.size;
  a.speed = kind.speed;
  a.angle = angle;
  a.life = 255;
  a.type = EFFECT_PATTERN;
  a.visual = kind.visual;
  a.layer = 5;
  a.pattern = kind.pattern;
  a.paramE = kind.paramE;
  return a;
}

int FireBoss1012Bullet(int slot, const Boss1012Bullet& kind, double x, double y, double angle) {
  return Spawn(Boss1012BulletArgs(slot, kind, x, y, angle));
}

void UpdateBoss1012(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  SetBodyExtents(slot);
  if (e.defeat != 0) e.xSpeed = 0;
  if (e.friendly > 0) return;
  e.boss = 2;
  e.super = 0;
  e.damageScale = 1.0;
  if (e.aiValues[15] <= 0 && Ratio(slot) <= 0.25) e.damageScale = 0.2;
  // Final sequence A, once the boss has shown its portrait cut-in.
  if (e.damageScale <= 0.2 && e.id == 0 && At(e.time, 101) && e.air == 0 && e.atkF == 0 && e.cutInCount > 0) {
    e.mode = 777;
  }
  if (e.id2 == 2) {
    if (e.time >= 100 && e.barReady != 0 && e.mode != 62) e.mode = 62;
  } else {
    RedirectFirstForm(e);
  }
  if (e.atkF == 101 && e.aFrame > 10 && Every(e.aFrame, 18) && eventId < 1) SpawnCastingGlow(slot, e);
  // In the boss rush it opens with the fan sweep.
  if (bossRushActive > 0 && e.aliveFrames < 100 && e.time > 100) e.mode = 6;
  if (autoTalkMode != 0) e.gravity = 1.66;
  if (e.id2 == 2) e.super = -2;
  RunAction(slot, e);
  if ((e.mode == 61 && At(e.time, 300)) || (e.mode == 62 && At(e.time, 290))) {
    StartAction201(slot);
    e.super = 0;
    e.mode = 12;
    e.atkF = 0;
  }
}

void Boss1012Hop(int slot, EntityRecord& e) {
  if (!Hop(slot, e, 5.9, false)) return;
  e.mode = 0;
  if (e.aiValues[0] >= 4) {
    e.aiValues[0] = 0;
    e.mode = AttackAfterMoving(slot, true);
    if (Ratio(slot) <= 0.55 && RandomInt(0, 1) == 1) e.mode = 11;
  }
  if (e.id2 == 1) e.mode = 14;
}

// The hop counter is kept: the next action 0 attacks at its first landing.
void Boss1012LongHop(int slot, EntityRecord& e) {
  if (!Hop(slot, e, 6.5, true)) return;
  e.mode = 14;
  if (e.aiValues[0] >= 4) e.mode = 13;
}

void Boss1012SlowWalk(int slot, EntityRecord& e) { Walk(slot, e, {102, 0.9, 206, true}); }

void Boss1012Walk(int slot, EntityRecord& e) { Walk(slot, e, {142, 1.15, 196, false}); }

void Boss1012Recovery(int slot, EntityRecord& e) {
  if (e.time < 103) e.atkF = 201;
  if (!At(e.time, 130)) return;
  ResetActionClock(slot);
  e.aiValues[3] += 1;
  const int n = Counter(e.aiValues[3]);
  e.mode = RandomInt(-2, 0);
  if (n % 3 == 0) e.mode = 8;
  if (n % 5 == 0) {
    e.mode = RandomInt(5, 6);
    if (e.id == 1) e.mode = 6;
    if (Ratio(slot) < 0.45 && RandomInt(0, 1) == 0 && e.id == 1) e.mode = RandomInt(9, 10);
  }
  // The row of pillars once a fight, at the third recovery.
  if (e.aiValues[9] < 3) {
    e.aiValues[9] += 1;
    if (e.aiValues[9] == 3) {
      e.mode = 27;
      e.aiValues[9] = 4;
      ResetActionClock(slot);
    }
  }
  if (e.id == 1 && Ratio(slot) <= 0.5) e.mode = 8;
}

// Runs until a wall or the screen edge, then coasts and chooses.
void Boss1012RunAndChoose(int slot, EntityRecord& e) {
  if (autoTalkMode != 0) e.mode = 0;
  if (At(e.time, 101)) FacePlayer(slot);
  if (e.time > 102 && e.time <= 1020 && e.air <= 1) AddForwardVelocity(slot, 1.1);
  if (AtEdge(e)) {
    if (e.time < 970) {
      e.time = 970 + 27 * e.id;
      TurnAround(slot);
    }
  } else if (Every(e.time, 75) && e.time > 140 && e.time < 1000 && e.air <= 1) {
    StartJump(slot, 13);
  }
  if (e.time > 102 && e.time <= 1020 && e.air > 1) AddForwardVelocity(slot, 1.1);
  if (At(e.time, 1050)) ChooseAfterRun(slot, e);
}

// Keeps the clock; a first-form counter at a multiple of 3 chooses nothing,
// and the next step chooses again.
void Boss1012SecondChoice(int slot, EntityRecord& e) {
  if (e.id == 1) {
    e.mode = 52;
    if (RandomInt(0, 1) == 0 && Ratio(slot) < 0.66) e.mode = 50;
    return;
  }
  if (e.id != 0) return;  // 2 and up stay here for good
  if (Counter(e.aiValues[10]) % 7 == 6) {
    e.mode = 27;
    return;
  }
  e.aiValues[19] += 1;
  switch (Counter(e.aiValues[19]) % 3) {
    case 1: e.mode = 52; break;
    case 2: e.mode = 30; break;
    default: break;
  }
}

void Boss1012AfterFinal(int slot, EntityRecord& e) {
  if (At(e.time, 119)) e.atkF = 0;
  if (At(e.time, 133)) {
    ResetActionClock(slot);
    e.mode = 8;
  }
}

void RegisterBoss1012() { RegisterBehaviour(1012, UpdateBoss1012); }
