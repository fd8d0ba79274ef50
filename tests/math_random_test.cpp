// The shared math and random helpers.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "events/events.h"
#include "kit/kit.h"

namespace {

// The C++ standard fixes the 10000th output of a default-seeded mt19937, so 9999 are discarded
// first. The default seed is 5489, the one then given to the kit.
TEST(Random, GeneratorIsTheStandardMersenneTwister) {
  std::mt19937 engine;
  engine.discard(9999);
  EXPECT_EQ(engine(), 4123659995u);
  // The kit's generator is that engine.
  SeedRandomGenerator(5489);
  std::mt19937 reference(5489);
  for (int i = 0; i < 100; ++i) {
    // The bound is inclusive: 1000 allows 0..1000, hence the remainder by 1001.
    std::uint32_t expected = reference() % 1001;
    EXPECT_EQ(GetRandomInteger(1000), static_cast<int>(expected));
  }
}

TEST(Random, RandomIntRangesAndTheGameOverRule) {
  gameOverTimer = 0;
  SeedRandomGenerator(1);
  EXPECT_EQ(RandomInt(5, 5), 5);
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) seen.insert(RandomInt(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
  // A range whose end lies below its start gives max + 1 .. min, both ends included.
  for (int i = 0; i < 200; ++i) {
    int v = RandomInt(-3000, -8000);
    EXPECT_GE(v, -7999);
    EXPECT_LE(v, -3000);
  }
  seen.clear();
  for (int i = 0; i < 200; ++i) seen.insert(RandomInt(4, 2));
  EXPECT_EQ(seen, (std::set<int>{3, 4}));
  seen.clear();
  for (int i = 0; i < 50; ++i) seen.insert(RandomInt(4, 3));
  EXPECT_EQ(seen, (std::set<int>{4})) << "max one below min gives min alone";
  seen.clear();
  for (int i = 0; i < 400; ++i) seen.insert(RandomInt(2147483647, -2147483647 - 1));
  EXPECT_EQ(seen.size(), 2u) << "the span wraps to 1: min and min + 1 (wrapping)";
  gameOverTimer = 5;
  frame = 10;
  // With gameOverTimer set the result follows the frame counter instead of the draw: 0 + 10 % 3 =
  // 1. The divisor is max - min, so equal bounds need their own case.
  EXPECT_EQ(RandomInt(0, 3), 1);
  EXPECT_EQ(RandomInt(7, 7), 7) << "min equal to max must not divide by zero";
  frame = -7;
  EXPECT_EQ(RandomInt(0, 3), -1) << "the remainder keeps the sign of the dividend";
  // Both paths advance the generator once.
  SeedRandomGenerator(2);
  // The draw is made even while its value goes unused, so the numbers that follow are the same
  // with or without a game over.
  RandomInt(0, 3);
  int afterGameOverDraw = GetRandomInteger(1000000);
  gameOverTimer = 0;
  SeedRandomGenerator(2);
  RandomInt(0, 3);
  EXPECT_EQ(GetRandomInteger(1000000), afterGameOverDraw);
  frame = 0;
}

TEST(MathHelpers, TableOfDefinitions) {
  // The values rise by 8 a step to 256 at step 32, then fit 510 - 8 * step: 190 at 40, 246 at 33,
  // 6 at 63. Step -1 gives -8 + 255 = 247.
  EXPECT_EQ(TriangleWave(40, 1.0), 190);
  EXPECT_EQ(TriangleWave(32, 1.0), 256);
  EXPECT_EQ(TriangleWave(0, 1.0), 0);
  EXPECT_EQ(TriangleWave(33, 1.0), 246);
  EXPECT_EQ(TriangleWave(63, 1.0), 6);
  EXPECT_EQ(TriangleWave(-1, 1.0), 247) << "negative steps wrap through +255";
  EXPECT_NEAR(SineWave(10, 90, 1.0), 10.0, 1e-12);
  // The angle is in degrees and multiplied by the last argument: 45 * 2.0 = 90, where the sine is
  // 1.
  EXPECT_NEAR(SineWave(10, 45, 2.0), 10.0, 1e-12);
  EXPECT_DOUBLE_EQ(SafeAtan2(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(AngleBetweenPoints(0, 0, 0, 10), 90.0);
  EXPECT_DOUBLE_EQ(AngleBetweenPoints(0, 0, -10, 0), 180.0);
  EXPECT_DOUBLE_EQ(SafeDivide(3, 0), 0.0);
  EXPECT_EQ(AbsDiff(3, 10), 7);
  EXPECT_EQ(AbsDiff(-2147483647 - 1, 2147483647), 2147483647) << "saturates instead of wrapping";
  EXPECT_TRUE(IsNearScreenCentre(640, 360));
  EXPECT_FALSE(IsNearScreenCentre(640 + 854, 360));
}

TEST(MathHelpers, TruncationSaturates) {
  EXPECT_EQ(TruncToInt(-2.7), -2);
  EXPECT_EQ(TruncToInt(2.7), 2);
  // Casting a double outside int's range is undefined in C++, so the helper has to clamp, and turn
  // NaN into 0.
  EXPECT_EQ(TruncToInt(1e300), 2147483647);
  EXPECT_EQ(TruncToInt(-1e300), -2147483647 - 1);
  EXPECT_EQ(TruncToInt(std::nan("")), 0);
}

TEST(BoxesOverlap, TouchingEdgesDoNotOverlap) {
  // The sizes act as half extents: boxes at 0 and 20 with 10 each meet at 10, and at 19 they
  // overlap by 1.
  EXPECT_FALSE(BoxesOverlap(0, 0, 10, 10, 20, 0, 10, 10));
  EXPECT_TRUE(BoxesOverlap(0, 0, 10, 10, 19, 0, 10, 10));
  EXPECT_FALSE(BoxesOverlap(0, 0, 10, 10, 0, 20, 10, 10));
  EXPECT_TRUE(BoxesOverlap(0, 0, 10, 10, 0, -19, 10, 10));
}

TEST(IsOnScreen, BoundsOfTheShiftedBox) {
  stgTime = 0;
  // The accepted range, 1 unit of box included, reaches 32 before the 1280x720 screen and 96 past
  // it.
  for (int x : {-31, 0, 640, 1375}) EXPECT_TRUE(IsOnScreen(1, 1, x, 360)) << x;
  for (int x : {-32, 1376}) EXPECT_FALSE(IsOnScreen(1, 1, x, 360)) << x;
  for (int y : {-31, 815}) EXPECT_TRUE(IsOnScreen(1, 1, 640, y)) << y;
  for (int y : {-32, 816}) EXPECT_FALSE(IsOnScreen(1, 1, 640, y)) << y;
  stgTime = 5;  // the shooting stage tests a tiny box instead
  EXPECT_TRUE(IsOnScreen(1, 1, 1281, 360));
  EXPECT_FALSE(IsOnScreen(1, 1, 1283, 360));
  // stgTime is a global that selects the test used, so it goes back to 0 for later tests.
  stgTime = 0;
}

}  // namespace
