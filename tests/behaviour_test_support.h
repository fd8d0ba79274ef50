// Shared set-up of the behaviour tests: one entity stepped through the
// dispatch on the real tables, the heroine placed where a test wants her.
#pragma once

#include <vector>

#include "effects/effects.h"
#include "entities/entities.h"

constexpr int kBehavingSlot = 10;

// A fresh effect world (effect_test_support.h), no queued draws, the heroine
// at (hx, hy) and the entity of PlaceActor in kBehavingSlot: at (600, 300)
// facing right, its clock at time.
EntityRecord& PlaceBehaving(int type, int id, int time, double hx = 2000, double hy = 300);
// n behaviour steps of kBehavingSlot, as the dispatch runs them.
void StepBehaviour(int n);
// The live scripted bullets (type 21) of a pattern, lowest slot first.
std::vector<EffectRecord> BulletsOfPattern(int pattern);
