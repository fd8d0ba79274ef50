// The thrown bomb (effect type 26) and the strike column (type 74), for the
// bosses and enemies that throw them.
#pragma once

#include "effects/effects.h"

constexpr int EFFECT_BOMB = 26;
constexpr int EFFECT_STRIKE_COLUMN = 74;

// The column strikes at age 10041 for 45 steps and ends at age 10111; a
// spawner sets its wait by the age it starts from.
constexpr int STRIKE_COLUMN_STRIKE_AGE = 10041;

// A strike column at (x, y) as every thrower makes it: side 2, size 4.75,
// speed 0, heading 0, visual 60, layer 4, life 255, paramA, pattern and
// paramC 0. paramD 2809 throws no bullets at the end; any other value throws
// six upward bullets from the owner's height.
EffectArgs StrikeColumnArgs(int owner, double x, double y, double strength, int paramD, int paramE);
// Spawns the column and writes its start age (only when a slot came back);
// the slot or -1.
int SpawnStrikeColumn(const EffectArgs& column, int startAge);
