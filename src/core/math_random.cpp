// The game's random numbers, waves, angles, distances and box tests.
#include "core/math_random.h"

#include <climits>
#include <cstdint>
#include <cmath>

#include "core/frame_dispatcher.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kOneOver180 = 1.0 / 180.0;

// The results queued by tests: a ring, so queuing never allocates.
struct RandomIntQueue {
  int results[4096];
  int first = 0;
  int count = 0;
};
RandomIntQueue queued;

}  // namespace

void QueueRandomIntResult(int result) {
  if (queued.count >= 4096) return;
  queued.results[(queued.first + queued.count) % 4096] = result;
  queued.count += 1;
}

void ClearRandomIntQueue() { queued.count = 0; }

int QueuedRandomIntResults() { return queued.count; }

bool IsEven(long long v) { return v % 2 == 0; }

int RandomInt(int min, int max) {
  // The span wraps like the 32-bit arithmetic it stands for.
  int span = static_cast<int>(static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min));
  // A range given backwards (max below min) draws from max + 1 .. min, both
  // ends included: the debris of the effects passes such ranges and relies on
  // it. max = min - 1 gives min alone.
  int draw = GetRandomInteger(span < 0 ? span + 1 : span);
  if (queued.count > 0) {
    const int result = queued.results[queued.first];
    queued.first = (queued.first + 1) % 4096;
    queued.count -= 1;
    return result;
  }
  if (gameOverTimer > 0) {
    // During a game over the draws follow the frame counter, so the defeat
    // scene looks the same every time; the generator still advances.
    if (span == 0) return min;
    return static_cast<int>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(ModInt(frame, span)));
  }
  return static_cast<int>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(draw));
}

double SineWave(int amplitude, double t, double speed) { return std::sin(t * speed * kPi / 180) * amplitude; }

int TriangleWave(int t, double speed) {
  int p = ModInt(TruncToInt(t * speed), 64);
  int v = p <= 32 ? 8 * p : 255 - 8 * p;
  if (v < 0) v += 255;
  return v;
}

double DegToRad(double degrees) { return degrees * kPi * kOneOver180; }

double RadToDeg(double radians) { return radians * 180 / kPi; }

double SafeAtan2(double y, double x) { return (y == 0 && x == 0) ? 0 : std::atan2(y, x); }

double AngleBetweenPoints(int x1, int y1, int x2, int y2) {
  return RadToDeg(SafeAtan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1));
}

namespace {
// Slots come from callers' fields and searches: both records are read
// through the tables' accessors, so none (-1) or a slot out of range reads
// as a blank record at the world's origin.
double AngleEffectToXY(int effect, double x, double y) {
  const EffectRecord& e = EffectView(effect);
  return RadToDeg(SafeAtan2(y - e.y, x - e.x));
}
}  // namespace

double AngleEffectToEntity(int effect, int entity) {
  const EntityRecord& target = EntityView(entity);
  return AngleEffectToXY(effect, target.x, target.y);
}

double AngleEffectToPlayer(int effect) { return AngleEffectToEntity(effect, 0); }

double AngleEffectToPoint(int effect, int x, int y) { return AngleEffectToXY(effect, x, y); }

void AimEffectAtPlayer(int effect) {
  if (EffectRecord* e = EffectPtr(effect)) e->angle = AngleEffectToPlayer(effect);
}

void AimEffectAtPoint(int effect, int x, int y) {
  if (EffectRecord* e = EffectPtr(effect)) e->angle = AngleEffectToPoint(effect, x, y);
}

int AbsDiff(int a, int b) {
  std::int64_t d = static_cast<std::int64_t>(a) - b;
  if (d < 0) d = -d;
  return d > INT_MAX ? INT_MAX : static_cast<int>(d);
}

double PointDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double SafeDivide(double a, double b) { return b == 0 ? 0 : a / b; }

namespace {
// Widened to 64 bits so far-off boxes never wrap into an overlap.
bool WideBoxesOverlap(std::int64_t x1, std::int64_t y1, std::int64_t halfW1, std::int64_t halfH1, std::int64_t x2,
                      std::int64_t y2, std::int64_t halfW2, std::int64_t halfH2) {
  return (y1 + halfH1 > y2 - halfH2) && (x1 - halfW1 < x2 + halfW2) && (x2 - halfW2 < x1 + halfW1) &&
         (y1 - halfH1 < y2 + halfH2);
}
}  // namespace

bool BoxesOverlap(int x1, int y1, int halfW1, int halfH1, int x2, int y2, int halfW2, int halfH2, int) {
  return WideBoxesOverlap(x1, y1, halfW1, halfH1, x2, y2, halfW2, halfH2);
}

bool IsNearScreenCentre(int x, int y) { return PointDistance(640, 360, x, y) < 853.3333333333334; }

bool IsOnScreen(int kx, int ky, int x, int y) {
  int halfW = TruncToInt(kx * 640.0);
  int halfH = TruncToInt(ky * 360.0);
  // A point far off (a saturated position) must not wrap round onto the screen.
  const std::int64_t wx = x;
  const std::int64_t wy = y;
  if (stgTime > 0) return WideBoxesOverlap(640, 360, halfW, halfH, wx - 1, wy - 1, 2, 2);
  return WideBoxesOverlap(640, 360, halfW, halfH, wx - 32, wy - 32, 64, 64);
}
