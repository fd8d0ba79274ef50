// The motion tests, action windows and cell cycles the enemy, character and
// layered-body draw routines choose their poses with.
#pragma once

#include <climits>
#include <cstdint>

#include "core/math_random.h"
#include "entities/entities.h"
#include "hud/hud.h"

// The townsfolk's type.
constexpr int kTownsfolkType = 1028;

// Motion: sideways, up, down (past the first frame of a fall), in the air,
// staggered.
inline bool IsMoving(const EntityRecord& e) { return e.xSpeed != 0; }
inline bool IsRising(const EntityRecord& e) { return e.ySpeed < 0; }
inline bool IsFalling(const EntityRecord& e) { return e.ySpeed > 0 && e.fallFrames > 1; }
inline bool IsAirborne(const EntityRecord& e) { return e.air > 1; }
inline bool IsStaggered(const EntityRecord& e) { return e.staggerTimer > 0; }
// The action code lies in first..last, both ends included.
inline bool InAction(const EntityRecord& e, int first, int last) { return e.atkF >= first && e.atkF <= last; }

// Step k of a cycle of cells, counted from 0; a negative step wraps into the
// cycle instead of reading outside it.
template <int N>
int Cycle(const int (&cells)[N], int k) {
  return cells[(k % N + N) % N];
}
// The there-and-back steps 0, 1, 2, 1.
inline int ThereAndBack(int k) {
  static const int kSteps[4] = {0, 1, 2, 1};
  return Cycle(kSteps, k);
}

// A cell plus an offset that a variant or a look value scales: worked out
// wide, and a sum beyond the int range becomes a cell no sheet holds.
inline int OffsetCell(int cell, long long offset) {
  const long long sum = cell + offset;
  return sum > INT_MAX || sum < INT_MIN ? -1 : static_cast<int>(sum);
}

// Restarts the frame counter when the pose changed since the last drawn frame.
inline void RestartOnNewPose(EntityRecord& e) {
  if (e.status != e.lastStatus) e.aFrame = 0;
}

