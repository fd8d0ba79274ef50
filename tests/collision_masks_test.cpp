// Collision shape masks and LED masks: line r, character c is the cell of
// column c, row r; anything that is not a valid digit is an empty cell.
#include <gtest/gtest.h>

#include <string>

#include "resources/collision_masks.h"
#include "test_support.h"

namespace {

// Line r, character c: a digit that differs between (c, r) and (r, c).
char CellDigit(int column, int row, int digits) { return static_cast<char>('0' + (row * 3 + column) % digits); }

std::string MaskText(int cells, int digits, const char* lineEnd) {
  std::string text;
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) text += CellDigit(column, row, digits);
    text += "77";  // beyond the mask's width: never read
    text += lineEnd;
  }
  return text;
}

TEST(CollisionMasks, LineIsARowAndCharacterAColumn) {
  ScratchFolder scratch;
  scratch.Write("pack/stat/mask/mask5.txt", MaskText(MASK_CELLS, 3, "\r\n"));
  ReadCollisionMask(5);
  for (int row = 0; row < MASK_CELLS; ++row) {
    for (int column = 0; column < MASK_CELLS; ++column) {
      EXPECT_EQ(collisionMasks[5][column][row], CellDigit(column, row, 3) - '0') << column << ", " << row;
    }
  }
}

TEST(CollisionMasks, MissingFileShortLinesAndBadDigitsGiveEmptyCells) {
  ScratchFolder scratch;
  scratch.Write("pack/stat/mask/mask6.txt", "12\n9x-2\n");
  for (int shape : {6, 7}) {
    for (auto& column : collisionMasks[shape]) {
      for (auto& cell : column) cell = 1;
    }
  }
  ReadCollisionMask(6);
  ReadCollisionMask(7);  // no file
  EXPECT_EQ(collisionMasks[6][0][0], 1);
  EXPECT_EQ(collisionMasks[6][1][0], 2);
  EXPECT_EQ(collisionMasks[6][2][0], 0) << "past the end of a short line";
  EXPECT_EQ(collisionMasks[6][0][1], 0) << "9 is no shape cell";
  EXPECT_EQ(collisionMasks[6][1][1], 0);
  EXPECT_EQ(collisionMasks[6][2][1], 0);
  EXPECT_EQ(collisionMasks[6][3][1], 2);
  for (int row = 2; row < MASK_CELLS; ++row) EXPECT_EQ(collisionMasks[6][5][row], 0) << "a missing line";
  for (const auto& column : collisionMasks[7]) {
    for (auto cell : column) EXPECT_EQ(cell, 0);
  }
}

TEST(CollisionMasks, AllTwentyShapesAreRead) {
  ScratchFolder scratch;
  scratch.Write("pack/stat/mask/mask19.txt", "0000000000000002\n");
  scratch.Write("pack/stat/mask/mask0.txt", "1\n");
  ReadCollisionMasks();
  EXPECT_EQ(collisionMasks[19][15][0], 2);
  EXPECT_EQ(collisionMasks[0][0][0], 1);
}

TEST(LedMasks, FileNPlus100FillsColumnsByLineWithDigitsUpToSeven) {
  ScratchFolder scratch;
  scratch.Write("data/misc/led/mask103.txt", MaskText(LED_MASK_CELLS, 10, "\n"));
  ReadLedMask(3);
  for (int row = 0; row < LED_MASK_CELLS; ++row) {
    for (int column = 0; column < LED_MASK_CELLS; ++column) {
      const int digit = CellDigit(column, row, 10) - '0';
      EXPECT_EQ(ledMask[column][row], digit <= 7 ? digit : 0) << column << ", " << row;
    }
  }
  ReadLedMask(4);  // no file: dark
  for (const auto& column : ledMask) {
    for (int cell : column) EXPECT_EQ(cell, 0);
  }
}

}  // namespace
