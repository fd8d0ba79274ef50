// Text files line by line through the kit's file layer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "test_support.h"

namespace {

// Every line ReadFileLine gives for a file, read into rows of rowSize bytes.
std::vector<std::string> ReadLines(const std::string& bytes, int rowSize) {
  ScratchFolder scratch;
  scratch.Write("lines.txt", bytes);
  int handle = OpenReadFile("lines.txt");
  EXPECT_NE(handle, 0);
  std::vector<std::string> lines;
  // The 16 spare bytes take a small overrun without harming the heap, and the '#' fill makes a
  // write at row[rowSize] visible.
  std::vector<char> row(static_cast<std::size_t>(rowSize) + 16, '#');
  for (;;) {
    int stored = ReadFileLine(handle, row.data(), rowSize);
    // Only a negative count ends the file. An empty line gives 0 and must be kept as a line.
    if (stored < 0) break;
    // The count leaves out the end mark, so it is also the index of that mark and at most rowSize
    // - 1.
    EXPECT_EQ(row[stored], '\0');
    EXPECT_EQ(std::strlen(row.data()), static_cast<std::size_t>(stored));
    EXPECT_EQ(row[rowSize], '#') << "nothing is written past the row";
    lines.emplace_back(row.data(), static_cast<std::size_t>(stored));
  }
  CloseReadFile(handle);
  return lines;
}

struct LineCase {
  const char* name;
  std::string bytes;
  int rowSize;
  std::vector<std::string> lines;
};

TEST(ReadFileLine, CutsLinesByTheRowRule) {
  const std::string longLine(300, 'x');
  // A row of 4 holds three characters and the end mark, so "abcdef" becomes "abc" and the next
  // read starts after the newline, not at "def". A cr is dropped only before a newline or the end
  // of the file: "ab\rcd" in a row of 4 keeps "ab\r".
  const LineCase cases[] = {
      {"lf", "one\ntwo\n", 16, {"one", "two"}},
      {"crlf", "one\r\ntwo\r\n", 16, {"one", "two"}},
      {"no final newline", "one\ntwo", 16, {"one", "two"}},
      {"empty lines stay lines", "\n\r\nthree\n", 16, {"", "", "three"}},
      {"a lone cr inside a line is text", "a\rb\n", 16, {"a\rb"}},
      {"a cr before the end of the file ends the line", "end\r", 16, {"end"}},
      {"a long line keeps what fits and drops the rest",
       longLine + "\nnext\n", 255, {std::string(254, 'x'), "next"}},
      {"the row size counts the end mark", "abcdef\n", 4, {"abc"}},
      {"a crlf just past the row is not text", "abc\r\nd\n", 4, {"abc", "d"}},
      {"a line that exactly fills the row", "abc\nd\n", 4, {"abc", "d"}},
      {"a cr kept inside the row when text follows", "ab\rcd\n", 4, {"ab\r"}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(ReadLines(c.bytes, c.rowSize), c.lines) << c.name;
  }
}

TEST(ReadFileLine, LinesLongerThanTheReadAheadBuffer) {
  // The file is 5000 + 2 + 9000 + 1 = 14003 bytes. With a row of 6000 the first line fits whole
  // and the second is cut to 5999 characters, so bytes lost or repeated at a refill would change a
  // length.
  std::string file = std::string(5000, 'a') + "\r\n" + std::string(9000, 'b') + "\n";
  std::vector<std::string> lines = ReadLines(file, 6000);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(5000, 'a'));
  EXPECT_EQ(lines[1], std::string(5999, 'b'));
}

TEST(ReadFileLine, MissingFileGivesHandleZeroAndReadsNothing) {
  ScratchFolder scratch;
  EXPECT_EQ(OpenReadFile("no/such/file.txt"), 0);
  char row[8] = "old";
  // Handle 0 is what a failed open returns, so reading and closing it must be harmless and answer
  // -1.
  EXPECT_EQ(ReadFileLine(0, row, sizeof row), -1);
  EXPECT_EQ(CloseReadFile(0), -1);
}

TEST(ReadFileLine, EndOfFileEmptiesTheRow) {
  ScratchFolder scratch;
  scratch.Write("one.txt", "only\n");
  int handle = OpenReadFile("one.txt");
  char row[16];
  EXPECT_EQ(ReadFileLine(handle, row, sizeof row), 4);
  // Old text is put in the row so that the check below can tell a row emptied at the end of the
  // file from one left alone.
  std::strcpy(row, "stale");
  EXPECT_EQ(ReadFileLine(handle, row, sizeof row), -1);
  EXPECT_STREQ(row, "");
  CloseReadFile(handle);
}

}  // namespace
