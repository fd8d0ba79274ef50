// Boss 1016: the actions of its state machine and the words they share.
// UpdateBoss1016 (boss_1016.cpp) runs the common frame and then the action
// of mode from the one table there; each action is one function of the boss
// and its slot, in the file of its group:
//   boss_1016.cpp                    intro, walk and choice, jump, self-buff
//   boss_1016_shooting_actions.cpp   the four shots (103..106)
//   boss_1016_flying_attacks.cpp     beam, ray grid, orb ring (110..112)
//   boss_1016_final_attack.cpp       the final attack (150)
#pragma once

#include "effects/effects.h"
#include "entities/entities.h"

using Boss1016Action = void (*)(int slot, EntityRecord& e);

void Boss1016Intro(int slot, EntityRecord& e);          // 100
void Boss1016WalkAndChoose(int slot, EntityRecord& e);  // 101
void Boss1016Jump(int slot, EntityRecord& e);           // 102
void Boss1016Shot(int slot, EntityRecord& e);           // 103, 104, 105, 106
void Boss1016Beam(int slot, EntityRecord& e);           // 110
void Boss1016RayGrid(int slot, EntityRecord& e);        // 111
void Boss1016OrbRing(int slot, EntityRecord& e);        // 112
void Boss1016SelfBuff(int slot, EntityRecord& e);       // 113
void Boss1016FinalAttack(int slot, EntityRecord& e);    // 150

// ---- the words of the actions ----

// The muzzle of the shooting actions: 59 px ahead of the boss at trunc(y - 6).
double MuzzleX(const EntityRecord& e);
double MuzzleY(const EntityRecord& e);
// The level heading of its shots: 0 facing right, 180 facing left.
double MuzzleHeading(const EntityRecord& e);
// The four glows of one shot at the muzzle, in the colour (each its own
// alpha draw, then the glow's own jitter draw).
void DrawMuzzleGlows(const EntityRecord& e, int r, int g, int b);

// The hover of the flying actions: steers the velocity accumulators
// (aiValues[7], [8]) toward targetX by g a step and toward the height
// targetY by 3; xSpeed follows always, ySpeed only while clock is below the
// hover limit (then gravity takes over).
void SteerHover(EntityRecord& e, double targetX, double g, double targetY, int clock, int hoverLimit);

// The screen tint the flying and final attacks show under the entities.
void SetBossTint(int r, int g, int b, int alpha, int steps);
