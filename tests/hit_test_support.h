// Shared set-up of the hit tests: the heroine and one enemy in play on the
// real tables, and a hitting effect in a fixed slot.
#pragma once

#include "effects/effects.h"

constexpr int kHitEnemy = 5;    // the enemy's slot
constexpr int kHitEffect = 10;  // the effect slot the hits use

// Play (the effect world) at difficulty 3 in area 0, no scene values, every
// sound free to play; the heroine at (600, 300) with 100 hp, invincibility
// base 60 and a rank maximum of 1000; the enemy of tile_world.h at
// (700, 300) with invincibility base 40 and a 20 x 20 hit box.
void StartHitWorld();
// An effect at the enemy's centre with a 10 x 10 box, visual 1, no target;
// the player side's attack when owner is a player slot, else an enemy's.
EffectRecord& PutHitEffect(int type, int pattern, double strength, int owner, int hitRule = 0);
// Equips badge 0..30.
void EquipBadge(int badge);
