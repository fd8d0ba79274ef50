// The 700-step colour ramp.
#include <gtest/gtest.h>

#include <cmath>

#include "hud/hud.h"

namespace {

TEST(RainbowTable, KeyEntriesAndTheOpenEndOfTheCycle) {
  BuildRainbowTable();
  struct Row {
    int entry;
    double r, g, b;
  };
  // Entries 0..100 are pure red; each later block blends toward its key
  // colour at 2 per entry; entry 699 has not reached red again.
  const Row rows[] = {{0, 255, 0, 0},     {100, 255, 0, 0},   {101, 255, 2, 0},   {200, 255, 200, 0},
                      {228, 199, 255, 0}, {300, 55, 255, 0},  {400, 0, 255, 200}, {500, 0, 55, 255},
                      {600, 200, 0, 255}, {699, 255, 0, 57}};
  for (const Row& row : rows) {
    EXPECT_EQ(rainbowTable[row.entry][0], row.r) << "entry " << row.entry;
    EXPECT_EQ(rainbowTable[row.entry][1], row.g) << "entry " << row.entry;
    EXPECT_EQ(rainbowTable[row.entry][2], row.b) << "entry " << row.entry;
  }
}

TEST(RainbowTable, EveryStepMovesEachChannelAtMostTwoWithinRange) {
  BuildRainbowTable();
  for (int n = 1; n < 700; ++n) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_LE(std::fabs(rainbowTable[n][c] - rainbowTable[n - 1][c]), 2.0) << n;
      EXPECT_GE(rainbowTable[n][c], 0.0);
      EXPECT_LE(rainbowTable[n][c], 255.0);
    }
  }
}

}  // namespace
