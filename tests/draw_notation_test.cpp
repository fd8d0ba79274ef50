#include <gtest/gtest.h>

#include "entity_render/draw_notation.h"

// The cell counters the draw routines share, on the values the routines reach
// (including the negative counters a fold can meet for one frame).
TEST(DrawNotation, BounceSwingAndFoldsGiveTheirCycles) {
  const int bounce6[] = {0, 1, 2, 3, 2, 1, 0};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(Bounce(6, k), bounce6[k]) << k;
  const int bounce10[] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(Bounce(10, k), bounce10[k]) << k;
  const int swing[] = {21, 22, 23, 22, 21};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Swing(21, k), swing[k]) << k;
  EXPECT_EQ(Swing(21, -1), 22);
  // v = 90 + t: above 91 it becomes 92 + (v mod 4); 95 becomes 93.
  const int folded[] = {90, 91, 92, 93, 94, 93, 92, 93, 94};
  for (int t = 0; t < 9; ++t) EXPECT_EQ(Replace(FoldAbove(90 + t, 91, 92, 4), 95, 93), folded[t]) << t;
  // A negative remainder keeps C's sign.
  EXPECT_EQ(FoldAbove(63, 62, 66, 4), 66 + 3);
  EXPECT_EQ(FoldAbove(-5, -10, 0, 4), -1);

  EntityRecord e{};
  e.aFrame = 10;
  e.aliveFrames = 3;
  EXPECT_EQ(CellT(e, 0.25), 2);
  EXPECT_EQ(CellU(e, 0.25), 4);
  EXPECT_EQ(CellA9(e, 0.5), 6);
  EXPECT_EQ(FirstBelow(e, 11, 20, 7), 20);
  EXPECT_EQ(FirstBelow(e, 10, 20, 7), 7);
  e.aFrame = -10;
  EXPECT_EQ(CellT(e, 0.25), -2);  // toward zero
  e.aFrame = 2000000000;
  EXPECT_EQ(CellU(e, 2.0), 2147483647);  // saturated
}
