// Entity rendering: the per-layer entity draw dispatcher.
#pragma once

void DrawEntityLayer(int layer);
// Whether the entity's action code lies in tier 0 (1..99), 1 (101..199) or
// 2 (201..299).
bool TestActionTier(int slot, int tier);
