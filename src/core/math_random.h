// Math and random helpers every subsystem uses. Angles are degrees, 0 right,
// 90 down.
#pragma once

#include <cstdint>

struct EffectRecord;

// min .. max inclusive; a backwards range (max below min) gives max + 1 ..
// min, and max = min gives min. During a game over the result follows the
// logic frame instead; the generator advances once per call either way.
int RandomInt(int min, int max);
// For tests only: the next RandomInt calls return these results, one per call
// in the order queued, so a test can force the branch a behaviour takes. Each
// call still draws from the generator as usual (and still reads the game-over
// rule's frame), so every later draw is the one it would have been; only the
// result is replaced. At most 4096 results wait at once (more are dropped).
void QueueRandomIntResult(int result);
void ClearRandomIntQueue();
int QueuedRandomIntResults();
double SineWave(int amplitude, double t, double speed);
int TriangleWave(int t, double speed);
double DegToRad(double degrees);
double RadToDeg(double radians);
double SafeAtan2(double y, double x);
double AngleBetweenPoints(int x1, int y1, int x2, int y2);
int AbsDiff(int a, int b);
double PointDistance(double x1, double y1, double x2, double y2);
double SafeDivide(double a, double b);
bool BoxesOverlap(int x1, int y1, int halfW1, int halfH1, int x2, int y2, int halfW2, int halfH2,
                  int debugMask = 0);
bool IsNearScreenCentre(int x, int y);
bool IsOnScreen(int kx, int ky, int x, int y);

// Headings from an effect (a slot of the effect table) to the heroine, an
// entity or a point, in degrees -180..180; the Aim forms set its angle.
double AngleEffectToPlayer(int effect);
double AngleEffectToEntity(int effect, int entity);
double AngleEffectToPoint(int effect, int x, int y);
void AimEffectAtPlayer(int effect);
void AimEffectAtPoint(int effect, int x, int y);

// Truncation toward zero of a real, saturated to the int range (NaN gives 0).
// Inline: the effect and entity steps call it for every coordinate of every
// live record, and a call per coordinate was a tenth of a full-table pass.
inline int TruncToInt(double value) {
  if (value != value) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}
// C's remainder (sign of the dividend) that never divides by zero: 0 for b 0.
inline int ModInt(int a, int b) {
  if (b == 0) return 0;
  if (b == -1) return 0;  // INT_MIN % -1 would trap
  return a % b;
}
// The int nearest a wider value: sums and products over values a saved game
// may hold at either end of the int range stop there instead of overflowing.
inline int SaturateInt(long long value) {
  if (value > 2147483647LL) return 2147483647;
  if (value < -2147483648LL) return -2147483647 - 1;
  return static_cast<int>(value);
}
// The 32-bit result of a wider sum, wrapping as the game's own sums do.
inline int WrapInt(long long value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }
// Whether v is even (C's remainder: a negative odd value is not).
bool IsEven(long long v);
