// Boss 1012: the actions of its state machine and the words they share.
// UpdateBoss1012 (boss_1012.cpp) runs the common frame and then the action
// of mode from the one table there; each action is one function of the boss
// and its slot, in the file of its group:
//   boss_1012.cpp                    hop, walks, recovery, the choices
//   boss_1012_shooting_actions.cpp   the standing and jumping volleys
//   boss_1012_leaps_and_rains.cpp    pillars, the leap and meteor rain,
//                                    the rain lattice, the triple jump
//   boss_1012_dash_passes.cpp       the dash series (52, 53, 54, 60)
//   boss_1012_final_sequences.cpp   the final sequences (777, 987)
#pragma once

#include "effects/effects.h"
#include "entities/entities.h"

using Boss1012Action = void (*)(int slot, EntityRecord& e);

// Hop, walks, recovery, run and choose, second choice, after a final sequence.
void Boss1012Hop(int slot, EntityRecord& e);           // 0
void Boss1012LongHop(int slot, EntityRecord& e);       // 14
void Boss1012SlowWalk(int slot, EntityRecord& e);      // -1
void Boss1012Walk(int slot, EntityRecord& e);          // -2
void Boss1012Recovery(int slot, EntityRecord& e);      // 7
void Boss1012RunAndChoose(int slot, EntityRecord& e);  // 8
void Boss1012SecondChoice(int slot, EntityRecord& e);  // 12
void Boss1012AfterFinal(int slot, EntityRecord& e);    // 877

// Shooting actions.
void Boss1012RingJump(int slot, EntityRecord& e);         // 3
void Boss1012FlameStream(int slot, EntityRecord& e);      // 4
void Boss1012CrossVolley(int slot, EntityRecord& e);      // 5
void Boss1012FanSweep(int slot, EntityRecord& e);         // 6
void Boss1012ReversingRings(int slot, EntityRecord& e);   // 9
void Boss1012AimedStream(int slot, EntityRecord& e);      // 10
void Boss1012TrailShot(int slot, EntityRecord& e);        // 20
void Boss1012ArcingSpread(int slot, EntityRecord& e);     // 30
void Boss1012GrowingTrailShot(int slot, EntityRecord& e); // 61
void Boss1012TripleBurst(int slot, EntityRecord& e);      // 62

// Leaps, drops and rains.
void Boss1012PillarDrops(int slot, EntityRecord& e);   // 11
void Boss1012MeteorRain(int slot, EntityRecord& e);    // 13
void Boss1012PillarRow(int slot, EntityRecord& e);     // 27
void Boss1012RainLattice(int slot, EntityRecord& e);   // 50
void Boss1012TripleJump(int slot, EntityRecord& e);    // 51

// Dash passes and final sequences.
void Boss1012DashSeriesStart(int slot, EntityRecord& e);  // 52
void Boss1012Dash(int slot, EntityRecord& e);             // 53
void Boss1012Pass(int slot, EntityRecord& e);             // 54
void Boss1012LastDashPause(int slot, EntityRecord& e);    // 60
void Boss1012FinalA(int slot, EntityRecord& e);           // 777
void Boss1012FinalB(int slot, EntityRecord& e);           // 987

// ---- the words of the actions ----

// The boss's mouth and hand, on its facing side.
double MouthX(const EntityRecord& e);
double MouthY(const EntityRecord& e);
double HandX(const EntityRecord& e);
double HandY(const EntityRecord& e);
// Away from the boss, level: 0 facing right, 180 facing left.
double AwayHeading(const EntityRecord& e);
// +v facing right, -v facing left.
double Facing(const EntityRecord& e, double v);

// What a bullet of the boss's fixes besides its place and heading; every one
// is a scripted bullet owned by the boss with life 255 on layer 5.
struct Boss1012Bullet {
  double strength;
  int side;
  double size;
  double speed;
  int visual;
  int pattern;
  int paramE;
};
// The spawn arguments of a bullet of the kind at (x, y) heading angle.
EffectArgs Boss1012BulletArgs(int slot, const Boss1012Bullet& kind, double x, double y, double angle);
// One bullet of the kind at (x, y) heading angle; the effect slot or -1.
int FireBoss1012Bullet(int slot, const Boss1012Bullet& kind, double x, double y, double angle);

// Aiming or casting: "atkF := 101 when it is 0".
inline void StartCastPose(EntityRecord& e) {
  if (e.atkF == 0) e.atkF = 101;
}
// The end of most attacks: the recovery pose, then action 7.
void EndInRecovery(int slot, EntityRecord& e);
// The health fraction, read afresh at each test.
double Ratio(int slot);
