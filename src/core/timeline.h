// Timeline words of the behaviours and the events: "at step n", "from a to
// b", "between a and b", "every n steps". Clocks are plain ints (an age, a
// behaviour clock, the frame, an event's t).
#pragma once

// At step n exactly.
constexpr bool At(int v, int n) { return v == n; }
// From a to b, both included.
constexpr bool In(int v, int a, int b) { return v >= a && v <= b; }
// The open range a < v < b: every step strictly between the two.
constexpr bool Between(int v, int a, int b) { return v > a && v < b; }
// Every n-th step: v a multiple of n by C's remainder (so -6 is a multiple
// of 3 too); never for n 0.
constexpr bool Every(int v, int n) { return n != 0 && (n == -1 || v % n == 0); }
// Every n-th step from a to b (multiples of n counted from 0, not from a).
constexpr bool Every(int v, int n, int a, int b) { return In(v, a, b) && Every(v, n); }
// The remainder taken as 0..n-1 also for a negative v; 0 for n 0 or less.
constexpr int PosMod(int v, int n) {
  if (n <= 0) return 0;
  const int r = v % n;
  return r < 0 ? r + n : r;
}
