// Small counters the boss, enemy and character draw routines share to pick
// their cells. Each scales an animation counter of the entity and truncates
// toward zero (saturating); every remainder is C's (the sign of the dividend),
// so a counter that went negative folds the way the game always folded it.
#pragma once

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "entities/entities.h"

// trunc(aFrame x s) and trunc((aFrame + 9) x s).
inline int CellT(const EntityRecord& e, double s) { return TruncToInt(e.aFrame * s); }
inline int CellU(const EntityRecord& e, double s) { return TruncToInt((e.aFrame + 9.0) * s); }
// trunc(aliveFrames x s) and trunc((aliveFrames + 9) x s).
inline int CellA(const EntityRecord& e, double s) { return TruncToInt(e.aliveFrames * s); }
inline int CellA9(const EntityRecord& e, double s) { return TruncToInt((e.aliveFrames + 9.0) * s); }
// trunc(frame x s), on the displayed-frame clock.
inline int CellF(double s) { return TruncToInt(frame * s); }

// Up and back down: with m = k mod n, m while m <= n / 2, else n - m
// (n = 6 runs 0, 1, 2, 3, 2, 1).
inline int Bounce(int n, int k) {
  const int m = ModInt(k, n);
  return m <= n / 2 ? m : n - m;
}

// The cells b, b + 1, b + 2, b + 1 for k mod 4 = 0, 1, 2, 3.
inline int Swing(int b, int k) {
  static const int kStep[4] = {0, 1, 2, 1};
  const int m = ModInt(k, 4);
  return b + kStep[m < 0 ? -m : m];
}

// A wind-up: cell c instead of v while aFrame < n. Where two are listed, apply
// the one with the larger n first so the smaller one wins while it applies.
inline int FirstBelow(const EntityRecord& e, int n, int c, int v) { return e.aFrame < n ? c : v; }

// A fold: once v exceeds bound it becomes base + (v mod n).
inline int FoldAbove(int v, int bound, int base, int n) { return v > bound ? base + ModInt(v, n) : v; }
// One cell replaced by another after a fold (95 becomes 93).
inline int Replace(int v, int from, int to) { return v == from ? to : v; }

// A bob of trunc(TriangleWave(k, s) x factor) pixels.
inline int TriangleBob(int k, double s, double factor) { return TruncToInt(TriangleWave(k, s) * factor); }
