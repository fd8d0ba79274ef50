// Boss 1014: the actions of the floating caster and the words they share.
// UpdateBoss1014 (boss_1014.cpp) runs the set-up of every step, the charge
// counter and the cast flash, then the action of mode:
//   boss_1014.cpp            entrance, hover and choice, shot fan, charged shot
//   boss_1014_barrages.cpp   the shell rain (4), the laser fan (5) and the
//                            long barrage (55)
#pragma once

#include "effects/effects.h"
#include "entities/entities.h"

// Changing action: the mode, then the clock back to 100 (which clears atkF).
void ChangeBoss1014Action(int slot, int action);

void Boss1014ShellRain(int slot, EntityRecord& e);  // 4
void Boss1014LaserFan(int slot, EntityRecord& e);   // 5
void Boss1014Barrage(int slot, EntityRecord& e);    // 55

