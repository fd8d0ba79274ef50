// Area map files: the load rules, round trips and the start-up room tables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "resources/area_map.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Checks how area map files are loaded, written and cached, using files in a scratch folder. A
// read fills the global areaMap, marks empty cells above rooms with -1 and returns 1, or leaves a
// blank map and returns 0. The marking rule is first tested alone on bare tables, then through the
// load and through the tables cached at start-up. Further tests separate a fresh load of an area
// from a reload and check the room lookup at the grid's edges.
struct Room {
  int x;
  int y;
  int type;
};

struct MarkCase {
  const char* name;
  std::vector<Room> rooms;
  std::vector<std::pair<int, int>> marked;  // cells that become -1
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MarkCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const MarkCase& row, std::ostream* out) { *out << row.name; }

// Rooms in rows 1 to 16 mark an empty cell above them. With rooms in rows 5 and 6, the cell above
// row 6 is taken, so row 4 alone becomes -1. The names become test names and must be unique and
// alphanumeric.
const MarkCase kMarkCases[] = {
    {"RoomInRow0MarksNothing", {{3, 0, 1}}, {}},
    {"RoomInRow1MarksRow0", {{3, 1, 1}}, {{3, 0}}},
    {"RoomInRow16MarksRow15", {{3, 16, 4}}, {{3, 15}}},
    {"RoomInRow17DoesNotMarkRow16", {{3, 17, 2}}, {}},
    {"StackedRoomsMarkOnlyTheCellAboveTheTop", {{3, 5, 1}, {3, 6, 1}}, {{3, 4}}},
    {"BlankOrNegativeCellsMarkNothing", {{3, 5, -1}, {7, 9, -2}}, {}},
    {"EveryColumnIsExamined", {{0, 1, 1}, {24, 1, 3}}, {{0, 0}, {24, 0}}},
};

class RowMarking : public testing::TestWithParam<MarkCase> {};

TEST_P(RowMarking, MarksTheEmptyCellAboveARoom) {
  const MarkCase& row = GetParam();
  RoomTable types = {};
  RoomTable expected = {};
  // Both tables start with the same rooms, so the comparison of the whole grid also catches marks
  // in wrong places.
  for (const Room& room : row.rooms) types[room.x][room.y] = expected[room.x][room.y] = static_cast<std::int16_t>(room.type);
  for (const auto& cell : row.marked) expected[cell.first][cell.second] = -1;
  MarkRoomsAbove(types);
  for (int x = 0; x < ROOM_COLUMNS; ++x) {
    for (int y = 0; y < ROOM_ROWS; ++y) EXPECT_EQ(types[x][y], expected[x][y]) << "room " << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(AreaMap, RowMarking, testing::ValuesIn(kMarkCases),
                         [](const testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

// The remainder plus 1 gives bytes from 1 to 251, never 0: seed 5 starts with 6, then (131 + 5) %
// 251 + 1 = 137. Leftovers of such a map therefore stand out against a blank one.
std::unique_ptr<AreaMap> PatternMap(unsigned seed) {
  auto map = std::make_unique<AreaMap>();
  auto* bytes = reinterpret_cast<std::uint8_t*>(map.get());
  for (std::size_t i = 0; i < sizeof(AreaMap); ++i) bytes[i] = static_cast<std::uint8_t>((i * 131 + seed) % 251 + 1);
  return map;
}

std::string BytesOf(const AreaMap& map) { return std::string(reinterpret_cast<const char*>(&map), sizeof map); }

bool IsBlank(const AreaMap& map) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&map);
  for (std::size_t i = 0; i < sizeof map; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(AreaMap, ReadAndWrittenAgainIsByteIdentical) {
  ScratchFolder scratch;
  const std::string bytes = BytesOf(*PatternMap(5));  // no room cell is 0, so nothing gets marked
  scratch.Write("data/area/area2.map", bytes);
  ASSERT_EQ(ReadAreaMap(2), 1);
  // Reading area 2 and writing area 5 shows that the argument picks the file while the contents,
  // the stored area number included, stay unchanged.
  ASSERT_EQ(WriteAreaMap(5), 1);
  EXPECT_EQ(scratch.Read("data/area/area5.map"), bytes);
  EXPECT_FALSE(fs::exists("data/area/area5.map.tmp"));
}

TEST(AreaMap, TheLoadMarksTheCellsAboveRooms) {
  ScratchFolder scratch;
  auto map = std::make_unique<AreaMap>();
  map->roomTypes[8][6] = 1;
  map->roomTypes[8][7] = 1;
  map->roomTypes[9][17] = 1;
  map->areaNumber = 4;
  scratch.Write("data/area/area4.map", BytesOf(*map));
  ASSERT_EQ(ReadAreaMap(4), 1);
  EXPECT_EQ(areaMap.roomTypes[8][5], -1);
  EXPECT_EQ(areaMap.roomTypes[8][6], 1);
  EXPECT_EQ(areaMap.roomTypes[9][16], 0);
  EXPECT_EQ(areaMap.areaNumber, 4);
}

TEST(AreaMap, MissingOrWrongSizedMapGivesTheBlankMap) {
  ScratchFolder scratch;
  const std::string bytes = BytesOf(*PatternMap(9));
  // The empty string stands for a missing file and has to come first, because the later rounds
  // leave a file behind. The others are a file cut short and one a byte too long.
  for (const std::string& content : {std::string(), bytes.substr(0, 1000001), bytes + "x"}) {
    if (!content.empty()) scratch.Write("data/area/area1.map", content);
    // The map is filled with non-zero bytes before each read, so anything the failed load does not
    // clear is found.
    std::memcpy(&areaMap, bytes.data(), sizeof areaMap);
    EXPECT_EQ(ReadAreaMap(1), 0) << content.size();
    EXPECT_TRUE(IsBlank(areaMap)) << "no part of an earlier area or of a torn file remains";
  }
}

TEST(AreaMap, LoadAreaClearsBrokenBlocksAndReloadKeepsThem) {
  ScratchFolder scratch;
  auto map = std::make_unique<AreaMap>();
  map->eventPlane[10][20] = 224;
  scratch.Write("data/area/area3.map", BytesOf(*map));
  currentArea = 3;
  brokenBlocks[10][20] = 1;
  LoadArea(3);
  EXPECT_EQ(brokenBlocks[10][20], 0);
  EXPECT_EQ(areaMap.eventPlane[10][20], 224);

  brokenBlocks[11][21] = 1;
  // Changing the loaded map first proves that the reload reads the file again, while the broken
  // block set above has to survive it.
  areaMap.eventPlane[10][20] = 0;
  areaMap.roomTypes[0][0] = 7;  // as a preview of another area would leave it
  ReloadCurrentArea();
  EXPECT_EQ(brokenBlocks[11][21], 1);
  EXPECT_EQ(areaMap.eventPlane[10][20], 224);
  EXPECT_EQ(areaMap.roomTypes[0][0], 0);
}

TEST(AreaMap, CachedRoomTablesEqualTheTablesOfAFullLoad) {
  ScratchFolder scratch;
  for (int area : {0, 7, 15}) {
    auto map = PatternMap(area);
    // One cell per column is emptied along a diagonal: for area 7, column 0 loses row 7 and column
    // 11 loses row 0.
    for (int x = 0; x < ROOM_COLUMNS; ++x) map->roomTypes[x][(x + area) % ROOM_ROWS] = 0;  // cells to mark
    scratch.Write("data/area/area" + std::to_string(area) + ".map", BytesOf(*map));
  }
  scratch.Write("data/area/area9.map", BytesOf(*PatternMap(9)).substr(0, 2000000));
  CacheAreaRoomTables();
  // Areas without a file and the cut-short area 9 are compared too; for them both sides must be
  // blank.
  for (int area = 0; area < AREA_COUNT; ++area) {
    ReadAreaMap(area);
    EXPECT_EQ(std::memcmp(storedRoomTypes[area], areaMap.roomTypes, sizeof(RoomTable)), 0) << "area " << area;
    EXPECT_EQ(std::memcmp(storedRoomMusic[area], areaMap.roomMusic, sizeof(RoomTable)), 0) << "area " << area;
  }
  int marked = 0;
  // The pattern also produces negative cells, which are not rooms and mark nothing, so the test
  // asks for some marks and not for one in each column.
  for (int x = 0; x < ROOM_COLUMNS; ++x) marked += storedRoomTypes[7][x][(x + 7) % ROOM_ROWS] == -1;
  EXPECT_GT(marked, 0) << "the cached tables carry the marks of the load rule";
}

TEST(AreaMap, RoomTypeReadsFiveAsTwoAndNothingOutsideTheGrid) {
  areaMap.roomTypes[2][3] = 5;
  areaMap.roomTypes[4][3] = -1;
  areaMap.roomTypes[24][17] = 3;
  EXPECT_EQ(GetRoomType(2, 3), 2);
  EXPECT_EQ(GetRoomType(4, 3), -1);
  EXPECT_EQ(GetRoomType(24, 17), 3);
  // One step outside on each of the four sides: columns -1 and 25, rows -1 and 18.
  for (auto [x, y] : {std::pair{-1, 0}, {25, 0}, {0, -1}, {0, 18}}) EXPECT_EQ(GetRoomType(x, y), 0);
}

}  // namespace
